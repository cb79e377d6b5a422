/*
 * Lets a routine await HTTP requests and prepares the text that goes with them. Get and Post only
 * fill in a request and wrap it in an awaiter; await_ready hands it to the current client, and
 * await_suspend parks the routine until the transfer is done. EncodeForm builds the body of a
 * POST, and RedactUrl masks addresses for the log.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <array>

#include "engine/platform/Url.h"

namespace engine {
namespace {

// Compares the whole name without regard to case: "Token" matches, "token2" does not.
bool IsSecretField(std::string_view name) {
  static constexpr std::array<std::string_view, 12> c_Names = {"key",          "apikey", "api_key",   "token",
                                                               "access_token", "secret", "password",  "pass",
                                                               "pwd",          "sig",    "signature", "auth"};
  std::string lower(name);
  // The parameter is unsigned char because std::tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(c_Names.begin(), c_Names.end(), lower) != c_Names.end();
}

}  // namespace

// True skips the suspension, as when the client refuses the request at once. The request is moved
// out, so an awaiter serves one co_await.
bool HttpAwaiter::await_ready() {
  HttpClient* client = HttpClient::Current();
  if (!client) return true;  // an empty transfer answers HttpError::NoClient
  m_transfer = client->Send(std::move(m_request));
  return m_transfer.IsDone();
}

void HttpAwaiter::await_suspend(Routine::Handle handle) {
  // The condition holds its own copy of the transfer, not a pointer to this awaiter.
  WaitUntil wait([transfer = m_transfer] { return transfer.IsDone(); });
  wait.await_suspend(handle);
}

HttpAwaiter Http::Get(std::string url, float timeoutSeconds) {
  HttpRequest request;
  request.url = std::move(url);
  request.timeoutSeconds = timeoutSeconds;
  return HttpAwaiter(std::move(request));
}

HttpAwaiter Http::Post(std::string url, HttpForm form, float timeoutSeconds) {
  HttpRequest request;
  request.method = HttpRequest::e_Method::Post;
  request.url = std::move(url);
  request.form = std::move(form);
  request.timeoutSeconds = timeoutSeconds;
  return HttpAwaiter(std::move(request));
}

std::string Http::EncodeForm(const HttpForm& form) {
  std::string out;
  for (auto& [name, value] : form) {
    if (!out.empty()) out += '&';
    out += Url::Escape(name);
    out += '=';
    out += Url::Escape(value);
  }
  return out;
}

std::string Http::RedactUrl(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  // user:password@ before the host.
  std::size_t start = 0;
  if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
    const std::size_t authority = scheme + 3;
    // Stopping at the first of these keeps an '@' in the path or query from being taken for the
    // end of a password.
    const std::size_t authorityEnd = url.find_first_of("/?#", authority);
    const std::string_view host = url.substr(
        authority, authorityEnd == std::string_view::npos ? std::string_view::npos : authorityEnd - authority);
    out.append(url.substr(0, authority));
    if (auto at = host.rfind('@'); at != std::string_view::npos) {
      out += "***@";
      out.append(host.substr(at + 1));
    } else {
      out.append(host);
    }
    start = authorityEnd == std::string_view::npos ? url.size() : authorityEnd;
  }
  const std::size_t query = url.find('?', start);
  if (query == std::string_view::npos) {
    out.append(url.substr(start));
    return out;
  }
  out.append(url.substr(start, query + 1 - start));
  const std::size_t fragment = url.find('#', query);
  const std::string_view fields =
      url.substr(query + 1, fragment == std::string_view::npos ? std::string_view::npos : fragment - query - 1);
  std::size_t at = 0;
  while (at <= fields.size()) {
    std::size_t end = fields.find('&', at);
    if (end == std::string_view::npos) end = fields.size();
    const std::string_view field = fields.substr(at, end - at);
    const std::size_t equals = field.find('=');
    const std::string_view name = field.substr(0, equals);
    // The name is unescaped for the test only, so "%6Bey" is caught as "key" but written out as it
    // came. For example, "?key=7&n=2" becomes "?key=***&n=2".
    if (equals != std::string_view::npos && IsSecretField(Url::Unescape(name))) {
      out.append(name);
      out += "=***";
    } else {
      out.append(field);
    }
    if (end < fields.size()) out += '&';
    // After the last field this is size + 1, which ends the loop.
    at = end + 1;
  }
  if (fragment != std::string_view::npos) out.append(url.substr(fragment));
  return out;
}

}  // namespace engine
