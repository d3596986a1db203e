#pragma once
// A picture: a PNG file under resources/ with its pixel size, how many pixels make one world unit, and the
// pivot (the point of the picture placed at its object's position, as fractions from the bottom left).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

struct Sprite {
    std::string resourcePath;    // as loaded, e.g. "Levels/Figures/L12"
    std::filesystem::path file;  // the PNG the backends decode
    int width = 0;               // pixels
    int height = 0;
    float pixelsPerUnit = 100.0f;
    Vector2 pivot = {0.5f, 0.5f};

    Vector2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

class Sprites {
public:
    // root/<path>.png; the size is read from the PNG header. Loaded once and shared. Null with an error
    // line when the path is refused, the file is absent or it is not a PNG.
    static std::shared_ptr<const Sprite> Load(std::string_view resourcePath);
    static void ClearCache();
};

}  // namespace engine
