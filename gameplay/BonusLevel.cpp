/*
 * Builds the bonus groups from their JSON document, all or nothing. Load fetches the document and
 * hands its data to FromJson, which passes the entries in order to ReadGroup; that fills a
 * component with captions, two pictures and level templates. A problem inside a group goes through
 * Fail, and the first one ends the load with nullopt, so later groups are not examined.
 */
#include "gameplay/BonusLevel.h"

#include <algorithm>

#include "gameplay/LevelTemplate.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResourcePath.h"

using nlohmann::json;

namespace {

constexpr const char* kKind = "BonusLevels";

// Its result is always false, which lets a reader log the problem and give up in one return
// statement; `group` is the zero-based index.
bool Fail(std::size_t group, const std::string& problem) {
    engine::Log::Error("Bonus levels, group {0}: {1}", group, problem);
    return false;
}

bool HasKind(const json& document, const char* kind) {
    const auto it = document.find("kind");
    return it != document.end() && *it == kind;
}

// An empty array passes too, since all_of holds for no elements; ReadGroup therefore tests
// "levels" for emptiness separately.
bool IsTextList(const json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_string(); });
}

bool ReadPicture(const json& entry, const char* key, std::size_t group, std::shared_ptr<const engine::Sprite>& picture) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return Fail(group, std::string("\"") + key + "\" must be a sprite path");
    picture = engine::Sprites::Load(it->get<std::string>());
    return picture ? true : Fail(group, std::string("the ") + key + " picture cannot be loaded");
}

// `ids` must already have passed IsTextList, because get<std::string> throws on an element that is
// not a string.
bool ReadLevels(const json& ids, std::size_t group, std::vector<engine::Template>& levels) {
    for (const json& id : ids) {
        const std::string name = id.get<std::string>();
        // Checked before the id becomes part of a resource path; the later messages can then print
        // it unquoted.
        if (!engine::IsPlainId(name)) return Fail(group, "level id " + engine::QuotedForLog(name) + " is not a plain name");
        auto level = engine::Resources::LoadTemplate(BonusLevel::kLevelFolder + name);
        if (!level) return Fail(group, "level " + name + " has no template");
        if (!HasKind(level->data, LevelTemplate::kKind)) return Fail(group, "level " + name + " is not a level template");
        levels.push_back(std::move(*level));
    }
    return true;
}

bool ReadGroup(const json& entry, std::size_t group, BonusLevelComponent& out) {
    if (!entry.is_object()) return Fail(group, "not an object");
    const auto headers = entry.find("levelHeader");
    const auto ids = entry.find("levels");
    if (headers == entry.end() || !IsTextList(*headers)) return Fail(group, "\"levelHeader\" must be a list of captions");
    if (ids == entry.end() || !IsTextList(*ids) || ids->empty()) return Fail(group, "\"levels\" must list level ids");
    // Surplus captions are accepted: three captions for two levels pass, two for three fail, so
    // caption k exists for every level k.
    if (headers->size() < ids->size()) return Fail(group, "every level needs its caption in \"levelHeader\"");
    out.levelHeader = headers->get<std::vector<std::string>>();
    return ReadPicture(entry, "complete", group, out.complete) && ReadPicture(entry, "shaded", group, out.shaded) &&
           ReadLevels(*ids, group, out.Level);
}

}  // namespace

std::optional<BonusLevel> BonusLevel::FromJson(const json& document) {
    const auto groups = document.is_object() ? document.find("bonusLevels") : document.end();
    if (!document.is_object() || !HasKind(document, kKind) || groups == document.end() ||
        !groups->is_array() || groups->empty()) {
        engine::Log::Error("Bonus levels: the document needs \"kind\": \"{0}\" and a non-empty \"bonusLevels\" list", kKind);
        return std::nullopt;
    }
    BonusLevel asset;
    for (std::size_t i = 0; i < groups->size(); ++i) {
        BonusLevelComponent group;
        if (!ReadGroup((*groups)[i], i, group)) return std::nullopt;
        asset.bonusLevels.push_back(std::move(group));
    }
    return asset;
}

std::optional<BonusLevel> BonusLevel::Load(std::string_view resourcePath) {
    auto document = engine::Resources::LoadTemplate(resourcePath);
    if (!document) return std::nullopt;
    return FromJson(document->data);
}

// The list must not be empty, as its size is the divisor. With three groups, position -1 gives -1
// + 3 = 2, the last group, and position 4 gives 1 + 3 = 4, then 1.
const BonusLevelComponent& BonusLevel::GroupAt(int64_t position) const {
    const int64_t count = static_cast<int64_t>(bonusLevels.size());
    return bonusLevels[static_cast<std::size_t>((position % count + count) % count)];
}
