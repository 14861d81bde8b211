#include "spline_spans.h"

#include "spline.h"
#include "spline_algorithms.h"

bool isRegularSpline(const mmSpline& spline)
{
    return spline.controlPointCount() + spline.order == static_cast<int>(spline.knots.size());
}

bool prepareSplineForCuts(mmSpline& spline)
{
    if (spline.order == 3)
        elevateDegree(spline);
    return isRegularSpline(spline);
}

double splineOffsetX(const mmSpline& spline)
{
    return spline.blockRelative ? 0.0 : spline.offsetX;
}

double splineOffsetY(const mmSpline& spline)
{
    return spline.blockRelative ? 0.0 : spline.offsetY;
}

std::vector<BezierSegment> splineBezierSpans(const mmSpline& spline)
{
    std::vector<BezierSegment> spans;
    const int count = static_cast<int>(spline.knots.size()) - 7;
    if (count <= 0)
        return spans;
    mmSpline rest;
    rest.assign(spline);
    const double dx = splineOffsetX(spline);
    const double dy = splineOffsetY(spline);
    for (int i = 0; i < count; ++i) {
        BezierSegment span{};
        takeFirstBezierSpan(rest, span);
        for (mmPoint* p : {&span.P0, &span.P1, &span.P2, &span.P3}) {
            p->x += dx;
            p->y += dy;
        }
        spans.push_back(span);
    }
    return spans;
}
