// HttpResponse: how a request ended — a transport error (with its text), or an HTTP status
// with the body text. An HTTP error status (400 and up) still carries the server's body.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class HttpError {
  None,
  InvalidUrl,
  SchemeNotAllowed,  // not https (http only to loopback, and only where the client allows it)
  NoClient,          // no HttpClient is installed in the engine
  ResolveFailed,
  ConnectFailed,  // refused or unreachable
  TimedOut,
  TlsFailed,  // handshake, certificate or host-name check
  ResponseTooLarge,
  RedirectRefused,  // a redirect away from https
  TooManyRedirects,
  Cancelled,  // its routine ended, or the client shut down
  Failed,     // anything else; see the error text
};

std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
  HttpError error = HttpError::None;
  std::string errorText;  // "" when there is no transport error
  long status = 0;        // 0 when no answer arrived
  std::string body;

  bool IsTransportError() const { return error != HttpError::None; }
  bool IsHttpError() const { return status >= 400; }
  // An answer arrived and its status is not an error.
  bool Succeeded() const { return !IsTransportError() && !IsHttpError(); }
};

}  // namespace engine
