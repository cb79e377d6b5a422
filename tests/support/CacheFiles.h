// What the tests of the caches kept in the data folder (glyphs, sounds, scenery pictures) do to a
// cache file: read and write its bytes, spoil one of them, and tell a file written again from one
// only read back.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

namespace test {

// The whole file ("" where it cannot be read).
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
// A file replaced by a new write gets a new inode; one only read keeps its own.
inline ino_t Inode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}
// `bytes` with the byte at `at` changed (every bit pattern of it differs from the original's).
inline std::string Flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
  return bytes;
}

}  // namespace test
