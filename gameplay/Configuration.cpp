/*
 * Turns a JSON document into a Configuration and back, and ties the result to the file it came
 * from. Load reads and parses the text, then FromJson pulls the members out through a
 * MemberReader, whose failure flag makes one bad member reject the whole document. Nested objects
 * and list items get readers of their own, and their failures travel up to the parent. Save needs
 * the path that a successful Load stores, and writes what ToJson produces, which leaves out the
 * two legal addresses while they still derive from the web site.
 */
#include "gameplay/Configuration.h"

#include <limits>

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"

namespace {

using nlohmann::json;
using engine::Log;

constexpr const char* kTermsPath = "/terms-of-use";
constexpr const char* kPolicyPath = "/privacy-policy";

// Reads members of one JSON object into fields, leaving absent ones as they are. The first member of
// the wrong type is reported with its path and makes the whole read fail.
class MemberReader {
public:
    // A value that is not an object sets the failure flag here, so later Find calls return before
    // they search it. The object is held by reference and must outlive the reader.
    MemberReader(const json& object, std::string path) : object_(object), path_(std::move(path)) {
        if (!object_.is_object()) Fail(path_.empty() ? "the document" : path_, "an object");
    }

    bool ok() const { return ok_; }
    std::string PathOf(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }

    void Read(const char* name, std::string& field) {
        if (const json* value = Find(name, &json::is_string, "a string")) field = value->get<std::string>();
    }
    void Read(const char* name, bool& field) {
        if (const json* value = Find(name, &json::is_boolean, "a boolean")) field = value->get<bool>();
    }
    void Read(const char* name, int& field) {
        const json* value = Find(name, &json::is_number_integer, "an integer");
        if (!value) return;
        // The parser stores non-negative integers as unsigned, so each signedness is compared in
        // its own type before narrowing. For example, 3000000000 is above 2147483647 and is
        // refused rather than wrapped to a negative number.
        const bool fits = value->is_number_unsigned()
                              ? value->get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                              : value->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                    value->get<int64_t>() <= std::numeric_limits<int>::max();
        if (fits) field = value->get<int>();
        else Fail(PathOf(name), "an integer in range");
    }
    void Read(const char* name, std::vector<std::string>& field) {
        const json* value = Find(name, &json::is_array, "a list");
        if (!value) return;
        // Items gather in a local list first, so a bad item leaves the field as it was.
        std::vector<std::string> items;
        for (const json& item : *value) {
            if (!item.is_string()) return Fail(PathOf(name), "a list of strings");
            items.push_back(item.get<std::string>());
        }
        field = std::move(items);
    }
    // An array member whose items are objects, each read by `read`.
    template <typename T, typename ReadItem>
    void ReadList(const char* name, std::vector<T>& field, ReadItem read) {
        const json* value = Find(name, &json::is_array, "a list");
        if (!value) return;
        std::vector<T> items;
        // The loop ends at the first bad item, whose failure is copied into this reader below. If
        // the second entry of "Levels" has a number as its "id", the reported path is
        // Levels[1].id.
        for (std::size_t i = 0; i < value->size() && ok_; ++i) {
            MemberReader item((*value)[i], PathOf(name) + "[" + std::to_string(i) + "]");
            items.push_back(read(item));
            ok_ = item.ok();
        }
        if (ok_) field = std::move(items);
    }
    // An object member read by `read`.
    template <typename T, typename ReadMembers>
    void ReadObject(const char* name, T& field, ReadMembers read) {
        if (!object_.is_object() || !object_.contains(name)) return;
        MemberReader member(object_[name], PathOf(name));
        // The value starts from the type's defaults, not from the current field, so a "sheet"
        // object without "range" gets "A2:G".
        T value = read(member);
        if (member.ok()) field = std::move(value);
        else ok_ = false;
    }

private:
    const json& object_;
    std::string path_;
    bool ok_ = true;

    // Gives null both for an absent member and for one of the wrong type, but only the second sets
    // the failure flag. After a failure it gives null at once, so later reads of plain members
    // change nothing. `isKind` points to one of json's own type tests.
    const json* Find(const char* name, bool (json::*isKind)() const noexcept, const char* kind) {
        if (!ok_) return nullptr;
        const auto it = object_.find(name);
        if (it == object_.end()) return nullptr;
        if (((*it).*isKind)()) return &*it;
        Fail(PathOf(name), kind);
        return nullptr;
    }
    void Fail(const std::string& what, const char* kind) {
        if (ok_) Log::Error("Configuration: {0} is not {1}", what, kind);
        ok_ = false;
    }
};

GoogleSheetsSettings ReadSheet(MemberReader& reader) {
    GoogleSheetsSettings sheet;
    reader.Read("sheetId", sheet.sheetId);
    reader.Read("page", sheet.page);
    reader.Read("range", sheet.range);
    reader.Read("rowIndex", sheet.rowIndex);
    return sheet;
}

LevelSet ReadLevelSet(MemberReader& reader) {
    LevelSet set;
    reader.Read("id", set.id);
    reader.ReadObject("sheet", set.sheet, ReadSheet);
    reader.Read("levels", set.levels);
    return set;
}

nlohmann::ordered_json SheetJson(const GoogleSheetsSettings& sheet) {
    return {{"sheetId", sheet.sheetId}, {"page", sheet.page}, {"range", sheet.range}, {"rowIndex", sheet.rowIndex}};
}

}  // namespace

std::optional<Configuration> Configuration::FromJson(const json& document) {
    Configuration config;
    MemberReader reader(document, "");
    reader.Read("GameDataVersion", config.GameDataVersion);
    reader.Read("InternetRequired", config.InternetRequired);
    reader.Read("DebugUI", config.DebugUI);
    reader.Read("WebSite", config.WebSite);
    // These defaults are built from WebSite, so it has to be read first. The two reads below
    // replace them only when the document names an address of its own.
    config.TermsUrl = config.WebSite + kTermsPath;
    config.PolicyUrl = config.WebSite + kPolicyPath;
    reader.Read("TermsUrl", config.TermsUrl);
    reader.Read("PolicyUrl", config.PolicyUrl);
    reader.Read("AndroidStoreUrl", config.AndroidStoreUrl);
    reader.Read("IosStoreUrl", config.IosStoreUrl);
    reader.Read("DeveloperEmail", config.DeveloperEmail);
    reader.ReadList("Levels", config.Levels, ReadLevelSet);
    reader.ReadObject("googleSheetsSettings", config.googleSheetsSettings, ReadSheet);
    if (!reader.ok()) return std::nullopt;
    return config;
}

// The ordered JSON type keeps members in the order they are added here, where plain json would
// sort them by name.
nlohmann::ordered_json Configuration::ToJson() const {
    nlohmann::ordered_json doc;
    doc["GameDataVersion"] = GameDataVersion;
    doc["InternetRequired"] = InternetRequired;
    doc["DebugUI"] = DebugUI;
    doc["WebSite"] = WebSite;
    // Addresses that follow the web site stay unwritten, so they keep following it.
    if (TermsUrl != WebSite + kTermsPath) doc["TermsUrl"] = TermsUrl;
    if (PolicyUrl != WebSite + kPolicyPath) doc["PolicyUrl"] = PolicyUrl;
    doc["AndroidStoreUrl"] = AndroidStoreUrl;
    doc["IosStoreUrl"] = IosStoreUrl;
    doc["DeveloperEmail"] = DeveloperEmail;
    doc["Levels"] = nlohmann::ordered_json::array();
    for (const LevelSet& set : Levels) {
        doc["Levels"].push_back({{"id", set.id}, {"sheet", SheetJson(set.sheet)}, {"levels", set.levels}});
    }
    doc["googleSheetsSettings"] = SheetJson(googleSheetsSettings);
    return doc;
}

std::optional<Configuration> Configuration::Load(const std::filesystem::path& file) {
    const auto text = engine::ReadTextFile(file);
    if (!text) {
        Log::Error("Configuration file {0} cannot be read", file.string());
        return std::nullopt;
    }
    const auto document = engine::ParseJson(*text, file.string());
    if (!document) return std::nullopt;
    auto config = FromJson(*document);
    if (!config) {
        Log::Error("Configuration file {0} is not used", file.string());
        return std::nullopt;
    }
    // The path is attached only after everything has succeeded. FromJson alone leaves it empty,
    // and Save then refuses to write.
    config->file_ = file;
    return config;
}

std::filesystem::path Configuration::DefaultFile() { return engine::Resources::Root() / "Configuration.json"; }

void Configuration::ClearPrefs(engine::SettingsStore& prefs) {
    prefs.DeleteAll();
    prefs.Save();
    Log::Info("Clear player prefs!");
}

bool Configuration::Save() const {
    if (file_.empty()) {
        Log::Error("Configuration was not read from a file and cannot be saved");
        return false;
    }
    // The replace handler puts the Unicode replacement character where a string holds invalid
    // UTF-8; the default handler would throw out of Save.
    const std::string text = ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return engine::WriteFileAtomically(file_, text);
}
