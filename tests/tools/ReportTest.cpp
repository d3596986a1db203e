/*
 * The tests write event logs by hand into temporary player folders, build the report from them,
 * and check the figures by reading back the JSON embedded in the finished page. Data takes one
 * path: the small event builders feed WriteLog, the report library reads the folders and renders
 * the page, PageData cuts the JSON out again, and Row picks single entries from it. The expected
 * numbers in the ReportTest fixture are hand counts over the two scripted players, so adding,
 * removing or reordering an event there can shift figures in several tests. Further tests cover a
 * database still open in a game, hostile or malformed text, the quantile arithmetic and the player
 * simulator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sqlite3.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/services/eventlog/EventLog.h"
#include "support/TempFolder.h"
#include "tools/report/Report.h"
#include "tools/report/ReportPage.h"
#include "tools/report/Simulate.h"
#include "tools/report/StudioReport.h"

namespace {

namespace fs = std::filesystem;
using engine::DeliveredEvent;
using nlohmann::json;

DeliveredEvent Analytics(const char* name, json params = json::object()) { return {"analytics", "event", name, params}; }
DeliveredEvent Key(const char* name, const char* value) { return {"analytics", "custom_key", name, {{"value", value}}}; }
DeliveredEvent Ads(const char* kind, const char* format, json params) { return {"ads", kind, format, params}; }
// Marks the beginning of a run. PlayerOne holds two of these and PlayerTwo one, which gives the
// three sessions the funnel test expects.
DeliveredEvent RunStart() { return {"remote-config", "defaults", "registered", {{"rate_special_level", 4}}}; }
// Level numbers, and the attempts in End, are written as text, so the report has to turn "3" into
// the number 3 before it can summarise attempts.
DeliveredEvent Start(const char* level, int number) {
    return Analytics("level_start", {{"level_name", level}, {"level_number", std::to_string(number)}});
}
DeliveredEvent End(const char* level, int number, int attempts) {
    return Analytics("level_end", {{"level_name", level}, {"level_number", std::to_string(number)}, {"attempts", std::to_string(attempts)}});
}

// The events are stored in the order given, and the report depends on that order to tell runs,
// offers and gaps apart. The log is closed on return, so a test can open the same database through
// SQLite afterwards.
void WriteLog(const fs::path& folder, const std::vector<DeliveredEvent>& events) {
    fs::create_directories(folder);
    engine::EventLog log(engine::SettingsDatabase(folder));
    for (const DeliveredEvent& event : events) log.Append(event);
}

// The figures embedded in the page, read back the way any program reading the page would.
json PageData(const std::string& page) {
    // Has to match the page's opening tag character for character, attribute order included.
    const std::string open = "<script type=\"application/json\" id=\"" + std::string(report::kDataElementId) + "\">";
    // If the opening tag is missing, this is npos, and the search for the closing tag that starts
    // there finds nothing either. The result is then a null JSON value.
    const auto from = page.find(open);
    const auto to = page.find("</script>", from);
    if (from == std::string::npos || to == std::string::npos) return json();
    // The cut ends at the first closing script tag after the opening one. A raw closing tag inside
    // the data would cut the JSON short and make the parse throw, which is what lets the page
    // tests notice it.
    return json::parse(page.substr(from + open.size(), to - from - open.size()));
}

// Takes either a folder that holds player folders or a single player's folder; the tests use both.
// A script comment stands in for the chart library, since the figures are read from the embedded
// JSON.
json Report(const std::vector<fs::path>& folders) {
    return PageData(report::ReportPage(report::ReportData(report::PlayerFolders(folders)), "/* chart library */"));
}

// Returns the first match as a reference into the rows, so the JSON they came from must outlive
// it; the tests keep it in a local called data.
const json& Row(const json& rows, const char* key, const std::string& value) {
    for (const json& row : rows) {
        if (row[key] == value) return row;
    }
    ADD_FAILURE() << "no row with " << key << " = " << value;
    // Static because the function returns a reference: the empty object has to outlive the call.
    // The failure recorded above does not stop the test by itself.
    static const json none = json::object();
    return none;
}

// Player one: two runs. The first solves L1 in three strokes and L2 in one, earns the bonus offer and
// takes it free, meets the rate prompt and says yes; the second applies no remote values (only the
// SDK's defaults are logged), solves L1 again in one stroke, sees the offer, watches an ad without the
// reward, skips, and quits on L3.
std::vector<DeliveredEvent> PlayerOne() {
    // The remote_config key comes in two spellings, and the report tells them apart: lines of
    // "name value" are applied values, while "name: value" pairs joined by commas are the SDK's
    // defaults. L3 is started in both runs without an end, which makes two sessions ended in play.
    // The store event comes before the first run marker and still belongs to the first run.
    return {
        {"store", "services_initialize", "production", json::object()},
        RunStart(),
        {"remote-config", "fetch", "values", {{"result", "fetched"}, {"keys", 2}}},
        Key("remote_config", "interstitial_timeout 30\nrate_special_level 2\n"),
        Key("SDK Tools_Version", "1.0.7"),
        Ads("load", "Interstitial", {{"unit", "int-1"}}),
        Ads("loaded", "Interstitial", {{"unit", "int-1"}}),
        Start("L1", 1),
        End("L1", 1, 3),
        Key("remote_config", "interstitial_timeout: 30,rate_special_level: 4"),  // the SDK's defaults, after
        Key("active_screens", "LevelCompleteScreen"),
        Ads("show", "Interstitial", {{"unit", "int-1"}}),
        Ads("displayed", "Interstitial", {{"unit", "int-1"}}),
        Ads("revenue", "Interstitial", {{"unit", "int-1"}, {"value", 0.006}, {"currency", "USD"}}),
        Analytics("ad_revenue_USD", {{"ad_format", "int-1"}, {"value", 0.006}, {"currency", "USD"}, {"source", "Local"}}),
        Analytics("ads_revenue", {{"ad_format", "int-1"}, {"value", 0.0055}, {"currency", "EUR"}, {"source", "Local"}}),
        Ads("clicked", "Interstitial", {{"unit", "int-1"}}),
        Ads("hidden", "Interstitial", {{"unit", "int-1"}, {"watched", true}}),
        Key("active_screens", "GameScreen"),
        Start("L2", 2),
        End("L2", 2, 1),
        Key("active_screens", "BonusLevelCompleteScreen"),
        Analytics("special_level_start", {{"level_name", "B1"}, {"level_number", "1"}}),
        Key("active_screens", "GameScreen"),
        Analytics("special_level_end", {{"level_name", "B1"}, {"level_number", "1"}, {"attempts", "2"}}),
        Key("active_screens", "LevelCompleteScreen, RateScreen"),
        Analytics("rate_us_success"),
        {"review", "request_flow", "NoError", {{"token", "t"}}},
        {"review", "launch_flow", "NoError", {{"token", "t"}}},
        Key("active_screens", "GameScreen"),
        Start("L3", 3),
        Ads("load_failed", "Rewarded", {{"unit", "rew-1"}, {"error", "No fill"}}),
        RunStart(),
        Key("remote_config", "interstitial_timeout: 30,rate_special_level: 4"),
        Start("L1", 1),
        End("L1", 1, 1),
        Ads("displayed", "Interstitial", {{"unit", "int-1"}}),
        Key("active_screens", "BonusLevelCompleteScreen"),
        Ads("show", "Rewarded", {{"unit", "rew-1"}}),
        Ads("hidden", "Rewarded", {{"unit", "rew-1"}, {"watched", false}}),
        Analytics("reward_bonus", {{"level", "L1"}, {"reward", "False"}}),
        Analytics("special_level_skip"),
        Key("active_screens", "GameScreen"),
        Start("L3", 3),
    };
}

// Player two: one run; solves L1 in two strokes, unlocks the offer with a watched ad, opens the
// remove-ads offer twice (cancels, then buys), answers the rate prompt "later" and ends on a solved
// bonus level.
std::vector<DeliveredEvent> PlayerTwo() {
    // No fetch and no list of SDK defaults is logged here, which sets this run's configuration
    // apart from both of player one's. The first purchase request is answered by a cancellation
    // and the second by a purchase, so two requests split into one cancelled and one bought.
    return {
        RunStart(),
        Key("remote_config", "interstitial_timeout 30\nrate_special_level 2\n"),
        Key("SDK Tools_Version", "1.0.7"),
        Analytics("no_ads_open"),
        {"store", "purchase_requested", "remove_ads", {{"product", "remove_ads"}, {"price", "0.99"}, {"currency", "EUR"}}},
        {"store", "purchase_failed", "remove_ads", {{"reason", "UserCancelled"}, {"message", ""}}},
        Analytics("no_ads_open"),
        {"store", "purchase_requested", "remove_ads", {{"product", "remove_ads"}, {"price", "0.99"}, {"currency", "EUR"}}},
        {"store", "purchase", "remove_ads", {{"product", "remove_ads"}, {"price", "0.99"}, {"currency", "EUR"}}},
        Analytics("no_ads_success"),
        Analytics("iap_revenue", {{"product", "remove_ads"}, {"value", 0.99}, {"currency", "EUR"}}),
        {"store", "restore", "ok", json::object()},
        Start("L1", 1),
        End("L1", 1, 2),
        Key("active_screens", "BonusLevelCompleteScreen"),
        Ads("show", "Rewarded", {{"unit", "rew-1"}}),
        Ads("displayed", "Rewarded", {{"unit", "rew-1"}}),
        Ads("revenue", "Rewarded", {{"unit", "rew-1"}, {"value", 0.012}, {"currency", "USD"}}),
        Ads("reward", "Rewarded", {{"unit", "rew-1"}}),
        Ads("hidden", "Rewarded", {{"unit", "rew-1"}, {"watched", true}}),
        Analytics("reward_bonus", {{"level", "L1"}, {"reward", "True"}}),
        Analytics("special_level_start", {{"level_name", "B1"}, {"level_number", "1"}}),
        Key("active_screens", "GameScreen"),
        Analytics("special_level_end", {{"level_name", "B1"}, {"level_number", "1"}, {"attempts", "1"}}),
        Key("active_screens", "LevelCompleteScreen, RateScreen"),
        Analytics("rate_us_skip"),
        Key("active_screens", "LevelCompleteScreen"),
    };
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes exactly as given, and the temporary stream is flushed and closed
    // at the end of the statement.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Makes a valid SQLite file with a table that has nothing to do with the game, so the report has
// to tell "not a game database" from "damaged".
void WriteForeignDatabase(const fs::path& file) {
    fs::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('hello')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Every file below the folder with its bytes, to show a read changed nothing.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    // Keyed by path relative to the folder, so comparing two of these maps shows files added or
    // removed as well as changed bytes. Directories are not recorded.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Gives each test its own five folders: two players with readable logs and three that must be
// skipped, each for a different reason. The folder names are part of the expectations in the test
// of skipped folders.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLog(players / "one", PlayerOne());
        WriteLog(players / "two", PlayerTwo());
        fs::create_directories(players / "empty");
        // These bytes do not begin with the header of an SQLite file, so the file exists under the
        // right name but cannot be read as a database.
        WriteBytes(players / "damaged" / "settings.sqlite", std::string(4096, 'x'));
        WriteForeignDatabase(players / "foreign" / "settings.sqlite");
        // Comes last so that warnings found later were logged by the report and not while the
        // folders were being prepared.
        engine::Log::ClearCapture();
    }
    testsupport::TempFolder dir;
    // Initialised from dir, so it must stay declared after it.
    fs::path players = dir / "players";
};

TEST_F(ReportTest, TheFunnelCountsPlayersSolvesAttemptsAndWhereSessionsEnded) {
    const json data = Report({players});
    EXPECT_EQ(data["players"], 2);
    EXPECT_EQ(data["sessions"], 3);
    const json& l1 = Row(data["funnel"], "level", "L1");
    EXPECT_EQ(l1["startedPlayers"], 2);
    EXPECT_EQ(l1["solvedPlayers"], 2);
    EXPECT_EQ(l1["solves"], 3);
    // The three solves took 3, 2 and 1 attempts. Sorted as 1, 2, 3, the nearest ranks are 1 for
    // p25 (0.75 rounded up), 2 for the median (1.5 rounded up) and 3 for p75 (2.25 rounded up).
    // Each histogram pair is a value and how often it occurred.
    EXPECT_EQ(l1["attempts"], json::parse(R"({"n": 3, "min": 1, "p25": 1, "median": 2, "p75": 3, "max": 3,
                                              "histogram": [[1, 1], [2, 1], [3, 1]]})"));
    const json& l3 = Row(data["funnel"], "level", "L3");
    EXPECT_EQ(l3["startedPlayers"], 1);
    EXPECT_EQ(l3["solvedPlayers"], 0);
    EXPECT_EQ(l3["sessionsEndedInPlay"], 2);  // both of player one's runs
    // With no solve there is nothing to summarise, so the quantiles and the histogram are left out
    // instead of being reported as zero.
    EXPECT_EQ(l3["attempts"], json::parse(R"({"n": 0})"));
    std::vector<std::string> order;
    for (const json& row : data["funnel"]) order.push_back(row["level"]);
    // Bonus level B1 is missing here on purpose: it is listed under bonusLevels.
    EXPECT_EQ(order, (std::vector<std::string>{"L1", "L2", "L3"}));
    const json& b1 = Row(data["bonusLevels"], "level", "B1");
    EXPECT_EQ(b1["solvedPlayers"], 2);
    EXPECT_EQ(b1["sessionsEndedAfterSolving"], 1);  // player two
}

TEST_F(ReportTest, OffersPromptsAndPurchasesAreCountedByOutcome) {
    const json data = Report({players});
    // The outcomes add up to four for three offers, because player one's second offer counts
    // twice: the ad closed without the reward, and then the offer was skipped. An ad without a
    // reward therefore does not settle an offer.
    EXPECT_EQ(data["bonusOffers"], json::parse(R"({"shown": 3, "takenFree": 1, "unlockedByAd": 1, "adWithoutReward": 1,
                                                    "skipped": 1, "leftOpen": 0})"));
    // The prompt appears in the log as one name in a list of screens, "LevelCompleteScreen,
    // RateScreen", so the report has to look inside the list to count it as shown.
    EXPECT_EQ(data["ratePrompt"], json::parse(R"({"shown": 2, "yes": 1, "later": 1, "no": 0, "reviewRequests": 1,
                                                   "reviewRequestsFailed": 0, "reviewsStarted": 1, "reviewLaunchesFailed": 0})"));
    const json& purchases = data["purchases"];
    EXPECT_EQ(purchases["offersOpened"], 2);
    EXPECT_EQ(purchases["successReported"], 1);
    EXPECT_EQ(purchases["restored"], 1);
    const json& product = Row(purchases["products"], "product", "remove_ads");
    EXPECT_EQ(product["requested"], 2);
    EXPECT_EQ(product["bought"], 1);
    EXPECT_EQ(product["cancelled"], 1);
    // A cancellation by the user is kept out of the failures, though its reason still appears
    // under failureReasons.
    EXPECT_EQ(product["failed"], 0);
    EXPECT_DOUBLE_EQ(product["revenue"]["EUR"].get<double>(), 0.99);
    EXPECT_EQ(purchases["failureReasons"], json::parse(R"({"UserCancelled": 1})"));
    // What the game reported through analytics is kept apart from the revenue per product, so the
    // two can be compared.
    const json& reported = Row(purchases["reported"], "key", "iap_revenue");
    EXPECT_EQ(reported["currency"], "EUR");
    EXPECT_DOUBLE_EQ(reported["value"].get<double>(), 0.99);
}

TEST_F(ReportTest, AdsAreCountedPerFormatAndUnitWithTheirRevenueAndTheLevelsBetween) {
    const json data = Report({players});
    const json& interstitial = Row(data["ads"], "format", "Interstitial");
    EXPECT_EQ(interstitial["unit"], "int-1");
    EXPECT_EQ(interstitial["requests"], 1);
    EXPECT_EQ(interstitial["fills"], 1);
    // Player one logs two displayed events for this unit but just one show and one revenue event,
    // so this figure is not a plain count of displayed events.
    EXPECT_EQ(interstitial["impressions"], 1);
    EXPECT_EQ(interstitial["clicks"], 1);
    EXPECT_EQ(interstitial["watchedToEnd"], 1);
    EXPECT_DOUBLE_EQ(interstitial["revenue"]["USD"].get<double>(), 0.006);
    const json& rewarded = Row(data["ads"], "format", "Rewarded");
    EXPECT_EQ(rewarded["loadFailures"], 1);
    // One close from each player: rows combine all players who used the same format and unit.
    // Player one's close has watched set to false, which leaves one watched to the end.
    EXPECT_EQ(rewarded["closes"], 2);
    EXPECT_EQ(rewarded["watchedToEnd"], 1);
    EXPECT_EQ(rewarded["rewards"], 1);
    EXPECT_DOUBLE_EQ(Row(data["adRevenueReported"], "key", "ads_revenue")["value"].get<double>(), 0.0055);
    EXPECT_EQ(Row(data["adRevenueReported"], "key", "ads_revenue")["currency"], "EUR");
    // Player one: L1 before the first interstitial; L2, B1 and L1 again before the second.
    EXPECT_EQ(data["levelsBeforeFirstInterstitial"]["histogram"], json::parse("[[1, 1]]"));
    // The second interstitial falls in player one's second run, so the count carries on across
    // runs. Player two saw no interstitial and adds to neither histogram.
    EXPECT_EQ(data["levelsBetweenInterstitials"]["histogram"], json::parse("[[3, 1]]"));
}

TEST_F(ReportTest, RunsAreGroupedByWhatTheyRanWith) {
    const json data = Report({players});
    const json applied = json::parse(R"([["interstitial_timeout", "30"], ["rate_special_level", "2"]])");
    const json defaults = json::parse(R"([["interstitial_timeout", "30"], ["rate_special_level", "4"]])");
    ASSERT_EQ(data["configurations"].size(), 3u);
    // Gives a copy of the first configuration that matches, or null if none does. The searches
    // below do not depend on the order of the configurations, but each condition must fit just one
    // of the three.
    const auto find = [&](auto matches) {
        const auto found = std::find_if(data["configurations"].begin(), data["configurations"].end(), matches);
        return found == data["configurations"].end() ? json() : *found;
    };
    // Player one's first run: the SDK's defaults came after the applied values and do not replace them.
    const json first = find([](const json& c) { return !c["fetch"].is_null(); });
    EXPECT_EQ(first["remote"], applied);
    EXPECT_EQ(first["defaults"], defaults);
    // The source is the name of the fetch event, and the other two fields are its parameters.
    EXPECT_EQ(first["fetch"], json::parse(R"({"result": "fetched", "keys": 2, "source": "values"})"));
    EXPECT_EQ(first["switches"], json::parse(R"({"SDK Tools_Version": "1.0.7"})"));
    // The run's one store event was logged before its run marker, so its presence here shows that
    // leading events are credited to the first run. The run also has review events, yet review is
    // not listed.
    EXPECT_EQ(first["services"], json::parse(R"(["ads", "analytics", "remote-config", "store"])"));
    const json unapplied = find([](const json& c) { return c["remote"].is_null(); });
    EXPECT_EQ(unapplied["defaults"], defaults);
    EXPECT_EQ(unapplied["runs"], 1);
    const json second = find([](const json& c) { return c["defaults"].is_null(); });
    EXPECT_EQ(second["remote"], applied);
    EXPECT_EQ(second["players"], 1);
}

TEST_F(ReportTest, EmptyDamagedAndForeignFoldersAreSkippedWithALineEachAndLeftUntouched) {
    const auto before = Contents(players);
    const json data = Report({players});
    EXPECT_EQ(Contents(players), before);
    std::map<std::string, std::string> skipped;
    // Keyed by the last part of the path, because the temporary folder in front of it differs from
    // run to run.
    for (const json& s : data["skipped"]) skipped[fs::path(s["folder"].get<std::string>()).filename()] = s["outcome"];
    EXPECT_EQ(skipped, (std::map<std::string, std::string>{
                           {"damaged", "damaged"}, {"empty", "no event log"}, {"foreign", "not a game database"}}));
    for (const char* folder : {"damaged", "empty", "foreign"}) {
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Report: skipped " + (players / folder).string()))
            << folder;
    }
    EXPECT_EQ(data["players"], 2);  // the readable folders still count
}

// A game still running keeps its latest writes in a write-ahead file beside the database; the report
// says it cannot see them, reads the rest, and leaves every file as it was.
TEST(ReportWhileTheGameRunsTest, AWriteAheadFileIsNamedAndLeftAlone) {
    testsupport::TempFolder dir;
    WriteLog(dir / "p", {RunStart(), Start("L1", 1)});
    sqlite3* game = nullptr;
    // This connection plays the running game and has to stay open during the report: when the last
    // connection closes, SQLite moves the write-ahead file into the database and deletes it.
    sqlite3_open(engine::SettingsDatabase(dir / "p").string().c_str(), &game);
    sqlite3_exec(game, "PRAGMA journal_mode=WAL; INSERT INTO event_log (service, kind, name, params) VALUES "
                       "('analytics', 'event', 'level_end', '{\"level_name\": \"L1\", \"attempts\": \"1\"}')",
                 nullptr, nullptr, nullptr);
    // Checks the premise of the test; without this file the rest would prove nothing about
    // write-ahead logs.
    ASSERT_TRUE(fs::exists(engine::SettingsDatabase(dir / "p").string() + "-wal"));
    const auto before = Contents(dir / "p");
    engine::Log::ClearCapture();
    const json data = Report({dir / "p"});
    EXPECT_EQ(Contents(dir / "p"), before);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "has a write-ahead file"));
    EXPECT_EQ(data["players"], 1);
    // The start was stored in the database itself before the switch to write-ahead logging, so it
    // is counted, unlike the level_end that sits in the write-ahead file.
    EXPECT_EQ(Row(data["funnel"], "level", "L1")["startedPlayers"], 1);
    sqlite3_close(game);
}

TEST_F(ReportTest, AFolderAloneWithNothingReadableGivesAnEmptyReport) {
    // Naming the empty folder directly must still list it as skipped, not drop it silently.
    const json data = Report({players / "empty"});
    EXPECT_EQ(data["players"], 0);
    EXPECT_EQ(data["events"], 0);
    EXPECT_TRUE(data["funnel"].empty());
    EXPECT_EQ(data["skipped"].size(), 1u);
}

TEST(ReportPageTest, TextFromTheLogCannotBreakOutOfThePage) {
    testsupport::TempFolder dir;
    WriteLog(dir / "p", {RunStart(), Start("</script><b>x", 1)});
    // The library text ends in a source map comment, which must not reach the page; the check on
    // sourceMappingURL below looks for it.
    const std::string page = report::ReportPage(report::ReportData({dir / "p"}), "/* lib */\n//# sourceMappingURL=x.map\n");
    // Getting the name back whole shows that its closing tag is not written raw into the embedded
    // JSON, since PageData stops at the first one.
    EXPECT_EQ(PageData(page)["funnel"][0]["level"], "</script><b>x");
    // The same name also appears in a visible table, where it needs HTML escaping instead of JSON
    // escaping.
    EXPECT_NE(page.find("<td>&lt;/script&gt;&lt;b&gt;x</td>"), std::string::npos);
    EXPECT_EQ(page.find("sourceMappingURL"), std::string::npos);
    EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
}

TEST(ReportPageTest, NamesThatAreNotUtf8StillGiveAPage) {
    testsupport::TempFolder dir;
    // Neither byte can occur in valid UTF-8, and the JSON library's default dump throws on such
    // text. The log below uses them in a key's name, an ad format and the name of a fetch.
    const std::string bad = "\xff\xfe";
    WriteLog(dir / "p", {RunStart(), {"analytics", "custom_key", bad + "_Version", {{"value", "1"}}},
                         {"ads", "load", bad, {{"unit", "u"}}}, {"remote-config", "fetch", bad, json::object()}});
    const json data = PageData(report::ReportPage(report::ReportData({dir / "p"}), ""));
    ASSERT_EQ(data["ads"].size(), 1u);
    EXPECT_EQ(data["ads"][0]["format"], "\xEF\xBF\xBD\xEF\xBF\xBD");  // two replacement characters
    EXPECT_EQ(data["configurations"][0]["runs"], 1);
}

TEST(ReportPageTest, UnreadableParametersAreCountedAndTheRestStillCounts) {
    testsupport::TempFolder dir;
    WriteLog(dir / "p", {RunStart(), Start("L1", 1)});
    sqlite3* db = nullptr;
    sqlite3_open(engine::SettingsDatabase(dir / "p").string().c_str(), &db);
    // The parameters are cut off and do not parse as JSON, while the service, kind and name are
    // intact, so the event still counts as a solve.
    sqlite3_exec(db, "INSERT INTO event_log (service, kind, name, params) VALUES ('analytics', 'event', 'level_end', '{oops')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const json data = PageData(report::ReportPage(report::ReportData({dir / "p"}), ""));
    EXPECT_EQ(data["unreadableParams"], 1);
    EXPECT_EQ(data["funnel"].size(), 2u);  // L1, and the solve of a level without a name
}

struct QuantileCase {
    std::vector<long long> values;
    json expected;
};

TEST(DistributionTest, NearestRankQuantiles) {
    // The quantile at share p of n sorted values is the value at rank p times n, rounded up, so it
    // is one of the values and not an average. For 4, 1, 3, 2 the median is rank 2, which is 2 and
    // not 2.5; for the five values, p25 is rank 2 (1.25 rounded up), which is 10. The unsorted
    // case shows that the order of adding does not matter.
    const std::vector<QuantileCase> cases = {
        {{5}, json::parse(R"({"n": 1, "min": 5, "p25": 5, "median": 5, "p75": 5, "max": 5})")},
        {{1, 2}, json::parse(R"({"n": 2, "min": 1, "p25": 1, "median": 1, "p75": 2, "max": 2})")},
        {{4, 1, 3, 2}, json::parse(R"({"n": 4, "min": 1, "p25": 1, "median": 2, "p75": 3, "max": 4})")},
        {{1, 1, 1, 9}, json::parse(R"({"n": 4, "min": 1, "p25": 1, "median": 1, "p75": 1, "max": 9})")},
        {{0, 10, 20, 30, 40}, json::parse(R"({"n": 5, "min": 0, "p25": 10, "median": 20, "p75": 30, "max": 40})")},
    };
    for (const QuantileCase& c : cases) {
        report::Distribution distribution;
        for (const long long value : c.values) distribution.Add(value);
        json summary = distribution.Summary();
        // The cases list just the quantiles; the funnel test checks a histogram.
        summary.erase("histogram");
        EXPECT_EQ(summary, c.expected) << json(c.values).dump();
    }
}

TEST(SimulateTest, TheSameSeedGivesTheSamePlayers) {
    // One generator serves both the player and the session, so the scenario depends on how many
    // numbers drawing the player used up. Comparing the dumped text covers every field at once.
    const auto draw = [](std::uint64_t seed) {
        std::mt19937_64 random(seed);
        const report::PlayerModel player = report::DrawPlayer(random);
        return report::SessionScenario(player, random).dump() + report::SessionSettings(player, 9, 0).dump();
    };
    EXPECT_EQ(draw(3), draw(3));
    EXPECT_NE(draw(3), draw(4));
}

TEST(SimulateTest, SimulatedPlayersGiveAReportOfTheirPlay) {
    testsupport::TempFolder dir;
    // Needs the penstroke program in the build folder.
    const report::SimulateOptions options{2, dir / "players", fs::path(PENSTROKE_BINARY_DIR) / "penstroke", 5, 2};
    ASSERT_TRUE(report::Simulate(options));
    // The working folder sits among the player folders and must be gone once the simulation is
    // done.
    EXPECT_FALSE(fs::exists(dir / "players" / ".scenarios"));
    const json data = Report({dir / "players"});
    EXPECT_EQ(data["players"], 2);
    EXPECT_TRUE(data["skipped"].empty());
    // The play is drawn at random, so this is a lower bound and not an exact count.
    EXPECT_GT(data["sessions"], 1);
    ASSERT_FALSE(data["funnel"].empty());
    EXPECT_EQ(data["funnel"][0]["level"], "L1");
    EXPECT_EQ(data["funnel"][0]["startedPlayers"], 2);
}

}  // namespace
