#include "spline.h"

#include "distance.h"
#include "entity_factory.h"
#include "render_flags.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <mutex>

namespace {

constexpr double Pi = 3.141592653589793;

// Buffers of destroyed splines wait here for a draw, the one place where a
// context is known to be current. Destructors may run on any thread.
std::mutex pendingMutex;
std::vector<GLuint> pendingBuffers;
std::atomic<bool> hasPendingBuffers{false};

// 20-point Gauss-Legendre abscissae and weights, from the centre outwards;
// each abscissa is used with both signs.
constexpr double GaussAbscissae[10] = {
    0.0765265211334973, 0.2277858511416451, 0.3737060887154195, 0.5108670019508271, 0.6360536807265150,
    0.7463319064601508, 0.8391169718222188, 0.9122344282513259, 0.9639719272779138, 0.9931285991850949,
};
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
    if (vertexBuffer != 0) {
        const std::lock_guard<std::mutex> lock(pendingMutex);
        pendingBuffers.push_back(vertexBuffer);
        hasPendingBuffers.store(true, std::memory_order_release);
    }
}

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

void mmSpline::setOffset(double dx, double dy)
{
    offsetX = dx;
    offsetY = dy;
}

// ---------------------------------------------------------------------------
// Evaluation

double mmSpline::basisFunction(double u, int i, int k, const std::vector<float>& t)
{
    const auto at = [&t](int j) { return static_cast<double>(t[static_cast<std::size_t>(j)]); };
    if (k == 1)
        return (at(i) <= u && u < at(i + 1)) ? 1.0 : 0.0;
    const double d1 = static_cast<double>(t[static_cast<std::size_t>(i + k - 1)] - t[static_cast<std::size_t>(i)]);
    const double d2 = static_cast<double>(t[static_cast<std::size_t>(i + k)] - t[static_cast<std::size_t>(i + 1)]);
    const double a = d1 > 0.0 ? basisFunction(u, i, k - 1, t) * (u - at(i)) / d1 : 0.0;
    const double b = d2 > 0.0 ? basisFunction(u, i + 1, k - 1, t) * (at(i + k) - u) / d2 : 0.0;
    return a + b;
}

mmPoint mmSpline::pointAt(float u) const
{
    mmPoint result(0.0, 0.0, 0.0);
    const int n = controlPointCount();
    // A knot list that does not fit the control points would be read past
    // its end; such a curve evaluates like one without control points.
    if (n == 0 || order < 1 || knots.size() < static_cast<std::size_t>(n + order))
        return result;

    // A parameter on a knot is lowered into the span before it, so that the
    // half-open spans reach the curve's end.
    const double last = knots.back();
    for (std::size_t j = static_cast<std::size_t>(order); j < knots.size(); ++j) {
        if (knots[j] == u) {
            u = static_cast<float>(u - last * 1e-7);
            break;
        }
    }

    const double x0 = controlPoints[0];
    const double y0 = controlPoints[1];
    const double z0 = controlPoints[2];
    for (int i = 0; i < n; ++i) {
        const double basis = basisFunction(u, i, order, knots);
        if (basis > 0.001) {
            const std::size_t c = static_cast<std::size_t>(i) * 3;
            result.x += basis * (controlPoints[c] - x0);
            result.y += basis * (controlPoints[c + 1] - y0);
            result.z += basis * (controlPoints[c + 2] - z0);
        }
    }
    result.x += x0;
    result.y += y0;
    result.z += z0;
    return result;
}

double mmSpline::basisFunctionByDegree(int i, int d, double u) const
{
    const auto at = [this](int j) { return static_cast<double>(knots[static_cast<std::size_t>(j)]); };
    const auto span = [this](int hi, int lo) {
        return static_cast<double>(knots[static_cast<std::size_t>(hi)] - knots[static_cast<std::size_t>(lo)]);
    };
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
    const int n = s.controlPointCount();
    const int p = s.order - 1;
    if (n < 2 || p < 1 || s.knots.size() < static_cast<std::size_t>(n + s.order))
        return 0.0;
    double sum = 0.0;
    for (int i = 1; i < n; ++i) {
        const double den = static_cast<double>(s.knots[static_cast<std::size_t>(i + p)]) -
                           static_cast<double>(s.knots[static_cast<std::size_t>(i)]);
        // An empty support carries no basis: its term is 0, not 0 / 0.
        if (den == 0.0)
            continue;
        const std::size_t c = static_cast<std::size_t>(i) * 3 + static_cast<std::size_t>(axis);
        const float diff = s.controlPoints[c] - s.controlPoints[c - 3];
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

void mmSpline::tessellate()
{
    for (int i = 0; i < TessellationPoints; ++i) {
        const float u = static_cast<float>(i) / 99.0f;
        const mmPoint q = pointAt(u);
        float* p = curvePoints[i];
        p[0] = static_cast<float>(q.x);
        p[1] = static_cast<float>(q.y);
        p[2] = static_cast<float>(q.z);
        if (i % 10 == 0)
            std::copy(p, p + 3, coarsePoints[i / 10]);
    }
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
    for (std::size_t c = 0; c + 2 < controlPoints.size(); c += 3) {
        controlPoints[c] = static_cast<float>(controlPoints[c] + dx);
        controlPoints[c + 1] = static_cast<float>(controlPoints[c + 1] + dy);
    }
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
    const double fx = cx - (blockRelative ? 0.0 : offsetX);
    const double fy = cy - (blockRelative ? 0.0 : offsetY);
    for (std::size_t k = 0; k + 2 < controlPoints.size(); k += 3) {
        const double x = controlPoints[k];
        const double y = controlPoints[k + 1];
        controlPoints[k] = static_cast<float>(fx + c * (x - fx) - s * (y - fy));
        controlPoints[k + 1] = static_cast<float>(fy + s * (x - fx) + c * (y - fy));
    }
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
        controlPoints[k] = static_cast<float>((controlPoints[k] - fx) * sx + fx);
        controlPoints[k + 1] = static_cast<float>((controlPoints[k + 1] - fy) * sy + fy);
        controlPoints[k + 2] = static_cast<float>(scaledZ(controlPoints[k + 2], base, sx, sy));
    }
    afterTransform();
}

void mmSpline::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    const auto reflect = [](double x, double y, const Vector3D& a, const Vector3D& b, double& rx, double& ry) {
        const Vector3D p(x, y, 0.0);
        const Vector3D f = projectPointOnLine(p, a, b);
        rx = 2.0 * f.x - x;
        ry = 2.0 * f.y - y;
    };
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
    const Vector3D fa(p1.x - fx, p1.y - fy, 0.0);
    const Vector3D fb(p2.x - fx, p2.y - fy, 0.0);
    for (std::size_t k = 0; k + 2 < controlPoints.size(); k += 3) {
        double rx = 0.0;
        double ry = 0.0;
        reflect(controlPoints[k], controlPoints[k + 1], fa, fb, rx, ry);
        controlPoints[k] = static_cast<float>(rx);
        controlPoints[k + 1] = static_cast<float>(ry);
    }
    afterTransform();
}

void mmSpline::afterTransform()
{
    tessellate();
    updateGrips();
    updateExtent();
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
    order = source.order;
    blockRelative = source.blockRelative;
    immediateMode = source.immediateMode;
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
    const auto retessellate = [](mmObject& entity, const GlyphTable*, float) {
        static_cast<mmSpline&>(entity).tessellate();
    };
    entry.afterClone = retessellate;
    entry.afterCopy = retessellate;
    registerEntityClass(entry);
}
