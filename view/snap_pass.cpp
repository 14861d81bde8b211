// The object-snap pass of a mouse move: the entities of the space worked on
// offer their snap candidates near the cursor into snapInfo, one after the
// other in draw order; the best result then becomes the hot grip, the
// running command's snap point and a tracking candidate.
#include "my_view.h"

#include "app_state.h"
#include "command_states.h"
#include "drawing_data.h"
#include "entity_types.h"
#include "graphics_interlock.h"
#include "object.h"
#include "screen_conversion.h"
#include "working_viewport_layers.h"

#include <cstdint>
#include <mutex>

namespace {

constexpr int ApertureHalfPixels = 10;
constexpr double CloseSnapPixels = 5.0; // nearer than this the crosshair jumps
constexpr std::uint16_t WithoutPerpendicular = 0xFFDF;
constexpr std::uint16_t EndPointOnly = 0xFFD5;

// The outline classes take every snap mode; the others snap to grips only.
bool snapsEveryMode(int typeCode)
{
    switch (typeCode) {
    case EntityTypeLine:
    case EntityTypePolyline:
    case EntityType3DPolyline:
    case EntityTypePolyMesh:
    case EntityTypeCircle:
    case EntityTypeArc:
    case EntityTypeEllipse:
    case EntityTypeSpline:
    case EntityTypeBlockRef:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CMyView::snapPassAllowed()
{
    if (leftButtonDown || inputMode == 2)
        return false;
    // Hundreds of highlighted entities with no command: hovering grips would
    // cost every move a pass over all of them.
    const SelectionSet* selection = activeSelection();
    return commandRuns(*this) || !selection || selection->empty() || highlightCount < 100;
}

double CMyView::workingScale()
{
    if (isLayout && paperSpaceActive)
        return pixelsPerMm * paperZoom;
    if (isLayout)
        return currentZoom() * pixelsPerMm * paperZoom;
    return currentZoom();
}

void CMyView::releaseHotGrip()
{
    AppState& state = appState();
    if (state.gripHot && state.tempEntity && state.tempEntity->selected) {
        GripList& grips = state.tempEntity->grips;
        if (state.tempPointIndex >= 0 && state.tempPointIndex < grips.count)
            grips[state.tempPointIndex].hover = false;
    }
    state.gripHot = false;
}

void CMyView::makeGripHot(mmObject& entity, int gripIndex)
{
    if (gripIndex < 0 || gripIndex >= entity.grips.count)
        return;
    entity.grips[gripIndex].hover = true;
    AppState& state = appState();
    state.gripHot = true;
    if (commandId != command_state::GripEdit) {
        state.tempEntity = &entity;
        state.tempPointIndex = gripIndex;
    }
}

void CMyView::runSnapPass()
{
    AppState& state = appState();
    EntitySpace* space = activeSpace();
    const bool paper = isLayout && paperSpaceActive;
    const bool osnap = state.osnapOn;
    const bool command = commandRuns(*this);

    releaseHotGrip();
    state.snapMarker = false;

    // Perpendicular needs the command's last point to drop from.
    std::uint16_t mode = osnap ? static_cast<std::uint16_t>(state.snapModes) : 0;
    double baseX = 0.0, baseY = 0.0;
    const mmObject* temp = state.tempEntity;
    if (temp && temp->vertices.count > 0 && state.tempPointIndex >= 0) {
        int j = state.tempPointIndex;
        if (commandId != command_state::GripEdit && j > 0)
            --j;
        if (j > temp->vertices.count - 1)
            j = temp->vertices.count - 1;
        const mmPoint& base = temp->vertices[j];
        baseX = paper ? base.x : base.x - coordOffset.x;
        baseY = paper ? base.y : base.y - coordOffset.y;
    } else {
        mode &= WithoutPerpendicular;
    }
    snapInfo.beginPass(mode, baseX, baseY);
    snapInfo.pointValid = true;
    snapInfo.prevVertexValid = false;
    snapInfo.nextVertexValid = false;

    ViewContext ctx = entityContext(paper);
    ctx.zoom = static_cast<float>(workingScale());
    const ViewportFrozenLayers frozen = frozenInWorkingViewport(*this);
    frozen.applyTo(ctx);
    const int x = cursorPixel.x;
    const int y = cursorPixel.y;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    screenToWorld(x - ApertureHalfPixels, y + ApertureHalfPixels, x0, y0, ctx.transform);
    screenToWorld(x + ApertureHalfPixels, y - ApertureHalfPixels, x1, y1, ctx.transform);
    ctx.viewRect = DrawingRect{x0, y0, x1, y1};

    // Off plan the extents no longer say what lies under the cursor.
    const bool planBoxTest = !(viewPreset != 0 && !isLayout);
    bool candidateOffered = false;
    // One visit of the entities in draw order; grips count only where asked.
    const auto visit = [&](std::uint16_t passMode, bool grips) {
        if (!space)
            return;
        bool boxTest = planBoxTest;
        // A module's graphics flush must not change the list while it is visited.
        std::lock_guard<std::mutex> lock(sceneGraphicsLock());
        for (const EntityPtr& pointer : space->entities) {
            mmObject* entity = pointer.get();
            if (!entity || entity->erased || !entity->shown || frozen.hides(*entity))
                continue;
            if (!entity->selected && !(command && osnap))
                continue;
            snapInfo.modeMask =
                snapsEveryMode(entity->typeCode) ? passMode : static_cast<std::uint16_t>(passMode & EndPointOnly);
            // Entities after the one being drawn are not clipped by their extents.
            if (temp && !entity->selected && entity->id == temp->id)
                boxTest = false;
            const bool gripBefore = snapInfo.kind == SnapKindEndPoint;
            const double gripDistanceBefore = snapInfo.distEndPoint;
            const bool found = entity->snapPoint(commandId, grips && entity->selected, x, y, snapInfo, ctx, boxTest);
            const bool gripHit = found && snapInfo.kind == SnapKindEndPoint &&
                                 (!gripBefore || snapInfo.distEndPoint <= gripDistanceBefore);
            if (grips && gripHit && !snapInfo.acquireArmed) {
                offerTrackingCandidate();
                candidateOffered = true;
            }
        }
    };
    visit(mode, true);
    // A grip or a foot takes the snap over every piece the pass met; a
    // crossing nearer the cursor than that point wins it back.
    const bool outranked = snapInfo.kind == SnapKindEndPoint || snapInfo.kind == SnapKindPerpendicular;
    if (command && osnap && outranked && (mode & SnapModeIntersection)) {
        const SnapInfo first = snapInfo;
        const double firstDistance =
            first.kind == SnapKindEndPoint ? first.distEndPoint : first.distPerpendicular;
        snapInfo.beginPass(SnapModeIntersection, baseX, baseY);
        snapInfo.pointValid = true;
        visit(SnapModeIntersection, false);
        if (!(snapInfo.kind == SnapKindIntersection && snapInfo.distIntersection < firstDistance))
            snapInfo = first;
        snapInfo.modeMask = mode;
    }
    settleSnapResult(command, osnap, mode, candidateOffered);
}

void CMyView::settleSnapResult(bool command, bool osnap, std::uint16_t mode, bool candidateOffered)
{
    AppState& state = appState();
    if (snapInfo.kind != SnapKindNone) {
        snapPixel = PixelPoint{snapInfo.pixelX, snapInfo.pixelY};
        if (snapInfo.pointValid) {
            EntitySpace* space = activeSpace();
            mmObject* entity = space && snapInfo.entityId != -1 ? FindEntity(*space, snapInfo.entityId) : nullptr;
            savedSnapPoint = mmPoint(snapInfo.x, snapInfo.y, snapInfo.z);
            const bool gripResult = snapInfo.kind == SnapKindEndPoint && snapInfo.isVertex;
            if (entity && entity->selected && gripResult && snapInfo.distEndPoint < CloseSnapPixels)
                makeGripHot(*entity, snapInfo.vertexIndex);
            if (command && osnap) {
                if (snapInfo.kind == SnapKindEndPoint && (mode & SnapModeEndPoint)) {
                    snapInfo.kind = SnapKindEndPointTaken;
                    if (entity && gripResult && snapInfo.vertexIndex < entity->grips.count)
                        entity->grips[snapInfo.vertexIndex].hover = true;
                }
                state.snapMarker = true;
            }
            if (candidateOffered)
                armTrackingAcquisition();
            farSnap = !(snapInfo.distEndPoint < CloseSnapPixels || snapInfo.distIntersection < CloseSnapPixels ||
                        snapInfo.distPerpendicular < CloseSnapPixels);
        }
    } else {
        // Off the snap before the time was up: what was hovered is not acquired.
        timers->killTimer(TrackingTimer);
        snapInfo.trackMatchCount = 0;
        snapInfo.acquireArmed = false;
        trackingCandidates.clear();
    }
    if (!osnap)
        snapInfo.kind = SnapKindNone;
    if (snapInfo.kind == SnapKindNone)
        snapInfo.entityId = -1;
}
