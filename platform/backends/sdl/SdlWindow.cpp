/*
 * Opens a window, runs the engine's frames in it until quit, and can save the last picture. Each
 * turn of the loop drains SDL's events into the pause, focus, pointer and damage state; unless
 * paused, it then runs one engine frame, handing it the drawing callback, and sleeps out the
 * display's period. Drawing is skipped while the picture's fingerprint stays the same and the
 * window is undamaged. Sound starts after the first picture, and the session must be gone before
 * SDL shuts down.
 */
#include "platform/backends/sdl/SdlWindow.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/backends/sdl/Screenshot.h"
#include "platform/backends/sdl/SdlAudioBackend.h"
#include "platform/backends/sdl/SdlHandles.h"
#include "platform/backends/sdl/SdlPointer.h"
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

// The counter is unsigned, so the second time must not lie before the first: the difference would
// wrap to a huge value.
double SecondsBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Without a GPU, GL runs on the CPU (llvmpipe) and costs far more memory and start-up time than SDL's own
// software renderer, which draws this picture easily. SDL_RENDER_DRIVER in the environment still decides.
void PreferSoftwareDrawingWithoutGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    // With the error code, a missing /dev/dri gives an empty listing instead of an exception, and
    // the software hints below apply.
    std::error_code ec;
    for (const auto& device : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (device.path().filename().string().starts_with("renderD")) return;
    }
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
#endif
}

class WindowSession {
public:
    WindowSession(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options) {}
    // The body runs before the members are destroyed, so the replacement is installed while the
    // renderer and window still exist. If sound never started, audio_ is null and nothing is
    // swapped.
    ~WindowSession() {
        // The SDL sound device closes with the window; what plays on goes back to the headless backend.
        if (audio_) Services().Install<AudioBackend>(std::make_unique<HeadlessAudioBackend>());
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    bool Open();
    void Run();
    bool Finish();

private:
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void MeasureOutput();
    void Frame(float unscaledDelta);
    void DrawIfChanged();
    void WaitUntil(Uint64 deadline) const;
    void StartSound();

    Engine& engine_;
    const WindowOptions& options_;
    // Members are destroyed from the last one up, so the renderer goes before the window it draws
    // in.
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SceneRenderer> scene_;  // after the renderer: its textures go first
    SdlAudioBackend* audio_ = nullptr;  // owned by the service registry
    SdlPointer pointer_;
    Vector2 windowToOutput_ = {1.0f, 1.0f};
    Vector2 outputSize_;
    double framePeriod_ = 1.0 / kFallbackRefreshRate;
    Uint64 openedAt_ = 0;
    std::optional<uint64_t> shown_;  // fingerprint of the picture on screen
    bool damaged_ = true;            // the window lost its picture (exposed, resized)
    bool running_ = true;
};

bool WindowSession::Open() {
    openedAt_ = SDL_GetPerformanceCounter();
    window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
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
    // A refresh rate of 0 means the display doesn't tell, and the fallback of 60 stays; 120 Hz
    // gives a period of 8.3 ms.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode) == 0 && mode.refresh_rate > 0) {
        framePeriod_ = 1.0 / mode.refresh_rate;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_.get());
    MeasureOutput();
    Log::Info("Window {0}x{1}, drawing with {2}", Screen::width(), Screen::height(), info.name ? info.name : "?");
    return true;
}

void WindowSession::MeasureOutput() {
    int outputW = 0, outputH = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outputW, &outputH);
    SDL_GetWindowSize(window_.get(), &windowW, &windowH);
    Screen::SetSize(outputW, outputH);
    outputSize_ = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // A window 540 wide with 1080 output pixels gives 2. The floor of 1 keeps a window of zero
    // size from causing a division by zero.
    windowToOutput_ = {outputSize_.x / static_cast<float>(std::max(windowW, 1)),
                       outputSize_.y / static_cast<float>(std::max(windowH, 1))};
}

void WindowSession::Run() {
    Uint64 last = SDL_GetPerformanceCounter();
    const auto period = static_cast<Uint64>(framePeriod_ * static_cast<double>(SDL_GetPerformanceFrequency()));
    while (running_) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
        if (!running_) break;
        if (engine_.paused()) {
            // With a null event SDL waits but leaves what arrives in the queue, for the poll at
            // the top of the loop. The timeout has the pause state looked at again even when no
            // event comes.
            SDL_WaitEventTimeout(nullptr, kPausedPollMs);
            last = SDL_GetPerformanceCounter();  // time spent away is not game time
            continue;
        }
        // Time runs from start to start, so drawing and sleeping count in it; a stall of 3 s
        // becomes a frame of 0.1 s.
        Frame(std::min(static_cast<float>(SecondsBetween(last, start)), kLongestFrame));
        last = start;
        WaitUntil(start + period);
    }
}

void WindowSession::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            running_ = false;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            engine_.SetPaused(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            engine_.SetPaused(false);
            damaged_ = true;
            return;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            return;
        default:
            pointer_.Handle(event, windowToOutput_, outputSize_);
            return;
    }
}

void WindowSession::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            engine_.SetPaused(true);
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            engine_.SetPaused(false);
            damaged_ = true;
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.SetFocused(true);
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine_.SetFocused(false);
            // The button may come up while another window has the focus, and that release might
            // not arrive here; without this the pointer could stay held.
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

void WindowSession::Frame(float unscaledDelta) {
    // The frame works with the pointer state taken here. FrameDone has to follow the frame, since
    // it may clear the held state that this frame still needs to see.
    Input::BeginFrame(pointer_.held(), pointer_.position());
    engine_.Frame(unscaledDelta, [this] { DrawIfChanged(); });
    pointer_.FrameDone();
}

void WindowSession::DrawIfChanged() {
    // Prepare runs even when nothing gets drawn, since its result tells whether the picture
    // changed. An empty shown_ equals no fingerprint, so the first picture is drawn in any case.
    const uint64_t picture = scene_->Prepare(engine_.scene());
    if (!damaged_ && shown_ == picture) return;
    scene_->Render();
    SDL_RenderPresent(renderer_.get());
    // Read before shown_ is set. Nothing empties shown_ again, so the sound device is tried once
    // per session.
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
void WindowSession::StartSound() {
    std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::Open();
    // Without a device the installed backend stays in place, and audio_ stays null for the
    // destructor.
    if (!audio) return;
    audio->TakeOver(HeadlessAudioBackend::Installed());
    audio_ = audio.get();
    Services().Install<AudioBackend>(std::move(audio));
}

// Without a present to wait on (nothing changed, or no vsync) the loop still keeps the display's pace.
void WindowSession::WaitUntil(Uint64 deadline) const {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    // Cutting to whole milliseconds rounds the sleep down: with 11.7 ms left it asks for 11, and
    // with less than 1 ms it doesn't sleep.
    const auto ms = static_cast<Uint32>(SecondsBetween(now, deadline) * 1000.0);
    if (ms > 0) SDL_Delay(ms);
}

// Needs the renderer alive, so it runs before the session ends; with no file asked for it succeeds
// at once.
bool WindowSession::Finish() {
    if (options_.screenshotFile.empty()) return true;
    scene_->Render();  // the last picture again: a presented frame's buffer is not readable
    return SaveRendererScreenshot(renderer_.get(), options_.screenshotFile);
}

}  // namespace

int RunSdlWindow(Engine& engine, const WindowOptions& options) {
    PreferSoftwareDrawingWithoutGpu();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Cannot start the window system: {0}", SDL_GetError());
        return 1;
    }
    // Becomes 0 only when the window opened, the loop ended and Finish succeeded, so a requested
    // screenshot that can't be written also gives 1.
    int status = 1;
    {
        // The inner block destroys the session, with its renderer and window, before SDL_Quit.
        WindowSession session(engine, options);
        if (session.Open()) {
            session.Run();
            status = session.Finish() ? 0 : 1;
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace engine
