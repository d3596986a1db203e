#pragma once
// A polyline through its positions, with a width and a colour blended from start to end.
#include <span>
#include <vector>

#include "platform/engine/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor;
    Color endColor;
    bool useWorldSpace = true;  // false: positions are local to the object's transform

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds positions at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    // An index outside 0 .. positionCount - 1 is an error: logged, nothing changes (GetPosition gives 0).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return positions_; }

    Vector3 WorldPosition(int index) const;
    // At t = 0 .. 1 along the line (the backend chooses how t follows the positions).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    Rect bounds() const override;

private:
    bool CheckIndex(int index, const char* operation) const;
    std::vector<Vector3> positions_;
};

}  // namespace engine
