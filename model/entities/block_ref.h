#pragma once

#include "drawing_data.h"
#include "object.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class mmTextBase;

// A block definition placed at an insertion point (vertex 0, its one grip)
// with its own scale and rotation. Binding takes clones of the block's
// entities, then of its constant attributes' texts, the children, which then
// belong to the reference alone: later edits of the definition do not reach
// it.
//
// The children are local: relative to the insertion point, already scaled and
// turned. A child's world position is its local position plus the insertion
// point; every operation forwarded to the children adds the insertion point
// to the reference offset (tests) or translates by it (drawing).
//
// ByBlock colours are resolved while drawing; ByLayer colours and widths,
// the shown flag and what the children's layers hide are taken by
// applyLayerProperties.
class mmBlockRef : public mmObject {
public:
    int32_t blockId = 0;
    std::wstring blockName; // any length
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleZ = 1.0; // kept for the file: the children are drawn flat
    double rotation = 0.0; // degrees, counter-clockwise
    // Set when the reference, as a child of another, was scaled unequally
    // along axes its own are turned against: no scale and rotation describe
    // it any more, and its children alone hold its true geometry.
    bool sheared = false;
    // A multiple insert: columns x rows copies of the children, a column
    // apart along the reference's turned x axis and a row apart along its y
    // axis. 1 x 1 is a single reference.
    std::int16_t columns = 1;
    std::int16_t rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    EntityList children;
    // The ATTRIB records that follow the reference in a file, with their
    // SEQEND, kept as read: copies take them along and every transform of
    // the reference moves them as texts.
    std::vector<CarriedRecord> attributes;
    // The texts those ATTRIB records show (a multi-line one as its embedded
    // MTEXT), one per ATTRIB in order, in the
    // coordinates the records and the insertion point are in: drawn, printed
    // and picked with the children, not shown when invisible or on a layer
    // that is frozen or off. Made from the records by showAttributes.
    EntityList attributeTexts;

    // A huge array is drawn and picked up to this many copies.
    static constexpr std::int64_t maxArrayCopies = 1 << 20;

    mmBlockRef();
    // Children are owned: copies go through assign.
    mmBlockRef(const mmBlockRef&) = delete;
    mmBlockRef& operator=(const mmBlockRef&) = delete;

    // Binds to the block with this id: stores the id first, then, when the
    // block exists, copies its name and appends a clone of each of its
    // entities. False when there is no such block (the id stays stored).
    bool setBlockById(int32_t id, const BlockMap& blocks, const GlyphTable* glyphs, float greyLevel);
    // Binds to the first block, in ascending id order, whose name matches
    // ignoring case: copies its id and name and clones its entities. False,
    // with nothing changed, when none matches.
    bool setBlockByName(const std::wstring& name, const BlockMap& blocks, const GlyphTable* glyphs,
                        float greyLevel);
    // The same for a block already found (a reader's name index); false for null.
    bool setBlock(const mmBlock* block, const GlyphTable* glyphs, float greyLevel);

    // Makes this reference a copy of source with fresh clones of its
    // children; not the open mode or the extension flag.
    static void assign(mmBlockRef& target, const mmBlockRef& source, const GlyphTable* glyphs, float greyLevel);

    // Vertex 0 becomes (x, y, z) with cleared flags, appended when missing;
    // the attributes move along. Grips and extents are left to
    // the caller.
    void setInsertionPoint(double x, double y, double z);

    // For every child: its shown flag becomes the reference's, and it is
    // left out of drawing, picking, snapping and the extents while its own
    // layer is frozen or off (unless that is layer "0", whose entities go
    // with the reference's layer); a ByLayer colour, line weight or linetype
    // takes that of the child's own layer, or of the reference's layer for a
    // child on layer "0"; a ByBlock linetype takes the reference's. Nested
    // references pass the step on to their children, a nested reference on
    // layer "0" with this one's layer.
    void applyLayerProperties(const DrawingData& drawing);

    // Makes the texts of the ATTRIB records from the from-th ATTRIB on
    // (those before are kept). With the drawing, colours and widths by layer
    // take their layer's and a text on a layer not drawn is hidden; without
    // it each text keeps the look its predecessor at its place had. The
    // extents follow.
    void showAttributes(const DrawingData* drawing, const GlyphTable* glyphs, float greyLevel,
                        std::size_t from = 0);

    // Rebuilds what the children cache for display: text and dimension texts
    // are recompiled, splines take the immediate-mode flag and are
    // re-tessellated; nested references do the same for theirs.
    void regenerateChildren(const GlyphTable* glyphs, float greyLevel, bool immediateMode);

    // Sets the scale fields and scales the children (each by its own scale
    // about the local origin, in the block's unrotated axes). Meant for
    // freshly bound children at scale 1: the children are multiplied by the
    // new factors, not by their ratio to the old ones.
    void setScale(double sx, double sy, const GlyphTable* glyphs, float greyLevel);
    // The scale a reference takes as another reference's child: (sx, sy)
    // about the local origin along the parent's axes, which its children
    // share. Where its own axes are turned against those (not by a multiple
    // of 90 degrees) and the factors differ, it becomes sheared.
    void scaleAsChild(double sx, double sy, const ViewContext& local);
    // Sets the rotation field and turns the children (each by its own rotate
    // about the local origin) by the difference to the previous rotation, or
    // by the whole angle when fromZero is set.
    void setRotation(double angle, bool fromZero, const GlyphTable* glyphs, float greyLevel);

    // Virtual operations, in the base's order.
    ~mmBlockRef() override;
    // Modes 0, 1 and 40 (hover: children 3 pixels wider, drawn in mode 0)
    // draw the children, once for each copy of an array; grip modes draw the
    // insertion grip only.
    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    // The insertion grip as an End-Point; while a command runs, the
    // children's candidates too (the entity id of the record is then -1).
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    // Selects or deselects the reference and every child; adds each child's
    // +1 or -1 to delta and returns the sum added.
    int setSelected(bool flag, int& delta) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    // The union of the children's extents moved by the insertion point (and
    // by each copy's place in an array); inverted without children.
    void updateExtent() override;
    // Moves the insertion point only.
    void move(double dx, double dy, const ViewContext& view) override;
    // The insertion point and the attributes rise; the children are local.
    void raise(double dz) override;
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    // Negates the x scale (and an array's column spacing) and turns the
    // rotation to match; children reflect.
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // The offset of every copy of an array from the insertion point, (0, 0)
    // first, as far as the copies are drawn.
    std::vector<std::pair<double, double>> copyOffsets() const;

    // Whether block children on these layers leave out all the reference
    // shows: something of it lies on them and nothing else of it is shown.
    bool leftOutWhole(const std::vector<int32_t>& childLayers) const;

private:
    // Edits the ATTRIB records as texts (editAttributesAsText) and remakes
    // the texts they show.
    void editAttributes(const ViewContext& view, const std::function<void(mmTextBase&)>& edit);
    // Calls visit(dx, dy) with the offset of every copy of an array from the
    // insertion point, (0, 0) first; false from visit stops the walk.
    template <class Visit>
    void forEachCopy(const Visit& visit) const;
    void appendClones(const EntityList& entities, const GlyphTable* glyphs, float greyLevel);
    // applyLayerProperties with the layer this reference's parts on layer
    // "0" take: its own, or its parent's when it lies on layer "0" itself.
    void applyLayerProperties(const DrawingData& drawing, LayerMap::const_iterator ownLayer);
    // Whether child i is drawn, picked, snapped and measured.
    bool childShown(std::size_t i) const { return i >= hiddenChildren_.size() || !hiddenChildren_[i]; }

    // By child index, the children whose own layer hides them; empty while
    // none does.
    std::vector<bool> hiddenChildren_;
    // The id of layer "0" among the children, and the layer its parts take
    // (see applyLayerProperties); -1 while unknown.
    int32_t layerZeroId_ = -1;
    int32_t partsLayerId_ = -1;
    // The insertion point, or the origin before one is set.
    double insertionX() const { return vertices.count > 0 ? vertices[0].x : 0.0; }
    double insertionY() const { return vertices.count > 0 ? vertices[0].y : 0.0; }
    // What the children see of a view: the reference offset moved by the
    // insertion point, no coordinate offset.
    ViewContext childTestView(const ViewContext& view) const;
};

// Enters the block reference into the entity factory.
void registerBlockRefEntity();
