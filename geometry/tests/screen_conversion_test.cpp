/*
 * Checks the conversions between drawing coordinates and window pixels, in both directions and
 * onto an arbitrary plane. Most views are built by hand as column-order matrices with a viewport,
 * so those tests need no GL; pixels go through screenToWorld or screenPointOnPlane and come back
 * through worldToScreen or worldToScreen3D. The last test builds its views in a real context,
 * reads the matrices back and compares with gluProject and gluUnProject, and is skipped when there
 * is no valid context. Window y counts down from the top, while GL counts up from the bottom,
 * which is why the height keeps turning up in expected values.
 */
#include "screen_conversion.h"

#include "headless_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Column-order orthographic projection, as glOrtho builds it.
void setOrtho(double m[16], double l, double r, double b, double t, double n, double f)
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0;
    // For l = 0 and r = 256 the scale is 2 / 256 and the shift in m[12] is -1, so x = 0 lands on
    // -1 and x = 256 on 1.
    m[0] = 2 / (r - l);
    m[5] = 2 / (t - b);
    m[10] = -2 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    m[15] = 1;
}

// Sets only the projection and the viewport size, and relies on the model-view and viewport origin
// that a new ViewTransform starts with.
ViewTransform orthoView(double l, double r, double b, double t, int width, int height)
{
    ViewTransform view;
    setOrtho(view.projection, l, r, b, t, -1, 1);
    view.viewport[2] = width;
    view.viewport[3] = height;
    return view;
}

// A plan view in which a drawing unit is a window pixel and the window y of
// drawing y is 256 - y.
ViewTransform pixelView() { return orthoView(0, 256, 0, 256, 256, 256); }

// The view a resized window gets: the origin in the middle, depth range
// +-100000, then pan, zoom and an optional orbit on the model-view.
ViewTransform windowView(int width, int height, double panX, double panY, double zoom, double tilt, double turn)
{
    ViewTransform view;
    setOrtho(view.projection, -width / 2.0, width / 2.0, -height / 2.0, height / 2.0, -100000, 100000);
    view.viewport[2] = width;
    view.viewport[3] = height;
    const double a = tilt * std::numbers::pi / 180;
    const double c = turn * std::numbers::pi / 180;
    // rotate(tilt about x) * rotate(turn about z) * scale(zoom), then translate by pan.
    const double rx[9] = {1, 0, 0, 0, std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a)};
    // Like rx, this holds three columns of three: the first column, (cos c, sin c, 0), is where
    // the x axis goes.
    const double rz[9] = {std::cos(c), std::sin(c), 0, -std::sin(c), std::cos(c), 0, 0, 0, 1};
    double r[9];
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            r[col * 3 + row] = rx[0 * 3 + row] * rz[col * 3 + 0] + rx[1 * 3 + row] * rz[col * 3 + 1] +
                               rx[2 * 3 + row] * rz[col * 3 + 2];
    // Columns are three apart in r but four apart in the 4x4 matrix. The zoom can be applied after
    // the rotation because it is the same on all axes.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            view.modelView[col * 4 + row] = r[col * 3 + row] * zoom;
    // The translation is not multiplied by the zoom, and the projection is as wide as the window,
    // so pan is measured in window pixels.
    view.modelView[12] = panX;
    // The extra half pixel is the same as the glTranslated(0, 0.5, 0) in the GL setups further
    // down.
    view.modelView[13] = panY + 0.5;
    view.modelView[14] = 0;
    return view;
}

struct PixelCase {
    const char* name;
    double x, y;
    int winX, winY;
};

TEST(WorldToScreen, RoundsHalfAwayFromZeroAfterSinglePrecision)
{
    // Two rows fix the order of steps. 10.4999999 becomes 10.5 in single precision and so rounds
    // to 11. For y = 255.500001 the flip comes first, 256 - 255.500001 = 0.499999, which rounds to
    // 0; going to single precision first would give 255.5, then 0.5, then 1.
    const PixelCase cases[] = {
        {"origin is the bottom-left corner", 0, 0, 0, 256},
        {"y counts from the top", 20, 236, 20, 20},
        {"half rounds up", 10.5, 245.5, 11, 11},
        {"negative half rounds down", -10.5, 266.5, -11, -11},
        {"below half rounds down", 10.49, 245.51, 10, 10},
        {"small negative rounds to zero", -0.49, 256.49, 0, 0},
        {"float rounding lifts to half", 10.4999999, 245.5000001, 11, 11},
        {"y flips before single precision", 0.499999, 255.500001, 0, 0},
        {"far outside the window", 1e6 + 0.5, -1e6, 1000001, 1000256},
        {"beyond int's range, held far past the edge", 1e12, -1e12, 1 << 30, 1 << 30},
        {"beyond int's range the other way", -1e12, 1e12, -(1 << 30), -(1 << 30)},
    };
    const ViewTransform view = pixelView();
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -99, so a call that leaves its outputs alone is noticed.
        int wx = -99;
        int wy = -99;
        worldToScreen(c.x, c.y, wx, wy, view);
        EXPECT_EQ(wx, c.winX);
        EXPECT_EQ(wy, c.winY);
        // In a view that looks straight down, a z other than 0 must not move the pixel.
        worldToScreen3D(c.x, c.y, 0.5, wx, wy, view);
        EXPECT_EQ(wx, c.winX);
        EXPECT_EQ(wy, c.winY);
    }
}

TEST(WorldToScreen, DrawingSquareOnSquareViewport)
{
    const ViewTransform view = orthoView(0, 100, 0, 100, 100, 100);
    int wx = 0;
    int wy = 0;
    // One drawing unit is one pixel here, so y = 75 comes out at 100 - 75 = 25 from the top.
    worldToScreen(25, 75, wx, wy, view);
    EXPECT_EQ(wx, 25);
    EXPECT_EQ(wy, 25);
}

TEST(ScreenRectToWorld, CornersKeepTheirOrder)
{
    const ViewTransform view = orthoView(0, 100, 0, 100, 100, 100);
    struct Case {
        const char* name;
        double pixels[4];
        double world[4];
    };
    // The four numbers are two corners as x, y pairs. Corner (10, 10) becomes (10, 100 - 10 = 90),
    // and the corners are not sorted into minimum and maximum. In the last row -0.7 truncates to 0
    // and gives y = 100; rounding down would give -1 and 101.
    const Case cases[] = {
        {"dragged down-right", {10, 10, 50, 50}, {10, 90, 50, 50}},
        {"dragged up-left", {50, 50, 10, 10}, {50, 50, 10, 90}},
        {"fractions truncate toward zero", {10.9, 10.9, 50.7, -0.7}, {10, 90, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double world[4] = {};
        EXPECT_NE(screenRectToWorld(c.pixels, world, view), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(world[i], c.world[i], 1e-9) << i;
    }
}

TEST(ScreenToWorld, RoundTripReturnsThePixel)
{
    // The fourth view is the hard one for precision: a pan of 1e5 pixels at zoom 0.013 puts the
    // window near x = -1e5 / 0.013, about -7.7 million, and a pixel must still come back
    // unchanged.
    const ViewTransform views[] = {
        pixelView(),
        windowView(256, 256, 0, 0, 1, 0, 0),
        windowView(256, 256, -37.25, 12.5, 7.3, 0, 0),
        windowView(200, 150, 1e5, -3e4, 0.013, 0, 0),
        windowView(256, 256, 3, 4, 1e4, 0, 0),
    };
    for (const ViewTransform& view : views) {
        // The loops run 20 pixels past each edge, so pixels outside the window have to survive the
        // round trip too.
        for (int py = -20; py <= view.viewport[3] + 20; py += 7) {
            for (int px = -20; px <= view.viewport[2] + 20; px += 9) {
                double x = 0;
                double y = 0;
                ASSERT_NE(screenToWorld(px, py, x, y, view), 0);
                int wx = 0;
                int wy = 0;
                worldToScreen(x, y, wx, wy, view);
                EXPECT_EQ(wx, px) << "zoom " << view.modelView[0] << " at " << px << "," << py;
                EXPECT_EQ(wy, py) << "zoom " << view.modelView[0] << " at " << px << "," << py;
            }
        }
    }
}

TEST(ScreenConversion, DegenerateViewsAreReported)
{
    // A point in the eye plane of a perspective view has no window position.
    ViewTransform perspective;
    for (double& m : perspective.projection)
        m = 0.0;
    perspective.projection[0] = 1;
    perspective.projection[5] = 1;
    perspective.projection[10] = -1.002;
    // This term makes w = -z, and projection[15] stays 0, so a point with z = 0 gets w = 0 and
    // cannot be divided by it.
    perspective.projection[11] = -1;
    perspective.projection[14] = -2.002;
    perspective.viewport[2] = 256;
    perspective.viewport[3] = 200;
    int wx = -1;
    int wy = -1;
    worldToScreen(5, 5, wx, wy, perspective);
    // With no position to give, 0, 0 in GL's terms is expected, which the flip turns into y = 200
    // - 0 = 200.
    EXPECT_EQ(wx, 0);
    EXPECT_EQ(wy, 200);


    ViewTransform view = windowView(256, 256, 0, 0, 1, 0, 0);
    // An all-zero model-view has no inverse, so no pixel can be taken back to the drawing. Each
    // call below must return 0 and leave the values its outputs had before, which is why they
    // start from distinct numbers.
    for (double& m : view.modelView)
        m = 0.0;
    double x = 7;
    double y = 8;
    EXPECT_EQ(screenToWorld(10, 10, x, y, view), 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);

    double rect[4] = {1, 2, 3, 4};
    const double pixels[4] = {0, 0, 10, 10};
    EXPECT_EQ(screenRectToWorld(pixels, rect, view), 0);
    EXPECT_EQ(rect[2], 3);

    double u = 5;
    double v = 6;
    EXPECT_EQ(screenPointOnPlane(0, 0, 1, 0, 10, 10, u, v, view), 0);
    EXPECT_EQ(u, 5);
    EXPECT_EQ(v, 6);
}

TEST(ScreenPointOnPlane, PlanViewGivesTheDrawingPoint)
{
    const ViewTransform views[] = {
        pixelView(),
        windowView(256, 256, -37.25, 12.5, 7.3, 0, 0),
        windowView(200, 150, 500, -300, 0.25, 0, 0),
    };
    for (const ViewTransform& view : views) {
        for (const int px : {0, 13, 128, 255}) {
            for (const int py : {0, 77, 200}) {
                double x = 0;
                double y = 0;
                ASSERT_NE(screenToWorld(px, py, x, y, view), 0);
                double u = 0;
                double v = 0;
                // For the normal (0, 0, 1) at distance 0 the plane's own axes coincide with
                // drawing x and y, so u and v can be compared with them directly.
                ASSERT_NE(screenPointOnPlane(0, 0, 1, 0, px, py, u, v, view), 0);
                // The ray ends pass through single precision.
                EXPECT_NEAR(u, x, std::fabs(x) * 1e-6 + 1e-3);
                // A float holds about seven digits, hence the part that grows with the coordinate:
                // at y = 1200 the allowance is 0.0012 + 0.001.
                EXPECT_NEAR(v, y, std::fabs(y) * 1e-6 + 1e-3);
            }
        }
    }
}

// The hit, taken back from the plane's axes to drawing coordinates, must lie
// on the plane and under the picked pixel.
void expectHitUnderPixel(const ViewTransform& view, double nx, double ny, double nz, double d, int px, int py)
{
    double u = 0;
    double v = 0;
    ASSERT_NE(screenPointOnPlane(nx, ny, nz, d, px, py, u, v, view), 0);
    ASSERT_TRUE(std::isfinite(u) && std::isfinite(v));
    // The helper axis h must not be parallel to the normal, or a would vanish. A normal with x and
    // y both under 1/64 = 0.015625 is close to the z axis and takes y as its helper; other normals
    // take z. The limit has to match the one behind u and v, or the hit is rebuilt on the wrong
    // axes.
    const bool steep = std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64;
    const double h[3] = {0, steep ? 1.0 : 0.0, steep ? 0.0 : 1.0};
    const double n[3] = {nx, ny, nz};
    // a is h x n, the plane's first axis. b, a x n, points against the second axis, hence the
    // minus before v below. For the ground plane a = (1, 0, 0) and b = (0, -1, 0), which gives the
    // point (u, v, 0).
    const double a[3] = {h[1] * n[2] - h[2] * n[1], h[2] * n[0] - h[0] * n[2], h[0] * n[1] - h[1] * n[0]};
    const double b[3] = {a[1] * n[2] - a[2] * n[1], a[2] * n[0] - a[0] * n[2], a[0] * n[1] - a[1] * n[0]};
    // a is not of unit length unless h and n are at right angles: for the normal (0.48, 0.6, 0.64)
    // it is (-0.6, 0.48, 0) and len2 is 0.5904. b is as long as a, since n is a unit vector at
    // right angles to it, so one divisor serves both. Dividing by the square, not the length,
    // means u and v are measured against the unnormalized axes.
    const double len2 = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = n[i] * d + (u * a[i] - v * b[i]) / len2;
    EXPECT_NEAR(p[0] * nx + p[1] * ny + p[2] * nz, d, 1e-6);
    int wx = 0;
    int wy = 0;
    worldToScreen3D(p[0], p[1], p[2], wx, wy, view);
    // One pixel of slack, because the hit has passed through single precision and is rounded to a
    // pixel again.
    EXPECT_NEAR(wx, px, 1);
    EXPECT_NEAR(wy, py, 1);
}

TEST(ScreenPointOnPlane, OrbitViewHitsThePlaneUnderThePixel)
{
    struct Case {
        const char* name;
        double nx, ny, nz, d;
    };
    // expectHitUnderPixel needs unit normals, and these are: 0.48² + 0.6² + 0.64² = 1. The nearly
    // flat plane has x = y = 0.01, under 1/64, so it covers the y helper axis with a normal that
    // is not exactly vertical.
    const Case cases[] = {
        {"ground plane", 0, 0, 1, 0},
        {"raised ground plane", 0, 0, 1, 12.5},
        {"front plane", 0, 1, 0, -4},
        {"side plane", 1, 0, 0, 3},
        {"oblique plane", 0.48, 0.6, 0.64, 2},
        {"nearly flat plane", 0.01, 0.01, std::sqrt(1 - 0.0002), 0},
    };
    // With this tilt and turn none of the planes above is seen edge-on, so each pick ray has a
    // finite hit.
    const ViewTransform view = windowView(256, 256, 10, -6, 4, -55, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int px : {20, 128, 230})
            for (const int py : {30, 128, 250})
                expectHitUnderPixel(view, c.nx, c.ny, c.nz, c.d, px, py);
    }
}

TEST(ScreenPointOnPlane, RayAlongThePlaneGivesNoFiniteHit)
{
    // A plan view looks straight down, so a vertical plane is edge-on.
    const ViewTransform view = windowView(256, 256, 0, 0, 1, 0, 0);
    double u = 0;
    double v = 0;
    // The call still reports success; the missing hit shows only in u and v, so a caller has to
    // test them for being finite.
    ASSERT_NE(screenPointOnPlane(1, 0, 0, 0, 100, 100, u, v, view), 0);
    EXPECT_FALSE(std::isfinite(u) && std::isfinite(v));
}

// Same numbers as GLU itself, read back from a real GL context.
struct GLSetup {
    const char* name;
    // True when the view looks straight down; it selects the exact comparison with gluUnProject,
    // while other views go through expectHitUnderPixel.
    bool plan;
    int viewport[4];
    std::function<void()> projection;
    std::function<void()> modelView;
};

// Needs a current context. Both sides then work from the matrices GL really holds, which may
// differ in the last digits from values computed separately.
ViewTransform readBack()
{
    ViewTransform view;
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    return view;
}

// Goes to single precision first and then rounds half away from zero, the same order the pixel
// cases above demand of worldToScreen.
int glRound(double v) { return static_cast<int>(std::lround(static_cast<float>(v))); }

TEST(ScreenConversionMatchesGLU, ProjectAndUnproject)
{
    HeadlessGLContext gl;
    if (!gl.valid())
        GTEST_SKIP() << gl.error();
    gl.makeCurrent();

    const std::vector<GLSetup> setups = {
        {"plan view with offset and zoom", true, {0, 0, 256, 256},
         [] { glOrtho(-128, 128, -128, 128, -100000, 100000); },
         [] {
             // GL applies the last call to a point first: the drawing offset, then the zoom, then
             // the pan, then the half pixel.
             glTranslated(0, 0.5, 0);
             glTranslated(-41.3, 17.9, 0);
             glScaled(3.7, 3.7, 3.7);
             glTranslated(-1234.5, 678.25, 0);
         }},
        {"non-square window, far from the origin", true, {0, 0, 200, 120},
         [] { glOrtho(-100, 100, -60, 60, -100000, 100000); },
         [] {
             glTranslated(0, 0.5, 0);
             glScaled(0.0137, 0.0137, 0.0137);
             glTranslated(-2.5e6, -4.1e6, 0);
         }},
        {"orbit", false, {0, 0, 256, 256},
         [] { glOrtho(-128, 128, -128, 128, -100000, 100000); },
         [] {
             glTranslated(0, 0.5, 0);
             glRotated(-60, 1, 0, 0);
             glRotated(35, 0, 0, 1);
             glScaled(2.5, 2.5, 2.5);
         }},
        {"perspective", false, {0, 0, 256, 192},
         [] { gluPerspective(45, 256.0 / 192.0, 1, 1000); },
         [] {
             gluLookAt(40, -120, 90, 5, 10, 0, 0, 0, 1);
             glScaled(1.5, 1.5, 1.5);
         }},
    };
    // Two points cancel the offsets of the plan views and so land inside their windows: 2.5e6 -
    // 2.5e6 = 0 in the second setup.
    const double points[][3] = {
        {0, 0, 0}, {12.25, -7.5, 0}, {-30.1, 44.7, 3.3}, {1234.5, -678.25, 0}, {2.5e6, 4.1e6, 0}, {-5, 5, -20},
    };

    for (const GLSetup& s : setups) {
        SCOPED_TRACE(s.name);
        glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
        glMatrixMode(GL_PROJECTION);
        // The setup functions multiply onto the current matrix, so without this reset each view
        // would pile up on the one before.
        glLoadIdentity();
        s.projection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        s.modelView();
        const ViewTransform view = readBack();
        ASSERT_EQ(view.viewport[2], s.viewport[2]);

        for (const auto& p : points) {
            double gx = 0, gy = 0, gz = 0;
            ASSERT_EQ(gluProject(p[0], p[1], p[2], view.modelView, view.projection, view.viewport, &gx, &gy, &gz),
                      GL_TRUE);
            // 1e9 is below 1 << 30 = 1073741824, the value at which far pixels are held, so the
            // rows compared here never meet that limit, which glRound lacks.
            if (std::fabs(gx) > 1e9 || std::fabs(gy) > 1e9)
                continue; // beyond int pixels
            int wx = 0;
            int wy = 0;
            worldToScreen3D(p[0], p[1], p[2], wx, wy, view);
            EXPECT_EQ(wx, glRound(gx)) << p[0] << "," << p[1] << "," << p[2];
            EXPECT_EQ(wy, glRound(static_cast<float>(view.viewport[3]) - gy)) << p[0] << "," << p[1];
        }

        for (const int px : {-5, 0, 37, 128, 199, 300}) {
            for (const int py : {-3, 0, 64, 119, 191}) {
                const float glY = static_cast<float>(view.viewport[3]) - static_cast<float>(py);
                double gx = 0, gy = 0, gz = 0;
                // Window depth 1.0 is the far end of the pick ray. In the orbit and perspective
                // views x and y change with depth, so screenToWorld must use this same depth to
                // match.
                ASSERT_EQ(gluUnProject(static_cast<float>(px), glY, 1.0, view.modelView, view.projection,
                                       view.viewport, &gx, &gy, &gz),
                          GL_TRUE);
                double x = 0;
                double y = 0;
                ASSERT_NE(screenToWorld(px, py, x, y, view), 0);
                // Bit for bit: same operations in the same order.
                EXPECT_EQ(x, gx) << px << "," << py;
                EXPECT_EQ(y, gy) << px << "," << py;

                if (s.plan) {
                    // Looking straight down, the ground-plane hit is the near
                    // end of the pick ray in single precision.
                    double nx = 0, ny = 0, nz = 0;
                    ASSERT_EQ(gluUnProject(px, view.viewport[3] - py, 0.0, view.modelView, view.projection,
                                           view.viewport, &nx, &ny, &nz),
                              GL_TRUE);
                    double u = 0;
                    double v = 0;
                    ASSERT_NE(screenPointOnPlane(0, 0, 1, 0, px, py, u, v, view), 0);
                    EXPECT_EQ(u, static_cast<float>(nx)) << px << "," << py;
                    EXPECT_EQ(v, static_cast<float>(ny)) << px << "," << py;
                } else {
                    // In a tilted view the hit can lie anywhere along the ray, so there is no
                    // single GLU result to compare with; it is projected back to the pixel
                    // instead.
                    expectHitUnderPixel(view, 0, 0, 1, 0, px, py);
                    expectHitUnderPixel(view, 0.48, 0.6, 0.64, 2, px, py);
                }
            }
        }
    }
}

} // namespace
