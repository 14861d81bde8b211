/*
 * Draws dotted measuring guides around a segment given in pixels: a parallel line set 50 pixels
 * aside for a distance, and the same plus an arc for an angle. Both functions mark the offset
 * corners first, then switch the stipple on for the lines and off again. The grey colour and the
 * point size set for the corners stay in force afterwards.
 */
#include "input_guides.h"

#include <GL/gl.h>

#include <cmath>

namespace {

struct Vec {
    double x;
    double y;
};

Vec unit(double x, double y)
{
    const double length = std::hypot(x, y);
    // Coincident points give a zero vector instead of a division by zero, so the offset vanishes.
    return length > 0.0 ? Vec{x / length, y / length} : Vec{x, y};
}

void guidePoints(const Vec& q1, const Vec& q2)
{
    glColor3f(0.5f, 0.5f, 0.5f);
    glPointSize(4.0f);
    glBegin(GL_POINTS);
    glVertex2d(q1.x, q1.y);
    glVertex2d(q2.x, q2.y);
    glEnd();
}

void beginDotted()
{
    glLineWidth(1.0f);
    glLineStipple(1, 0x3333);
    glEnable(GL_LINE_STIPPLE);
}

} // namespace

void drawDistanceGuide(double x1, double y1, double x2, double y2, int side)
{
    // The left-hand normal: from (0, 0) to (100, 0) with side 1 the guide runs from (0, 50) to
    // (100, 50).
    const Vec n0 = unit(-(y2 - y1), x2 - x1);
    const Vec n{n0.x * side, n0.y * side};
    const Vec q1{x1 + 50.0 * n.x, y1 + 50.0 * n.y};
    const Vec q2{x2 + 50.0 * n.x, y2 + 50.0 * n.y};
    guidePoints(q1, q2);
    beginDotted();
    glBegin(GL_LINE_STRIP);
    glVertex2d(x1, y1);
    glVertex2d(q1.x, q1.y);
    glVertex2d(q2.x, q2.y);
    glVertex2d(x2, y2);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

void drawAngleGuide(double x1, double y1, double x2, double y2)
{
    const Vec d{x1 - x2, y1 - y2};
    // The flip keeps the normal's x at or below zero, so a sloping line has its guide on the left
    // whichever way it points.
    const double s = d.y < 0.0 ? -1.0 : 1.0;
    const Vec n0 = unit(-d.y, d.x);
    const Vec n{n0.x * s, n0.y * s};
    const Vec q1{x2 + 50.0 * n.x, y2 + 50.0 * n.y};
    const Vec q2{x1 + 50.0 * n.x, y1 + 50.0 * n.y};
    guidePoints(q1, q2);
    beginDotted();
    glBegin(GL_LINE_STRIP);
    glVertex2d(x2, y2);
    glVertex2d(q1.x, q1.y);
    glVertex2d(q2.x, q2.y);
    glVertex2d(x1, y1);
    glEnd();
    const double r = std::hypot(d.x, d.y);
    const double a = std::atan2(d.y, d.x);
    // About one chord per 10 pixels of arc, and at least one, so k can divide: r = 100 at a right
    // angle gives 16.
    const int k = 1 + static_cast<int>(std::trunc(std::fabs(a) * r / 10.0));
    glBegin(GL_LINE_STRIP);
    glVertex2d(x2, y2);
    for (int i = 0; i <= k; ++i) {
        const double t = i * a / k;
        glVertex2d(x2 + r * std::cos(t), y2 + r * std::sin(t));
    }
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glBegin(GL_POINTS);
    glVertex2d(x2 + r, y2);
    glEnd();
}
