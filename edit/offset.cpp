#include "offset.h"

#include "arc.h"
#include "circle.h"
#include "ellipse.h"
#include "line.h"
#include "offset_curves.h"
#include "trim_curves.h"
#include "distance.h"
#include "entity_types.h"
#include "my_view.h"
#include "polyline.h"
#include "spline.h"
#include "spline_algorithms.h"
#include "spline_spans.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
const wchar_t* const NotOffsetKind = L"Error: This kind of object cannot be offset!";
const wchar_t* const TooFarInside = L"Error: The offset distance is larger than the radius!";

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

// The side of the source the side point lies on (+1 left of its direction
// of travel), and for the through option the distance to it.
double signedDistance(const OffsetSource& source, double distance, const mmPoint& sidePoint)
{
    const double u = nearestSourceParameter(source, sidePoint);
    const mmPoint p = source.point(u);
    const mmPoint t = source.tangent(u);
    const double dx = sidePoint.x - p.x;
    const double dy = sidePoint.y - p.y;
    if (distance < 0.0)
        distance = std::hypot(dx, dy);
    return t.x * dy - t.y * dx < 0.0 ? -distance : distance;
}

bool addCurveOffset(CMyView& view, const mmObject& source, const OffsetSource& curve, double distance,
                    const mmPoint& sidePoint, EditOutcome* outcome)
{
    const std::shared_ptr<mmSpline> copy = offsetSpline(curve, signedDistance(curve, distance, sidePoint));
    if (!copy)
        return false;
    copy->copyFrom(source);
    copy->updateGrips();
    copy->updateExtent();
    return addNewEntity(view, copy, outcome);
}

bool offsetSplineEntity(CMyView& view, const mmSpline& source, double distance, const mmPoint& sidePoint,
                        EditOutcome* outcome)
{
    // A quadratic is offset as the same curve raised to a cubic.
    mmSpline cubic;
    cubic.assign(source);
    CurveChain chain;
    if (!prepareSplineForCuts(cubic) || !entityChain(cubic, chain))
        return false;
    OffsetSource curve;
    curve.from = 0.0;
    curve.to = chain.length();
    curve.point = [&](double u) { return chain.pointAt(u); };
    curve.tangent = [&](double u) {
        const int k = std::clamp(static_cast<int>(std::floor(u)), 0, static_cast<int>(chain.pieces.size()) - 1);
        return chain.pieces[static_cast<std::size_t>(k)].tangentAt(u - k);
    };
    for (std::size_t k = 0; k < chain.pieces.size(); ++k)
        for (double f : {0.0, 0.25, 0.5, 0.75})
            curve.seeds.push_back(static_cast<double>(k) + f);
    return addCurveOffset(view, source, curve, distance, sidePoint, outcome);
}

bool offsetEllipse(CMyView& view, const mmEllipse& source, double distance, const mmPoint& sidePoint,
                   EditOutcome* outcome)
{
    if (source.vertices.count < 1)
        return false;
    const mmPoint c = source.vertices[0];
    const double a = source.majorRadius;
    const double b = source.minorRadius;
    const double theta = std::atan2(source.majorAxis.y, source.majorAxis.x);
    const double cs = std::cos(theta), sn = std::sin(theta);
    double from = source.startAngle * kPi / 180.0;
    double to = source.endAngle * kPi / 180.0;
    if (to <= from)
        to += 2.0 * kPi;
    OffsetSource curve;
    curve.from = from;
    curve.to = to;
    curve.point = [=](double t) {
        const double x = a * std::cos(t), y = b * std::sin(t);
        return mmPoint(c.x + x * cs - y * sn, c.y + x * sn + y * cs, c.z);
    };
    curve.tangent = [=](double t) {
        const double x = -a * std::sin(t), y = b * std::cos(t);
        return mmPoint(x * cs - y * sn, x * sn + y * cs, 0.0);
    };
    for (int i = 1; i < 16; ++i)
        curve.seeds.push_back(from + (to - from) * i / 16.0);
    return addCurveOffset(view, source, curve, distance, sidePoint, outcome);
}

bool offsetLine(CMyView& view, const mmLine& source, double distance, const mmPoint& sidePoint, EditOutcome* outcome)
{
    const mmPoint p = source.vertices[0];
    const mmPoint q = source.vertices[1];
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    if (length <= 0.0)
        return false;
    const Vec2 n{-(q.y - p.y) / length, (q.x - p.x) / length};
    const double side = n.x * (sidePoint.x - p.x) + n.y * (sidePoint.y - p.y);
    if (distance < 0.0)
        distance = std::fabs(side);
    const double d = side < 0.0 ? -distance : distance;
    auto copy = std::make_shared<mmLine>();
    mmLine::assign(*copy, source);
    copy->vertices[0] = mmPoint(p.x + n.x * d, p.y + n.y * d, p.z);
    copy->vertices[1] = mmPoint(q.x + n.x * d, q.y + n.y * d, q.z);
    copy->updateGrips();
    copy->updateExtent();
    return addNewEntity(view, copy, outcome);
}

// A circle or arc: the same centre, the radius grown or shrunk towards the
// side point. A radius that would reach zero gives nothing.
bool offsetRound(CMyView& view, const mmObject& source, double radius, double distance, const mmPoint& sidePoint,
                 EditOutcome* outcome)
{
    if (source.vertices.count < 1)
        return false;
    const mmPoint c = source.vertices[0];
    const double fromCentre = std::hypot(sidePoint.x - c.x, sidePoint.y - c.y);
    if (distance < 0.0)
        distance = std::fabs(fromCentre - radius);
    const double newRadius = fromCentre < radius ? radius - distance : radius + distance;
    if (!(newRadius > 0.0)) {
        if (outcome)
            outcome->message = TooFarInside;
        return false;
    }
    std::shared_ptr<mmObject> copy;
    if (source.typeCode == EntityTypeArc) {
        auto arc = std::make_shared<mmArc>();
        arc->assign(static_cast<const mmArc&>(source));
        arc->radius = newRadius;
        const double a0 = arc->startAngle * kPi / 180.0, a1 = arc->endAngle * kPi / 180.0;
        const double am = (a0 + a1) / 2.0;
        arc->vertices = mmPointList();
        arc->vertices.append(c);
        for (double angle : {a0, am, a1})
            arc->vertices.append(mmPoint(c.x + newRadius * std::cos(angle), c.y + newRadius * std::sin(angle), c.z));
        copy = arc;
    } else {
        auto circle = std::make_shared<mmCircle>();
        circle->assign(source);
        circle->radius = newRadius;
        copy = circle;
    }
    copy->updateGrips();
    copy->updateExtent();
    return addNewEntity(view, copy, outcome);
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
        offsetSplineEntity(view, static_cast<const mmSpline&>(entity), distance, sidePoint, outcome);
        return false;
    case EntityTypeLine:
        offsetLine(view, static_cast<const mmLine&>(entity), distance, sidePoint, outcome);
        return false;
    case EntityTypeCircle:
        offsetRound(view, entity, static_cast<const mmCircle&>(entity).radius, distance, sidePoint, outcome);
        return false;
    case EntityTypeArc:
        offsetRound(view, entity, static_cast<const mmArc&>(entity).radius, distance, sidePoint, outcome);
        return false;
    case EntityTypeEllipse:
        offsetEllipse(view, static_cast<const mmEllipse&>(entity), distance, sidePoint, outcome);
        return false;
    default:
        if (outcome)
            outcome->message = NotOffsetKind;
        return false;
    }
}
