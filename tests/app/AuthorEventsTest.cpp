// The event log of a data folder printed as a table by the authoring tool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/eventlog/EventLog.h"
#include "support/TempFolder.h"

namespace {

struct ToolRun {
    int status;
    std::string out;
};

// The arguments go into a shell line unquoted, so a path with a space would split in two. Only
// standard output reaches the file; standard error is dropped, so the text compared is exactly
// what the tool prints there. Each call overwrites out.txt.
ToolRun Events(const std::string& arguments, const testsupport::TempFolder& dir) {
    const auto out = dir / "out.txt";
    const std::string command = std::string(PENSTROKE_BINARY_DIR) + "/penstroke-author events " + arguments + " > " +
                                out.string() + " 2>/dev/null";
    const int raw = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // A tool that was killed rather than ending by itself gives -1, which no test here expects.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

TEST(AuthorEvents, PrintsTheStoredEventsAsANumberedTable) {
    testsupport::TempFolder dir;
    {
        // The inner scope destroys the log before the tool, a separate process, reads the same
        // folder.
        engine::EventLog log(engine::SettingsDatabase(dir.path()));
        // The level number is given first, yet the table below prints level_name first: the
        // parameters come out in key order.
        log.Append({"analytics", "event", "level_start", {{"level_number", "1"}, {"level_name", "L1"}}});
        log.Append({"gameplay-analytics", "design", "level_start_one_1"});
        log.Append({"analytics", "custom_key", "current_level", {{"value", "L1"}}});
    }
    const std::string data = "--data " + dir.path().string();
    const ToolRun all = Events(data, dir);
    ASSERT_EQ(all.status, 0);
    EXPECT_EQ(all.out,
              "#  service             kind        name               params\n"
              "1  analytics           event       level_start        {\"level_name\":\"L1\",\"level_number\":\"1\"}\n"
              "2  gameplay-analytics  design      level_start_one_1  {}\n"
              "3  analytics           custom_key  current_level      {\"value\":\"L1\"}\n");

    // Filters keep the numbers of the full table. The service filter leaves 1 and 3, not 1 and 2,
    // and --since 1 drops event 1 itself.
    const struct {
        const char* options;
        std::vector<std::string> numbers;
    } cases[] = {
        {"--service analytics", {"1", "3"}},
        {"--since 1", {"2", "3"}},
        {"--since 1 --service analytics", {"3"}},
        {"--since 3", {}},
    };
    for (const auto& c : cases) {
        const ToolRun run = Events(data + " " + c.options, dir);
        EXPECT_EQ(run.status, 0) << c.options;
        std::vector<std::string> numbers;
        std::istringstream lines(run.out);
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) numbers.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(numbers, c.numbers) << c.options;
    }
}

TEST(AuthorEvents, RefusesABadCountAndSaysWhenThereIsNoLog) {
    testsupport::TempFolder dir;
    // A missing value and an unknown option are refused with the same status as a bad number.
    for (const char* bad : {"--since -1", "--since many", "--since", "--colour red"}) {
        EXPECT_EQ(Events(std::string("--data ") + dir.path().string() + " " + bad, dir).status, 2) << bad;
    }
    // A folder without a log is no error: status 0, with the message on standard output.
    const ToolRun none = Events("--data " + (dir / "nothing").string(), dir);
    EXPECT_EQ(none.status, 0);
    EXPECT_NE(none.out.find("No event log at"), std::string::npos);
}

}  // namespace
