// TaggedFileCodec: turns a tag list into the bytes of a tagged file and back. Storage-internal;
// game code uses TaggedFileWriter and TaggedFileReader.
//
// Layout (little-endian): "BWTF", format version (1 byte), flags (1 byte, bit 0 = encrypted),
// 2 reserved bytes; then
//   plain:     16 bytes of SHA-256 over the header and payload, then the payload;
//   encrypted: PBKDF2 iterations (4 bytes; only c_KdfIterations is read), salt (16), nonce
//              (12), ciphertext, GCM tag (16), with the whole header as additional authenticated data.
// The payload is JSON text of the tags. Every damage (and a wrong password) fails the check,
// so a reader never sees garbage values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/StorageSettings.h"
#include "engine/storage/TagValue.h"

namespace engine {

class TaggedFileCodec {
 public:
  using Salt = std::array<std::uint8_t, 16>;

  struct Decoded {
    TagList tags;
    // The file's salt (encrypted files): a rewrite keeps it unless this process already writes
    // under another salt for the password (see Encode).
    std::optional<Salt> salt;
  };

  static constexpr std::uint8_t c_FormatVersion = 1;
  static constexpr std::uint32_t c_KdfIterations = 10000;

  // The salt is the one this process already holds a key under for the password (the first
  // file it read or wrote with it), so that one derivation serves every file; with none yet,
  // `salt` (a rewrite keeps its file's), or a new random one for nullopt. A float tag that is
  // infinite or NaN fails the encoding: JSON cannot hold it, and the file would not load again.
  static std::optional<std::string> Encode(const TagList& tags, const StorageSettings& settings,
                                           const std::optional<Salt>& salt, std::string* error);
  // Wraps payload text as a file of these settings, whatever the text holds: for tests and fuzzing,
  // which need files that pass the checksum or the authentication and still carry bad tags.
  static std::optional<std::string> EncodePayload(std::string_view payload, const StorageSettings& settings,
                                                  const std::optional<Salt>& salt, std::string* error);
  // `name` only goes into the error messages.
  static std::optional<Decoded> Decode(std::string_view bytes, const StorageSettings& settings, std::string_view name,
                                       std::string* error);

  // Starts deriving, on a worker thread, the key that a file of these bytes (its header is
  // enough) needs under `settings`, so that the first read of it does not wait the whole
  // derivation. False for bytes that are not an encrypted file this build reads. At a start it
  // makes no call into the crypto library on the calling thread (the worker's is the first).
  static bool DeriveKeyAhead(std::string_view bytes, const StorageSettings& settings);

  // Cached PBKDF2 derivations held, and derivations run since the process started (for tests
  // and benchmarks). ClearKeyCache also forgets the salts kept for writing, as a new process.
  static std::size_t CachedKeyCount();
  static std::size_t DerivationCount();
  static void ClearKeyCache();
};

}  // namespace engine
