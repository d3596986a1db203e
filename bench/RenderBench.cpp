// Frames through the SDL scene renderer on the software renderer, at the window's default 540×960.
//   PrepareFrame: a busy scene (200 sprites, 20 polylines of 500 positions, a full interface screen)
//     looked over when nothing has changed: what a still frame costs.
//   DrawFrame: the same scene drawn whole.
//   BM_DrawFrameDuringStroke/N: a level with its interface while a stroke of N samples grows by one
//     sample a frame: the frame's look over the scene and its redraw of what the sample changed.
#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Text.h"

namespace {

using namespace engine;

// Paints a disc with a soft edge, saves it as a PNG and returns a sprite that refers to that file.
// The sprite gets a path and a size, not the pixels, so the file has to stay in place while the
// sprite may still be loaded.
std::shared_ptr<const Sprite> MakeDiscSprite(const std::filesystem::path& file) {
    constexpr int kSide = 64;
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float d = std::hypot(x + 0.5f - kSide / 2.0f, y + 0.5f - kSide / 2.0f);
            // Opacity falls from full to none over the last pixel of the radius, measured at pixel
            // centres. At x 0, y 32 the distance is about 31.504, so 0.496 of 255 gives alpha 126;
            // the corner at 0, 0 lies about 44.5 away and is clamped to 0.
            const auto alpha = static_cast<Uint8>(std::clamp(kSide / 2.0f - d, 0.0f, 1.0f) * 255.0f);
            // The index counts on rows of exactly 64 four-byte pixels, with no padding between
            // them.
            pixels[y * kSide + x] = SDL_MapRGBA(surface->format, 220, 70, 60, alpha);
        }
    }
    IMG_SavePNG(surface.get(), file.string().c_str());
    auto sprite = std::make_shared<Sprite>();
    sprite->resourcePath = "Bench/Disc";
    sprite->file = file;
    sprite->width = sprite->height = kSide;
    return sprite;
}

// Builds a complete scene in its constructor and keeps it, with its picture folder, until
// destruction. Busy fills it with sprites and long lines; Level has twelve points and one stroke
// that the benchmark lengthens. Both get the same camera and interface.
class BusyScene {
public:
    enum class Kind { Busy, Level };

    explicit BusyScene(Kind kind = Kind::Busy) {
        // The same size as the surface in SoftwareTarget; change the two together.
        Screen::SetSize(540, 960);
        std::filesystem::create_directories(folder_);
        auto* camera = scene_.CreateObject("Camera")->AddComponent<Camera>();
        camera->transform().localPosition = {0, 0, -10};
        if (kind == Kind::Busy) {
            AddSprites(MakeDiscSprite(folder_ / "Disc.png"));
            AddLines();
        } else {
            AddPoints(MakeDiscSprite(folder_ / "Disc.png"));
            AddStroke();
        }
        AddInterface();
    }
    ~BusyScene() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const Scene& scene() const { return scene_; }
    // Valid only for Kind::Level: a Busy scene leaves stroke_ null.
    LineRenderer& stroke() const { return *stroke_; }

    // The stroke's next sample: a finger's scribble over the figure, a few pixels a frame.
    static Vector3 StrokeSample(int i) {
        // The sample depends on its index alone, so a stroke that is cut back grows again along
        // the same path. Index 100 gives t = 0.4 and a position near (2.24, 3.85). The curve
        // closes after about 1,571 samples, so a stroke of 10,000 runs over itself more than six
        // times.
        const float t = static_cast<float>(i) * 0.004f;
        return {2.4f * std::sin(3.0f * t), 4.0f * std::sin(2.0f * t + 0.5f)};
    }

private:
    void AddPoints(const std::shared_ptr<const Sprite>& disc) {
        for (int i = 0; i < 12; ++i) {
            auto* point = scene_.CreateObject("Point")->AddComponent<SpriteRenderer>();
            point->sprite = disc;
            point->sortingOrder = 1;
            // 0.5236 is about 30 degrees in radians, so twelve points go once round an ellipse;
            // point 3 lands near (0, 3.5).
            const float a = static_cast<float>(i) * 0.5236f;
            point->transform().localPosition = {2.0f * std::cos(a), 3.5f * std::sin(a)};
        }
    }

    void AddStroke() {
        stroke_ = scene_.CreateObject("Stroke")->AddComponent<LineRenderer>();
        stroke_->startWidth = stroke_->endWidth = 0.14f;
        stroke_->startColor = stroke_->endColor = Color::White();
    }

    void AddSprites(const std::shared_ptr<const Sprite>& disc) {
        for (int i = 0; i < 200; ++i) {
            auto* sprite = scene_.CreateObject("Point")->AddComponent<SpriteRenderer>();
            sprite->sprite = disc;
            sprite->sortingOrder = i % 3;
            sprite->color = {1.0f, 1.0f - (i % 7) * 0.1f, 1.0f, 1.0f};
            // Twenty columns by ten rows, with the integer division picking the row. Sprite 45 is
            // in column 5 of row 2, at (-1.2, -2.7), with sorting order 0 and green 0.7.
            sprite->transform().localPosition = {-2.5f + (i % 20) * 0.26f, -4.5f + (i / 20) * 0.9f};
        }
    }

    void AddLines() {
        for (int l = 0; l < 20; ++l) {
            auto* line = scene_.CreateObject("Stroke")->AddComponent<LineRenderer>();
            line->startWidth = line->endWidth = 0.15f;
            line->startColor = {0.1f, 0.5f, 0.9f, 1.0f};
            line->endColor = {0.9f, 0.4f, 0.1f, 1.0f};
            std::vector<Vector3> positions;
            for (int i = 0; i < 500; ++i) {
                // Dividing by 499, not 500, makes t reach exactly 1 at the last position, so each
                // line spans x from -2.6 to 2.6.
                const float t = i / 499.0f;
                // Base heights run from -4.0 to 3.6 in steps of 0.4. A wave swings 0.3 either way,
                // so the bands of neighbouring lines overlap, and the phase l keeps the waves from
                // being copies of each other.
                positions.push_back({-2.6f + 5.2f * t, -4.0f + l * 0.4f + 0.3f * std::sin(t * 40.0f + l)});
            }
            line->SetPositions(positions);
        }
    }

    GameObject* Element(GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject* object = scene_.CreateObject("Element", parent);
        auto* rt = object->AddComponent<RectTransform>();
        // Both anchors get the same point, so a caller describes an element by one anchor, an
        // offset and a size.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return object;
    }

    // A level screen: a header with a title and counters, a progress bar, a radial timer and a column
    // of buttons with labels.
    void AddInterface() {
        GameObject* canvas = scene_.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Element(canvas, {0.5f, 1.0f}, {0, -60}, {540, 120})->AddComponent<Image>()->color = {0.2f, 0.2f, 0.3f, 0.9f};
        auto* title = Element(canvas, {0.5f, 1.0f}, {0, -50}, {400, 60})->AddComponent<Text>();
        title->text = "Level 128";
        title->fontSize = 44;
        title->bold = true;
        title->alignment = TextAnchor::MiddleCenter;
        for (int i = 0; i < 2; ++i) {
            // The index doubles as the horizontal anchor: counter 0 sits 70 in from the left edge,
            // counter 1 the same distance in from the right.
            auto* counter = Element(canvas, {static_cast<float>(i), 1.0f}, {i ? -70.0f : 70.0f, -100}, {120, 30})
                                ->AddComponent<Text>();
            counter->text = i ? "Hints 3" : "Bonus 2/5";
            counter->fontSize = 22;
        }
        auto* bar = Element(canvas, {0.5f, 1.0f}, {0, -150}, {400, 20})->AddComponent<Image>();
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->fillAmount = 0.6f;
        auto* timer = Element(canvas, {1.0f, 1.0f}, {-60, -200}, {80, 80})->AddComponent<Image>();
        // No fill method is set here, unlike the bar above, so the timer depends on the default of
        // Image.
        timer->type = Image::Type::Filled;
        timer->fillAmount = 0.7f;
        for (int i = 0; i < 4; ++i) {
            // Buttons 80 high are placed 100 apart, at 80, 180, 280 and 380, which leaves gaps of
            // 20.
            GameObject* button = Element(canvas, {0.5f, 0.0f}, {0, 80.0f + i * 100.0f}, {300, 80});
            button->AddComponent<Image>()->color = {0.2f, 0.6f, 0.3f, 1.0f};
            // The label is a child of the button, so its centred anchor refers to the button and
            // not the canvas.
            auto* label = Element(button, {0.5f, 0.5f}, {0, 0}, {280, 60})->AddComponent<Text>();
            label->text = "Button " + std::to_string(i + 1);
            label->fontSize = 30;
            label->alignment = TextAnchor::MiddleCenter;
        }
        auto* hint = Element(canvas, {0.5f, 0.5f}, {0, 0}, {460, 120})->AddComponent<Text>();
        hint->text = "Draw one line through every point without lifting your finger.";
        hint->fontSize = 26;
        hint->alignment = TextAnchor::UpperCenter;
    }

    // The name is fixed and the destructor deletes the folder, so only one BusyScene should exist
    // at a time.
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / "penstroke-render-bench";
    Scene scene_;
    LineRenderer* stroke_ = nullptr;
};

// The renderer draws into the surface, so the surface is declared first: it is created before the
// renderer and destroyed after it.
struct SoftwareTarget {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)};
    RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
};

void PrepareFrame(benchmark::State& state) {
    BusyScene busy;
    SoftwareTarget target;
    SceneRenderer renderer(target.renderer.get());
    // This untimed draw uses up the first look at the scene, when everything is new, so the loop
    // meets an unchanged one.
    renderer.Draw(busy.scene());
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.Prepare(busy.scene()).empty());
        renderer.Render();
    }
}
BENCHMARK(PrepareFrame)->Unit(benchmark::kMicrosecond);

void DrawFrame(benchmark::State& state) {
    BusyScene busy;
    SoftwareTarget target;
    SceneRenderer renderer(target.renderer.get());
    for (auto _ : state) {
        renderer.Draw(busy.scene());
        benchmark::DoNotOptimize(target.surface->pixels);
    }
    // Read once after the loop, so it is the count of the last draw; the scene stays the same, so
    // no average is needed.
    state.counters["triangles"] = renderer.drawnTriangles();
}
BENCHMARK(DrawFrame)->Unit(benchmark::kMillisecond);

// Appends one sample. The old count is also the index of the new last position, so it is read
// before the stroke is lengthened; an empty stroke starts with sample 0.
void Grow(LineRenderer& stroke) {
    const int count = stroke.positionCount();
    stroke.SetPositionCount(count + 1);
    stroke.SetPosition(count, BusyScene::StrokeSample(count));
}

// The stroke is kept between N and N + 100 samples: every hundred frames it is cut back to N, outside
// the timing.
void BM_DrawFrameDuringStroke(benchmark::State& state) {
    const auto samples = static_cast<int>(state.range(0));
    BusyScene level(BusyScene::Kind::Level);
    SoftwareTarget target;
    SceneRenderer renderer(target.renderer.get(), target.surface->format->format);
    while (level.stroke().positionCount() < samples) Grow(level.stroke());
    // Draws the initial N samples before timing, so the first measured frame has just one new
    // sample to deal with.
    renderer.Draw(level.scene());
    // A full 540 by 960 frame is 518,400 pixels, so a 32-bit sum could overflow after some 4,100
    // frames.
    long long redrawn = 0;
    int triangles = 0;
    for (auto _ : state) {
        // With N = 100 the cut comes at 200 samples, and the Grow below makes it 101, so timed
        // frames hold 101 to 200.
        if (level.stroke().positionCount() >= samples + 100) {
            state.PauseTiming();
            level.stroke().SetPositionCount(samples);
            // The cut itself changes the picture. Preparing and rendering it while the clock is
            // stopped keeps that large redraw out of the next timed frame and out of both totals.
            renderer.Prepare(level.scene());
            renderer.Render();
            state.ResumeTiming();
        }
        Grow(level.stroke());
        redrawn += renderer.Prepare(level.scene()).area();
        renderer.Render();
        triangles += renderer.drawnTriangles();
        benchmark::DoNotOptimize(target.surface->pixels);
    }
    // Both totals cover the timed frames alone, so dividing by the iteration count gives averages
    // per frame.
    const auto frames = static_cast<double>(state.iterations());
    state.counters["redrawn_px"] = static_cast<double>(redrawn) / frames;
    state.counters["triangles"] = static_cast<double>(triangles) / frames;
}
BENCHMARK(BM_DrawFrameDuringStroke)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
