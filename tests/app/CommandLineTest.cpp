/*
 * Checks that a full set of flags fills the matching fields and that malformed arguments give no
 * result but do give a message.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, ReadsEveryFlag) {
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--data", "d", "--settings", "s.json", "--script", "x.json", "--dt",
                                  "0.05", "--autoplay", "7", "--dump", "out.json", "--screenshot", "shot.png", "--size", "1280x720"},
                                 error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->dataFolder, "d");
    EXPECT_EQ(cl->settingsFile, "s.json");
    EXPECT_EQ(cl->scriptFile, "x.json");
    EXPECT_FLOAT_EQ(cl->dt, 0.05f);
    EXPECT_EQ(cl->autoplayLevels, 7);
    EXPECT_EQ(cl->dumpFile, "out.json");
    EXPECT_EQ(cl->screenshotFile, "shot.png");
    EXPECT_EQ(cl->windowSize, std::pair(1280, 720));
}

TEST(CommandLine, RefusesBadInput) {
    // The values break different rules: a step of 0 or 5, a negative level count, a size with a
    // zero, missing or huge side, or with the wrong separator.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", "1"}, {"--data"}, {"--dt", "0"}, {"--dt", "abc"}, {"--dt", "5"}, {"--autoplay", "-1"}, {"stray"},
        {"--size", "0x960"}, {"--size", "540x"}, {"--size", "540*960"}, {"--size", "540x99999"}, {"--size", "x"},
    };
    for (const auto& args : cases) {
        // Fresh for each case, so a message left by an earlier one cannot pass the check.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}
