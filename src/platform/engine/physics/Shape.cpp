/*
 * Describes spheres, boxes and capsules in world space and answers bounds, nearest-point, ray and
 * overlap questions about them. Overlap tests reduce to a few cases: capsules are cut down to the
 * point of their segment that matters and then treated as spheres, while two boxes are compared
 * axis by axis. Shape::overlap puts the two shapes in the order the helpers expect and flips the
 * normal back, so a contact's normal points from the first shape to the second. Shapes that merely
 * touch do not overlap, and a ray that starts inside a shape does not hit it.
 */
#include "platform/engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kEps = 1e-6f;

float comp(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Vec3 axisVec(int i) { return i == 0 ? Vec3{1, 0, 0} : i == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}; }

// Most level geometry is not rotated: the identity turns nothing, so skipping it gives the same numbers.
bool unrotated(const Quat& q) { return q.x == 0 && q.y == 0 && q.z == 0; }
Vec3 rotate(const Quat& q, Vec3 v) { return unrotated(q) ? v : q * v; }
Vec3 unrotate(const Quat& q, Vec3 v) { return unrotated(q) ? v : q.inverse() * v; }

Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float l2 = ab.sqrLength();
    // Compares a squared length, so a segment shorter than about 0.001 counts as a point. This
    // also keeps the division below away from zero.
    if (l2 < kEps) return a;
    float t = std::clamp(dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * t;
}

// Closest points between segments p1q1 and p2q2.
void closestBetweenSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    // Minimises the distance between p1 + d1*s and p2 + d2*t, with s and t held to 0..1. Segments
    // too short to have a direction are handled as points first, as a and e are divisors further
    // down.
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrLength(), e = d2.sqrLength(), f = dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = dot(d1, d2), denom = a * e - b * b;
            // For parallel segments denom is near zero and many pairs are equally close, so s
            // starts at 0 and t follows from it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is held at an end, the earlier s no longer belongs to the nearest point, so
            // it is solved again for that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

bool sphereSphere(Vec3 c1, float r1, Vec3 c2, float r2, Contact& out) {
    Vec3 d = c2 - c1;
    float dist = d.length();
    if (dist >= r1 + r2) return false;
    // With the centres together there is no direction to take, so up is used.
    out.normal = dist > kEps ? d / dist : Vec3::up();
    out.depth = r1 + r2 - dist;
    // The middle of the overlap along the normal. Radii 1 and 1 with centres 1.5 apart give depth
    // 0.5 and a point 0.75 from c1.
    out.point = c1 + out.normal * (r1 - out.depth * 0.5f);
    return true;
}

// Normal from the box to the sphere.
bool boxSphere(const Shape& box, Vec3 c, float r, Contact& out) {
    // In the box's own frame its faces lie along the axes, so clamping each coordinate gives the
    // nearest point of the box.
    Vec3 local = unrotate(box.rotation, c - box.center);
    Vec3 h = box.halfExtents;
    Vec3 q{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
    Vec3 dl = local - q;
    float dist = dl.length();
    if (dist > kEps) {
        if (dist >= r) return false;
        out.normal = rotate(box.rotation, dl / dist);
        out.depth = r - dist;
        out.point = box.center + rotate(box.rotation, q);
        return true;
    }
    // The centre is inside the box: leave through the nearest face.
    int best = 0;
    float bestGap = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        float gap = comp(h, i) - std::fabs(comp(local, i));
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    // A centre exactly in the middle goes to the positive side.
    float sign = comp(local, best) < 0 ? -1.0f : 1.0f;
    out.normal = rotate(box.rotation, axisVec(best) * sign);
    // The sphere has to cover the gap to the face and then its own radius. With half extents (1,
    // 2, 3) and a local centre of (0.5, 0, 0) the gaps are 0.5, 2 and 3, so it leaves along +x
    // with depth r + 0.5.
    out.depth = r + bestGap;
    out.point = c;
    return true;
}

// A separating-axis test: three face axes of each box and the nine cross products of their edges.
// One axis with a gap proves the boxes apart; otherwise the axis with the least overlap gives the
// normal.
bool boxBox(const Shape& A, const Shape& B, Contact& out) {
    Vec3 ax[3] = {rotate(A.rotation, axisVec(0)), rotate(A.rotation, axisVec(1)), rotate(A.rotation, axisVec(2))};
    Vec3 bx[3] = {rotate(B.rotation, axisVec(0)), rotate(B.rotation, axisVec(1)), rotate(B.rotation, axisVec(2))};
    Vec3 t = B.center - A.center;
    float best = std::numeric_limits<float>::max();
    Vec3 bestAxis = Vec3::up();
    auto test = [&](Vec3 L, float bias) {
        float l = L.length();
        if (l < 1e-4f) return true;  // parallel edges: covered by the face axes
        L = L / l;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            // Adds up how far each box reaches from its centre along L.
            ra += std::fabs(dot(L, ax[i])) * comp(A.halfExtents, i);
            rb += std::fabs(dot(L, bx[i])) * comp(B.halfExtents, i);
        }
        float d = dot(t, L);
        float overlap = ra + rb - std::fabs(d);
        if (overlap <= 0) return false;
        // The bias is a handicap for edge axes: an edge overlap of 0.96 counts as 1.008 and loses
        // to a face overlap of 1.0.
        if (overlap * bias < best) {
            best = overlap * bias;
            // Turned so that it points from A to B, as d is the offset of B's centre along L.
            bestAxis = d < 0 ? -L : L;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(ax[i], 1.0f) || !test(bx[i], 1.0f)) return false;
    // Edge axes only win clearly: face normals give steadier contacts.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(cross(ax[i], bx[j]), 1.05f)) return false;
    out.normal = bestAxis;
    // Recompute the true depth along the chosen axis.
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
        ra += std::fabs(dot(bestAxis, ax[i])) * comp(A.halfExtents, i);
        rb += std::fabs(dot(bestAxis, bx[i])) * comp(B.halfExtents, i);
    }
    out.depth = ra + rb - std::fabs(dot(t, bestAxis));
    // An estimate of where the boxes meet: halfway between the points of each that are nearest the
    // other's centre.
    out.point = (A.closestPoint(B.center) + B.closestPoint(A.center)) * 0.5f;
    return true;
}

bool capsuleBox(const Shape& cap, const Shape& box, Contact& out) {
    // Alternate projections converge on the segment point nearest the box (both are convex).
    Vec3 s = closestOnSegment(cap.a, cap.b, box.center);
    // The count is fixed, so the result is close rather than exact. A point that gets inside the
    // box is its own nearest point and stays put.
    for (int i = 0; i < 6; ++i) s = closestOnSegment(cap.a, cap.b, box.closestPoint(s));
    if (!boxSphere(box, s, cap.radius, out)) return false;
    out.normal = -out.normal;  // from the capsule to the box
    return true;
}

// Knows each pair in one order and returns false for the reverse, such as a sphere before a box,
// so calls have to come through Shape::overlap.
bool ordered(const Shape& s1, const Shape& s2, Contact& out) {
    using K = Shape::Kind;
    if (s1.kind == K::Sphere && s2.kind == K::Sphere) return sphereSphere(s1.center, s1.radius, s2.center, s2.radius, out);
    if (s1.kind == K::Box && s2.kind == K::Sphere) return boxSphere(s1, s2.center, s2.radius, out);
    if (s1.kind == K::Box && s2.kind == K::Box) return boxBox(s1, s2, out);
    if (s1.kind == K::Capsule && s2.kind == K::Sphere) {
        Vec3 p = closestOnSegment(s1.a, s1.b, s2.center);
        return sphereSphere(p, s1.radius, s2.center, s2.radius, out);
    }
    if (s1.kind == K::Capsule && s2.kind == K::Capsule) {
        Vec3 c1, c2;
        closestBetweenSegments(s1.a, s1.b, s2.a, s2.b, c1, c2);
        return sphereSphere(c1, s1.radius, c2, s2.radius, out);
    }
    if (s1.kind == K::Capsule && s2.kind == K::Box) return capsuleBox(s1, s2, out);
    return false;
}

// Needs a unit direction, as the squared term of the quadratic is taken as 1. From (-5, 0, 0)
// along +x to a unit sphere at the origin, b is -5, cc is 24 and disc is 1, so t is 4.
bool raySphere(const Ray& ray, Vec3 c, float r, float& t, Vec3& n) {
    Vec3 oc = ray.origin - c;
    float b = dot(oc, ray.direction);
    float cc = oc.sqrLength() - r * r;
    if (cc <= 0) return false;  // starts inside
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    // The sphere lies behind the ray.
    if (t < 0) return false;
    n = (ray.point(t) - c).normalized();
    return true;
}

}  // namespace

Shape Shape::sphere(Vec3 c, float r) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = c;
    s.radius = std::max(0.0f, r);
    return s;
}

Shape Shape::box(Vec3 c, Quat rot, Vec3 half) {
    Shape s;
    s.kind = Kind::Box;
    s.center = c;
    s.rotation = rot.normalized();
    // Mirrored sizes become positive, since clamping to -h..h needs h to be at least 0.
    s.halfExtents = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    return s;
}

// The ends may coincide; the capsule then acts as a sphere.
Shape Shape::capsule(Vec3 a, Vec3 b, float r) {
    Shape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::max(0.0f, r);
    return s;
}

void Shape::bounds(Vec3& lo, Vec3& hi) const {
    switch (kind) {
        case Kind::Sphere: {
            Vec3 r{radius, radius, radius};
            lo = center - r;
            hi = center + r;
            return;
        }
        case Kind::Box: {
            Vec3 ext;
            for (int i = 0; i < 3; ++i) {
                Vec3 axis = rotate(rotation, axisVec(i));
                // Each turned axis adds its absolute reach. A cube of half size 1 turned 45
                // degrees about z reaches 0.707 + 0.707 = 1.414 in x.
                ext += Vec3{std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)} * comp(halfExtents, i);
            }
            lo = center - ext;
            hi = center + ext;
            return;
        }
        case Kind::Capsule: {
            Vec3 r{radius, radius, radius};
            lo = Vec3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)} - r;
            hi = Vec3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)} + r;
            return;
        }
    }
}

Vec3 Shape::closestPoint(Vec3 p) const {
    switch (kind) {
        case Kind::Sphere: {
            Vec3 d = p - center;
            float l = d.length();
            // A point inside is its own answer. Outside, l is above the radius and so not zero
            // when dividing.
            return l <= radius ? p : center + d * (radius / l);
        }
        case Kind::Box: {
            Vec3 local = unrotate(rotation, p - center);
            Vec3 q{std::clamp(local.x, -halfExtents.x, halfExtents.x), std::clamp(local.y, -halfExtents.y, halfExtents.y),
                   std::clamp(local.z, -halfExtents.z, halfExtents.z)};
            return center + rotate(rotation, q);
        }
        case Kind::Capsule: {
            Vec3 s = closestOnSegment(a, b, p);
            Vec3 d = p - s;
            float l = d.length();
            return l <= radius ? p : s + d * (radius / l);
        }
    }
    return p;
}

// Allows a distance of up to 1e-5, because the nearest point of a rotated box comes back with
// rounding error.
bool Shape::contains(Vec3 p) const { return (closestPoint(p) - p).sqrLength() < 1e-10f; }

bool Shape::raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const {
    float t = 0;
    Vec3 n;
    bool hit = false;
    switch (kind) {
        case Kind::Sphere: hit = raySphere(ray, center, radius, t, n); break;
        case Kind::Box: {
            // The ray is taken into the box's frame and cut against three pairs of parallel faces.
            // It is in the box from the latest entry, tmin, to the earliest exit, tmax.
            Vec3 o = unrotate(rotation, ray.origin - center), d = unrotate(rotation, ray.direction);
            bool inside = std::fabs(o.x) <= halfExtents.x && std::fabs(o.y) <= halfExtents.y && std::fabs(o.z) <= halfExtents.z;
            if (inside) return false;
            float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
            int axis = -1;
            float sign = 1;
            for (int i = 0; i < 3; ++i) {
                float oi = comp(o, i), di = comp(d, i), hi = comp(halfExtents, i);
                // A ray parallel to these faces either misses the box or is not limited by them;
                // dividing by di would give no useful distance.
                if (std::fabs(di) < 1e-9f) {
                    if (std::fabs(oi) > hi) return false;
                    continue;
                }
                float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
                float s = -1;
                // Going in the negative direction, the ray meets the positive face first, so the
                // distances swap and the normal turns positive. From x = -5 along +x with half
                // size 1, t1 is 4 and the normal is -x.
                if (t1 > t2) {
                    std::swap(t1, t2);
                    s = 1;
                }
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                    sign = s;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            // A negative tmin means the box is behind the ray, since a start inside has been ruled
            // out.
            if (axis < 0 || tmin < 0) return false;
            t = tmin;
            n = rotate(rotation, axisVec(axis) * sign);
            hit = true;
            break;
        }
        case Kind::Capsule: {
            if ((closestOnSegment(a, b, ray.origin) - ray.origin).sqrLength() <= radius * radius) return false;
            float best = std::numeric_limits<float>::max();
            Vec3 bestN;
            float ts;
            Vec3 ns;
            // Both ends are tried as whole spheres. The parts of them inside the capsule do no
            // harm, because a ray from outside meets the outer surface sooner and the smallest
            // distance wins.
            if (raySphere(ray, a, radius, ts, ns) && ts < best) best = ts, bestN = ns;
            if (raySphere(ray, b, radius, ts, ns) && ts < best) best = ts, bestN = ns;
            // The side: a cylinder around the segment.
            Vec3 axis = b - a;
            float len = axis.length();
            if (len > kEps) {
                Vec3 u = axis / len;
                Vec3 oc = ray.origin - a;
                // Dropping the parts along the axis leaves a ray against a circle. The direction
                // is then no longer of unit length, so qa has to stay in the quadratic.
                Vec3 dPerp = ray.direction - u * dot(ray.direction, u);
                Vec3 oPerp = oc - u * dot(oc, u);
                float qa = dPerp.sqrLength(), qb = dot(oPerp, dPerp), qc = oPerp.sqrLength() - radius * radius;
                // A ray along the axis can enter only through an end sphere.
                if (qa > 1e-12f) {
                    float disc = qb * qb - qa * qc;
                    if (disc >= 0) {
                        float tc = (-qb - std::sqrt(disc)) / qa;
                        if (tc >= 0) {
                            Vec3 p = ray.point(tc);
                            float along = dot(p - a, u);
                            // The cylinder is endless in this calculation; hits past either end
                            // are not on the capsule and are left to the spheres.
                            if (along >= 0 && along <= len && tc < best) {
                                best = tc;
                                bestN = (p - (a + u * along)).normalized();
                            }
                        }
                    }
                }
            }
            if (best == std::numeric_limits<float>::max()) return false;
            t = best;
            n = bestN;
            hit = true;
            break;
        }
    }
    // The outputs are written on a hit alone. A hit at exactly maxDistance counts, which
    // PhysicsWorld::raycast relies on to settle ties.
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

bool Shape::overlap(const Shape& s1, const Shape& s2, Contact& out) {
    // For a sphere against a capsule the ranks are 2 and 0, so the capsule is tested first and the
    // normal is turned to point from the sphere again.
    auto rank = [](Kind k) { return k == Kind::Capsule ? 0 : k == Kind::Box ? 1 : 2; };
    // Tests are written for (capsule|box, box|sphere) orders; swap and flip the normal for the others.
    if (rank(s1.kind) <= rank(s2.kind)) return ordered(s1, s2, out);
    if (!ordered(s2, s1, out)) return false;
    out.normal = -out.normal;
    return true;
}

}  // namespace engine
