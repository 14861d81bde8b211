#pragma once

#include "entity_handle.h"
#include "entity_ref_count.h"
#include "entity_types.h"
#include "ext_data_list.h"
#include "grip_list.h"
#include "point.h"
#include "snap_info.h"
#include "view_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct DashPiece;

// Draw modes; any mode above 1 that a class does not claim draws the grips,
// a negative one draws nothing.
enum DrawMode : int {
    DrawModeNormal = 0,
    DrawModeSelected = 1,
    DrawModeGrips = 2,
    DrawModeHover = 40, // block references only
};

// The primitive value that tells draw the caller has begun a primitive
// already: emit bare vertices, no glBegin/glEnd, no stipple, no dashes.
constexpr int PrimitiveOpen = 6;

// Command state of the view while grips are edited: snaps keep hot marks.
constexpr int CommandStateGripEdit = 6121;

// Linetype settings and indexes shared by every entity.
constexpr int LineTypeByLayer = 0;
constexpr int LineTypeByBlock = 1;
constexpr int LineTypeContinuous = 2;

// Extent sentinels: an entity without points keeps them after updateExtent,
// so every clip test rejects it.
constexpr double ExtentMinSentinel = 9999999999.0;
constexpr double ExtentMaxSentinel = -9999999999.0;

// The id of what a command shows before it joins the drawing (a rubber
// rectangle, a hatch, block reference or dimension being placed): no entity
// of a drawing has it, so the preview stands for none of them.
constexpr int PreviewEntityId = -1;

// The base of every drawing entity. Operations that the view calls hand a
// ViewContext (visible rectangle, zoom, reference and coordinate offsets,
// view transform, glyph table, grey level); the clone family takes the glyph
// table and grey level alone.
class mmObject {
public:
    // Ordered and sized so that a line's object takes 104 bytes: a million
    // of them are held at once. The count of handles and the flags take a
    // byte each.
    int id = 0;
    int layerId = 0;
    int color = 0;        // packed RGB, red in the lowest byte
    int colorSetting = 0; // 256 ByLayer, 0 ByBlock, 1..255 palette index, or a true colour
    mmPointList vertices;
    GripList grips;    // grip flags: selected = hot mark, hover = hover mark
    std::int16_t lineWeight = 0;        // effective width in pixels
    std::int16_t lineWeightSetting = 0; // -1 ByLayer
    std::int16_t lineType = LineTypeContinuous;        // effective linetype table index
    std::int16_t lineTypeSetting = LineTypeContinuous; // 0 ByLayer, 1 ByBlock, else index
    std::int16_t typeCode = EntityTypeObject;
private:
    EntityRefCount handles_;

public:
    std::uint8_t openMode : 1 = 0; // 1 while an extension module holds it open for writing
    bool selected : 1 = false;
    bool shown : 1 = false;
    bool extensionCreated : 1 = false;
    bool erased : 1 = false;
    DrawingRect extent;
    // Extended data, and the own linetype scale, which few entities have.
    ExtDataList extData;

    // The 32 x 32 polygon stipple of the filled classes' selected look, one
    // read-only table for every entity.
    static const unsigned char selectionStipple[128];

    mmObject() = default;
    virtual ~mmObject();

    // Entities live in the small-block pool, however they are made.
    static void* operator new(std::size_t bytes);
    static void* operator new(std::size_t, void* at) noexcept { return at; }
    static void operator delete(void* memory, std::size_t bytes) noexcept;

    // The virtual operations, in the order every class keeps.
    virtual void draw(const ViewContext& view, int mode, int primitive, bool clip);
    virtual bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const;
    virtual bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY,
                           SnapInfo& snap, const ViewContext& view, bool clip);
    // Writes +1 (select) or -1 (deselect) to delta and returns it.
    virtual int setSelected(bool flag, int& delta);
    virtual bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const;
    virtual void updateGrips();
    virtual void updateExtent();
    virtual void setOffset(double dx, double dy);
    virtual void setColor(int rgb, int setting);
    virtual void move(double dx, double dy, const ViewContext& view);
    // The third axis of a move: every point the entity keeps rises by dz (a
    // flat class's elevation with it). Grips follow; extents are flat.
    virtual void raise(double dz);
    // Counter-clockwise, angle in degrees; the base point is in view coordinates.
    virtual void rotate(const mmPoint& base, double angle, const ViewContext& view);
    virtual void scale(const mmPoint& base, double sx, double sy, const ViewContext& view);
    virtual void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view);
    // Copies the common attributes (not vertices, grips, extents, type code
    // or extended data).
    virtual void copyFrom(const mmObject& other);
    // A new entity of the same class with this one's whole state; keeps the
    // selected flag.
    virtual std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const;
    // setColor for classes whose look is compiled with their colour (texts,
    // dimensions, ellipses), which rebuild it here.
    virtual void setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel);

    // The entity's own linetype scale, applied on top of the drawing's.
    double lineTypeScale() const { return extData.lineTypeScale(); }
    void setLineTypeScale(double scale) { extData.setLineTypeScale(scale); }

    // Copies what every class's copy takes: colour, selected, erased and
    // shown flags, layer, line weight and linetype with their settings and
    // scale, and the id; not the open mode nor the extension-created flag.
    void copyAttributes(const mmObject& other);

    // The extents moved by (-dx, -dy).
    DrawingRect getExtent(double dx, double dy) const;
    // Appends to the vertices and keeps the grips in step with them.
    void addPoint(const mmPoint& point);

    // A line keeps its grips only while they are used (selected, hovered,
    // grip-edited): a million lines would otherwise carry three each. Every
    // other class keeps them always.
    bool gripsOnDemand() const { return typeCode == EntityTypeLine; }
    // updateGrips for an entity that keeps its grips; nothing for a line
    // that keeps none.
    void refreshGrips();
    // Frees the grip list of a line that no longer uses it.
    void releaseGrips();
    // One grip square at the point in the current colour; leaves the colour grey.
    static void DrawGrip(const mmPoint& point, float zoom);

    // A stored point as hit, snap and crossing tests see it:
    // (x + refX - offX, y + refY - offY, z + refZ).
    static mmPoint presentedPoint(const mmPoint& p, const ViewContext& view);

    friend void retainEntity(const mmObject* entity) noexcept;
    friend void releaseEntity(const mmObject* entity) noexcept;
    friend long entityUseCount(const mmObject* entity) noexcept;
    friend void markPlacedEntity(mmObject& entity) noexcept;
    friend void destroyEntity(const mmObject* entity) noexcept;

protected:
    // Subclasses copy state field by field in their assign operations.
    mmObject(const mmObject&) = default;
    mmObject& operator=(const mmObject&) = default;

    // The clip test: true when the extents, presented with the view's
    // offsets, miss the rectangle, so the operation ends at once.
    bool clippedOut(const DrawingRect& rect, const ViewContext& view) const;

    // Shared vertex transforms. Each stores every changed vertex with cleared
    // flags and its z kept (a uniform scale scales z about the base point's
    // z), then calls updateGrips and updateExtent.
    void moveVertices(double dx, double dy);
    void scaleVertices(const mmPoint& base, double sx, double sy, const ViewContext& view);
    void mirrorVertices(const mmPoint& p1, const mmPoint& p2, const ViewContext& view);
    void rotateVertices(const mmPoint& base, double angle, const ViewContext& view);
    void rotateFirstVertex(const mmPoint& base, double angle, const ViewContext& view);
    void mirrorFirstVertex(const mmPoint& p1, const mmPoint& p2, const ViewContext& view);
    // SCALE gives one factor, which a 3D shape takes in z too, about the base
    // point's z; a scale that differs in x and y has no z factor and keeps z.
    static double scaledZ(double z, const mmPoint& base, double sx, double sy);

    // Shared extents and grips.
    void extentFromVertices();     // min and max of x and y over the vertices
    void flatGripsFromVertices();  // grip i = (x, y, 0) of vertex i, flags cleared
    void copyGripsFromVertices();  // grip i = full copy of vertex i
    // Writes grip i, reusing a kept grip beyond the count; the caller sets the
    // grip count.
    void setGrip(int i, const mmPoint& p);
    // The grips become the n points: overwritten in place when there are n
    // already, else the list is rebuilt.
    void storeGrips(const mmPoint* points, int n);

    // glVertex at (x - offX, y - offY, z) as floats: the offset goes in double
    // precision first, so far-away drawings keep theirs.
    static void emitVertex(const mmPoint& p, const ViewContext& view);
    void emitVertices(const ViewContext& view) const;
    // Each dash as a GL_LINES pair and each dot as a GL_POINTS vertex.
    static void drawDashPieces(const std::vector<DashPiece>& pieces, const ViewContext& view);

    // Grip mode: every grip in blue, then the hovered grip in green and the
    // hot grip in red.
    void drawGrips(const ViewContext& view) const;
    // Grip mode with each grip in its own colour, flat at z 0: red when hot,
    // else green when hovered, else blue.
    void drawColouredGrips(const ViewContext& view) const;
    static void setGripColour(const mmPoint& grip);
    // The filled hover or hot square around a grip.
    static void drawMarkedGrip(const mmPoint& grip, const ViewContext& view, float r, float g,
                               float b);

    // The line's selected look: width, stipple (not with an open primitive)
    // and a background colour; end restores the stipple state.
    static void beginLineSelectedLook(const ViewContext& view, int primitive);
    static void endSelectedLook(int primitive);

    // Copies the extended data (and the own linetype scale) of another
    // entity, replacing this one's.
    void copyExtData(const mmObject& other) { extData = other.extData; }
};

// The first count points of the source list, the count included.
void copyPoints(mmPointList& target, const mmPointList& source);
void copyPoints(GripList& target, const GripList& source);

// The points of an assign: taken over when the target has no vertices,
// overwritten in place (never beyond the target's own counts) when the
// source has at least as many vertices, kept otherwise.
void assignPoints(mmObject& target, const mmObject& source);

// The layout above; a large drawing holds a million of these.
static_assert(sizeof(mmObject) == 104, "entity storage grew");

void markPlacedEntity(mmObject& entity) noexcept;

inline void retainEntity(const mmObject* entity) noexcept
{
    entity->handles_.retain();
}

// Deletes an entity whose last handle went.
void destroyEntity(const mmObject* entity) noexcept;

inline void releaseEntity(const mmObject* entity) noexcept
{
    if (entity->handles_.release())
        destroyEntity(entity);
}

inline long entityUseCount(const mmObject* entity) noexcept
{
    return entity->handles_.count();
}
