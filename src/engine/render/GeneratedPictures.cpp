/*
 * Builds textures from pixel arrays and hooks a folder of generated pictures into Resources. A
 * texture request runs the generator on the path's remainder, while a sprite request fetches its
 * texture back through Resources and wraps it.
 */
#include "engine/render/GeneratedPictures.h"

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

namespace engine::GeneratedPictures {

std::shared_ptr<Texture> MakeTexture(std::string name, int width, int height, const std::vector<Color32>& pixels,
                                     TextureWrapMode wrap, bool mipmaps) {
  auto texture = std::make_shared<Texture>(width, height, TextureFormat::RGBA8, mipmaps);
  texture->SetName(std::move(name));
  texture->SetPixels32(pixels.data());
  texture->SetWrapMode(wrap);
  texture->Apply();
  return texture;
}

// The prefix is matched as plain text, so it should end in its separator: with "Pics/" the path
// "Pics/Smoke" asks for "Smoke". It is copied because the lambdas outlive the view.
void RegisterFolder(Resources& resources, std::string_view folder, Generator generate, SpriteName spriteName) {
  const std::string prefix(folder);
  resources.RegisterGenerator<Texture>(
      {}, [prefix, generate = std::move(generate)](const std::string&, const std::string& path) -> std::shared_ptr<Texture> {
        if (path.rfind(prefix, 0) != 0) return nullptr;
        const std::string name = path.substr(prefix.size());
        std::shared_ptr<Texture> texture = generate(name);
        // Drawn in code, so drawn again when the pixels are needed after an upload let them go.
        if (texture) {
          texture->DropCpuCopyOnUpload(Texture::MadeAgainBy([generate, name] { return generate(name); }));
        }
        return texture;
      });
  // Holds `resources` by reference, so the registry must still exist whenever this runs. A missing
  // texture gives no sprite.
  resources.RegisterGenerator<Sprite>(
      {}, [prefix, spriteName, &resources](const std::string&, const std::string& path) -> std::shared_ptr<Sprite> {
        if (path.rfind(prefix, 0) != 0) return nullptr;
        auto texture = resources.Get<Texture>(path);
        auto sprite = texture ? Sprite::Create(texture) : nullptr;
        if (sprite) sprite->SetName(spriteName == SpriteName::Path ? path : path.substr(prefix.size()));
        return sprite;
      });
}

}  // namespace engine::GeneratedPictures
