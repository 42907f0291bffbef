/*
 * Turns a chain of cubic segments into a path that can be asked for a point or direction by
 * distance travelled. The constructor trims the control points, then samples every segment and
 * records the running length in one table. A query first brings its distance into the path's range
 * with wrap(), then locate() searches the table for the segment and its parameter u, and the
 * segment's formula gives the answer. PathCreator does the same for a path on a scene object,
 * converting between world and path distances by the object's scale.
 */
#include "engine/physics/bezier_path.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"

namespace engine {

namespace {
constexpr int kSamples = 128;   // per segment, for the length table
}

BezierPath::BezierPath(std::vector<Vector3> points, bool closed) : points_(std::move(points)), closed_(closed) {
    int n = static_cast<int>(points_.size());
    // A closed path needs no final anchor, as its last segment ends on the first point. Eight
    // points make 2 segments either way: 7 are kept when open, 6 when closed.
    segments_ = closed_ ? n / 3 : (n - 1) / 3;
    if (segments_ < 1) {
        segments_ = 0;
        closed_ = false;
        // Too few points for a segment leave a single point, which every position query then
        // returns; the length stays 0.
        if (n > 1) points_.resize(1);
    } else {
        points_.resize(static_cast<std::size_t>(closed_ ? segments_ * 3 : segments_ * 3 + 1));
    }
    table_.assign(static_cast<std::size_t>(segments_) * (kSamples + 1), 0.0f);
    float total = 0;
    for (int s = 0; s < segments_; ++s) {
        Vector3 prev = SegmentPoint(s, 0);
        table_[static_cast<std::size_t>(s) * (kSamples + 1)] = total;
        for (int k = 1; k <= kSamples; ++k) {
            Vector3 p = SegmentPoint(s, static_cast<float>(k) / kSamples);
            // The length is a sum of straight chords, so on a curve it comes out very slightly
            // short.
            total += glm::length(p - prev);
            prev = p;
            table_[static_cast<std::size_t>(s) * (kSamples + 1) + k] = total;
        }
    }
    length_ = total;
}

BezierPath BezierPath::Through(const std::vector<Vector3>& anchors, bool closed) {
    int n = static_cast<int>(anchors.size());
    if (n < 2) return BezierPath(anchors, false);
    // Closing two anchors would make both neighbours of each the same point, and the handles would
    // collapse onto the anchors.
    if (n == 2) closed = false;
    // Wraps the index both ways: with 4 anchors, -1 gives 3 and 4 gives 0.
    auto at = [&](int i) { return anchors[static_cast<std::size_t>((i % n + n) % n)]; };
    std::vector<Vector3> pts;
    int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
        Vector3 a = at(i), b = at(i + 1);
        // Handles along the chord of the neighbours, a third of the way to the next anchor.
        Vector3 ta = (closed || i > 0) ? (b - at(i - 1)) * 0.5f : (b - a);
        // The next segment computes the same tangent for its start, so the two meet without a
        // kink. For open anchors at x = 0, 3, 6 the first segment gets handles at 1 and 2.
        Vector3 tb = (closed || i + 2 < n) ? (at(i + 2) - a) * 0.5f : (b - a);
        pts.push_back(a);
        pts.push_back(a + ta / 3.0f);
        pts.push_back(b - tb / 3.0f);
    }
    if (!closed) pts.push_back(anchors.back());
    return BezierPath(std::move(pts), closed);
}

Vector3 BezierPath::SegmentPoint(int i, float u) const {
    if (segments_ == 0) return points_.empty() ? Vector3(0) : points_[0];
    // For the last segment of a closed path, the index 3 * i + 3 wraps round to the first point.
    const Vector3 &a = control(3 * i), &b = control(3 * i + 1), &c = control(3 * i + 2), &d = control(3 * i + 3);
    float v = 1 - u;
    return v * v * v * a + 3 * v * v * u * b + 3 * v * u * u * c + u * u * u * d;
}

Vector3 BezierPath::SegmentDerivative(int i, float u) const {
    if (segments_ == 0) return Vector3(0);
    const Vector3 &a = control(3 * i), &b = control(3 * i + 1), &c = control(3 * i + 2), &d = control(3 * i + 3);
    float v = 1 - u;
    return 3 * v * v * (b - a) + 6 * v * u * (c - b) + 3 * u * u * (d - c);
}

// With length 10, Loop takes 23 to 3 and -3 to 7, and exactly 10 back to 0; Reverse takes 13 to 7
// and -3 to 3. An empty path or a distance that is not finite gives 0.
float BezierPath::wrap(float d, EndOfPathInstruction end) const {
    if (!(length_ > 0) || !std::isfinite(d)) return 0;
    switch (end) {
        case EndOfPathInstruction::Loop: {
            float m = std::fmod(d, length_);
            return m < 0 ? m + length_ : m;
        }
        case EndOfPathInstruction::Reverse: {
            float m = std::fmod(d, 2 * length_);
            if (m < 0) m += 2 * length_;
            return m > length_ ? 2 * length_ - m : m;
        }
        case EndOfPathInstruction::Stop: return std::clamp(d, 0.0f, length_);
    }
    return 0;
}

// Needs at least one segment, which the callers check: an empty table has no entry to step back
// to.
void BezierPath::locate(float d, int& segment, float& u) const {
    auto it = std::upper_bound(table_.begin(), table_.end(), d);
    std::size_t idx = it == table_.begin() ? 0 : static_cast<std::size_t>(it - table_.begin()) - 1;
    // At the full length the search runs off the end. Stepping back to the last interval leaves a
    // sample after it to interpolate to, and u comes out as 1.
    idx = std::min(idx, table_.size() - 2);
    segment = static_cast<int>(idx / (kSamples + 1));
    int k = static_cast<int>(idx % (kSamples + 1));
    if (k == kSamples) {   // the last sample of a segment is the first of the next
        if (segment + 1 < segments_) {
            ++segment;
            k = 0;
        } else {
            k = kSamples - 1;
        }
    }
    std::size_t base = static_cast<std::size_t>(segment) * (kSamples + 1);
    float l0 = table_[base + k], l1 = table_[base + k + 1];
    // Linear between two samples: halfway from sample 63 to 64, u is 63.5 / 128. Coinciding
    // samples would divide by zero, so they give 0.
    float f = l1 > l0 ? std::clamp((d - l0) / (l1 - l0), 0.0f, 1.0f) : 0.0f;
    u = (static_cast<float>(k) + f) / kSamples;
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    if (segments_ == 0) return points_.empty() ? Vector3(0) : points_[0];
    int s;
    float u;
    locate(wrap(distance, end), s, u);
    return SegmentPoint(s, u);
}

Vector3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    if (segments_ == 0) return Vec3::forward;
    int s;
    float u;
    locate(wrap(distance, end), s, u);
    Vector3 d = SegmentDerivative(s, u);
    float len = glm::length(d);
    if (len > 1e-9f) return d / len;
    // A handle on its anchor: take the chord a little further on.
    Vector3 chord = SegmentPoint(s, std::min(1.0f, u + 1e-3f)) - SegmentPoint(s, std::max(0.0f, u - 1e-3f));
    len = glm::length(chord);
    // Even the chord has no length when the points coincide, and a fixed direction is returned.
    return len > 0 ? chord / len : Vec3::forward;
}

float PathCreator::length() const {
    // Lengths are measured in the object's frame; a uniform scale carries over.
    Vector3 s = transform()->lossyScale();
    return path.length() * std::abs(s.x);
}
Vector3 PathCreator::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    Vector3 s = transform()->lossyScale();
    // World distance is divided by the scale to get path distance: at scale 2, a distance of 6 is
    // 3 along the path. A zero scale counts as 1 to avoid dividing by it.
    float k = std::abs(s.x) > 0 ? std::abs(s.x) : 1.0f;
    return transform()->TransformPoint(path.GetPointAtDistance(distance / k, end));
}
Vector3 PathCreator::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    Vector3 s = transform()->lossyScale();
    float k = std::abs(s.x) > 0 ? std::abs(s.x) : 1.0f;
    Vector3 d = transform()->TransformDirection(path.GetDirectionAtDistance(distance / k, end));
    float len = glm::length(d);
    return len > 0 ? d / len : d;
}

}  // namespace engine
