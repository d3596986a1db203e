#pragma once
// A polyline through its positions, with a width and a colour blended from start to end.
//
// Every change of the positions counts a revision and remembers the lowest index it touched, so a
// drawer that keeps a mesh of the line can ask which positions are still as it saw them and extend its
// mesh instead of rebuilding it (a stroke grows by one position a frame).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer();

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

    // Never the same for two lines of one run, even when one is made where another was freed.
    uint64_t serial() const { return serial_; }
    uint64_t revision() const { return revision_; }
    // The lowest index whose position may differ from what it was at `revision`: positionCount() when
    // nothing changed since, 0 when that revision is too old to tell.
    int FirstChangedSince(uint64_t revision) const;

    Vector3 WorldPosition(int index) const;
    // At t = 0 .. 1 along the line (the backend chooses how t follows the positions).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    Rect bounds() const override;

private:
    static constexpr std::size_t kRememberedChanges = 16;

    bool CheckIndex(int index, const char* operation) const;
    void Changed(int firstIndex);

    std::vector<Vector3> positions_;
    uint64_t serial_;
    uint64_t revision_ = 0;
    std::array<int, kRememberedChanges> changedFrom_{};  // by revision, modulo the size
};

}  // namespace engine
