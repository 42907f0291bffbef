#pragma once
// Cubic Bézier paths: a chain of segments measured along their length, with a point and a
// direction at any distance; past either end the path loops, turns back or stops.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace engine {

enum class EndOfPathInstruction { Loop, Reverse, Stop };

class BezierPath {
public:
    BezierPath() = default;
    // Control points: anchor, handle, handle, anchor, handle, handle, anchor... (3n + 1 of
    // them). A closed path takes 3n: its last two handles lead back to the first anchor.
    // Points left over at the end are dropped.
    explicit BezierPath(std::vector<Vector3> points, bool closed = false);
    // A smooth path through the anchors, its handles set from the neighbouring anchors.
    static BezierPath Through(const std::vector<Vector3>& anchors, bool closed = false);

    const std::vector<Vector3>& points() const { return points_; }
    bool isClosed() const { return closed_; }
    int segmentCount() const { return segments_; }
    float length() const { return length_; }

    // Distances beyond [0, length] are taken back into it by the end rule: Loop wraps
    // around, Reverse goes back and forth, Stop holds at the end reached.
    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Unit tangent of the path there (pointing along the path, from its start to its end).
    Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // The same with a time 0..1 over the whole length.
    Vector3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const {
        return GetPointAtDistance(t * length_, end);
    }

    // Point and derivative of segment `i` at parameter u in 0..1.
    Vector3 SegmentPoint(int i, float u) const;
    Vector3 SegmentDerivative(int i, float u) const;

private:
    float wrap(float distance, EndOfPathInstruction end) const;
    void locate(float distance, int& segment, float& u) const;
    const Vector3& control(int i) const { return points_[static_cast<std::size_t>(i) % points_.size()]; }

    std::vector<Vector3> points_;
    bool closed_ = false;
    int segments_ = 0;
    float length_ = 0;
    std::vector<float> table_;   // length travelled at each sample, kSamples + 1 per segment
};

// A path placed in the scene: its points are in the object's frame; the answers are in
// world space.
class PathCreator : public Component {
public:
    BezierPath path;

    float length() const;
    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
};

}  // namespace engine
