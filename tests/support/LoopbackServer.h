// A scripted HTTPS (or plain HTTP) server on 127.0.0.1 for network tests: each path answers
// with a set status, body and headers — slow (held until released), failing, redirecting,
// oversized or malformed as a test needs — and every request is written down.
// cpp-httplib stays inside LoopbackServer.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestCertificates.h"

namespace test {

class LoopbackServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::string location;  // a Location header, for redirects
    bool chunked = false;  // sent without a Content-Length
    bool hold = false;     // the answer waits until ReleaseHeld() (or the server stops)

    static Route Answer(int status, std::string body, std::string contentType = "text/plain") {
      Route route;
      route.status = status;
      route.body = std::move(body);
      route.contentType = std::move(contentType);
      return route;
    }
    static Route Redirect(std::string location) {
      Route route = Answer(302, "");
      route.location = std::move(location);
      return route;
    }
    Route Chunked() && {
      chunked = true;
      return std::move(*this);
    }
    Route Held() && {
      hold = true;
      return std::move(*this);
    }
  };
  struct Request {
    std::string method;
    std::string path;
    std::string query;  // as sent, without the '?'
    std::string body;
    std::string userAgent;
  };

  // TLS with these certificates; nullptr: plain http.
  explicit LoopbackServer(const TestCertificates* certificates);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Paths without a route answer 404 "404 Not Found".
  void SetRoute(const std::string& path, Route route);
  // The answer for a path chosen per request (by its query or form), on the server's thread;
  // takes the place of a route set for the same path.
  using Responder = std::function<Route(const Request& request)>;
  void SetResponder(const std::string& path, Responder responder);
  int Port() const;
  // "https://127.0.0.1:<port>" + path (http for a plain server).
  std::string Url(std::string_view path) const;
  std::vector<Request> Requests() const;
  std::size_t HeldCount() const;
  void ReleaseHeld();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// A loopback port that refuses connections while this lives: it is bound, so no other test's
// server can take it, but never listens.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int Port() const { return m_port; }

 private:
  int m_fd = -1;
  int m_port = 0;
};

}  // namespace test
