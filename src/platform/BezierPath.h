#pragma once
// A path made of cubic Bezier segments, in the space of the object that carries it. It answers
// by travelled distance: the point and rotation at a distance, the total length, and the
// distance along the path closest to a point. Distances are exact to well under 1e-3 of the
// length: an arc-length table brackets the distance, Newton steps on the integrated speed
// finish it. Distances and lengths are in the path's own units; an instance that is scaled (the
// intro paths are) covers that much more of the world in a unit.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace lexi {

// What a distance beyond the ends yields.
enum class EndOfPath { Loop = 0, Reverse = 1, Stop = 2 };

class BezierPath : public Component {
public:
    // Anchors and handles: p0, h0, h1, p1, h2, h3, p2, ... (3 per segment plus 1). Fewer than
    // 4 points make an empty path of length 0 at the first point (or the origin).
    void SetPoints(std::vector<Vec3> points);
    const std::vector<Vec3>& Points() const { return pts; }
    int SegmentCount() const { return static_cast<int>(segments.size()); }

    float Length() const { return totalLength; }

    // In the object's own space.
    Vec3 LocalPointAtDistance(float distance, EndOfPath mode = EndOfPath::Stop) const;
    Vec3 LocalTangentAtDistance(float distance, EndOfPath mode = EndOfPath::Stop) const;
    // In the world, through the carrying object's transform.
    Vec3 PointAtDistance(float distance, EndOfPath mode = EndOfPath::Stop) const;
    // Looks along the path (+z forward), y up as far as the path allows.
    Quat RotationAtDistance(float distance, EndOfPath mode = EndOfPath::Stop) const;
    // The distance along the path of the path point nearest to a world point.
    float ClosestDistanceToPoint(const Vec3& world) const;

    // Listeners hear of every change of the curve; the id removes one again.
    int AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(int id);
    // For a change made from outside (the carrying object moved, say).
    void NotifyChanged();

private:
    struct Segment {
        Vec3 p0, p1, p2, p3;
        float start = 0;              // distance at the segment's start
        std::vector<float> lengths;   // cumulative length at t = i / kSamples, i = 0..kSamples
    };
    static constexpr int kSamples = 32;

    void Rebuild();
    // Segment and parameter at a distance already mapped into [0, length].
    void Locate(float distance, int& segment, float& t) const;
    float MapDistance(float distance, EndOfPath mode) const;
    static Vec3 Eval(const Segment& s, float t);
    static Vec3 Derivative(const Segment& s, float t);
    static float ArcLength(const Segment& s, float t0, float t1);
    Vec3 ToWorld(const Vec3& local) const;

    std::vector<Vec3> pts;
    std::vector<Segment> segments;
    float totalLength = 0;
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners;
    int nextListenerId = 1;
};

}  // namespace lexi
