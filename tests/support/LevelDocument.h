#pragma once
// Level templates written in tests: the shipped pictures of the first level, and the points, draw area
// and completion animation a test asks for.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

namespace testsupport {

struct LevelDocument {
    struct PointSpec {
        engine::Vector2 position;
        bool optional = false;
        float rangeMultiplier = 1.0f;
        bool active = true;
    };

    std::vector<PointSpec> points;
    std::vector<engine::Vector2> drawArea;
    float correctRangeMultiplier = 1.0f;
    nlohmann::json animation = nullptr;  // null, {"clip": ...} or {"queue": [...]}

    static std::vector<engine::Vector2> Square(float half) {
        return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    }
    // A clip of the animation clip's JSON form with a scale track, so it has something to play.
    static nlohmann::json Clip(const std::string& name, float length, const std::string& wrapMode) {
        return {{"name", name},
                {"length", length},
                {"wrapMode", wrapMode},
                {"curves", {{{"path", ""}, {"property", "localScale.x"},
                             {"keys", {{{"time", 0}, {"value", 1}}, {{"time", length}, {"value", 1.1}}}}}}}};
    }

    nlohmann::json Json() const {
        nlohmann::json ps = nlohmann::json::array();
        for (const PointSpec& p : points) {
            ps.push_back({{"position", {p.position.x, p.position.y}},
                          {"optional", p.optional},
                          {"rangeMultiplier", p.rangeMultiplier},
                          {"active", p.active}});
        }
        nlohmann::json area = nlohmann::json::array();
        for (engine::Vector2 v : drawArea) area.push_back({v.x, v.y});
        return {{"kind", "Level"},
                {"correctRangeMultiplier", correctRangeMultiplier},
                {"begin", {{"sprite", "Levels/Figures/L1_begin"}, {"pixelsPerUnit", 64}}},
                {"complete", {{"sprite", "Levels/Figures/L1_complete"}, {"pixelsPerUnit", 64}, {"animation", animation}}},
                {"points", ps},
                {"drawArea", area}};
    }
    engine::Template Template(const std::string& name = "Test") const { return {name, "Levels/" + name, Json()}; }
};

}  // namespace testsupport
