/*
 * Tests how the level configuration is read, checked, saved and refreshed from spreadsheets. The
 * fixture points the global resources root at a temporary folder with two level templates and
 * gives the configuration an account of a fake sheets service, so a fetch runs from the request to
 * the template lookup without a network. Tests that need a file on disk go through Saved(), change
 * or fetch on the loaded copy, then load the file again to see what was really written. The
 * captured log is shared by the whole process and serves as the second result to check, next to
 * the return values.
 */
#include "gameplay/Configuration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"
#include "support/FakeSheetsService.h"
#include "support/TempFolder.h"

using engine::Log;
using engine::LogLevel;
using testsupport::FakeSheetsService;
namespace fs = std::filesystem;

namespace {

// The default page and range as they appear in the values-get path.
constexpr const char* kDefaultRange = "New%20lvls%20%2804.05%29%21A2%3AG";

// Reads in binary so the bytes arrive unchanged. A file that can't be opened gives an empty
// string, not an error, so a check that some text is absent needs another one beside it that some
// text is present.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first, because an output stream doesn't. The stream is a temporary
// that closes at the end of its statement, so the file is complete when the caller goes on to load
// it; earlier content is replaced.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Names(const std::vector<engine::Template>& templates) {
    std::vector<std::string> names;
    for (const auto& t : templates) names.push_back(t.name);
    return names;
}

// Position of the first captured line containing the text, or -1.
int LinePosition(const std::string& text) {
    const auto& lines = Log::Captured();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    }
    // Being below any real position, -1 lets a caller compare two results for order once the first
    // is known to be 0 or more.
    return -1;
}

// A resources root of its own, holding the level templates L12 and L13, for the test's duration.
class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is global state, so the old value is kept here for TearDown to put back;
        // without that, later tests in the same process would look for their resources in this
        // test's folder.
        savedRoot = engine::Resources::Root();
        engine::Resources::SetRoot(resources.path());
        WriteText(resources / "Levels" / "L12.json", R"({"kind":"Level"})");
        WriteText(resources / "Levels" / "L13.json", R"({"kind":"Level"})");
        // A file beside the templates that is not one itself.
        WriteText(resources / "Levels" / "notes.txt", "not a template");
        config.sheetsAccount = service.Account();
        Log::ClearCapture();
    }
    void TearDown() override { engine::Resources::SetRoot(savedRoot); }

    // A configuration file with the given sets, read back so that Save() writes to it.
    Configuration Saved(std::vector<LevelSet> sets) {
        // Whatever else the test has set on config goes into the file along with the sets, so such
        // members must be assigned before this call.
        config.Levels = std::move(sets);
        const fs::path file = resources / "Configuration.json";
        WriteText(file, config.ToJson().dump());
        auto loaded = Configuration::Load(file);
        EXPECT_TRUE(loaded.has_value());
        // The file carries no credentials, so the loaded copy has to be given the fake service's
        // account again before it can fetch.
        loaded->sheetsAccount = service.Account();
        // The move is needed to avoid a copy: dereferencing the optional gives an lvalue, which a
        // return does not move from by itself.
        return std::move(*loaded);
    }

    // Page and range stay at their defaults, which is why the replies in these tests are
    // registered under kDefaultRange. rowIndex is the zero-based position of the cell in a row
    // that holds the level id.
    static GoogleSheetsSettings Sheet(const std::string& id, int rowIndex = 0) {
        return {.sheetId = id, .rowIndex = rowIndex};
    }

    fs::path savedRoot;
    testsupport::TempFolder resources;
    FakeSheetsService service;
    Configuration config;
};

TEST_F(ConfigurationTest, ShippedConfigurationPlaysTheMainSetAndCarriesNoCredentials) {
    const fs::path shipped = PENSTROKE_RESOURCES;
    const auto loaded = Configuration::Load(shipped / "Configuration.json");
    ASSERT_TRUE(loaded.has_value());
    ASSERT_FALSE(loaded->Levels.empty());
    EXPECT_EQ(loaded->Levels[0].id, "Main");
    ASSERT_GE(loaded->Levels[0].levels.size(), 120u);
    EXPECT_EQ(loaded->Levels[0].levels.front(), "L1");
    EXPECT_FALSE(loaded->WebSite.empty());
    // The two legal addresses follow from WebSite when the file leaves them out, each with a fixed
    // path added.
    EXPECT_EQ(loaded->TermsUrl, loaded->WebSite + "/terms-of-use");
    EXPECT_EQ(loaded->PolicyUrl, loaded->WebSite + "/privacy-policy");

    const auto sheets = nlohmann::json::parse(ReadText(shipped / "GoogleSheets.json"));
    const auto account = GoogleSheetsAccount::FromSettings(sheets.at("googleSheets"));
    ASSERT_TRUE(account.has_value());
    // The shipped settings must still make a valid account while the key in it is empty; the
    // addresses alone are filled in.
    EXPECT_TRUE(account->privateKey.empty());
    EXPECT_TRUE(account->tokenUrl.starts_with("https://"));
    EXPECT_TRUE(account->apiBase.starts_with("https://"));
}

TEST_F(ConfigurationTest, SaveWritesTheAssetBackWithoutDerivedAddressesOrCredentials) {
    config.GameDataVersion = 3;
    config.DebugUI = true;
    config.WebSite = "https://game.example";
    // This address differs from the one derived from WebSite, so saving must keep it. PolicyUrl
    // below equals its derived form, so it is left out of the file and worked out again on
    // loading.
    config.TermsUrl = "https://legal.example/terms";
    config.PolicyUrl = "https://game.example/privacy-policy";
    config.DeveloperEmail = "dev@game.example";
    config.googleSheetsSettings = {.sheetId = "doc-9", .page = "Tab", .range = "B2:B", .rowIndex = 1};
    Configuration saved = Saved({{.id = "Main", .sheet = Sheet("doc-1"), .levels = {"L12", "L13"}}});
    // Added after loading, so the level can reach the file only if Save() writes the current
    // state.
    saved.Levels[0].levels.push_back("L14");
    ASSERT_TRUE(saved.Save());

    const std::string text = ReadText(saved.File());
    // Also proves that the file was read at all, which the three checks for absent text below
    // could not show.
    EXPECT_NE(text.find("\"TermsUrl\""), std::string::npos);
    EXPECT_EQ(text.find("\"PolicyUrl\""), std::string::npos);
    EXPECT_EQ(text.find("PRIVATE KEY"), std::string::npos);
    EXPECT_EQ(text.find(FakeSheetsService::kAccountId), std::string::npos);

    const auto reread = Configuration::Load(saved.File());
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->ToJson(), saved.ToJson());
    EXPECT_EQ(reread->Levels[0].levels, (std::vector<std::string>{"L12", "L13", "L14"}));
    EXPECT_EQ(reread->googleSheetsSettings.rowIndex, 1);
    EXPECT_EQ(reread->PolicyUrl, "https://game.example/privacy-policy");
}

TEST_F(ConfigurationTest, DocumentsThatAreNoConfigurationAreRefusedNamingTheMember) {
    // Positions in the messages count from zero: the 7 is the second entry, hence Levels[1].
    // 99999999999 is a whole number but too large for an int, so it is refused with a message of
    // its own instead of being cut down.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[]", "the document is not an object"},
        {R"({"DebugUI":1})", "DebugUI is not a boolean"},
        {R"({"GameDataVersion":1.5})", "GameDataVersion is not an integer"},
        {R"({"Levels":{}})", "Levels is not a list"},
        {R"({"Levels":[{"id":"Main"},7]})", "Levels[1] is not an object"},
        {R"({"Levels":[{"levels":["L1",2]}]})", "Levels[0].levels is not a list of strings"},
        {R"({"Levels":[{"sheet":{"rowIndex":"0"}}]})", "Levels[0].sheet.rowIndex is not an integer"},
        {R"({"googleSheetsSettings":{"rowIndex":99999999999}})", "googleSheetsSettings.rowIndex is not an integer in range"},
        {R"({"Levels":[)", "Malformed JSON"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a message left by an earlier document can't satisfy this
        // one.
        Log::ClearCapture();
        const fs::path file = resources / "Bad.json";
        WriteText(file, c.text);
        EXPECT_FALSE(Configuration::Load(file).has_value()) << c.text;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error)) << c.text;
    }
    EXPECT_FALSE(Configuration::Load(resources / "Absent.json").has_value());
}

TEST_F(ConfigurationTest, ClearPrefsDeletesEveryKey) {
    engine::SettingsStore prefs(resources / "settings.sqlite");
    prefs.SetInt("levelIndex", 4);
    prefs.SetString("level_L1", "{}");
    Configuration::ClearPrefs(prefs);
    EXPECT_TRUE(prefs.Keys().empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Clear player prefs!"));
}

TEST_F(ConfigurationTest, SheetIdsAreTrimmedMatchedRegardlessOfCaseAndTheRestReported) {
    service.SetValues("doc-1", kDefaultRange, FakeSheetsService::Rows({{" L12 "}, {"l13"}, {""}, {"L99"}}));

    const auto levels = config.FetchLevels(Sheet("doc-1"));

    ASSERT_TRUE(levels.has_value());
    // The names come back as the templates spell them, so the sheet's l13 is returned as L13. The
    // empty id and the unknown L99 are dropped without failing the fetch.
    EXPECT_EQ(Names(*levels), (std::vector<std::string>{"L12", "L13"}));
    EXPECT_EQ((*levels)[1].data, nlohmann::json({{"kind", "Level"}}));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Fetch sheet:doc-1 page: New lvls (04.05) range: A2:G..."));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Fetched list contains 1 empty ids!"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                              "Missing levels: \n\n3 L99\n\nCheck level ids or add levels to Resources\\Levels!"));
    EXPECT_TRUE(service.CheckTokenRequests());
}

TEST_F(ConfigurationTest, RangeWithNoRowsYieldsNothing) {
    // The reply names its range but has no values member, which is how the service answers for a
    // range without any filled cells.
    service.SetValues("doc-1", kDefaultRange, {{"range", "'New lvls (04.05)'!A2:G1000"}});

    EXPECT_FALSE(config.FetchLevels(Sheet("doc-1")).has_value());

    const int noData = LinePosition("GoogleSheets No data found!");
    const int noLevels = LinePosition("No levels in range: A2:G!");
    EXPECT_GE(noData, 0);
    // With the first position known to be 0 or more, a greater one also proves that the second
    // line was found.
    EXPECT_GT(noLevels, noData);
    EXPECT_EQ(Log::Captured()[noLevels].level, LogLevel::Warning);
}

TEST_F(ConfigurationTest, RowWithoutTheIdCellStopsTheReadingAndKeepsEarlierIds) {
    // Ids are taken from position 1 here. The first row gives L12, the second has a single cell
    // and ends the reading, so L13 in the third is not reached although its row is complete.
    service.SetValues("doc-1", kDefaultRange, FakeSheetsService::Rows({{"a", "L12"}, {"b"}, {"c", "L13"}}));

    const auto levels = config.FetchLevels(Sheet("doc-1", 1));

    ASSERT_TRUE(levels.has_value());
    EXPECT_EQ(Names(*levels), (std::vector<std::string>{"L12"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "b Row has no cell at position 1"));
}

TEST_F(ConfigurationTest, FetchRefreshesEverySetInOrderAndWritesTheFile) {
    service.SetValues("doc-default", kDefaultRange, FakeSheetsService::Rows({{"l13"}, {"L12"}}));
    service.SetValues("doc-2", kDefaultRange, FakeSheetsService::Rows({{"L12"}}));
    service.SetValues("doc-empty", kDefaultRange, FakeSheetsService::Rows(nlohmann::json::array()));
    service.SetValues("doc-unknown", kDefaultRange, FakeSheetsService::Rows({{"L98"}, {"L99"}}));
    // Main names no document and falls back to the account's default. Empty gets no rows and
    // Unknown gets ids without templates; both keep their old lists. Second comes after them to
    // show that such sets don't stop the fetch or make it fail.
    Configuration saved = Saved({{.id = "Main", .sheet = Sheet(""), .levels = {"L1"}},
                                 {.id = "Empty", .sheet = Sheet("doc-empty"), .levels = {"L7", "L8"}},
                                 {.id = "Unknown", .sheet = Sheet("doc-unknown"), .levels = {"L9"}},
                                 {.id = "Second", .sheet = Sheet("doc-2"), .levels = {}}});
    // Has to follow Saved(), which replaces the whole account.
    saved.sheetsAccount.defaultSheetId = "doc-default";

    EXPECT_TRUE(saved.FetchLevels());

    const auto reread = Configuration::Load(saved.File());
    ASSERT_TRUE(reread.has_value());
    // The order is the sheet's, l13 before L12, not that of the template names.
    EXPECT_EQ(reread->Levels[0].levels, (std::vector<std::string>{"L13", "L12"}));
    EXPECT_EQ(reread->Levels[1].levels, (std::vector<std::string>{"L7", "L8"}));
    EXPECT_EQ(reread->Levels[2].levels, (std::vector<std::string>{"L9"}));
    EXPECT_EQ(reread->Levels[3].levels, (std::vector<std::string>{"L12"}));
    // The default document is used for the request but not written into the set, so a later change
    // of the default still reaches it.
    EXPECT_TRUE(reread->Levels[0].sheet.sheetId.empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Level set Empty keeps its 2 levels"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Level set Unknown keeps its 1 levels"));
}

TEST_F(ConfigurationTest, ServiceFailureEndsTheFetchAtThatSet) {
    service.SetValues("doc-1", kDefaultRange, FakeSheetsService::Rows({{"L13"}}));
    // An error reply, unlike an empty range, ends the fetch. Its code and message both turn up in
    // the logged line.
    service.SetValues("doc-2", kDefaultRange, {{"error", {{"code", 403}, {"message", "denied"}}}}, 403);
    service.SetValues("doc-3", kDefaultRange, FakeSheetsService::Rows({{"L12"}}));
    Configuration saved = Saved({{.id = "First", .sheet = Sheet("doc-1"), .levels = {"L1"}},
                                 {.id = "Second", .sheet = Sheet("doc-2"), .levels = {"L2"}},
                                 {.id = "Third", .sheet = Sheet("doc-3"), .levels = {"L3"}}});

    EXPECT_FALSE(saved.FetchLevels());

    const auto reread = Configuration::Load(saved.File());
    ASSERT_TRUE(reread.has_value());
    // The first set's new list is in the file even though the fetch as a whole reports failure:
    // what was refreshed before the error is kept, and the sets from the failing one on stay as
    // they were.
    EXPECT_EQ(reread->Levels[0].levels, (std::vector<std::string>{"L13"}));
    EXPECT_EQ(reread->Levels[1].levels, (std::vector<std::string>{"L2"}));
    EXPECT_EQ(reread->Levels[2].levels, (std::vector<std::string>{"L3"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "GoogleSheets values request failed: HTTP 403: denied"));
    for (const auto& request : service.ValuesRequests()) EXPECT_EQ(request.path.find("doc-3"), std::string::npos);
}

TEST_F(ConfigurationTest, SheetWithoutADocumentIsAFailure) {
    Configuration saved = Saved({{.id = "Main", .sheet = Sheet(""), .levels = {"L1"}}});
    EXPECT_FALSE(saved.FetchLevels());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "No spreadsheet to fetch"));
    // With no document in the set or the account, the fetch gives up before it sends anything to
    // the service.
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(Configuration::Load(saved.File())->Levels[0].levels, (std::vector<std::string>{"L1"}));
}

}  // namespace
