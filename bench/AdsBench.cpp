// Advertising in the running game, headless, with the local ad network:
//  - the readiness gate: one IsReady of a loaded rewarded placement, by record and by name, and one of a
//    delayed interstitial, which writes its line;
//  - one frame of the game with the banner on screen against one without it: the game logic (the
//    network's own pass included), and the frame drawn by the scene renderer on the software renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "HeadlessGame.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "sdk/ads/AdsController.h"

namespace {

using SDK::Monetization::Ads::AdsController;

// Banners only when asked for: "banner" gets one on screen, "none" fills no banner at all.
nlohmann::json Ads(bool banner) {
    return {{"adNetwork",
             {{"initLatencySeconds", 0.05},
              {"formats", {{"default", {{"loadLatencySeconds", 0.1}}}, {"Banner", {{"fill", banner ? 1.0 : 0.0}}}}}}}};
}

// The game's controller once its rewarded placement is loaded; null, with the benchmark skipped, if never.
AdsController* ReadyAds(benchmark::State& state, HeadlessGame& game) {
    AdsController* ads = AdsController::Instance();
    for (int i = 0; i < 600 && !(ads && ads->IsReady("DefaultRewarded")); ++i) {
        game.backend().Step();
        ads = AdsController::Instance();
    }
    if (ads && ads->IsReady("DefaultRewarded")) return ads;
    state.SkipWithError("the rewarded placement never became ready");
    return nullptr;
}

// A level in play and, when asked for, the banner on screen; false, with the benchmark skipped, if not.
bool Playing(benchmark::State& state, HeadlessGame& game, bool banner) {
    auto& network = static_cast<engine::LocalAdNetwork&>(engine::Service<engine::AdMediationService>());
    for (int i = 0; i < 600 && banner && !network.IsBannerVisible(); ++i) game.backend().Step();
    if (game.LevelInPlay() && network.IsBannerVisible() == banner) return true;
    state.SkipWithError("no level in play, or the banner not as asked");
    return false;
}

void BM_AdsGateReadyPlacement(benchmark::State& state) {
    HeadlessGame game(Ads(false));
    AdsController* ads = ReadyAds(state, game);
    if (!ads) return;
    const auto& placement = *ads->GetPlacement("DefaultRewarded");
    for (auto _ : state) benchmark::DoNotOptimize(ads->IsReady(placement));
}
BENCHMARK(BM_AdsGateReadyPlacement)->Unit(benchmark::kNanosecond);

void BM_AdsGateReadyByName(benchmark::State& state) {
    HeadlessGame game(Ads(false));
    AdsController* ads = ReadyAds(state, game);
    if (!ads) return;
    for (auto _ : state) benchmark::DoNotOptimize(ads->IsReady("DefaultRewarded"));
}
BENCHMARK(BM_AdsGateReadyByName)->Unit(benchmark::kNanosecond);

// A delayed interstitial: the gate formats and writes its line every time.
void BM_AdsGateDelayedWithItsLine(benchmark::State& state) {
    HeadlessGame game(Ads(false));
    AdsController* ads = ReadyAds(state, game);
    if (!ads) return;
    ads->SetLastInterstitialShow(engine::WallClock::Now());
    ads->EnableAd(SDK::Monetization::Ads::AdType::Interstitial, true);
    const auto& placement = *ads->GetPlacement("DefaultInterstitial");
    for (auto _ : state) benchmark::DoNotOptimize(ads->IsReady(placement));
}
BENCHMARK(BM_AdsGateDelayedWithItsLine)->Unit(benchmark::kNanosecond);

// The median of one game frame while nothing happens, with the banner up or without any banner.
void BM_GameFrame(benchmark::State& state) {
    const bool banner = state.range(0) != 0;
    HeadlessGame game(Ads(banner));
    if (!Playing(state, game, banner)) return;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.backend().Step();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
}
BENCHMARK(BM_GameFrame)->ArgName("banner")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame drawn by the scene renderer into a 540 × 960 software surface, with or without the banner.
void BM_DrawnFrame(benchmark::State& state) {
    const bool banner = state.range(0) != 0;
    HeadlessGame game(Ads(banner));
    if (!Playing(state, game, banner)) return;
    const engine::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    const engine::RendererPtr target(SDL_CreateSoftwareRenderer(surface.get()));
    engine::SceneRenderer renderer(target.get());
    for (auto _ : state) {
        game.backend().Step();
        renderer.Draw(game.engine().scene());
        benchmark::DoNotOptimize(surface->pixels);
    }
}
BENCHMARK(BM_DrawnFrame)->ArgName("banner")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
