#include "platform/backends/sdl/SceneRenderer.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/backends/sdl/PolylineMesh.h"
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

// Output pixels have y down. The view is orthographic, so three points of the camera's own conversion
// fix it.
struct SceneRenderer::WorldView {
    Vector2 origin;  // screen position of the world origin (y up)
    Vector2 unitX;   // screen movement of one world unit along x
    Vector2 unitY;
    float outputHeight;

    explicit WorldView(const Camera& camera) : outputHeight(static_cast<float>(Screen::height())) {
        origin = camera.WorldToScreenPoint({0.0f, 0.0f});
        unitX = Vector2(camera.WorldToScreenPoint({1.0f, 0.0f})) - origin;
        unitY = Vector2(camera.WorldToScreenPoint({0.0f, 1.0f})) - origin;
    }
    SDL_FPoint operator()(Vector3 world) const {
        const Vector2 s = origin + unitX * world.x + unitY * world.y;
        return {s.x, outputHeight - s.y};
    }
    float pixelsPerUnit() const { return unitY.Magnitude(); }
};

namespace {

SDL_Color ToSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The scene's main camera, picked as Camera::main picks it.
const Camera* MainCamera(const Scene& scene) {
    for (const Camera* camera : scene.FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled()) return camera;
    }
    return nullptr;
}

// Corners bottom left, top left, top right, bottom right of the picture, in output pixels.
void AddQuad(DrawList& list, TextureRef texture, const std::array<SDL_FPoint, 4>& corners, SDL_Color color) {
    static constexpr std::array<SDL_FPoint, 4> kUv = {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};
    std::array<SDL_Vertex, 4> vertices;
    for (std::size_t i = 0; i < 4; ++i) vertices[i] = {corners[i], color, kUv[i]};
    list.AddFan(texture, vertices.data(), 4);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), sprites_(renderer), texts_(renderer) {}

uint64_t SceneRenderer::Prepare(const Scene& scene) {
    outputHeight_ = static_cast<float>(Screen::height());
    const Camera* camera = MainCamera(scene);
    list_.Clear(ToSdl(camera ? camera->backgroundColor.WithAlpha(1.0f) : Color::Black()));
    if (camera) AddWorld(scene, WorldView(*camera));
    AddInterface(scene);
    sprites_.EndFrame();
    texts_.EndFrame();
    return list_.Fingerprint();
}

void SceneRenderer::AddWorld(const Scene& scene, const WorldView& view) {
    for (const Renderer* renderer : Renderer::InDrawOrder(scene)) {
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer)) {
            AddSprite(*sprite, view);
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
            AddLine(*line, view);
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(renderer)) {
            AddParticles(*particles, view);
        }
    }
}

void SceneRenderer::AddSprite(const SpriteRenderer& sprite, const WorldView& view) {
    if (!sprite.sprite || sprite.color.a <= 0.0f) return;
    const TextureRef texture = sprites_.Get(*sprite.sprite);
    if (!texture.texture) return;
    const auto world = sprite.WorldCorners();
    AddQuad(list_, texture, {view(world[0]), view(world[1]), view(world[2]), view(world[3])}, ToSdl(sprite.color));
}

void SceneRenderer::AddLine(const LineRenderer& line, const WorldView& view) {
    const int count = line.positionCount();
    if (count < 2) return;
    const float radiusPerWidth = view.pixelsPerUnit() * 0.5f;
    std::vector<PolylinePoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        points.push_back({view(line.WorldPosition(i)), line.WidthAt(t) * radiusPerWidth, ToSdl(line.ColorAt(t))});
    }
    AddPolyline(list_, points);
}

void SceneRenderer::AddParticles(const ParticleSystem& particles, const WorldView& view) {
    TextureRef texture;
    if (particles.sprite) {
        texture = sprites_.Get(*particles.sprite);
        if (!texture.texture) return;
    }
    for (const Particle& p : particles.particles()) {
        const float half = p.size * 0.5f;
        const Vector3 c = p.position;
        AddQuad(list_, texture,
                {view({c.x - half, c.y - half}), view({c.x - half, c.y + half}), view({c.x + half, c.y + half}),
                 view({c.x + half, c.y - half})},
                ToSdl(p.color));
    }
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
    TextureRef texture;
    if (image.sprite) {
        texture = sprites_.Get(*image.sprite);
        if (!texture.texture) return;
    }
    const Rect area = image.DrawRect(item.screenRect);
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    const SDL_Color color = ToSdl(item.color);
    std::vector<SDL_Vertex> vertices;
    for (const Vector2 p : image.VisibleFan(area)) {
        const SDL_FPoint uv = {(p.x - area.x) / area.width, 1.0f - (p.y - area.y) / area.height};
        vertices.push_back({FromScreen(p), color, uv});
    }
    list_.AddFan(texture, vertices.data(), static_cast<int>(vertices.size()));
}

void SceneRenderer::AddText(const Text& text, const Canvas::DrawItem& item) {
    const Rect r = item.screenRect;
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
    const float top = std::round(outputHeight_ - (r.y + r.height) + (r.height - h) * 0.5f * static_cast<float>(anchor / 3));
    AddQuad(list_, rendered->texture, {SDL_FPoint{left, top + h}, {left, top}, {left + w, top}, {left + w, top + h}},
            ToSdl(item.color));
}

}  // namespace engine
