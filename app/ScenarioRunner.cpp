/*
 * Plays a JSON list of actions against the running engine by setting the pointer, focus, pause,
 * network and clock and stepping frames through the backend. Load stores the list; Run hands the
 * actions in turn to Play, which checks their shape, and on to Dispatch, which checks the value
 * and carries it out. A failed action makes the final result false but does not stop the run,
 * whereas a closed window does. Strokes are given in world units and placed through the main
 * camera, "solve" takes its path from the GameProbe, and "until" watches the log.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/GameProbe.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Selectable.h"

using engine::Log;
using engine::Vector2;
using nlohmann::json;

namespace {

// How long an "until" waits when its action gives no time-out.
constexpr double kDefaultUntilSeconds = 10.0;
// The most game time one action may step through: a longer one is a mistake (a wait of 1e9 seconds
// would never end), not a wish.
constexpr double kLongestActionSeconds = 3600.0;

// Wants exactly two numbers, and turns away one too large for a float, such as 1e39. `out` may
// already be written when this returns false, so callers use it only on true.
bool ReadPoint(const json& value, Vector2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// Whether the segment from a to b (viewport coordinates) meets the unit square, the camera's view
// (Liang-Barsky clipping).
bool MeetsView(Vector2 a, Vector2 b) {
    // `enter` and `leave` bound the part of the segment still inside, as fractions of the way from
    // a to b. From (-1, 0.5) to (1, 0.5) the left edge raises enter to 0.5 and leave stays 1, so
    // it meets the view; from (-1, 0.5) to (-0.5, 0.5) enter becomes 2, past leave, and it does
    // not.
    float enter = 0.0f;
    float leave = 1.0f;
    const Vector2 d = b - a;
    const float p[] = {-d.x, d.x, -d.y, d.y};
    const float q[] = {a.x, 1.0f - a.x, a.y, 1.0f - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so no division is possible and only its side
        // counts. With a equal to b all four edges end up here, which turns the test into "is this
        // point in view".
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        // A negative p means the segment heads inward across this edge and can only start later; a
        // positive one means it heads outward and can only end sooner.
        if (p[i] < 0.0f) enter = std::max(enter, t); else leave = std::min(leave, t);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

bool ScenarioRunner::Load(std::string_view text) {
    auto document = engine::ParseJson(text, "scenario");
    if (!document) return false;
    if (!document->is_object() || !document->contains("actions") || !(*document)["actions"].is_array()) {
        Log::Error("Scenario: expected an object with an \"actions\" array");
        return false;
    }
    // Reached only with a proper array; a failed load leaves the earlier actions in place.
    actions_ = std::move((*document)["actions"]);
    // A scenario that starts by switching the network holds it from the first frame on, before the
    // first scene sends anything; the action still takes its frame when it is played.
    if (!actions_.empty() && actions_[0].is_object() && actions_[0].size() == 1 && actions_[0].contains("network") &&
        actions_[0]["network"].is_boolean()) {
        engine_.web().SetNetworkEnabled(actions_[0]["network"].get<bool>());
    }
    return true;
}

bool ScenarioRunner::Run() {
    bool allGood = true;
    // The index is a member because the out-of-view warning names the action being played.
    for (current_ = 0; current_ < actions_.size(); ++current_) {
        if (backend_.closed()) {
            Log::Warning("Scenario: the window was closed before action {0}", current_ + 1);
            return false;
        }
        // Play stands on the left of && so that it still runs after an earlier failure.
        allGood = Play(current_, actions_[current_]) && allGood;
    }
    return allGood;
}

bool ScenarioRunner::Play(std::size_t index, const json& action) {
    // Only "until" has a second member, its time-out.
    const bool until = action.is_object() && action.contains("until");
    // A time-out on another verb is refused: {"press": [0, 0], "timeout": 5} has two members where
    // one is expected.
    const std::size_t members = until && action.contains("timeout") ? 2 : 1;
    if (!action.is_object() || action.size() != members) {
        Log::Error("Scenario action {0}: expected an object with one member", index + 1);
        // Dispatch is never reached on this path, so the action's frame is taken here.
        backend_.Step();
        return false;
    }
    // The first key will not do for "until": the JSON object keeps its keys sorted, and "timeout"
    // comes before "until". For the others the size check above guarantees that begin() exists.
    const std::string verb = until ? "until" : action.begin().key();
    if (Dispatch(verb, action)) return true;
    Log::Error("Scenario action {0} ({1}) failed", index + 1, verb);
    return false;
}

bool ScenarioRunner::Dispatch(const std::string& verb, const json& action) {
    // Returns false so that a branch can report, step and leave in one return statement.
    auto fail = [this](const std::string& why) {
        Log::Error("Scenario: {0}", why);
        backend_.Step();  // every action takes a frame, even one that failed
        return false;
    };
    const json& value = action.at(verb);
    Vector2 point;
    if (verb == "frames" || verb == "wait") {
        if (!value.is_number() || value.get<double>() < 0) return fail(verb + " needs a number of at least 0");
        const double amount = value.get<double>();
        // A frame count is rounded down and a time is rounded up: "frames" 2.7 gives 2, while
        // "wait" 0.51 at 60 steps a second gives 30.6, so 31.
        const double frames = verb == "frames" ? std::floor(amount) : FramesIn(amount);
        // Tested as a double before the cast below, because a huge value does not fit an int.
        if (!WithinAnHour(frames)) return fail(fmt::format("{0} {1} is more than an hour of game time", verb, amount));
        // An amount of 0 still steps once, as each action takes a frame.
        backend_.Steps(std::max(1, static_cast<int>(frames)));
        return true;
    }
    if (verb == "press") return ReadPoint(value, point) ? Press(point) : fail("press needs [x, y]");
    if (verb == "move") return ReadPoint(value, point) ? Move(point) : fail("move needs [x, y]");
    if (verb == "release") return Release();
    if (verb == "stroke") {
        std::vector<Vector2> path;
        if (!value.is_array() || value.empty()) return fail("stroke needs [[x, y], ...]");
        // The whole path is read before the pointer moves, so one bad point means that nothing is
        // drawn.
        for (const json& p : value) {
            if (!ReadPoint(p, point)) return fail("stroke needs [[x, y], ...]");
            path.push_back(point);
        }
        return Stroke(path);
    }
    if (verb == "solve") return Solve();
    if (verb == "tap") return value.is_string() ? Tap(value.get<std::string>()) : fail("tap needs an object name");
    if (verb == "until") {
        if (!value.is_string() || value.get<std::string>().empty()) return fail("until needs the text of a log line");
        const json timeout = action.value("timeout", json(kDefaultUntilSeconds));
        // Written as a negated >= so that a value that is not a number would fail as well.
        if (!timeout.is_number() || !(timeout.get<double>() >= 0)) return fail("until's timeout needs a number of at least 0");
        if (!WithinAnHour(FramesIn(timeout.get<double>()))) {
            return fail(fmt::format("until's timeout {0} is more than an hour of game time", timeout.get<double>()));
        }
        return Until(value.get<std::string>(), timeout.get<double>());
    }
    if (verb == "focus" || verb == "pause" || verb == "network") {
        if (!value.is_boolean()) return fail(verb + " needs true or false");
        const bool on = value.get<bool>();
        if (verb == "focus") engine_.SetFocused(on);
        if (verb == "pause") engine_.SetPaused(on);
        if (verb == "network") engine_.web().SetNetworkEnabled(on);
        // The step comes after the switch, so the action's own frame already runs in the new
        // state.
        backend_.Step();
        return true;
    }
    if (verb == "clock") {
        if (!value.is_number()) return fail("clock needs a number of seconds");
        backend_.AdvanceClock(value.get<double>());
        backend_.Step();
        return true;
    }
    return fail("unknown action \"" + verb + "\"");
}

// The small slack keeps a whole number of steps from rounding up to one more.
double ScenarioRunner::FramesIn(double seconds) const { return std::ceil(seconds / backend_.step() - 1e-6); }

// The limit depends on the step: at 60 steps a second it is 216000 frames, for "frames" as well as
// for "wait".
bool ScenarioRunner::WithinAnHour(double frames) const {
    // Counted as a wait counts its frames, so that a wait of exactly an hour passes at any step.
    return frames <= FramesIn(kLongestActionSeconds);
}

bool ScenarioRunner::ToScreen(Vector2 world, Vector2& screen) const {
    // Looked up on each call, so a stroke after a scene change uses the camera that is main by
    // then. Without one, `screen` stays untouched.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        Log::Error("Scenario: no camera in the scene to place the pointer");
        return false;
    }
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    screen = {s.x, s.y};
    return true;
}

// A press and a move both hold the pointer down at a point; only the pointer's state before the
// call sets them apart.
bool ScenarioRunner::Press(Vector2 world) { return HoldAt(world); }

bool ScenarioRunner::Move(Vector2 world) { return HoldAt(world); }

bool ScenarioRunner::HoldAt(Vector2 world) {
    Vector2 screen;
    const bool placed = ToScreen(world, screen);
    // Without a camera the pointer stays as it was, but the frame is still taken.
    if (placed) backend_.SetPointer(true, screen);
    backend_.Step();
    return placed;
}

bool ScenarioRunner::Release() {
    // Lifts the pointer where it last was, so a stroke ends on its final point.
    backend_.SetPointer(false, backend_.pointerPosition());
    backend_.Step();
    return true;
}

// The path must not be empty; Dispatch and Solve both refuse an empty one beforehand. Each point
// takes a frame and the release one more, so four points take five frames.
bool ScenarioRunner::Stroke(const std::vector<Vector2>& path) {
    WarnWhenOutOfView(path);
    bool ok = Press(path.front());
    for (std::size_t i = 1; i < path.size() && ok; ++i) ok = Move(path[i]);
    // Release stands first so that it runs even when a move failed; otherwise the pointer would
    // stay down into the next action.
    return Release() && ok;
}

// Scenario points are world units of the game camera; a stroke written in pixels lands far outside the
// view and would otherwise do nothing without a word.
void ScenarioRunner::WarnWhenOutOfView(const std::vector<Vector2>& path) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || path.empty()) return;
    auto view = [camera](Vector2 world) { return Vector2(camera->WorldToViewportPoint(world)); };
    Vector2 from = view(path.front());
    if (MeetsView(from, from)) return;
    // Tests the pieces between points and not just the points, since a stroke from (-1, 0.5) to
    // (2, 0.5) in viewport terms crosses the view with both ends outside. One piece in view is
    // enough to keep quiet, and the stroke is played either way.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vector2 to = view(path[i]);
        if (MeetsView(from, to)) return;
        from = to;
    }
    // The view's lower left and upper right corners, turned back into world units to give the
    // author the usable range.
    const engine::Vector3 low = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 high = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
    Log::Warning("Scenario action {0}: the stroke never touches the visible world (x {1:.2f} to {2:.2f}, y {3:.2f} to "
                 "{4:.2f}); stroke points are world units of the game camera, not pixels",
                 current_ + 1, low.x, high.x, low.y, high.y);
}

bool ScenarioRunner::Solve() {
    const GameProbe& probe = GameProbe::Instance();
    // Calling an empty std::function throws, so the probe is tested first; it is empty while no
    // game scene has filled it.
    std::optional<std::vector<Vector2>> path = probe.solvePath ? probe.solvePath() : std::nullopt;
    if (!path || path->empty()) {
        Log::Error("Scenario: solve needs a level in play, and none is");
        backend_.Step();
        return false;
    }
    return Stroke(*path);
}

bool ScenarioRunner::Until(const std::string& text, double timeoutSeconds) {
    const double frames = FramesIn(timeoutSeconds);
    // A time-out of 0 still looks at one frame. The cap keeps the cast within an int, whatever a
    // caller passes.
    const int limit = std::max(1, static_cast<int>(std::min(frames, 1e7)));
    // Taken before the first step, so lines already written by earlier actions do not count.
    uint64_t mark = Log::WrittenCount();
    // Closing the window ends the wait early and counts as a failure, with the same message as
    // running out of time.
    for (int frame = 0; frame < limit && !backend_.closed(); ++frame) {
        backend_.Step();
        for (const engine::LogEntry& line : Log::CapturedSince(mark)) {
            if (line.text.find(text) != std::string::npos) return true;
        }
    }
    Log::Error("Scenario: no log line containing \"{0}\" within {1} s", text, timeoutSeconds);
    return false;
}

bool ScenarioRunner::Tap(const std::string& objectName) {
    engine::GameObject* object = engine_.scene().Find(objectName);
    // Both parts are required: the selectable shows that the object is a control, the rectangle
    // tells where to press.
    auto* control = object ? object->GetComponent<engine::Selectable>() : nullptr;  // a button or a toggle
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!control || !rect) {
        Log::Error("Scenario: tap found no active interface button or toggle named \"{0}\"", objectName);
        backend_.Step();
        return false;
    }
    // Through the real input path: press and release over the control's centre.
    const engine::Rect r = rect->ScreenRect();
    // Already in screen coordinates, so it bypasses ToScreen and needs no camera: a rectangle at x
    // 100 and 80 wide is pressed at 140.
    const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    backend_.SetPointer(true, centre);
    // Press and release each get their own frame, because set within one frame the press would be
    // overwritten before a step could see it. The result says only that the pointer was played,
    // not that the control reacted.
    backend_.Step();
    backend_.SetPointer(false, centre);
    backend_.Step();
    return true;
}
