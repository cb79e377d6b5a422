/*
 * Runs an httplib server on its own thread and answers each GET or POST from a table of scripted
 * replies that tests may change while it runs. Requests arrive on httplib's threads and pass
 * through one handler, which shares the tables, the request log and the hold state with the test's
 * thread under a single mutex. The constructor returns only once the accept loop runs; the
 * destructor wakes held answers before it stops and joins that thread. A separate class keeps a
 * port bound without listening on it.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace test {

struct LoopbackServer::Impl {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  bool tls = false;

  // Guards the members below. The server, port and tls flag are set up by the constructor and read
  // without it.
  mutable std::mutex mutex;
  std::condition_variable released;
  std::map<std::string, Route> routes;
  std::map<std::string, Responder> responders;
  std::vector<Request> requests;
  std::size_t held = 0;
  // Counts the calls of ReleaseHeld. A held request waits for a change in the number, so a release
  // frees only those already waiting: one that noted 3 goes on at 4, while one arriving afterwards
  // notes 4 and waits for the next.
  unsigned releaseCount = 0;
  bool stopping = false;

  void Handle(const httplib::Request& request, httplib::Response& response) {
    Route route;
    {
      std::unique_lock lock(mutex);
      // As sent: httplib's params also hold the fields of a posted form.
      const std::size_t mark = request.target.find('?');
      // "/a?x=1" gives "x=1"; a target without '?' gives an empty string.
      const std::string query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
      requests.push_back({request.method, request.path, query, request.body, request.get_header_value("User-Agent")});
      if (auto responder = responders.find(request.path); responder != responders.end()) {
        // The responder runs with the mutex held, so it must not call the server's locking methods
        // such as SetRoute or Requests. Its argument refers into the log, which a later request
        // may reallocate, so it must not be kept after the call.
        route = responder->second(requests.back());
      } else if (auto it = routes.find(request.path); it != routes.end()) {
        route = it->second;
      } else {
        route = Route::Answer(404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html");
      }
      // The wait gives up the mutex, so other requests, the setters and ReleaseHeld go on
      // meanwhile. The route is a local copy, so replacing it in the table does not alter an
      // answer already held.
      if (route.hold) {
        ++held;
        const unsigned generation = releaseCount;
        // Bounded so that a forgotten release cannot hang the test run.
        released.wait_for(lock, std::chrono::seconds(30), [&] { return stopping || releaseCount != generation; });
        --held;
      }
    }
    response.status = route.status;
    if (!route.location.empty()) response.set_header("Location", route.location);
    if (route.chunked) {
      // httplib calls the provider after this function has returned, so the lambda shares
      // ownership of the body.
      auto body = std::make_shared<std::string>(route.body);
      response.set_chunked_content_provider(route.contentType, [body](size_t offset, httplib::DataSink& sink) {
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        // A body of 150000 bytes goes out as 65536, 65536 and 18928 bytes; the next call finds the
        // offset at the end and finishes the stream.
        const size_t piece = std::min<size_t>(64 * 1024, body->size() - offset);
        return sink.write(body->data() + offset, piece);
      });
    } else {
      response.set_content(route.body, route.contentType.c_str());
    }
  }
};

LoopbackServer::LoopbackServer(const TestCertificates* certificates) : m_impl(std::make_unique<Impl>()) {
  if (certificates) {
    m_impl->server =
        std::make_unique<httplib::SSLServer>(certificates->certFile.c_str(), certificates->keyFile.c_str());
    m_impl->tls = true;
  } else {
    m_impl->server = std::make_unique<httplib::Server>();
  }
  if (!m_impl->server->is_valid()) throw std::runtime_error("the loopback server could not load its certificate");
  auto handler = [impl = m_impl.get()](const httplib::Request& request, httplib::Response& response) {
    impl->Handle(request, response);
  };
  m_impl->server->Get(".*", handler);
  m_impl->server->Post(".*", handler);
  // Bound and listening from here on; connections queue until the thread accepts them.
  m_impl->port = m_impl->server->bind_to_any_port("127.0.0.1");
  if (m_impl->port <= 0) throw std::runtime_error("the loopback server could not bind");
  m_impl->thread = std::thread([impl = m_impl.get()] { impl->server->listen_after_bind(); });
  // stop() only reaches a server that runs already: wait for the accept loop to start, or a
  // quick test would stop it too early and the loop would then wait for ever.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!m_impl->server->is_running() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  if (!m_impl->server->is_running()) throw std::runtime_error("the loopback server did not start");
}

LoopbackServer::~LoopbackServer() {
  {
    // Set under the mutex, so a handler about to wait cannot miss it. Without this step the join
    // below could last until a held answer's 30 seconds run out.
    std::lock_guard lock(m_impl->mutex);
    m_impl->stopping = true;
  }
  m_impl->released.notify_all();
  m_impl->server->stop();
  // The thread and the handlers use a bare pointer to the Impl, so they must end before it is
  // destroyed.
  if (m_impl->thread.joinable()) m_impl->thread.join();
}

void LoopbackServer::SetRoute(const std::string& path, Route route) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->routes[path] = std::move(route);
}

void LoopbackServer::SetResponder(const std::string& path, Responder responder) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->responders[path] = std::move(responder);
}

int LoopbackServer::Port() const { return m_impl->port; }

std::string LoopbackServer::Url(std::string_view path) const {
  return std::string(m_impl->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_impl->port) +
         std::string(path);
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->requests;
}

// ReleaseHeld does nothing for a request that has not arrived yet, so a test can poll this count
// first.
std::size_t LoopbackServer::HeldCount() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->held;
}

void LoopbackServer::ReleaseHeld() {
  {
    std::lock_guard lock(m_impl->mutex);
    ++m_impl->releaseCount;
  }
  m_impl->released.notify_all();
}

RefusingPort::RefusingPort() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back. If a call fails,
  // Port() stays 0.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    m_port = ntohs(address.sin_port);
  }
}

RefusingPort::~RefusingPort() {
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace test
