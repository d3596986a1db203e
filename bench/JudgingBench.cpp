// Cost of judging one accepted stroke sample: the draw-area test against a 24-vertex ring and the catch
// test of 12 points, none of them reached, so every point is measured every time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gameplay/Drawer.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "tests/support/LevelDocument.h"

namespace {

constexpr int kPoints = 12;
constexpr int kAreaVertices = 24;
constexpr int kSamples = 64;

engine::Vector2 OnCircle(float radius, int index, int count) {
    const float angle = 2.0f * engine::math::kPi * static_cast<float>(index) / static_cast<float>(count);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

void BM_JudgeOneSample(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Time::Reset();
    engine::Scene scene;
    Level::RegisterTemplate();

    testsupport::LevelDocument document;
    for (int i = 0; i < kPoints; ++i) document.points.push_back({OnCircle(2.0f, i, kPoints)});
    for (int i = 0; i < kAreaVertices; ++i) document.drawArea.push_back(OnCircle(2.6f, i, kAreaVertices));
    engine::GameObject* root = engine::TemplateFactory::Instantiate(document.Template(), scene);
    if (!root) {
        state.SkipWithError("the level could not be built");
        return;
    }
    Level* level = root->GetComponent<Level>();
    level->Init();

    Drawer* drawer = scene.CreateObject("Drawer")->AddComponent<Drawer>();
    GameManager* game = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    game->drawer = drawer;
    game->SetCurrentLevel(level);
    game->AddJudgingHandlers();
    game->SetIsLevelStarted(true);

    std::vector<engine::Vector2> samples;  // inside the area, out of reach of every point
    for (int i = 0; i < kSamples; ++i) samples.push_back(OnCircle(0.2f + 0.9f * float(i % 7) / 7.0f, i, kSamples));
    std::size_t next = 0;
    for (auto _ : state) {
        game->JudgeSample(samples[next]);
        next = (next + 1) % samples.size();
    }
    if (level->Points.front()->IsChecked()) state.SkipWithError("a sample reached a point");
}
BENCHMARK(BM_JudgeOneSample)->Unit(benchmark::kNanosecond);

}  // namespace
