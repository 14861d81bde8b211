/*
 * Converts between drawing points and window pixels. Going out, project applies the model-view and
 * then the projection matrix, divides by w and scales to the viewport; the caller then flips y and
 * rounds. Coming back, y is flipped first and unproject runs the same steps in reverse through the
 * inverse of the combined matrix. The plane pick unprojects both ends of a pixel's ray and
 * intersects it in the plane's own axes. No state is kept between calls: everything comes from the
 * view passed in.
 */
#include "screen_conversion.h"

#include "point.h"
#include "vector_ops.h"

#include <cmath>

namespace {

// The matrix arithmetic below follows GLU's own order of operations term by
// term, so that results match gluProject/gluUnProject to the last bit.

// out = matrix * in, matrix in column order.
void multMatrixVec(const double matrix[16], const double in[4], double out[4])
{
    // Each output reads the whole input, so out must not be the same array as in.
    for (int i = 0; i < 4; ++i)
        out[i] = in[0] * matrix[0 * 4 + i] + in[1] * matrix[1 * 4 + i] + in[2] * matrix[2 * 4 + i] +
                 in[3] * matrix[3 * 4 + i];
}

// With matrices in column order, r applies a first and then b, so passing model-view and
// projection gives the whole drawing-to-clip transform. r must not overlap a or b.
void multMatrices(const double a[16], const double b[16], double r[16])
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] + a[i * 4 + 2] * b[2 * 4 + j] +
                           a[i * 4 + 3] * b[3 * 4 + j];
}

// Inverse by cofactors; false for a singular matrix.
bool invertMatrix(const double m[16], double invOut[16])
{
    // Built in a local array because the caller may pass the same array as m and invOut, as
    // unproject does.
    double inv[16];

    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    // Expands the determinant from the cofactors already found. Only an exact 0 counts as
    // singular; a nearly singular matrix passes and yields very large entries.
    double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0)
        return false;
    det = 1.0 / det;
    for (int i = 0; i < 16; ++i)
        invOut[i] = inv[i] * det;
    return true;
}

// gluProject: drawing point to GL window coordinates (y up).
bool project(double x, double y, double z, const ViewTransform& view, double& winX, double& winY)
{
    double in[4] = {x, y, z, 1.0};
    double out[4];
    // The two arrays take turns: out holds eye coordinates, then in is reused for the clip
    // coordinates, whose w is in[3].
    multMatrixVec(view.modelView, in, out);
    multMatrixVec(view.projection, out, in);
    // winX and winY are not written on this path, so the caller's initial values stand. A negative
    // w is not rejected.
    if (in[3] == 0.0)
        return false;
    in[0] /= in[3];
    in[1] /= in[3];
    // Maps -1..1 to 0..1 before scaling. In an 800 by 600 viewport at 0, 0, an x of 0.5 becomes
    // 0.75 and then 600; a y of -0.5 becomes 0.25 and then 150, counted from the bottom.
    in[0] = in[0] * 0.5 + 0.5;
    in[1] = in[1] * 0.5 + 0.5;
    winX = in[0] * view.viewport[2] + view.viewport[0];
    winY = in[1] * view.viewport[3] + view.viewport[1];
    return true;
}

// gluUnProject: GL window coordinates (y up) and depth to a drawing point.
bool unproject(double winX, double winY, double winZ, const ViewTransform& view, double& x, double& y, double& z)
{
    double finalMatrix[16];
    multMatrices(view.modelView, view.projection, finalMatrix);
    if (!invertMatrix(finalMatrix, finalMatrix))
        return false;

    double in[4] = {winX, winY, winZ, 1.0};
    // Undoes the viewport scaling of project: 600 of 800 gives 0.75 and, after the doubling below,
    // 0.5. Depths 0 and 1 become -1 and 1, the near and far clip planes.
    in[0] = (in[0] - view.viewport[0]) / view.viewport[2];
    in[1] = (in[1] - view.viewport[1]) / view.viewport[3];
    in[0] = in[0] * 2 - 1;
    in[1] = in[1] * 2 - 1;
    in[2] = in[2] * 2 - 1;

    double out[4];
    multMatrixVec(finalMatrix, in, out);
    // Results are written only past this point, so a failure leaves the caller's variables alone.
    if (out[3] == 0.0)
        return false;
    x = out[0] / out[3];
    y = out[1] / out[3];
    z = out[2] / out[3];
    return true;
}

// Rounds half away from zero after the value has passed through single
// precision, as pixel positions always have.
int roundPixel(float v)
{
    // A point far off the window (or no number) lands far beyond any edge
    // rather than outside int's range.
    constexpr double Far = 1 << 30;
    // Written as a negated comparison so that NaN, for which every comparison is false, is caught
    // too; it gets the positive limit. Converting such values to int directly would be undefined.
    if (!(std::fabs(v) < Far))
        return v < 0 ? -static_cast<int>(Far) : static_cast<int>(Far);
    // 2.5 becomes 3 and -2.5 becomes -3.
    const double r = v > 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
    return static_cast<int>(static_cast<float>(r));
}

Vector3D cross(const Vector3D& a, const Vector3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

void worldToScreen3D(double x, double y, double z, int& winX, int& winY, const ViewTransform& view)
{
    // These zeros are the result when project fails, as its return value is not looked at.
    double wx = 0.0;
    double wy = 0.0;
    project(x, y, z, view, wx, wy);
    winX = roundPixel(static_cast<float>(wx));
    // Flipped before rounding, which matters at halves: with height 600, a wy of 150.5 gives 449.5
    // and so pixel 450, whereas rounding first would give 449.
    winY = roundPixel(static_cast<float>(static_cast<float>(view.viewport[3]) - wy));
}

void worldToScreen(double x, double y, int& winX, int& winY, const ViewTransform& view)
{
    worldToScreen3D(x, y, 0.0, winX, winY, view);
}

int screenToWorld(int winX, int winY, double& x, double& y, const ViewTransform& view)
{
    double z = 0.0;
    return screenToWorld3D(winX, winY, x, y, z, view);
}

int screenToWorld3D(int winX, int winY, double& x, double& y, double& z, const ViewTransform& view)
{
    const float glX = static_cast<float>(winX);
    const float glY = static_cast<float>(view.viewport[3]) - static_cast<float>(winY);
    double ox = 0.0;
    double oy = 0.0;
    double oz = 0.0;
    // Depth 1 puts the point on the far clip plane, not on z = 0. In a parallel view along the z
    // axis x and y are the same at any depth; in a perspective view they are not.
    if (!unproject(glX, glY, 1.0, view, ox, oy, oz))
        return 0;
    x = ox;
    y = oy;
    z = oz;
    return 1;
}

int screenRectToWorld(const double pixelRect[4], double worldRect[4], const ViewTransform& view)
{
    const int x1 = static_cast<int>(pixelRect[0]);
    const int y1 = static_cast<int>(pixelRect[1]);
    const int x2 = static_cast<int>(pixelRect[2]);
    const int y2 = static_cast<int>(pixelRect[3]);
    // A failure here is not reported and leaves the first two values of worldRect as they were.
    screenToWorld(x1, y1, worldRect[0], worldRect[1], view);
    return screenToWorld(x2, y2, worldRect[2], worldRect[3], view);
}

int screenPointOnPlane(double nx, double ny, double nz, double d, int winX, int winY, double& u, double& v,
                       const ViewTransform& view)
{
    const double glX = winX;
    const double glY = view.viewport[3] - winY;
    double n[3];
    double f[3];
    // The pixel's ray runs from the near clip plane (depth 0) to the far one (depth 1).
    if (!unproject(glX, glY, 0.0, view, n[0], n[1], n[2]) || !unproject(glX, glY, 1.0, view, f[0], f[1], f[2]))
        return 0;
    const Vector3D nearEnd(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
    const Vector3D farEnd(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]));

    const Vector3D normal(nx, ny, nz);
    // A point on the plane for a unit normal, used as the zero of u and v.
    const Vector3D origin = normal * d;
    // The helper must not be nearly parallel to the normal, or the cross product would shrink
    // towards zero. So a normal close to the z axis, either way, takes the y axis instead.
    const Vector3D helper = (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) ? Vector3D(0, 1, 0)
                                                                                    : Vector3D(0, 0, 1);
    const Vector3D axisU = cross(helper, normal);
    // This axis points against v: for the normal (0, 0, 1), axisU is (1, 0, 0) and axisV is (0,
    // -1, 0). The sign is turned back when v is set.
    const Vector3D axisV = cross(axisU, normal);

    auto toPlane = [&](const Vector3D& p) {
        const Vector3D rel = p - origin;
        return Vector3D(dot(axisU, rel), dot(axisV, rel), dot(normal, rel));
    };
    const Vector3D nearP = toPlane(nearEnd);
    const Vector3D farP = toPlane(farEnd);
    // In plane axes the hit is where z reaches 0. From near (0, 0, 10) to far (4, 2, -10) the
    // factor is 10 / -20 = -0.5, so the hit is (2, 1, 0), giving u = 2 and v = -1. The factor is
    // not limited, so the hit may lie beyond either end of the ray.
    const Vector3D hit = nearP + (nearP - farP) * (nearP.z / (farP.z - nearP.z));
    u = hit.x;
    v = -hit.y;
    return 1;
}
