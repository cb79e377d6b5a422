// Crypto: the few cryptographic helpers the game needs, through OpenSSL: MD5 digests (the score
// server's request key) and secure random bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Crypto {
 public:
  // MD5 of the bytes (UTF-8 text as it is), 32 lower-case hex digits.
  static std::string Md5Hex(std::string_view bytes);
  // From the operating system's secure generator; empty only if that fails (logged).
  static std::vector<std::uint8_t> RandomBytes(std::size_t count);
  // Two lower-case hex digits per byte.
  static std::string ToHex(const std::uint8_t* bytes, std::size_t count);
};

}  // namespace engine
