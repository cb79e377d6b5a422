#include "engine/storage/TaggedFileCodec.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <mutex>
#include <system_error>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/JsonValue.h"

namespace engine {
namespace {

// Four characters without a terminating NUL, so it must be used with sizeof, not as a C string.
constexpr char c_Magic[4] = {'B', 'W', 'T', 'F'};
// Magic 4, version 1, flags 1 and reserved 2 bytes; both layouts start with it.
constexpr std::size_t c_HeaderSize = 8;
constexpr std::uint8_t c_FlagEncrypted = 1;
// The first half of the 32-byte SHA-256 digest is stored.
constexpr std::size_t c_ChecksumSize = 16;
constexpr std::size_t c_NonceSize = 12;
constexpr std::size_t c_GcmTagSize = 16;
constexpr std::size_t c_KeySize = 16;  // AES-128
// 8 + 4 + 16 + 12 = 40 bytes: everything before the ciphertext, and exactly the range that GCM
// authenticates without encrypting.
constexpr std::size_t c_EncryptedHeaderSize = c_HeaderSize + 4 + sizeof(TaggedFileCodec::Salt) + c_NonceSize;
// Beyond this many derived keys the cache starts again (a game uses two or three passwords).
constexpr std::size_t c_MaxCachedKeys = 64;

using Key = std::array<unsigned char, c_KeySize>;

// Frees the context on every return path. Creation can fail, so users test ctx before the first
// call; the destructor accepts null. Copying one would free the same context twice.
struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

// Derived keys live in this process's memory only: never written, never logged, wiped when
// dropped. `salts` holds, per password, the salt of the first key this process derived or
// read a file with; every file written afterwards takes it (a file's salt is stored in the
// file, so readers are unaffected), which leaves one derivation per start once a data folder's
// files have been written by this code, instead of one per file.
// Keys asked for ahead (DeriveKeyAhead) are derived on a worker of their own; the first use
// waits for it. The workers only compute: the store is the main thread's, under `mutex`.
// A key being derived ahead is known by its password itself, not its digest, so that asking
// for one makes no use of the crypto library: its start at its first use (reading its
// configuration, setting up its providers: about a millisecond) falls on the worker, not on
// the thread that starts the game.
struct PendingKey {
  std::string password;  // wiped when dropped
  TaggedFileCodec::Salt salt{};
  std::uint32_t iterations = 0;
  std::shared_future<std::optional<Key>> key;
};

struct KeyStore {
  std::mutex mutex;
  std::map<std::string, Key> keys;  // by password digest, salt and count
  std::map<std::string, TaggedFileCodec::Salt> salts;  // by password digest
  std::vector<PendingKey> pending;  // keys being derived ahead, a few at most
  std::size_t derivations = 0;
};

KeyStore& Keys() {
  static KeyStore store;
  return store;
}

void WipeKeys(std::map<std::string, Key>& keys) {
  for (auto& [id, key] : keys) OPENSSL_cleanse(key.data(), key.size());
  keys.clear();
}

// The key under way for these, or pending.end().
std::vector<PendingKey>::iterator FindPending(KeyStore& store, const std::string& password,
                                              const TaggedFileCodec::Salt& salt, std::uint32_t iterations) {
  return std::find_if(store.pending.begin(), store.pending.end(), [&](const PendingKey& p) {
    return p.iterations == iterations && p.salt == salt && p.password == password;
  });
}

// Takes the entry out of the list, its password wiped; the future is the caller's.
std::shared_future<std::optional<Key>> TakePending(KeyStore& store, std::vector<PendingKey>::iterator it) {
  std::shared_future<std::optional<Key>> key = std::move(it->key);
  OPENSSL_cleanse(it->password.data(), it->password.size());
  store.pending.erase(it);
  return key;
}

// Hashes b straight after a, giving the digest of the two joined without building that string. The
// result is 32 raw bytes, not hex.
std::string Sha256(std::string_view a, std::string_view b = {}) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
  EVP_DigestUpdate(ctx.get(), a.data(), a.size());
  EVP_DigestUpdate(ctx.get(), b.data(), b.size());
  EVP_DigestFinal_ex(ctx.get(), digest, &length);
  return std::string(reinterpret_cast<char*>(digest), length);
}

std::string PasswordDigest(const std::string& password) { return Sha256(password); }

std::string CacheKeyOf(const std::string& password, const TaggedFileCodec::Salt& salt, std::uint32_t iterations) {
  std::string cacheKey = PasswordDigest(password);
  cacheKey.append(reinterpret_cast<const char*>(salt.data()), salt.size());
  cacheKey.append(reinterpret_cast<const char*>(&iterations), sizeof(iterations));
  return cacheKey;
}

std::optional<Key> Pbkdf2(const std::string& password, const TaggedFileCodec::Salt& salt, std::uint32_t iterations) {
  Key key{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        static_cast<int>(iterations), EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1) {
    return std::nullopt;
  }
  return key;
}

void Remember(KeyStore& store, std::string cacheKey, const Key& key) {
  if (store.keys.size() >= c_MaxCachedKeys) WipeKeys(store.keys);
  store.keys.emplace(std::move(cacheKey), key);
}

// PBKDF2 is slow on purpose; the key for a password and salt is derived once per run.
std::optional<Key> DeriveKey(const std::string& password, const TaggedFileCodec::Salt& salt, std::uint32_t iterations) {
  std::string cacheKey = CacheKeyOf(password, salt, iterations);
  KeyStore& store = Keys();
  std::shared_future<std::optional<Key>> ahead;
  {
    std::lock_guard lock(store.mutex);
    if (auto it = store.keys.find(cacheKey); it != store.keys.end()) return it->second;
    if (auto it = FindPending(store, password, salt, iterations); it != store.pending.end()) {
      ahead = TakePending(store, it);
    } else {
      ++store.derivations;
    }
  }
  std::optional<Key> key = ahead.valid() ? ahead.get() : Pbkdf2(password, salt, iterations);
  if (!key) return std::nullopt;
  std::lock_guard lock(store.mutex);
  Remember(store, std::move(cacheKey), *key);
  return key;
}

// The first salt kept for a password stays: later writes of every file use it.
void KeepSalt(const std::string& password, const TaggedFileCodec::Salt& salt) {
  KeyStore& store = Keys();
  std::lock_guard lock(store.mutex);
  store.salts.emplace(PasswordDigest(password), salt);
}

// The salt a file written now gets: the one this process already holds a key under, else the
// file's own (a rewrite), else a new random one.
bool ChooseSalt(const std::string& password, const std::optional<TaggedFileCodec::Salt>& own,
                TaggedFileCodec::Salt& salt) {
  std::unique_lock lock(Keys().mutex);
  const auto& salts = Keys().salts;
  if (auto it = salts.find(PasswordDigest(password)); it != salts.end()) {
    salt = it->second;
    return true;
  }
  lock.unlock();
  if (own) {
    salt = *own;
    return true;
  }
  return RAND_bytes(salt.data(), static_cast<int>(salt.size())) == 1;
}

// Lowest byte first, whatever the machine's own order: 10000 is 0x2710 and is written as 10 27 00
// 00.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Needs four bytes from `at` onwards; Decode checks the length before calling. The step through
// unsigned char stops a byte such as 0xF0 from being sign-extended over the higher bits.
std::uint32_t GetU32(std::string_view in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

std::string Header(std::uint8_t flags) {
  std::string header(c_Magic, sizeof(c_Magic));
  header.push_back(static_cast<char>(TaggedFileCodec::c_FormatVersion));
  header.push_back(static_cast<char>(flags));
  header.append(2, '\0');
  return header;
}

// --- Payload: {"tags":{"Name":{"int":5}, ...}} ----------------------------------------------

std::string SerialiseTags(const TagList& tags) {
  JsonValue members = JsonValue::MakeObject();
  for (auto& [name, entry] : tags.Entries()) {
    // Named apart from the loop's binding: clang 14 (the fuzz build) cannot capture a binding.
    const TagValue& value = entry;
    JsonValue typed;
    std::visit(
        [&](auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int64_t>) {
            // JSON numbers hold 53 bits exactly; 64-bit values (dates as ticks) go as text.
            typed.Set(TagTypeName(value), JsonValue(std::to_string(v)));
          } else if constexpr (std::is_same_v<T, std::vector<int>> || std::is_same_v<T, std::vector<std::string>>) {
            JsonValue list = JsonValue::MakeArray();
            for (auto& item : v) list.Append(JsonValue(item));
            typed.Set(TagTypeName(value), std::move(list));
          } else {
            typed.Set(TagTypeName(value), JsonValue(v));
          }
        },
        value);
    members.AddMember(name, std::move(typed));
  }
  JsonValue root = JsonValue::MakeObject();
  root.Set("tags", std::move(members));
  return root.Dump();
}

// A whole number within int: larger ones are not ours, and would read back as another number.
bool IsInt(const JsonValue& v) {
  return v.IsInteger() && v.AsDouble() >= std::numeric_limits<int>::min() &&
         v.AsDouble() <= std::numeric_limits<int>::max();
}

// The first float tag that JSON cannot hold (infinity, NaN), or nullptr.
const std::string* FirstUnwritableFloat(const TagList& tags) {
  for (auto& [name, value] : tags.Entries()) {
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) return &name;
  }
  return nullptr;
}

std::optional<TagValue> ParseValue(std::string_view type, const JsonValue& v) {
  if (type == "int" && IsInt(v)) return TagValue(v.AsInt());
  if (type == "int64" && v.IsString()) {
    const std::string& text = *v.StringIf();
    std::int64_t parsed = 0;
    std::size_t used = 0;
    try {
      parsed = std::stoll(text, &used);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    if (used != text.size()) return std::nullopt;
    return TagValue(parsed);
  }
  if (type == "float" && v.FitsFloat()) return TagValue(v.AsFloat());
  if (type == "bool" && v.IsBool()) return TagValue(v.AsBool());
  if (type == "string" && v.IsString()) return TagValue(v.AsString());
  if (type == "ints" && v.IsArray()) {
    std::vector<int> items;
    items.reserve(v.Size());
    for (auto& item : v.Items()) {
      if (!IsInt(item)) return std::nullopt;
      items.push_back(item.AsInt());
    }
    return TagValue(std::move(items));
  }
  if (type == "strings" && v.IsArray()) {
    std::vector<std::string> items;
    items.reserve(v.Size());
    for (auto& item : v.Items()) {
      if (!item.IsString()) return std::nullopt;
      items.push_back(item.AsString());
    }
    return TagValue(std::move(items));
  }
  return std::nullopt;
}

std::optional<TagList> ParseTags(std::string_view payload, std::string* error) {
  std::string parseError;
  auto root = JsonValue::Parse(payload, &parseError);
  if (!root || !(*root)["tags"].IsObject()) {
    if (error) *error = parseError.empty() ? "no tag table" : parseError;
    return std::nullopt;
  }
  // A repeated tag keeps its first place and its last value, as TagList::Set would; the index
  // keeps a file of many tags from costing a search through all of them per tag.
  std::vector<TagList::Entry> entries;
  entries.reserve((*root)["tags"].Size());
  std::unordered_map<std::string_view, std::size_t> index;
  for (auto& [name, typed] : (*root)["tags"].Members()) {
    std::optional<TagValue> value;
    if (typed.IsObject() && typed.Size() == 1)
      value = ParseValue(typed.Members().front().first, typed.Members().front().second);
    if (!value) {
      if (error) *error = fmt::format("tag '{}' is malformed", name);
      return std::nullopt;
    }
    if (auto [at, added] = index.emplace(name, entries.size()); !added) {
      entries[at->second].second = std::move(*value);
    } else {
      entries.emplace_back(name, std::move(*value));
    }
  }
  return TagList::FromDistinct(std::move(entries));
}

}  // namespace

std::optional<std::string> TaggedFileCodec::Encode(const TagList& tags, const StorageSettings& settings,
                                                   const std::optional<Salt>& salt, std::string* error) {
  // JSON would write null, and the whole file would then fail to load: refuse the save instead.
  if (const std::string* tag = FirstUnwritableFloat(tags)) {
    if (error)
      *error = fmt::format("tag '{}' holds {}, which is not a finite number", *tag, std::get<float>(*tags.Find(*tag)));
    return std::nullopt;
  }
  return EncodePayload(SerialiseTags(tags), settings, salt, error);
}

std::optional<std::string> TaggedFileCodec::EncodePayload(std::string_view payload, const StorageSettings& settings,
                                                          const std::optional<Salt>& salt, std::string* error) {
  if (!settings.encrypt) {
    std::string out = Header(0);
    out += Sha256(out, payload).substr(0, c_ChecksumSize);
    out += payload;
    return out;
  }

  Salt fileSalt{};
  if (!ChooseSalt(settings.password, salt, fileSalt)) {
    if (error) *error = "no random bytes for the salt";
    return std::nullopt;
  }
  unsigned char nonce[c_NonceSize];
  if (RAND_bytes(nonce, sizeof(nonce)) != 1) {
    if (error) *error = "no random bytes for the nonce";
    return std::nullopt;
  }
  auto key = DeriveKey(settings.password, fileSalt, c_KdfIterations);
  if (!key) {
    if (error) *error = "the key could not be derived";
    return std::nullopt;
  }
  KeepSalt(settings.password, fileSalt);

  std::string out = Header(c_FlagEncrypted);
  PutU32(out, c_KdfIterations);
  out.append(reinterpret_cast<const char*>(fileSalt.data()), fileSalt.size());
  out.append(reinterpret_cast<const char*>(nonce), sizeof(nonce));
  const std::size_t headerSize = out.size();
  out.resize(headerSize + payload.size() + c_GcmTagSize);
  auto* cipherOut = reinterpret_cast<unsigned char*>(out.data() + headerSize);

  CipherContext c;
  int length = 0;
  int finalLength = 0;
  const bool ok =
      c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(c_NonceSize), nullptr) == 1 &&
      EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key->data(), nonce) == 1 &&
      EVP_EncryptUpdate(c.ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(out.data()),
                        static_cast<int>(headerSize)) == 1 &&
      EVP_EncryptUpdate(c.ctx, cipherOut, &length, reinterpret_cast<const unsigned char*>(payload.data()),
                        static_cast<int>(payload.size())) == 1 &&
      EVP_EncryptFinal_ex(c.ctx, cipherOut + length, &finalLength) == 1 &&
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(c_GcmTagSize), cipherOut + payload.size()) == 1;
  if (!ok) {
    if (error) *error = "encryption failed";
    return std::nullopt;
  }
  return out;
}

std::optional<TaggedFileCodec::Decoded> TaggedFileCodec::Decode(std::string_view bytes, const StorageSettings& settings,
                                                                std::string_view name, std::string* error) {
  auto fail = [&](std::string_view why) -> std::optional<Decoded> {
    if (error) *error = fmt::format("'{}' cannot be read: {}", name, why);
    return std::nullopt;
  };
  if (bytes.size() < c_HeaderSize || std::memcmp(bytes.data(), c_Magic, sizeof(c_Magic)) != 0) {
    return fail("not a save file (damaged)");
  }
  const auto version = static_cast<std::uint8_t>(bytes[4]);
  const auto flags = static_cast<std::uint8_t>(bytes[5]);
  if (version != c_FormatVersion) return fail(fmt::format("unknown format version {}", version));
  if ((flags & ~c_FlagEncrypted) != 0 || bytes[6] != 0 || bytes[7] != 0) return fail("damaged header");
  const bool encrypted = (flags & c_FlagEncrypted) != 0;
  if (encrypted != settings.encrypt) {
    return fail(encrypted ? "it is encrypted and no password was given" : "it is not encrypted but should be");
  }

  Decoded decoded;
  std::string payloadError;
  if (!encrypted) {
    if (bytes.size() < c_HeaderSize + c_ChecksumSize) return fail("damaged (too short)");
    const std::string_view payload = bytes.substr(c_HeaderSize + c_ChecksumSize);
    if (Sha256(bytes.substr(0, c_HeaderSize), payload)
            .compare(0, c_ChecksumSize, bytes.data() + c_HeaderSize, c_ChecksumSize) != 0) {
      return fail("damaged (checksum mismatch)");
    }
    auto tags = ParseTags(payload, &payloadError);
    if (!tags) return fail(payloadError);
    decoded.tags = std::move(*tags);
    return decoded;
  }

  if (bytes.size() < c_EncryptedHeaderSize + c_GcmTagSize) return fail("damaged (too short)");
  // Only the count this build writes: the derivation's cost is the file's to choose otherwise,
  // and a damaged count could stall the game for seconds per file.
  const std::uint32_t iterations = GetU32(bytes, c_HeaderSize);
  if (iterations != c_KdfIterations) return fail("damaged header");
  Salt salt{};
  std::memcpy(salt.data(), bytes.data() + c_HeaderSize + 4, salt.size());
  const auto* nonce = reinterpret_cast<const unsigned char*>(bytes.data() + c_HeaderSize + 4 + salt.size());
  const std::size_t cipherSize = bytes.size() - c_EncryptedHeaderSize - c_GcmTagSize;
  const auto* cipherText = reinterpret_cast<const unsigned char*>(bytes.data() + c_EncryptedHeaderSize);
  auto key = DeriveKey(settings.password, salt, iterations);
  if (!key) return fail("the key could not be derived");

  std::string payload(cipherSize, '\0');
  unsigned char tag[c_GcmTagSize];
  std::memcpy(tag, cipherText + cipherSize, sizeof(tag));
  CipherContext c;
  int length = 0;
  int finalLength = 0;
  const bool ok =
      c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(c_NonceSize), nullptr) == 1 &&
      EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key->data(), nonce) == 1 &&
      EVP_DecryptUpdate(c.ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(c_EncryptedHeaderSize)) == 1 &&
      EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(payload.data()), &length, cipherText,
                        static_cast<int>(cipherSize)) == 1 &&
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(sizeof(tag)), tag) == 1 &&
      EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(payload.data()) + length, &finalLength) == 1;
  if (!ok) return fail("wrong password or damaged file");
  // Only a salt the password authenticated: a damaged file's bytes are nobody's to reuse.
  KeepSalt(settings.password, salt);
  auto tags = ParseTags(payload, &payloadError);
  if (!tags) return fail(payloadError);
  decoded.tags = std::move(*tags);
  decoded.salt = salt;
  return decoded;
}

bool TaggedFileCodec::DeriveKeyAhead(std::string_view bytes, const StorageSettings& settings) {
  // Only a file this build reads: our magic and version, encrypted, the one derivation count.
  if (!settings.encrypt || bytes.size() < c_EncryptedHeaderSize + c_GcmTagSize ||
      std::memcmp(bytes.data(), c_Magic, sizeof(c_Magic)) != 0 || static_cast<std::uint8_t>(bytes[4]) != c_FormatVersion ||
      static_cast<std::uint8_t>(bytes[5]) != c_FlagEncrypted || GetU32(bytes, c_HeaderSize) != c_KdfIterations) {
    return false;
  }
  Salt salt{};
  std::memcpy(salt.data(), bytes.data() + c_HeaderSize + 4, salt.size());
  KeyStore& store = Keys();
  std::lock_guard lock(store.mutex);
  // Only a store that holds keys can hold this one, and then the library is running already, so
  // the digest costs nothing; a start holds none and asks nothing of the library here.
  if (!store.keys.empty() && store.keys.count(CacheKeyOf(settings.password, salt, c_KdfIterations))) return true;
  if (FindPending(store, settings.password, salt, c_KdfIterations) != store.pending.end()) return true;
  if (store.pending.size() >= c_MaxCachedKeys) return false;  // derived when first needed
  try {
    store.pending.push_back({settings.password, salt, c_KdfIterations,
                             std::async(std::launch::async, Pbkdf2, settings.password, salt, c_KdfIterations).share()});
  } catch (const std::system_error&) {
    return false;  // no thread to be had: the key is derived when it is first needed
  }
  ++store.derivations;
  return true;
}

std::size_t TaggedFileCodec::CachedKeyCount() {
  std::lock_guard lock(Keys().mutex);
  return Keys().keys.size();
}

std::size_t TaggedFileCodec::DerivationCount() {
  std::lock_guard lock(Keys().mutex);
  return Keys().derivations;
}

void TaggedFileCodec::ClearKeyCache() {
  // Derivations still running are waited for as their futures go (outside the lock).
  std::vector<std::shared_future<std::optional<Key>>> pending;
  {
    std::lock_guard lock(Keys().mutex);
    WipeKeys(Keys().keys);
    Keys().salts.clear();
    while (!Keys().pending.empty()) pending.push_back(TakePending(Keys(), Keys().pending.begin()));
  }
  for (auto& future : pending) future.wait();
}

}  // namespace engine
