/*
 * Builds the matrices a view is drawn with in plain double arithmetic and projects points through
 * them. The matrix helpers multiply on the right, so the step called last acts on a point first.
 * computeViewTransforms fills one projection frame from the target, extends a half-pixel base with
 * the paper, viewport and orbit steps, and copies the frame into each result. projectToWindow
 * therefore needs just one of those results.
 */
#include "view_transforms.h"

#include "opengl_view.h"

#include <cmath>
#include <cstring>
#include <numbers>

void matrixIdentity(double m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void matrixMultiply(double m[16], const double by[16])
{
    // Each column of the product reads all of m, so writing straight into m would spoil the
    // columns still to come.
    double r[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            r[col * 4 + row] = m[0 * 4 + row] * by[col * 4 + 0] + m[1 * 4 + row] * by[col * 4 + 1] +
                               m[2 * 4 + row] * by[col * 4 + 2] + m[3 * 4 + row] * by[col * 4 + 3];
    std::memcpy(m, r, sizeof r);
}

void matrixTranslate(double m[16], double x, double y, double z)
{
    double t[16];
    matrixIdentity(t);
    t[12] = x;
    t[13] = y;
    t[14] = z;
    matrixMultiply(m, t);
}

void matrixScale(double m[16], double x, double y, double z)
{
    double s[16];
    matrixIdentity(s);
    s[0] = x;
    s[5] = y;
    s[10] = z;
    matrixMultiply(m, s);
}

void matrixRotate(double m[16], double degrees, double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    // Without an axis m stays as it was, and the divisions below never see zero.
    if (length == 0.0)
        return;
    x /= length;
    y /= length;
    z /= length;
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double k = 1.0 - c;
    double r[16];
    matrixIdentity(r);
    // A turn of 90 degrees about z has c = 0, s = 1 and k = 1, so r[1] = 1 and r[4] = -1: (1, 0)
    // goes to (0, 1), counterclockwise.
    r[0] = x * x * k + c;
    r[1] = y * x * k + z * s;
    r[2] = x * z * k - y * s;
    r[4] = x * y * k - z * s;
    r[5] = y * y * k + c;
    r[6] = y * z * k + x * s;
    r[8] = x * z * k + y * s;
    r[9] = y * z * k - x * s;
    r[10] = z * z * k + c;
    matrixMultiply(m, r);
}

RenderTarget windowTarget(int clientWidth, int clientHeight)
{
    RenderTarget target;
    target.width = clientWidth;
    target.height = clientHeight;
    target.halfWidth = clientWidth / 2.0;
    target.halfHeight = clientHeight / 2.0;
    return target;
}

namespace {

void fillProjection(ViewTransform& t, const RenderTarget& target)
{
    // glOrtho(-hw, hw, -hh, hh, near, far).
    matrixIdentity(t.projection);
    // A zero size keeps the identity's 1 instead of dividing by zero.
    if (target.halfWidth != 0.0)
        t.projection[0] = 1.0 / target.halfWidth;
    if (target.halfHeight != 0.0)
        t.projection[5] = 1.0 / target.halfHeight;
    const double depth = target.zFar - target.zNear;
    if (depth != 0.0) {
        t.projection[10] = -2.0 / depth;
        t.projection[14] = -(target.zFar + target.zNear) / depth;
    }
    t.viewport[0] = 0;
    t.viewport[1] = 0;
    t.viewport[2] = target.width;
    t.viewport[3] = target.height;
}

ViewTransform withMatrix(const ViewTransform& frame, const double modelView[16])
{
    ViewTransform t = frame;
    std::memcpy(t.modelView, modelView, sizeof t.modelView);
    return t;
}

} // namespace

ViewTransforms computeViewTransforms(COpenGLView& view, const RenderTarget& target)
{
    ViewTransforms out;
    ViewTransform frame;
    fillProjection(frame, target);

    // Every target starts half a pixel up.
    double base[16];
    matrixIdentity(base);
    matrixTranslate(base, 0.0, 0.5, 0.0);

    double paper[16];
    std::memcpy(paper, base, sizeof paper);
    if (view.isLayout) {
        matrixTranslate(paper, -(view.paperFrameWidth / 2), -(view.paperFrameHeight / 2), 0.0);
        if (view.outputMode) {
            matrixScale(paper, view.pixelsPerMm, view.pixelsPerMm, 1.0);
        } else {
            matrixTranslate(paper, -view.paperShiftX, -view.paperShiftY, 0.0);
            matrixTranslate(paper, view.paperPanX, -view.paperPanY, 0.0);
            const double s = view.pixelsPerMm * view.paperZoom;
            matrixScale(paper, s, s, 1.0);
        }
    }
    out.paper = withMatrix(frame, paper);

    ViewportListsRef vp = view.viewports();
    const std::size_t count = vp.viewportIds.size();
    out.viewports.reserve(count);
    // Stops at the first index has() refuses, so the result can be shorter than viewportIds but
    // keeps its numbering.
    for (std::size_t i = 0; i < count && vp.has(static_cast<int>(i)); ++i) {
        double m[16];
        std::memcpy(m, view.isLayout ? paper : base, sizeof m);
        matrixTranslate(m, -vp.viewportShiftX[i], -vp.viewportShiftY[i], 0.0);
        matrixTranslate(m, vp.viewportPanX[i], -vp.viewportPanY[i], 0.0);
        // Zoom acts before pan and shift: with zoom 2, pan 5 and shift 3, x = 10 goes to 20 + 5 -
        // 3 = 22.
        matrixScale(m, vp.viewportZoom[i], vp.viewportZoom[i], 1.0);
        if (!view.isLayout) {
            out.plan = withMatrix(frame, m);
            double orbit[16];
            for (int k = 0; k < 16; ++k)
                orbit[k] = view.orbitMatrix[k];
            matrixMultiply(m, orbit);
            const double* c = view.orbitCentre;
            // The turns pivot on the orbit centre. updateTransforms bakes in this same order, so
            // folding the angles into orbitMatrix keeps the picture, float rounding aside.
            matrixTranslate(m, c[0], c[1], c[2]);
            matrixRotate(m, view.orbitAngles[0], 1.0, 0.0, 0.0);
            matrixRotate(m, view.orbitAngles[1], 0.0, 1.0, 0.0);
            matrixRotate(m, view.orbitAngles[2], 0.0, 0.0, 1.0);
            matrixTranslate(m, -c[0], -c[1], -c[2]);
        }
        out.viewports.push_back(withMatrix(frame, m));
        // Viewport 0 of a model view is the fallback; a later viewport with the current id
        // replaces it. A layout without a match leaves model at its defaults.
        if (vp.viewportIds[i] == view.currentViewportId || (!view.isLayout && i == 0))
            out.model = out.viewports.back();
    }
    return out;
}

bool projectToWindow(double x, double y, double& winX, double& winY, const ViewTransform& view)
{
    const double* m = view.modelView;
    const double* p = view.projection;
    double eye[4];
    for (int i = 0; i < 4; ++i)
        eye[i] = x * m[i] + y * m[4 + i] + m[12 + i];
    double clip[4];
    for (int i = 0; i < 4; ++i)
        clip[i] = eye[0] * p[i] + eye[1] * p[4 + i] + eye[2] * p[8 + i] + eye[3] * p[12 + i];
    if (clip[3] == 0.0)
        return false;
    const double nx = clip[0] / clip[3] * 0.5 + 0.5;
    const double ny = clip[1] / clip[3] * 0.5 + 0.5;
    winX = nx * view.viewport[2] + view.viewport[0];
    // Flips y to count down from the top: in a height of 600, ny = 1 gives 0 and ny = 0.25 gives
    // 450.
    winY = view.viewport[3] - (ny * view.viewport[3] + view.viewport[1]);
    // Here winX and winY are already written, even when the result is false.
    return std::isfinite(winX) && std::isfinite(winY);
}
