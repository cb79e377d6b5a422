#include "engine/core/Resources.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One registered way to make a type. For a generator, `extensions` lists recipe endings, and an
// empty list means it is called without any file.
struct LoaderEntry {
  std::vector<std::string> extensions;
  std::function<std::shared_ptr<void>(const std::string&, const std::string&)> load;
  bool generator = false;
};

using Key = std::pair<std::type_index, std::string>;

// "Data\\Specs" and "/Data/Specs" mean "Data/Specs".
std::string Normalise(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  while (!out.empty() && out.front() == '/') out.erase(out.begin());
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

// The error_code overload keeps filesystem errors from throwing; a path that cannot be examined
// simply counts as no file.
bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string TypeName(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free, which also
  // accepts the null returned on failure.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "Data/Specs.csv" is the resource "Data/Specs", to be read from that file only: the path
// without a file extension known to the type's loaders, and that extension in `extension`.
std::string ResourcePath(const std::vector<LoaderEntry>* loaders, const std::string& path, std::string* extension) {
  if (loaders) {
    for (const LoaderEntry& entry : *loaders) {
      if (entry.generator) continue;
      for (const std::string& known : entry.extensions) {
        // The strict size comparison keeps a path that is nothing but an extension, such as
        // ".csv", from becoming an empty resource path.
        if (path.size() > known.size() && EndsWith(path, known)) {
          if (extension) *extension = known;
          return path.substr(0, path.size() - known.size());
        }
      }
    }
  }
  return path;
}

}  // namespace

struct Resources::State {
  std::map<std::type_index, std::vector<LoaderEntry>> loaders;
  // The type is part of the key, so "Data/Specs" can be held both as a TextAsset and as a
  // Template. These are strong references: an entry stays until UnloadUnusedAssets drops it, even
  // when nobody else uses it.
  std::map<Key, std::shared_ptr<void>> cache;
  std::set<Key> missing;  // looked for and not found (warned once)
};

Resources::Resources(std::string assetsDir) : m_assetsDir(std::move(assetsDir)), m_state(std::make_unique<State>()) {
  while (m_assetsDir.size() > 1 && m_assetsDir.back() == '/') m_assetsDir.pop_back();
  RegisterLoader<TextAsset>({".txt", ".csv", ".json", ".xml", ".md"},
                            [](const std::string& fullPath, const std::string&) -> std::shared_ptr<TextAsset> {
                              std::string text;
                              if (!ReadTextFile(fullPath, text)) return nullptr;
                              return std::make_shared<TextAsset>(fs::path(fullPath).stem().string(), std::move(text));
                            });
  RegisterLoader<Template>({".json"}, [this](const std::string& fullPath, const std::string& resourcePath) {
    // The text only lives until it is parsed: one buffer for every template, so a level's
    // dozens of files do not each take (and fault in) fresh memory.
    static thread_local std::string text;
    if (!ReadTextFile(fullPath, text)) return std::shared_ptr<Template>();
    std::string file = fullPath;
    if (file.compare(0, m_assetsDir.size() + 1, m_assetsDir + "/") == 0) file = file.substr(m_assetsDir.size() + 1);
    return Template::FromText(resourcePath, std::move(file), text);
  });
}

Resources::~Resources() = default;

Resources& Resources::Current() { return Engine::Current().GetResources(); }

void Resources::AddLoader(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader,
                          bool generator) {
  m_state->loaders[type].push_back(LoaderEntry{std::move(extensions), std::move(loader), generator});
  // A new way to make this type may find what was missing before.
  std::erase_if(m_state->missing, [&](const Key& key) { return key.first == type; });
}

std::string Resources::FullPath(std::string_view relativePath) const {
  return m_assetsDir + "/" + Normalise(relativePath);
}

bool Resources::ReadTextFile(const std::string& fullPath, std::string& out) {
  // Straight into a string of the file's size: a level reads dozens of scenes and templates,
  // and a copy through a string stream cost each a second copy and the growth of its buffer.
  const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) return false;
  // Into `out` itself, so a buffer read into again keeps its memory (and its pages). The size
  // is a first guess only: a file may change while it is read, and some report none.
  out.clear();
  out.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 4096);
  std::size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    const ssize_t got = ::read(fd, out.data() + used, out.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      out.clear();
      return false;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  out.resize(used);
  return true;
}

std::shared_ptr<void> Resources::GetErased(std::type_index type, std::string_view rawPath) {
  const std::string asked = Normalise(rawPath);
  auto entries = m_state->loaders.find(type);
  const std::vector<LoaderEntry>* loaders = entries == m_state->loaders.end() ? nullptr : &entries->second;
  std::string extension;
  const std::string path = ResourcePath(loaders, asked, &extension);
  // The cache key has no extension, so a resource requested as "Data/Specs.csv" is found again as
  // "Data/Specs".
  Key key{type, path};
  if (auto it = m_state->cache.find(key); it != m_state->cache.end()) return it->second;
  // Misses are keyed by the path as asked, extension included: failing to find "Data/Specs.csv"
  // does not stop a later search for "Data/Specs" in other formats.
  if (m_state->missing.count(Key{type, asked})) return nullptr;

  std::shared_ptr<void> made;
  if (loaders && !path.empty()) {
    const std::string base = FullPath(path);
    // A real file first, with any loader; only then recipes (unless the path named its file).
    for (const LoaderEntry& entry : *loaders) {
      if (entry.generator) continue;
      for (const std::string& candidate : entry.extensions) {
        if (!extension.empty() && candidate != extension) continue;
        // A loader that returns nullptr does not end the search; the next extension, then the next
        // loader, still gets its turn.
        if (IsFile(base + candidate)) made = entry.load(base + candidate, path);
        if (made) break;
      }
      if (made) break;
    }
    for (const LoaderEntry& entry : *loaders) {
      if (made || !extension.empty()) break;
      if (!entry.generator) continue;
      // With no recipe endings there is no file to test, so the generator itself decides from the
      // resource path whether it can make anything.
      if (entry.extensions.empty()) made = entry.load(std::string(), path);
      for (const std::string& recipe : entry.extensions) {
        if (made) break;
        if (IsFile(base + recipe)) made = entry.load(base + recipe, path);
      }
    }
  }
  if (!made) {
    m_state->missing.insert(Key{type, asked});
    Log::Warningf("Resources: nothing at '{}' could be loaded as {}{}", asked, TypeName(type),
                  loaders ? "" : " (no loader is registered for it)");
    return nullptr;
  }
  m_state->cache.emplace(std::move(key), made);
  return made;
}

bool Resources::IsCachedErased(std::type_index type, std::string_view rawPath) const {
  auto entries = m_state->loaders.find(type);
  const std::vector<LoaderEntry>* loaders = entries == m_state->loaders.end() ? nullptr : &entries->second;
  // The path must be reduced exactly as in GetErased, or a resource loaded by its file name would
  // look uncached.
  return m_state->cache.count(Key{type, ResourcePath(loaders, Normalise(rawPath), nullptr)}) > 0;
}

std::size_t Resources::UnloadUnusedAssets() {
  std::size_t dropped = 0;
  // Dropping one resource may release the last hold on another (a material on its texture).
  for (bool again = true; again;) {
    again = false;
    for (auto it = m_state->cache.begin(); it != m_state->cache.end();) {
      // A count of one means the cache's own pointer is the last. Erasing it may lower the count
      // of an entry already passed, hence another full scan after any pass that dropped something.
      if (it->second.use_count() == 1) {
        it = m_state->cache.erase(it);
        ++dropped;
        again = true;
      } else {
        ++it;
      }
    }
  }
  m_state->missing.clear();
  return dropped;
}

std::size_t Resources::CachedCount() const { return m_state->cache.size(); }

}  // namespace engine
