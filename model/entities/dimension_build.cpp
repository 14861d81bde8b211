// The builders that turn a dimension's definition points and style cache
// into its text and parts.

#include "dimension.h"

#include "dimension_units.h"
#include "distance.h"
#include "entity_math.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Code 216 is U+00D8, the prefix of a diameter measurement; dimensionShownText also accepts it
// written as "%%c".
constexpr wchar_t DiameterSign = 216;

// atan2 keeps the result between -180 and 180, so two directions on either side of the negative x
// axis differ by more than 180 here; buildAngular has to lift the negative ones before comparing.
double directionOf(const Vector3D& v)
{
    return std::atan2(v.y, v.x) * 180.0 / Pi;
}

Vector3D unit(const Vector3D& v)
{
    return v.normalized();
}

double dot(const Vector3D& a, const Vector3D& b)
{
    return a.x * b.x + a.y * b.y;
}

// Counter-clockwise by the angle in radians.
Vector3D rotated(const Vector3D& v, double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return Vector3D(v.x * c - v.y * s, v.x * s + v.y * c, 0.0);
}

// Counter-clockwise by 90 degrees without sine or cosine, so axis directions stay exact: (1, 0)
// becomes (0, 1). For a text direction the result points to the top of its letters.
Vector3D quarterTurn(const Vector3D& v)
{
    return Vector3D(-v.y, v.x, 0.0);
}

// -1 when a text running at theta degrees would lean below the horizontal.
double uprightSide(double theta)
{
    // The result is the sign of the sideways part when a text is lifted off its line. At 30
    // degrees "above" lies up and to the left (1), at -30 degrees up and to the right (-1).
    return ((theta > -90.0 && theta < 0.0) || (theta > 270.0 && theta < 360.0)) ? -1.0 : 1.0;
}

// Half-angle (radians) and barb length of the arrow shape.
struct ArrowShape {
    double alpha = 0.0;
    double length = 0.0;
};

ArrowShape arrowShape(int arrowType, double arrowSize)
{
    ArrowShape shape;
    if (arrowType == 0) {
        // For an arrow size of 2.5 the barb is 2.5 / cos 10 = 2.54 long, and each barb ends 0.44
        // beside the line.
        shape.alpha = toRadians(10.0); // a barb reaches exactly the arrow size along the line
        shape.length = arrowSize / std::cos(shape.alpha);
    } else {
        shape.alpha = toRadians(45.0);
        // A tick's barb reaches half the arrow size along the line and as far across it: for 2.5
        // the length is 1.77, which is 1.25 each way.
        shape.length = 0.5 * arrowSize / std::cos(shape.alpha);
    }
    return shape;
}

// The frame a build computes in: drawing points less the drawing offset.
struct BuildFrame {
    double dx = 0.0;
    double dy = 0.0;

    // Both conversions work in the plane: z is dropped on the way in and set to 0 on the way out,
    // so the parts made from frame points lie at z 0 whatever the definition points have.
    Vector3D in(const mmPoint& p) const { return Vector3D(p.x - dx, p.y - dy, 0.0); }
    mmPoint out(const Vector3D& v) const { return mmPoint(v.x + dx, v.y + dy, 0.0); }
};

// Rewrites a list to exactly these points.
void writePoints(mmPointList& list, std::initializer_list<mmPoint> points)
{
    // Points beyond the new count go first, so a part that had more points in an earlier build
    // keeps none of them.
    list.truncate(static_cast<int>(points.size()));
    int i = 0;
    for (const mmPoint& p : points)
        list[i++] = p;
}

void setPart(mmPolyline& part, std::initializer_list<mmPoint> points)
{
    // Vertices come first because grips and extents are refreshed from the new geometry. Writing a
    // part's vertices directly would leave the other two stale.
    writePoints(part.vertices, points);
    part.updateGrips();
    part.updateExtent();
}

void placeMark(mmPointObj& mark, const mmPoint& p)
{
    // Unlike the points that come out of a BuildFrame, a mark keeps the z of its definition point.
    writePoints(mark.vertices, {mmPoint(p.x, p.y, p.z)});
    mark.updateGrips();
    mark.updateExtent();
}

// Leaves z alone, so recomputing the text middle does not flatten P6.
void setXY(mmPoint& p, const mmPoint& value)
{
    p.x = value.x;
    p.y = value.y;
}

std::wstring fixedText(double value, int decimals)
{
    // The largest double has 309 digits before the point, so with a sign, the point and two
    // decimals the text still fits. to_chars ignores the locale, so the decimal sign is a period
    // everywhere.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::wstring();
    return std::wstring(buffer, result.ptr);
}

// The sweep of the angular kinds' arc in degrees.
std::wstring angleText(const mmArc& arc, const DimensionFormat& format)
{
    // An arc that passes the zero direction ends at a smaller angle than it starts: from 350 to 20
    // gives -330, which becomes a sweep of 30.
    double sweep = arc.endAngle - arc.startAngle;
    if (sweep < 0.0)
        sweep += 360.0;
    return dimensionAngleText(sweep, format);
}

bool arcRadiusUsable(double rho, double arrowSize)
{
    // The last test divides as finishAngular does for the tilt of the barbs, so a radius tiny
    // enough to overflow that quotient is refused here. A NaN radius fails the first comparison.
    return rho > 0.0 && std::isfinite(rho) && std::isfinite(arrowSize / 2.0 / rho);
}

} // namespace

std::wstring dimensionNumberText(double length, const std::wstring& prefix)
{
    // 4.995 gives "5", 4.98 gives "4.98" and 2.5 gives "2.50". Above 2^24 single precision no
    // longer holds every whole number: 16777217 rounds to 16777216, misses the 0.01 limit and is
    // written "16777217.00".
    const float rounded = std::round(static_cast<float>(length));
    if (std::fabs(length - static_cast<double>(rounded)) < 0.01)
        return prefix + fixedText(static_cast<double>(rounded), 0);
    return prefix + fixedText(length, 2);
}

std::wstring dimensionShownText(const std::wstring& textOverride, const std::wstring& measurement,
                                const std::wstring& prefix)
{
    if (textOverride.empty())
        return measurement;
    // The first "<>" is the one replaced; a later one stays in the text as written.
    const std::size_t at = textOverride.find(L"<>");
    if (at == std::wstring::npos)
        return textOverride;
    const std::wstring_view before(textOverride.data(), at);
    // "R<>" on a radius reads R5: a prefix the user wrote already is not
    // repeated. A diameter sign written as its text code counts as one.
    const bool prefixWritten =
        !prefix.empty() && (before.ends_with(prefix) ||
                            (prefix.front() == DiameterSign &&
                             (before.ends_with(L"%%c") || before.ends_with(L"%%C"))));
    // The prefix is cut off the measurement if it really starts with it, so a format that puts
    // something else in front loses no characters. The views point into the arguments, which
    // outlive them.
    const std::wstring_view value =
        prefixWritten && std::wstring_view(measurement).starts_with(prefix)
            ? std::wstring_view(measurement).substr(prefix.size())
            : std::wstring_view(measurement);
    std::wstring shown;
    shown.reserve(textOverride.size() + value.size());
    // For the override "R<> typ" and the measurement "R5" this joins "R", "5" and " typ". When
    // "<>" ends the override, at + 2 equals its size and nothing is appended.
    shown.append(before).append(value).append(textOverride, at + 2);
    return shown;
}

// The builders follow one pattern: set the shown flags, compile the text to learn its length, lay
// out the parts around that length, then rewrite the vertices and refresh grips and extents. The
// linear kinds and the ordinate take no drawing offset.
bool mmDimension::build(const GlyphTable* glyphs, float greyLevel, double dx, double dy)
{
    switch (kind) {
    case DimensionLinear:
    case DimensionAligned:
    case DimensionOrdinate:
        return buildLinear(glyphs, greyLevel);
    case DimensionAngular:
        return buildAngular(glyphs, greyLevel, dx, dy);
    case DimensionDiameter:
    case DimensionRadius:
        return buildRadial(glyphs, greyLevel, dx, dy);
    case DimensionAngular3Point:
        return buildAngular3Point(glyphs, greyLevel, dx, dy);
    default:
        return false;
    }
}

void mmDimension::showOnly(std::initializer_list<mmObject*> shownParts)
{
    // A part missing from this list would keep the shown flag of an earlier build, perhaps of
    // another kind. The builders call this before their own flag changes, since it overwrites
    // every flag.
    mmObject* const parts[] = {&dimText,  &arrow1,   &arrow2,   &extLine1, &extLine2, &dimLine,
                               &leaderLine, &defMark1, &defMark2, &defMark3, &defMark4, &dimArc};
    for (mmObject* part : parts)
        part->shown = false;
    for (mmPolyline& line : centreLines)
        line.shown = false;
    for (mmObject* part : shownParts)
        part->shown = true;
}

double mmDimension::setMeasurement(const std::wstring& text, const std::wstring& prefix, double rotation,
                                   const GlyphTable* glyphs, float greyLevel)
{
    // The direction goes in before the one compilation; the length does not
    // depend on it.
    dimText.rotation = rotation;
    // The length returned is that of the text really shown, override included, so the builders
    // centre and fit their lines to what is drawn.
    dimText.setText(dimensionShownText(textOverride, text, prefix), glyphs, greyLevel);
    return dimText.textLength;
}

std::wstring mmDimension::measurementText(double length, const std::wstring& prefix) const
{
    return dimensionMeasurementText(length, prefix, format);
}

void mmDimension::buildCentreLines(const mmPoint& centre, double radius)
{
    // The size of the value gives the mark and its sign the choice: positive draws the mark alone,
    // negative the mark and the centre lines, zero nothing. The negated comparison below also
    // stops NaN.
    const double size = std::fabs(format.centreMark);
    if (!(size > 0.0) || !std::isfinite(size))
        return;
    // showOnly has hidden all six strokes, so each one drawn has to be switched on here; those
    // skipped by the returns stay hidden.
    const auto stroke = [&](mmPolyline& line, double x0, double y0, double x1, double y1) {
        line.shown = true;
        setPart(line, {mmPoint(centre.x + x0, centre.y + y0, 0.0), mmPoint(centre.x + x1, centre.y + y1, 0.0)});
    };
    stroke(centreLines[0], -size, 0.0, size, 0.0);
    stroke(centreLines[1], 0.0, -size, 0.0, size);
    // Centre lines start a mark's size past the mark and end that far
    // beyond the curve; a curve inside the mark's reach has none.
    const double from = 2.0 * size;
    // With a centre mark of -2.5 and a radius of 10 the mark reaches 2.5 from the centre and the
    // lines run from 5 to 12.5. The lines vanish once the radius is no larger than the mark's
    // size.
    const double to = radius + size;
    if (format.centreMark > 0.0 || !(to > from))
        return;
    stroke(centreLines[2], from, 0.0, to, 0.0);
    stroke(centreLines[3], -from, 0.0, -to, 0.0);
    stroke(centreLines[4], 0.0, from, 0.0, to);
    stroke(centreLines[5], 0.0, -from, 0.0, -to);
}

void mmDimension::placeText(double x, double y)
{
    // The position is the start of the baseline, not the middle of the text. The rotation must
    // already be set, which setMeasurement does.
    dimText.setPosition(x, y);
    dimText.updateGrips();
    dimText.updateExtent();
}

void mmDimension::placeTextAround(const mmPoint& middle, const Vector3D& direction, double length)
{
    // Goes back half the length along the text and down half its height: around (10, 5), a
    // horizontal text 8 long and 2 high starts at (6, 4). The direction has to be the one given to
    // setMeasurement, as the rotation is not touched here.
    const Vector3D along = unit(direction);
    const Vector3D up = quarterTurn(along);
    placeText(middle.x - along.x * (length / 2.0) - up.x * (textHeight / 2.0),
              middle.y - along.y * (length / 2.0) - up.y * (textHeight / 2.0));
}

void mmDimension::placeKeptText(const Vector3D& direction, double length)
{
    // Column 0-2 left to right, row 0-2 top to bottom; anything else is the middle.
    const int attachment = textAttachment >= 1 && textAttachment <= 9 ? textAttachment - 1 : 4;
    const Vector3D along = unit(direction);
    const Vector3D up = quarterTurn(along);
    // Moves from the attachment point to the text's middle. For attachment 1 the middle lies half
    // a length onward and half a height below: with P6 at (10, 5) and a text 8 by 2 it is (14, 4).
    // For 9 both signs turn round, for 5 both terms are zero.
    const Vector3D shift =
        along * ((length / 2.0) * (1 - attachment % 3)) + up * ((textHeight / 2.0) * (attachment / 3 - 1));
    placeTextAround(mmPoint(P6.x + shift.x, P6.y + shift.y, 0.0), direction, length);
}

bool mmDimension::buildLinear(const GlyphTable* glyphs, float greyLevel)
{
    if (kind == DimensionOrdinate) {
        buildOrdinate(glyphs, greyLevel);
        return true;
    }
    showOnly({&dimLine, &extLine1, &extLine2, &arrow1, &arrow2, &defMark1, &defMark2, &dimText});

    // The frame has no offset, so these kinds are computed in plain drawing coordinates.
    const BuildFrame frame;
    const Vector3D p0 = frame.in(P0);
    const Vector3D p1 = frame.in(P1);
    const Vector3D p4 = frame.in(P4);
    const Vector3D e = p1 - p0;
    // The part of E across the extension lines running along dir.
    const auto across = [&e](const Vector3D& dir) {
        // The sign of n cancels out, as it enters twice. For E = (3, 4) and vertical extension
        // lines the result is (3, 0), the horizontal distance.
        const Vector3D n = unit(quarterTurn(dir));
        return n * dot(e, n);
    };

    // U is the way of the extension lines and W the measured vector from the first end of the
    // dimension line to the second. U comes from P1 to P4, which says nothing when the two
    // coincide, hence the branches below.
    Vector3D u = unit(p4 - p1);
    Vector3D w;
    if (!(P4 == P1)) {
        w = kind == DimensionLinear ? across(u) : e;
    } else if (kind == DimensionAligned) {
        // An aligned dimension measures the whole distance between its origins, so the extension
        // lines can be set square to it without any further hint.
        w = e;
        u = unit(quarterTurn(w));
    } else if (fileGroups.lineAngleRead) {
        // The angle is that of the dimension line, so the extension lines stand a quarter turn
        // from it: 0 degrees gives vertical ones and measures along X.
        const double a = toRadians(fileGroups.lineAngle);
        u = quarterTurn(Vector3D(std::cos(a), std::sin(a), 0.0));
        w = across(u);
    } else if (e.x == 0.0) {
        u = Vector3D(0.0, 1.0, 0.0);
        w = e;
    } else if (e.y == 0.0) {
        u = Vector3D(-1.0, 0.0, 0.0);
        w = e;
    } else {
        // With no angle from a file the text decides: if it lies at least half the origin distance
        // sideways from P4 the extension lines run vertically, otherwise horizontally.
        if (std::fabs(P4.x - P6.x) >= e.length() / 2.0)
            u = unit(Vector3D(0.0, P4.y - P0.y, 0.0));
        else
            u = unit(Vector3D(P4.x - P0.x, 0.0, 0.0));
        w = across(u);
    }
    // A direction that came out without length is replaced by the one square to the whole origin
    // distance, which is then what gets measured.
    if (u.length() == 0.0) {
        w = e;
        u = unit(quarterTurn(w));
    }

    // Stepping back by W makes the dimension line exactly as long as the number shown. With a
    // linear kind, P0 (0, 0), P1 (3, 4) and P4 (3, 10), W is (3, 0), P5 becomes (0, 10) and the
    // measurement is 3.
    const Vector3D p5 = p4 - w;
    P5 = frame.out(p5);
    extDirection = u;

    // The text runs from S to T, left to right (upwards when vertical).
    const bool forward = w.x > 0.0 || (w.x == 0.0 && w.y >= 0.0);
    // When W points left the line is read from P4 with W turned round, so theta ends up above -90
    // and at most 90 and the text does not stand on its head.
    const Vector3D s = forward ? p5 : p4;
    const Vector3D v = forward ? w : w.negated();
    const double theta = directionOf(v);
    const double sigma = uprightSide(theta);
    const double g = textGap;
    const double h = textHeight;
    const double length = setMeasurement(measurementText(w.length(), L""), L"", theta, glyphs, greyLevel);
    // A position kept from a file goes before one set by the user. In both cases P6 is input and
    // stays as it is; otherwise it is computed below.
    if (textPositionKept) {
        placeKeptText(v, length);
    } else if (userTextPosition) {
        placeTextAround(P6, v, length);
    } else {
        const Vector3D middle = s + v / 2.0;
        // Centres the text along the line and lifts its baseline by the gap; P6 goes half a text
        // height higher, since it marks the middle. For a horizontal line at y 10, a gap of 1 and
        // a height of 2, the baseline lies at 11 and P6 at 12.
        const Vector3D start = middle - unit(v) * (length / 2.0) +
                               Vector3D(-sigma * g * std::fabs(u.x), g * std::fabs(u.y), 0.0);
        placeText(start.x, start.y);
        setXY(P6, frame.out(middle + Vector3D(-sigma * (g + h / 2.0) * std::fabs(u.x),
                                              (g + h / 2.0) * std::fabs(u.y), 0.0)));
    }

    const ArrowShape arrow = arrowShape(arrowType, arrowSize);
    // Both barbs are measured from W, so they are added at P5 and subtracted at P4: the tips touch
    // the extension lines and the barbs lie between them.
    const Vector3D b1 = unit(rotated(w, arrow.alpha)) * arrow.length;
    const Vector3D b2 = unit(rotated(w, -arrow.alpha)) * arrow.length;
    if (arrowType == 0) {
        setPart(arrow1, {frame.out(p5 + b1), frame.out(p5), frame.out(p5 + b2)});
        setPart(arrow2, {frame.out(p4 - b1), frame.out(p4), frame.out(p4 - b2)});
    } else {
        // A tick reuses one barb in both directions, which makes a single straight stroke through
        // the end of the line.
        setPart(arrow1, {frame.out(p5 + b1), frame.out(p5), frame.out(p5 - b1)});
        setPart(arrow2, {frame.out(p4 - b1), frame.out(p4), frame.out(p4 + b1)});
    }

    // Each extension line starts the offset away from its origin and runs past the dimension line
    // by the extension, both along U.
    setPart(extLine1, {frame.out(p0 + u * extLineOffset), frame.out(p5 + u * extLineExtension)});
    setPart(extLine2, {frame.out(p1 + u * extLineOffset), frame.out(p4 + u * extLineExtension)});
    // Has to follow showOnly, which switched both lines on. A suppressed line still gets its
    // points and is merely not shown.
    extLine1.shown = !format.suppressExtLine1;
    extLine2.shown = !format.suppressExtLine2;
    setPart(dimLine, {frame.out(p4), frame.out(p5)});
    placeMark(defMark1, P0);
    placeMark(defMark2, P1);

    // Written last, when P5 and P6 have their final values. Each kind lists its own points in its
    // own order, so an index into the vertices has no meaning without the kind.
    writePoints(vertices, {P0, P1, P4, P5, P6});
    updateGrips();
    updateExtent();
    return true;
}

void mmDimension::buildOrdinate(const GlyphTable* glyphs, float greyLevel)
{
    showOnly({&dimLine, &leaderLine, &extLine1, &defMark1, &dimText});

    // Every type but Y measures along X, leader included.
    const bool alongX = ordinateType != 0;
    const double h = textHeight;
    // With P0 at (12, 7) and the origin P4 at (2, 3), type 0 shows 4 and any other type 10.
    const double measured = alongX ? std::fabs(P0.x - P4.x) : std::fabs(P0.y - P4.y);
    const double length =
        setMeasurement(measurementText(measured, L""), L"", alongX ? 90.0 : 0.0, glyphs, greyLevel);
    const double a = P6.y > P1.y ? 1.0 : -1.0;
    // A kept text is placed before the branches, which then add just the leader. P6 is input
    // throughout this build and is not recomputed.
    const bool kept = textPositionKept;
    if (kept)
        placeKeptText(alongX ? Vector3D(0.0, 1.0, 0.0) : Vector3D(1.0, 0.0, 0.0), length);
    if (alongX) {
        const double c = P1.x > P6.x ? 1.0 : -1.0;
        if (!kept)
            placeText(P6.x + c * h / 2.0, P6.y - a * length / 2.0);
        // The leader leaves P0 upright, slants across between 4 and 2 text heights below P1, and
        // ends upright. With a height of 2.5, P0 (0, 0) and P1 (5, 40), it bends at (0, 30) and
        // (5, 35).
        const mmPoint jog(P0.x, P1.y - 4.0 * h, 0.0);
        setPart(dimLine, {mmPoint(P0.x, P0.y, 0.0), jog});
        setPart(extLine1, {jog, mmPoint(P1.x, P1.y - 2.0 * h, 0.0)});
        // The last segment runs on past P1 by the length of the compiled text, so a longer
        // override also lengthens the leader.
        setPart(leaderLine, {mmPoint(P1.x, P1.y + length, 0.0), mmPoint(P1.x, P1.y - 2.0 * h, 0.0)});
    } else {
        const double c = P6.x > P1.x ? 1.0 : -1.0;
        if (!kept)
            placeText(P6.x - c * length / 2.0, P6.y - a * h / 2.0);
        // The same leader with the axes exchanged: it leaves P0 horizontally and ends horizontally
        // beside the text.
        const mmPoint jog(P1.x - 4.0 * h, P0.y, 0.0);
        setPart(dimLine, {mmPoint(P0.x, P0.y, 0.0), jog});
        setPart(extLine1, {jog, mmPoint(P1.x - 2.0 * h, P1.y, 0.0)});
        setPart(leaderLine, {mmPoint(P1.x + length, P1.y, 0.0), mmPoint(P1.x - 2.0 * h, P1.y, 0.0)});
    }
    placeMark(defMark1, P0);

    writePoints(vertices, {P0, P1, P4, P6});
    updateGrips();
    updateExtent();
}

bool mmDimension::buildRadial(const GlyphTable* glyphs, float greyLevel, double dx, double dy)
{
    showOnly({&dimLine, &extLine1, &arrow1, &dimText});

    const BuildFrame frame{dx, dy};
    const Vector3D p2 = frame.in(P2);
    const Vector3D p4 = frame.in(P4);
    const Vector3D p6 = frame.in(P6);
    // From the centre, or the opposite point of a diameter, to the point on the curve; its length
    // is the measured value for both kinds.
    const Vector3D v = p2 - p4;
    const Vector3D n = unit(quarterTurn(v));
    // The text runs from S towards T: right, or down when vertical.
    const bool fromCurve = v.x < 0.0 || (v.x == 0.0 && v.y >= 0.0);
    const Vector3D s = fromCurve ? p2 : p4;
    const Vector3D d = fromCurve ? p4 - p2 : p2 - p4;
    const double theta = directionOf(d);
    const double sigma = uprightSide(theta);
    const double g = textGap;
    const double h = textHeight;
    // Passed on twice: measurementText puts it before the number, and setMeasurement needs it to
    // avoid repeating a prefix already written in an override.
    const std::wstring prefix = kind == DimensionDiameter ? std::wstring(1, DiameterSign) : std::wstring(L"R");
    const double length = setMeasurement(measurementText(v.length(), prefix), prefix, theta, glyphs, greyLevel);

    // A text kept inside the curve sits on the middle of the line.
    const bool inside = format.textInside && !textPositionKept && !userTextPosition;
    const Vector3D foot = inside ? p4 + v / 2.0 : projectPointOnLine(p6, p4, p2);
    // The limit equals the distance at which this build itself sets P6 from the line, so a text
    // placed by the rule counts as on the line.
    const bool onLine = inside || (p6 - foot).length() <= g + h / 2.0;
    Vector3D centre = foot;
    if (textPositionKept) {
        placeKeptText(d, length);
    } else if (userTextPosition) {
        placeTextAround(P6, d, length);
    } else {
        if (inside)
            setXY(P6, frame.out(centre + Vector3D(-sigma * (g + h / 2.0) * std::fabs(n.x),
                                                  (g + h / 2.0) * std::fabs(n.y), 0.0)));
        if (!onLine) {
            // A tenth of the line's length beyond its right-hand end.
            centre = s + d * 1.1;
            setXY(P6, frame.out(centre + Vector3D(-sigma * (g + h / 2.0) * std::fabs(n.x),
                                                  (g + h / 2.0) * std::fabs(n.y), 0.0)));
        }
        // P6 marks the text's middle and start its baseline, so they differ by half a text height
        // as well as half the length.
        const Vector3D start = centre - unit(d) * (length / 2.0) +
                               Vector3D(-sigma * g * std::fabs(n.x), g * std::fabs(n.y), 0.0);
        const mmPoint textStart = frame.out(start);
        placeText(textStart.x, textStart.y);
    }

    const ArrowShape arrow = arrowShape(arrowType, arrowSize);
    const Vector3D b1 = unit(rotated(v, arrow.alpha)) * arrow.length;
    const Vector3D b2 = unit(rotated(v, -arrow.alpha)) * arrow.length;
    // The text must be near the line and its foot no farther from P4 than the curve point is;
    // otherwise the outside form is drawn.
    if (onLine && (foot - p4).length() <= v.length()) {
        // Inside: the arrow points out at the curve.
        setPart(arrow1, {frame.out(p2 - b1), frame.out(p2), frame.out(p2 - b2)});
        // The line begins just behind the text and runs under it to the curve. For a radius of 10
        // with the foot at 5, a text 4 long and an offset of 0.5, it goes from 2.5 to 10.
        setPart(dimLine, {frame.out(foot - unit(v) * (length / 2.0 + extLineOffset)), frame.out(p2)});
        extLine1.shown = false;
        if (kind == DimensionRadius) {
            defMark1.shown = true;
            placeMark(defMark1, P4);
        }
    } else {
        // Outside: the arrow points in at the curve, and the leader runs
        // under the whole text to extLineOffset beyond its far end (to the
        // near end of a text the user or the file placed).
        setPart(arrow1, {frame.out(p2 + b1), frame.out(p2), frame.out(p2 + b2)});
        setPart(dimLine, {frame.out(p4), frame.out(p2)});
        Vector3D leaderEnd = centre + unit(d) * (length / 2.0 + extLineOffset);
        if (textPositionKept || userTextPosition) {
            // To the end of the placed text that faces the curve.
            const Vector3D half = unit(d) * (length / 2.0 + extLineOffset);
            // The nearer of the text's two ends is taken, so the leader does not cross a placed
            // text. P6 was not rewritten for these texts, so the earlier copy still holds.
            leaderEnd = (p6 - half - p2).length() <= (p6 + half - p2).length() ? p6 - half : p6 + half;
        }
        setPart(extLine1, {frame.out(p2), frame.out(leaderEnd)});
        // The second arrow and its stub, two arrow sizes long, lie beyond P4 on the far side of
        // the curve. A radius has its centre there and gets neither.
        if (kind == DimensionDiameter) {
            arrow2.shown = true;
            extLine2.shown = true;
            setPart(arrow2, {frame.out(p4 - b1), frame.out(p4), frame.out(p4 - b2)});
            setPart(extLine2, {frame.out(p4 - unit(v) * (2.0 * arrowSize)), frame.out(p4)});
        }
    }

    const bool diameter = kind == DimensionDiameter;
    // A diameter has no centre among its points, so the middle of the line and half its length
    // stand in: a diameter of 20 gives a radius of 10.
    buildCentreLines(frame.out(diameter ? p4 + v / 2.0 : p4), diameter ? v.length() / 2.0 : v.length());

    writePoints(vertices, {P4, P2, P6});
    updateGrips();
    updateExtent();
    return true;
}

// dimArc has to be set already, since the measurement and the side of the barbs are read from it,
// and rho must have passed arcRadiusUsable, since it is divided by here.
void mmDimension::finishAngular(double dx, double dy, const Vector3D& vertex, const Vector3D& d1,
                                const Vector3D& d2, double rho, const GlyphTable* glyphs, float greyLevel)
{
    const BuildFrame frame{dx, dy};
    const Vector3D p6 = frame.in(P6);
    const Vector3D hHat = unit(p6 - vertex);

    // The text along the tangent at the text point, read left to right.
    const double k = userTextPosition ? -textGap : textHeight / 2.0;
    Vector3D t(hHat.y, -hHat.x, 0.0);
    if (!(t.x > 0.0 || (t.x == 0.0 && t.y < 0.0)))
        t = t.negated();
    const double theta = directionOf(t);
    const double sigma = uprightSide(theta);
    const double length = setMeasurement(angleText(dimArc, format), L"", theta, glyphs, greyLevel);
    if (textPositionKept) {
        placeKeptText(t, length);
    } else {
        // Normally the text is centred on P6; the user's flag puts the baseline a gap beyond it
        // instead. With the vertex at (0, 0), P6 at (0, 20) and a text 6 by 2, it starts at (-3,
        // 19), or with the flag and a gap of 1 at (-3, 21).
        const mmPoint start = frame.out(p6 - unit(t) * (length / 2.0) +
                                        Vector3D(sigma * k * std::fabs(hHat.x), -k * std::fabs(hHat.y), 0.0));
        placeText(start.x, start.y);
    }

    // The barbs lie along the arc, tilted by half the arrow size as an angle
    // on it.
    const ArrowShape arrow = arrowShape(arrowType, arrowSize);
    // With the direction flag unset the barbs go counter-clockwise from the first end and
    // clockwise from the second, towards each other along the arc. The flag turns both round.
    const double s = dimArc.direction ? -1.0 : 1.0;
    // A chord leaves the tangent by half the angle it spans. An arrow of 2.5 on a radius of 25
    // spans 0.1 radians, so its barbs are tilted by 0.05.
    const double delta = s * (arrowSize / 2.0) / rho;
    const double barb = s * arrow.length;
    const double quarter = Pi / 2.0;
    const Vector3D a1 = vertex + unit(d1) * rho;
    const Vector3D a2 = vertex + unit(d2) * rho;
    setPart(arrow1, {frame.out(a1 + unit(rotated(d1, quarter + arrow.alpha + delta)) * barb), frame.out(a1),
                     frame.out(a1 + unit(rotated(d1, quarter - arrow.alpha + delta)) * barb)});
    setPart(arrow2, {frame.out(a2 - unit(rotated(d2, quarter + arrow.alpha - delta)) * barb), frame.out(a2),
                     frame.out(a2 - unit(rotated(d2, quarter - arrow.alpha - delta)) * barb)});
}

bool mmDimension::buildAngular(const GlyphTable* glyphs, float greyLevel, double dx, double dy)
{
    const BuildFrame frame{dx, dy};
    const Vector3D p0 = frame.in(P0);
    const Vector3D p1 = frame.in(P1);
    const Vector3D p2 = frame.in(P2);
    const Vector3D p3 = frame.in(P3);
    const Vector3D p4 = frame.in(P4);

    // The vertex where line P0-P1 meets line P2-P4; parallel lines have none.
    const double denominator = (p1.y - p0.y) * (p4.x - p2.x) - (p1.x - p0.x) * (p4.y - p2.y);
    if (denominator == 0.0)
        return false;
    // The position of the vertex along P2-P4, which may lie outside 0 to 1 when the lines meet
    // beyond their ends. For P0 (0, 0), P1 (10, 0), P2 (5, -5) and P4 (5, 5) it is 0.5 and the
    // vertex (5, 0).
    const double t = ((p2.y - p0.y) * (p1.x - p0.x) - (p2.x - p0.x) * (p1.y - p0.y)) / denominator;
    const Vector3D c = p2 + (p4 - p2) * t;
    // Nearly parallel lines pass the zero test but can still overflow the division.
    if (!std::isfinite(c.x) || !std::isfinite(c.y))
        return false;
    const double rho = (p3 - c).length();
    if (!arcRadiusUsable(rho, arrowSize))
        return false;

    // Each line from the vertex towards its farther end.
    const bool towardsP4 = (p2 - c).length() <= (p4 - c).length();
    // Index 1 belongs to the line P2-P4 and index 2 to P0-P1, in the directions, far ends,
    // distances and arc ends alike.
    Vector3D d1 = towardsP4 ? p4 - p2 : p2 - p4;
    const Vector3D e1 = towardsP4 ? p4 : p2;
    const double r1 = (e1 - c).length();
    const bool towardsP1 = (p0 - c).length() <= (p1 - c).length();
    Vector3D d2 = towardsP1 ? p1 - p0 : p0 - p1;
    const Vector3D e2 = towardsP1 ? p1 : p0;
    const double r2 = (e2 - c).length();

    // The pair of directions whose angle (below 180) holds the arc point.
    const double tau = directionOf(p3 - c);
    static constexpr double Signs[4][2] = {{-1.0, -1.0}, {-1.0, 1.0}, {1.0, -1.0}, {1.0, 1.0}};
    // These stand when no pair encloses the arc point, for instance when it lies exactly on one of
    // the lines, because the comparisons below are strict.
    double s1 = 1.0;
    double s2 = 1.0;
    for (const auto& pair : Signs) {
        double a1 = directionOf(d1 * pair[0]);
        double a2 = directionOf(d2 * pair[1]);
        double at = tau;
        // Directions of 170 and -160 are 30 degrees apart but differ by 330. Lifting the negative
        // ones gives 170 and 200, and an arc point at -175 becomes 185, which lies between them.
        if (std::fabs(a1 - a2) > 180.0) {
            for (double* angle : {&a1, &a2, &at})
                if (*angle < 0.0)
                    *angle += 360.0;
        }
        const bool between = (at > a1 && at < a2) || (at > a2 && at < a1);
        if (between && std::fabs(a1 - a2) < 180.0) {
            s1 = pair[0];
            s2 = pair[1];
            break;
        }
    }
    d1 = d1 * s1;
    d2 = d2 * s2;

    const Vector3D a1 = c + unit(d1) * rho;
    const Vector3D a2 = c + unit(d2) * rho;
    const mmPoint arcStart = frame.out(a1);
    const mmPoint arcEnd = frame.out(a2);
    // Fitted about the vertex, so a small arc far from the origin keeps its
    // digits; on a spare arc first, so a failure leaves the dimension as it was.
    const mmPoint centre = frame.out(c);
    mmArc fit;
    if (!fit.setFrom3Points(arcStart.x, arcStart.y, P3.x, P3.y, arcEnd.x, arcEnd.y, centre.x, centre.y))
        return false;

    showOnly({&extLine1, &extLine2, &arrow1, &arrow2, &defMark1, &defMark2, &defMark3, &defMark4, &dimArc,
              &dimText});
    placeMark(defMark1, P4);
    placeMark(defMark2, P1);
    placeMark(defMark3, P2);
    placeMark(defMark4, P0);
    // The spare arc has already accepted these same arguments, so the result is not tested again.
    dimArc.setFrom3Points(arcStart.x, arcStart.y, P3.x, P3.y, arcEnd.x, arcEnd.y, centre.x, centre.y);

    finishAngular(dx, dy, c, d1, d2, rho, glyphs, greyLevel);

    const auto extension = [&](mmPolyline& line, double r, double s, const Vector3D& e, const Vector3D& d,
                               const Vector3D& arcEndPoint) {
        // An extension line is needed when the drawn line ends short of the arc, or when the arc
        // lies on the other side of the vertex. A line ending 12 from the vertex under a radius of
        // 20 gets one, a line ending at 30 on the same side none.
        if (!(r < rho || s < 0.0)) {
            line.shown = false;
            return;
        }
        // On the far side of the vertex there is no drawn line to continue, so the extension
        // starts at the vertex itself.
        const Vector3D from = s > 0.0 ? e : c;
        setPart(line, {frame.out(from + unit(d) * extLineOffset), frame.out(arcEndPoint + unit(d) * extLineExtension)});
    };
    extension(extLine1, r1, s1, e1, d1, a1);
    extension(extLine2, r2, s2, e2, d2, a2);
    // Suppression is combined with the flag just set, so it can hide a line but not bring back one
    // the geometry left out.
    extLine1.shown = extLine1.shown && !format.suppressExtLine1;
    extLine2.shown = extLine2.shown && !format.suppressExtLine2;

    writePoints(vertices, {P4, P2, P0, P1, P6, P3});
    updateGrips();
    updateExtent();
    return true;
}

bool mmDimension::buildAngular3Point(const GlyphTable* glyphs, float greyLevel, double dx, double dy)
{
    const BuildFrame frame{dx, dy};
    const Vector3D p0 = frame.in(P0);
    const Vector3D p1 = frame.in(P1);
    const Vector3D p2 = frame.in(P2);
    const Vector3D p4 = frame.in(P4);

    const Vector3D d1 = p0 - p2;
    const Vector3D d2 = p1 - p2;
    // The vertex is given, so neither an intersection nor a choice among the four angles is
    // needed; P4 sets the radius and the arc is fitted through it.
    const double rho = (p4 - p2).length();
    if (!arcRadiusUsable(rho, arrowSize))
        return false;
    const Vector3D a1 = p2 + unit(d1) * rho;
    const Vector3D a2 = p2 + unit(d2) * rho;
    const mmPoint arcStart = frame.out(a1);
    const mmPoint arcEnd = frame.out(a2);
    // Fitted about the vertex, as for two lines.
    mmArc fit;
    if (!fit.setFrom3Points(arcStart.x, arcStart.y, P4.x, P4.y, arcEnd.x, arcEnd.y, P2.x, P2.y))
        return false;

    showOnly({&extLine1, &extLine2, &arrow1, &arrow2, &defMark1, &defMark2, &defMark3, &dimArc, &dimText});
    placeMark(defMark1, P0);
    placeMark(defMark2, P1);
    placeMark(defMark3, P2);
    dimArc.setFrom3Points(arcStart.x, arcStart.y, P4.x, P4.y, arcEnd.x, arcEnd.y, P2.x, P2.y);

    finishAngular(dx, dy, p2, d1, d2, rho, glyphs, greyLevel);

    const auto extension = [&](mmPolyline& line, const Vector3D& from, const Vector3D& d,
                               const Vector3D& arcEndPoint) {
        // A leg that already reaches the arc needs no extension. The hidden line keeps its old
        // points, so they must not be read without checking the flag.
        line.shown = rho > d.length();
        if (line.shown)
            setPart(line, {frame.out(from + unit(d) * extLineOffset), frame.out(arcEndPoint + unit(d) * extLineExtension)});
    };
    extension(extLine1, p0, d1, a1);
    extension(extLine2, p1, d2, a2);
    extLine1.shown = extLine1.shown && !format.suppressExtLine1;
    extLine2.shown = extLine2.shown && !format.suppressExtLine2;

    // The order of the two-line kind without its last entry, since P4 is the arc point here and P3
    // is not used.
    writePoints(vertices, {P4, P2, P0, P1, P6});
    updateGrips();
    updateExtent();
    return true;
}
