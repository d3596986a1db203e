/*
 * Checks which names may become part of a resource path and how such a path turns into a file
 * name. IsPlainId judges a single name, Parse splits a path at either slash and wants each segment
 * to be a plain id, and ResolveResource puts the result under a root with a suffix. A refusal
 * comes back as nullopt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/ResourcePath.h"

using engine::IsPlainId;
using engine::Log;
using engine::LogLevel;
using engine::ResourcePath;
using Segments = std::vector<std::string>;

namespace {

TEST(IsPlainId, AcceptsNamesAndRefusesAnythingPathLike) {
    // Dots are fine within a name, and even "..." passes; only the exact names "." and ".." are
    // refused below.
    for (std::string id : {"L12", "level 3", "Grüße", "a.b", "...", ".hidden", "B-1_x"}) {
        EXPECT_TRUE(IsPlainId(id)) << id;
    }
    for (std::string id : {"", ".", "..", "a/b", "a\\b", "/", "\\", "tab\there", "line\n", "del\x7F"}) {
        EXPECT_FALSE(IsPlainId(id)) << id;
    }
    // The length is given because a plain literal would end at the zero byte and test just "a".
    EXPECT_FALSE(IsPlainId(std::string("a\0b", 3)));
}

TEST(ResourcePath, SplitsOnBothSeparators) {
    EXPECT_EQ(ResourcePath::Parse("Levels\\L12")->Segments(), (Segments{"Levels", "L12"}));
    EXPECT_EQ(ResourcePath::Parse("Levels/L12")->Segments(), (Segments{"Levels", "L12"}));
    EXPECT_EQ(ResourcePath::Parse("Levels\\BonusLevels/B3")->Segments(), (Segments{"Levels", "BonusLevels", "B3"}));
    EXPECT_EQ(ResourcePath::Parse("L1")->Segments(), (Segments{"L1"}));
}

TEST(ResourcePath, RefusesSegmentsThatAreNotPlainIdsWithAnErrorLine) {
    // Leading, trailing and doubled separators produce an empty segment, which is not a plain id.
    for (std::string path : {"", "Levels\\", "\\Levels", "Levels\\\\L1", "Levels\\..\\..\\etc\\passwd", "/etc/passwd",
                             "Levels/./L1", "Levels\\L\x01"}) {
        Log::ClearCapture();
        EXPECT_EQ(ResourcePath::Parse(path), std::nullopt) << path;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Refused resource id")) << path;
    }
    Log::ClearCapture();
    // Ten characters: eight for Levels\L, then the zero byte and the x. The log must show that
    // byte as \x00, so the line stays readable.
    EXPECT_EQ(ResourcePath::Parse(std::string("Levels\\L\0x", 10)), std::nullopt);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Refused resource id \"L\\x00x\" in path \"Levels\\L\\x00x\""));
}

TEST(ResourcePath, ResolvesToAFileUnderTheRoot) {
    EXPECT_EQ(engine::ResolveResource("/res", "Levels\\BonusLevels\\B3", ".json"),
              std::filesystem::path("/res/Levels/BonusLevels/B3.json"));
    EXPECT_EQ(engine::ResolveResource("/res", "SDKTools/usd", ".json"),
              std::filesystem::path("/res/SDKTools/usd.json"));
    EXPECT_EQ(engine::ResolveResource("/res", "Sounds/click", ""), std::filesystem::path("/res/Sounds/click"));
    EXPECT_EQ(engine::ResolveResource("/res", "Levels\\..\\x", ".json"), std::nullopt);
}

}  // namespace
