/*
 * Builds a flat list of items for the scene, textured fans and line meshes in drawing order, and
 * redraws the rectangles where that list differs from the last one drawn. Prepare fills next_, the
 * dirty region and the index of the first changed item; Render consumes all three and swaps next_
 * into drawn_, so each Render needs its own Prepare. World drawers and interface graphics end up
 * as the same kind of item, so comparing, clipping and drawing treat them alike. On the way to the
 * target a rectangle is split into a part copied from the picture kept under a long line and parts
 * drawn from the background up.
 */
#include "platform/backends/sdl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/backends/sdl/FrameChanges.h"
#include "platform/backends/sdl/WorldView.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Text.h"

namespace engine {
namespace {

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Corners bottom left, top left, top right, bottom right of the picture, in output pixels.
std::array<SDL_Vertex, 4> Quad(const std::array<SDL_FPoint, 4>& corners, SDL_Color color) {
    // Texture rows run downwards while the corners start at the bottom, so the bottom corners get
    // v = 1 and the top ones v = 0.
    static constexpr std::array<SDL_FPoint, 4> kUv = {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};
    std::array<SDL_Vertex, 4> vertices;
    for (std::size_t i = 0; i < 4; ++i) vertices[i] = {corners[i], color, kUv[i]};
    return vertices;
}

// The address is the drawer's identity from frame to frame; lines get their id from LineMeshes
// instead.
uint64_t IdOf(const void* drawer) { return reinterpret_cast<uintptr_t>(drawer); }

}  // namespace

// The renderer is not owned and must outlive this object, which holds textures made with it.
// invalid_ starts out true, so the first frame is drawn whole.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Uint32 targetFormat)
    : renderer_(renderer), targetFormat_(targetFormat), sprites_(renderer), texts_(renderer) {}

const DirtyRegion& SceneRenderer::Prepare(const Scene& scene) {
    // Set before anything is added: FromScreen and AddText turn screen heights, measured upwards,
    // into output rows with it.
    outputHeight_ = static_cast<float>(Screen::height());
    next_.items.clear();
    next_.vertices.clear();
    next_.width = Screen::width();
    next_.height = Screen::height();
    const Camera* camera = scene.FindActiveAndEnabled<Camera>();
    // Without a camera the background is black and the world is left out, but the interface is
    // still drawn. The camera's alpha is ignored, so the background is opaque.
    next_.background = ToSdl(camera ? camera->backgroundColor.WithAlpha(1.0f) : Color::Black());
    lines_.BeginFrame();
    if (camera) AddWorld(scene, WorldView(*camera));
    AddInterface(scene);
    // The caches are closed only after both passes, since world and interface drawers alike ask
    // them for textures.
    texts_.EndFrame();
    sprites_.EndFrame();
    lines_.EndFrame();
    if (invalid_ || next_.width != drawn_.width || next_.height != drawn_.height ||
        !SameColor(next_.background, drawn_.background)) {
        // A new size or background touches every pixel, so comparing items would gain nothing.
        // With firstChanged_ at 0, KeepUnderlay holds off rebuilding until a later frame, unless
        // the line is the very first item.
        dirty_.Reset(next_.width, next_.height);
        dirty_.AddAll();
        firstChanged_ = 0;
        underlay_.valid = false;
    } else {
        firstChanged_ = FrameChanges(drawn_, next_, underlay_.line, dirty_).Mark();
    }
    return dirty_;
}

// A frame with nothing dirty still swaps, so drawn_ is the latest prepared frame. A second Render
// without a Prepare between would swap the older frame back into drawn_, and the next comparison
// would be made against the wrong picture.
void SceneRenderer::Render() {
    drawnTriangles_ = 0;
    if (!dirty_.empty()) {
        // Comes before the rectangles, because RenderRect decides by underlay_.valid and copies
        // from the texture brought up to date here.
        KeepUnderlay();
        for (const SDL_Rect& rect : dirty_.rects()) RenderRect(rect, dirty_.whole());
    }
    std::swap(drawn_, next_);
    invalid_ = false;
    dirty_.Reset(drawn_.width, drawn_.height);
}

// One rectangle of the picture, from the picture kept under the growing line where it reaches, from the
// background up elsewhere.
void SceneRenderer::RenderRect(const SDL_Rect& rect, bool whole) {
    // A null clip means the whole output: no item is tested against the rectangle and the list is
    // drawn unclipped.
    if (!underlay_.valid) {
        RenderFromBackground(rect, whole ? nullptr : &rect);
        return;
    }
    const SDL_Rect& kept = underlay_.area;
    SDL_Rect inside;
    if (!SDL_IntersectRect(&rect, &kept, &inside)) {
        RenderFromBackground(rect, &rect);
        return;
    }
    RenderOverUnderlay(inside, whole && SDL_RectEquals(&inside, &rect) ? nullptr : &inside);
    // The kept picture holds the whole line, so what lies around it has none of it: the rows above and
    // below, and beside it on its own rows.
    const int right = rect.x + rect.w, bottom = rect.y + rect.h;
    // The four pieces and the inside cover the rectangle without overlapping. With a rectangle of
    // 0, 0, 100 × 100 and an inside of 20, 30, 50 × 40 they are 100 × 30 above, 100 × 30 below
    // from row 70, 20 × 40 on the left and 30 × 40 on the right from column 70.
    const SDL_Rect around[] = {{rect.x, rect.y, rect.w, inside.y - rect.y},
                               {rect.x, inside.y + inside.h, rect.w, bottom - (inside.y + inside.h)},
                               {rect.x, inside.y, inside.x - rect.x, inside.h},
                               {inside.x + inside.w, inside.y, right - (inside.x + inside.w), inside.h}};
    for (const SDL_Rect& piece : around) {
        // A side where the inside reaches the rectangle's edge has no width or no height and is
        // skipped.
        if (piece.w > 0 && piece.h > 0) RenderFromBackground(piece, &piece);
    }
}

void SceneRenderer::RenderFromBackground(const SDL_Rect& rect, const SDL_Rect* clip) {
    list_.Clear(next_.background);
    for (const FrameItem& item : next_.items) {
        // Drops whole items by their box; AddToList then makes the finer choice among an item's
        // fans or a line's chunks.
        if (!clip || item.box.Touches(rect)) AddToList(list_, item, clip);
    }
    list_.Render(renderer_, clip, true);
    drawnTriangles_ += list_.triangleCount();
}

void SceneRenderer::RenderOverUnderlay(const SDL_Rect& rect, const SDL_Rect* clip) {
    list_.Clear(next_.background);
    // A clip still set on the renderer would cut the copy, which is already bounded by its
    // destination rectangle.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The same pixels in the texture's own coordinates: with the kept area starting at x = 40,
    // output column 60 is texture column 20. The rectangle must lie inside the area, which
    // RenderRect ensures by intersecting first.
    const SDL_Rect from{rect.x - underlay_.area.x, rect.y - underlay_.area.y, rect.w, rect.h};
    SDL_RenderCopy(renderer_, underlay_.texture.get(), &from, &rect);
    // The texture already holds the items before the line and its first underlay_.chunks chunks,
    // so drawing goes on from there: the remaining chunks, the end cap, then the items above.
    next_.items[underlay_.index].mesh->AddTo(list_, clip, underlay_.chunks);
    for (std::size_t i = underlay_.index + 1; i < next_.items.size(); ++i) {
        if (!clip || next_.items[i].box.Touches(rect)) AddToList(list_, next_.items[i], clip);
    }
    list_.Render(renderer_, clip, false);
    drawnTriangles_ += list_.triangleCount();
}

// The kept picture reaches a margin beyond the line's ends, and never only part way over a picture SDL
// copies scaled: a scaled copy cut by the kept picture's edge would not be the one drawn whole. While the
// line grows it only grows.
SDL_Rect SceneRenderer::UnderlayExtent(const FrameItem& line) const {
    // Pixels the line may grow before the kept picture is made larger: 96 in a 540 × 960 window.
    const float kMargin = static_cast<float>(std::max(next_.width, next_.height)) / 10.0f;
    const auto clampTo = [](float at, int output) { return std::clamp(static_cast<int>(at), 0, output); };
    int left = clampTo(std::floor(line.box.minX - kMargin), next_.width);
    int top = clampTo(std::floor(line.box.minY - kMargin), next_.height);
    int right = clampTo(std::ceil(line.box.maxX + kMargin), next_.width);
    int bottom = clampTo(std::ceil(line.box.maxY + kMargin), next_.height);
    if (underlay_.texture) {  // a side the line passes grows by a quarter of the output, so it is seldom made again
        // A side the line does not pass stays where it was, so the result equals the old area as
        // long as the line fits, and UnderlayStillHolds relies on that. In an output 540 wide the
        // step is 135: a kept left edge of 300 with 290 now needed moves to 165.
        const SDL_Rect& was = underlay_.area;
        const int stepX = next_.width / 4, stepY = next_.height / 4;
        left = left < was.x ? clampTo(static_cast<float>(std::min(left, was.x - stepX)), next_.width) : was.x;
        top = top < was.y ? clampTo(static_cast<float>(std::min(top, was.y - stepY)), next_.height) : was.y;
        right = right > was.x + was.w ? clampTo(static_cast<float>(std::max(right, was.x + was.w + stepX)), next_.width) : was.x + was.w;
        bottom = bottom > was.y + was.h ? clampTo(static_cast<float>(std::max(bottom, was.y + was.h + stepY)), next_.height) : was.y + was.h;
    }
    // Taking in one scaled picture can make an edge cut another, so passes repeat until none moves
    // an edge. This ends because edges only move outwards and stop at the output's border.
    for (bool grown = true; grown;) {
        grown = false;
        for (const FrameItem& item : next_.items) {
            if (!item.scaledCopy) continue;
            const auto cover = [&](float from, float to, int& low, int& high, int output) {
                // With an extent from 100 to 300, a picture from 280 to 350 gives 279 and 351 with
                // its pixel of slack, so the high edge moves to 351. One starting at 310 lies
                // apart and changes nothing.
                const int first = clampTo(std::floor(from) - 1.0f, output), last = clampTo(std::ceil(to) + 1.0f, output);
                if (last <= low || first >= high || (first >= low && last <= high)) return;  // apart, or inside
                if (first < low) low = first, grown = true;
                if (last > high) high = last, grown = true;
            };
            const PixelBox& b = item.box;
            // A picture can be cut by the left or right edge only if it shares rows with the
            // extent, and by the top or bottom edge only if it shares columns.
            if (b.maxY >= static_cast<float>(top) && b.minY <= static_cast<float>(bottom)) cover(b.minX, b.maxX, left, right, next_.width);
            if (b.maxX >= static_cast<float>(left) && b.minX <= static_cast<float>(right)) cover(b.minY, b.maxY, top, bottom, next_.height);
        }
    }
    // A line wholly outside the output would give an empty extent; one pixel keeps the texture's
    // size valid.
    return {left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
}

bool SceneRenderer::UnderlayStillHolds() const {
    // The line itself may differ, as it does while it grows: with the line at place 4, a first
    // change at 4 passes and one at 3 lies under it and fails.
    if (!underlay_.valid || underlay_.index >= next_.items.size() || firstChanged_ < underlay_.index) return false;
    const FrameItem& line = next_.items[underlay_.index];
    // A change in a chunk already drawn into the texture, as after a truncation, cannot be taken
    // back out of it. An unchanged mesh reports SIZE_MAX and passes.
    if (line.id != underlay_.line || !line.mesh || line.changed.firstChunk < underlay_.chunks) return false;
    const SDL_Rect extent = UnderlayExtent(line);  // larger once the line reaches beyond the kept picture
    return SDL_RectEquals(&extent, &underlay_.area);
}

// Keeps the picture under the growing line up to date: its finished chunks drawn in as they finish, or
// the whole of it drawn again for a line whose picture below its end changed.
void SceneRenderer::KeepUnderlay() {
    constexpr std::size_t kWorthKeeping = 3;  // finished chunks; shorter lines are cheap to draw
    if (targetFormat_ == SDL_PIXELFORMAT_UNKNOWN) return;
    underlay_.valid = UnderlayStillHolds();
    if (underlay_.valid) {
        const PolylineMesh& mesh = *next_.items[underlay_.index].mesh;
        // The last chunk can still take points, so it stays out of the texture. With 6 chunks and
        // 4 drawn in, chunk 4 is added now and chunk 5 is drawn each frame. A chunk drawn in twice
        // would blend its translucent edges twice.
        const std::size_t finished = mesh.chunkCount() - 1;
        if (finished > underlay_.chunks) DrawIntoUnderlay(0, false, mesh, underlay_.chunks, finished);
        underlay_.chunks = std::max(underlay_.chunks, finished);
        return;
    }
    // Built only once nothing under the line changed this frame, so a picture that keeps changing under
    // it is not drawn twice every frame.
    std::size_t index = next_.items.size();
    while (index > 0 && !(next_.items[index - 1].mesh && next_.items[index - 1].mesh->chunkCount() > kWorthKeeping)) --index;
    if (index == 0) underlay_.texture.reset();  // a picture of the window's size, only while a stroke grows
    if (index == 0 || firstChanged_ < index - 1) return;
    const FrameItem& line = next_.items[index - 1];
    const SDL_Rect extent = UnderlayExtent(line);
    // A texture of the right size is reused even if the area has moved, since everything in it is
    // redrawn below. Otherwise the old one is released before the new one is made, so the two are
    // not held together.
    if (!underlay_.texture || underlay_.area.w != extent.w || underlay_.area.h != extent.h) {
        underlay_.texture.reset();
        underlay_.texture.reset(SDL_CreateTexture(renderer_, targetFormat_, SDL_TEXTUREACCESS_TARGET, extent.w, extent.h));
        // valid is already false here, so the frame is simply drawn from the background.
        if (!underlay_.texture) return;
        // The copy has to replace what the target holds, not blend with the previous picture
        // there.
        SDL_SetTextureBlendMode(underlay_.texture.get(), SDL_BLENDMODE_NONE);
    }
    // Set before drawing, because DrawIntoUnderlay reads the texture and the area from it.
    underlay_ = {std::move(underlay_.texture), extent, true, line.id, index - 1, 0};
    const std::size_t finished = line.mesh->chunkCount() - 1;
    DrawIntoUnderlay(index - 1, true, *line.mesh, 0, finished);
    underlay_.chunks = finished;
}

// Draws the first `items` of the frame's items, then the given chunks of the line, over the background
// or over what the texture holds.
void SceneRenderer::DrawIntoUnderlay(std::size_t items, bool fromBackground, const PolylineMesh& mesh,
                                     std::size_t fromChunk, std::size_t toChunk) {
    // Remembered because the renderer may itself be drawing into a texture; null stands for its
    // default target.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, underlay_.texture.get());
    // The output as the texture sees it: shifted so the kept area's corner falls on the texture's.
    const SDL_Rect output{-underlay_.area.x, -underlay_.area.y, next_.width, next_.height};
    // Must follow the change of target, which resets the viewport. With the area at 40, 60, output
    // pixel 50, 70 lands on texture pixel 10, 10.
    SDL_RenderSetViewport(renderer_, &output);
    list_.Clear(next_.background);
    for (std::size_t i = 0; i < items; ++i) AddToList(list_, next_.items[i], nullptr);
    // Whole chunks without the end cap: the cap moves with every point and would leave a mark in
    // the texture.
    mesh.AddChunksTo(list_, fromChunk, toChunk);
    list_.Render(renderer_, nullptr, fromBackground);
    drawnTriangles_ += list_.triangleCount();
    SDL_SetRenderTarget(renderer_, target);
}

void SceneRenderer::AddToList(DrawList& list, const FrameItem& item, const SDL_Rect* clip) const {
    if (item.mesh) {
        item.mesh->AddTo(list, clip);
        return;
    }
    for (std::size_t first = item.firstVertex; first < item.firstVertex + item.vertexCount; first += item.fanSize) {
        const SDL_Vertex* fan = next_.vertices.data() + first;
        // An item with a single fan was already tested by its box in the caller.
        if (clip && item.vertexCount > item.fanSize) {  // one of many (particles): skip those elsewhere
            PixelBox box;
            for (std::size_t i = 0; i < item.fanSize; ++i) box.Add(fan[i].position);
            if (!box.Touches(*clip)) continue;
        }
        list.AddFan(item.texture, fan, static_cast<int>(item.fanSize));
    }
}

void SceneRenderer::AddFans(const void* source, TextureRef texture, const SDL_Vertex* vertices, std::size_t count,
                            std::size_t fanSize) {
    FrameItem item;
    item.id = IdOf(source);
    item.texture = texture;
    // An index, not a pointer, since next_.vertices may move in memory while the frame is still
    // being filled.
    item.firstVertex = next_.vertices.size();
    item.vertexCount = count;
    item.fanSize = fanSize;
    for (std::size_t i = 0; i < count; ++i) item.box.Add(vertices[i].position);
    if (texture.texture && fanSize == 4) {
        // One scaled quad is enough to mark the whole item, so the search stops there.
        for (std::size_t first = 0; first + 4 <= count && !item.scaledCopy; first += 4) {
            PixelBox quad;
            for (std::size_t i = first; i < first + 4; ++i) quad.Add(vertices[i].position);
            // Upright means that every vertex lies on the sides of the quad's own box; the exact
            // comparison works because the box was made from these same numbers. A 64 × 64 texture
            // on an upright 96 × 96 quad counts as scaled, on a 64 × 64 one it does not.
            const bool upright = std::all_of(vertices + first, vertices + first + 4, [&](const SDL_Vertex& v) {
                return (v.position.x == quad.minX || v.position.x == quad.maxX) &&
                       (v.position.y == quad.minY || v.position.y == quad.maxY);
            });
            const bool ownSize = std::fabs(quad.maxX - quad.minX - static_cast<float>(texture.width)) < 0.01f &&
                                 std::fabs(quad.maxY - quad.minY - static_cast<float>(texture.height)) < 0.01f;
            item.scaledCopy = upright && !ownSize;
        }
    }
    next_.vertices.insert(next_.vertices.end(), vertices, vertices + count);
    next_.items.push_back(item);
}

void SceneRenderer::AddWorld(const Scene& scene, const WorldView& view) {
    for (const Renderer* renderer : Renderer::InDrawOrder(scene)) {
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer)) {
            AddSprite(*sprite, view);
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
            // drawn_ and next_ can point to the same mesh, so a line's older triangles are not
            // there to compare; the item's changed field tells what differs.
            next_.items.push_back(lines_.Add(*line, view));
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(renderer)) {
            AddParticles(*particles, view);
        }
    }
}

void SceneRenderer::AddSprite(const SpriteRenderer& sprite, const WorldView& view) {
    if (!sprite.sprite || sprite.color.a <= 0.0f) return;
    const auto world = sprite.WorldCorners();
    const std::array<SDL_FPoint, 4> corners = {view(world[0]), view(world[1]), view(world[2]), view(world[3])};
    // Measured along the sides, so a turned sprite asks for its true size: a bottom side going 30
    // across and 40 down is 50 pixels wide.
    const float width = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
    const float height = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    const TextureRef texture = sprites_.Get(*sprite.sprite, width, height);
    if (!texture.texture) return;
    const auto quad = Quad(corners, ToSdl(sprite.color));
    AddFans(&sprite, texture, quad.data(), quad.size(), quad.size());
}

void SceneRenderer::AddParticles(const ParticleSystem& particles, const WorldView& view) {
    TextureRef texture;
    if (particles.sprite) {
        // One texture serves all the particles, whose sizes may differ, so no drawn size is given.
        texture = sprites_.Get(*particles.sprite);
        if (!texture.texture) return;
    }
    std::vector<SDL_Vertex> quads;
    quads.reserve(particles.particles().size() * 4);
    for (const Particle& p : particles.particles()) {
        const float half = p.size * 0.5f;
        const Vector3 c = p.position;
        const auto quad = Quad({view({c.x - half, c.y - half}), view({c.x - half, c.y + half}),
                                view({c.x + half, c.y + half}), view({c.x + half, c.y - half})},
                               ToSdl(p.color));
        quads.insert(quads.end(), quad.begin(), quad.end());
    }
    // The whole system is one item, even with no particles, when its box stays empty.
    AddFans(&particles, texture, quads.data(), quads.size(), 4);
}

void SceneRenderer::AddInterface(const Scene& scene) {
    for (const Canvas* canvas : Canvas::InDrawOrder(scene)) {
        for (const Canvas::DrawItem& item : canvas->GraphicsInDrawOrder()) {
            if (item.color.a <= 0.0f) continue;
            if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
                AddImage(*image, item);
            } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
                AddText(*text, item);
            }
        }
    }
}

void SceneRenderer::AddImage(const Image& image, const Canvas::DrawItem& item) {
    const Rect area = image.DrawRect(item.screenRect);
    // Also keeps the divisions by width and height below from dividing by zero.
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    TextureRef texture;
    if (image.sprite) {
        texture = sprites_.Get(*image.sprite, area.width, area.height);
        if (!texture.texture) return;
    }
    const SDL_Color color = ToSdl(item.color);
    std::vector<SDL_Vertex> vertices;
    for (const Vector2 p : image.VisibleFan(area)) {
        // Taken from the point's place in the full area, so a partly visible image shows the
        // matching part of its picture instead of squeezing it. In an area at y = 200 and 40 high,
        // a point at y = 210 gets v = 1 - 0.25 = 0.75.
        const SDL_FPoint uv = {(p.x - area.x) / area.width, 1.0f - (p.y - area.y) / area.height};
        vertices.push_back({FromScreen(p), color, uv});
    }
    // Fewer than three points enclose no area. The whole outline is one fan, whatever its number
    // of points.
    if (vertices.size() >= 3) AddFans(&image, texture, vertices.data(), vertices.size(), vertices.size());
}

void SceneRenderer::AddText(const Text& text, const Canvas::DrawItem& item) {
    const Rect r = item.screenRect;
    // The alignment's number is read as row × 3 + column: 5 is row 1, column 2, so the text is
    // centred vertically and set against the right side.
    const auto anchor = static_cast<int>(text.alignment);
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * item.scale.y)));
    style.bold = text.bold;
    style.wrapWidth = std::max(0, static_cast<int>(std::floor(r.width)));
    style.alignment = anchor % 3;
    const std::optional<RenderedText> rendered = texts_.Get(text.text, style);
    if (!rendered) return;
    const auto w = static_cast<float>(rendered->width);
    const auto h = static_cast<float>(rendered->height);
    // Whole pixels keep the glyphs sharp.
    const float left = std::round(r.x + (r.width - w) * 0.5f * static_cast<float>(anchor % 3));
    // Flips the rectangle's top edge into output rows, then shifts by the spare height: in an
    // output 960 high, a rectangle at y = 100 and 50 high with text 20 high in row 1 gives 810 +
    // 15 = 825.
    const float top = std::round(outputHeight_ - (r.y + r.height) + (r.height - h) * 0.5f * static_cast<float>(anchor / 3));
    const auto quad = Quad({SDL_FPoint{left, top + h}, {left, top}, {left + w, top}, {left + w, top + h}}, ToSdl(item.color));
    AddFans(&text, rendered->texture, quad.data(), quad.size(), quad.size());
}

}  // namespace engine
