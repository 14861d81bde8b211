#include "explode_reference.h"

#include "block_ref.h"
#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "object.h"
#include "selected_entities.h"
#include "spline.h"

#include <vector>

namespace {

bool explodes(int typeCode)
{
    switch (typeCode) {
    case EntityTypePolyline:
    case EntityTypeCircle:
    case EntityTypeEllipse:
    case EntityTypeArc:
    case EntityTypePoint:
    case EntityTypeLine:
    case EntityTypeSpline:
    case EntityType3DPolyline:
    case EntityTypePolyMesh:
    case EntityTypeBlockRef:
    case EntityTypeHatch:
    case EntityTypeText:
    case EntityTypeMText:
    case EntityTypeViewport:
    case EntityTypeDimension:
        return true;
    default:
        return false;
    }
}

// A spline child holds its curve relative to the block; in the drawing it
// is relative to the view's offset again.
void placeSpline(mmSpline& spline, const mmPoint& at, const CMyView& view)
{
    const ViewContext context = offsetContext(view);
    for (int i = 0; i < spline.vertices.count; ++i) {
        mmPoint& v = spline.vertices[i];
        v = mmPoint(v.x + at.x, v.y + at.y, v.z + at.z);
    }
    for (std::size_t c = 0; c + 2 < spline.controlPoints.size(); c += 3) {
        spline.controlPoints[c] = spline.controlPoints[c] + at.x - context.offX;
        spline.controlPoints[c + 1] = spline.controlPoints[c + 1] + at.y - context.offY;
        spline.controlPoints[c + 2] = spline.controlPoints[c + 2] + at.z;
    }
    spline.blockRelative = false;
    spline.setOffset(context.offX, context.offY);
    spline.tessellate();
}

// Other children move with their own operation, which keeps the class's
// derived data (dimension lines, text placement, hatch loops) in step; the
// vertices then take back their z raised by the insertion z.
void placeChild(mmObject& child, const mmPoint& at, const CMyView& view)
{
    std::vector<double> zs;
    zs.reserve(static_cast<std::size_t>(child.vertices.count));
    for (int i = 0; i < child.vertices.count; ++i)
        zs.push_back(child.vertices[i].z);
    child.move(at.x, at.y, transformContext(view));
    if (child.vertices.count == static_cast<int>(zs.size())) {
        for (int i = 0; i < child.vertices.count; ++i)
            child.vertices[i].z = zs[static_cast<std::size_t>(i)] + at.z;
    }
}

} // namespace

bool explodeSelectedReference(CMyView& view)
{
    EntitySpace* space = view.activeSpace();
    const std::vector<int32_t> ids = selectedIds(view);
    if (!space || !view.drawing || ids.empty())
        return false;
    mmObject* found = FindEntity(*space, ids.front());
    if (!found || found->typeCode != EntityTypeBlockRef)
        return false;
    auto& reference = static_cast<mmBlockRef&>(*found);
    const mmPoint at = reference.vertices.count > 0 ? reference.vertices[0] : mmPoint(0.0, 0.0, 0.0);

    UndoRecord record = makeUndoRecord();
    if (std::shared_ptr<mmObject> before = cloneForView(view, reference)) {
        before->erased = false;
        record->push_back(std::move(before));
    }
    for (const EntityPtr& child : reference.children) {
        if (!child || child->extensionCreated || !explodes(child->typeCode))
            continue;
        EntityPtr copy = cloneForView(view, *child);
        if (!copy)
            continue;
        copy->id = space->nextEntityId();
        copy->layerId = view.drawing->currentLayer;
        copy->selected = false;
        copy->erased = false;
        if (copy->typeCode == EntityTypeSpline) {
            placeSpline(static_cast<mmSpline&>(*copy), at, view);
            view.regenDisplayLists = true;
        } else {
            placeChild(*copy, at, view);
        }
        copy->updateGrips();
        copy->updateExtent();
        AddEntity(*space, copy);
        if (std::shared_ptr<mmObject> added = cloneForView(view, *copy)) {
            added->erased = true;
            record->push_back(std::move(added));
        }
    }
    fireObjectDeleted(reference.id);
    reference.erased = true;
    view.drawing->undo.PushUndoRecord(std::move(record));
    return true;
}
