/*
 * Turns a distance travelled along a chain of cubics into a point, tangent or rotation, and turns
 * a world point back into a distance. SetPoints rebuilds a table of cumulative arc length for each
 * segment, which the queries then only read. A distance query folds its input into the path's
 * range, finds the segment and curve parameter there, and evaluates the cubic. All of this happens
 * in local space, and the carrying object's transform comes in only at the last step, or at the
 * first for the reverse query.
 */
#include "platform/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace lexi {

namespace {

// Five-point Gauss-Legendre nodes and weights on [-1, 1]: exact for the smooth speed of a
// cubic over a table interval to far below the accuracy asked of the path.
constexpr double kNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                              0.9061798459386640};
// Paired by index with kNodes. They add up to 2, the width of [-1, 1], so scaling the sum by half
// an interval's width gives the integral over it.
constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                0.2369268850561891};

}  // namespace

// The table is rebuilt before anyone is told, so a listener that asks for the length or a point
// already gets the new curve.
void BezierPath::SetPoints(std::vector<Vec3> points) {
    pts = std::move(points);
    Rebuild();
    NotifyChanged();
}

void BezierPath::Rebuild() {
    segments.clear();
    totalLength = 0;
    // Neighbouring segments share an anchor, hence the step of 3: seven points give segments 0-3
    // and 3-6. Points left over at the end are ignored, and adding 3 to i avoids the unsigned wrap
    // that size() - 3 would give on a short list.
    for (size_t i = 0; i + 3 < pts.size(); i += 3) {
        Segment s;
        s.p0 = pts[i];
        s.p1 = pts[i + 1];
        s.p2 = pts[i + 2];
        s.p3 = pts[i + 3];
        s.start = totalLength;
        s.lengths.resize(kSamples + 1);
        s.lengths[0] = 0;
        for (int k = 1; k <= kSamples; ++k)
            s.lengths[static_cast<size_t>(k)] =
                s.lengths[static_cast<size_t>(k - 1)] +
                ArcLength(s, static_cast<float>(k - 1) / kSamples, static_cast<float>(k) / kSamples);
        totalLength += s.lengths.back();
        segments.push_back(std::move(s));
    }
}

Vec3 BezierPath::Eval(const Segment& s, float t) {
    float u = 1 - t;
    return s.p0 * (u * u * u) + s.p1 * (3 * u * u * t) + s.p2 * (3 * u * t * t) + s.p3 * (t * t * t);
}

Vec3 BezierPath::Derivative(const Segment& s, float t) {
    float u = 1 - t;
    return (s.p1 - s.p0) * (3 * u * u) + (s.p2 - s.p1) * (6 * u * t) + (s.p3 - s.p2) * (3 * t * t);
}

// Integrates the speed, the length of the derivative, over [t0, t1] by mapping the nodes from [-1,
// 1] onto that interval.
float BezierPath::ArcLength(const Segment& s, float t0, float t1) {
    double half = 0.5 * (static_cast<double>(t1) - t0), mid = 0.5 * (static_cast<double>(t1) + t0);
    double sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += kWeights[i] * Derivative(s, static_cast<float>(mid + half * kNodes[i])).Length();
    return static_cast<float>(sum * half);
}

// On a path of length 10, Loop takes 13 to 3 and -3 to 7, while Reverse takes 13 to 7 and -3 to 3.
// Loop takes exactly 10 to 0, the start. fmod keeps the sign of its input, so negative results are
// shifted up by one period.
float BezierPath::MapDistance(float d, EndOfPath mode) const {
    const float len = totalLength;
    if (len <= 0) return 0;
    switch (mode) {
        case EndOfPath::Loop: {
            float m = std::fmod(d, len);
            return m < 0 ? m + len : m;
        }
        case EndOfPath::Reverse: {
            float m = std::fmod(d, 2 * len);
            if (m < 0) m += 2 * len;
            return m > len ? 2 * len - m : m;
        }
        case EndOfPath::Stop:
        default: return std::clamp(d, 0.0f, len);
    }
}

// Needs at least one segment; callers check for that first. The search finds the first segment
// starting beyond d and steps back one, so a distance exactly on a joint belongs to the later
// segment.
void BezierPath::Locate(float d, int& segment, float& t) const {
    auto it = std::upper_bound(segments.begin(), segments.end(), d,
                               [](float v, const Segment& s) { return v < s.start; });
    size_t si = it == segments.begin() ? 0 : static_cast<size_t>(it - segments.begin()) - 1;
    const Segment& s = segments[si];
    float local = std::clamp(d - s.start, 0.0f, s.lengths.back());
    auto lit = std::upper_bound(s.lengths.begin(), s.lengths.end(), local);
    size_t k = lit == s.lengths.begin() ? 0 : static_cast<size_t>(lit - s.lengths.begin()) - 1;
    // At the segment's full length the search runs off the table and k becomes 32; stepping back
    // to 31 keeps k + 1 inside it.
    if (k >= static_cast<size_t>(kSamples)) k = kSamples - 1;
    const float t0 = static_cast<float>(k) / kSamples, t1 = static_cast<float>(k + 1) / kSamples;
    const float l0 = s.lengths[k], l1 = s.lengths[k + 1];
    // Linear interpolation within the interval gives Newton a close start; an interval of zero
    // length would divide by zero, so it starts at t0.
    float guess = l1 > l0 ? t0 + (t1 - t0) * (local - l0) / (l1 - l0) : t0;
    // Newton on the arc length, kept inside the bracketing interval.
    float lo = t0, hi = t1;
    for (int iter = 0; iter < 6; ++iter) {
        float f = l0 + ArcLength(s, t0, guess) - local;
        if (std::fabs(f) < 1e-6f * std::max(1.0f, totalLength)) break;
        if (f > 0) hi = guess; else lo = guess;
        float speed = Derivative(s, guess).Length();
        float next = speed > 1e-9f ? guess - f / speed : 0.5f * (lo + hi);
        // A step that leaves the bracket, as can happen where the speed is nearly zero, is
        // replaced by bisection, so the guess cannot escape the interval.
        if (next <= lo || next >= hi) next = 0.5f * (lo + hi);
        guess = next;
    }
    segment = static_cast<int>(si);
    t = guess;
}

Vec3 BezierPath::LocalPointAtDistance(float distance, EndOfPath mode) const {
    if (segments.empty()) return pts.empty() ? Vec3{} : pts.front();
    int si;
    float t;
    Locate(MapDistance(distance, mode), si, t);
    return Eval(segments[static_cast<size_t>(si)], t);
}

Vec3 BezierPath::LocalTangentAtDistance(float distance, EndOfPath mode) const {
    if (segments.empty()) return {0, 0, 1};
    int si;
    float t;
    Locate(MapDistance(distance, mode), si, t);
    Vec3 d = Derivative(segments[static_cast<size_t>(si)], t);
    // The derivative vanishes where a handle coincides with its anchor at an end; +z stands in,
    // since a zero vector has no direction.
    return d.Length() > 1e-9f ? d.Normalized() : Vec3{0, 0, 1};
}

Vec3 BezierPath::ToWorld(const Vec3& local) const {
    return gameObject() ? gameObject()->TransformPoint(local) : local;
}

Vec3 BezierPath::PointAtDistance(float distance, EndOfPath mode) const {
    return ToWorld(LocalPointAtDistance(distance, mode));
}

Quat BezierPath::RotationAtDistance(float distance, EndOfPath mode) const {
    Vec3 f = LocalTangentAtDistance(distance, mode);
    if (gameObject()) f = gameObject()->WorldRotation().Rotate(f);
    // Rounding can push the component just past 1, where asin would yield NaN. A positive pitch
    // looks down, hence the minus; a direction along +x gives yaw 90.
    float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f)) / kDegToRad;
    float yaw = std::atan2(f.x, f.z) / kDegToRad;
    return Quat::Euler(pitch, yaw, 0);
}

float BezierPath::ClosestDistanceToPoint(const Vec3& world) const {
    if (segments.empty()) return 0;
    Vec3 q = world;
    if (const GameObject* o = gameObject()) {
        // Undoes the object's position, rotation and scale in that order, so the search runs in
        // the path's own units. An axis scaled to zero maps to 0 instead of dividing by it.
        q = o->WorldRotation().Inverse().Rotate(world - o->WorldPosition());
        Vec3 sc = o->LossyScale();
        auto inv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
        q = {inv(q.x, sc.x), inv(q.y, sc.y), inv(q.z, sc.z)};
    }
    // Squared distances in double: far from the path they are flat near their minimum, and
    // single precision would blur where it lies.
    auto dist2 = [&q](const Segment& s, float t) {
        const double u = 1.0 - t, b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = double(t) * t * t;
        const double x = b0 * s.p0.x + b1 * s.p1.x + b2 * s.p2.x + b3 * s.p3.x - q.x;
        const double y = b0 * s.p0.y + b1 * s.p1.y + b2 * s.p2.y + b3 * s.p3.y - q.y;
        const double z = b0 * s.p0.z + b1 * s.p1.z + b2 * s.p2.z + b3 * s.p3.z - q.z;
        return x * x + y * y + z * z;
    };
    size_t bestSeg = 0;
    int bestK = 0;
    double best = -1;
    for (size_t si = 0; si < segments.size(); ++si)
        for (int k = 0; k <= kSamples; ++k) {
            double d2 = dist2(segments[si], static_cast<float>(k) / kSamples);
            // The strict comparison keeps the earlier of two equally near samples.
            if (best < 0 || d2 < best) best = d2, bestSeg = si, bestK = k;
        }
    // Golden-section search around the nearest table point.
    const Segment& s = segments[bestSeg];
    // The minimum is sought one table interval to either side, cut off at the segment's ends:
    // sample 8 gives [7/32, 9/32].
    float a = std::max(0.0f, static_cast<float>(bestK - 1) / kSamples);
    float b = std::min(1.0f, static_cast<float>(bestK + 1) / kSamples);
    // With this ratio one inner point of the old bracket is also an inner point of the new one, so
    // each round needs just one new evaluation.
    const float g = 0.6180339887f;
    float c = b - g * (b - a), d = a + g * (b - a);
    double fc = dist2(s, c), fd = dist2(s, d);
    for (int i = 0; i < 40; ++i) {
        if (fc < fd) {
            b = d, d = c, fd = fc;
            c = b - g * (b - a);
            fc = dist2(s, c);
        } else {
            a = c, c = d, fc = fd;
            d = a + g * (b - a);
            fd = dist2(s, d);
        }
    }
    float t = 0.5f * (a + b);
    // The table point itself may be nearer still (the nearest point is an end of the path).
    const float tk = static_cast<float>(bestK) / kSamples;
    if (best < dist2(s, t)) t = tk;
    // At t = 1 the product is 32, one past the last interval, so it is capped at 31 and ArcLength
    // measures that whole interval.
    int k = std::min(static_cast<int>(t * kSamples), kSamples - 1);
    return s.start + s.lengths[static_cast<size_t>(k)] + ArcLength(s, static_cast<float>(k) / kSamples, t);
}

// Ids count up and are not reused, so removing an old id cannot hit a newer listener.
int BezierPath::AddChangeListener(std::function<void()> listener) {
    int id = nextListenerId++;
    listeners.push_back({id, std::move(listener)});
    return id;
}

void BezierPath::RemoveChangeListener(int id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; }),
                    listeners.end());
}

void BezierPath::NotifyChanged() {
    // A listener may remove itself or another while it runs: call by id, and only the live.
    std::vector<int> ids;
    for (auto& l : listeners) ids.push_back(l.id);
    for (int id : ids) {
        auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners.end()) continue;
        // The copy keeps the callable alive while it runs, even if it removes its own entry or an
        // addition reallocates the list. Listeners added during the round wait for the next one.
        auto fn = it->fn;
        fn();
    }
}

}  // namespace lexi
