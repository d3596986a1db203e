#include "platform/backends/sdl/SdlBackend.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backends/sdl/FrameCounter.h"
#include "platform/backends/sdl/Letterbox.h"
#include "platform/backends/sdl/PlayerLoop.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/backends/sdl/Screenshot.h"
#include "platform/backends/sdl/SdlAudioBackend.h"
#include "platform/backends/sdl/SdlHandles.h"
#include "platform/backends/sdl/SdlPointer.h"
#include "platform/backends/sdl/SdlSystemServices.h"
#include "platform/backends/sdl/SoundOpener.h"
#include "platform/backends/sdl/WindowSystemStart.h"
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

// Drivers whose event wait sleeps on the display connection. SDL gives the others a wait that pumps
// events every millisecond, which would cost more than sleeping out the frame.
bool WaitsOnDisplayConnection(std::string_view driver) {
    return driver == "x11" || driver == "wayland" || driver == "windows" || driver == "cocoa";
}

// A close of the window comes before the quit it leads to; either is handled without waiting out the frame.
bool EndsTheWait(const SDL_Event& event) {
    return event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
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
    // The events that came while the loop waited for this frame, then those waiting now, in order.
    void HandleEvents(bool player);
    void MeasureOutput();
    bool MakeRenderer();
    bool DrawIntoWindowSurface();
    void KeepPictureInTexture();
    void DrawIfChanged();
    void Present(const DirtyRegion& dirty);
    void WaitUntil(Uint64 deadline);
    Uint64 NextFrameDue(Uint64 due) const;
    Uint64 Period() const;
    void TakeOpenedSound();

    SdlBackend& backend_;
    Engine& engine_;
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SceneRenderer> scene_;  // after the renderer: its textures go first
    // The picture stays between frames, so a frame redraws only what changed: in the window's own
    // surface when drawing in software (and only the changed rectangles go to the screen), otherwise in
    // a texture copied to the screen.
    bool windowSurface_ = false;
    TexturePtr picture_;
    std::vector<SDL_Rect> presented_;
    long long presentedArea_ = 0;
    FrameCounter frames_{Setting<bool>("/debug/frameLog", false)};
    SdlAudioBackend* audio_ = nullptr;  // owned by the service registry
    std::optional<SoundOpener> soundOpening_;  // from the first picture on; waited for when the window goes
    SdlPointer pointer_;
    bool waitsOnEvents_ = false;   // the wait between frames wakes for events (a close ends it)
    std::vector<SDL_Event> early_;  // taken off the queue during that wait, for the next frame
    std::optional<SdlSystemServices> desktop_;  // while the player's frames run
    std::optional<ScopedService<SystemServices>> opensAddresses_;
    PointerSpace pointerSpace_;  // the drawing area in the window's output pixels
    double framePeriod_ = 1.0 / kFallbackRefreshRate;
    Uint64 openedAt_ = 0;
    Uint64 frameStart_ = 0;
    Uint64 lastFrame_ = 0;
    Uint64 due_ = 0;  // when the next player's frame is due
    bool paused_ = false;   // the last player's frame found the game paused
    bool shown_ = false;    // a first picture was presented
    bool damaged_ = true;   // the window lost its picture (exposed, resized)
};

bool SdlBackend::Window::Open(const WindowOptions& options) {
    openedAt_ = SDL_GetPerformanceCounter();
    window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        Log::Error("Cannot open a window: {0}", SDL_GetError());
        return false;
    }
    if (!MakeRenderer()) {
        Log::Error("Cannot draw in the window: {0}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode) == 0 && mode.refresh_rate > 0) {
        framePeriod_ = 1.0 / mode.refresh_rate;
    }
    const char* video = SDL_GetCurrentVideoDriver();
    waitsOnEvents_ = video != nullptr && WaitsOnDisplayConnection(video);
    MeasureOutput();
    if (!windowSurface_) KeepPictureInTexture();
    Log::Info("Window {0}x{1}, drawing with {2}", Screen::windowWidth(), Screen::windowHeight(),
              windowSurface_ ? "software into the window's surface" : (info.name ? info.name : "?"));
    return true;
}

bool SdlBackend::Window::MakeRenderer() {
    scene_.reset();
    picture_.reset();
    renderer_.reset();
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && SDL_strcasecmp(driver, "software") == 0 && DrawIntoWindowSurface()) return true;
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) return false;
    scene_ = std::make_unique<SceneRenderer>(renderer_.get());
    return true;
}

bool SdlBackend::Window::DrawIntoWindowSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) return false;
    renderer_.reset(SDL_CreateSoftwareRenderer(surface));
    windowSurface_ = static_cast<bool>(renderer_);
    if (windowSurface_) scene_ = std::make_unique<SceneRenderer>(renderer_.get(), surface->format->format);
    return windowSurface_;
}

// Without a texture to keep it in (a renderer without target textures), the picture is drawn whole
// whenever it changes.
void SdlBackend::Window::KeepPictureInTexture() {
    constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
    picture_.reset(SDL_CreateTexture(renderer_.get(), kFormat, SDL_TEXTUREACCESS_TARGET, Screen::width(), Screen::height()));
    if (!picture_) Log::Warning("Cannot keep the picture between frames: {0}", SDL_GetError());
    scene_ = std::make_unique<SceneRenderer>(renderer_.get(), picture_ ? kFormat : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN));
}

void SdlBackend::Window::MeasureOutput() {
    int outputW = 0, outputH = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outputW, &outputH);
    SDL_GetWindowSize(window_.get(), &windowW, &windowH);
    Screen::SetWindowSize(outputW, outputH);
    pointerSpace_.outputSize = {static_cast<float>(Screen::windowWidth()), static_cast<float>(Screen::windowHeight())};
    pointerSpace_.windowToOutput = {pointerSpace_.outputSize.x / static_cast<float>(std::max(windowW, 1)),
                                    pointerSpace_.outputSize.y / static_cast<float>(std::max(windowH, 1))};
    pointerSpace_.area = Screen::area();
    // The window's own target draws into the area; a kept picture's target is the area's size itself.
    UseDrawingArea(renderer_.get(), pointerSpace_.area);
}

Uint64 SdlBackend::Window::Period() const {
    return static_cast<Uint64>(framePeriod_ * static_cast<double>(SDL_GetPerformanceFrequency()));
}

bool SdlBackend::Window::Play() {
    // A window opens addresses through the desktop, under the product name and platform of the settings.
    const auto& configured = Service<SystemServices>();
    desktop_.emplace(configured.ProductName(), configured.Platform());
    opensAddresses_.emplace(*desktop_);
    lastFrame_ = due_ = SDL_GetPerformanceCounter();
    if (RunPlayerLoop([this] { return PlayerFrame(); }, [this] { Rest(); })) return true;
    opensAddresses_.reset();
    desktop_.reset();
    return false;
}

bool SdlBackend::Window::PlayerFrame() {
    frameStart_ = SDL_GetPerformanceCounter();
    HandleEvents(true);
    if (backend_.closed()) return false;
    if (engine_.paused()) {
        engine_.Frame(0.0f);  // posted callbacks and web completions still arrive
        paused_ = true;
        return true;
    }
    if (std::exchange(paused_, false)) lastFrame_ = due_ = frameStart_;  // time spent away is not game time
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
        due_ = NextFrameDue(due_);
        WaitUntil(due_);
    }
}

// The player's frames keep the display's pace on average: a late frame takes its lateness from the next
// few; further behind than that, the pace starts again from now rather than rushing frames out.
Uint64 SdlBackend::Window::NextFrameDue(Uint64 due) const {
    constexpr Uint64 kCatchUpFrames = 3;
    const Uint64 next = due + Period();
    const Uint64 now = SDL_GetPerformanceCounter();
    return now > next + kCatchUpFrames * Period() ? now : next;
}

void SdlBackend::Window::ScriptedFrame(float delta) {
    const Uint64 start = SDL_GetPerformanceCounter();
    HandleEvents(false);
    if (backend_.closed()) return;
    engine_.Frame(delta, [this] { DrawIfChanged(); });
    WaitUntil(start + Period());
}

void SdlBackend::Window::HandleEvents(bool player) {
    for (const SDL_Event& event : early_) Handle(event, player);
    early_.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, player);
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
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            damaged_ = true;
            return;
        default:
            if (player) pointer_.Handle(event, pointerSpace_);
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
            // The window's surface is made anew at its new size, and the renderer drawing into it too.
            if (windowSurface_ && !MakeRenderer()) Log::Error("Cannot draw in the resized window: {0}", SDL_GetError());
            MeasureOutput();
            if (!windowSurface_) KeepPictureInTexture();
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
    TakeOpenedSound();
    frames_.Tick();
    if (damaged_ || (!windowSurface_ && !picture_)) scene_->Invalidate();
    damaged_ = false;
    const DirtyRegion& dirty = scene_->Prepare(engine_.scene());
    if (dirty.empty()) return;
    Present(dirty);
    frames_.Presented(presentedArea_, static_cast<long long>(Screen::width()) * Screen::height());
    if (shown_) return;
    shown_ = true;
    Log::Info("First frame shown {0:.1f} ms after the window was asked for",
              SecondsBetween(openedAt_, SDL_GetPerformanceCounter()) * 1000.0);
    soundOpening_.emplace();  // neither the first picture nor the frames after it wait for the sound device
}

// Draws the dirty region and shows it: into the window's surface, of which only the redrawn rectangles
// go to the screen, or into the kept texture, copied whole to the screen.
void SdlBackend::Window::Present(const DirtyRegion& dirty) {
    presented_.assign(dirty.rects().begin(), dirty.rects().end());
    presentedArea_ = dirty.area();
    const bool whole = dirty.whole();
    if (picture_) SDL_SetRenderTarget(renderer_.get(), picture_.get());
    scene_->Render();
    if (windowSurface_) {
        SDL_Rect viewport{};
        SDL_RenderGetViewport(renderer_.get(), &viewport);
        for (SDL_Rect& r : presented_) r.x += viewport.x, r.y += viewport.y;
        if (whole) {
            PaintLetterbox(renderer_.get(), pointerSpace_.area);  // a whole picture clears the window
            SDL_UpdateWindowSurface(window_.get());
        } else {
            SDL_UpdateWindowSurfaceRects(window_.get(), presented_.data(), static_cast<int>(presented_.size()));
        }
        return;
    }
    if (picture_) {
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        SDL_RenderCopy(renderer_.get(), picture_.get(), nullptr, nullptr);  // into the drawing area
    }
    PaintLetterbox(renderer_.get(), pointerSpace_.area);
    SDL_RenderPresent(renderer_.get());
}

// Once the device is open, what the frames before started to play carries on from the headless backend.
void SdlBackend::Window::TakeOpenedSound() {
    if (!soundOpening_ || !soundOpening_->Done()) return;
    std::unique_ptr<SdlAudioBackend> audio = soundOpening_->Take();
    soundOpening_.reset();
    if (!audio) return;
    audio->TakeOver(HeadlessAudioBackend::Installed());
    audio_ = audio.get();
    Services().Install<AudioBackend>(std::move(audio));
}

// Without a present to wait on (nothing changed, or no vsync) the loop still keeps the display's pace.
// Where it can, it waits on the display's events instead of sleeping blind, so a close ends the wait at
// once; the first other event (during a drag, a move every few milliseconds) is kept for the next frame,
// as if it had come at its start, and the rest of the wait is slept: one wake-up a frame at most.
void SdlBackend::Window::WaitUntil(Uint64 deadline) {
    const auto msLeft = [deadline] {
        const Uint64 now = SDL_GetPerformanceCounter();
        return now >= deadline ? 0 : static_cast<int>(SecondsBetween(now, deadline) * 1000.0);
    };
    SDL_Event event;
    if (const int ms = msLeft(); waitsOnEvents_ && ms > 0 && SDL_WaitEventTimeout(&event, ms)) {
        early_.push_back(event);
        if (EndsTheWait(event)) return;
    }
    if (const int rest = msLeft(); rest > 0) SDL_Delay(static_cast<Uint32>(rest));
}

bool SdlBackend::Window::SaveScreenshot(const std::filesystem::path& file) {
    // A presented frame's buffer is not readable: the picture is made again in the unpresented one,
    // from the kept picture brought up to date first, with the bars, and read whole.
    if (!windowSurface_ && !picture_) scene_->Invalidate();
    scene_->Prepare(engine_.scene());
    if (picture_) SDL_SetRenderTarget(renderer_.get(), picture_.get());
    scene_->Render();
    if (picture_) {
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        SDL_RenderCopy(renderer_.get(), picture_.get(), nullptr, nullptr);
    }
    PaintLetterbox(renderer_.get(), pointerSpace_.area);
    SDL_RenderSetViewport(renderer_.get(), nullptr);
    const bool saved = SaveRendererScreenshot(renderer_.get(), file);
    UseDrawingArea(renderer_.get(), pointerSpace_.area);
    return saved;
}

SdlBackend::SdlBackend(Engine& engine, WindowOptions options) : Backend(engine, options.step), options_(std::move(options)) {}

SdlBackend::~SdlBackend() {
    window_.reset();
    if (started_) SDL_Quit();
}

bool SdlBackend::Open() {
    PreferSoftwareDrawingWithoutGpu();
    const bool initialised = [] {
        const WindowSystemStart narrowed;
        return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }();
    if (!initialised) {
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
