// HttpClient: the engine's HTTP client, an engine system that drives every transfer from the
// main thread, once a frame (before FixedUpdate), through one libcurl multi handle. Routines
// await requests with Http::Get and Http::Post; other code may Send and poll the transfer.
//
// What every request gets, whatever the caller asks: https only (plain http only to a loopback
// address, and only when the settings allow it, for tests); certificate and host-name checks
// always on; at most a few redirects, each to https; a versioned user agent; a cap on the
// response size; no verbose output; URLs in the log with their keys hidden.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

struct HttpTransferState;

// A request in flight. Copies share the transfer; dropping every copy does not cancel it.
class HttpTransfer {
 public:
  HttpTransfer() = default;
  explicit HttpTransfer(std::shared_ptr<HttpTransferState> state) : m_state(std::move(state)) {}

  bool Valid() const { return static_cast<bool>(m_state); }
  // The response is final (it may be a failure).
  bool IsDone() const;
  const HttpResponse& Response() const;
  // Ends the transfer now; a transfer not yet done answers HttpError::Cancelled.
  void Cancel() const;

 private:
  std::shared_ptr<HttpTransferState> m_state;
};

class HttpClient final : public EngineSystem {
 public:
  struct Settings {
    // PEM file of the certificate authorities to trust instead of the system store (tests).
    std::string caFile;
    // Plain http to 127.0.0.0/8, ::1 and localhost (tests only).
    bool allowLoopbackHttp = false;
    int maxRedirects = 3;
    std::size_t maxResponseBytes = 1 << 20;
    float connectTimeoutSeconds = 10.0f;
    // Applies to requests without a time-out of their own too.
    float longestTimeoutSeconds = 120.0f;
    // Empty: "Brackwing/<version> (Linux)".
    std::string userAgent;
  };

  HttpClient();
  explicit HttpClient(Settings settings);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client installed in the running engine, or nullptr.
  static HttpClient* Current();
  static std::string DefaultUserAgent();

  // Starts the request. A request refused outright (bad URL, scheme) is done at once.
  HttpTransfer Send(HttpRequest request);
  // Moves every transfer on and ends those that are finished or past their time-out (the
  // engine calls this once a frame).
  void Poll();
  // Blocks up to `maxMilliseconds` until a transfer has something to do (tools and tests that
  // wait for a real server without spinning).
  void WaitForActivity(int maxMilliseconds);
  void CancelAll();
  std::size_t ActiveCount() const;
  const Settings& GetSettings() const;

  const char* SystemName() const override { return "HttpClient"; }
  void PollInput() override { Poll(); }
  void Shutdown() override { CancelAll(); }

  struct Impl;

 private:
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
