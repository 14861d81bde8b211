#include "offset.h"

#include "arc.h"
#include "distance.h"
#include "entity_types.h"
#include "my_view.h"
#include "polyline.h"
#include "spline.h"
#include "spline_algorithms.h"
#include "spline_spans.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

Vec2 rotated(Vec2 v, double w)
{
    return {v.x * std::cos(w) - v.y * std::sin(w), v.x * std::sin(w) + v.y * std::cos(w)};
}

Vec2 unit(Vec2 v)
{
    const double length = std::hypot(v.x, v.y);
    return length > 0.0 ? Vec2{v.x / length, v.y / length} : v;
}

Vec2 chord(const mmPoint& a, const mmPoint& b)
{
    return {b.x - a.x, b.y - a.y};
}

// The offset vertex where an incoming direction meets an outgoing one: the
// corner of the two offset lines, or the plain normal where they continue
// straight on or the corner has no finite place.
mmPoint mitredVertex(const mmPoint& p, Vec2 in, Vec2 out, Vec2 n, double d)
{
    const Vec2 a = unit(in);
    const Vec2 b = unit(out);
    const Vec2 c{a.x - b.x, a.y - b.y};
    if (std::hypot(c.x, c.y) < 1e-6)
        return mmPoint(p.x + n.x, p.y + n.y, 0.0);
    const float dot = static_cast<float>(n.x * c.x + n.y * c.y);
    if (dot == 0.0f)
        return mmPoint(p.x + n.x, p.y + n.y, 0.0);
    const double k = d * d / dot;
    return mmPoint(p.x + c.x * k, p.y + c.y * k, 0.0);
}

// Section by section as the polyline offset runs: tangents at the ends of
// each segment, the corner at each vertex, new bulges of arc segments.
class PolylineOffset {
public:
    PolylineOffset(const mmPolyline& source, double distance, const mmPoint& sidePoint)
        : p_(source.vertices.points.begin(), source.vertices.points.begin() + source.vertices.count),
          b_(bulgesPerVertex(source)), closed_(source.closed), d_(distance)
    {
        const int n = static_cast<int>(p_.size());
        double fraction = 0.0;
        mmPoint nearest;
        const int k = nearestPolylineSegment(sidePoint, p_.data(), n, fraction, nearest);
        valid_ = k >= 0;
        if (!valid_)
            return;
        if (d_ < 0.0)
            d_ = std::hypot(sidePoint.x - nearest.x, sidePoint.y - nearest.y);
        const Vec2 h = chord(p_[k], p_[k + 1]);
        const double cross = h.x * (sidePoint.y - p_[k].y) - h.y * (sidePoint.x - p_[k].x);
        s_ = cross >= 0.0 ? 1.0 : -1.0;
    }

    bool valid() const { return valid_; }

    // Fills the copy's vertices and bulges.
    void run(std::vector<mmPoint>& nv, std::vector<double>& nb) const
    {
        const int n = static_cast<int>(p_.size());
        nv.assign(static_cast<std::size_t>(n), mmPoint());
        nb.clear();
        // A closed polyline whose ends differ is mitred with its closing
        // segment at both ends; one whose last vertex lies on its first
        // meets itself at the mitred corner.
        const bool endsMeet = p_[n - 1] == p_[0];
        const bool closingMitre = closed_ && !endsMeet;
        const Vec2 closing = chord(p_[n - 1], p_[0]);
        for (int i = 0; i < n; ++i) {
            Vec2 in = i == 0 ? (closingMitre ? closing : startTangent(0)) : endTangent(i - 1);
            if (in.x == 0.0 && in.y == 0.0)
                in = nearestDirection(i);
            const Vec2 nrm = normal(in);
            if (i == 0) {
                nv[0] = closingMitre ? mitredVertex(p_[0], in, startTangent(0), nrm, d_) : shifted(p_[0], nrm);
                nb.push_back(0.0);
            } else if (i < n - 1) {
                nv[i] = mitredVertex(p_[i], in, startTangent(i), nrm, d_);
                nb.push_back(b_[i]);
            } else if (closingMitre) {
                nv[i] = mitredVertex(p_[i], in, closing, nrm, d_);
            } else if (endsMeet && n > 2) {
                nv[i] = mitredVertex(p_[i], in, chord(p_[0], p_[1]), nrm, d_);
            } else {
                nv[i] = shifted(p_[i], nrm);
            }
            if (i > 0 && b_[i - 1] != 0.0)
                nb[i - 1] = arcBulge(i, nv);
            if (i == n - 1 && endsMeet && !closed_ && n > 2)
                nv[0] = nv[i];
        }
        nb.push_back(0.0);
    }

private:
    // For a vertex after a segment without length: the direction of the
    // nearest segment that has one, before it, else after it.
    Vec2 nearestDirection(int i) const
    {
        const int n = static_cast<int>(p_.size());
        for (int j = i - 1; j >= 0; --j) {
            const Vec2 t = endTangent(j);
            if (t.x != 0.0 || t.y != 0.0)
                return t;
        }
        for (int j = i; j + 1 < n; ++j) {
            const Vec2 t = startTangent(j);
            if (t.x != 0.0 || t.y != 0.0)
                return t;
        }
        return {};
    }

    Vec2 startTangent(int j) const
    {
        const Vec2 h = chord(p_[j], p_[j + 1]);
        return b_[j] == 0.0 ? h : rotated(h, -2.0 * std::atan(b_[j]));
    }
    Vec2 endTangent(int j) const
    {
        const Vec2 h = chord(p_[j], p_[j + 1]);
        return b_[j] == 0.0 ? h : rotated(h, 2.0 * std::atan(b_[j]));
    }
    Vec2 normal(Vec2 direction) const
    {
        const Vec2 u = unit({-direction.y, direction.x});
        return {u.x * d_ * s_, u.y * d_ * s_};
    }
    static mmPoint shifted(const mmPoint& p, Vec2 n) { return mmPoint(p.x + n.x, p.y + n.y, 0.0); }

    // The bulge of the offset arc segment ending at vertex i: the arc through
    // its new ends and its middle point moved sideways.
    double arcBulge(int i, const std::vector<mmPoint>& nv) const
    {
        const double bulge = b_[i - 1];
        mmArc arc;
        setArcFromBulge(bulge, p_[i - 1].x, p_[i - 1].y, p_[i].x, p_[i].y, arc);
        const mmPoint m = arc.vertices[2];
        const Vec2 side = unit({-(nv[i].y - nv[i - 1].y), nv[i].x - nv[i - 1].x});
        const mmPoint moved(m.x + side.x * d_ * s_, m.y + side.y * d_ * s_, 0.0);
        mmArc through;
        if (!through.setFrom3Points(nv[i - 1].x, nv[i - 1].y, moved.x, moved.y, nv[i].x, nv[i].y, 0.0, 0.0))
            return 0.0;
        double a0 = through.startAngle;
        double a1 = through.endAngle;
        if (a0 < 0.0)
            a0 += 360.0;
        if (a1 < 0.0)
            a1 += 360.0;
        if (a0 > a1)
            a1 += 360.0;
        const double result = std::tan((a1 - a0) * kPi / 180.0 * 0.25);
        return bulge < 0.0 ? -result : result;
    }

    std::vector<mmPoint> p_;
    std::vector<double> b_;
    bool closed_ = false;
    double d_ = 0.0;
    double s_ = 1.0;
    bool valid_ = false;
};

bool offsetPolyline(CMyView& view, const mmPolyline& source, double distance, const mmPoint& sidePoint,
                    EditOutcome* outcome)
{
    const PolylineOffset offset(source, distance, sidePoint);
    if (!offset.valid())
        return false;
    std::vector<mmPoint> nv;
    std::vector<double> nb;
    offset.run(nv, nb);

    auto copy = std::make_shared<mmPolyline>();
    copy->assign(source);
    copy->vertices = mmPointList();
    for (const mmPoint& p : nv)
        copy->vertices.append(p);
    copy->grips = mmPointList();
    copy->bulges = nb;
    copy->updateGrips();
    copy->updateExtent();
    return addNewEntity(view, copy, outcome);
}

void offsetSpline(CMyView& view, mmSpline& source, double distance, const mmPoint& sidePoint, EditOutcome* outcome)
{
    if (source.order == 3)
        elevateDegree(source);
    const double ox = splineOffsetX(source);
    const double oy = splineOffsetY(source);
    if (distance < 0.0) {
        // Through: the distance to the nearest curve point, on the side of
        // the through point.
        double u = 0.0;
        mmPoint nearest;
        distance = 0.0;
        if (closestPointOnSpline(source, mmPoint(sidePoint.x - ox, sidePoint.y - oy, 0.0), u, nearest)) {
            mmPoint at;
            Vector3D n;
            splinePointAndNormalAt(source, u, at, n);
            const double dx = sidePoint.x - ox - nearest.x;
            const double dy = sidePoint.y - oy - nearest.y;
            distance = std::hypot(dx, dy);
            if (n.x * dx + n.y * dy < 0.0)
                distance = -distance;
        }
    }

    auto copy = std::make_shared<mmSpline>();
    copy->assign(source);
    const int count = source.controlPointCount();
    for (int k = 0; k < count; ++k) {
        const std::size_t at = static_cast<std::size_t>(3 * k);
        double u = k == 0 ? 0.0 : 1.0;
        if (k > 0 && k < count - 1) {
            mmPoint nearest;
            const mmPoint control(source.controlPoints[at], source.controlPoints[at + 1], 0.0);
            closestPointOnSpline(source, control, u, nearest);
        }
        mmPoint point;
        Vector3D n;
        splinePointAndNormalAt(source, u, point, n);
        copy->controlPoints[at] = static_cast<float>(copy->controlPoints[at] + n.x * distance);
        copy->controlPoints[at + 1] = static_cast<float>(copy->controlPoints[at + 1] + n.y * distance);
    }
    copy->tessellate();
    copy->vertices = mmPointList();
    copy->grips = mmPointList();
    for (int k = 0; k < source.vertices.count; ++k) {
        const std::size_t knot = static_cast<std::size_t>(k + copy->order - 1);
        if (knot >= copy->knots.size())
            break;
        const mmPoint p = copy->pointAt(copy->knots[knot]);
        copy->vertices.append(mmPoint(p.x + ox, p.y + oy, p.z));
    }
    copy->updateGrips();
    copy->updateExtent();
    view.refitSplines = true;
    addNewEntity(view, copy, outcome);
}

} // namespace

bool offsetEntity(CMyView& view, mmObject& entity, double distance, const mmPoint& sidePoint, EditOutcome* outcome)
{
    if (entity.extensionCreated || !view.activeSpace() || std::isnan(distance))
        return false;
    switch (entity.typeCode) {
    case EntityTypePolyline:
        return offsetPolyline(view, static_cast<const mmPolyline&>(entity), distance, sidePoint, outcome);
    case EntityType3DPolyline: {
        const std::unique_ptr<mmPolyline> flat = temporaryPolyline(entity);
        offsetPolyline(view, *flat, distance, sidePoint, outcome);
        return false;
    }
    case EntityTypeSpline:
        offsetSpline(view, static_cast<mmSpline&>(entity), distance, sidePoint, outcome);
        return false;
    default:
        return false;
    }
}
