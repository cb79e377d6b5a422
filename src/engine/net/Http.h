// Http: requests awaited from a routine, and the helpers around them.
//
//   Routine Database::iTestConnection() {
//     HttpResponse answer = co_await Http::Get(c_ConnectionCheckURL, 5.0f);
//     m_connected = answer.Succeeded();
//   }
//
// The request starts when awaited and is cancelled if the routine ends first (stopped, or its
// host destroyed). The routine resumes in the frame the answer arrives, after Update. Without
// an HttpClient in the engine the answer is HttpError::NoClient at once. (g++ 12: build a form
// in a local first; a braced list inside the co_await expression miscompiles.)
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpAwaiter {
 public:
  explicit HttpAwaiter(HttpRequest request) : m_request(std::move(request)) {}
  HttpAwaiter(HttpAwaiter&& other) noexcept = default;
  HttpAwaiter& operator=(HttpAwaiter&&) = delete;
  // A transfer still running belongs to a routine that ended: it is cancelled.
  ~HttpAwaiter() { m_transfer.Cancel(); }

  bool await_ready();
  void await_suspend(Routine::Handle handle);
  HttpResponse await_resume() { return m_transfer.Response(); }

 private:
  HttpRequest m_request;
  HttpTransfer m_transfer;
};

class Http {
 public:
  // Time-outs in seconds of real time; 0: none of its own.
  static HttpAwaiter Get(std::string url, float timeoutSeconds);
  static HttpAwaiter Post(std::string url, HttpForm form, float timeoutSeconds);
  static HttpAwaiter Send(HttpRequest request) { return HttpAwaiter(std::move(request)); }

  // "a=1&b=x%20y": names and values percent-escaped, in the form's order.
  static std::string EncodeForm(const HttpForm& form);
  // The URL with the values of key-like query fields (key, token, secret, password, ...) and
  // any user:password part replaced by "***", for logs.
  static std::string RedactUrl(std::string_view url);
};

}  // namespace engine
