/*
 * Checks text files kept in one data folder: replacing, reading and removing them, refusing names
 * that lead outside, and choosing the default folder from the environment. The tests list the real
 * directory as well as asking the class, so leftovers from a write show up. An absent file is an
 * ordinary answer without a log line, whereas a refused name or a failed write must log an error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "support/TempFolder.h"

using engine::DataFolder;
using engine::Log;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// Directory iteration has no fixed order, so the names are sorted to make them comparable.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCapture(); }

    testsupport::TempFolder temp;
    // Declared after temp because its path is built from it; members are destroyed in reverse, so
    // the folder outlives the object using it.
    DataFolder data{temp / "data"};
};

TEST_F(DataFolderTest, CreatesItsFolder) {
    EXPECT_TRUE(fs::is_directory(temp / "data"));
    EXPECT_EQ(data.Path(), temp / "data");
}

TEST_F(DataFolderTest, WriteReplacesTheWholeTextAndLeavesNoTemporaryFile) {
    const std::string first = R"({"usd":{"rate":1.08,"name":"Dollar €"}})";
    ASSERT_TRUE(data.WriteText("currency_exchange_feeds_EUR", first));
    EXPECT_TRUE(data.Exists("currency_exchange_feeds_EUR"));
    EXPECT_EQ(data.ReadText("currency_exchange_feeds_EUR"), first);

    // The second text is shorter than the first, so an overwrite in place without truncation would
    // leave a visible tail.
    ASSERT_TRUE(data.WriteText("currency_exchange_feeds_EUR", "null"));
    EXPECT_EQ(data.ReadText("currency_exchange_feeds_EUR"), "null");
    EXPECT_EQ(FileNames(data.Path()), std::vector<std::string>{"currency_exchange_feeds_EUR"});
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(DataFolderTest, SubfoldersAreCreatedOnWrite) {
    // Neither "cache" nor "feeds" exists yet; both have to be made before the file can be.
    ASSERT_TRUE(data.WriteText("cache/feeds/EUR.json", "{}"));
    EXPECT_EQ(data.ReadText("cache/feeds/EUR.json"), "{}");
}

TEST_F(DataFolderTest, AbsentFileIsNotAnError) {
    EXPECT_FALSE(data.Exists("absent"));
    EXPECT_EQ(data.ReadText("absent"), std::nullopt);
    EXPECT_FALSE(data.Remove("absent"));
    // Asking for an absent file is a normal case for callers and must not fill the log.
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(DataFolderTest, RemoveDeletesTheFile) {
    ASSERT_TRUE(data.WriteText("dump.json", "{}"));
    EXPECT_TRUE(data.Remove("dump.json"));
    EXPECT_FALSE(data.Exists("dump.json"));
}

TEST_F(DataFolderTest, FailedWriteIsReportedAndCleansUp) {
    fs::create_directory(data.Path() / "taken");  // a folder where the file should go: the rename fails
    EXPECT_FALSE(data.WriteText("taken", "text"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot replace"));
    // The folder that was in the way is the sole entry left, so the temporary file was removed
    // after the rename failed.
    EXPECT_EQ(FileNames(data.Path()), std::vector<std::string>{"taken"});
}

TEST_F(DataFolderTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // Besides paths that climb out or are absolute, the list holds names that stay inside but are
    // not plain, such as "a//b" and "./x". The backslash form is refused as well, even though it
    // is an ordinary character in a Linux file name.
    for (const char* name : {"../escaped", "sub/../../escaped", "/tmp/escaped", "", ".", "..", "sub/", "a//b",
                             "..\\escaped", "./x"}) {
        Log::ClearCapture();
        EXPECT_FALSE(data.WriteText(name, "x")) << name;
        EXPECT_EQ(data.ReadText(name), std::nullopt) << name;
        EXPECT_FALSE(data.Exists(name)) << name;
        EXPECT_FALSE(data.Remove(name)) << name;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "refused file name")) << name;
    }
    // The parent is listed too, because a file written through "../escaped" would appear there and
    // not in the data folder.
    EXPECT_EQ(FileNames(temp.path()), std::vector<std::string>{"data"});
    EXPECT_TRUE(FileNames(data.Path()).empty());
}

// Sets an environment variable (or unsets it for nullptr) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // once the variable is set. An empty optional records that the variable was not set at
        // all.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was absent before is unset again and not left as an empty string, which
    // would be a different state.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataFolder, FollowsXdgDataHomeOrFallsBackToTheHomeFolder) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(engine::DefaultDataFolder(), fs::path("/data/xdg/penstroke"));
    }
    {
        // The XDG rules allow absolute paths only, so a relative value counts as unset and the
        // home folder is used.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(engine::DefaultDataFolder(), fs::path("/home/player/.local/share/penstroke"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(engine::DefaultDataFolder(), fs::path("/home/player/.local/share/penstroke"));
}

}  // namespace
