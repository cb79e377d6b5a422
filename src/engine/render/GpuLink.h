// GpuLink: where a mesh or texture keeps the render backend's copy of itself (buffers, a
// texture name). Copies of the owner start unlinked; when the owner goes, so does its copy.
#pragma once

#include <cstdint>

namespace engine {

struct GpuLink {
  void* data = nullptr;
  void (*release)(void* data) = nullptr;  // set by the backend that made `data`
  std::uint64_t uploadedVersion = 0;      // the owner's Version() when `data` was last filled

  GpuLink() = default;
  // A copy of a mesh or texture gets its own GPU copy when it is first drawn.
  GpuLink(const GpuLink&) {}
  GpuLink& operator=(const GpuLink&) { return *this; }
  ~GpuLink() { Release(); }

  void Release() {
    if (release) release(data);
    data = nullptr;
    release = nullptr;
    uploadedVersion = 0;
  }
};

}  // namespace engine
