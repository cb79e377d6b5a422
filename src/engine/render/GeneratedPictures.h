#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources;

// The pieces every picture drawn in code shares: turning a pixel buffer into a texture, and
// serving a folder of such pictures through Resources as textures and as sprites.
namespace GeneratedPictures {

// A texture of `pixels` (bottom row first, width * height of them), uploaded and ready to draw.
std::shared_ptr<Texture> MakeTexture(std::string name, int width, int height, const std::vector<Color32>& pixels,
                                     TextureWrapMode wrap, bool mipmaps = true);

using Generator = std::function<std::shared_ptr<Texture>(std::string_view name)>;

// How the sprite of a path is named: after the picture (the path less its folder) or the whole path.
enum class SpriteName { Picture, Path };

// Every path under `folder` is drawn by `generate` from the rest of the path; a sprite at that path
// shares the texture (so a picture is drawn once however it is asked for). Paths outside the folder,
// and names `generate` does not know (nullptr), fall through to the other loaders.
void RegisterFolder(Resources& resources, std::string_view folder, Generator generate,
                    SpriteName spriteName = SpriteName::Picture);

}  // namespace GeneratedPictures
}  // namespace engine
