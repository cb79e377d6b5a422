/*
 * Wraps OpenSSL's digest and random calls, turning a failure into a logged error and an empty
 * result that callers must check for.
 */
#include "engine/platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/Log.h"

namespace engine {

std::string Crypto::Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    Log::Error("MD5 is not available from OpenSSL");
    return {};
  }
  return ToHex(digest, length);
}

std::vector<std::uint8_t> Crypto::RandomBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  // A count of zero skips the generator and returns an empty vector without an error.
  if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    Log::Error("The secure random generator failed");
    return {};
  }
  return bytes;
}

std::string Crypto::ToHex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char c_Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // High half first, so the byte 0x3f becomes "3f".
    out += c_Hex[bytes[i] >> 4];
    out += c_Hex[bytes[i] & 0xF];
  }
  return out;
}

}  // namespace engine
