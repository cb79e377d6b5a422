// HttpRequest: one GET, or one POST of a URL-encoded form whose fields keep their order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Field name and value, sent in this order.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  enum class e_Method { Get, Post };

  e_Method method = e_Method::Get;
  std::string url;
  HttpForm form;  // POST only
  // Seconds of real time until the request is given up; 0 or less: no time-out of its own
  // (the client's longest still applies).
  float timeoutSeconds = 0.0f;
};

}  // namespace engine
