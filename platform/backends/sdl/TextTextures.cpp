/*
 * Turns a string and its style into a texture, and keeps the result so that a text repeated frame
 * after frame is rendered once. Get looks the pair up and, on a miss, has Render draw it with the
 * face that Font provides. Each Get marks its entry as used; EndFrame reads and clears those
 * marks, so it belongs after the frame's last Get.
 */
#include "platform/backends/sdl/TextTextures.h"

#include <iterator>

#include "platform/backends/sdl/SpriteTextures.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

// Texts kept even when a frame did not draw them, while they are this few and this small.
constexpr std::size_t kKeptTexts = 64;
constexpr std::size_t kKeptBytes = 512u << 10;

}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer), ready_(TTF_Init() == 0) {
    if (!ready_) Log::Error("Text drawing is not available: {0}", TTF_GetError());
}

TextTextures::~TextTextures() {
    // Both maps are emptied by hand because members are destroyed only after this body, and a font
    // must be closed before TTF_Quit shuts the library down.
    texts_.clear();
    fonts_.clear();
    if (ready_) TTF_Quit();
}

TTF_Font* TextTextures::Font(int pixelSize, bool bold) {
    auto& font = fonts_[bold];
    if (!font) {
        const auto file = Resources::Resolve(bold ? "Fonts/DejaVuSans-Bold" : "Fonts/DejaVuSans", ".ttf");
        if (file) font.reset(TTF_OpenFont(file->string().c_str(), pixelSize));
        if (!font) {
            if (!fontFailureLogged_) Log::Error("Cannot open the font {0}: {1}", file ? file->string() : "?", TTF_GetError());
            fontFailureLogged_ = true;
            return nullptr;
        }
        // Recorded here so that the check below finds a newly opened face already at its size.
        // After a failed open the map holds a null font, so the next text to be rendered tries
        // again, silently.
        fontSizes_[bold] = pixelSize;
    }
    int& size = fontSizes_[bold];
    if (size == pixelSize) return font.get();
    if (TTF_SetFontSize(font.get(), pixelSize) != 0) {
        Log::Error("Cannot set the font to {0} pixels: {1}", pixelSize, TTF_GetError());
        size = 0;  // unknown now: set again next time
        return nullptr;
    }
    size = pixelSize;
    return font.get();
}

TextTextures::Entry TextTextures::Render(const std::string& text, const TextStyle& style) {
    Entry entry;
    TTF_Font* font = ready_ ? Font(style.pixelSize, style.bold) : nullptr;
    if (!font) return entry;
    static constexpr int kAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
    // The alignment is used as an index unchecked, so it must be 0, 1 or 2.
    TTF_SetFontWrappedAlign(font, kAlign[style.alignment]);
    const SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                            static_cast<Uint32>(style.wrapWidth)));
    if (!surface) {
        Log::Error("Cannot draw the text \"{0}\": {1}", text, TTF_GetError());
        return entry;
    }
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!entry.texture) {
        Log::Error("Cannot make a texture for the text \"{0}\": {1}", text, SDL_GetError());
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.rendered = {{entry.texture.get(), NextTextureSerial(), surface->w, surface->h}, surface->w, surface->h};
    return entry;
}

std::optional<RenderedText> TextTextures::Get(const std::string& text, const TextStyle& style) {
    if (text.empty()) return std::nullopt;
    Key key{text, style};
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        // A failed render is stored too, as an entry of 0 bytes that still counts towards
        // kKeptTexts.
        found = texts_.emplace(std::move(key), Render(text, style)).first;
        keptBytes_ += found->second.Bytes();
    }
    found->second.used = true;
    if (!found->second.texture) return std::nullopt;  // failed once; not retried every frame
    return found->second.rendered;
}

void TextTextures::EndFrame() {
    // Decided once, before anything is erased, so a crowded cache loses its unused texts down to
    // the last one, not just enough to fit. A 200 × 20 text takes 16,000 bytes: 32 of them fit in
    // the 524,288, a 33rd does not.
    const bool large = texts_.size() > kKeptTexts || keptBytes_ > kKeptBytes;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (large && !it->second.used) {
            keptBytes_ -= it->second.Bytes();
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine
