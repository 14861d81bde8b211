/*
 * Gives entities their shared memory handling, attribute copying, vertex transforms, grips and
 * OpenGL helpers, with empty or false answers for operations a class does not override. The
 * transforms in x and y rewrite the vertices in drawing coordinates and then call refreshGrips()
 * and updateExtent(), through which a class brings its derived data up to date. Vertices and grips
 * are drawn less the view's offset, subtracted in double precision before the change to float. An
 * entity's memory comes from the small-block pool, the global heap or a placement owner, and
 * destroyEntity() has to tell the last from the others.
 */
#include "object.h"

#include "dash_split.h"
#include "distance.h"
#include "entity_math.h"
#include "frame_services.h"
#include "pooled_entity.h"
#include "small_block_pool.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

// Two 4-byte rows: four bytes 0x77, then four bytes 0xDD.
#define STIPPLE_ROW_PAIR 0x77, 0x77, 0x77, 0x77, 0xDD, 0xDD, 0xDD, 0xDD
// Sixteen pairs of 8 bytes fill the 128; with fewer, the remaining bytes would silently be zero.
const unsigned char mmObject::selectionStipple[128] = {
    STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR,
    STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR,
    STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR,
    STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR, STIPPLE_ROW_PAIR,
};
#undef STIPPLE_ROW_PAIR

// A large drawing holds a million of these.
static_assert(sizeof(mmPointList) == 20 && sizeof(GripList) == 8, "entity storage grew");
// A handle has to stay a bare pointer and the count a single byte; a member that enlarges either
// stops the build here.
static_assert(sizeof(EntityRefCount) == 1 && sizeof(EntityPtr) == sizeof(void*), "entity handles grew");

namespace {

// Writes grip i, growing the list only when it is shorter; grips beyond the
// new count stay in the list but no reader sees them.
void setGripAt(GripList& grips, int i, const mmPoint& p)
{
    // i may be at most the list's length, since a larger one would land at the end instead of at
    // i. The count is left to the caller.
    if (static_cast<std::size_t>(i) < grips.points.size())
        grips.points[static_cast<std::size_t>(i)] = p;
    else
        grips.points.push_back(p);
}

} // namespace

mmObject::~mmObject() = default;

void* mmObject::operator new(std::size_t bytes)
{
    // operator delete repeats this test on the same size, so each block returns to the allocator
    // it came from. The limit has to stay the same in both.
    return bytes <= small_block_pool::SmallBlockLimit ? small_block_pool::allocate(bytes) : ::operator new(bytes);
}

void mmObject::operator delete(void* memory, std::size_t bytes) noexcept
{
    if (bytes <= small_block_pool::SmallBlockLimit)
        small_block_pool::deallocate(memory, bytes);
    else
        ::operator delete(memory);
}

void markPlacedEntity(mmObject& entity) noexcept
{
    // Meant for an entity built behind a placement header: from now on destroyEntity() reads that
    // header instead of deleting the entity.
    entity.handles_.markPlaced();
}

void destroyEntity(const mmObject* entity) noexcept
{
    if (!entity->handles_.placed()) {
        delete entity;
        return;
    }
    // The owner's pointer is stored PlacementHeaderBytes in front of the entity.
    const auto* memory = reinterpret_cast<const char*>(entity) - PlacementHeaderBytes;
    EntityPlacement* owner = *reinterpret_cast<EntityPlacement* const*>(memory);
    // Only the destructor runs, because this memory did not come from operator new above. The
    // owner is told afterwards, when the entity is no longer in use.
    entity->~mmObject();
    owner->placedEntityGone();
}

void mmObject::draw(const ViewContext&, int, int, bool) {}

bool mmObject::hitTest(int, int, const ViewContext&, bool) const
{
    return false;
}

bool mmObject::snapPoint(int, bool, int, int, SnapInfo&, const ViewContext&, bool)
{
    return false;
}

int mmObject::setSelected(bool flag, int& delta)
{
    selected = flag;
    // A line builds its grips when they are first drawn or hovered: a
    // selection of a million lines shows none.
    if (!flag)
        releaseGrips();
    // The change is reported whatever the flag was before: selecting twice gives 1 twice, so a
    // caller keeping a total must call only on a real change.
    delta = flag ? 1 : -1;
    return delta;
}

bool mmObject::crossesRect(const DrawingRect&, const ViewContext&, bool) const
{
    return false;
}

void mmObject::updateGrips() {}

void mmObject::updateExtent() {}

void mmObject::setOffset(double, double) {}

void mmObject::setColor(int rgb, int setting)
{
    color = rgb;
    colorSetting = setting;
}

void mmObject::setColorRegen(int rgb, int setting, const GlyphTable*, float)
{
    setColor(rgb, setting);
}

void mmObject::move(double, double, const ViewContext&) {}

void mmObject::raise(double dz)
{
    for (int i = 0; i < vertices.count; ++i)
        vertices[i].z += dz;
    // The extent holds only x and y, so a change in height leaves it valid.
    refreshGrips();
}

void mmObject::rotate(const mmPoint&, double, const ViewContext&) {}

void mmObject::scale(const mmPoint&, double, double, const ViewContext&) {}

void mmObject::mirror(const mmPoint&, const mmPoint&, const ViewContext&) {}

void mmObject::copyFrom(const mmObject& other)
{
    // Vertices, grips and extent are not copied here; the open mode and the extension mark are
    // what this adds to copyAttributes().
    openMode = other.openMode;
    copyAttributes(other);
    extensionCreated = other.extensionCreated;
}

void mmObject::copyAttributes(const mmObject& other)
{
    color = other.color;
    colorSetting = other.colorSetting;
    selected = other.selected;
    erased = other.erased;
    shown = other.shown;
    layerId = other.layerId;
    lineWeight = other.lineWeight;
    lineWeightSetting = other.lineWeightSetting;
    lineType = other.lineType;
    lineTypeSetting = other.lineTypeSetting;
    setLineTypeScale(other.lineTypeScale());
    // The id goes along, so source and copy share it until a caller assigns another.
    id = other.id;
}

std::unique_ptr<mmObject> mmObject::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmObject>();
    copy->copyFrom(*this);
    return copy;
}

DrawingRect mmObject::getExtent(double dx, double dy) const
{
    return {extent.minX - dx, extent.minY - dy, extent.maxX - dx, extent.maxY - dy};
}

void mmObject::addPoint(const mmPoint& point)
{
    vertices.append(point);
    // A line leaves its grips to updateGrips(). Other types get one here for each point and a 2D
    // polyline two, so its three vertices have six grips.
    if (typeCode == EntityTypeLine) {
        updateGrips();
        return;
    }
    grips.append(point);
    if (typeCode == EntityTypePolyline)
        grips.append(point); // a 2D polyline keeps two grips per vertex
}

void mmObject::refreshGrips()
{
    // An entity that builds grips on demand and has none now is left without, or moving a large
    // selection would build them all.
    if (!gripsOnDemand() || grips.count > 0)
        updateGrips();
}

void mmObject::releaseGrips()
{
    if (gripsOnDemand()) {
        // Replacing the vector gives up its storage too, not just its contents.
        grips.points = mmPointVector();
        grips.count = 0;
    }
}

void mmObject::DrawGrip(const mmPoint& point, float zoom)
{
    const double x = point.x;
    const double y = point.y;
    const float z = static_cast<float>(point.z);
    // Dividing by the zoom keeps the size on screen constant: at zoom 2 the half side is 2.5
    // units, still 5 pixels.
    const double h = 5.0 / zoom;
    glBegin(GL_POLYGON);
    glVertex3f(static_cast<float>(x - h), static_cast<float>(y - h), z);
    glVertex3f(static_cast<float>(x + h), static_cast<float>(y - h), z);
    glVertex3f(static_cast<float>(x + h), static_cast<float>(y + h), z);
    glVertex3f(static_cast<float>(x - h), static_cast<float>(y + h), z);
    glEnd();

    // The outline sits half a pixel right of and above the fill.
    const double lo = 4.5 / zoom;
    const double hi = 5.5 / zoom;
    // This grey stays the current colour on return, so callers set the fill colour again before
    // each grip.
    glColor3f(0.35f, 0.35f, 0.35f);
    glBegin(GL_LINE_LOOP);
    glVertex3f(static_cast<float>(x - lo), static_cast<float>(y - lo), z);
    glVertex3f(static_cast<float>(x + hi), static_cast<float>(y - lo), z);
    glVertex3f(static_cast<float>(x + hi), static_cast<float>(y + hi), z);
    glVertex3f(static_cast<float>(x - lo), static_cast<float>(y + hi), z);
    glEnd();
}

bool mmObject::clippedOut(const DrawingRect& rect, const ViewContext& view) const
{
    // This is the shift presentedPoint() applies, the reference added and the offset taken away:
    // with an offset of 1000 and a reference of 200, x 1010 becomes 210.
    const DrawingRect e = getExtent(view.offX - view.refX, view.offY - view.refY);
    // The comparisons are strict, so an entity that just touches the rectangle's edge still counts
    // as inside.
    return e.minX > rect.maxX || rect.minX > e.maxX || e.minY > rect.maxY || rect.minY > e.maxY;
}

double mmObject::scaledZ(double z, const mmPoint& base, double sx, double sy)
{
    // Height scales only when both factors agree: from base 1, z 3 doubled becomes 5, but with
    // factors 2 and 1 it stays 3.
    return sx == sy ? base.z + (z - base.z) * sx : z;
}

void mmObject::moveVertices(double dx, double dy)
{
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        vertices[i] = mmPoint(v.x + dx, v.y + dy, v.z);
    }
    refreshGrips();
    updateExtent();
}

void mmObject::scaleVertices(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    // The base comes less the view's offset, while vertices include it. With an offset of 1000 and
    // base x 5 the centre is 1005, and factor 2 takes a vertex at 1007 to 1009.
    const double cx = base.x + view.offX;
    const double cy = base.y + view.offY;
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        vertices[i] = mmPoint(cx + (v.x - cx) * sx, cy + (v.y - cy) * sy, scaledZ(v.z, base, sx, sy));
    }
    refreshGrips();
    updateExtent();
}

void mmObject::mirrorVertices(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    // The mirror is the upright plane through the line: z stays.
    const Vector3D a(p1.x - view.offX, p1.y - view.offY, 0.0);
    const Vector3D b(p2.x - view.offX, p2.y - view.offY, 0.0);
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        const Vector3D p(v.x - view.offX, v.y - view.offY, 0.0);
        // Unlike the base of a rotation, the line's points are in the vertices' own coordinates.
        // The offset is taken from all three points and added back to the image, so it cancels
        // out.
        const Vector3D image = reflectAcrossLine(p, a, b);
        vertices[i] = mmPoint(image.x + view.offX, image.y + view.offY, v.z);
    }
    refreshGrips();
    updateExtent();
}

void mmObject::rotateVertices(const mmPoint& base, double angle, const ViewContext& view)
{
    const double rad = angle * Pi / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    const double bx = base.x + view.offX;
    const double by = base.y + view.offY;
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        // v refers to the vertex being replaced, so x and y are both worked out before either is
        // stored. A positive angle turns anticlockwise: 90 degrees takes (1, 0) from the base to
        // (0, 1).
        const double x = (v.x - base.x - view.offX) * c - (v.y - base.y - view.offY) * s + bx;
        const double y = (v.x - base.x - view.offX) * s + (v.y - base.y - view.offY) * c + by;
        vertices[i] = mmPoint(x, y, v.z);
    }
    refreshGrips();
    updateExtent();
}

void mmObject::rotateFirstVertex(const mmPoint& base, double angle, const ViewContext& view)
{
    if (vertices.count > 0) {
        const double rad = angle * Pi / 180.0;
        const double c = std::cos(rad);
        const double s = std::sin(rad);
        const double bx = base.x + view.offX;
        const double by = base.y + view.offY;
        const mmPoint& v = vertices[0];
        const double x = (v.x - bx) * c - (v.y - by) * s + bx;
        const double y = (v.x - bx) * s + (v.y - by) * c + by;
        vertices[0] = mmPoint(x, y, v.z);
    }
    // Runs even without a vertex, so grips and extent follow the empty state too.
    refreshGrips();
    updateExtent();
}

void mmObject::mirrorFirstVertex(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    if (vertices.count > 0) {
        mmPoint image;
        mirrorPoint(vertices[0], p1, p2, view.offX, view.offY, image);
        // Only x and y are taken from the image; the vertex keeps its own height.
        vertices[0] = mmPoint(image.x, image.y, vertices[0].z);
    }
    refreshGrips();
    updateExtent();
}

void mmObject::extentFromVertices()
{
    // The minimums and maximums start from opposite sentinels, so the first vertex replaces all
    // four. Without vertices they remain, marking an empty extent.
    extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        extent.minX = std::min(extent.minX, v.x);
        extent.minY = std::min(extent.minY, v.y);
        extent.maxX = std::max(extent.maxX, v.x);
        extent.maxY = std::max(extent.maxY, v.y);
    }
}

void mmObject::flatGripsFromVertices()
{
    // Grips lie at height 0 whatever the vertex's z; copyGripsFromVertices() keeps the height.
    for (int i = 0; i < vertices.count; ++i)
        setGripAt(grips, i, mmPoint(vertices[i].x, vertices[i].y, 0.0));
    grips.count = vertices.count;
}

void mmObject::copyGripsFromVertices()
{
    for (int i = 0; i < vertices.count; ++i)
        setGripAt(grips, i, vertices[i]);
    grips.count = vertices.count;
}

void mmObject::setGrip(int i, const mmPoint& p)
{
    // The count is not raised, so a grip written beyond it stays unseen until the caller sets the
    // count.
    setGripAt(grips, i, p);
}

void mmObject::storeGrips(const mmPoint* points, int n)
{
    // A different number rebuilds the list with room for exactly n; an equal number is overwritten
    // in place. The points must not lie in this list, which is emptied before they are read.
    if (grips.count != n) {
        grips.truncate(0);
        grips.points.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            grips.append(points[i]);
        return;
    }
    for (int i = 0; i < n; ++i)
        grips[i] = points[i];
}

void mmObject::drawGrips(const ViewContext& view) const
{
    // The selected look may have left the width at 2, as endSelectedLook() does not reset it.
    glLineWidth(1.0f);
    int hover = -1;
    int hot = -1;
    for (int i = 0; i < grips.count; ++i) {
        const mmPoint& g = grips[i];
        glColor3f(0.0f, 0.5f, 1.0f);
        DrawGrip(mmPoint(g.x - view.offX, g.y - view.offY, g.z), view.zoom);
        // Only the last index is remembered, so of several hovered grips just one is drawn again
        // in green; -1 means none.
        if (g.hover)
            hover = i;
        if (g.selected)
            hot = i;
    }
    // The hot square comes last, so a grip with both marks shows red.
    if (hover >= 0)
        drawMarkedGrip(grips[hover], view, 0.1f, 0.8f, 0.1f);
    if (hot >= 0)
        drawMarkedGrip(grips[hot], view, 0.8f, 0.1f, 0.1f);
}

void mmObject::drawColouredGrips(const ViewContext& view) const
{
    for (int i = 0; i < grips.count; ++i) {
        const mmPoint& g = grips[i];
        // Marks are coloured in this single pass and at height 0, so a later grip can cover a
        // marked one, unlike in drawGrips().
        setGripColour(g);
        DrawGrip(mmPoint(g.x - view.offX, g.y - view.offY, 0.0), view.zoom);
    }
}

void mmObject::setGripColour(const mmPoint& grip)
{
    // Selected is tested first, so a grip with both marks is red here as well.
    if (grip.selected)
        glColor3f(0.8f, 0.1f, 0.1f);
    else if (grip.hover)
        glColor3f(0.1f, 0.8f, 0.1f);
    else
        glColor3f(0.0f, 0.5f, 1.0f);
}

void mmObject::drawMarkedGrip(const mmPoint& grip, const ViewContext& view, float r, float g, float b)
{
    const double x = grip.x - view.offX;
    const double y = grip.y - view.offY;
    const float z = static_cast<float>(grip.z);
    // From -5 to 6 pixels the square covers both the plain fill, which ends at 5, and its outline,
    // which reaches 5.5.
    const double lo = -5.0 / view.zoom;
    const double hi = 6.0 / view.zoom;
    glColor3f(r, g, b);
    glBegin(GL_POLYGON);
    glVertex3f(static_cast<float>(x + lo), static_cast<float>(y + lo), z);
    glVertex3f(static_cast<float>(x + hi), static_cast<float>(y + lo), z);
    glVertex3f(static_cast<float>(x + hi), static_cast<float>(y + hi), z);
    glVertex3f(static_cast<float>(x + lo), static_cast<float>(y + hi), z);
    glEnd();
}

void mmObject::beginLineSelectedLook(const ViewContext& view, int primitive)
{
    // Inside a caller's open primitive GL accepts neither width nor stipple.
    if (primitive != PrimitiveOpen) {
        glLineWidth(displaySettings().lineWeightDisplay ? 2.0f : 1.0f);
        glEnable(GL_LINE_STIPPLE);
        // Alternate bits are set and each spans 4 pixels, giving dashes and gaps of 4 pixels.
        glLineStipple(4, 0xAAAA);
    }
    // A colour may be set inside an open primitive, so this part runs in either case. A level of
    // exactly 0.5 already takes the plain grey.
    if (view.greyLevel < 0.5f)
        glColor3f(32.0f / 255.0f, 41.0f / 255.0f, 49.0f / 255.0f);
    else
        glColor3f(view.greyLevel, view.greyLevel, view.greyLevel);
}

void mmObject::endSelectedLook(int primitive)
{
    // Needs the same primitive value as the begin call: with another, the stipple would stay on or
    // be switched off inside an open primitive.
    if (primitive != PrimitiveOpen)
        glDisable(GL_LINE_STIPPLE);
}

void copyPoints(mmPointList& target, const mmPointList& source)
{
    // Only the first count points are copied; entries the source holds beyond its count are left
    // behind.
    target.points.assign(source.points.begin(), source.points.begin() + source.count);
    target.count = source.count;
}

void copyPoints(GripList& target, const GripList& source)
{
    target.points.assign(source.points.begin(), source.points.begin() + source.count);
    target.count = source.count;
}

void assignPoints(mmObject& target, const mmObject& source)
{
    // An empty target takes everything. Otherwise it keeps its counts: with 2 vertices against 5
    // it takes the first 2, and against a shorter source it stays unchanged. The extent is left to
    // the caller.
    if (target.vertices.count == 0) {
        copyPoints(target.vertices, source.vertices);
        copyPoints(target.grips, source.grips);
    } else if (source.vertices.count >= target.vertices.count) {
        // Never beyond the target's own counts.
        for (int i = 0; i < target.vertices.count; ++i)
            target.vertices[i] = source.vertices[i];
        for (int i = 0; i < target.grips.count && i < source.grips.count; ++i)
            target.grips[i] = source.grips[i];
    }
}

mmPoint mmObject::presentedPoint(const mmPoint& p, const ViewContext& view)
{
    // Adds the view's reference point, which emitVertex() does not; height has a reference but no
    // offset.
    return mmPoint(p.x + view.refX - view.offX, p.y + view.refY - view.offY, p.z + view.refZ);
}

void mmObject::emitVertex(const mmPoint& p, const ViewContext& view)
{
    // Subtracting before the cast keeps small digits: a float cannot hold 100000000.25, but less
    // an offset of 100000000 the 0.25 survives. Valid only between glBegin and glEnd.
    glVertex3f(static_cast<float>(p.x - view.offX), static_cast<float>(p.y - view.offY), static_cast<float>(p.z));
}

void mmObject::emitVertices(const ViewContext& view) const
{
    // The caller opens and closes the primitive, whose mode decides how the vertices are joined.
    for (int i = 0; i < vertices.count; ++i)
        emitVertex(vertices[i], view);
}

void mmObject::drawDashPieces(const std::vector<DashPiece>& pieces, const ViewContext& view)
{
    for (const DashPiece& piece : pieces) {
        // A dot is drawn as a point, because a line of no length may leave no pixel; its other end
        // is not read. Each piece opens its own primitive, so none may be open when this is
        // called.
        if (piece.dot) {
            glBegin(GL_POINTS);
            emitVertex(piece.from, view);
            glEnd();
        } else {
            glBegin(GL_LINES);
            emitVertex(piece.from, view);
            emitVertex(piece.to, view);
            glEnd();
        }
    }
}
