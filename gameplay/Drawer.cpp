/*
 * Runs a stroke from press to release, advanced by one Draw per Update. A press makes CreateBrush
 * instantiate the brush template under this object, TakeSample then extends the line and raises
 * OnDraw while the pointer is held, and EndStroke closes it. Clear may come in the middle of a
 * stroke, so AddPoint, IsEmpty and EndStroke reach the line through CurrentLine, which stops
 * returning it from the next frame on. Nothing is drawn unless Enabled is set and there is a
 * camera.
 */
#include "gameplay/Drawer.h"

#include "gameplay/TemplateValues.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

constexpr int kPrimaryPointer = 0;
constexpr int kBrushPositions = 2;

// Each member is optional: an absent one leaves the line's own value in place, while a malformed
// one makes the build fail.
bool BuildBrush(engine::GameObject& object, const nlohmann::json& data) {
    auto* line = object.AddComponent<engine::LineRenderer>();
    line->SetPositionCount(kBrushPositions);
    if (const auto width = data.find("width"); width != data.end()) {
        const auto value = TemplateValues::Float(*width);
        if (!value || *value <= 0.0f) {
            engine::Log::Error("Brush template {0}: \"width\" must be a positive number", object.name());
            return false;
        }
        line->startWidth = line->endWidth = *value;
    }
    if (const auto color = data.find("color"); color != data.end()) {
        const auto parsed = TemplateValues::Colour(*color);
        if (!parsed) {
            engine::Log::Error("Brush template {0}: \"color\" must be [r, g, b] or [r, g, b, a]", object.name());
            return false;
        }
        line->startColor = line->endColor = *parsed;
    }
    if (const auto layer = data.find("sortingLayer"); layer != data.end()) {
        if (!layer->is_string()) {
            engine::Log::Error("Brush template {0}: \"sortingLayer\" must be a name", object.name());
            return false;
        }
        line->sortingLayerName = layer->get<std::string>();
    }
    if (const auto order = data.find("sortingOrder"); order != data.end()) {
        if (!order->is_number_integer()) {
            engine::Log::Error("Brush template {0}: \"sortingOrder\" must be an integer", object.name());
            return false;
        }
        line->sortingOrder = order->get<int>();
    }
    return true;
}

}  // namespace

void Drawer::RegisterBrushTemplate() { engine::TemplateFactory::Register("Brush", BuildBrush); }

void Drawer::Start() {
    if (!cam) engine::Log::Error("Drawer '{0}' has no camera; strokes are not captured", name());
}

engine::LineRenderer* Drawer::CurrentLine() const {
    // After a Clear in frame 10 the line is still returned during frame 10. From frame 11 the
    // answer is null, though `lineRenderer` itself stays set and must not be followed.
    if (currentLineRemovedInFrame_ && *currentLineRemovedInFrame_ < engine::Time::FrameCount()) return nullptr;
    return lineRenderer;
}

bool Drawer::IsEmpty() const {
    const engine::LineRenderer* line = CurrentLine();
    // A line has 2 positions after the press, 3 after the first accepted sample and 4 after the
    // second, when it stops counting as empty.
    return !line || line->positionCount() < kNonEmptyPositions;
}

engine::Vector3 Drawer::PointerInWorld() const { return cam->ScreenToWorldPoint(engine::Input::mousePosition()); }

void Drawer::Draw() {
    if (!Enabled || !cam) return;
    if (engine::Input::GetMouseButtonDown(kPrimaryPointer)) {
        CreateBrush();
        const engine::Vector3 pressed = PointerInWorld();
        OnBeginDraw.Invoke({pressed.x, pressed.y});
    }
    if (!engine::Input::GetMouseButton(kPrimaryPointer)) {
        // Where the finger lifts is the stroke's last sample: a quick lift moves and releases in one frame.
        if (engine::Input::GetMouseButtonUp(kPrimaryPointer) && CurrentLine()) TakeSample();
        EndStroke();
        return;
    }
    TakeSample();
}

void Drawer::TakeSample() {
    const engine::Vector3 world = PointerInWorld();
    const float dx = world.x - CurrentPosition.x;
    const float dy = world.y - CurrentPosition.y;
    // Comparing squares saves a square root. A move of 0.000005 along one axis gives 2.5e-11 and
    // is dropped, while 0.003 by 0.004 gives 2.5e-5 and is kept.
    if (dx * dx + dy * dy < kRepeatDistanceSquared) return;
    AddPoint({world.x, world.y});
    CurrentPosition = LastPosition = {world.x, world.y};
    OnDraw.Invoke(CurrentPosition);
}

void Drawer::EndStroke() {
    if (CurrentLine()) OnEndDraw.Invoke(LastPosition);  // the callbacks may still read IsEmpty
    lineRenderer = nullptr;
    currentLineRemovedInFrame_.reset();
}

void Drawer::CreateBrush() {
    engine::GameObject* object = engine::TemplateFactory::Instantiate(brush, gameObject().scene(), &gameObject());
    lineRenderer = object ? object->GetComponent<engine::LineRenderer>() : nullptr;
    currentLineRemovedInFrame_.reset();
    if (!lineRenderer) {
        engine::Log::Error("Drawer '{0}': the brush template makes no line", name());
        return;
    }
    renderers.push_back(lineRenderer);
    // Both positions the template came with are moved to the press point, so the line starts with
    // no length. This needs `cam`, which Draw has checked before calling.
    const engine::Vector3 p = PointerInWorld();
    lineRenderer->SetPosition(0, p);
    lineRenderer->SetPosition(1, p);
}

void Drawer::AddPoint(engine::Vector2 position) {
    engine::LineRenderer* line = CurrentLine();
    if (!line) return;
    const int count = line->positionCount() + 1;
    line->SetPositionCount(count);
    line->SetPosition(count - 1, {position.x, position.y, 0.0f});
}

void Drawer::Clear() {
    for (engine::LineRenderer* line : renderers) {
        // The frame is noted and `lineRenderer` is kept, so callbacks later in this frame can
        // still ask IsEmpty about the stroke.
        if (line == lineRenderer) currentLineRemovedInFrame_ = engine::Time::FrameCount();
        engine::GameObject::Destroy(&line->gameObject());
    }
    // Forgetting the lines keeps a second Clear from destroying them again or moving the noted
    // frame forward.
    renderers.clear();
}
