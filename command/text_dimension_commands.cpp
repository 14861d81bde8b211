// TEXT (5151) and the dimension commands DIMLINEAR (5152), DIMALIGNED
// (5153), DIMRADIUS (5154), DIMDIAMETER (5155) and DIMANGULAR (5156). The
// view places picked points; a typed point is placed the same way, as a
// click there would be. These steps check the picked objects, advance and add
// the finished dimension.
#include "app_state.h"
#include "arc.h"
#include "circle.h"
#include "command_dimension.h"
#include "command_registry.h"
#include "dimension.h"
#include "distance.h"
#include "drawing_data.h"
#include "drawing_steps.h"
#include "edit_command_support.h"
#include "entity_types.h"
#include "line.h"
#include "my_view.h"
#include "point_input_table.h"
#include "polyline.h"
#include "text.h"

namespace {

constexpr const wchar_t* NoCircleOrArc = L"Warning: no circle or arc selected! Command ended.";
constexpr const wchar_t* NoCircleArcOrLine = L"Warning: no circle, arc or line selected! Command ended.";
constexpr const wchar_t* NoLine = L"Warning: no line selected! Command ended.";
constexpr const wchar_t* LinePositionPrompt = L"Specify dimension line position: ";

// ---- TEXT -------------------------------------------------------------------

void textStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    // The text being placed is the temporary entity; when that is null or of another kind the step
    // does nothing.
    auto* entity = dynamic_cast<mmText*>(appState().tempEntity);
    if (!entity)
        return;
    const GlyphTable* glyphs = view.glyphTable;
    const float grey = view.greyLevel;
    // The steps ask in turn for content, position, height and rotation. From step 2 on, a pick or
    // an empty line keeps the present value and moves on.
    switch (view.commandStep) {
    case 1:
        entity->setText(text, glyphs, grey);
        view.commandStep = 2;
        ctx.setPrompt(L"Specify text position: ");
        break;
    case 2:
        if (!picked && !text.empty()) {
            mmPoint point;
            // A text that is no point returns before commandStep changes, so the next line is
            // again taken as the position.
            if (!takeTypedPoint(ctx, text, PointForm::Full, point))
                return;
            view.lastPoint = point;
            entity->setPosition(point.x, point.y);
            entity->setRotation(0.0, glyphs, grey);
            entity->setHeight(1.0, glyphs, grey);
            entity->updateGrips();
            entity->updateExtent();
        }
        view.commandStep = 3;
        repaintView(view);
        ctx.setPrompt(L"Type text height <1.0>: ");
        break;
    case 3: {
        double height = 0.0;
        if (!picked && !text.empty() && !takeTypedNumber(ctx, text, height))
            return;
        view.commandStep = 4;
        // A height of 0 or less is accepted as an answer but not applied: "-2" leads on to the
        // rotation with the height unchanged.
        if (!picked && !text.empty() && height > 0.0) {
            entity->setHeight(height, glyphs, grey);
            entity->updateGrips();
            entity->updateExtent();
        }
        repaintView(view);
        ctx.setPrompt(L"Type text rotation <0.0>: ");
        break;
    }
    case 4: {
        double rotation = 0.0;
        if (!picked && !text.empty() && !takeTypedNumber(ctx, text, rotation))
            return;
        view.commandStep = 5;
        if (!picked && !text.empty() && rotation != 0.0) {
            entity->setRotation(rotation, glyphs, grey);
            entity->updateGrips();
            entity->updateExtent();
        }
        // Recorded only after the last answer, when the text has its final height and rotation.
        pushCreationUndo(ctx, *entity);
        text.clear();
        view.endCommand();
        view.requestRegen();
        return;
    }
    default:
        return;
    }
    text.clear();
}

// ---- Shared by the dimension commands ---------------------------------------

mmDimension* commandDimension(CMyView& view)
{
    // Null both without a command entity and when it is no dimension. The pointer is borrowed;
    // view.commandEntity remains the owner.
    return dynamic_cast<mmDimension*>(view.commandEntity.get());
}

// tempEntity is a bare pointer to what commandEntity owns, so it is compared and cleared before
// the reset; afterwards it would no longer match and could dangle. A tempEntity that points
// elsewhere is left alone.
void dropDimension(CMyView& view)
{
    if (appState().tempEntity == view.commandEntity.get())
        appState().tempEntity = nullptr;
    view.commandEntity.reset();
    view.dimensionEdit.reset();
}

// Builds, names where the kind is named now, adds it with an undo step and
// ends the command.
void addFinishedDimension(CommandContext& ctx, std::wstring& text)
{
    CMyView& view = ctx.view;
    // This second owner keeps the dimension alive while dropDimension() resets the view's pointer.
    // Without a dimension or a space nothing is added, but the command still ends.
    auto dimension = dynamic_pointer_cast<mmDimension>(view.commandEntity);
    EntitySpace* space = view.activeSpace();
    if (dimension && space) {
        const mmPoint offset = drawingOffset(view);
        dimension->build(view.glyphTable, view.greyLevel, offset.x, offset.y);
        dimension->updateExtent();
        dimension->updateGrips();
        // Linear and aligned dimensions come here with their id and block name already set. The
        // other kinds get them now: id 57 gives the block name *D57.
        const bool namedAtStart = dimension->kind == DimensionLinear || dimension->kind == DimensionAligned;
        if (!namedAtStart) {
            dimension->id = view.nextEntityId();
            dimension->blockName = L"*D" + std::to_wstring(dimension->id);
        }
        AddEntity(*space, dimension);
        // The id given at the start is counted only here, once the dimension is in the space; the
        // other kinds drew theirs from nextEntityId() above.
        if (namedAtStart)
            ++space->nextId;
        pushCreationUndo(ctx, *dimension);
    }
    dropDimension(view);
    text.clear();
    view.endCommand();
    view.requestRegen();
}

// Nothing has reached the space when this runs, since addFinishedDimension() alone adds the
// dimension. Callers must return at once: a reference to the dimension may be dead after the drop.
void endWithWarning(CommandContext& ctx, std::wstring& text, const wchar_t* message)
{
    text.clear();
    ctx.message(message);
    dropDimension(ctx.view);
    ctx.view.endCommand();
    ctx.view.requestRegen();
}

// Null without an active space or a selection, so callers have to test the result. Further
// selected objects are ignored.
mmObject* firstPickedObject(CMyView& view)
{
    EntitySpace* space = view.activeSpace();
    if (!space || view.getSelectedCount() < 1)
        return nullptr;
    return FindEntity(*space, view.getSelectedId(0));
}

// Copies a defining point into the vertex list where the list is long enough; an index past its
// end is ignored, and the point then stands only in the P field.
void setVertex(mmDimension& dimension, int index, const mmPoint& point)
{
    if (index < dimension.vertices.count)
        dimension.vertices[index] = point;
}

// The centre and the grip-1 point of a circle or an arc; false for other
// objects.
bool circleOrArcPoints(const mmObject* entity, mmPoint& centre, mmPoint& onCurve)
{
    if (!entity || (entity->typeCode != EntityTypeCircle && entity->typeCode != EntityTypeArc))
        return false;
    // Both indexes read below must exist. On false the two output points keep the values they had.
    if (entity->vertices.count < 1 || entity->grips.count < 2)
        return false;
    centre = entity->vertices[0];
    onCurve = entity->grips[1];
    return true;
}

// Mirrors a point through the centre, in the plane z = 0: for centre (5, 5) the point (8, 5) gives
// (2, 5), so the two are the ends of a diameter.
mmPoint opposite(const mmPoint& point, const mmPoint& centre)
{
    return mmPoint(2.0 * centre.x - point.x, 2.0 * centre.y - point.y, 0.0);
}

// The picked object's chosen selection goes; the dimension stays the
// temporary entity.
void keepDimensionAfterPick(CMyView& view, mmDimension& dimension)
{
    // The clearing comes first, so that tempEntity points to the dimension whatever the call does
    // to it.
    view.clearSelectionAndInput(false);
    appState().tempEntity = &dimension;
}

// A typed point goes the way of a click there: the dimension follows it as
// it follows the cursor, then the view applies it. False, the reason shown,
// for a text that is no point.
bool applyTypedPoint(CommandContext& ctx, const std::wstring& text)
{
    CMyView& view = ctx.view;
    mmPoint point;
    if (!takeTypedPoint(ctx, text, PointForm::Full, point))
        return false;
    // lastPoint keeps the full drawing coordinates, while the cursor and the click work without
    // the drawing offset: with offset (1000, 0) a typed 1005,20 becomes the local point (5, 20).
    view.lastPoint = point;
    const mmPoint offset = drawingOffset(view);
    const mmPoint local(point.x - offset.x, point.y - offset.y, point.z);
    // The view reads the point from its cursor fields, so they are swapped for the typed point
    // during placement and then put back, leaving the mouse position as it was.
    const mmPoint cursor = view.cursorPoint;
    const mmPoint pick = view.pickPoint;
    view.cursorPoint = local;
    view.pickPoint = local;
    view.placeCommandEntity();
    applyPointClick(view, ClickPoint{local, offset.x, offset.y, 1.0});
    view.cursorPoint = cursor;
    view.pickPoint = pick;
    return true;
}

// ---- DIMLINEAR and DIMALIGNED -------------------------------------------------

void linearStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    if (!commandDimension(view))
        return;
    // A picked point has already been placed by the view, so only a typed one is applied here. An
    // empty line or an unreadable point leaves the step as it is.
    if (!picked && (text.empty() || !applyTypedPoint(ctx, text)))
        return;
    // The points are in the dimension by now; what remains is to count the steps, and the third
    // point finishes it.
    switch (view.commandStep) {
    case 1:
        view.commandStep = 2;
        ctx.setPrompt(L"Specify second origin for dimension: ");
        break;
    case 2:
        view.commandStep = 3;
        ctx.setPrompt(LinePositionPrompt);
        break;
    case 3:
        addFinishedDimension(ctx, text);
        return;
    default:
        return;
    }
    text.clear();
}

// ---- DIMRADIUS and DIMDIAMETER -------------------------------------------------

void radialStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    mmDimension* dimension = commandDimension(view);
    if (!dimension)
        return;
    // Step 1 needs a picked object, so text typed there is ignored; only the line position of step
    // 2 can be typed.
    if (!picked && (view.commandStep != 2 || text.empty() || !applyTypedPoint(ctx, text)))
        return;
    if (view.commandStep == 1) {
        mmPoint centre, onCurve;
        if (!circleOrArcPoints(firstPickedObject(view), centre, onCurve)) {
            endWithWarning(ctx, text, NoCircleOrArc);
            return;
        }
        onCurve.z = 0.0;
        // DIMRADIUS measures from the centre, DIMDIAMETER from the far side. With centre (10, 10)
        // and grip (15, 10), P4 is (10, 10) for the radius and (5, 10) for the diameter; P2 is
        // (15, 10) in both.
        dimension->P4 = view.commandId == 5154 ? mmPoint(centre.x, centre.y, 0.0) : opposite(onCurve, centre);
        dimension->P2 = mmPoint(onCurve.x, onCurve.y, 0.0);
        setVertex(*dimension, 0, dimension->P4);
        setVertex(*dimension, 1, dimension->P2);
        // Mode 2 is object selection; mode 1 makes the next input a point, which
        // takeTypedSelectionPoint() then leaves alone.
        view.inputMode = 1;
        keepDimensionAfterPick(view, *dimension);
        view.commandStep = 2;
        ctx.setPrompt(LinePositionPrompt);
        text.clear();
        return;
    }
    if (view.commandStep == 2)
        addFinishedDimension(ctx, text);
}

// ---- DIMANGULAR ----------------------------------------------------------------

// The segment of a 2D or 3D polyline nearest to the pick: its two ends.
bool nearestSegment(CMyView& view, const mmObject& polyline, mmPoint& a, mmPoint& b)
{
    const mmPointList& v = polyline.vertices;
    if (v.count < 2)
        return false;
    // The pick is stored without the drawing offset but the vertices are compared with it added:
    // input (5, 0) with offset (1000, 0) is searched as (1005, 0).
    const mmPoint offset = drawingOffset(view);
    const mmPoint pick(view.inputPoint.x + offset.x, view.inputPoint.y + offset.y, view.inputPoint.z);
    double fraction = 0.0;
    mmPoint foot;
    const int k = nearestPolylineSegment(pick, v.points.data(), v.count, fraction, foot);
    // v[k + 1] has to exist, so with 4 vertices k may be 0 to 2.
    if (k < 0 || k > v.count - 2)
        return false;
    a = v[k];
    b = v[k + 1];
    return true;
}

// A new dimension of the kind, the command's temporary entity.
mmDimension& startDimension(CMyView& view, int kind)
{
    // commandEntity takes ownership before the bare pointer is handed out. A dimension it held
    // before is released, so earlier references to that one must not be used again.
    auto dimension = makeCommandDimension(view, kind);
    view.commandEntity = dimension;
    appState().tempEntity = dimension.get();
    appState().tempPointIndex = 0;
    return *dimension;
}

void angularFirstPick(CommandContext& ctx, std::wstring& text)
{
    CMyView& view = ctx.view;
    const mmObject* entity = firstPickedObject(view);
    // Checked before a dimension is started, so an unsuitable pick does not create one.
    const bool usable = entity && (isPolyline(entity) || entity->typeCode == EntityTypeLine ||
                                   entity->typeCode == EntityTypeCircle || entity->typeCode == EntityTypeArc);
    if (!usable) {
        endWithWarning(ctx, text, NoCircleArcOrLine);
        return;
    }
    mmDimension& dimension = startDimension(view, DimensionAngular);
    mmPoint first, second;
    bool circular = false;
    if (isPolyline(entity)) {
        if (!nearestSegment(view, *entity, first, second)) {
            endWithWarning(ctx, text, NoCircleArcOrLine);
            return;
        }
    } else if (entity->typeCode == EntityTypeLine) {
        if (entity->vertices.count < 2) {
            endWithWarning(ctx, text, NoCircleArcOrLine);
            return;
        }
        first = entity->vertices[0];
        second = entity->vertices[1];
    } else {
        // A circle or arc supplies both points by itself, the ends of the diameter through grip 1,
        // so no second object is asked for.
        mmPoint centre;
        circleOrArcPoints(entity, centre, second);
        first = opposite(second, centre);
        circular = true;
    }
    // P4 and P2 hold the first line; angularSecondPick() fills P0 and P1 with the second. Heights
    // are dropped, the angle is measured in the plane.
    dimension.P4 = mmPoint(first.x, first.y, 0.0);
    dimension.P2 = mmPoint(second.x, second.y, 0.0);
    setVertex(dimension, 0, dimension.P4);
    setVertex(dimension, 1, dimension.P2);
    // A circular object skips from step 1 to step 3. After a line the input mode is left alone,
    // because step 2 picks another object.
    if (circular) {
        view.inputMode = 1;
        view.commandStep = 3;
        ctx.setPrompt(L"Specify dimension arc line position: ");
    } else {
        view.commandStep = 2;
        ctx.setPrompt(L"Select second line: ");
    }
    // Last use of the selection: the picked object's points have been copied by now.
    keepDimensionAfterPick(view, dimension);
    text.clear();
}

// Accepts a line or a polyline segment only; a circle or arc, valid as the first pick, ends the
// command here with a warning.
void angularSecondPick(CommandContext& ctx, std::wstring& text, mmDimension& dimension)
{
    CMyView& view = ctx.view;
    const mmObject* entity = firstPickedObject(view);
    mmPoint first, second;
    if (isPolyline(entity)) {
        if (!nearestSegment(view, *entity, first, second)) {
            endWithWarning(ctx, text, NoCircleArcOrLine);
            return;
        }
    } else if (entity && entity->typeCode == EntityTypeLine && entity->vertices.count >= 2) {
        first = entity->vertices[0];
        second = entity->vertices[1];
    } else {
        endWithWarning(ctx, text, NoLine);
        return;
    }
    dimension.P0 = mmPoint(first.x, first.y, 0.0);
    dimension.P1 = mmPoint(second.x, second.y, 0.0);
    setVertex(dimension, 2, dimension.P0);
    setVertex(dimension, 3, dimension.P1);
    view.inputMode = 1;
    keepDimensionAfterPick(view, dimension);
    view.commandStep = 3;
    ctx.setPrompt(LinePositionPrompt);
    text.clear();
}

// Two routes lead to the finished dimension: picked objects go through steps 1, 2, 3 (1, 3 for a
// circle or arc), three points through 1, 11, 12, 13, 14.
void angularStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    if (view.commandStep == 1) {
        if (picked) {
            angularFirstPick(ctx, text);
            return;
        }
        // Any typed line, Enter included: the angle by three points.
        startDimension(view, DimensionAngular3Point);
        view.commandStep = 11;
        view.inputMode = 1;
        repaintView(view);
        ctx.setPrompt(L"Specify angle vertex: ");
        text.clear();
        return;
    }
    mmDimension* dimension = commandDimension(view);
    // These steps are answered by a point; step 2 is not among them, as it needs an object.
    const bool pointStep = view.commandStep == 3 || (view.commandStep >= 11 && view.commandStep <= 14);
    if (dimension && !picked && pointStep && !text.empty()) {
        if (!applyTypedPoint(ctx, text))
            return;
        // Once applied, a typed point counts as a pick for the rest of the step.
        picked = true;
    }
    // After step 1 an empty line ends the command, where linearStep() would just wait; so does
    // text at step 2 that picked no object.
    if (!picked || !dimension) {
        endWithWarning(ctx, text, L"Wrong input!");
        return;
    }
    switch (view.commandStep) {
    case 2:
        angularSecondPick(ctx, text, *dimension);
        return;
    case 11:
        view.commandStep = 12;
        ctx.setPrompt(L"Specify first angle endpoint: ");
        break;
    case 12:
        view.commandStep = 13;
        ctx.setPrompt(L"Specify second angle endpoint: ");
        break;
    case 13:
        view.commandStep = 14;
        ctx.setPrompt(LinePositionPrompt);
        break;
    case 3:
    case 14:
        addFinishedDimension(ctx, text);
        return;
    default:
        return;
    }
    text.clear();
}

} // namespace

// Commands share a step where only the dimension differs: linearStep() works on whichever kind was
// started, and radialStep() tells its two apart by commandId.
void registerTextDimensionCommands(CommandRegistry& registry)
{
    registry.setSteps(5151, textStep);
    registry.setSteps(5152, linearStep);
    registry.setSteps(5153, linearStep);
    registry.setSteps(5154, radialStep);
    registry.setSteps(5155, radialStep);
    registry.setSteps(5156, angularStep);
}
