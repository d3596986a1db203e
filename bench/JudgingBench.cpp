// Cost of judging one accepted stroke sample with the line drawn to it from the sample before: the
// draw-area tests against a 24-vertex ring and the catch tests of 12 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gameplay/GameSettings.h"
#include "gameplay/Level.h"
#include "gameplay/LevelTemplate.h"
#include "gameplay/StrokeJudge.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "tests/support/LevelDocument.h"

namespace {

constexpr int kPoints = 12;
constexpr int kAreaVertices = 24;
constexpr int kSamples = 64;
const float kDrawRange = GameSettings{}.drawRange;  // the game's base catch radius

engine::Vector2 OnCircle(float radius, int index, int count) {
    const float angle = 2.0f * engine::math::kPi * static_cast<float>(index) / static_cast<float>(count);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// Judges the samples one after another, each with the line from the one before, against the level above.
void JudgeSamples(benchmark::State& state, const std::vector<engine::Vector2>& samples, bool reachesPoints) {
    engine::Log::SetConsoleEnabled(false);
    engine::Time::Reset();
    engine::Scene scene;
    LevelTemplate::Register();

    testsupport::LevelDocument document;
    for (int i = 0; i < kPoints; ++i) document.points.push_back({OnCircle(2.0f, i, kPoints)});
    for (int i = 0; i < kAreaVertices; ++i) document.drawArea.push_back(OnCircle(2.6f, i, kAreaVertices));
    Level* level = Level::Instantiate(document.Template(), scene);
    if (!level) {
        state.SkipWithError("the level could not be built");
        return;
    }

    StrokeJudge judge([](Point* point) { point->SetIsChecked(true); });
    judge.Begin(samples.front());

    std::size_t next = 0;
    for (auto _ : state) {
        judge.Sample(*level, samples[next], kDrawRange);
        next = (next + 1) % samples.size();
        // Unreached again once a round, so every round reaches them (a few stores, well below the noise).
        if (reachesPoints && next == 0) {
            for (Point* point : level->Points) point->SetIsChecked(false);
        }
    }
    if (!reachesPoints && level->Points.front()->IsChecked()) state.SkipWithError("a sample reached a point");
}

// Short lines inside the area, out of reach of every point: every point and every edge is measured.
void BM_JudgeOneSample(benchmark::State& state) {
    std::vector<engine::Vector2> samples;
    for (int i = 0; i < kSamples; ++i) samples.push_back(OnCircle(0.2f + 0.9f * float(i % 7) / 7.0f, i, kSamples));
    JudgeSamples(state, samples, false);
}
BENCHMARK(BM_JudgeOneSample)->Unit(benchmark::kNanosecond);

// Long lines from far outside to far outside across the area: each crosses the boundary twice and
// passes points on the way.
void BM_JudgeOneSampleWithALineAcrossTheArea(benchmark::State& state) {
    std::vector<engine::Vector2> samples;
    for (int i = 0; i < kSamples; ++i) samples.push_back(OnCircle(3.5f, i * 27, kSamples));
    JudgeSamples(state, samples, true);
}
BENCHMARK(BM_JudgeOneSampleWithALineAcrossTheArea)->Unit(benchmark::kNanosecond);

}  // namespace
