// Tagged files, plain and encrypted. The first byte picks the road: the bytes as a whole file
// (header, checksum or authentication: what damage on disk looks like), or as the payload of a
// file that passes them (what a tampering hand or a broken writer leaves: bad tags, bad JSON).
// A decoded file is written again and must read back the same.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/storage/TaggedFileCodec.h"

using engine::StorageSettings;
using engine::TaggedFileCodec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  static const StorageSettings c_Plain = StorageSettings::Plain();
  static const StorageSettings c_Encrypted = StorageSettings::Encrypted("0123456789abcdef");
  // One salt for every input, so the key is derived once for the whole run.
  static const TaggedFileCodec::Salt c_Salt{};
  const std::uint8_t road = data[0] % 4;
  const std::string_view rest = fuzz::Text(data + 1, size - 1);
  const StorageSettings& settings = road % 2 ? c_Encrypted : c_Plain;

  std::string error;
  std::optional<std::string> bytes;
  if (road < 2) {
    bytes = std::string(rest);
  } else {
    bytes = TaggedFileCodec::EncodePayload(rest, settings, c_Salt, &error);
    if (!bytes) std::abort();  // any text can be wrapped
  }
  auto decoded = TaggedFileCodec::Decode(*bytes, settings, "Fuzz", &error);
  if (!decoded) return 0;
  auto again = TaggedFileCodec::Encode(decoded->tags, settings, c_Salt, &error);
  if (!again) std::abort();  // what was read can be written
  auto reread = TaggedFileCodec::Decode(*again, settings, "Fuzz", &error);
  if (!reread || reread->tags.Entries() != decoded->tags.Entries()) std::abort();
  return 0;
}
