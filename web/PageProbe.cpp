// What a script on the page (the page glue, the browser test) may ask the running game: where a named
// control is, the current level's solving stroke, which screens are open and how many levels are solved. Positions are screen pixels with the
// origin at the bottom left, as the game's pointer sees them; the page turns them into its own.
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/GameProbe.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"

namespace {

using nlohmann::json;

json Point(float x, float y) { return json::array({x, y}); }

// The answer stays valid until the next call.
const char* Answer(const json& answer) {
    static std::string text;
    text = answer.dump();
    return text.c_str();
}

}  // namespace

extern "C" {

// {"screen": [w, h], "level": "...", "screens": [...], "solve": [[x, y], ...] or null}
EMSCRIPTEN_KEEPALIVE const char* penstroke_probe() {
    const GameProbe& probe = GameProbe::Instance();
    json answer = {{"screen", Point(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()))},
                   {"scene", engine::Engine::Get().scenes().ActiveSceneName()},
                   {"level", probe.currentLevel ? probe.currentLevel() : ""},
                   {"screens", probe.activeScreens ? probe.activeScreens() : std::vector<std::string>{}},
                   {"solve", nullptr}};
    engine::Camera* camera = engine::Camera::main();
    if (auto path = probe.solvePath ? probe.solvePath() : std::nullopt; path && camera) {
        json points = json::array();
        for (const engine::Vector2& world : *path) {
            const engine::Vector3 screen = camera->WorldToScreenPoint(world);
            points.push_back(Point(screen.x, screen.y));
        }
        answer["solve"] = std::move(points);
    }
    return Answer(answer);
}

// The centre of the active control of that object name, or null.
EMSCRIPTEN_KEEPALIVE const char* penstroke_locate(const char* objectName) {
    engine::GameObject* object = engine::Engine::Get().scene().Find(objectName);
    auto* rect = object && object->activeInHierarchy() ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return Answer(nullptr);
    const engine::Rect r = rect->ScreenRect();
    return Answer(Point(r.x + r.width / 2, r.y + r.height / 2));
}

// Regular levels solved since installation (the page asks the browser to keep its storage after the first).
EMSCRIPTEN_KEEPALIVE int penstroke_levels_solved() { return engine::Prefs().GetInt(PrefsKeys::CompletedLevels); }
}
