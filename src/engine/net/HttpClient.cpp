/*
 * Runs HTTP transfers over libcurl's multi interface, moved along in steps by whoever calls Poll.
 * Send checks the address, configures a curl handle and puts the transfer's state in the active
 * list; a refused request comes back as a transfer that is already done. Poll then drives the
 * sockets, turns curl results into HttpError values and applies deadlines, while WaitForActivity
 * can sleep until there is something to poll. The state is shared between the active list and the
 * HttpTransfer handles, so an answer stays readable after the client has let go of it.
 * Impl::Finish releases the curl handle and fills in the outcome; taking the state off the active
 * list is left to its callers.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"

namespace engine {

std::string_view HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None:
      return "None";
    case HttpError::InvalidUrl:
      return "InvalidUrl";
    case HttpError::SchemeNotAllowed:
      return "SchemeNotAllowed";
    case HttpError::NoClient:
      return "NoClient";
    case HttpError::ResolveFailed:
      return "ResolveFailed";
    case HttpError::ConnectFailed:
      return "ConnectFailed";
    case HttpError::TimedOut:
      return "TimedOut";
    case HttpError::TlsFailed:
      return "TlsFailed";
    case HttpError::ResponseTooLarge:
      return "ResponseTooLarge";
    case HttpError::RedirectRefused:
      return "RedirectRefused";
    case HttpError::TooManyRedirects:
      return "TooManyRedirects";
    case HttpError::Cancelled:
      return "Cancelled";
    case HttpError::Failed:
      return "Failed";
  }
  // Reached by a value outside the listed enumerators. With no default case above, the compiler
  // can warn when a new enumerator lacks a name.
  return "Failed";
}

// libcurl is opened the first time an address is sent to, not at start: with the TLS, LDAP,
// Kerberos and SSH libraries it brings it is some two dozen shared libraries to map and link,
// milliseconds of every launch, and most runs never send anything (no score server set).
struct CurlLibrary {
  // decltype takes just the type from curl's header, so calls through these pointers are
  // type-checked without linking against libcurl.
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_free) free = nullptr;
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  // Set last, once all functions are bound and global_init has succeeded; Curl() hands out the
  // table on this flag alone.
  bool started = false;
};

// The functions, or nullptr when the library cannot be had (logged once).
const CurlLibrary* Curl() {
  // A function-local static is initialised once, even with concurrent callers. A failure is kept
  // as well, so loading is not tried again in this process.
  static const CurlLibrary s_library = [] {
    CurlLibrary library;
    // The handle is not closed on success: the bound pointers are valid only while the library
    // stays mapped.
    void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      Log::Errorf("libcurl could not be loaded: {}", why ? why : "unknown error");
      return library;
    }
    bool found = true;
    // decltype(function) is a reference type here, so the reference is stripped to get the pointer
    // type to cast to. One missing symbol leaves found false for good.
    const auto bind = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
      found = found && function != nullptr;
    };
    bind(library.easy_cleanup, "curl_easy_cleanup");
    bind(library.easy_getinfo, "curl_easy_getinfo");
    bind(library.easy_init, "curl_easy_init");
    bind(library.easy_setopt, "curl_easy_setopt");
    bind(library.easy_strerror, "curl_easy_strerror");
    bind(library.free, "curl_free");
    bind(library.global_init, "curl_global_init");
    bind(library.multi_add_handle, "curl_multi_add_handle");
    bind(library.multi_cleanup, "curl_multi_cleanup");
    bind(library.multi_info_read, "curl_multi_info_read");
    bind(library.multi_init, "curl_multi_init");
    bind(library.multi_perform, "curl_multi_perform");
    bind(library.multi_poll, "curl_multi_poll");
    bind(library.multi_remove_handle, "curl_multi_remove_handle");
    bind(library.url, "curl_url");
    bind(library.url_cleanup, "curl_url_cleanup");
    bind(library.url_get, "curl_url_get");
    bind(library.url_set, "curl_url_set");
    if (!found) {
      Log::Errorf("libcurl could not be loaded: a function is missing");
      // A fresh, empty table rather than the half-filled one; its started flag is false, so
      // callers get nullptr.
      return CurlLibrary{};
    }
    const CURLcode code = library.global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
      Log::Errorf("libcurl could not start: {}", library.easy_strerror(code));
      return CurlLibrary{};
    }
    library.started = true;
    return library;
  }();
  return s_library.started ? &s_library : nullptr;
}

// Everything one transfer needs. curl holds raw pointers to this object, its errorBuffer and its
// postFields, so it must stay alive at the same address until the easy handle is cleaned up. The
// shared_ptr in the active list ensures that.
struct HttpTransferState {
  HttpRequest request;
  HttpResponse response;
  bool done = false;
  // Set while the transfer is in a client's active list and null otherwise; Cancel uses it to find
  // the client to release the curl handle through.
  HttpClient::Impl* owner = nullptr;
  CURL* easy = nullptr;
  // curl does not copy the data given to CURLOPT_POSTFIELDS, so the encoded form has to live as
  // long as the transfer.
  std::string postFields;
  double deadline = 0.0;  // Time::UnscaledTimeAsDouble(); 0: none
  std::size_t maxBytes = 0;
  // Tells ErrorOf that a write error came from the size limit in WriteBody and not from something
  // else.
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

const char* MethodName(const HttpRequest& request) {
  return request.method == HttpRequest::e_Method::Post ? "POST" : "GET";
}

// curl's write callback, called once per received chunk. With maxBytes 100 and 90 bytes stored, a
// chunk of 10 is kept and a chunk of 11 ends the transfer. Returning a count other than the one
// offered makes curl fail with CURLE_WRITE_ERROR.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<HttpTransferState*>(user);
  const size_t bytes = size * count;
  if (state->response.body.size() + bytes > state->maxBytes) {
    state->tooLarge = true;
    return 0;  // aborts the transfer
  }
  state->response.body.append(data, bytes);
  return bytes;
}

bool IsLoopbackHost(std::string host) {
  if (host == "localhost") return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  unsigned char address[16];
  // inet_pton writes network byte order, so address[0] is the leading number of the dotted form.
  if (inet_pton(AF_INET, host.c_str(), address) == 1) return address[0] == 127;
  if (inet_pton(AF_INET6, host.c_str(), address) == 1) {
    static const unsigned char c_Loopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return std::memcmp(address, c_Loopback6, 16) == 0;
  }
  return false;
}

struct UrlParts {
  std::string scheme;
  std::string host;
};

// Splits out what Send needs for its scheme check. Curl() must already be known to be non-null. An
// empty result means curl rejected the address or could not allocate a handle.
std::optional<UrlParts> ParseUrl(const std::string& url) {
  CURLU* handle = Curl()->url();
  if (!handle) return std::nullopt;
  std::optional<UrlParts> parts;
  char* scheme = nullptr;
  char* host = nullptr;
  // Any scheme parses, so that a refused one is reported as refused rather than malformed.
  if (Curl()->url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      Curl()->url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
    parts = UrlParts{scheme, {}};
    // Lower-cased for the plain comparisons in Send. The lambda takes unsigned char because
    // std::tolower is undefined for negative values.
    std::transform(parts->scheme.begin(), parts->scheme.end(), parts->scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // file: addresses have no host.
    if (Curl()->url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) parts->host = host;
  }
  // url_get returns strings the caller must free. curl_free accepts null, so the paths that did
  // not fill them need no check.
  Curl()->free(scheme);
  Curl()->free(host);
  Curl()->url_cleanup(handle);
  return parts;
}

// Needs the easy handle still open, as the unsupported-protocol case queries it; call it before
// Finish.
HttpError ErrorOf(CURLcode code, const HttpTransferState& state, CURL* easy) {
  switch (code) {
    case CURLE_OK:
      return HttpError::None;
    case CURLE_URL_MALFORMAT:
      return HttpError::InvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpError::ResolveFailed;
    case CURLE_COULDNT_CONNECT:
      return HttpError::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return HttpError::TlsFailed;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpError::ResponseTooLarge;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpError::TooManyRedirects;
    case CURLE_WRITE_ERROR:
      if (state.tooLarge) return HttpError::ResponseTooLarge;
      return HttpError::Failed;
    // curl uses one code for a forbidden first address and a forbidden redirect target. A followed
    // redirect or a recorded redirect URL shows it was the latter. The location string belongs to
    // the handle and is not freed here.
    case CURLE_UNSUPPORTED_PROTOCOL: {
      long redirects = 0;
      Curl()->easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
      char* location = nullptr;
      Curl()->easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
      return redirects > 0 || location ? HttpError::RedirectRefused : HttpError::SchemeNotAllowed;
    }
    default:
      return HttpError::Failed;
  }
}

}  // namespace

struct HttpClient::Impl {
  Settings settings;
  CURLM* multi = nullptr;
  std::vector<std::shared_ptr<HttpTransferState>> active;

  // Ends a transfer and records its outcome. The status is read first because cleanup destroys the
  // handle, and the handle leaves the multi set before it is cleaned up, as curl requires. A
  // refused request has no easy handle and skips that part. The caller must keep state alive
  // during the call.
  void Finish(HttpTransferState& state, HttpError error, std::string errorText) {
    if (state.easy) {
      Curl()->easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &state.response.status);
      Curl()->multi_remove_handle(multi, state.easy);
      Curl()->easy_cleanup(state.easy);
      state.easy = nullptr;
    }
    // With owner cleared and done set, a later Cancel returns early and does not reach for a
    // client that may be gone.
    state.owner = nullptr;
    state.done = true;
    state.response.error = error;
    state.response.errorText = std::move(errorText);
    const std::string url = Http::RedactUrl(state.request.url);
    // Cancelling is deliberate, so it is not logged; a partly received body is dropped, as for the
    // other errors.
    if (error == HttpError::Cancelled) {
      state.response.body.clear();
    } else if (error != HttpError::None) {
      state.response.body.clear();
      // A warning, not an error: network trouble is expected and is not a fault of the game.
      Log::Warningf("HTTP {} {} failed: {} ({})", MethodName(state.request), url, state.response.errorText,
                    HttpErrorName(error));
    } else if (state.response.status >= 400) {
      // An HTTP error status is still a completed exchange: error stays None and the body is kept
      // for the caller.
      Log::Infof("HTTP {} {} answered status {}", MethodName(state.request), url, state.response.status);
    }
  }

  // May release the last reference, so a raw pointer to the state must not be used afterwards.
  void Remove(const HttpTransferState* state) {
    std::erase_if(active, [&](const std::shared_ptr<HttpTransferState>& s) { return s.get() == state; });
  }
};

// An empty handle counts as done, so code waiting on it does not wait forever.
bool HttpTransfer::IsDone() const { return !m_state || m_state->done; }

const HttpResponse& HttpTransfer::Response() const {
  static const HttpResponse s_none{HttpError::NoClient, "no HTTP client is installed", 0, {}};
  return m_state ? m_state->response : s_none;
}

// Harmless to repeat, or to call on an empty or finished transfer.
void HttpTransfer::Cancel() const {
  if (!m_state || m_state->done) return;
  HttpClient::Impl* owner = m_state->owner;
  if (!owner) {
    m_state->done = true;
    m_state->response.error = HttpError::Cancelled;
    return;
  }
  // Holds the state through both calls, since Remove drops the active list's reference.
  std::shared_ptr<HttpTransferState> keep = m_state;
  owner->Finish(*keep, HttpError::Cancelled, "cancelled");
  owner->Remove(keep.get());
}

HttpClient::HttpClient() : HttpClient(Settings{}) {}

HttpClient::HttpClient(Settings settings) : m_impl(std::make_unique<Impl>()) {
  m_impl->settings = std::move(settings);
  if (m_impl->settings.userAgent.empty()) m_impl->settings.userAgent = DefaultUserAgent();
  // libcurl and the transfer set come with the first address sent (see Curl).
}

// Cancelling first detaches the easy handles before the multi handle goes, and clears owner in
// states that HttpTransfer handles still share, so these do not point at a destroyed Impl.
HttpClient::~HttpClient() {
  CancelAll();
  if (m_impl->multi) Curl()->multi_cleanup(m_impl->multi);
}

HttpClient* HttpClient::Current() { return Engine::HasCurrent() ? Engine::Current().GetSystem<HttpClient>() : nullptr; }

std::string HttpClient::DefaultUserAgent() { return std::string("Brackwing/") + BRACKWING_VERSION + " (Linux)"; }

const HttpClient::Settings& HttpClient::GetSettings() const { return m_impl->settings; }

std::size_t HttpClient::ActiveCount() const { return m_impl->active.size(); }

// Starts a transfer or returns one that is already done with its error. No data moves until Poll
// runs, so a successful return says nothing yet about the connection.
HttpTransfer HttpClient::Send(HttpRequest request) {
  auto state = std::make_shared<HttpTransferState>();
  state->request = std::move(request);
  state->maxBytes = m_impl->settings.maxResponseBytes;
  // Refusals go through Finish too, so they are logged and reported like a failed transfer, but
  // they do not enter the active list.
  auto refuse = [&](HttpError error, std::string text) {
    state->owner = nullptr;
    m_impl->Finish(*state, error, std::move(text));
    return HttpTransfer(state);
  };

  if (!Curl()) return refuse(HttpError::Failed, "libcurl is not available");
  auto parts = ParseUrl(state->request.url);
  if (!parts) return refuse(HttpError::InvalidUrl, "the address is not a valid URL");
  // Plain http needs both the setting and a loopback host; other schemes are refused below.
  const bool plainLoopback =
      parts->scheme == "http" && m_impl->settings.allowLoopbackHttp && IsLoopbackHost(parts->host);
  if (parts->scheme != "https" && !plainLoopback) {
    return refuse(HttpError::SchemeNotAllowed, "only https addresses are allowed");
  }
  if (!m_impl->multi) m_impl->multi = Curl()->multi_init();
  if (!m_impl->multi) return refuse(HttpError::Failed, "libcurl is not available");
  CURL* easy = Curl()->easy_init();
  if (!easy) return refuse(HttpError::Failed, "libcurl could not make a transfer");

  const Settings& s = m_impl->settings;
  // The request can shorten the limit but not extend it. If the longest is 30 s, a request for 5
  // gives 5, one for 60 gives 30, and 0 gives 30.
  const float timeout = state->request.timeoutSeconds > 0.0f
                            ? std::min(state->request.timeoutSeconds, s.longestTimeoutSeconds)
                            : s.longestTimeoutSeconds;
  // easy_setopt is variadic, so numbers must be passed as exactly the type curl reads: hence the L
  // suffixes and casts. curl copies string options, apart from the POST data.
  Curl()->easy_setopt(easy, CURLOPT_URL, state->request.url.c_str());
  Curl()->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl()->easy_setopt(easy, CURLOPT_VERBOSE, 0L);
  Curl()->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, plainLoopback ? "http,https" : "https");
  Curl()->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  Curl()->easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
  // Redirects may lead only to https, even when the first address was plain loopback http.
  Curl()->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 makes curl check that the certificate was issued for the host being contacted.
  Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl()->easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!s.caFile.empty()) Curl()->easy_setopt(easy, CURLOPT_CAINFO, s.caFile.c_str());
  Curl()->easy_setopt(easy, CURLOPT_USERAGENT, s.userAgent.c_str());
  // Connecting may not take longer than the whole request: with a timeout of 5 s and a connect
  // limit of 10 s this passes 5000 ms.
  Curl()->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::min(timeout, s.connectTimeoutSeconds) * 1000));
  // The engine clock ends the request on time (see Poll); this is the wall-clock backstop.
  Curl()->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
  // Stops early when the server announces too large a size; WriteBody covers answers that arrive
  // without an announced length.
  Curl()->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxResponseBytes));
  Curl()->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  Curl()->easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
  Curl()->easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
  // Lets Poll get from a finished curl handle back to its state. This raw pointer does not count
  // as a reference.
  Curl()->easy_setopt(easy, CURLOPT_PRIVATE, state.get());
  if (state->request.method == HttpRequest::e_Method::Post) {
    state->postFields = Http::EncodeForm(state->request.form);
    // The explicit size saves curl from measuring the string: "a=1&b=x%20y" is 11 bytes, and an
    // empty form posts 0.
    Curl()->easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(state->postFields.size()));
    Curl()->easy_setopt(easy, CURLOPT_POSTFIELDS, state->postFields.c_str());
  }
  if (Curl()->multi_add_handle(m_impl->multi, easy) != CURLM_OK) {
    // Cleaned up here because state->easy is not set yet, so Finish would not release it.
    Curl()->easy_cleanup(easy);
    return refuse(HttpError::Failed, "libcurl could not start the transfer");
  }
  state->easy = easy;
  state->owner = m_impl.get();
  // Taken from the request's own timeout, before the cap. Without one, 0 leaves just curl's limit.
  state->deadline =
      state->request.timeoutSeconds > 0.0f ? Time::UnscaledTimeAsDouble() + state->request.timeoutSeconds : 0.0;
  m_impl->active.push_back(state);
  return HttpTransfer(state);
}

// Finished transfers are collected before deadlines are checked, so an answer that completes in
// the same call as its time-out still counts as an answer.
void HttpClient::Poll() {
  if (m_impl->active.empty()) return;
  int running = 0;
  Curl()->multi_perform(m_impl->multi, &running);
  int queued = 0;
  while (CURLMsg* message = Curl()->multi_info_read(m_impl->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    HttpTransferState* state = nullptr;
    Curl()->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&state));
    if (!state) continue;
    // Copied now because removing the handle in Finish invalidates the message.
    const CURLcode code = message->data.result;
    const HttpError error = ErrorOf(code, *state, state->easy);
    std::string text;
    if (error == HttpError::ResponseTooLarge) {
      text = fmt::format("the answer is larger than {} bytes", m_impl->settings.maxResponseBytes);
    } else if (error == HttpError::RedirectRefused) {
      text = "a redirect away from https was refused";
    } else if (error != HttpError::None) {
      // curl leaves the buffer empty when it has no details, in which case its general text for
      // the code is used.
      text = state->errorBuffer[0] ? state->errorBuffer : Curl()->easy_strerror(code);
    }
    m_impl->Finish(*state, error, std::move(text));
    m_impl->Remove(state);
  }
  // Time-outs run on the engine's real-time clock, so a paused or stepped game sees them on time.
  const double now = Time::UnscaledTimeAsDouble();
  for (std::size_t i = 0; i < m_impl->active.size();) {
    // A copy of the shared_ptr, so erasing the list entry below cannot destroy the state while it
    // is in use.
    auto state = m_impl->active[i];
    // A deadline of 0 is skipped. The slack lets a time-out fire slightly early instead of
    // slipping to the next Poll.
    if (state->deadline > 0.0 && now + Time::c_DeadlineSlack >= state->deadline) {
      m_impl->Finish(*state, HttpError::TimedOut, fmt::format("no answer within {} s", state->request.timeoutSeconds));
      // i stays put because the next entry moves into this slot: erasing B from A, B, C at index 1
      // leaves C to be checked at 1.
      m_impl->active.erase(m_impl->active.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// Blocks until a socket is ready or the time is up, and returns at once when nothing is active. It
// does not complete transfers; a Poll must follow.
void HttpClient::WaitForActivity(int maxMilliseconds) {
  if (m_impl->active.empty() || !m_impl->multi) return;
  int ready = 0;
  Curl()->multi_poll(m_impl->multi, nullptr, 0, maxMilliseconds, &ready);
}

void HttpClient::CancelAll() {
  // The list is moved out first, so the client already counts no active transfers while they are
  // being finished, and no entry has to be removed one by one.
  auto active = std::move(m_impl->active);
  m_impl->active.clear();
  for (auto& state : active) m_impl->Finish(*state, HttpError::Cancelled, "cancelled");
}

}  // namespace engine
