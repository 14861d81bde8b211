// A click in a point step: the view applies the pick point to the running
// command itself, then hands the command line the text it would have typed.
#include "point_input_table.h"

#include "app_state.h"
#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "dimension_geometry.h"
#include "distance.h"
#include "drawing_data.h"
#include "ellipse.h"
#include "my_view.h"
#include "polyline.h"
#include "raster_image.h"
#include "text.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Turns a click into a change of the running command's state plus the text that goes to the
// command line. applyPointClick dispatches on the command id and step; dimension, ellipse and arc
// clicks go on to helpers that work on the temporary entity. State is changed before the
// submission is built, and a default ClickSubmission means that nothing is submitted. Two
// coordinate forms run side by side: c.view is the raw view point, while worldX and worldY add the
// offset, so each call must get the form it expects.
std::wstring widened(const char* text)
{
    std::wstring out;
    for (const char* c = text; *c; ++c)
        out.push_back(static_cast<wchar_t>(*c));
    return out;
}

// For use once the geometry is final: it refreshes grips and extent from the entity as it stands.
void rebuild(mmObject& entity)
{
    entity.updateGrips();
    entity.updateExtent();
}

// Null when there is no temporary entity or it is of another type, so callers must test the
// result.
mmDimension* dimensionOf()
{
    return dynamic_cast<mmDimension*>(appState().tempEntity);
}

// An index outside the existing vertices is ignored; the list never grows here.
void setVertex(mmObject& entity, int i, const mmPoint& p)
{
    if (i >= 0 && i < entity.vertices.count)
        entity.vertices[i] = p;
}

// Without a dimension the click is still accepted, unlike the radial and angular versions, which
// submit nothing.
ClickSubmission linearDimensionClick(CMyView& view, const ClickPoint& c, bool aligned)
{
    mmDimension* dimension = dimensionOf();
    if (!dimension)
        return acceptSubmission();
    const mmPoint w(c.worldX(), c.worldY(), 0.0);
    switch (view.commandStep) {
    case 1:
        setVertex(*dimension, 0, w);
        // Taken from the view's own entity pointer, not the raw temporary one, and null if that
        // entity is no dimension.
        view.dimensionEdit = dynamic_pointer_cast<mmDimension>(view.commandEntity);
        break;
    case 2: {
        setVertex(*dimension, 1, w);
        // With no stored vertex the click stands in for the first point, so both ends coincide.
        const mmPoint first = dimension->vertices.count > 0 ? dimension->vertices[0] : w;
        // P0 and P5 share the first point, P1 and P4 the second, so each pair starts out
        // coincident.
        dimension->P0 = first;
        dimension->P5 = first;
        dimension->P1 = w;
        dimension->P4 = w;
        view.linearDimHorizontal = 1;
        if (dimension->dimText.vertices.count > 0)
            dimension->dimText.vertices[0] = mmPoint(0.0, 0.0, 0.0);
        dimension->dimText.updateGrips();
        dimension->build(view.glyphTable, view.greyLevel, c.offX, c.offY);
        // Only the non-aligned form refreshes grips and extent here, after build has run.
        if (!aligned)
            rebuild(*dimension);
        view.requestRegen();
        break;
    }
    default:
        break; // the mouse moves placed the dimension line
    }
    return acceptSubmission();
}

// Only step 2 is handled. The click sets a direction; the measured length between P2 and P4 is
// kept.
ClickSubmission radialDimensionClick(CMyView& view, const ClickPoint& c, bool diameter)
{
    mmDimension* dimension = dimensionOf();
    if (!dimension || view.commandStep != 2)
        return {};
    const mmPoint w(c.worldX(), c.worldY(), 0.0);
    dimension->P6 = w;
    if (!diameter) {
        // The length must be read before P2 is replaced on the next line.
        const double r = std::hypot(dimension->P2.x - dimension->P4.x, dimension->P2.y - dimension->P4.y);
        dimension->P2 = pointTowards2D(w, dimension->P4, static_cast<float>(r));
        setVertex(*dimension, 1, dimension->P2);
    } else {
        // The diameter turns about its midpoint m. With P4 (0,0), P2 (10,0) and a click at (5,20),
        // m is (5,0) and d is 10, so P2 becomes (5,5) and P4 (5,-5).
        const mmPoint m((dimension->P4.x + dimension->P2.x) / 2.0, (dimension->P4.y + dimension->P2.y) / 2.0, 0.0);
        const double d = std::hypot(dimension->P2.x - dimension->P4.x, dimension->P2.y - dimension->P4.y);
        const double ux = w.x - m.x;
        const double uy = w.y - m.y;
        const double length = std::hypot(ux, uy);
        // A click on the middle gives no direction: the diameter stays.
        if (length > 0.0) {
            dimension->P2 = mmPoint(m.x + ux / length * d / 2.0, m.y + uy / length * d / 2.0, 0.0);
            // P4 is the new P2 mirrored through m, which keeps both midpoint and length; it must
            // follow the P2 update.
            dimension->P4 = mmPoint(2.0 * m.x - dimension->P2.x, 2.0 * m.y - dimension->P2.y, 0.0);
        }
        // The vertices repeat P4 and P2 in this order, even when the click gave no direction.
        setVertex(*dimension, 0, dimension->P4);
        setVertex(*dimension, 1, dimension->P2);
    }
    dimension->build(view.glyphTable, view.greyLevel, c.offX, c.offY);
    return acceptSubmission();
}

// Steps 11 to 13 collect the three defining points, each stored both in a P field and in a vertex;
// steps 3 and 14 place the arc.
ClickSubmission angularDimensionClick(CMyView& view, const ClickPoint& c)
{
    mmDimension* dimension = dimensionOf();
    if (!dimension)
        return {};
    const mmPoint w(c.worldX(), c.worldY(), 0.0);
    switch (view.commandStep) {
    case 11:
        dimension->P2 = w;
        setVertex(*dimension, 1, w);
        break;
    case 12:
        dimension->P0 = w;
        setVertex(*dimension, 2, w);
        break;
    case 13:
        dimension->P1 = w;
        setVertex(*dimension, 3, w);
        break;
    case 3:
    case 14:
        // The arc through the click, its line point and text then set off
        // along it.
        placeDimensionArc(*dimension, mmPoint(c.view.x, c.view.y, 0.0),
                          DimensionFrame{view.glyphTable, view.greyLevel, c.offX, c.offY});
        // Read after placeDimensionArc, so that vertex 0 gets P4 as the placed arc left it.
        setVertex(*dimension, 0, dimension->P4);
        // Step 14 leaves vertex 1 as it is, the point stored in step 11.
        if (view.commandStep == 3)
            setVertex(*dimension, 1, dimension->P2);
        dimension->build(view.glyphTable, view.greyLevel, c.offX, c.offY);
        break;
    default:
        return {};
    }
    return acceptSubmission();
}

// A picked raster image lies with its lower-left corner on the point.
void placeRaster(const ClickPoint& c)
{
    // If the entity is no raster nothing is placed, yet the caller still submits the point.
    auto* image = dynamic_cast<GLTexture*>(appState().tempEntity);
    if (!image)
        return;
    const double x = c.worldX();
    const double y = c.worldY();
    // Pixels times units per pixel: 200 pixels at 0.5 give a width of 100 drawing units.
    const double w = image->width * image->pixelSizeX;
    const double h = image->height * image->pixelSizeY;
    image->originX = x;
    image->originY = y;
    // The outline runs counter-clockwise from the lower left, and the fifth point repeats the
    // first to close it.
    image->addPoint(mmPoint(x, y, 0.0));
    image->addPoint(mmPoint(x + w, y, 0.0));
    image->addPoint(mmPoint(x + w, y + h, 0.0));
    image->addPoint(mmPoint(x, y + h, 0.0));
    image->addPoint(mmPoint(x, y, 0.0));
    rebuild(*image);
}

// Three step sequences share this code: 1 to 3 and 31 to 35 give the major axis by its two ends,
// 21 to 23 by centre and end. Steps 34 and 35 add the start and end angles.
ClickSubmission ellipseClick(CMyView& view, const ClickPoint& c)
{
    auto* ellipse = dynamic_cast<mmEllipse*>(appState().tempEntity);
    if (!ellipse)
        return {};
    const mmPoint& p = c.view;
    // Copied before the switch, so it is the centre as it stood before this click, or the origin
    // if there is none.
    const mmPoint centre = ellipse->vertices.count > 0 ? ellipse->vertices[0] : mmPoint(0.0, 0.0, 0.0);
    switch (view.commandStep) {
    case 1:
    case 31:
        // Kept in view coordinates, because the next step combines it with another view point.
        view.commandParams.pointA = mmPoint(p.x, p.y, 0.0);
        view.lastPoint = mmPoint(c.worldX(), c.worldY(), 0.0);
        return pointSubmission(c.worldX(), c.worldY(), 0.0);
    case 2:
    case 32: {
        const mmPoint& a = view.commandParams.pointA;
        // The midpoint of the axis ends is the centre. Ends (0,0) and (10,0) give centre (5,0) and
        // axis vector (5,0). The offset cancels in that vector, so only the added point needs it.
        const double mx = (a.x + p.x) / 2.0;
        const double my = (a.y + p.y) / 2.0;
        view.addCommandPoint(mx + c.offX, my + c.offY, 0.0);
        ellipse->setMajorAxis(p.x - mx, p.y - my);
        return valueSubmission(ellipse->majorRadius);
    }
    case 21:
        view.addCommandPoint(c.worldX(), c.worldY(), 0.0);
        return pointSubmission(c.worldX(), c.worldY(), 0.0);
    case 22:
        ellipse->setMajorAxis(c.worldX() - centre.x, c.worldY() - centre.y);
        return valueSubmission(ellipse->majorRadius);
    case 3:
    case 23:
    case 33:
        // Here the offset must be included, since the centre is a drawing point.
        ellipse->setMinorRadiusToPoint(c.worldX() - centre.x, c.worldY() - centre.y);
        return valueSubmission(ellipse->minorRadius);
    case 34:
        return valueSubmission(ellipse->setStartAngleToPoint(p.x, p.y, c.offX, c.offY));
    case 35: {
        const double angle = ellipse->setEndAngleToPoint(p.x, p.y, c.offX, c.offY);
        // Grips and extent wait for the end angle, the last step of this sequence.
        rebuild(*ellipse);
        return valueSubmission(angle);
    }
    default:
        return {};
    }
}

// Steps 1, 2, 3 and 11 collect points and submit them; steps 12 to 14 set radius, start angle and
// end angle and submit the value.
ClickSubmission arcClick(CMyView& view, const ClickPoint& c)
{
    auto* arc = dynamic_cast<mmArc*>(appState().tempEntity);
    if (!arc)
        return {};
    const mmPoint& p = c.view;
    switch (view.commandStep) {
    case 1:
        // A zero point goes in ahead of the picked one, so the order of these two calls matters.
        view.addCommandPoint(0.0, 0.0, 0.0);
        view.addCommandPoint(c.worldX(), c.worldY(), 0.0);
        return pointSubmission(c.worldX(), c.worldY(), 0.0);
    case 2:
    case 3:
    case 11:
        view.addCommandPoint(c.worldX(), c.worldY(), 0.0);
        return pointSubmission(c.worldX(), c.worldY(), 0.0);
    case 12:
        // Vertex 0 is the centre: with centre (2,3) a click at (5,7) gives 5. Without a vertex the
        // old radius stays and is submitted.
        if (arc->vertices.count > 0)
            arc->radius = std::hypot(c.worldX() - arc->vertices[0].x, c.worldY() - arc->vertices[0].y);
        rebuild(*arc);
        return valueSubmission(arc->radius);
    case 13:
        return valueSubmission(arc->setStartAngleToPoint(p.x, p.y, c.offX, c.offY));
    case 14: {
        const double angle = arc->setEndAngleToPoint(p.x, p.y, c.offX, c.offY);
        rebuild(*arc);
        return valueSubmission(angle);
    }
    default:
        return {};
    }
}

} // namespace

// The text is rounded to four decimals, while the state set by the click keeps full precision.
// (1.5, -2, 0) becomes "1.5000,-2.0000,0.0000".
ClickSubmission pointSubmission(double x, double y, double z)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.4f,%.4f,%.4f", x, y, z);
    return {true, widened(buffer)};
}

ClickSubmission valueSubmission(double value)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return {true, widened(buffer)};
}

// Submits a single space, which is distinct from the empty text and from submitting nothing.
ClickSubmission acceptSubmission()
{
    return {true, L" "};
}

// The submit flag is still true: the command line receives an empty text, not silence.
ClickSubmission emptySubmission()
{
    return {true, std::wstring()};
}

// A step not listed for its command falls out with an empty result and leaves the state alone.
// Apart from ZOOM, the step number is not changed here.
ClickSubmission applyPointClick(CMyView& view, const ClickPoint& c)
{
    AppState& state = appState();
    CommandParams& params = view.commandParams;
    const int step = view.commandStep;
    const mmPoint& p = c.view;
    const double wx = c.worldX();
    const double wy = c.worldY();
    // A point step that takes the click makes it the command's last point,
    // the base of "@" in the next step, as a typed point would.
    auto taken = [&](double z) {
        view.lastPoint = mmPoint(wx, wy, z);
        return pointSubmission(wx, wy, z);
    };

    switch (view.commandId) {
    case 4511: // POINT
    case 4541: // LINE
        // POINT takes clicks in step 1 only, LINE in steps 1 and 2.
        if (step != 1 && !(view.commandId == 4541 && step == 2))
            return {};
        view.addCommandPoint(wx, wy, p.z);
        return taken(p.z);
    case 4531: // PLINE: the vertex input submits its own text
        // View coordinates go in, since addPolylineVertex adds the offset itself.
        view.addPolylineVertex(p.x, p.y);
        return {};
    case 4551: { // 3DPOLY
        auto* polyline = dynamic_cast<mmPolyline*>(state.tempEntity);
        if (step != 1 || !polyline)
            return {};
        // Must run before addCommandPoint, while the last vertex is still the previous one. From
        // (1,1,0) to (4,5,2) pointA becomes the direction (3,4,2); a first vertex gets (1,0,0).
        if (polyline->vertices.count > 0) {
            const mmPoint& last = polyline->vertices[polyline->vertices.count - 1];
            params.pointA = mmPoint(wx - last.x, wy - last.y, p.z - last.z);
        } else {
            params.pointA = mmPoint(1.0, 0.0, 0.0);
        }
        polyline->bulges.push_back(0.0);
        view.addCommandPoint(wx, wy, p.z);
        return taken(p.z);
    }
    case 4561: { // CIRCLE
        auto* circle = dynamic_cast<mmCircle*>(state.tempEntity);
        if (!circle)
            return {};
        if (step == 1) {
            view.addCommandPoint(wx, wy, 0.0);
            return taken(0.0);
        }
        if (step != 2)
            return {};
        // The radius goes out as a value, so lastPoint stays on the centre from step 1.
        circle->setRadiusToPoint(p.x, p.y, c.offX, c.offY);
        return valueSubmission(circle->radius);
    }
    case 4566: // ELLIPSE
        return ellipseClick(view, c);
    case 4571: // ARC
        return arcClick(view, c);
    case 4581: // RECTANGLE
    case 4591: // VIEWPORT
        if (step == 1)
            view.resetRubberRect(wx, wy);
        else if (step == 2)
            view.stretchRubberRect(wx, wy);
        else
            return {};
        return taken(0.0);
    case 4991: // RASTER
        if (step != 1)
            return {};
        placeRaster(c);
        return taken(0.0);
    case 5121: // BLOCK
        if (step != 2)
            return {};
        // Without a temporary block the point is still submitted.
        if (state.tempBlock)
            state.tempBlock->basePoint = mmPoint(wx, wy, p.z);
        return taken(p.z);
    case 5131: { // INSERT
        auto* reference = dynamic_cast<mmBlockRef*>(state.tempEntity);
        if (step != 2)
            return {};
        if (reference) {
            reference->setInsertionPoint(wx, wy, p.z);
            reference->updateGrips();
            // Layer properties go on before the extent is computed.
            if (view.drawing)
                reference->applyLayerProperties(*view.drawing);
            reference->updateExtent();
        }
        return taken(p.z);
    }
    case 5151: { // TEXT
        auto* text = dynamic_cast<mmText*>(state.tempEntity);
        if (step != 2)
            return {};
        if (text) {
            text->setPosition(wx, wy);
            // Placing the text also resets its rotation to 0 and its height to 1.
            text->setRotation(0.0, view.glyphTable, view.greyLevel);
            text->setHeight(1.0, view.glyphTable, view.greyLevel);
            rebuild(*text);
        }
        return taken(0.0);
    }
    case 5152: // DIMLINEAR
    case 5153: // DIMALIGNED
        // This check also keeps other steps away from the helper's default case, which would
        // submit an accept.
        if (step < 1 || step > 3)
            return {};
        return linearDimensionClick(view, c, view.commandId == 5153);
    case 5154: // DIMRADIUS
    case 5155: // DIMDIAMETER
        return radialDimensionClick(view, c, view.commandId == 5155);
    case 5156: // DIMANGULAR
        return angularDimensionClick(view, c);
    case 5171: // SPLINE: the step refits the curve through its points
        if (step != 1 && step != 2)
            return {};
        view.addCommandPoint(wx, wy, p.z);
        return taken(p.z);
    case 5174: // HELIX
        // The first point lives only in pointA; the second is added as a command point.
        if (step == 1)
            params.pointA = mmPoint(wx, wy, p.z);
        else if (step == 2)
            view.addCommandPoint(wx, wy, p.z);
        else
            return {};
        return taken(p.z);
    case 6121: // grip editing
        if (step == 1) {
            // A refused drop is echoed with its reason; the drag goes on.
            const std::wstring refused = view.dropGrip(p, c.offX, c.offY);
            // An empty reason means nothing is submitted. A refusal leaves lastPoint untouched,
            // because taken is bypassed.
            if (!refused.empty() && view.commandWindow) {
                view.commandWindow->setPendingMessage(refused);
                return pointSubmission(wx, wy, p.z);
            }
        }
        return {};
    case 6221: // ZOOM
        if (step >= 0 && step <= 2) {
            view.commandStep = 2; // the real-time zoom drag
            return {};
        }
        if (step == 4) {
            // The zoom rectangle is fed view coordinates, whereas RECTANGLE and VIEWPORT feed
            // theirs drawing coordinates. The submitted point is a drawing point in both.
            view.startRubberRect(p.x, p.y);
            return taken(0.0);
        }
        if (step == 5) {
            view.stretchRubberRect(p.x, p.y);
            return taken(0.0);
        }
        if (step == 7) // the centre of Center
            return taken(0.0);
        return {};
    case 6231: // PAN
        view.panDragging = true;
        return {};
    case 6261: // CUT
    case 6271: // COPY
        if (step != 2)
            return {};
        state.clipboardBasePoint = mmPoint(wx, wy, p.z);
        return taken(p.z);
    case 6281: // PASTE
        if (step != 1)
            return {};
        params.pointA = mmPoint(wx, wy, p.z);
        return taken(p.z);
    case 7101: // OFFSET
        if (step != 3)
            return {};
        // Only x and y are written; pointA.z keeps its earlier value.
        params.pointA.x = wx;
        params.pointA.y = wy;
        return taken(0.0);
    case 7131: // MIRROR
    case 7171: // PVERTEXADD
        if (step == 2)
            params.pointA = mmPoint(wx, wy, 0.0);
        else if (step == 3)
            params.pointB = mmPoint(wx, wy, 0.0);
        else
            return {};
        return taken(0.0);
    case 7161: // BREAK
    case 7181: // PVERTEXDEL
        if (step != 2)
            return {};
        params.pointA = mmPoint(wx, wy, 0.0);
        return taken(0.0);
    case 7211: // MOVE
        // pointA is the first point and pointB the second, both with the picked height.
        if (step == 2)
            params.pointA = mmPoint(wx, wy, p.z);
        else if (step == 3)
            params.pointB = mmPoint(wx, wy, p.z);
        else
            return {};
        return taken(p.z);
    case 7221: // ROTATE
    case 7231: // SCALE
        if (step == 2) {
            params.pointA = mmPoint(wx, wy, 0.0);
            return taken(0.0);
        }
        if (step != 3)
            return {};
        params.pointB = mmPoint(wx, wy, 0.0);
        // Set by hand because a value, not a point, is submitted below.
        view.lastPoint = params.pointB;
        {
            // Base (2,1) and click (2,4) give dx 0 and dy 3: ROTATE submits 90.0000 degrees, SCALE
            // 3.0000. Angles lie between -180 and 180, and a click on the base gives 0 for both.
            const double dx = params.pointB.x - params.pointA.x;
            const double dy = params.pointB.y - params.pointA.y;
            if (view.commandId == 7221)
                return valueSubmission(std::atan2(dy, dx) * 180.0 / std::numbers::pi);
            return valueSubmission(std::hypot(dx, dy));
        }
    case 8001: // AREASPLIT
        if (step == 4)
            params.pointA = mmPoint(wx, wy, 0.0);
        else if (step == 5)
            params.pointB = mmPoint(wx, wy, 0.0);
        else
            return {};
        view.lastPoint = mmPoint(wx, wy, 0.0);
        // The picks reach the command through pointA and pointB, so the submitted text carries no
        // coordinates.
        return emptySubmission();
    default:
        return {};
    }
}
