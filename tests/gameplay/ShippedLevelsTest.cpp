// Every level shipped under resources/Levels, played through the pointer the way a player would.
#include <SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gameplay/BonusLevel.h"
#include "gameplay/Configuration.h"
#include "gameplay/Level.h"
#include "gameplay/LevelTemplate.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResourcePath.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/StrokePlayer.h"

using engine::Template;
using engine::Vector2;

namespace {

constexpr float kSampleStep = 0.05f;
constexpr int kRegularLevels = 120;

// The key is looked up before it is read, because indexing a const JSON object with a missing key
// is undefined.
bool IsLevel(const Template& t) { return t.data.contains("kind") && t.data["kind"] == LevelTemplate::kKind; }

// The folders may hold templates of other kinds, so just those marked as levels are kept. The kind
// is tested before the template is moved from.
std::vector<Template> ShippedLevels() {
    std::vector<Template> levels;
    for (const char* folder : {"Levels", "Levels/BonusLevels"}) {
        for (Template& t : engine::Resources::LoadAllTemplates(folder)) {
            if (IsLevel(t)) levels.push_back(std::move(t));
        }
    }
    return levels;
}

// World positions in the order the points must be joined; optional points are included.
std::vector<Vector2> Corners(const Level& level) {
    std::vector<Vector2> corners;
    for (const Point* p : level.Points) corners.push_back(p->WorldPosition());
    return corners;
}

// The holder must have a child. The result is null if that child has no sprite renderer, which
// callers check where it matters.
engine::SpriteRenderer* Picture(const engine::GameObject* holder) {
    return holder->children().front()->GetComponent<engine::SpriteRenderer>();
}

// Distance from p to the nearest edge of the closed ring. j trails i and starts at the last
// vertex, so the closing edge is covered. For the edge (0, 0) to (4, 0) and p at (5, 0), t is
// 1.25, clamped to 1, and the distance is 1. A zero-length edge uses t = 0, which avoids dividing
// by zero.
float EdgeDistance(Vector2 p, std::span<const Vector2> ring) {
    float nearest = INFINITY;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vector2 edge = ring[i] - ring[j];
        const float length2 = edge.SqrMagnitude();
        const float t = length2 > 0 ? std::clamp(Vector2::Dot(p - ring[j], edge) / length2, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, Vector2::Distance(p, ring[j] + edge * t));
    }
    return nearest;
}

// Pixel counts for the two ways a picture can disagree with its area. Both are -1 when the picture
// file cannot be loaded, so a test for zero fails then as well.
struct Mismatch {
    int shadedOutside = 0;
    int bareInside = 0;
};

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The draw-area test at the centre of every pixel of a level's unsolved picture, row by row from the top.
struct AreaMask {
    int width = 0;
    int height = 0;
    std::vector<char> inside;
};

// Row by row: the draw-area test changes its answer only where the row crosses an edge of the area, so
// between crossings a pixel takes the answer of its row's run, and the test itself is asked only for the
// pixels next to a crossing (whatever the rounding of the crossing found here).
AreaMask MaskOf(Level& level, const SDL_Surface& picture) {
    const engine::SpriteRenderer* sprite = Picture(level.begin);
    const engine::Rect bounds = sprite->bounds();
    const float ppu = sprite->sprite->pixelsPerUnit;
    const std::span<const Vector2> area = level.DrawArea();
    AreaMask mask{picture.w, picture.h, std::vector<char>(static_cast<std::size_t>(picture.w * picture.h))};
    std::vector<float> crossings;
    for (int py = 0; py < picture.h; ++py) {
        const float y = bounds.y + bounds.height - (static_cast<float>(py) + 0.5f) / ppu;
        crossings.clear();
        for (std::size_t i = 0, j = area.size() - 1; i < area.size(); j = i++) {
            if ((area[i].y > y) == (area[j].y > y)) continue;
            crossings.push_back(area[i].x + (y - area[i].y) * (area[j].x - area[i].x) / (area[j].y - area[i].y));
        }
        std::sort(crossings.begin(), crossings.end());
        std::size_t passed = 0;
        for (int px = 0; px < picture.w; ++px) {
            const Vector2 at{bounds.x + (static_cast<float>(px) + 0.5f) / ppu, y};
            while (passed < crossings.size() && crossings[passed] <= at.x) ++passed;
            const bool nearCrossing = (passed > 0 && (at.x - crossings[passed - 1]) * ppu < 1.0f) ||
                                      (passed < crossings.size() && (crossings[passed] - at.x) * ppu < 1.0f);
            const bool inside = nearCrossing ? Level::PolyCheck(at, area) : (crossings.size() - passed) % 2 == 1;
            mask.inside[static_cast<std::size_t>(py * picture.w + px)] = inside;
        }
    }
    return mask;
}

// Compares the unsolved picture, pixel by pixel, with the draw-area test at the pixel's centre: shaded
// inside, clear outside. The anti-aliased edge line straddles the boundary, so pixels within two of it
// are let off.
Mismatch CompareShading(Level& level, const SDL_Surface& rgba, const AreaMask& mask) {
    constexpr float kEdgePixels = 2.0f;
    constexpr int kShaded = 20;  // alpha of the shading is 0.13 of 255, the edge and the dots more
    const engine::SpriteRenderer* picture = Picture(level.begin);
    const engine::Rect bounds = picture->bounds();
    const float ppu = picture->sprite->pixelsPerUnit;
    const std::span<const Vector2> area = level.DrawArea();
    Mismatch found;
    for (int py = 0; py < rgba.h; ++py) {
        const auto* row = static_cast<const uint8_t*>(rgba.pixels) + py * rgba.pitch;
        for (int px = 0; px < rgba.w; ++px) {
            const Vector2 at{bounds.x + (static_cast<float>(px) + 0.5f) / ppu,
                             bounds.y + bounds.height - (static_cast<float>(py) + 0.5f) / ppu};
            const int alpha = row[px * 4 + 3];
            const bool inside = mask.inside[static_cast<std::size_t>(py * rgba.w + px)] != 0;
            if (inside ? alpha >= kShaded : alpha == 0) continue;
            if (EdgeDistance(at, area) * ppu < kEdgePixels) continue;
            ++(inside ? found.bareInside : found.shadedOutside);
        }
    }
    return found;
}

// The sizes, in pixels, of the holes in the draw area: pieces of the outside that the area encloses, so
// that they do not reach the picture's border. The outside is joined across corners, so the tip of a
// notch that narrows to a diagonal of single pixels is not taken for a hole.
std::vector<int> HoleSizes(const AreaMask& mask) {
    std::vector<char> seen(mask.inside.size());
    std::vector<int> holes;
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(mask.inside.size()); ++start) {
        if (mask.inside[static_cast<std::size_t>(start)] || seen[static_cast<std::size_t>(start)]) continue;
        int size = 0;
        bool enclosed = true;
        seen[static_cast<std::size_t>(start)] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++size;
            const int x = at % mask.width;
            const int y = at / mask.width;
            if (x == 0 || y == 0 || x == mask.width - 1 || y == mask.height - 1) enclosed = false;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if (nx < 0 || ny < 0 || nx >= mask.width || ny >= mask.height) continue;
                    const auto next = static_cast<std::size_t>(ny * mask.width + nx);
                    if (mask.inside[next] || seen[next]) continue;
                    seen[next] = 1;
                    stack.push_back(static_cast<int>(next));
                }
            }
        }
        if (enclosed) holes.push_back(size);
    }
    return holes;
}

// If the figure has a queue, the queue alone decides, and an empty one counts as no animation.
// Otherwise an animation component with a clip is needed.
bool Animates(const Level& level) {
    const engine::GameObject* figure = level.complete->children().front();
    if (const auto* queue = figure->GetComponent<AnimationQueue>()) return !queue->Clips().empty();
    const auto* animation = figure->GetComponent<engine::Animation>();
    return animation && animation->clip;
}

class ShippedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::ClearCapture(); }
    // Loaded anew for each test, as the framework builds a fresh fixture every time. This happens
    // before SetUp, which therefore also clears whatever the loading logged.
    std::vector<Template> levels = ShippedLevels();
};

// The list plays every regular level once: the three tutorial levels first, then the rest in rising
// difficulty (tools/make_figures.py rates them, and CTest runs its check), so that on the whole the later
// half asks for more points than the first.
TEST_F(ShippedLevelsTest, TheConfigurationPlaysEveryRegularLevelOnceFromTheTutorialOnToMorePoints) {
    const auto config = Configuration::Load(Configuration::DefaultFile());
    ASSERT_TRUE(config);
    ASSERT_FALSE(config->Levels.empty());
    const std::vector<std::string>& list = config->Levels.front().levels;
    ASSERT_GE(list.size(), static_cast<std::size_t>(kRegularLevels));
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 3), (std::vector<std::string>{"L1", "L2", "L3"}));
    std::vector<std::string> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a level listed twice";

    testsupport::StrokePlayer player;
    std::vector<std::size_t> counts;
    for (const std::string& id : list) {
        Level* level = player.Open("Levels\\" + id);
        ASSERT_NE(level, nullptr) << id;
        EXPECT_EQ(level->name(), id);
        counts.push_back(level->Points.size());
        engine::GameObject::Destroy(&level->gameObject());
    }
    const auto half = counts.begin() + static_cast<std::ptrdiff_t>(counts.size() / 2);
    const auto sum = [](auto from, auto to) { return std::accumulate(from, to, std::size_t{0}); };
    EXPECT_GT(sum(half, counts.end()), sum(counts.begin(), half) * 3 / 2);
    EXPECT_EQ(counts.front(), 3u);

    const std::size_t bonus = std::count_if(levels.begin(), levels.end(), [](const Template& t) {
        return engine::Resources::LoadTemplate(BonusLevel::kLevelFolder + t.name).has_value();
    });
    EXPECT_EQ(levels.size() - bonus, list.size()) << "a regular level that the list never plays";
}

TEST_F(ShippedLevelsTest, EveryLevelIsNamedForItsFileHasPicturesAndItsPointsLieInsideItsArea) {
    ASSERT_GE(levels.size(), static_cast<std::size_t>(kRegularLevels));
    testsupport::StrokePlayer player;
    engine::Log::ClearCapture();  // only what building the levels says counts here
    int animated = 0;
    for (const Template& t : levels) {
        EXPECT_TRUE(engine::IsPlainId(t.name)) << t.resourcePath;
        Level* level = player.Open(t);
        ASSERT_NE(level, nullptr) << t.resourcePath;
        EXPECT_EQ(level->name(), t.name);
        EXPECT_GE(level->Points.size(), 3u) << t.name;
        EXPECT_GE(level->WrongPoints.size(), 3u) << t.name;
        for (const Point* p : level->Points) {
            EXPECT_TRUE(level->IsInDrawArea(p->WorldPosition())) << t.name << " " << p->name();
        }
        for (const engine::GameObject* holder : {level->begin, level->complete}) {
            const engine::SpriteRenderer* picture = Picture(holder);
            ASSERT_TRUE(picture && picture->sprite) << t.name;
            const engine::Rect bounds = picture->bounds();
            // The points must lie within both pictures, the unsolved and the solved one.
            for (const Vector2 corner : Corners(*level)) EXPECT_TRUE(bounds.Contains(corner)) << t.name;
        }
        animated += Animates(*level) ? 1 : 0;
        engine::GameObject::Destroy(&level->gameObject());
    }
    // Three quarters in whole numbers: of 40 levels, at least 30 must be animated.
    EXPECT_GE(animated * 4, static_cast<int>(levels.size()) * 3);  // most solved figures move
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, ""));
}

// A hole smaller than a quarter of a square unit is narrower than the catch radius: it cannot shape a
// stroke and only reads as a speck left in the art (small triangles where a path folds back on itself).
TEST_F(ShippedLevelsTest, TheUnsolvedPictureShadesExactlyTheDrawAreaHoldsAllOfItAndShowsNoSpecks) {
    constexpr float kSmallestHole = 0.25f;  // square units
    for (const Template& t : levels) {
        testsupport::StrokePlayer player;
        Level* level = player.Open(t);
        ASSERT_NE(level, nullptr) << t.name;
        const engine::SpriteRenderer* picture = Picture(level->begin);
        const engine::Rect bounds = picture->bounds();
        for (const Point* vertex : level->WrongPoints) EXPECT_TRUE(bounds.Contains(vertex->WorldPosition())) << t.name;
        const Surface loaded(IMG_Load(picture->sprite->file.c_str()), SDL_FreeSurface);
        ASSERT_TRUE(loaded) << t.name << ": " << picture->sprite->file;
        const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        const AreaMask mask = MaskOf(*level, *rgba);
        const Mismatch found = CompareShading(*level, *rgba, mask);
        EXPECT_EQ(found.bareInside, 0) << t.name << ": pixels of the draw area left unshaded";
        EXPECT_EQ(found.shadedOutside, 0) << t.name << ": pixels shaded outside the draw area";
        const float ppu = picture->sprite->pixelsPerUnit;
        for (const int hole : HoleSizes(mask)) {
            EXPECT_GE(static_cast<float>(hole), kSmallestHole * ppu * ppu) << t.name << ": a hole of " << hole << " pixels";
        }
    }
}

TEST_F(ShippedLevelsTest, AStrokeThroughThePointsInOrderStaysInsideAndSolves) {
    for (const Template& t : levels) {
        testsupport::StrokePlayer player;
        Level* level = player.Open(t);
        ASSERT_NE(level, nullptr) << t.name;
        // The stroke runs straight from point to point, so the assertion below also shows that the
        // direct lines between neighbours stay inside the area.
        const std::vector<Vector2> stroke = player.Sampled(Corners(*level), kSampleStep);
        for (const Vector2 at : stroke) ASSERT_TRUE(level->IsInDrawArea(at)) << t.name << " at " << at.x << ", " << at.y;
        player.Stroke(stroke);
        // Comparing the whole list demands exactly one verdict for the stroke, not just a positive
        // one.
        EXPECT_EQ(player.verdicts, std::vector<bool>{true}) << t.name;
    }
}

TEST_F(ShippedLevelsTest, AStrokeThatSkipsAnyOneRequiredPointDoesNotSolve) {
    for (const Template& t : levels) {
        std::size_t count = 0;
        {
            // The probe only counts the points; the inner scope ends it before the players that
            // draw are created.
            testsupport::StrokePlayer probe;
            const Level* level = probe.Open(t);
            ASSERT_NE(level, nullptr) << t.name;
            count = level->Points.size();
        }
        for (std::size_t skipped = 0; skipped < count; ++skipped) {
            testsupport::StrokePlayer player;
            Level* level = player.Open(t);
            // Leaving out an optional point may still solve the level, so it is no case for this
            // test.
            if (level->Points[skipped]->IsOptional()) continue;
            std::vector<Vector2> corners = Corners(*level);
            // The neighbours of the missing point are now joined directly: with three points,
            // skipping the second gives a stroke from the first to the third.
            corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(skipped));
            player.Stroke(player.Sampled(corners, kSampleStep));
            EXPECT_EQ(player.verdicts, std::vector<bool>{false}) << t.name << " without point " << skipped + 1;
        }
    }
}

TEST_F(ShippedLevelsTest, BonusGroupsHaveCaptionsPicturesAndTwoOrThreeLevels) {
    const auto bonus = BonusLevel::Load();
    ASSERT_TRUE(bonus);
    ASSERT_GE(bonus->bonusLevels.size(), 3u);
    for (const BonusLevelComponent& group : bonus->bonusLevels) {
        EXPECT_GE(group.Level.size(), 2u);
        EXPECT_LE(group.Level.size(), 3u);
        // More captions than levels are allowed, but each level needs its own.
        EXPECT_GE(group.levelHeader.size(), group.Level.size());
        for (const std::string& caption : group.levelHeader) EXPECT_FALSE(caption.empty());
        ASSERT_TRUE(group.complete && group.shaded);
        EXPECT_EQ(group.complete->width, group.shaded->width);
        for (const Template& level : group.Level) {
            EXPECT_TRUE(IsLevel(level)) << level.name;
            // The level must come from the bonus folder, so a regular level of the same name
            // cannot take its place.
            EXPECT_EQ(level.resourcePath, BonusLevel::kLevelFolder + level.name);
        }
    }
}

}  // namespace
