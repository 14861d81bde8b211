/*
 * Implements a block reference as a working copy of its block's entities, kept as children around
 * a local origin with the reference's scale and turn already applied to them. Binding fills the
 * children and layer properties then resolve their look; drawing, picking and snapping shift them
 * to the insertion point, and picking and drawing repeat them for each copy of an array. Edits
 * must therefore change the stored factors and the children together. Attributes differ: their
 * records lie in drawing coordinates, and the texts shown are rebuilt from those records after an
 * edit.
 */
#include "block_ref.h"

#include "arc.h"
#include "block.h"
#include "block_child_transform.h"
#include "block_ref_attributes.h"
#include "dimension.h"
#include "distance.h"
#include "entity_factory.h"
#include "entity_math.h"
#include "lineweight_pixels.h"
#include "mtext.h"
#include "printed_line_width.h"
#include "spline.h"
#include "text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The rectangle a child is drawn against: it never clips.
constexpr DrawingRect UnclippedRect{-999999.0, -999999.0, 999999.0, 999999.0};

// A layer frozen in the viewport worked through hides a child there, for
// the draw and for every pick, crossing and snap alike.
bool frozenHere(const ViewContext& view, const mmObject& child)
{
    // A null list means that nothing is frozen in this viewport.
    const std::vector<int32_t>* frozen = view.frozenChildLayers;
    return frozen && std::find(frozen->begin(), frozen->end(), child.layerId) != frozen->end();
}

// A packed colour as GL components; a colour equal to the background grey
// is drawn inverted.
void setDrawColor(int rgb, float greyLevel)
{
    // Red sits in the low byte, so 0x0000FF is pure red.
    float c[3] = {static_cast<float>(rgb & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                  static_cast<float>((rgb >> 16) & 0xFF) / 255.0f};
    // All three components must match the background: with a grey level of 0, black (0, 0, 0)
    // turns into white, while a dark blue is left alone.
    if (c[0] == greyLevel && c[1] == greyLevel && c[2] == greyLevel)
        c[0] = c[1] = c[2] = 1.0f - greyLevel;
    glColor3f(c[0], c[1], c[2]);
}

// Classes whose snaps inside a block keep every mode; the others offer only
// what is left without Nearest, Intersection and Perpendicular.
bool keepsAllSnapModes(int typeCode)
{
    switch (typeCode) {
    case EntityTypeLine:
    case EntityTypePolyline:
    case EntityType3DPolyline:
    case EntityTypePolyMesh:
    case EntityTypeCircle:
    case EntityTypeArc:
    case EntityTypeEllipse:
    case EntityTypeBlockRef:
        return true;
    default:
        return false;
    }
}

// Texts and dimensions draw in the colour their text was compiled with, not
// the current GL colour: a ByBlock one is compiled again in the reference's
// colour whenever that differs from its own.
void followBlockColour(mmObject& child, int rgb, const ViewContext& view)
{
    // Compiling a text again costs far more than this test, and draw comes here for each ByBlock
    // child on each pass.
    if (child.color == rgb)
        return;
    const int type = child.typeCode;
    if (type == EntityTypeText || type == EntityTypeMText || type == EntityTypeDimension)
        child.setColorRegen(rgb, child.colorSetting, view.glyphs, view.greyLevel);
}

// A view for transforming children in local coordinates.
ViewContext localView(const GlyphTable* glyphs, float greyLevel)
{
    // The remaining fields keep their defaults. rotate, scale and mirror start from the caller's
    // view instead and zero its offsets, since the children's coordinates know nothing of the view
    // offset.
    ViewContext view;
    view.glyphs = glyphs;
    view.greyLevel = greyLevel;
    return view;
}

// Turns a child about the local origin; a raster image turns its picture
// with its outline.
void rotateChild(mmObject& child, double angle, const ViewContext& local)
{
    child.rotate(mmPoint(0.0, 0.0, 0.0), angle, local);
}

} // namespace

mmBlockRef::mmBlockRef()
{
    typeCode = EntityTypeBlockRef;
}

mmBlockRef::~mmBlockRef() = default;

// --- Binding and copying ---------------------------------------------------

void mmBlockRef::appendClones(const EntityList& entities, const GlyphTable* glyphs, float greyLevel)
{
    // Appends without clearing. Null entities and failed clones are skipped, so children can end
    // up shorter than the source list and an index in one need not match the other.
    for (const EntityPtr& entity : entities) {
        if (!entity)
            continue;
        EntityPtr copy;
        cloneEntity(*entity, copy, glyphs, greyLevel);
        if (!copy)
            continue;
        // Not every class's assign carries the extents over, and the
        // reference's own extents are made from them.
        copy->updateExtent();
        children.push_back(std::move(copy));
    }
}

// The id is stored before the lookup, so it stays on the reference even when the block is missing
// and false is returned; the children are then untouched.
bool mmBlockRef::setBlockById(int32_t id, const BlockMap& blocks, const GlyphTable* glyphs, float greyLevel)
{
    blockId = id;
    const auto it = blocks.find(id);
    if (it == blocks.end() || !it->second)
        return false;
    return setBlock(it->second.get(), glyphs, greyLevel);
}

// An unknown name reaches setBlock as a null block and returns false there, leaving blockId and
// blockName as they were.
bool mmBlockRef::setBlockByName(const std::wstring& name, const BlockMap& blocks, const GlyphTable* glyphs,
                                float greyLevel)
{
    return setBlock(findBlockByName(blocks, name), glyphs, greyLevel);
}

// Adds the block's entities to the children already present, at the block's own size and
// direction. The reference's factors and turn are not applied here; setScale and setRotation do
// that on the fresh children.
bool mmBlockRef::setBlock(const mmBlock* block, const GlyphTable* glyphs, float greyLevel)
{
    if (!block)
        return false;
    blockId = block->blockId;
    blockName = block->name;
    // Marks where the new children start, so that the base point adjustment below touches just the
    // ones bound by this call.
    const std::size_t bound = children.size();
    appendClones(block->entities, glyphs, greyLevel);
    makeNestedAttributesRelative(children, bound, block->basePoint);
    appendClones(block->constantAttributeTexts, glyphs, greyLevel);
    return true;
}

// Makes target a deep copy: children and attribute texts are cloned, so later edits of one
// reference do not reach the other. Children arrive with scale and turn already in them, which is
// why the factors are copied as plain values and not applied again.
void mmBlockRef::assign(mmBlockRef& target, const mmBlockRef& source, const GlyphTable* glyphs, float greyLevel)
{
    // Copying onto itself would clear the children before they were cloned.
    if (&target == &source)
        return;
    target.copyAttributes(source);
    target.scaleX = source.scaleX;
    target.scaleY = source.scaleY;
    target.scaleZ = source.scaleZ;
    target.rotation = source.rotation;
    target.sheared = source.sheared;
    target.columns = source.columns;
    target.rows = source.rows;
    target.columnSpacing = source.columnSpacing;
    target.rowSpacing = source.rowSpacing;
    target.blockId = source.blockId;
    target.blockName = source.blockName;
    target.attributes = source.attributes;
    target.attributeTexts.clear();
    for (const EntityPtr& text : source.attributeTexts) {
        EntityPtr copy;
        cloneEntity(*text, copy, glyphs, greyLevel);
        target.attributeTexts.push_back(std::move(copy));
    }
    target.copyExtData(source);

    // A reference has one meaningful vertex, the insertion point, and one grip. A source without a
    // vertex leaves the target's insertion point alone.
    if (source.vertices.count > 0) {
        if (target.vertices.count > 0)
            target.vertices[0] = source.vertices[0];
        else
            target.vertices.append(source.vertices[0]);
        if (source.grips.count > 0) {
            if (target.grips.count > 0)
                target.grips[0] = source.grips[0];
            else
                target.grips.append(source.grips[0]);
        }
    }
    target.children.clear();
    target.appendClones(source.children, glyphs, greyLevel);
    target.hiddenChildren_.clear();
    // The hidden flags go by index, so they hold for the copy only if no child was dropped while
    // cloning; otherwise the list stays empty until layer properties are applied again.
    if (target.children.size() == source.children.size())
        target.hiddenChildren_ = source.hiddenChildren_;
    target.layerZeroId_ = source.layerZeroId_;
    target.partsLayerId_ = source.partsLayerId_;
    // Comes last because the extent depends on the insertion point, the children and their hidden
    // flags.
    if (source.vertices.count > 0)
        target.updateExtent();
}

// The first call just places the reference. A later one carries the attributes along by the
// difference: going from (10, 5) to (12, 5) moves them by (2, 0). Children need no change, as they
// are relative to this point.
void mmBlockRef::setInsertionPoint(double x, double y, double z)
{
    if (vertices.count == 0) {
        vertices.append(mmPoint(x, y, z));
        return;
    }
    const double dx = x - vertices[0].x;
    const double dy = y - vertices[0].y;
    const double dz = z - vertices[0].z;
    vertices[0] = mmPoint(x, y, z);
    if (!attributes.empty() && (dx != 0.0 || dy != 0.0)) {
        const ViewContext view;
        editAttributes(view, [&](mmTextBase& text) { text.move(dx, dy, view); });
    }
    // The text move takes x and y alone, so a change of height goes to the records separately.
    if (!attributes.empty() && dz != 0.0)
        raiseAttributes(attributes, dz);
}

// --- Layer properties and display caches ----------------------------------

void mmBlockRef::applyLayerProperties(const DrawingData& drawing)
{
    applyLayerProperties(drawing, drawing.layers.find(layerId));
}

// Resolves what the children take from layers and from this reference. ownLayer is a parameter,
// and not looked up from layerId, because a nested reference on layer "0" must get the layer of
// the reference around it; that passes down through any depth.
void mmBlockRef::applyLayerProperties(const DrawingData& drawing, LayerMap::const_iterator ownLayer)
{
    const auto none = drawing.layers.end();
    // -1 records that the own layer was not found, and draw then leaves the layer of its children
    // alone.
    partsLayerId_ = ownLayer != none ? ownLayer->first : -1;
    hiddenChildren_.assign(children.size(), false);
    bool anyHidden = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const EntityPtr& child = children[i];
        child->shown = shown;
        auto layer = drawing.layers.find(child->layerId);
        // A child on layer "0" is not hidden by that layer's state, since it belongs to the layer
        // of the reference.
        if (layer != none && layer->second.name != L"0" && !layerDrawn(layer->second)) {
            hiddenChildren_[i] = true;
            anyHidden = true;
        }
        // Parts on layer "0" take this reference's layer as their own.
        if (layer != none && layer->second.name == L"0" && ownLayer != none) {
            // Kept for draw, which recognises layer "0" children by this id without having the
            // layer table at hand.
            layerZeroId_ = layer->first;
            layer = ownLayer;
        }
        if (layer != none) {
            // 256 marks a colour taken from the layer, as -1 does for the line weight below; other
            // settings keep the child's own value.
            if (child->colorSetting == 256)
                child->color = layer->second.color;
            if (child->lineWeightSetting == -1)
                child->lineWeight = layer->second.lineWidth;
            if (child->lineTypeSetting == LineTypeByLayer)
                child->lineType = static_cast<std::int16_t>(layer->second.lineType);
        }
        // Outside the layer test, so a child by block gets its line type even if its layer is
        // unknown. It reads this reference's lineType, which must be resolved by then.
        if (child->lineTypeSetting == LineTypeByBlock)
            child->lineType = lineType;
        // The recursion comes after the nested reference's own colour, weight and line type are
        // set, because its ByBlock children read them from it.
        if (child->typeCode == EntityTypeBlockRef)
            static_cast<mmBlockRef&>(*child).applyLayerProperties(drawing, layer);
    }
    // An empty list stands for no hidden children and spares the per-child flags.
    if (!anyHidden)
        hiddenChildren_.clear();
    if (!attributes.empty())
        showAttributes(&drawing, nullptr, 0.0f);
    if (vertices.count > 0)
        updateExtent(); // hidden children take no room
}

// Rebuilds the shown texts from the attribute records. With a drawing, colour, weight and
// visibility come from the layers; without one, they are taken over from the text previously at
// the same place. The first from texts are kept as they are.
void mmBlockRef::showAttributes(const DrawingData* drawing, const GlyphTable* glyphs, float greyLevel,
                                std::size_t from)
{
    EntityList made;
    // Counts attribute records and not all carried records, so k is also the index of the matching
    // text in attributeTexts.
    std::size_t k = 0;
    for (const CarriedRecord& record : attributes) {
        if (!isAttributeRecord(record))
            continue;
        if (k < from && k < attributeTexts.size()) {
            made.push_back(attributeTexts[k++]);
            continue;
        }
        std::unique_ptr<mmTextBase> text = attributeShownTextOf(record, glyphs);
        // With no drawing this iterator is a mere placeholder; each use below tests drawing first.
        auto layer = drawing ? drawing->layers.find(text->layerId) : LayerMap::const_iterator();
        // An attribute on layer "0" goes with the reference's layer.
        if (drawing && layer != drawing->layers.end() && layer->second.name == L"0")
            if (const auto own = drawing->layers.find(layerId); own != drawing->layers.end())
                layer = own;
        if (drawing && layer != drawing->layers.end()) {
            if (text->colorSetting == 256)
                text->color = layer->second.color;
            if (text->lineWeightSetting == -1)
                text->lineWeight = layer->second.lineWidth;
            // The layer can hide an attribute but cannot show one whose record makes it invisible.
            text->shown = text->shown && layerDrawn(layer->second);
        } else if (!drawing && k < attributeTexts.size()) {
            // Geometry edits leave the look as the layers made it.
            const mmObject& before = *attributeTexts[k];
            text->color = before.color;
            text->lineWeight = before.lineWeight;
            text->shown = before.shown;
        }
        layOutAttributeText(*text, glyphs, greyLevel);
        made.push_back(std::move(text));
        ++k;
    }
    // Replaced after the loop, because the loop still reads the old texts for their look.
    attributeTexts = std::move(made);
    if (vertices.count > 0)
        updateExtent();
}

// The records are the lasting form of the attributes: the edit is applied to them and the texts
// are then made anew. A change made to attributeTexts alone would be lost at the next rebuild. The
// null drawing keeps the colours, weights and visibility found earlier.
void mmBlockRef::editAttributes(const ViewContext& view, const std::function<void(mmTextBase&)>& edit)
{
    if (attributes.empty())
        return;
    editAttributesAsText(attributes, view, edit);
    showAttributes(nullptr, view.glyphs, view.greyLevel);
}

// Rebuilds the derived display data after a change of glyphs, grey level or drawing mode, going
// down into nested references. Other classes hold nothing here that needs it.
void mmBlockRef::regenerateChildren(const GlyphTable* glyphs, float greyLevel, bool immediateMode)
{
    for (const EntityPtr& child : children) {
        switch (child->typeCode) {
        case EntityTypeText:
        case EntityTypeMText:
            static_cast<mmTextBase&>(*child).regenerate(glyphs, greyLevel);
            break;
        case EntityTypeDimension:
            static_cast<mmDimension&>(*child).dimText.regenerate(glyphs, greyLevel);
            break;
        case EntityTypeSpline: {
            auto& spline = static_cast<mmSpline&>(*child);
            spline.immediateMode = immediateMode;
            // The extent is updated after the curve points are made again, so that it fits the new
            // ones.
            spline.tessellate();
            spline.updateExtent();
            break;
        }
        case EntityTypeBlockRef:
            static_cast<mmBlockRef&>(*child).regenerateChildren(glyphs, greyLevel, immediateMode);
            break;
        default:
            break;
        }
    }
    for (const EntityPtr& text : attributeTexts)
        static_cast<mmTextBase&>(*text).regenerate(glyphs, greyLevel);
}

// --- Scale and rotation of freshly bound children -------------------------

void mmBlockRef::setRotation(double angle, bool fromZero, const GlyphTable* glyphs, float greyLevel)
{
    // The children already carry the stored turn, so they are turned by the difference: from 30 to
    // 90 is 60 degrees. With fromZero they count as unturned whatever rotation holds, and get the
    // full 90.
    const double previous = fromZero ? 0.0 : rotation;
    rotation = angle;
    const double turn = angle - previous;
    const ViewContext local = localView(glyphs, greyLevel);
    for (const EntityPtr& child : children)
        if (child->vertices.count > 0)
            rotateChild(*child, turn, local);
}

// Stores the factors and multiplies the children by them, so the children must still be at the
// block's size. Unlike scale, it does not combine with earlier factors: 2 and then 3 would leave
// scaleX at 3 but the children 6 times as large.
void mmBlockRef::setScale(double sx, double sy, const GlyphTable* glyphs, float greyLevel)
{
    scaleX = sx;
    scaleY = sy;
    // The factors apply along the block's own axes.
    const double turned = rotation;
    // This sets rotation to 0 and turns the children back; the call after the loop restores both.
    // Scaling turned children directly by unequal factors would skew them.
    if (turned != 0.0)
        setRotation(0.0, false, glyphs, greyLevel);
    const ViewContext local = localView(glyphs, greyLevel);
    for (EntityPtr& child : children)
        scaleBlockChild(child, sx, sy, local);
    if (turned != 0.0)
        setRotation(turned, false, glyphs, greyLevel);
}

// Applies a parent's factors to this nested reference, along the parent's axes and not its own.
// The result is folded back into one rotation and two factors: rotation 90 with factors 1 and 1,
// scaled by (2, 3), gives axes (0, 3) and (-2, 0), hence rotation 90, scaleX 3 and scaleY 2.
void mmBlockRef::scaleAsChild(double sx, double sy, const ViewContext& local)
{
    if (vertices.count > 0) {
        const mmPoint& v = vertices[0];
        vertices[0] = mmPoint(v.x * sx, v.y * sy, v.z);
    }
    // The own x axis after the parent's factors, and the area factor: a
    // scale and a rotation when the two axes stay square to each other.
    const double rad = rotation * Pi / 180.0;
    const double xAxisX = sx * std::cos(rad) * scaleX;
    const double xAxisY = sy * std::sin(rad) * scaleX;
    const double yAxisX = -sx * std::sin(rad) * scaleY;
    const double yAxisY = sy * std::cos(rad) * scaleY;
    const double xLength = std::hypot(xAxisX, xAxisY);
    const double yLength = std::hypot(yAxisX, yAxisY);
    const double across = xAxisX * yAxisX + xAxisY * yAxisY;
    // The axes are no longer square, as with a 45 degree turn under (2, 3), and no rotation with
    // two factors can express that. The tolerance is relative to the axis lengths, so the size of
    // the block does not matter. The flag is not cleared here.
    if (std::fabs(across) > 1e-12 * xLength * yLength)
        sheared = true;
    // scaleX comes out positive and a reflection ends up in the sign of scaleY: sx = -1 on an
    // unturned reference gives rotation 180, scaleX 1 and scaleY -1. A vanished x axis has no
    // direction, so the old values stay.
    if (xLength > 0.0) {
        rotation = std::atan2(xAxisY, xAxisX) * 180.0 / Pi;
        scaleX = xLength;
        scaleY = (xAxisX * yAxisY - xAxisY * yAxisX) / xLength;
    }
    // Unequal factors say nothing about the height, so scaleZ follows a uniform scale alone.
    if (sx == sy)
        scaleZ *= sx;
    // The children lie in the parent's directions already, turn included, so there is no turning
    // back as in setScale. They take the exact transform even when the reference is sheared.
    for (EntityPtr& child : children)
        scaleBlockChild(child, sx, sy, local);
    // Its attributes are local as well: they take the factors as a text
    // child does.
    if (!attributes.empty())
        editAttributes(local, [&](mmTextBase& text) {
            const mmPoint origin(0.0, 0.0, 0.0);
            // The size is changed with positive factors and the sign applied as a mirror about an
            // axis through the origin: with sx = -2 a point at x = 3 goes to 6 and then to -6.
            text.scale(origin, std::fabs(sx), std::fabs(sy), local);
            if (sx < 0.0)
                text.mirror(origin, mmPoint(0.0, 1.0, 0.0), local);
            if (sy < 0.0)
                text.mirror(origin, mmPoint(1.0, 0.0, 0.0), local);
        });
    updateGrips();
    updateExtent();
}

// Calls visit with the offset of each array copy from the insertion point, row by row, until visit
// returns false or maxArrayCopies is reached. Counts below 1 are taken as 1, so a plain reference
// is visited once with (0, 0). The grid turns with the reference: at 90 degrees and a column
// spacing of 10 the second column lies at (0, 10).
template <class Visit>
void mmBlockRef::forEachCopy(const Visit& visit) const
{
    const int columnCount = std::max<int>(columns, 1);
    const int rowCount = std::max<int>(rows, 1);
    const double rad = rotation * Pi / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    std::int64_t visited = 0;
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            if (visited++ == maxArrayCopies)
                return;
            const double x = column * columnSpacing;
            const double y = row * rowSpacing;
            if (!visit(x * c - y * s, x * s + y * c))
                return;
        }
    }
}

std::vector<std::pair<double, double>> mmBlockRef::copyOffsets() const
{
    std::vector<std::pair<double, double>> offsets;
    forEachCopy([&](double dx, double dy) {
        offsets.emplace_back(dx, dy);
        return true;
    });
    return offsets;
}

// --- Virtual operations ----------------------------------------------------

void mmBlockRef::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    // A negative mode draws nothing.
    if (mode < 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;

    // Modes from DrawModeGrips upwards, hover excepted, draw the grip in place of the children.
    if (mode >= DrawModeGrips && mode != DrawModeHover) {
        if (grips.count == 0)
            return;
        const mmPoint& grip = grips[0];
        setGripColour(grip);
        DrawGrip(mmPoint(grip.x - view.offX, grip.y - view.offY, 0.0), view.zoom);
        return;
    }

    // The GL matrix set below carries the insertion point and the view offset, so the children
    // draw with zero offsets; otherwise the offset would be subtracted twice. Their rectangle is
    // opened up because the view's is not in local coordinates.
    ViewContext local = view;
    local.viewRect = UnclippedRect;
    local.refX = local.refY = local.offX = local.offY = 0.0;

    const auto drawOne = [&](const EntityPtr& child, const ViewContext& at) {
        // Done before the colour is saved below, so what the compiling leaves in the child also
        // survives the restore.
        if (child->colorSetting == 0)
            followBlockColour(*child, color, view);
        const int savedWeight = child->lineWeight;
        const int savedColor = child->color;
        const int savedLayer = child->layerId;
        // A part on layer "0" is on this reference's layer while it draws:
        // a printed width by layer is that layer's, and nested parts on
        // layer "0" follow it too.
        if (child->layerId == layerZeroId_ && partsLayerId_ >= 0)
            child->layerId = partsLayerId_;

        // A child by block is as wide as this reference.
        int width = drawnLineWidth(child->lineWeightSetting == LineweightByBlock ? *this : *child);
        if (lineWeight == -1 && width <= 1)
            width = 2; // line weights on screen: thin children drawn 2 wide
        int childMode = mode;
        // Hover shows as 3 extra pixels of width. Passing normal mode down keeps a nested
        // reference from adding them again to its own children.
        if (mode == DrawModeHover) {
            width += 3;
            childMode = DrawModeNormal;
        }
        child->lineWeight = width;
        // A ByBlock child takes this reference's colour; holding it in the
        // child while it draws passes it on to ByBlock children of a nested
        // reference.
        if (child->colorSetting == 0)
            child->color = color;

        setDrawColor(child->color, view.greyLevel);
        glLineWidth(static_cast<float>(std::max(width, 1)));
        // No clipping per child: the reference as a whole was tested at the start.
        child->draw(at, childMode, primitive, false);

        // The same children are drawn for each copy of an array, so the borrowed values must be
        // put back before the next copy reads them.
        child->lineWeight = savedWeight;
        child->color = savedColor;
        child->layerId = savedLayer;
    };
    forEachCopy([&](double dx, double dy) {
        glPushMatrix();
        glTranslated(insertionX() + dx - view.offX, insertionY() + dy - view.offY, 0.0);
        for (std::size_t i = 0; i < children.size(); ++i)
            if (childShown(i) && !frozenHere(view, *children[i]))
                drawOne(children[i], local);
        glPopMatrix();
        return true;
    });
    // The attributes lie where the insertion point does, once for an array.
    ViewContext own = view;
    // Attributes are in drawing coordinates, so their view keeps the offsets and gets no matrix.
    own.viewRect = UnclippedRect;
    for (const EntityPtr& text : attributeTexts)
        if (text->shown && !frozenHere(view, *text))
            drawOne(text, own);
}

// True when nothing of the reference shows and at least one part is missing because of a layer in
// childLayers. A reference with no shown parts at all returns false, as no frozen layer is the
// cause.
bool mmBlockRef::leftOutWhole(const std::vector<int32_t>& childLayers) const
{
    bool leftOut = false;
    // Whether a part of the reference still shows.
    const auto shows = [&](const mmObject& part) {
        const bool frozen = std::find(childLayers.begin(), childLayers.end(), part.layerId) != childLayers.end();
        // A nested reference counts as gone when it is itself left out whole, even if its own
        // layer is not frozen.
        if (frozen || (part.typeCode == EntityTypeBlockRef &&
                       static_cast<const mmBlockRef&>(part).leftOutWhole(childLayers))) {
            leftOut = true;
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < children.size(); ++i)
        if (childShown(i) && shows(*children[i]))
            return false;
    for (const EntityPtr& text : attributeTexts)
        if (text->shown && shows(*text))
            return false;
    return leftOut;
}

// The counterpart of draw's matrix for tests on the cursor or a rectangle: the insertion point
// less the view offset goes into the reference point, and the offsets become zero. With insertion
// x 130, offX 100 and refX 0, local refX is 30. Callers add the offset of the array copy.
ViewContext mmBlockRef::childTestView(const ViewContext& view) const
{
    ViewContext local = view;
    local.refX = view.refX + insertionX() - view.offX;
    local.refY = view.refY + insertionY() - view.offY;
    local.offX = 0.0;
    local.offY = 0.0;
    return local;
}

// Tests the children at each array copy and then the attributes, stopping at the first hit: hit
// ends the inner loop, and returning its negation ends the walk over the copies.
bool mmBlockRef::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    bool hit = false;
    forEachCopy([&](double dx, double dy) {
        ViewContext local = childTestView(view);
        local.refX += dx;
        local.refY += dy;
        for (std::size_t i = 0; i < children.size() && !hit; ++i)
            hit = childShown(i) && !frozenHere(view, *children[i]) &&
                  children[i]->hitTest(cursorX, cursorY, local, false);
        return !hit;
    });
    // Attributes are tested in the caller's view, since they do not move with the array.
    for (std::size_t i = 0; i < attributeTexts.size() && !hit; ++i)
        hit = attributeTexts[i]->shown && !frozenHere(view, *attributeTexts[i]) &&
              attributeTexts[i]->hitTest(cursorX, cursorY, view, false);
    return hit;
}

bool mmBlockRef::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                           const ViewContext& view, bool clip)
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    // The reference's own grip takes precedence over its children, and it is the sole candidate
    // when commandState is 0.
    if (snapGripEndPoints(*this, commandState, wantGrips, cursorX, cursorY, snap, view))
        return true;
    if (commandState == 0)
        return false;

    // Unlike childTestView, this view keeps the offsets for the children to apply, so the
    // insertion point is added without taking them off.
    ViewContext local = view;
    local.refX = view.refX + insertionX();
    local.refY = view.refY + insertionY();
    // The children keep their heights in the block: the reference raises
    // what they offer to its own.
    local.refZ = view.refZ + (vertices.count > 0 ? vertices[0].z : 0.0);
    // The mask in snap belongs to the caller. It is narrowed for each child from this saved value,
    // not from the previous child's, and is restored on both ways out of the loop.
    const std::uint16_t callerMask = snap.modeMask;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!childShown(i) || frozenHere(view, *children[i]))
            continue;
        const EntityPtr& child = children[i];
        snap.modeMask = keepsAllSnapModes(child->typeCode)
                            ? callerMask
                            : static_cast<std::uint16_t>(callerMask &
                                                         ~(SnapModeNearest | SnapModeIntersection | SnapModePerpendicular));
        if (child->snapPoint(commandState, wantGrips, cursorX, cursorY, snap, local, clip)) {
            snap.modeMask = callerMask;
            snap.entityId = -1; // the candidate belongs to no entity of the space
            return true;
        }
    }
    snap.modeMask = callerMask;
    return false;
}

// Returns what the children report and also adds it to the caller's delta. Neither the reference
// itself nor its attribute texts are counted.
int mmBlockRef::setSelected(bool flag, int& delta)
{
    selected = flag;
    int added = 0;
    for (const EntityPtr& child : children) {
        int childDelta = 0;
        added += child->setSelected(flag, childDelta);
    }
    for (const EntityPtr& text : attributeTexts)
        text->selected = flag;
    delta += added;
    return added;
}

// Works as hitTest does, but rejects early against the given rectangle and not the view's.
bool mmBlockRef::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(rect, view))
        return false;
    bool crosses = false;
    forEachCopy([&](double dx, double dy) {
        ViewContext local = childTestView(view);
        local.refX += dx;
        local.refY += dy;
        for (std::size_t i = 0; i < children.size() && !crosses; ++i)
            crosses = childShown(i) && !frozenHere(view, *children[i]) &&
                      children[i]->crossesRect(rect, local, false);
        return !crosses;
    });
    for (std::size_t i = 0; i < attributeTexts.size() && !crosses; ++i)
        crosses = attributeTexts[i]->shown && !frozenHere(view, *attributeTexts[i]) &&
                  attributeTexts[i]->crossesRect(rect, view, false);
    return crosses;
}

// The grip is a copy of the insertion point, so edits of vertices[0] have to be followed by this.
void mmBlockRef::updateGrips()
{
    copyGripsFromVertices();
}

// Joins the children's local extents, widens them by the array and shifts them to the insertion
// point. The children's own extents must be current, and hidden children are left out.
void mmBlockRef::updateExtent()
{
    DrawingRect box{ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!childShown(i))
            continue;
        const DrawingRect e = children[i]->getExtent(0.0, 0.0);
        box.minX = std::min(box.minX, e.minX);
        box.minY = std::min(box.minY, e.minY);
        box.maxX = std::max(box.maxX, e.maxX);
        box.maxY = std::max(box.maxY, e.maxY);
    }
    // An array reaches as far as the copies at its four corners.
    double lowX = 0.0, lowY = 0.0, highX = 0.0, highY = 0.0;
    // A copy's offset is linear in column and row, so its extremes lie at the corners and the
    // copies between need no visit. Three columns 10 apart at 180 degrees reach to lowX = -20; the
    // zeros stand for the first copy.
    if (columns > 1 || rows > 1) {
        const double rad = rotation * Pi / 180.0;
        const double c = std::cos(rad);
        const double s = std::sin(rad);
        for (const int column : {0, std::max<int>(columns, 1) - 1}) {
            for (const int row : {0, std::max<int>(rows, 1) - 1}) {
                const double x = column * columnSpacing;
                const double y = row * rowSpacing;
                lowX = std::min(lowX, x * c - y * s);
                highX = std::max(highX, x * c - y * s);
                lowY = std::min(lowY, x * s + y * c);
                highY = std::max(highY, x * s + y * c);
            }
        }
    }
    const double x = insertionX();
    const double y = insertionY();
    extent = {box.minX + x + lowX, box.minY + y + lowY, box.maxX + x + highX, box.maxY + y + highY};
    // Added after the shift, because attribute extents are already in drawing coordinates.
    for (const EntityPtr& text : attributeTexts) {
        if (!text->shown)
            continue;
        const DrawingRect e = text->getExtent(0.0, 0.0);
        extent = {std::min(extent.minX, e.minX), std::min(extent.minY, e.minY), std::max(extent.maxX, e.maxX),
                  std::max(extent.maxY, e.maxY)};
    }
}

// Children follow through the insertion point, so the vertex and the attributes are all there is
// to move.
void mmBlockRef::move(double dx, double dy, const ViewContext& view)
{
    moveVertices(dx, dy);
    editAttributes(view, [&](mmTextBase& text) { text.move(dx, dy, view); });
}

// The children keep their heights within the block; snapPoint adds the height of the insertion
// point when they offer a point.
void mmBlockRef::raise(double dz)
{
    if (vertices.count > 0)
        vertices[0].z += dz;
    raiseAttributes(attributes, dz);
    updateGrips();
}

// Turning about any base equals moving the insertion point round it and turning the children about
// their own origin by the same angle. Array copies follow too, since their offsets are worked out
// from rotation.
void mmBlockRef::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotation += angle;
    if (vertices.count > 0) {
        const double rad = angle * Pi / 180.0;
        const double c = std::cos(rad);
        const double s = std::sin(rad);
        // The base comes without the view offset while the vertices include it, so it is added
        // before the two are combined.
        const double bx = base.x + view.offX;
        const double by = base.y + view.offY;
        const mmPoint& v = vertices[0];
        vertices[0] = mmPoint((v.x - bx) * c - (v.y - by) * s + bx, (v.x - bx) * s + (v.y - by) * c + by, v.z);
    }
    ViewContext local = view;
    local.offX = local.offY = 0.0;
    for (const EntityPtr& child : children)
        rotateChild(*child, angle, local);
    editAttributes(view, [&](mmTextBase& text) { text.rotate(base, angle, view); });
    updateGrips();
    updateExtent();
}

// The children already carry the earlier factors and take just the new ones, while the stored
// factors are multiplied: scaleX 2 scaled by 3 becomes 6.
void mmBlockRef::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    if (vertices.count > 0) {
        const mmPoint& v = vertices[0];
        vertices[0] = mmPoint((v.x - base.x - view.offX) * sx + base.x + view.offX,
                              (v.y - base.y - view.offY) * sy + base.y + view.offY, scaledZ(v.z, base, sx, sy));
    }
    scaleX *= sx;
    scaleY *= sy;
    if (sx == sy)
        scaleZ *= sx;
    // The spacing runs along the block's axes and is stored unturned, so it takes the factors
    // directly.
    columnSpacing *= sx;
    rowSpacing *= sy;
    // The factors apply along the block's own axes: turn back, scale, turn
    // again, all about the insertion point.
    const double turned = rotation;
    // rotate adds the view offset to its base, so it is taken off here; the pivot then falls
    // exactly on the insertion point, which stays put in both turns.
    const mmPoint pivot(insertionX() - view.offX, insertionY() - view.offY, 0.0);
    // The attributes are scaled about the base, not turned about the pivot.
    std::vector<CarriedRecord> held;
    // With the records swapped out, editAttributes inside rotate finds nothing to do. They must be
    // swapped back before the edit below.
    held.swap(attributes);
    if (turned != 0.0)
        rotate(pivot, -turned, view);
    ViewContext local = view;
    local.offX = local.offY = 0.0;
    for (EntityPtr& child : children)
        scaleBlockChild(child, sx, sy, local);
    if (turned != 0.0)
        rotate(pivot, turned, view);
    attributes.swap(held);
    if (!attributes.empty())
        editAttributes(view, [&](mmTextBase& text) {
            if (turned != 0.0)
                text.rotate(base, -turned, view);
            text.scale(base, sx, sy, view);
            if (turned != 0.0)
                text.rotate(base, turned, view);
        });
    updateGrips();
    updateExtent();
}

void mmBlockRef::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    if (vertices.count > 0) {
        mmPoint image;
        // The mirror works in the plane, so the height of the insertion point is kept.
        mirrorPoint(vertices[0], p1, p2, view.offX, view.offY, image);
        vertices[0] = mmPoint(image.x, image.y, vertices[0].z);
    }
    // A reflection after the turn and the scale is the x factor negated with
    // the turn 2 * axis - rotation + 180: what a file keeps and reads back.
    const double axis = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / Pi;
    // With a horizontal axis, rotation 30 becomes 150: the x axis at 150 degrees with a negated
    // factor points to -30, the mirror image of 30. fmod keeps the sign, so a rotation of 270
    // gives -90 first and is lifted to 270.
    double turned = std::fmod(2.0 * axis - rotation + 180.0, 360.0);
    if (turned < 0.0)
        turned += 360.0;
    rotation = turned;
    scaleX = -scaleX;
    // Columns run along the x axis whose factor was negated, so their spacing changes sign too;
    // the y axis already lands on its mirror image, and the row spacing stays.
    columnSpacing = -columnSpacing;
    ViewContext local = view;
    local.offX = local.offY = 0.0;
    // A direction is enough for the children, as the insertion point has taken up the distance to
    // the mirror line.
    const mmPoint direction(p2.x - p1.x, p2.y - p1.y, 0.0);
    for (const EntityPtr& child : children)
        reflectBlockChild(*child, direction, local);
    editAttributes(view, [&](mmTextBase& text) { text.mirror(p1, p2, view); });
    updateGrips();
    updateExtent();
}

// Nested references pass through the same assign, so a clone is deep at each level.
std::unique_ptr<mmObject> mmBlockRef::clone(const GlyphTable* glyphs, float greyLevel) const
{
    auto copy = std::make_unique<mmBlockRef>();
    assign(*copy, *this, glyphs, greyLevel);
    return copy;
}

// Makes references known to the entity factory under their type code. The casts in assign rely on
// both objects being of this class.
void registerBlockRefEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeBlockRef;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmBlockRef>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable* glyphs, float greyLevel) {
        mmBlockRef::assign(static_cast<mmBlockRef&>(target), static_cast<const mmBlockRef&>(source), glyphs,
                           greyLevel);
    };
    registerEntityClass(entry);
}
