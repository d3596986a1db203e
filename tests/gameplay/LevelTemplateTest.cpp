/*
 * Feeds level documents to the template factory and bonus group documents to BonusLevel::FromJson,
 * then checks what is built or which line is logged on refusal. Both refusal tables rest on a
 * document known to be good, so that a refusal can be put down to the change a case makes. The
 * captured log is cleared before each case, because a line left by an earlier one could satisfy
 * the check. SetUp registers the level template before a test asks the factory for one.
 */
#include "gameplay/LevelTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/BonusLevel.h"
#include "gameplay/Level.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/LevelDocument.h"
#include "support/TestWorld.h"

using engine::Log;
using engine::LogLevel;
using nlohmann::json;
using testsupport::LevelDocument;

namespace {

class LevelTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearCapture();
        LevelTemplate::Register();
    }
    // Returns null when the document is refused. The name "Bad" given here is the one the refusal
    // lines are expected to carry.
    engine::GameObject* Build(const json& data) {
        return engine::TemplateFactory::Instantiate({"Bad", "Levels/Bad", data}, world.scene());
    }
    // The refusal cases address parts of this document by index, so it has to keep at least three
    // points and four area vertices.
    static json Valid() {
        LevelDocument d;
        d.points = {{{-1, 0}}, {{0, 1}}, {{1, 0}}};
        d.drawArea = LevelDocument::Square(2);
        return d.Json();
    }

    testsupport::TestWorld world;
};

TEST_F(LevelTemplateTest, BuildsTheObjectTreeWithDefaultsForWhatIsLeftOut) {
    json data = Valid();
    data.erase("correctRangeMultiplier");
    // Replaces the whole middle point, so its optional flag and factor of 1.5 can be told apart
    // from its neighbours.
    data["points"][1] = {{"position", {0, 1}}, {"optional", true}, {"rangeMultiplier", 1.5}};
    data["sortTutorialAlongCurve"] = false;
    engine::GameObject* root = Build(data);
    ASSERT_NE(root, nullptr);
    Level* level = root->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->correctRangeMultiplier, 1.0f);
    EXPECT_FALSE(level->sortTutorialAlongCurve);
    // Build goes straight to the factory, so Init is called here before Points and WrongPoints are
    // read. Tests that use Level::Instantiate read them without this call.
    level->Init();
    ASSERT_EQ(level->Points.size(), 3u);
    EXPECT_TRUE(level->Points[1]->IsOptional());
    EXPECT_EQ(level->Points[1]->RangeMultiplier(), 1.5f);
    EXPECT_EQ(level->Points[0]->pointType(), Point::Type::Correct);
    // Each vertex of the draw area becomes a point of type Wrong, in document order: index 2 is
    // the corner (2, 2) of the square.
    ASSERT_EQ(level->WrongPoints.size(), 4u);
    EXPECT_EQ(level->WrongPoints[0]->pointType(), Point::Type::Wrong);
    EXPECT_EQ(level->WrongPoints[2]->WorldPosition(), engine::Vector2(2, 2));
    // The sprite sits on a child of begin, not on begin itself.
    const auto* picture = level->begin->children().front()->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(picture && picture->sprite);
    EXPECT_EQ(picture->sprite->pixelsPerUnit, 64.0f);
    EXPECT_EQ(picture->sprite->worldSize(), engine::Vector2(6, 6));  // 384 pixels at 64 a unit
    // Leaving out a field that has a default is normal and must not log anything, not even a
    // warning.
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(LevelTemplateTest, MalformedTemplatesAreRefusedWithALineAndLeaveNothingBehind) {
    const json pingPongTooShort = {{"clip", LevelDocument::Clip("Flicker", 0.5f, "PingPong")}};
    // The first clip does not loop, so the notification would fall to the last entry, which has no
    // clip to hold it.
    const json lastUnset = {{"queue", {{{"clip", LevelDocument::Clip("A", 0.5f, "Once")}}, {{"clip", nullptr}}}}};
    // The two clips differ in wrap mode but share the name "A", and the queue tells clips apart by
    // name alone.
    const json twice = {{"queue", {{{"clip", LevelDocument::Clip("A", 1, "Once")}}, {{"clip", LevelDocument::Clip("A", 1, "Loop")}}}}};
    // Each case overwrites the value at a JSON pointer in Valid() and gives the text expected
    // after "Level template Bad: ".
    const struct {
        const char* pointer;
        json value;
        const char* line;
    } cases[] = {
        {"/begin", nullptr, "\"begin\" must be an object"},
        {"/begin/sprite", 7, "\"begin\" needs a \"sprite\""},
        {"/complete/sprite", "Levels/Figures/Nowhere", "the complete picture Levels/Figures/Nowhere cannot be loaded"},
        {"/begin/pixelsPerUnit", 0, "\"begin\".pixelsPerUnit must be positive"},
        {"/begin/position", {1}, "\"begin\".position must be [x, y]"},
        {"/points", "three", "\"points\" must be a list"},
        {"/points/1/position", {1, "a"}, "points[1].position must be [x, y]"},
        {"/points/1", {{"optional", true}}, "points[1] needs a position"},
        {"/points/0/position", {1e300, 0}, "points[0].position must be [x, y]"},  // beyond single precision
        {"/points/2/optional", "yes", "\"optional\" must be true or false"},
        {"/points/0/rangeMultiplier", -1, "points[0].rangeMultiplier must be positive"},
        {"/drawArea", json::object(), "\"drawArea\" must be a list"},
        {"/drawArea/3", {1, 2, 3}, "drawArea[3] must be [x, y]"},
        {"/correctRangeMultiplier", "big", "\"correctRangeMultiplier\" must be a number"},
        {"/checkPointsColor", {1}, "\"checkPointsColor\" must be [r, g, b] or [r, g, b, a]"},
        {"/complete/animation", {{"bounce", 1}}, "\"animation\" must be null"},
        {"/complete/animation", {{"clip", {{"wrapMode", "Sometimes"}}}}, "the completion clip is malformed"},
        {"/complete/animation", pingPongTooShort, "the ping-pong clip \"Flicker\" is shorter than 1 s"},
        {"/complete/animation", lastUnset, "the completion animation has no clip to carry its notification"},
        {"/complete/animation", {{"queue", {{{"mode", "Sideways"}}}}}, "a queue entry's \"mode\" must be StopSameLayer or StopAll"},
        {"/complete/animation", twice, "the queue plays clips by name; \"A\" appears twice"},
    };
    for (const auto& c : cases) {
        Log::ClearCapture();
        json data = Valid();
        // Through a pointer the json library replaces an existing value or adds an object key that
        // is not there yet, so a case can also introduce a field.
        data[json::json_pointer(c.pointer)] = c.value;
        const std::size_t before = world.scene().ObjectCount();
        EXPECT_EQ(Build(data), nullptr) << c.pointer;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string("Level template Bad: ") + c.line)) << c.pointer;
        // A frame runs before the count, so that objects whose removal takes effect with the frame
        // are gone. A higher count than before means that a refused template left part of its tree
        // in the scene.
        world.Frame();
        EXPECT_EQ(world.scene().ObjectCount(), before) << c.pointer;
    }
}

TEST_F(LevelTemplateTest, BonusGroupsRefuseDocumentsTheGameCouldNotPlay) {
    const json good = {{"levelHeader", {"Under the sea", "Starfish"}},
                       {"complete", "Levels/Groups/Sea_complete"},
                       {"shaded", "Levels/Groups/Sea_shaded"},
                       {"levels", {"B1", "B2"}}};
    // Wraps one group as a complete document; it is the first entry, hence "group 0" in the
    // expected line.
    const auto document = [](json group) { return json{{"kind", "BonusLevels"}, {"bonusLevels", {group}}}; };
    // Overwrites only the named keys of the good group. Changing levelHeader to one caption, for
    // example, leaves two level ids and so one level without a caption.
    const auto with = [&good](const json& changes) {
        json group = good;
        group.update(changes);
        return group;
    };
    // If the good group were refused, every refusal below would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(BonusLevel::FromJson(document(good)));

    // The first three cases break the document around the groups, the others the group itself.
    // "../L1" is to be refused for its form, "B99" for having no template.
    const struct {
        json document;
        const char* line;
    } cases[] = {
        {json::array(), "needs \"kind\": \"BonusLevels\""},
        {{{"kind", 3}, {"bonusLevels", {good}}}, "needs \"kind\": \"BonusLevels\""},
        {{{"kind", "BonusLevels"}, {"bonusLevels", json::array()}}, "a non-empty \"bonusLevels\" list"},
        {document("group"), "group 0: not an object"},
        {document(with({{"levelHeader", {"Only one"}}})), "every level needs its caption"},
        {document(with({{"levels", json::array()}})), "\"levels\" must list level ids"},
        {document(with({{"shaded", "Levels/Groups/Nowhere"}})), "the shaded picture cannot be loaded"},
        {document(with({{"levels", {"B1", "../L1"}}})), "level id \"../L1\" is not a plain name"},
        {document(with({{"levels", {"B1", "B99"}}})), "level B99 has no template"},
    };
    for (const auto& c : cases) {
        Log::ClearCapture();
        EXPECT_FALSE(BonusLevel::FromJson(c.document)) << c.line;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.line)) << c.line;
    }
}

}  // namespace
