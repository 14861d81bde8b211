// POLAR, SQRT, SIN, COS, ATAN, ANGLE, DISTANCE and INTERS: plane geometry on
// lists whose first two elements are x and y.

#include "lisp_builtins.h"

#include <cmath>

namespace {

struct Point {
    double x;
    double y;
};

bool isPoint(const LispCell& cell)
{
    return cell.kind == LispCellType::List && cell.list.size() >= 2;
}

Point pointOf(const LispCell& cell)
{
    return {lispNumber(cell.list[0]), lispNumber(cell.list[1])};
}

LispCell pointValue(double x, double y)
{
    return LispCell::listValue(LispList{LispCell::realValue(x), LispCell::realValue(y)});
}

LispCell unary(LispArguments arguments, double (*function)(double))
{
    if (arguments.empty() || !lispIsNumber(arguments[0]))
        return lispNil;
    return LispCell::realValue(function(lispNumber(arguments[0])));
}

} // namespace

LispCell lispPolar(LispArguments arguments)
{
    if (arguments.size() < 3 || !isPoint(arguments[0]))
        return lispNil;
    const Point p = pointOf(arguments[0]);
    const double angle = lispNumber(arguments[1]);
    const double distance = lispNumber(arguments[2]);
    return pointValue(p.x + distance * std::cos(angle), p.y + distance * std::sin(angle));
}

LispCell lispSqrt(LispArguments arguments)
{
    return unary(arguments, [](double v) { return std::sqrt(v); });
}

LispCell lispSin(LispArguments arguments)
{
    return unary(arguments, [](double v) { return std::sin(v); });
}

LispCell lispCos(LispArguments arguments)
{
    return unary(arguments, [](double v) { return std::cos(v); });
}

LispCell lispAtan(LispArguments arguments)
{
    if (arguments.empty() || !lispIsNumber(arguments[0]))
        return lispNil;
    const double y = lispNumber(arguments[0]);
    if (arguments.size() == 1)
        return LispCell::realValue(std::atan(y));
    return LispCell::realValue(std::atan2(y, lispNumber(arguments[1])));
}

LispCell lispAngle(LispArguments arguments)
{
    if (arguments.size() < 2 || !isPoint(arguments[0]) || !isPoint(arguments[1]))
        return lispNil;
    const Point a = pointOf(arguments[0]);
    const Point b = pointOf(arguments[1]);
    return LispCell::realValue(std::atan2(b.y - a.y, b.x - a.x));
}

LispCell lispDistance(LispArguments arguments)
{
    if (arguments.size() < 2 || !isPoint(arguments[0]) || !isPoint(arguments[1]))
        return lispNil;
    const Point a = pointOf(arguments[0]);
    const Point b = pointOf(arguments[1]);
    return LispCell::realValue(std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)));
}

// Where the segments p1-p2 and p3-p4 meet, end points included; nil when
// they do not (parallel ones give no finite position and so fail the test).
LispCell lispInters(LispArguments arguments)
{
    if (arguments.size() < 4)
        return lispNil;
    for (std::size_t i = 0; i < 4; ++i)
        if (!isPoint(arguments[i]))
            return lispNil;
    const Point p1 = pointOf(arguments[0]);
    const Point p2 = pointOf(arguments[1]);
    const Point p3 = pointOf(arguments[2]);
    const Point p4 = pointOf(arguments[3]);
    const double d = (p4.y - p3.y) * (p2.x - p1.x) - (p4.x - p3.x) * (p2.y - p1.y);
    const double ub = ((p1.y - p3.y) * (p2.x - p1.x) - (p1.x - p3.x) * (p2.y - p1.y)) / d;
    const double ua = ((p1.y - p3.y) * (p4.x - p3.x) - (p1.x - p3.x) * (p4.y - p3.y)) / d;
    if (ub >= 0.0 && ub <= 1.0 && ua >= 0.0 && ua <= 1.0)
        return pointValue(p1.x + ua * (p2.x - p1.x), p1.y + ua * (p2.y - p1.y));
    return lispNil;
}
