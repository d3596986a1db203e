/*
 * Confines drawing to the area through the renderer's viewport, and lifts that limit briefly to
 * paint the bars around it.
 */
#include "platform/backends/sdl/Letterbox.h"

#include <array>

namespace engine {
namespace {

constexpr SDL_Color kBars = {0, 0, 0, 255};

}  // namespace

void UseDrawingArea(SDL_Renderer* renderer, const ScreenArea& area) {
    const SDL_Rect viewport = {area.x, area.y, area.width, area.height};
    SDL_RenderSetViewport(renderer, &viewport);
}

void PaintLetterbox(SDL_Renderer* renderer, const ScreenArea& area) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
    if (area.x <= 0 && area.y <= 0 && area.width >= width && area.height >= height) return;
    // Drawing is relative to the viewport and cut off at its edges, so the bars need the whole
    // target.
    SDL_RenderSetViewport(renderer, nullptr);
    const int right = area.x + area.width;
    const int bottom = area.y + area.height;
    // A 1000 by 600 target with a full-height area at x 100, 800 wide, gets side bars at 0 and
    // 900, each 100 wide; the top and bottom bars have no height and are skipped.
    const std::array<SDL_Rect, 4> bars = {{{0, 0, width, area.y},
                                           {0, bottom, width, height - bottom},
                                           {0, area.y, area.x, area.height},
                                           {right, area.y, width - right, area.height}}};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, kBars.r, kBars.g, kBars.b, kBars.a);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
    }
    UseDrawingArea(renderer, area);
}

}  // namespace engine
