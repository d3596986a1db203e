#pragma once
// Texts rendered through SDL_ttf into textures of one renderer. Texts are drawn in white and tinted by
// the vertex colour when drawn, so a colour change (a fade, a button state) reuses the texture.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/backends/sdl/DrawList.h"
#include "platform/backends/sdl/SdlHandles.h"

namespace engine {

struct TextStyle {
    int pixelSize = 14;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0 breaks only at newlines
    int alignment = 0;  // of the lines inside the block: 0 left, 1 centre, 2 right
    auto operator<=>(const TextStyle&) const = default;
};

struct RenderedText {
    TextureRef texture;
    int width = 0;
    int height = 0;
};

class TextTextures {
public:
    explicit TextTextures(SDL_Renderer* renderer);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // Nullopt for an empty text, or (with one error line) when the font or the text can't be drawn.
    std::optional<RenderedText> Get(const std::string& text, const TextStyle& style);
    // Once many texts or many bytes of them are kept, drops the texts no frame has asked for since the
    // last call.
    void EndFrame();

private:
    struct Key {
        std::string text;
        TextStyle style;
        // By hand: not every standard library compares strings with <=> yet.
        bool operator<(const Key& other) const { return std::tie(text, style) < std::tie(other.text, other.style); }
    };
    struct Entry {
        TexturePtr texture;
        RenderedText rendered;
        bool used = true;
        std::size_t Bytes() const { return texture ? static_cast<std::size_t>(rendered.width) * rendered.height * 4 : 0; }
    };

    // The weight's one face, set to the size: a face per size would parse the font file (and keep its
    // tables) once for every size on screen.
    TTF_Font* Font(int pixelSize, bool bold);
    Entry Render(const std::string& text, const TextStyle& style);  // without a texture on failure

    SDL_Renderer* renderer_;
    bool ready_;
    std::map<bool, FontPtr> fonts_;  // by boldness
    // The size each face is set to: setting a size drops the face's rendered glyphs, so it is set only
    // when it changes and texts of one size share their glyphs.
    std::map<bool, int> fontSizes_;
    std::map<Key, Entry> texts_;
    std::size_t keptBytes_ = 0;
    bool fontFailureLogged_ = false;
};

}  // namespace engine
