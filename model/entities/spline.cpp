/*
 * Keeps a B-spline curve, rational when it has weights, as control points and knots plus a list of
 * points sampled from them. Unless blockRelative is set, control points and samples are relative
 * to offsetX and offsetY, while the vertices, which hold fit points or a copy of the control
 * points, are in drawing coordinates. An edit changes vertices or control points first, then
 * tessellate resamples the curve, and only then can updateExtent measure it. GL buffers of
 * destroyed curves are queued under a lock and deleted later by deletePendingBuffers.
 */
#include "spline.h"

#include "distance.h"
#include "entity_factory.h"
#include "entity_math.h"
#include "render_flags.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <mutex>

namespace {

// Buffers of destroyed splines wait here for a draw, the one place where a
// context is known to be current. Destructors may run on any thread.
std::mutex pendingMutex;
// Guarded by pendingMutex.
std::vector<GLuint> pendingBuffers;
// Lets a draw with nothing to delete skip the lock. It is written only while pendingMutex is held,
// so it cannot end up false with a name still queued.
std::atomic<bool> hasPendingBuffers{false};

// 20-point Gauss-Legendre abscissae and weights, from the centre outwards;
// each abscissa is used with both signs.
constexpr double GaussAbscissae[10] = {
    0.0765265211334973, 0.2277858511416451, 0.3737060887154195, 0.5108670019508271, 0.6360536807265150,
    0.7463319064601508, 0.8391169718222188, 0.9122344282513259, 0.9639719272779138, 0.9931285991850949,
};
// The weights of all 20 points add up to 2, the width of the interval from -1 to 1, which is why
// length() multiplies by half the span width.
constexpr double GaussWeights[10] = {
    0.1527533871307258, 0.1491729864726037, 0.1420961093183820, 0.1316886384491766, 0.1181945319615184,
    0.1019301198172404, 0.0832767415767048, 0.0626720483341091, 0.0406014298003869, 0.0176140071391521,
};

} // namespace

mmSpline::mmSpline()
{
    typeCode = EntityTypeSpline;
}

mmSpline::~mmSpline()
{
    // Deleting the buffer here could run without a current context, so only its name is handed
    // over. A name of 0 means that no buffer was made.
    if (vertexBuffer != 0) {
        const std::lock_guard<std::mutex> lock(pendingMutex);
        pendingBuffers.push_back(vertexBuffer);
        hasPendingBuffers.store(true, std::memory_order_release);
    }
}

// Must be called with a GL context current that knows the queued names. The flag is cleared under
// the same lock as the list, so a buffer queued meanwhile waits for the next call.
void mmSpline::deletePendingBuffers()
{
    if (!hasPendingBuffers.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> lock(pendingMutex);
    if (!pendingBuffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(pendingBuffers.size()), pendingBuffers.data());
    pendingBuffers.clear();
    hasPendingBuffers.store(false, std::memory_order_release);
}

void mmSpline::updateGrips()
{
    flatGripsFromVertices();
}

// Measures the sampled points, not the control points, so tessellate has to run first after a
// change of shape. The offset is added in double after the search, which keeps the float samples
// small.
void mmSpline::updateExtent()
{
    // Block-relative curves and curves drawn in paper space carry no offset.
    const bool noOffset = blockRelative || renderFlags().paperSpaceRender;
    const double ox = noOffset ? 0.0 : offsetX;
    const double oy = noOffset ? 0.0 : offsetY;
    extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    for (const auto& p : curvePoints) {
        extent.minX = std::min(extent.minX, static_cast<double>(p[0]));
        extent.minY = std::min(extent.minY, static_cast<double>(p[1]));
        extent.maxX = std::max(extent.maxX, static_cast<double>(p[0]));
        extent.maxY = std::max(extent.maxY, static_cast<double>(p[1]));
    }
    extent.minX += ox;
    extent.minY += oy;
    extent.maxX += ox;
    extent.maxY += oy;
}

// Only records the offset. The control points keep their numbers, so the curve shifts in the
// drawing; rebase is the call that keeps it in place.
void mmSpline::setOffset(double dx, double dy)
{
    offsetX = dx;
    offsetY = dy;
}

// ---------------------------------------------------------------------------
// Evaluation

double mmSpline::basisFunction(double u, int i, int k, const std::vector<double>& t)
{
    // Recursive basis function of order k (degree k - 1), which reads t[i] to t[i + k]. Order 1 is
    // 1 on a half-open interval, so a u that lies on a knot belongs to one span only. A term whose
    // knots coincide counts as 0 instead of dividing by zero.
    const auto at = [&t](int j) { return t[static_cast<std::size_t>(j)]; };
    if (k == 1)
        return (at(i) <= u && u < at(i + 1)) ? 1.0 : 0.0;
    const double d1 = at(i + k - 1) - at(i);
    const double d2 = at(i + k) - at(i + 1);
    const double a = d1 > 0.0 ? basisFunction(u, i, k - 1, t) * (u - at(i)) / d1 : 0.0;
    const double b = d2 > 0.0 ? basisFunction(u, i + 1, k - 1, t) * (at(i + k) - u) / d2 : 0.0;
    return a + b;
}

// Finds the knot span that holds the parameter, computes the order basis values that can be
// non-zero there, and blends the matching control points. Parameters outside the domain are
// clamped to its ends. The result is in the frame of the control points, without the offset.
mmPoint mmSpline::pointAt(double u) const
{
    mmPoint result(0.0, 0.0, 0.0);
    const int n = controlPointCount();
    const int p = order - 1;
    // A knot list that does not fit the control points would be read past
    // its end; such a curve evaluates like one without control points.
    if (n == 0 || p < 0 || order > MaxOrder || n < order || knots.size() < static_cast<std::size_t>(n + order))
        return result;
    const auto knot = [this](int j) { return knots[static_cast<std::size_t>(j)]; };
    const double lo = knot(p);
    const double hi = knot(n);
    // A domain without width has no span to evaluate, so the curve collapses to its first control
    // point.
    if (!(hi > lo)) {
        result = mmPoint(controlPoints[0], controlPoints[1], controlPoints[2]);
        return result;
    }
    const double t = std::clamp(u, lo, hi);

    // The span holding t; the domain's end belongs to the last non-empty span.
    int span = p;
    // The last match wins. With n = 5, order 4 and knots 0 0 0 0 0.5 1 1 1 1, t = 0.5 and t = 1
    // both give span 4, since the empty spans are passed over.
    for (int j = p; j < n; ++j) {
        if (knot(j) <= t && knot(j) < knot(j + 1))
            span = j;
    }

    // The non-zero basis functions of the span, by the triangular scheme.
    double basis[MaxOrder] = {1.0};
    double left[MaxOrder] = {};
    double right[MaxOrder] = {};
    // Each pass raises the degree by one, in place: basis[r] is shared out between entries r and r
    // + 1, and saved carries the part for the next entry. For degree 1 at t = 0.25 between knots 0
    // and 1, left is 0.25 and right is 0.75, so the values become 0.75 and 0.25.
    for (int j = 1; j <= p; ++j) {
        left[j] = t - knot(span + 1 - j);
        right[j] = knot(span + j) - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double den = right[r + 1] + left[j - r];
            const double temp = den != 0.0 ? basis[r] / den : 0.0;
            basis[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        basis[j] = saved;
    }

    // Weights count only when there is one for each control point; otherwise the curve is
    // evaluated as non-rational.
    const bool rational = weights.size() == static_cast<std::size_t>(n);
    double sumWeights = 0.0;
    for (int r = 0; r <= p; ++r) {
        // The basis values belong to control points span - p to span, so r = 0 is the first of
        // them. The weighted sum is divided by sumWeights below to bring a rational point back to
        // plain coordinates.
        const int i = span - p + r;
        const double w = basis[r] * (rational ? weights[static_cast<std::size_t>(i)] : 1.0);
        const std::size_t c = static_cast<std::size_t>(i) * 3;
        result.x += w * controlPoints[c];
        result.y += w * controlPoints[c + 1];
        result.z += w * controlPoints[c + 2];
        sumWeights += w;
    }
    if (rational && sumWeights != 0.0) {
        result.x /= sumWeights;
        result.y /= sumWeights;
        result.z /= sumWeights;
    }
    return result;
}

// Takes a degree where basisFunction takes an order, and reads knots i to i + d + 1. The caller
// must make sure that they exist.
double mmSpline::basisFunctionByDegree(int i, int d, double u) const
{
    const auto at = [this](int j) { return static_cast<double>(knots[static_cast<std::size_t>(j)]); };
    const auto span = [this](int hi, int lo) {
        return static_cast<double>(knots[static_cast<std::size_t>(hi)] - knots[static_cast<std::size_t>(lo)]);
    };
    // Closed at both ends, so the end of the domain still finds a span that contains it.
    if (d == 0)
        return (at(i) <= u && u <= at(i + 1)) ? 1.0 : 0.0;
    const double lower1 = basisFunctionByDegree(i, d - 1, u);
    const double lower2 = basisFunctionByDegree(i + 1, d - 1, u);
    const double den1 = span(i + d, i);
    const double den2 = span(i + d + 1, i + 1);
    const double a = (lower1 != 0.0 && den1 != 0.0) ? lower1 * (u - at(i)) / den1 : 0.0;
    const double b = (lower2 != 0.0 && den2 != 0.0) ? lower2 * (at(i + d + 1) - u) / den2 : 0.0;
    return a + b;
}

namespace {

// One coordinate of the derivative; axis 0 for x, 1 for y.
double derivativeOf(const mmSpline& s, double u, int axis)
{
    if (!s.weights.empty()) {
        // A rational curve: the difference quotient of the curve itself.
        const double h = 1e-6;
        // The step is cut off at the domain's ends, and the quotient divides by the width really
        // used. At u = 0 it becomes a one-sided difference over 1e-6.
        const double lo = std::max(u - h, 0.0);
        const double hi = std::min(u + h, 1.0);
        if (!(hi > lo))
            return 0.0;
        const mmPoint a = s.pointAt(lo);
        const mmPoint b = s.pointAt(hi);
        return ((axis == 0 ? b.x - a.x : b.y - a.y)) / (hi - lo);
    }
    const int n = s.controlPointCount();
    const int p = s.order - 1;
    if (n < 2 || p < 1 || s.knots.size() < static_cast<std::size_t>(n + s.order))
        return 0.0;
    // The derivative of a B-spline is itself a B-spline of one degree less. Its control values are
    // p * (P[i] - P[i-1]) / (knot[i+p] - knot[i]), which is what each turn of the loop adds. For a
    // straight line from 0 to 10 with knots 0 0 1 1, the only term is 1 / 1 * 10 = 10.
    double sum = 0.0;
    for (int i = 1; i < n; ++i) {
        const double den = static_cast<double>(s.knots[static_cast<std::size_t>(i + p)]) -
                           static_cast<double>(s.knots[static_cast<std::size_t>(i)]);
        // An empty support carries no basis: its term is 0, not 0 / 0.
        if (den == 0.0)
            continue;
        const std::size_t c = static_cast<std::size_t>(i) * 3 + static_cast<std::size_t>(axis);
        const double diff = s.controlPoints[c] - s.controlPoints[c - 3];
        sum += s.basisFunctionByDegree(i, p - 1, u) * p / den * diff;
    }
    return sum;
}

} // namespace

double mmSpline::derivativeX(double u) const
{
    return derivativeOf(*this, u, 0);
}

double mmSpline::derivativeY(double u) const
{
    return derivativeOf(*this, u, 1);
}

// Integrates the speed in x and y over each knot span; z does not count. The spans are taken one
// by one because the derivatives may jump at a knot, and the quadrature needs a smooth function
// inside its interval. Repeated knots give spans of zero width, which add nothing.
double mmSpline::length() const
{
    const int n = controlPointCount();
    if (n < 1 || order < 1 || knots.size() < static_cast<std::size_t>(n + order))
        return 0.0;
    const int p = order - 1;
    const int spanEnd = static_cast<int>(knots.size()) - order;
    double total = 0.0;
    for (int j = p; j < spanEnd; ++j) {
        const double a = knots[static_cast<std::size_t>(j)];
        const double b = knots[static_cast<std::size_t>(j) + 1];
        double sum = 0.0;
        for (int m = 0; m < 10; ++m) {
            for (const double x : {GaussAbscissae[m], -GaussAbscissae[m]}) {
                // Maps x from the interval -1 to 1 onto the span: for a span from 0.5 to 1, x = 0
                // becomes 0.75.
                const double u = ((b - a) * x + (b + a)) / 2.0;
                const double dx = derivativeX(u);
                const double dy = derivativeY(u);
                sum += GaussWeights[m] * std::sqrt(dx * dx + dy * dy);
            }
        }
        total += (b - a) / 2.0 * sum;
    }
    return total;
}

// Samples the curve at even parameter steps, which are not even distances along it. Every tenth
// sample also goes into the coarse list, so both lists come from the same evaluation. Any change
// to control points, knots, weights or order needs this call before the curve is drawn or
// measured.
void mmSpline::tessellate()
{
    for (int i = 0; i < TessellationPoints; ++i) {
        // Dividing by 99 makes sample 99 fall exactly on parameter 1, the curve's end.
        const mmPoint q = pointAt(static_cast<double>(i) / 99.0);
        float* p = curvePoints[i];
        p[0] = static_cast<float>(q.x);
        p[1] = static_cast<float>(q.y);
        p[2] = static_cast<float>(q.z);
        if (i % 10 == 0)
            std::copy(p, p + 3, coarsePoints[i / 10]);
    }
    // Marks the GL buffer as out of date; no GL call is made here, so this also works without a
    // context.
    bufferStale_ = true;
}

// ---------------------------------------------------------------------------
// Transforms. The control points live in a frame shifted by the offsets, so
// a pivot or mirror line in drawing coordinates is shifted into that frame
// before it touches them; the curve then stays on its fit points.

void mmSpline::move(double dx, double dy, const ViewContext&)
{
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        vertices[i] = mmPoint(v.x + dx, v.y + dy, v.z);
    }
    // A shift is the same in both frames, so the offset plays no part here. Moving the control
    // points moves the whole curve alike, and knots and weights stay valid.
    for (std::size_t c = 0; c + 2 < controlPoints.size(); c += 3) {
        controlPoints[c] += dx;
        controlPoints[c + 1] += dy;
    }
    afterTransform();
}

void mmSpline::raise(double dz)
{
    for (int i = 0; i < vertices.count; ++i)
        vertices[i].z += dz;
    for (std::size_t c = 2; c < controlPoints.size(); c += 3)
        controlPoints[c] += dz;
    afterTransform();
}

void mmSpline::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    const double cx = base.x + view.offX;
    const double cy = base.y + view.offY;
    const double theta = angle * Pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        vertices[i] = mmPoint(cx + c * (v.x - cx) - s * (v.y - cy), cy + s * (v.x - cx) + c * (v.y - cy), v.z);
    }
    // The same pivot seen from the control points' frame: with offsetX 1000, a cx of 1010 becomes
    // 10.
    const double fx = cx - (blockRelative ? 0.0 : offsetX);
    const double fy = cy - (blockRelative ? 0.0 : offsetY);
    for (std::size_t k = 0; k + 2 < controlPoints.size(); k += 3) {
        // Both old coordinates are saved first, because the new y still needs the old x.
        const double x = controlPoints[k];
        const double y = controlPoints[k + 1];
        controlPoints[k] = fx + c * (x - fx) - s * (y - fy);
        controlPoints[k + 1] = fy + s * (x - fx) + c * (y - fy);
    }
    // Tangents are directions, so they turn without a pivot.
    for (Vector3D* v : {&startTangent, &endTangent})
        *v = Vector3D(c * v->x - s * v->y, s * v->x + c * v->y, v->z);
    afterTransform();
}

void mmSpline::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    const double cx = base.x + view.offX;
    const double cy = base.y + view.offY;
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        vertices[i] = mmPoint((v.x - cx) * sx + cx, (v.y - cy) * sy + cy, scaledZ(v.z, base, sx, sy));
    }
    const double fx = cx - (blockRelative ? 0.0 : offsetX);
    const double fy = cy - (blockRelative ? 0.0 : offsetY);
    for (std::size_t k = 0; k + 2 < controlPoints.size(); k += 3) {
        controlPoints[k] = (controlPoints[k] - fx) * sx + fx;
        controlPoints[k + 1] = (controlPoints[k + 1] - fy) * sy + fy;
        controlPoints[k + 2] = scaledZ(controlPoints[k + 2], base, sx, sy);
    }
    // Tangents take the same factors as the points, so they still fit the stretched shape when sx
    // and sy differ.
    for (Vector3D* v : {&startTangent, &endTangent})
        *v = Vector3D(v->x * sx, v->y * sy, v->z);
    afterTransform();
}

void mmSpline::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    const auto reflect = [](double x, double y, const Vector3D& a, const Vector3D& b, double& rx, double& ry) {
        const Vector3D image = reflectAcrossLine(Vector3D(x, y, 0.0), a, b);
        rx = image.x;
        ry = image.y;
    };
    // The view offset is taken from both the line and the points and added back afterwards, so the
    // reflection is still about the line p1 to p2 in drawing coordinates.
    const Vector3D a(p1.x - view.offX, p1.y - view.offY, 0.0);
    const Vector3D b(p2.x - view.offX, p2.y - view.offY, 0.0);
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        double rx = 0.0;
        double ry = 0.0;
        reflect(v.x - view.offX, v.y - view.offY, a, b, rx, ry);
        vertices[i] = mmPoint(rx + view.offX, ry + view.offY, v.z);
    }
    const double fx = blockRelative ? 0.0 : offsetX;
    const double fy = blockRelative ? 0.0 : offsetY;
    // The control points need the mirror line in their own frame, so here the curve's offset is
    // subtracted, not the view's.
    const Vector3D fa(p1.x - fx, p1.y - fy, 0.0);
    const Vector3D fb(p2.x - fx, p2.y - fy, 0.0);
    for (std::size_t k = 0; k + 2 < controlPoints.size(); k += 3) {
        double rx = 0.0;
        double ry = 0.0;
        reflect(controlPoints[k], controlPoints[k + 1], fa, fb, rx, ry);
        controlPoints[k] = rx;
        controlPoints[k + 1] = ry;
    }
    // Directions reflect about the line through the origin parallel to it.
    const Vector3D origin(0.0, 0.0, 0.0);
    const Vector3D along(p2.x - p1.x, p2.y - p1.y, 0.0);
    for (Vector3D* v : {&startTangent, &endTangent}) {
        double rx = 0.0;
        double ry = 0.0;
        reflect(v->x, v->y, origin, along, rx, ry);
        *v = Vector3D(rx, ry, v->z);
    }
    afterTransform();
}

// Shared ending of the transforms, called once the control points are final. Without fit points
// the vertices are rebuilt from the control points, which replaces what the transform wrote to
// them; fit points keep their transformed values. The extent comes last because it reads the new
// samples.
void mmSpline::afterTransform()
{
    if (!hasFitPoints)
        controlPointsToVertices();
    tessellate();
    updateGrips();
    updateExtent();
}

// ---------------------------------------------------------------------------
// Vertices, fit points and the frame

void mmSpline::controlPointsToVertices()
{
    // From here on the vertices stand for control points, so applyVertices copies them back
    // instead of fitting a curve through them.
    hasFitPoints = false;
    const double ox = blockRelative ? 0.0 : offsetX;
    const double oy = blockRelative ? 0.0 : offsetY;
    vertices = mmPointList();
    for (std::size_t c = 0; c + 2 < controlPoints.size(); c += 3)
        vertices.append(mmPoint(controlPoints[c] + ox, controlPoints[c + 1] + oy, controlPoints[c + 2]));
    updateGrips();
}

// Stores the points in drawing coordinates but leaves the curve as it was until applyVertices fits
// it. The list passed in must not be the curve's own vertices, which are emptied first.
void mmSpline::setFitPoints(const mmPointList& points)
{
    vertices = mmPointList();
    for (int i = 0; i < points.count; ++i)
        vertices.append(mmPoint(points[i].x, points[i].y, points[i].z));
    hasFitPoints = true;
    updateGrips();
}

// Makes the curve follow edited vertices. Vertices that mirror the control points are written back
// one for one, while fit points lead to a new fit. It returns false when the counts differ, when
// there are too few points or when the fit fails; grips and extent are refreshed either way.
bool mmSpline::applyVertices()
{
    const double ox = blockRelative ? 0.0 : offsetX;
    const double oy = blockRelative ? 0.0 : offsetY;
    bool applied = false;
    if (!hasFitPoints) {
        // With another count the knots and weights would no longer match, so nothing is copied.
        if (vertices.count == controlPointCount()) {
            for (int i = 0; i < vertices.count; ++i) {
                const std::size_t c = static_cast<std::size_t>(i) * 3;
                controlPoints[c] = vertices[i].x - ox;
                controlPoints[c + 1] = vertices[i].y - oy;
                controlPoints[c + 2] = vertices[i].z;
            }
            applied = true;
        }
    } else if (startTangent.length() > 0.0 || endTangent.length() > 0.0 || (fileFlags & 1) != 0) {
        // Only files give tangents or a closed curve by fit points: the
        // curve is fitted as they mean it.
        applied = fitWithEndConditions();
    } else {
        const int n = vertices.count;
        // The curve keeps its order; fewer fit points than it needs make a
        // curve of lower order.
        if (n >= 2) {
            const int previousOrder = order;
            // Above order 3 the test allows for two extra control points. Order 4 therefore
            // survives with two fit points, whereas order 3 with two points drops to 2, and order
            // 6 with three points drops to 3.
            if (order < 2 || n + (order > 3 ? 2 : 0) < order)
                order = std::clamp(n, 2, 4);
            std::vector<double> newKnots;
            std::vector<double> newControls;
            // The fit writes to local lists, so a failure leaves the old knots and control points
            // in place, and only the order has to be put back.
            if (interpolate(n, order - 1, n + order, vertices, newKnots, newControls)) {
                knots = std::move(newKnots);
                controlPoints = std::move(newControls);
                applied = true;
            } else {
                order = previousOrder;
            }
        }
    }
    if (applied)
        finishFit();
    updateGrips();
    updateExtent();
    return applied;
}

void mmSpline::finishFit()
{
    // A fitted curve is a new one: no weights, the file's domain is gone.
    if (hasFitPoints) {
        weights.clear();
        knotStart = 0.0;
        knotEnd = 1.0;
    }
    tessellate();
}

void mmSpline::rebase(double newOffsetX, double newOffsetY)
{
    if (blockRelative || (newOffsetX == offsetX && newOffsetY == offsetY)) {
        setOffset(newOffsetX, newOffsetY);
        return;
    }
    // Control point plus offset must stay the same: when the offset goes from 100 to 40, a control
    // point at 5 moves to 65, and both add up to 105. The vertices are in drawing coordinates and
    // need no change.
    const double dx = offsetX - newOffsetX;
    const double dy = offsetY - newOffsetY;
    for (std::size_t c = 0; c + 2 < controlPoints.size(); c += 3) {
        controlPoints[c] += dx;
        controlPoints[c + 1] += dy;
    }
    setOffset(newOffsetX, newOffsetY);
    tessellate();
}

// Maps the domain, from knots[p] to knots[n], onto 0 to 1, the range that tessellate samples, and
// remembers its ends for fileKnots. Order and control points must be set before this call, since
// they tell where the domain lies.
void mmSpline::takeFileKnots(const std::vector<double>& fileKnots)
{
    knots = fileKnots;
    // Set before the checks, so that knots left as they are also pass through fileKnots unchanged.
    knotStart = 0.0;
    knotEnd = 1.0;
    const std::size_t n = static_cast<std::size_t>(controlPointCount());
    const std::size_t p = order > 0 ? static_cast<std::size_t>(order - 1) : 0;
    if (order < 1 || n <= p || knots.size() != n + p + 1)
        return;
    const double low = knots[p];
    const double high = knots[n];
    const double span = high - low;
    if (!(span > 0.0) || !std::isfinite(span) || (low == 0.0 && high == 1.0))
        return;
    // Knots 2 2 2 2 3 4 4 4 4 with order 4 and five control points become 0 0 0 0 0.5 1 1 1 1.
    // Knots outside the domain land below 0 or above 1.
    for (double& k : knots)
        k = (k - low) / span;
    knotStart = low;
    knotEnd = high;
}

std::vector<double> mmSpline::fileKnots() const
{
    std::vector<double> result = knots;
    if (knotStart == 0.0 && knotEnd == 1.0)
        return result;
    // Reverses takeFileKnots: with a domain from 2 to 4, a stored 0.5 becomes 3 again, apart from
    // rounding.
    const double span = knotEnd - knotStart;
    for (double& k : result)
        k = knotStart + k * span;
    return result;
}

// True when all weights are 1 or absent and the first and last order knots are exactly 0 and 1, as
// in 0 0 0 0 1 1 1 1 for order 4. The comparisons are exact, and interior knots are not looked at.
bool mmSpline::isPlainClamped() const
{
    for (const double w : weights) {
        if (w != 1.0)
            return false;
    }
    const int n = controlPointCount();
    if (order < 2 || n < order || knots.size() != static_cast<std::size_t>(n + order))
        return false;
    for (int j = 1; j < order; ++j) {
        if (knots[static_cast<std::size_t>(j)] != knots[0] || knots[knots.size() - 1 - static_cast<std::size_t>(j)] != knots.back())
            return false;
    }
    return knots.front() == 0.0 && knots.back() == 1.0;
}

// ---------------------------------------------------------------------------
// Copies

std::unique_ptr<mmObject> mmSpline::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmSpline>();
    copy->assign(*this);
    return copy;
}

void mmSpline::assign(const mmSpline& source)
{
    if (&source == this)
        return;
    copyAttributes(source);
    offsetX = source.offsetX;
    offsetY = source.offsetY;

    if (vertices.count == 0) {
        for (int i = 0; i < source.vertices.count; ++i)
            vertices.append(source.vertices[i]);
        for (int i = 0; i < source.grips.count; ++i)
            grips.append(source.grips[i]);
    } else if (vertices.count <= source.vertices.count) {
        copyPoints(vertices, source.vertices);
        copyPoints(grips, source.grips);
    }

    std::copy(&source.curvePoints[0][0], &source.curvePoints[0][0] + TessellationPoints * 3, &curvePoints[0][0]);
    controlPoints = source.controlPoints;
    knots = source.knots;
    weights = source.weights;
    order = source.order;
    hasFitPoints = source.hasFitPoints;
    startTangent = source.startTangent;
    endTangent = source.endTangent;
    knotStart = source.knotStart;
    knotEnd = source.knotEnd;
    fileFlags = source.fileFlags;
    fitTolerance = source.fitTolerance;
    knotTolerance = source.knotTolerance;
    controlPointTolerance = source.controlPointTolerance;
    blockRelative = source.blockRelative;
    immediateMode = source.immediateMode;
    // The samples have just been replaced, so a buffer this curve already owns no longer matches
    // them. The buffer name is not assigned here; each curve's destructor queues its own.
    bufferStale_ = true;
    updateExtent();
}

void registerSplineEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeSpline;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmSpline>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        static_cast<mmSpline&>(target).assign(static_cast<const mmSpline&>(source));
    };
    // assign copies the fine samples but not the coarse ones; sampling again fills both from the
    // copied control points.
    const auto retessellate = [](mmObject& entity, const GlyphTable*, float) {
        static_cast<mmSpline&>(entity).tessellate();
    };
    entry.afterClone = retessellate;
    entry.afterCopy = retessellate;
    registerEntityClass(entry);
}
