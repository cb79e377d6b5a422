// Resources: finds assets by path under the assets folder, without extension ("Data/AirplaneSpecs"
// finds Data/AirplaneSpecs.csv, .txt or .json), loads them through the loader registered for
// their type and shares them until no one holds them.
//
//   auto specs = Resources::Load<TextAsset>("Data/AirplaneSpecs");   // nullptr (and a warning) if missing
//
// Each type has loaders (by file extension) and optionally generators, which make the resource
// from a recipe when no file exists (pictures and sounds are generated this way); a real file at
// the path always wins over a recipe. TextAsset and Template loaders are built in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
 public:
  // Makes a resource from the file at `fullPath` (for a generator without a recipe file: empty)
  // found for `resourcePath`. Returning nullptr means it could not.
  template <typename T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& fullPath, const std::string& resourcePath)>;

  explicit Resources(std::string assetsDir);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The running engine's resources.
  static Resources& Current();
  // Resources::Current().Get<T>(path).
  template <typename T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return Current().Get<T>(path);
  }

  // The cached resource, or a newly loaded one; nullptr (and one warning per path) when nothing
  // at the path can make a T. A path may also name the file with its extension.
  template <typename T>
  std::shared_ptr<T> Get(std::string_view path) {
    return std::static_pointer_cast<T>(GetErased(typeid(T), path));
  }
  // Whether a T is cached for the path (does not load).
  template <typename T>
  bool IsCached(std::string_view path) const {
    return IsCachedErased(typeid(T), path);
  }

  // Extensions with their dot (".png"). Loaders are tried in registration order.
  template <typename T>
  void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
    AddLoader(typeid(T), std::move(extensions), Erase<T>(std::move(loader)), false);
  }
  // A generator runs when no file loader found a file: with each recipe extension
  // (".picture.json") for which `<path><extension>` exists, or, if `recipeExtensions` is empty,
  // once with an empty full path (recipes written in code).
  template <typename T>
  void RegisterGenerator(std::vector<std::string> recipeExtensions, Loader<T> generator) {
    AddLoader(typeid(T), std::move(recipeExtensions), Erase<T>(std::move(generator)), true);
  }

  // Drops every cached resource that only the cache still holds (repeating while that frees
  // more). Returns how many were dropped. Missing paths are searched again afterwards.
  std::size_t UnloadUnusedAssets();
  std::size_t CachedCount() const;

  const std::string& AssetsDir() const { return m_assetsDir; }
  // `<assets>/<relativePath>`.
  std::string FullPath(std::string_view relativePath) const;
  // The file's whole contents; false if it cannot be read.
  static bool ReadTextFile(const std::string& fullPath, std::string& out);

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&, const std::string&)>;
  template <typename T>
  static ErasedLoader Erase(Loader<T> loader) {
    return [loader = std::move(loader)](const std::string& full, const std::string& path) -> std::shared_ptr<void> {
      return loader(full, path);
    };
  }
  void AddLoader(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader, bool generator);
  std::shared_ptr<void> GetErased(std::type_index type, std::string_view path);
  bool IsCachedErased(std::type_index type, std::string_view path) const;

  struct State;
  std::string m_assetsDir;
  std::unique_ptr<State> m_state;
};

// A reference to a resource by path, as a component field holds it (set from a data file).
// Loads on first Get() and then keeps the resource alive as long as the reference lives.
template <typename T>
class ResourceRef {
 public:
  ResourceRef() = default;
  explicit ResourceRef(std::string path) : m_path(std::move(path)) {}

  const std::string& Path() const { return m_path; }
  void SetPath(std::string path) {
    m_path = std::move(path);
    m_resource.reset();
    m_tried = false;
  }
  bool HasPath() const { return !m_path.empty(); }

  // The resource, or nullptr if the path is empty or names nothing (looked up once).
  T* Get() const { return Shared().get(); }
  const std::shared_ptr<T>& Shared() const {
    if (!m_tried && !m_path.empty()) {
      m_tried = true;
      m_resource = Resources::Load<T>(m_path);
    }
    return m_resource;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  std::string m_path;
  mutable std::shared_ptr<T> m_resource;
  mutable bool m_tried = false;
};

}  // namespace engine
