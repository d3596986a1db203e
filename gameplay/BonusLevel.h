#pragma once
// The bonus level groups, authored in one document (resources/Levels/BonusLevels.json):
//
//   {"kind": "BonusLevels",
//    "bonusLevels": [{"levelHeader": ["Sea life", "Sea life II"],     captions; entry 0 is the group's
//                     "complete": "Levels/Groups/Sea_complete",       the finished picture
//                     "shaded": "Levels/Groups/Sea_shaded",           the same, shaded
//                     "levels": ["B1", "B2"]}, ...]}                  ids in "Levels/BonusLevels", in play order
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"

struct BonusLevelComponent {
    std::vector<std::string> levelHeader;  // entry k captions the group's k-th level
    std::shared_ptr<const engine::Sprite> complete;
    std::shared_ptr<const engine::Sprite> shaded;
    std::vector<engine::Template> Level;  // each template's name is its id
};

class BonusLevel {
public:
    static constexpr const char* kDocument = "Levels/BonusLevels";
    static constexpr const char* kLevelFolder = "Levels\\BonusLevels\\";

    std::vector<BonusLevelComponent> bonusLevels;

    // The group at `position` counted round the list, also for a negative one (asking for the group earned
    // last before any was earned), where a plain remainder would point before the first group.
    const BonusLevelComponent& GroupAt(int64_t position) const;

    // Every group with its pictures and level templates; nullopt with an error line when the document is
    // malformed, names a missing picture or template, lacks a caption for a level or has no group.
    static std::optional<BonusLevel> FromJson(const nlohmann::json& document);
    static std::optional<BonusLevel> Load(std::string_view resourcePath = kDocument);
};
