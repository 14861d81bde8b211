#include "explode_reference.h"

#include "attribute_texts.h"
#include "block_ref.h"
#include "block_ref_attributes.h"
#include "entity_kind_name.h"
#include "drawing_data.h"
#include "dxf_entity_builders.h"
#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "object.h"
#include "raster_image.h"
#include "selected_entities.h"
#include "spline.h"
#include "text_base.h"

#include <algorithm>
#include <cmath>
#include <string>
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
    case EntityTypeRasterImage:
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

bool isText(const mmObject& entity)
{
    return entity.typeCode == EntityTypeText || entity.typeCode == EntityTypeMText;
}

// Texts and images hold their shape with a turn alone: unequal scales across
// it would slant them.
bool holdsATurn(const mmObject& entity)
{
    return isText(entity) || entity.typeCode == EntityTypeRasterImage;
}

// Whether such a child keeps its shape under the reference's scale: equal
// factors, or its own axes along the block's.
bool keepsShape(const mmBlockRef& reference, const mmObject& child)
{
    if (std::fabs(reference.scaleX) == std::fabs(reference.scaleY))
        return true;
    const double turn = isText(child) ? static_cast<const mmTextBase&>(child).rotation
                                      : static_cast<const GLTexture&>(child).rotation;
    const double offAxis = std::fabs(std::remainder(turn - reference.rotation, 90.0));
    return offAxis < 1e-9;
}

// The file an image shows: its own name once its picture has loaded, else
// the one its definition handle names.
std::wstring imageFile(const GLTexture& image, const DrawingData& drawing)
{
    if (!image.fileName.empty())
        return image.fileName;
    const auto named = drawing.imageHandles.find(image.defHandle);
    return named != drawing.imageHandles.end() ? named->second : std::wstring();
}

// Why the explode stops at a child the reference slants, naming it (an
// image by its file).
std::wstring slantedRefusal(const mmBlockRef& reference, const mmObject& child, const DrawingData& drawing)
{
    const std::wstring kind = objectTypeName(child);
    std::wstring named = L"A " + kind;
    if (child.typeCode == EntityTypeRasterImage) {
        const std::wstring file = imageFile(static_cast<const GLTexture&>(child), drawing);
        if (!file.empty())
            named = L"The " + kind + L" \"" + file + L"\"";
    }
    return L"Error: " + named + L" in block \"" + reference.blockName +
           L"\" is slanted by the scales the block is placed with and cannot be exploded. Nothing was exploded.";
}

// One entity the explode adds: a child and the point its local position is
// relative to.
struct Piece {
    const mmObject* child;
    mmPoint at;
};

// The reference's children as entities of the drawing. A nested reference
// that no scale and rotation describe gives its own children in its place;
// false, with the reason, where a text or an image would not keep its true
// shape.
bool collectPieces(const mmBlockRef& reference, const mmPoint& at, bool shearedAbove, const DrawingData& drawing,
                   std::vector<Piece>& pieces, std::wstring& refusal);

// The children of one copy of the reference, the copy's own place at.
bool collectCopyPieces(const mmBlockRef& reference, const mmPoint& at, bool shearedAbove,
                       const DrawingData& drawing, std::vector<Piece>& pieces, std::wstring& refusal)
{
    for (const EntityPtr& child : reference.children) {
        if (!child || child->extensionCreated || !explodes(child->typeCode))
            continue;
        if (child->typeCode == EntityTypeBlockRef) {
            const auto& nested = static_cast<const mmBlockRef&>(*child);
            if (nested.sheared) {
                if (std::any_of(nested.attributes.begin(), nested.attributes.end(), isAttributeRecord)) {
                    refusal = L"Error: The attributes of block \"" + nested.blockName + L"\" in block \"" +
                              reference.blockName +
                              L"\" are slanted by the scales the block is placed with and cannot be exploded. "
                              L"Nothing was exploded.";
                    return false;
                }
                const mmPoint inner = nested.vertices.count > 0 ? nested.vertices[0] : mmPoint(0.0, 0.0, 0.0);
                if (!collectPieces(nested, mmPoint(at.x + inner.x, at.y + inner.y, at.z + inner.z), true, drawing,
                                   pieces, refusal))
                    return false;
                continue;
            }
        }
        if (holdsATurn(*child) && (shearedAbove || !keepsShape(reference, *child))) {
            refusal = slantedRefusal(reference, *child, drawing);
            return false;
        }
        pieces.push_back({child.get(), at});
    }
    return true;
}

// A multiple insert gives the children of every row and column copy.
bool collectPieces(const mmBlockRef& reference, const mmPoint& at, bool shearedAbove, const DrawingData& drawing,
                   std::vector<Piece>& pieces, std::wstring& refusal)
{
    for (const auto& [dx, dy] : reference.copyOffsets()) {
        if (!collectCopyPieces(reference, mmPoint(at.x + dx, at.y + dy, at.z), shearedAbove, drawing, pieces,
                               refusal))
            return false;
    }
    return true;
}

} // namespace

namespace {

// What one reference turns into, found before anything changes.
struct ExplodePlan {
    mmBlockRef* reference;
    std::vector<Piece> pieces;
    std::vector<EntityPtr> texts;
};

bool planExplode(CMyView& view, mmBlockRef& reference, ExplodePlan& plan, std::wstring& refusal)
{
    plan.reference = &reference;
    const mmPoint at = reference.vertices.count > 0 ? reference.vertices[0] : mmPoint(0.0, 0.0, 0.0);
    if (!collectPieces(reference, at, false, *view.drawing, plan.pieces, refusal))
        return false;
    const ViewContext context = offsetContext(view);
    const DxfBuildSettings settings{context.glyphs, context.greyLevel, context.offX, context.offY,
                                    &view.drawing->textStyles};
    return attributeTexts(reference.attributes, reference.blockName, *view.drawing, settings, plan.texts, refusal);
}

void applyExplode(CMyView& view, EntitySpace& space, ExplodePlan& plan, UndoRecord& record)
{
    mmBlockRef& reference = *plan.reference;
    if (EntityPtr before = cloneForView(view, reference)) {
        before->erased = false;
        record->push_back(std::move(before));
    }
    for (const Piece& piece : plan.pieces) {
        EntityPtr copy = cloneForView(view, *piece.child);
        if (!copy)
            continue;
        copy->id = space.nextEntityId();
        copy->layerId = view.drawing->currentLayer;
        copy->selected = false;
        copy->erased = false;
        if (copy->typeCode == EntityTypeSpline) {
            placeSpline(static_cast<mmSpline&>(*copy), piece.at, view);
            view.regenDisplayLists = true;
        } else {
            placeChild(*copy, piece.at, view);
            if (copy->typeCode == EntityTypeBlockRef && piece.at.z != 0.0)
                raiseAttributes(static_cast<mmBlockRef&>(*copy).attributes, piece.at.z);
        }
        copy->updateGrips();
        copy->updateExtent();
        AddEntity(space, copy);
        if (EntityPtr added = cloneForView(view, *copy)) {
            added->erased = true;
            record->push_back(std::move(added));
        }
    }
    // The attributes become texts of their own look, not the current layer's.
    for (const EntityPtr& text : plan.texts) {
        text->id = space.nextEntityId();
        AddEntity(space, text);
        if (EntityPtr added = cloneForView(view, *text)) {
            added->erased = true;
            record->push_back(std::move(added));
        }
    }
    fireObjectDeleted(reference.id);
    reference.erased = true;
}

} // namespace

bool explodeSelectedReferences(CMyView& view, std::wstring* message)
{
    EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing)
        return false;
    // Every reference is checked before any is exploded: one that cannot be
    // leaves the drawing as it was.
    std::vector<ExplodePlan> plans;
    for (const int32_t id : selectedIds(view)) {
        mmObject* found = FindEntity(*space, id);
        if (!found || found->erased || found->typeCode != EntityTypeBlockRef)
            continue;
        std::wstring refusal;
        if (!planExplode(view, static_cast<mmBlockRef&>(*found), plans.emplace_back(), refusal)) {
            if (message)
                *message = refusal;
            return false;
        }
    }
    if (plans.empty())
        return false;
    UndoRecord record = makeUndoRecord();
    for (ExplodePlan& plan : plans)
        applyExplode(view, *space, plan, record);
    view.drawing->undo.PushUndoRecord(std::move(record));
    return true;
}
