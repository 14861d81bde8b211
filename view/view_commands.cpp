// Entering and ending command states, and the helpers the command steps use.
#include "my_view.h"

#include "command_dimension.h"
#include "pooled_entity.h"

#include "app_state.h"
#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "command_box_close.h"
#include "dimension.h"
#include "drawing_data.h"
#include "ellipse.h"
#include "hatch.h"
#include "line.h"
#include "module_events.h"
#include "point_entity.h"
#include "polyline.h"
#include "polyline3d.h"
#include "raster_image.h"
#include "raster_load.h"
#include "spline.h"
#include "system_variables.h"
#include "text.h"

namespace {

// With CMDECHO at 0 a module command starts without repaint or focus, and endCommand() leaves the
// selection alone.
bool commandEcho()
{
    return GetSysVar(L"CMDECHO").intValue != 0;
}

// Dimension kinds of the dimension commands.
int dimensionKind(int stateId)
{
    // The kinds do not follow the order of the ids: radius is 4 and diameter 3. startCommand()
    // relies on the grouping, with 0 and 1 for linear and aligned and 3 and up for the other two.
    switch (stateId) {
    case 5152: return 0;
    case 5153: return 1;
    case 5154: return 4;
    case 5155: return 3;
    default: return -1;
    }
}

// Touches these three fields and no others, so a command that needs a certain singlePick or
// showGrips has to set it itself.
void setMode(CMyView& view, int id, int mode, int step)
{
    view.commandId = id;
    view.inputMode = mode;
    view.commandStep = step;
}

} // namespace

// Gives an entity the drawing's current layer, line type and scale and the values that follow from
// the layer. Without a drawing only the two flags are cleared.
void CMyView::applyCurrentSettings(mmObject& entity)
{
    entity.selected = false;
    entity.erased = false;
    if (!drawing)
        return;
    entity.layerId = drawing->currentLayer;
    entity.lineTypeSetting = drawing->currentLineType;
    entity.lineType = drawing->currentLineType;
    entity.setLineTypeScale(drawing->fileVariables.celtScale);
    auto layer = drawing->layers.find(drawing->currentLayer);
    // When the current layer is not in the table, the entity keeps the colour, visibility and line
    // weight it came with.
    if (layer != drawing->layers.end()) {
        entity.color = layer->second.color;
        entity.colorSetting = 256;
        entity.shown = layerDrawn(layer->second);
        entity.lineWeight = layer->second.lineWidth;
        entity.lineWeightSetting = -1;
        // A line type chosen explicitly stays as assigned above; only the by-layer setting is
        // replaced by the layer's own type.
        if (entity.lineTypeSetting == LineTypeByLayer)
            entity.lineType = layer->second.lineType;
    }
    // The id is read but not used up. Whoever adds the entity to the space must advance nextId,
    // and a preview must set its own id after this call.
    if (EntitySpace* space = activeSpace())
        entity.id = space->nextId;
}

namespace {

// Stamps the entity, adds it to the space worked on and makes it the
// temporary entity when it can be found again.
void addTemporary(CMyView& view, EntityPtr entity)
{
    AppState& state = appState();
    EntitySpace* space = view.activeSpace();
    // Without a space the entity goes away with its handle and the previous temporary entity stays
    // in place.
    if (!space)
        return;
    view.applyCurrentSettings(*entity);
    // Kept before the move below, after which the handle can no longer be asked.
    const int32_t id = entity->id;
    AddEntity(*space, std::move(entity));
    // The space holds the entity and the state just borrows a pointer. The number is used up only
    // if the entity is found: with nextId 40 it gets 40 and the next one 41; otherwise tempEntity
    // is null and 40 stays free.
    state.tempEntity = FindEntity(*space, id);
    if (state.tempEntity) {
        state.tempPointIndex = 0;
        ++space->nextId;
    }
}

} // namespace

// Builds a dimension that belongs to no space yet; the caller's handle keeps it alive. When the
// current style is not found, the dimension keeps its own default values.
EntityHandle<mmDimension> makeCommandDimension(CMyView& view, int kind)
{
    auto dimension = makePooledEntity<mmDimension>();
    dimension->id = PreviewEntityId;
    if (DrawingData* drawing = view.drawing) {
        auto style = drawing->dimStyles.find(drawing->currentDimStyle);
        if (style != drawing->dimStyles.end()) {
            dimension->styleId = style->second.id;
            dimension->takeStyle(style->second);
        }
    }
    dimension->dimText.setPosition(0.0, 0.0);
    // Read after takeStyle(), so that a height from the style reaches the text.
    dimension->dimText.height = dimension->textHeight;
    dimension->dimText.setText(L"0.0", view.glyphTable, view.greyLevel);
    dimension->dimText.updateExtent();
    dimension->kind = static_cast<std::int16_t>(kind);
    dimension->initDefinitionPoints();
    view.applyCurrentSettings(*dimension);
    // The text is an entity of its own and does not get its layer and colour from the dimension.
    view.applyCurrentSettings(dimension->dimText);
    return dimension;
}

// Each case sets the state fields and creates what the command draws with; the common end then
// takes the focus and opens the undo step. The result is true for an unknown state id as well.
bool CMyView::startCommand(int stateId, const std::wstring& text)
{
    dropHover();
    closeCommandBox(*this);
    // Cleared before the switch, so a value from the previous command cannot remain; the cases
    // that need one set it themselves.
    keepTempFromStep = 0;
    const int32_t n = getSelectedCount();
    // With objects already selected the selection step is skipped: MOVE with three selected starts
    // at step 2, with none at step 1.
    const int selectionStep = n > 0 ? 2 : 1;
    AppState& state = appState();
    bool focus = true;

    switch (stateId) {
    case 4511: // POINT
        setMode(*this, stateId, 1, 1);
        keepTempFromStep = 100;
        addTemporary(*this, makePooledEntity<mmPointObj>());
        break;
    case 4531: // PLINE
        setMode(*this, stateId, 1, 1);
        addTemporary(*this, makePooledEntity<mmPolyline>());
        break;
    case 4541: // LINE
        setMode(*this, stateId, 1, 1);
        addTemporary(*this, makePooledEntity<mmLine>());
        break;
    case 4551: // 3DPOLY
        setMode(*this, stateId, 1, 1);
        addTemporary(*this, makePooledEntity<mm3DPolyline>());
        break;
    case 4561: { // CIRCLE
        setMode(*this, stateId, 1, 1);
        keepTempFromStep = 100;
        auto circle = makePooledEntity<mmCircle>();
        circle->radius = 0.0;
        addTemporary(*this, circle);
        break;
    }
    case 4566: { // ELLIPSE
        setMode(*this, stateId, 1, 1);
        auto ellipse = makePooledEntity<mmEllipse>();
        ellipse->majorRadius = 0.0;
        ellipse->minorRadius = 0.0;
        ellipse->startAngle = 0.0;
        ellipse->endAngle = 360.0;
        addTemporary(*this, ellipse);
        break;
    }
    case 4571: { // ARC
        setMode(*this, stateId, 1, 1);
        keepTempFromStep = 5;
        auto arc = makePooledEntity<mmArc>();
        arc->radius = 0.0;
        arc->startAngle = 0.0;
        arc->endAngle = 360.0;
        addTemporary(*this, arc);
        break;
    }
    case 4991: { // RASTER: the image file in text
        setMode(*this, stateId, 1, 1);
        keepTempFromStep = 100;
        bool georeferenced = false;
        EntitySpace* space = activeSpace();
        // Without an active space nothing is loaded, and the empty handle takes the same way out
        // as an unreadable file.
        EntityHandle<GLTexture> image = space ? loadRasterImage(*this, text, georeferenced) : nullptr;
        // An unreadable file leaves no image; the command reports it.
        if (!image)
            break;
        if (georeferenced) {
            image->setOutlineFromGeoreference();
            // Replaces the step 1 that setMode() stored above, so it has to come after it.
            commandStep = 0;
        }
        // The image does not go through addTemporary(): it keeps the id and settings it was loaded
        // with. As there, nextId advances only once the entity is found.
        const int32_t id = image->id;
        AddEntity(*space, image);
        state.tempEntity = FindEntity(*space, id);
        if (state.tempEntity) {
            state.tempPointIndex = 0;
            ++space->nextId;
        }
        break;
    }
    case 4581: // RECTANGLE
    case 4591: // VIEWPORT
        setMode(*this, stateId, 1, 1);
        startRubberRect(cursorPoint.x, cursorPoint.y);
        break;
    case 5121: { // BLOCK
        setMode(*this, stateId, 2, 1);
        showGrips = false;
        EntitySpace* space = activeSpace();
        if (space && drawing) {
            const int32_t id = drawing->nextBlockId;
            addBlock(*space, std::make_shared<mmBlock>(L"", id, 0.0, 0.0, 0.0));
            state.tempBlock = findBlock(*space, id);
            // Block ids are counted by the drawing, not by the space, and one is used up only when
            // the new block can be found again.
            if (state.tempBlock)
                ++drawing->nextBlockId;
        }
        break;
    }
    case 5131: { // INSERT
        setMode(*this, stateId, 1, 1);
        auto reference = makePooledEntity<mmBlockRef>();
        applyCurrentSettings(*reference);
        // Set after applyCurrentSettings(), which would overwrite it with the space's next id.
        reference->id = PreviewEntityId;
        reference->scaleX = 1.0;
        reference->scaleY = 1.0;
        reference->rotation = 0.0;
        // The view's handle keeps the preview alive while tempEntity just points at it. It is not
        // added to the space, so nextId does not move.
        insertPreview = reference;
        state.tempEntity = reference.get();
        state.tempPointIndex = 0;
        break;
    }
    case 5141: { // HATCH
        setMode(*this, stateId, 2, 1);
        showGrips = false;
        commandEntity = makePooledEntity<mmHatch>();
        commandEntity->id = PreviewEntityId;
        state.tempEntity = commandEntity.get();
        break;
    }
    case 5151: // TEXT
        setMode(*this, stateId, 1, 1);
        addTemporary(*this, makePooledEntity<mmText>(L"", glyphTable, 1.0f));
        break;
    case 5152: // DIMLINEAR
    case 5153: // DIMALIGNED
    case 5154: // DIMRADIUS
    case 5155: { // DIMDIAMETER
        const int kind = dimensionKind(stateId);
        // Radius (4) and diameter (3) begin in input mode 2, linear (0) and aligned (1) in mode 1.
        setMode(*this, stateId, kind >= 3 ? 2 : 1, 1);
        auto dimension = makeCommandDimension(*this, kind);
        if (kind <= 1) {
            if (EntitySpace* space = activeSpace())
                dimension->id = space->nextId;
            // The block name carries the entity's number: id 57 gives "*D57". It is built after
            // the id is settled, so that the two agree.
            dimension->blockName = L"*D" + std::to_wstring(dimension->id);
        }
        commandEntity = dimension;
        state.tempEntity = dimension.get();
        state.tempPointIndex = 0;
        break;
    }
    case 5156: // DIMANGULAR
        setMode(*this, stateId, 2, 1);
        break;
    case 5171: // SPLINE
    case 5174: { // HELIX
        setMode(*this, stateId, 1, 1);
        auto spline = makePooledEntity<mmSpline>();
        spline->setOffset(coordOffset.x, coordOffset.y);
        addTemporary(*this, spline);
        break;
    }
    case 6111: // ERASE
    case 6261: // CUT
    case 6271: // COPY
    case 7211: // MOVE
    case 7221: // ROTATE
    case 7231: // SCALE
        setMode(*this, stateId, 2, selectionStep);
        break;
    case 6211: // VIEW
        setMode(*this, stateId, 0, 1);
        // Holds for one command: endCommand() then keeps the selection and sets the flag back to
        // true.
        state.deselectAtCommandEnd = false;
        repaint();
        break;
    case 6221: // ZOOM
        setMode(*this, stateId, 1, 1);
        repaint();
        break;
    case 6231: // PAN
    case 9001: // 3DORBIT
        setMode(*this, stateId, 3, 1);
        repaint();
        break;
    case 6241: // SENDBACK
    case 6251: // BRINGFRONT
    case 9211: // CONVTO3DPOLY
    case 7821: // LAYERMCUR
        // With a selection the command acts at once (its editing
        // operation runs from the interpreter) and no field changes.
        if (n == 0)
            setMode(*this, stateId, 2, 1);
        break;
    case 6281: // PASTE
    case 7101: // OFFSET
        setMode(*this, stateId, 1, 1);
        break;
    case 7111: // TRIM
    case 7145: // ARRAYPOLAR
        setMode(*this, stateId, 2, 1);
        singlePick = false;
        showGrips = false;
        break;
    case 7131: // MIRROR
    case 7141: // ARRAY
        setMode(*this, stateId, 2, selectionStep);
        singlePick = false;
        showGrips = false;
        break;
    case 7121: // EXTEND
    case 7151: // EXPLODE
    case 7161: // BREAK
    case 7171: // PVERTEXADD
    case 7181: // PVERTEXDEL
    case 7191: // PLINEJOIN
        setMode(*this, stateId, 2, 1);
        // Besides the picking itself this changes what a typed point reports: selectAtTypedPoint()
        // sets inputType 4 instead of 3.
        singlePick = true;
        showGrips = false;
        break;
    case 7801: // a system variable's value
    case 7831: // PURGE
    case 7911: // POINTSIZE
    case 8001: // AREASPLIT
        setMode(*this, stateId, 0, 1);
        break;
    case 7901: // CURSYCORR
        setMode(*this, stateId, 1, 1);
        singlePick = true;
        showGrips = false;
        break;
    case 100000: // a module command began
        if (commandEcho())
            repaint();
        else
            focus = false;
        break;
    default:
        focus = false;
        break;
    }
    if (focus && window) {
        window->takeFocus();
        viewHasFocus = true;
    }
    // A module command opened its step when its function was first called;
    // opening again here would split it.
    if (commandId != 0 && stateId != 100000)
        openUndoStep(false);
    return true;
}

// Module and built-in commands each have their own flag. A step of the same kind still open is
// closed first, and without a drawing the flag stays false.
void CMyView::openUndoStep(bool module)
{
    closeUndoStep(module);
    if (!drawing)
        return;
    drawing->undo.openStep();
    (module ? moduleUndoStepOpen : commandUndoStepOpen) = true;
}

void CMyView::closeUndoStep(bool module)
{
    // A reference, so the reset below reaches the member itself. The flag also makes a second call
    // harmless: it finds false and closes nothing.
    bool& open = module ? moduleUndoStepOpen : commandUndoStepOpen;
    if (open && drawing)
        drawing->undo.closeStep();
    open = false;
}

// The order matters: the grip edit, the end event and the undo step are dealt with while commandId
// still names the command, and the fields are reset after that.
void CMyView::endCommand()
{
    // Has to come before commandId is cleared, which is the one sign that a grip edit is running.
    if (commandId == CommandStateGripEdit)
        cancelGripEdit();
    AppState& state = appState();
    if (commandId != 0)
        fireCommandEnd(state.recentCommands.empty() ? std::wstring() : state.recentCommands.back());
    // Closed after the end event, so changes made during that call still fall into the command's
    // step.
    closeUndoStep(false);

    commandId = 0;
    moduleInputMode = 0;
    valueRequestKind = 0;
    inputMode = 0;
    // Drops just the pointer; an entity that was added to a space stays there.
    state.tempEntity = nullptr;
    state.tempPointIndex = -1;
    singlePick = false;
    showGrips = true;
    snapInfo = SnapInfo{};

    // The flag works once: when it is false the selection survives this command and the flag is
    // set again for the next one.
    if (state.deselectAtCommandEnd) {
        if (commandEcho())
            clearSelectionAndInput(true);
    } else {
        state.deselectAtCommandEnd = true;
    }

    resetTracking();
    topMost = false;
    hideInputBoxes();
    state.regenPending = true;
}

void CMyView::endExtensionCommand()
{
    AppState& state = appState();
    if (extensionCommandId != 0) {
        fireCommandEnd(state.recentCommands.empty() ? std::wstring() : state.recentCommands.back());
        extensionCommandId = 0;
    }
    closeUndoStep(true);
    // While a built-in command is active its mode, temporary entity and tracking must stay, so
    // ending the module command goes no further than its event and its undo step.
    if (commandId != 0)
        return;
    moduleInputMode = 0;
    valueRequestKind = 0;
    inputMode = 0;
    state.tempEntity = nullptr;
    state.tempPointIndex = -1;
    singlePick = false;
    showGrips = true;
    snapInfo = SnapInfo{};
    // CMDECHO is not asked here, unlike in endCommand().
    if (state.deselectAtCommandEnd)
        clearSelectionAndInput(true);
    else
        state.deselectAtCommandEnd = true;
    resetTracking();
    topMost = false;
}

// Passes a point to the temporary entity, if there is one. The last point is remembered in either
// case, so commands without a temporary entity have it too.
void CMyView::addCommandPoint(double x, double y, double z)
{
    AppState& state = appState();
    const mmPoint point(x, y, z);
    if (state.tempEntity) {
        state.tempEntity->addPoint(point);
        ++state.tempPointIndex;
    }
    lastPoint = point;
}

// Moves all corners onto one point and keeps their count, so the rectangle starts with no size.
void CMyView::resetRubberRect(double x, double y)
{
    mmPointList& v = rubberRect->vertices;
    for (int i = 0; i < v.count; ++i)
        v[i] = mmPoint(x, y, 0.0);
}

void CMyView::startRubberRect(double x, double y)
{
    resetRubberRect(x, y);
    // The view keeps the rectangle and uses it again; the state borrows the pointer until
    // endCommand() clears it.
    appState().tempEntity = rubberRect.get();
}

// Corner 0 is the fixed one and the others follow from it: from (2, 3) to (10, 8) they become (10,
// 3), (10, 8), (2, 8) and again (2, 3), which closes the outline. With fewer than five vertices
// nothing changes.
void CMyView::stretchRubberRect(double x, double y)
{
    mmPointList& v = rubberRect->vertices;
    if (v.count < 5)
        return;
    const double x0 = v[0].x;
    const double y0 = v[0].y;
    v[1] = mmPoint(x, y0, 0.0);
    v[2] = mmPoint(x, y, 0.0);
    v[3] = mmPoint(x0, y, 0.0);
    v[4] = mmPoint(x0, y0, 0.0);
}
