#include "platform/backends/sdl/SdlBackend.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "platform/backends/sdl/PlayerLoop.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/backends/sdl/Screenshot.h"
#include "platform/backends/sdl/SdlAudioBackend.h"
#include "platform/backends/sdl/SdlHandles.h"
#include "platform/backends/sdl/SdlPointer.h"
#include "platform/backends/sdl/SdlSystemServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessAudioBackend.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ServiceRegistry.h"

namespace engine {
namespace {

constexpr float kLongestFrame = 0.1f;  // seconds; a stall (a drag of the window, a debugger) is not replayed
constexpr int kFallbackRefreshRate = 60;
constexpr Uint32 kPausedPollMs = 250;

double SecondsBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Without a GPU, GL runs on the CPU (llvmpipe) and costs far more memory and start-up time than SDL's own
// software renderer, which draws this picture easily. SDL_RENDER_DRIVER in the environment still decides.
void PreferSoftwareDrawingWithoutGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& device : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (device.path().filename().string().starts_with("renderD")) return;
    }
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
#endif
}

}  // namespace

// The window, its renderer and its sound; the player's loop and the scripted frames both draw here.
class SdlBackend::Window {
public:
    explicit Window(SdlBackend& backend) : backend_(backend), engine_(backend.engine()) {}
    ~Window() {
        // The SDL sound device closes with the window; what plays on goes back to the headless backend.
        if (audio_) Services().Install<AudioBackend>(std::make_unique<HeadlessAudioBackend>());
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const WindowOptions& options);
    // True when the browser calls the frames from now on.
    bool Play();
    void ScriptedFrame(float delta);
    // One frame of the player's loop; false once the window has closed.
    bool PlayerFrame();
    // Between the player's frames: the display's pace, or an idle wait for events while paused.
    void Rest();
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    // Player's input is taken only while the player drives the frames.
    void Handle(const SDL_Event& event, bool player);
    void HandleWindowEvent(const SDL_WindowEvent& event, bool player);
    void MeasureOutput();
    void DrawIfChanged();
    void WaitUntil(Uint64 deadline) const;
    Uint64 Period() const;
    void StartSound();

    SdlBackend& backend_;
    Engine& engine_;
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SceneRenderer> scene_;  // after the renderer: its textures go first
    SdlAudioBackend* audio_ = nullptr;  // owned by the service registry
    SdlPointer pointer_;
    std::optional<SdlSystemServices> desktop_;  // while the player's frames run
    std::optional<ScopedService<SystemServices>> opensAddresses_;
    Vector2 windowToOutput_ = {1.0f, 1.0f};
    Vector2 outputSize_;
    double framePeriod_ = 1.0 / kFallbackRefreshRate;
    Uint64 openedAt_ = 0;
    Uint64 frameStart_ = 0;
    Uint64 lastFrame_ = 0;
    bool paused_ = false;  // the last player's frame found the game paused
    std::optional<uint64_t> shown_;  // fingerprint of the picture on screen
    bool damaged_ = true;            // the window lost its picture (exposed, resized)
};

bool SdlBackend::Window::Open(const WindowOptions& options) {
    openedAt_ = SDL_GetPerformanceCounter();
    window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        Log::Error("Cannot open a window: {0}", SDL_GetError());
        return false;
    }
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) {
        Log::Error("Cannot draw in the window: {0}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode) == 0 && mode.refresh_rate > 0) {
        framePeriod_ = 1.0 / mode.refresh_rate;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_.get());
    MeasureOutput();
    Log::Info("Window {0}x{1}, drawing with {2}", Screen::width(), Screen::height(), info.name ? info.name : "?");
    return true;
}

void SdlBackend::Window::MeasureOutput() {
    int outputW = 0, outputH = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outputW, &outputH);
    SDL_GetWindowSize(window_.get(), &windowW, &windowH);
    Screen::SetSize(outputW, outputH);
    outputSize_ = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    windowToOutput_ = {outputSize_.x / static_cast<float>(std::max(windowW, 1)),
                       outputSize_.y / static_cast<float>(std::max(windowH, 1))};
}

Uint64 SdlBackend::Window::Period() const {
    return static_cast<Uint64>(framePeriod_ * static_cast<double>(SDL_GetPerformanceFrequency()));
}

bool SdlBackend::Window::Play() {
    // A window opens addresses through the desktop, under the product name and platform of the settings.
    const auto& configured = Service<SystemServices>();
    desktop_.emplace(configured.ProductName(), configured.Platform());
    opensAddresses_.emplace(*desktop_);
    lastFrame_ = SDL_GetPerformanceCounter();
    if (RunPlayerLoop([this] { return PlayerFrame(); }, [this] { Rest(); })) return true;
    opensAddresses_.reset();
    desktop_.reset();
    return false;
}

bool SdlBackend::Window::PlayerFrame() {
    frameStart_ = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, true);
    if (backend_.closed()) return false;
    if (engine_.paused()) {
        engine_.Frame(0.0f);  // posted callbacks and web completions still arrive
        paused_ = true;
        return true;
    }
    if (std::exchange(paused_, false)) lastFrame_ = frameStart_;  // time spent away is not game time
    Input::BeginFrame(pointer_.held(), pointer_.position());
    engine_.Frame(std::min(static_cast<float>(SecondsBetween(lastFrame_, frameStart_)), kLongestFrame),
                  [this] { DrawIfChanged(); });
    pointer_.FrameDone();
    backend_.CountFrame();
    lastFrame_ = frameStart_;
    return true;
}

void SdlBackend::Window::Rest() {
    if (paused_) {
        SDL_WaitEventTimeout(nullptr, kPausedPollMs);
    } else {
        WaitUntil(frameStart_ + Period());
    }
}

void SdlBackend::Window::ScriptedFrame(float delta) {
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, false);
    if (backend_.closed()) return;
    engine_.Frame(delta, [this] { DrawIfChanged(); });
    WaitUntil(start + Period());
}

void SdlBackend::Window::Handle(const SDL_Event& event, bool player) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            backend_.Close();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            if (player) engine_.SetPaused(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            if (player) engine_.SetPaused(false);
            damaged_ = true;
            return;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window, player);
            return;
        default:
            if (player) pointer_.Handle(event, windowToOutput_, outputSize_);
            return;
    }
}

// A scripted run pauses and focuses only when its script says so; the window still repaints.
void SdlBackend::Window::HandleWindowEvent(const SDL_WindowEvent& event, bool player) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (player) engine_.SetPaused(true);
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (player) engine_.SetPaused(false);
            damaged_ = true;
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (player) engine_.SetFocused(true);
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!player) return;
            engine_.SetFocused(false);
            pointer_.Release();
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            MeasureOutput();
            damaged_ = true;
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            damaged_ = true;
            return;
        default:
            return;
    }
}

void SdlBackend::Window::DrawIfChanged() {
    const uint64_t picture = scene_->Prepare(engine_.scene());
    if (!damaged_ && shown_ == picture) return;
    scene_->Render();
    SDL_RenderPresent(renderer_.get());
    const bool first = !shown_;
    shown_ = picture;
    damaged_ = false;
    if (!first) return;
    Log::Info("First frame shown {0:.1f} ms after the window was asked for",
              SecondsBetween(openedAt_, SDL_GetPerformanceCounter()) * 1000.0);
    StartSound();
}

// Opening the sound device can take a tenth of a second, so the first picture does not wait for it;
// what the first frames started to play carries on from the headless backend.
void SdlBackend::Window::StartSound() {
    std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::Open();
    if (!audio) return;
    audio->TakeOver(HeadlessAudioBackend::Installed());
    audio_ = audio.get();
    Services().Install<AudioBackend>(std::move(audio));
}

// Without a present to wait on (nothing changed, or no vsync) the loop still keeps the display's pace.
void SdlBackend::Window::WaitUntil(Uint64 deadline) const {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    const auto ms = static_cast<Uint32>(SecondsBetween(now, deadline) * 1000.0);
    if (ms > 0) SDL_Delay(ms);
}

bool SdlBackend::Window::SaveScreenshot(const std::filesystem::path& file) {
    scene_->Prepare(engine_.scene());
    scene_->Render();  // the last picture again: a presented frame's buffer is not readable
    return SaveRendererScreenshot(renderer_.get(), file);
}

SdlBackend::SdlBackend(Engine& engine, WindowOptions options) : Backend(engine, options.step), options_(std::move(options)) {}

SdlBackend::~SdlBackend() {
    window_.reset();
    if (started_) SDL_Quit();
}

bool SdlBackend::Open() {
    PreferSoftwareDrawingWithoutGpu();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Cannot start the window system: {0}", SDL_GetError());
        return false;
    }
    started_ = true;
    auto window = std::make_unique<Window>(*this);
    if (!window->Open(options_)) return false;
    window_ = std::move(window);
    return true;
}

void SdlBackend::Play() {
    if (!window_) return;
    FollowSystemClock();
    if (window_->Play()) FramesGoOn();
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
    if (window_) return window_->SaveScreenshot(file);
    Log::Error("Cannot write the screenshot {0}: no window is open", file.string());
    return false;
}

void SdlBackend::RunFrame(float unscaledDelta) {
    if (window_) window_->ScriptedFrame(unscaledDelta);
}

}  // namespace engine
