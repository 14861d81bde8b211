/*
 * Draws the ribbon's command pictograms in code. A public function hands an id to iconOf, which
 * prepares a transparent pixmap at 16 and at 32 pixels, wraps each in a Sketch and lets
 * drawCommand choose the strokes for that id. Sketch maps both sizes to one 16-unit grid with y
 * pointing down, so each coordinate is written once. Its painter keeps pen, dash style and brush
 * between calls, so the order of strokes and pen changes within a picture matters. An id without a
 * case ends as a null icon. The application button's picture bypasses all this and paints directly
 * in pixels.
 */
#include "ribbon_icons.h"

#include "ribbon_elements.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Not a command: the picture of the Recent Documents menu.
constexpr int RecentDocuments = -1;

// Drawing on a 16 x 16 grid whatever the pixel size, with lines of a fixed
// pixel width so small pictures stay crisp and large ones are not heavy.
class Sketch {
public:
    // The pixmap has to outlive the Sketch, because the painter stays active on it until the
    // Sketch is destroyed. One grid unit becomes one pixel at size 16 and two at size 32.
    Sketch(QPixmap& pixmap, const QColor& ink) : p_(&pixmap)
    {
        const double width = pixmap.width() >= 32 ? 2.0 : 1.2;
        inkPen_ = QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // A cosmetic pen ignores the painter's scale. Without this the 2-pixel pen of the 32-pixel
        // picture would come out 4 pixels wide.
        inkPen_.setCosmetic(true);
        accentPen_ = inkPen_;
        accentPen_.setColor(RibbonAccent);
        p_.setRenderHint(QPainter::Antialiasing);
        p_.scale(pixmap.width() / 16.0, pixmap.height() / 16.0);
        // Many cases in drawCommand start stroking without choosing a pen, so ink has to be
        // current from the start.
        useInk();
    }

    void useInk() { pen(inkPen_); }
    void useAccent() { pen(accentPen_); }
    // Changes a copy of the current pen, so the colour stays and the stored pens remain solid. The
    // dashes last until the next useInk() or useAccent(). Flat caps are needed because round ones
    // would reach into the gaps and close them up.
    void dashed()
    {
        QPen pen = p_.pen();
        pen.setStyle(Qt::DashLine);
        pen.setCapStyle(Qt::FlatCap);
        p_.setPen(pen);
    }

    void line(double x1, double y1, double x2, double y2) { p_.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }
    void polyline(std::initializer_list<QPointF> points) { p_.drawPolyline(points.begin(), int(points.size())); }
    void polygon(std::initializer_list<QPointF> points) { p_.drawPolygon(points.begin(), int(points.size())); }
    void rect(double x, double y, double w, double h) { p_.drawRect(QRectF(x, y, w, h)); }
    void circle(double x, double y, double r) { p_.drawEllipse(QPointF(x, y), r, r); }
    void ellipse(double x, double y, double w, double h) { p_.drawEllipse(QRectF(x, y, w, h)); }
    // An arc of the circle around (x, y), angles in degrees counter-clockwise from east.
    void arc(double x, double y, double r, double from, double span)
    {
        // Qt takes arc angles in sixteenths of a degree: a span of 50 becomes 800. A positive span
        // runs counter-clockwise on screen, the opposite sense to the radians that head() takes.
        p_.drawArc(QRectF(x - r, y - r, 2 * r, 2 * r), int(from * 16), int(span * 16));
    }
    void path(const QPainterPath& path) { p_.drawPath(path); }
    // A dot filled in the current pen's colour.
    void dot(double x, double y, double r)
    {
        // The outline is stroked as well, so the dot ends up half a pen width larger than r. The
        // brush is reset afterwards because rect(), circle() and polygon() would otherwise fill
        // their shapes too.
        p_.setBrush(p_.pen().color());
        p_.drawEllipse(QPointF(x, y), r, r);
        p_.setBrush(Qt::NoBrush);
    }
    void filledPolygon(std::initializer_list<QPointF> points, int alpha)
    {
        // The alpha applies to the fill alone; the outline keeps the pen's full strength. At 255
        // the fill hides the strokes beneath it, at 110 they still show through.
        QColor fill = p_.pen().color();
        fill.setAlpha(alpha);
        p_.setBrush(fill);
        polygon(points);
        p_.setBrush(Qt::NoBrush);
    }
    // Clears the square, so what is drawn after it covers what lies behind.
    void clear(double x, double y, double w, double h)
    {
        // Clear mode sets pixels back to transparent, where a normal transparent fill would change
        // nothing. SourceOver has to be restored at once, or every later stroke would erase
        // instead of draw.
        p_.setCompositionMode(QPainter::CompositionMode_Clear);
        p_.fillRect(QRectF(x, y, w, h), Qt::transparent);
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // A line with an open arrow head at its end.
    void arrow(double x1, double y1, double x2, double y2, double size = 3.0)
    {
        line(x1, y1, x2, y2);
        // The angle is measured with y down, as head() expects, so the head follows the line
        // whichever way it runs.
        head(x2, y2, std::atan2(y2 - y1, x2 - x1), size);
    }
    // An arrow head at (x, y) pointing in the direction (radians, y down).
    void head(double x, double y, double direction, double size)
    {
        // Two strokes run back from the tip, each 0.5 radians (about 29 degrees) off the shaft.
        // For a tip at (14, 8), direction 0 and size 3 they end near (11.4, 9.4) and (11.4, 6.6).
        for (double side : {-0.5, 0.5})
            line(x, y, x - size * std::cos(direction + side), y - size * std::sin(direction + side));
    }
    void arrowBothEnds(double x1, double y1, double x2, double y2)
    {
        arrow(x1, y1, x2, y2, 2.5);
        // The second head needs the reversed direction, hence the swapped differences. Its size
        // repeats the 2.5 passed to arrow() so that both ends match.
        head(x1, y1, std::atan2(y1 - y2, x1 - x2), 2.5);
    }

private:
    // Each pen change also drops the brush and, as the stored pens are solid, any dashing. Calling
    // useAccent() while the accent is already in use is therefore how a picture returns to solid
    // lines.
    void pen(const QPen& pen)
    {
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
    }

    QPainter p_;
    // Set up in the constructor and only read after that.
    QPen inkPen_;
    QPen accentPen_;
};

// Shapes several pictures share.
void sheet(Sketch& s)
{
    s.polygon({{3, 1.5}, {10, 1.5}, {13, 4.5}, {13, 14.5}, {3, 14.5}});
    s.polyline({{10, 1.5}, {10, 4.5}, {13, 4.5}});
}

// Draws in whichever pen is current, so the caller decides whether the glass is ink or accent. The
// reach is counted along each axis, which makes the handle about 1.4 times as long as the number
// given.
void magnifier(Sketch& s, double x, double y, double r, double reach)
{
    s.circle(x, y, r);
    // 0.7071 is the cosine of 45 degrees, so the handle starts on the rim at the lower right. With
    // centre (7, 7), r 3.5 and reach 3.5 it runs from about (9.5, 9.5) to (13, 13).
    const double edge = r * 0.7071;
    s.line(x + edge, y + edge, x + edge + reach, y + edge + reach);
}

// x is the left edge of the body, which is 11.5 wide. The paper above and below is 6.5 wide and
// inset by 2.5 on both sides, so it stays centred wherever the body is put.
void printer(Sketch& s, double x)
{
    s.rect(x + 2.5, 2, 6.5, 4);
    s.rect(x, 6, 11.5, 6);
    s.rect(x + 2.5, 10, 6.5, 4.5);
}

void floppy(Sketch& s, double size)
{
    // The proportions are laid out for a side of 12 and scaled from the fixed corner (2, 2). Size
    // 12 reaches to 14; size 10 gives k = 0.83 and reaches to 12, leaving more room at the lower
    // right.
    const double k = size / 12.0;
    s.polygon({{2, 2}, {2 + 10 * k, 2}, {2 + 12 * k, 2 + 2 * k}, {2 + 12 * k, 2 + 12 * k}, {2, 2 + 12 * k}});
    s.rect(2 + 3 * k, 2, 5 * k, 3.5 * k);
}

// Each value is the y of a sheet's top corner; the sheet is 13 wide and 6 high. The sheets are
// hollow, so where they overlap the edges of both stay visible.
void layers(Sketch& s, std::initializer_list<double> tops)
{
    for (double y : tops)
        s.polygon({{8, y}, {14.5, y + 3}, {8, y + 6}, {1.5, y + 3}});
}

void polylineStroke(Sketch& s)
{
    s.polyline({{1.5, 14}, {8, 7}, {14.5, 14}});
}

// Lines in ink, the accent on what the command does; false for an id
// without a picture.
bool drawCommand(Sketch& s, int id)
{
    // Strokes are laid over one another in the order written, so whatever must stay on top comes
    // last. A case that declares a local variable has its own braces, since C++ forbids a jump to
    // a later label past an initialisation in the same scope.
    switch (id) {
    case 32813: // line
        s.line(2.5, 13.5, 13.5, 2.5);
        s.useAccent();
        s.dot(2.5, 13.5, 1.4);
        s.dot(13.5, 2.5, 1.4);
        break;
    case 32812: // point
        s.useAccent();
        s.line(3, 8, 6, 8);
        s.line(10, 8, 13, 8);
        s.line(8, 3, 8, 6);
        s.line(8, 10, 8, 13);
        s.useInk();
        s.dot(8, 8, 1.6);
        break;
    case 32815: // polyline
        s.polyline({{1.5, 13}, {5, 4}, {10, 11}, {14.5, 3}});
        s.useAccent();
        s.dot(5, 4, 1.3);
        s.dot(10, 11, 1.3);
        break;
    case 32816: // 3D polyline
        s.polyline({{5, 12}, {9, 5}, {12, 10}, {15, 3}});
        s.useAccent();
        s.arrow(1.5, 14.5, 1.5, 4);
        s.arrow(1.5, 14.5, 11, 14.5);
        break;
    case 32828: { // spline
        QPainterPath curve(QPointF(1.5, 13));
        // The control points are chosen so that the curve passes through the grid's centre. At its
        // halfway parameter x is (1.5 + 3*5 + 3*11 + 14.5) / 8 = 8, and y also gives 8, which is
        // where the third dot goes.
        curve.cubicTo(QPointF(5, 0), QPointF(11, 16), QPointF(14.5, 3));
        s.path(curve);
        s.useAccent();
        s.dot(1.5, 13, 1.3);
        s.dot(14.5, 3, 1.3);
        s.dot(8, 8, 1.3);
        break;
    }
    case 32817: // circle
        s.circle(8, 8, 6.3);
        s.useAccent();
        s.line(8, 8, 14.3, 8);
        s.dot(8, 8, 1.3);
        break;
    case 32819: // arc
        // The upper half of a circle of radius 6.3 around (8, 11). Its ends are at x = 1.7 and
        // 14.3 and its top at y = 4.7, and the three dots repeat those numbers; move them
        // together.
        s.arc(8, 11, 6.3, 0, 180);
        s.useAccent();
        s.dot(1.7, 11, 1.3);
        s.dot(14.3, 11, 1.3);
        s.dot(8, 4.7, 1.3);
        break;
    case 32824: // rectangle
        s.rect(2, 4, 12, 8);
        s.useAccent();
        s.dot(2, 4, 1.4);
        s.dot(14, 12, 1.4);
        break;
    case 32818: // ellipse
        s.ellipse(1.5, 4.5, 13, 7);
        s.useAccent();
        s.line(8, 8, 14.5, 8);
        s.dot(8, 8, 1.3);
        break;
    case 32822: // hatch
        // The accent comes first here so that the ink frame is drawn over the ends of the hatch
        // lines.
        s.useAccent();
        // Five diagonals, clamped to the square from 2 to 14. At t = 4 the line is cut short to
        // (2, 4)-(4, 2), at t = 12 it runs from (2, 12) to (12, 2), and at t = 20 it is (8,
        // 14)-(14, 8).
        for (double t = 4; t < 24; t += 4)
            s.line(std::max(2.0, t - 12), std::min(14.0, t), std::min(14.0, t), std::max(2.0, t - 12));
        s.useInk();
        s.rect(2, 2, 12, 12);
        break;
    case 32877: // move
        s.rect(1.5, 9.5, 5, 5);
        s.dashed();
        s.rect(9.5, 1.5, 5, 5);
        s.useAccent();
        s.arrow(5, 11, 11.5, 4.5);
        break;
    case 32878: { // rotate
        s.line(4, 12, 14.5, 12);
        s.line(4, 12, 10, 3);
        s.useAccent();
        s.arc(4, 12, 7, 0, 50);
        s.head(8.5, 6.6, 2.3, 2.5);
        s.dot(4, 12, 1.2);
        break;
    }
    case 32879: // scale
        s.rect(1.5, 9.5, 5, 5);
        s.rect(1.5, 1.5, 13, 13);
        s.useAccent();
        s.arrow(5, 11, 12, 4);
        break;
    case 32889: // erase
        s.line(2, 14, 14, 2);
        s.useAccent();
        s.line(4.5, 4.5, 11.5, 11.5);
        s.line(11.5, 4.5, 4.5, 11.5);
        break;
    case 32890: // duplicate
        s.circle(5.5, 10.5, 3.7);
        s.useAccent();
        s.circle(10.5, 5.5, 3.7);
        break;
    case 32891: // mirror
        s.polygon({{5.5, 3}, {5.5, 13.5}, {1.5, 13.5}});
        s.polygon({{9.5, 3}, {9.5, 13.5}, {13.5, 13.5}});
        s.useAccent();
        s.dashed();
        s.line(7.5, 1, 7.5, 15);
        break;
    case 32882: // offset
        // Both arcs share the centre (15, 15), which keeps the distance between them constant at
        // 5.5. Starting at 90 degrees and spanning 90 gives the upper left quarter.
        s.arc(15, 15, 12.5, 90, 90);
        s.useAccent();
        s.arc(15, 15, 7, 90, 90);
        break;
    case 32892: // array
        for (double y : {2.0, 6.5, 11.0})
            for (double x : {2.0, 6.5, 11.0})
                s.rect(x, y, 3, 3);
        s.useAccent();
        // Covers the first of the nine squares, so these corners have to follow the loop's first
        // x, y and side length.
        s.filledPolygon({{2, 2}, {5, 2}, {5, 5}, {2, 5}}, 255);
        break;
    case 32880: // trim
        s.line(10, 1.5, 10, 14.5);
        s.line(1.5, 8, 10, 8);
        s.useAccent();
        s.dashed();
        s.line(10, 8, 15, 8);
        // Ends the dashing, so that the cross is drawn solid.
        s.useAccent();
        s.line(11.5, 4.5, 14.5, 1.5);
        s.line(11.5, 1.5, 14.5, 4.5);
        break;
    case 32881: // extend
        s.line(13.5, 1.5, 13.5, 14.5);
        s.line(1.5, 8, 7, 8);
        s.useAccent();
        s.arrow(7, 8, 13, 8);
        break;
    case 32883: // explode
        s.line(4.5, 1.5, 11.5, 1.5);
        s.line(4.5, 14.5, 11.5, 14.5);
        s.line(1.5, 4.5, 1.5, 11.5);
        s.line(14.5, 4.5, 14.5, 11.5);
        s.useAccent();
        s.arrow(8, 8, 8, 4, 2);
        s.arrow(8, 8, 8, 12, 2);
        s.arrow(8, 8, 4, 8, 2);
        s.arrow(8, 8, 12, 8, 2);
        break;
    case 32893: // area split
        s.polygon({{2, 3}, {14, 2}, {13, 14}, {3, 13}});
        s.useAccent();
        // The left edge of this area lies on the outline: (8, 2.5) is the middle of the top edge.
        // The partial alpha keeps the ink outline readable under the fill.
        s.filledPolygon({{8, 2.5}, {14, 2}, {13, 14}, {8.5, 13.5}}, 110);
        break;
    case 32827: // text: lines of text and the cursor
        s.line(2, 3.5, 14, 3.5);
        s.line(2, 7.5, 12, 7.5);
        s.line(2, 11.5, 7, 11.5);
        s.useAccent();
        s.line(10, 9.5, 10, 14.5);
        s.line(8.5, 9.5, 11.5, 9.5);
        s.line(8.5, 14.5, 11.5, 14.5);
        break;
    case 32839: // aligned dimension
        s.line(5, 14.5, 14.5, 5);
        s.line(5, 14.5, 1.5, 11);
        s.line(14.5, 5, 11, 1.5);
        s.useAccent();
        // Both tips lie on the short extension lines: the one from (5, 14.5) to (1.5, 11) passes
        // through (2.8, 12.3).
        s.arrowBothEnds(2.8, 12.3, 12.3, 2.8);
        break;
    case 32840: // linear dimension
        s.line(2.5, 14.5, 2.5, 3);
        s.line(13.5, 14.5, 13.5, 3);
        s.line(2.5, 14.5, 13.5, 14.5);
        s.useAccent();
        s.arrowBothEnds(2.5, 6, 13.5, 6);
        break;
    case 32841: // radius dimension
        s.circle(7, 9, 6);
        s.useAccent();
        s.dot(7, 9, 1.1);
        // The tip touches the circle at 45 degrees, as 6 * 0.7071 is about 4.2. The next line
        // carries the leader on beyond the rim.
        s.arrow(7, 9, 11.2, 4.8, 2.5);
        s.line(11.2, 4.8, 15, 1);
        break;
    case 32894: // diameter dimension
        s.circle(8, 8, 6);
        s.useAccent();
        s.arrowBothEnds(3.8, 12.2, 12.2, 3.8);
        break;
    case 32896: // angular dimension
        s.line(2, 14, 14.5, 14);
        s.line(2, 14, 10, 3);
        s.useAccent();
        // The 54 degrees match the slope of the second leg, which rises 11 over 8. The dots mark
        // the arc's ends: (2 + 9, 14) and about (2 + 9 * cos 54, 14 - 9 * sin 54) = (7.3, 6.7).
        s.arc(2, 14, 9, 0, 54);
        s.dot(11, 14, 1.1);
        s.dot(7.3, 6.7, 1.1);
        break;
    case 32865: // dimension style: a dimension and its settings
        s.line(2, 1.5, 2, 6.5);
        s.line(14, 1.5, 14, 6.5);
        s.arrowBothEnds(2, 4, 14, 4);
        s.line(2, 10, 14, 10);
        s.line(2, 14, 14, 14);
        s.useAccent();
        s.dot(5.5, 10, 1.6);
        s.dot(11, 14, 1.6);
        break;
    case 32825: // make block: shapes gathered in one frame
        s.circle(5.5, 6, 2.5);
        s.rect(7.5, 8, 5, 4.5);
        s.useAccent();
        s.dashed();
        s.rect(1.5, 1.5, 13, 13);
        break;
    case 32826: // insert block
        s.rect(6, 6, 8.5, 8.5);
        s.circle(10.25, 10.25, 2);
        s.useAccent();
        s.arrow(1.5, 1.5, 8, 8);
        break;
    case 32780: // layer properties
        layers(s, {8.5, 5});
        s.useAccent();
        // The same outline that layers() would draw for a top of 1.5, so it continues the stack
        // above at its spacing of 3.5.
        s.filledPolygon({{8, 1.5}, {14.5, 4.5}, {8, 7.5}, {1.5, 4.5}}, 110);
        break;
    case 32781: // make the object's layer current
        layers(s, {8, 4.5, 1});
        s.useAccent();
        s.polyline({{8.5, 12.5}, {11, 15}, {15.5, 9}});
        break;
    case 32903: // join polylines
        s.polyline({{1.5, 12}, {4.5, 5}, {8, 9}});
        s.polyline({{8, 9}, {11.5, 4}, {14.5, 11}});
        s.useAccent();
        s.circle(8, 9, 2.2);
        break;
    case 32834: // add vertex
        polylineStroke(s);
        s.useAccent();
        s.dot(8, 7, 1.5);
        s.line(8, 0.8, 8, 4.6);
        s.line(6.1, 2.7, 9.9, 2.7);
        break;
    case 32835: // remove vertex: the corner goes, the line runs straight
        s.line(1.5, 13.5, 14.5, 13.5);
        s.useAccent();
        s.dashed();
        s.polyline({{1.5, 13.5}, {8, 7}, {14.5, 13.5}});
        // Back to solid lines for the ring and the minus sign.
        s.useAccent();
        s.circle(8, 7, 1.5);
        s.line(6.1, 2.5, 9.9, 2.5);
        break;
    case 32836: // break
        s.line(1.5, 7.5, 6, 7.5);
        s.line(10, 7.5, 14.5, 7.5);
        s.useAccent();
        s.line(5, 11, 7, 4);
        s.line(9, 11, 11, 4);
        break;
    case 32922: // object properties
        s.rect(2, 1.5, 12, 13);
        for (double y : {5.0, 8.0, 11.0})
            s.line(7, y, 12, y);
        s.useAccent();
        for (double y : {5.0, 8.0, 11.0})
            s.dot(4.5, y, 0.9);
        break;
    case RibbonIds::EditCut:
        s.circle(4.5, 12, 2.2);
        s.circle(11.5, 12, 2.2);
        s.useAccent();
        s.line(5.8, 10.2, 11, 1.5);
        s.line(10.2, 10.2, 5, 1.5);
        break;
    case RibbonIds::EditCopy:
        s.rect(2, 1.5, 8, 10);
        s.useAccent();
        // Has to come between the two sheets: it wipes the rear sheet's lines where the front one
        // will lie, so the front looks opaque although its rectangle is hollow. The cleared area
        // reaches half a unit past the front sheet at the top, right and bottom.
        s.clear(6, 4.5, 8.5, 11);
        s.rect(6, 5, 8, 10);
        break;
    case RibbonIds::EditPaste:
        s.rect(2, 3, 10, 11.5);
        s.rect(5, 1.5, 4, 3);
        s.useAccent();
        // Starts half a unit left of and above the front sheet, leaving a thin gap where the
        // board's lines stop.
        s.clear(7, 6.5, 8.5, 9.5);
        s.rect(7.5, 7, 7, 8);
        break;
    case RibbonIds::EditUndo:
    case RibbonIds::EditRedo: {
        const bool undo = id == RibbonIds::EditUndo;
        // Redo is undo reflected about x = 8, so one set of coordinates serves both. The arrow's
        // tip at 3 becomes 13 for redo.
        const auto x = [undo](double v) { return undo ? v : 16 - v; };
        QPainterPath curve(QPointF(x(13), 13));
        curve.cubicTo(QPointF(x(14), 4), QPointF(x(6), 2.5), QPointF(x(3), 7.5));
        s.path(curve);
        s.useAccent();
        // Reflecting a direction left to right means subtracting it from pi: the cosine changes
        // sign and the sine stays, so both heads point down and outwards.
        s.head(x(3), 7.5, undo ? 2.0 : 3.14159 - 2.0, 3.5);
        break;
    }
    case 32823: // image
        s.rect(1.5, 2.5, 13, 11);
        s.polyline({{2, 13}, {6, 7.5}, {9, 11}, {11, 9}, {14, 13}});
        s.useAccent();
        s.dot(11, 6, 1.4);
        break;
    case 32867: // external reference
        s.rect(1.5, 4.5, 10, 10);
        s.useAccent();
        s.arrow(6, 10, 14.5, 1.5, 4);
        break;
    case 32851: // zoom extents
        magnifier(s, 7, 7, 3.5, 3.5);
        s.useAccent();
        s.polyline({{1, 4}, {1, 1}, {4, 1}});
        s.polyline({{12, 1}, {15, 1}, {15, 4}});
        s.polyline({{1, 12}, {1, 15}, {4, 15}});
        s.polyline({{12, 15}, {15, 15}, {15, 12}});
        break;
    case 32920: // pan
        s.circle(8, 8, 1.6);
        s.useAccent();
        s.arrow(8, 5.5, 8, 1, 2.5);
        s.arrow(8, 10.5, 8, 15, 2.5);
        s.arrow(5.5, 8, 1, 8, 2.5);
        s.arrow(10.5, 8, 15, 8, 2.5);
        break;
    case 32921: // zoom realtime
        magnifier(s, 6.5, 6.5, 5, 4.5);
        s.useAccent();
        s.line(4, 6.5, 9, 6.5);
        s.line(6.5, 4, 6.5, 9);
        break;
    case 32855: // zoom window
        magnifier(s, 10.5, 10.5, 3, 2.5);
        s.useAccent();
        s.dashed();
        s.rect(1.5, 1.5, 10, 7);
        break;
    case 32927: // add layout
        s.rect(1.5, 2, 11.5, 9);
        s.line(8, 11, 8, 8.5);
        s.line(8, 8.5, 13, 8.5);
        s.useAccent();
        s.line(12.5, 10, 12.5, 15);
        s.line(10, 12.5, 15, 12.5);
        break;
    case 32856: // add viewport
        s.rect(1.5, 2, 11.5, 9);
        s.rect(3.5, 4, 5, 5);
        s.circle(6, 6.5, 1.2);
        s.useAccent();
        s.line(12.5, 10, 12.5, 15);
        s.line(10, 12.5, 15, 12.5);
        break;
    case 32904: // 3D orbit
        s.ellipse(5, 1.5, 6, 13);
        s.useAccent();
        s.ellipse(1.5, 5, 13, 6);
        // (11, 10.6) lies on the lower front of the flat ellipse, where the head points left along
        // it.
        s.head(11, 10.6, 3.14159, 2.5);
        s.dot(8, 8, 1.2);
        break;
    case 32917: // top view
        s.polyline({{1.5, 4.5}, {1.5, 11.5}, {8, 14.5}, {14.5, 11.5}, {14.5, 4.5}});
        s.line(8, 7.5, 8, 14.5);
        s.useAccent();
        s.filledPolygon({{8, 1.5}, {14.5, 4.5}, {8, 7.5}, {1.5, 4.5}}, 150);
        break;
    case 32838: // bring to front
        s.rect(2, 2, 8, 8);
        s.useAccent();
        // Full alpha is what hides the corner of the ink square behind.
        s.filledPolygon({{6, 6}, {14, 6}, {14, 14}, {6, 14}}, 255);
        break;
    case 32837: // send to back
        s.useAccent();
        s.filledPolygon({{2, 2}, {10, 2}, {10, 10}, {2, 10}}, 255);
        s.useInk();
        // The filled square is already there, so it is cut back first. The cleared area is one
        // unit larger than the ink square on each side, which leaves a visible gap between the
        // two.
        s.clear(5, 5, 10, 10);
        s.rect(6, 6, 8, 8);
        break;
    case 32829: // load a script
        sheet(s);
        s.useAccent();
        // The two centres are one unit apart, and each arc spans 120 degrees on its own side: 120
        // to 240 on the left, -60 to 60 on the right.
        s.arc(8.5, 9.5, 3.5, 120, 120);
        s.arc(7.5, 9.5, 3.5, -60, 120);
        break;
    case 32830: // edit a script
        sheet(s);
        s.line(5, 7, 9, 7);
        s.line(5, 10, 8, 10);
        s.useAccent();
        s.line(8, 14, 15, 7);
        s.line(8, 14, 7.5, 15);
        break;
    case RibbonIds::FileNew:
        sheet(s);
        s.useAccent();
        s.line(8, 7, 8, 13);
        s.line(5, 10, 11, 10);
        break;
    case RibbonIds::FileOpen:
        s.polygon({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}});
        s.useAccent();
        s.polygon({{4, 8}, {15, 8}, {13.5, 13.5}, {1.5, 13.5}});
        break;
    case RibbonIds::FileSave:
        floppy(s, 12);
        s.useAccent();
        s.rect(4.5, 8.5, 7, 5.5);
        break;
    case RibbonIds::FileSaveAs:
        floppy(s, 10);
        s.useAccent();
        s.line(8, 15, 15, 8);
        s.line(8, 15, 7.5, 15.5);
        break;
    case RibbonIds::FilePrint:
        // 2.25 on either side of the 11.5-wide body centres it on the 16-unit grid.
        printer(s, 2.25);
        s.useAccent();
        s.dot(11.5, 8, 0.9);
        break;
    case RibbonIds::FilePrintDirect:
        // Shifted right of centre to make room for the bolt, which stays within the left 3.2
        // units.
        printer(s, 4);
        s.useAccent();
        s.polyline({{3, 1}, {0.8, 6}, {3.2, 6}, {1, 11}});
        break;
    case RibbonIds::FilePrintPreview:
        s.rect(2, 1.5, 9, 12);
        s.line(4, 4.5, 9, 4.5);
        s.line(4, 7, 7, 7);
        s.useAccent();
        magnifier(s, 10, 10, 3, 2.5);
        break;
    case RibbonIds::Options: {
        s.circle(8, 8, 4.2);
        // Eight teeth, 45 degrees apart, each running from the rim at 4.2 out to 6.5. For k = 2
        // the line goes from (8, 12.2) to (8, 14.5).
        for (int k = 0; k < 8; ++k) {
            const double a = k * 3.14159 / 4;
            s.line(8 + 4.2 * std::cos(a), 8 + 4.2 * std::sin(a), 8 + 6.5 * std::cos(a), 8 + 6.5 * std::sin(a));
        }
        s.useAccent();
        s.circle(8, 8, 1.6);
        break;
    }
    case RibbonIds::AppExit:
        s.polyline({{9, 4}, {9, 1.5}, {2, 1.5}, {2, 14.5}, {9, 14.5}, {9, 12}});
        s.useAccent();
        s.arrow(6, 8, 15, 8);
        break;
    case RibbonIds::AppAbout:
        s.circle(8, 8, 6.5);
        s.useAccent();
        s.dot(8, 4.8, 1.1);
        s.line(8, 7.2, 8, 12);
        break;
    case RecentDocuments:
        s.circle(8, 8, 6.5);
        s.useAccent();
        s.polyline({{8, 3.8}, {8, 8}, {11, 10}});
        break;
    default:
        // Reached before anything is drawn, so the pixmap is still blank when iconOf gives up.
        return false;
    }
    return true;
}

QIcon iconOf(int id, const QColor& ink)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        // A new QPixmap has undefined contents. Filling it with transparent also gives it the
        // alpha channel that Sketch::clear() relies on.
        pixmap.fill(Qt::transparent);
        {
            // The braces end the Sketch, and with it the painter, before the pixmap is added to
            // the icon. An unknown id already returns at size 16, so no half-filled icon gets out.
            Sketch s(pixmap, ink);
            if (!drawCommand(s, id))
                return {};
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon ribbonIcon(int id, const QColor& ink)
{
    return iconOf(id, ink);
}

QIcon recentDocumentsIcon(const QColor& ink)
{
    return iconOf(RecentDocuments, ink);
}

QIcon ribbonPanelIcon(int index)
{
    // A collapsed panel shows what its kind of panel is for.
    static const int commands[] = {32826, 32828, 32877, 32922, RibbonIds::Options};
    // The 5 is the length of the table above and has to change with it. Any other index gives a
    // null icon.
    if (index < 0 || index >= 5)
        return {};
    return ribbonIcon(commands[index]);
}

QIcon applicationButtonIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    // Works in pixels rather than on Sketch's grid. With no pen set the rounded square has no
    // outline, so it covers exactly 1 to 23 and leaves a one-pixel margin.
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 90, 0));
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    p.setPen(QPen(Qt::white, 2.5));
    p.drawLine(QPointF(6, 7), QPointF(18, 7));   // T
    p.drawLine(QPointF(12, 7), QPointF(12, 19));
    return QIcon(pixmap);
}
