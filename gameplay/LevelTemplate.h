#pragma once
// The level template format, one JSON document per level ("Levels/<id>", "Levels/BonusLevels/<id>"):
//
//   {"kind": "Level",
//    "correctRangeMultiplier": 1.0,                 level-wide factor on the catch radius (default 1)
//    "checkPointsColor": [r, g, b, a],              optional
//    "sortTutorialAlongCurve": true,                optional (default true)
//    "begin":    {"sprite": "Levels/Figures/L1_begin", "pixelsPerUnit": 64, "position": [x, y]},
//    "complete": {"sprite": "Levels/Figures/L1_complete", "pixelsPerUnit": 64, "animation": ...},
//    "points":   [{"position": [x, y], "optional": false, "rangeMultiplier": 1.0, "active": true}, ...],
//    "drawArea": [[x, y], ...]}                     the draw area's ring, in order (may be empty: no limit)
//
// "pixelsPerUnit" (default 100) and "position" (default [0, 0]) of a picture are optional. The completion
// "animation" is absent or null (none), {"clip": <clip>} (played whenever the solved figure is shown) or
// {"queue": [{"clip": <clip or null>, "mode": "StopSameLayer" | "StopAll"}, ...]}, each <clip> in the
// animation clip's JSON form, its tracks addressing the figure itself with the path "".
//
// Object tree: <id> (Level) → begin → figure (SpriteRenderer); complete → figure (SpriteRenderer, Animation
// and possibly AnimationQueue); points → Point1 .. (Point; children rend and rendSecong, SpriteRenderers);
// wrongPoints → WrongPoint1 .. (Point of type Wrong).
#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
}

class LevelTemplate {
public:
    static constexpr const char* kKind = "Level";
    static constexpr const char* kPointSprite = "Levels/Point";
    static constexpr float kPointPixelsPerUnit = 160.0f;
    static constexpr float kRimScale = 1.3f;  // the black rim behind the marker

    // Registers the builder of the "Level" templates with the template factory.
    static void Register();
    // Fills a fresh object from the document; false, after an error line naming the template, when it is
    // malformed (the factory then removes the half-built object).
    static bool Build(engine::GameObject& root, const nlohmann::json& data);
};
