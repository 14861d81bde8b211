/*
 * Holds a mesh as vertices plus edges_, a list of vertex index pairs that wire drawing, picking,
 * snapping and window tests walk. updateEdges derives that list from the faces of a polyface or
 * from the rows and columns of a grid, and has to run again whenever vertices are added or removed
 * or the faces, flags or counts change. Moving, rotating, scaling and mirroring alter coordinates
 * only, so they keep edges_ and refresh grips and extent through transformed. A filled face also
 * treats its first four vertices as two triangles for drawing, picking and window tests.
 */
#include "poly_mesh.h"

#include "dash_split.h"
#include "distance.h"
#include "entity_factory.h"
#include "entity_math.h"
#include "frame_services.h"
#include "linetype_table.h"
#include "linetype_text.h"
#include "object_snap.h"
#include "outline_pick.h"
#include "pooled_entity.h"
#include "screen_conversion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Stores the smaller index first, so an edge met as 5-2 in one face and 2-5 in the next becomes
// {2, 5} both times and updateEdges can drop the repeat. An edge from a vertex to itself is left
// out.
void addEdge(std::vector<std::array<int, 2>>& edges, int a, int b)
{
    if (a != b)
        edges.push_back({std::min(a, b), std::max(a, b)});
}

// Corners count from 1 and a 0 ends the list. A negative corner hides the edge that starts there
// but still ends the edge before it, hence the abs on the far end. Face {1, -2, 3, 0} has three
// corners and gives {0, 1} and {0, 2}; the edge from 2 to 3 is skipped. Edges that reach past
// vertexCount are skipped too.
void addFaceEdges(std::vector<std::array<int, 2>>& edges, const MeshFace& face, int vertexCount)
{
    int corners = 0;
    while (corners < 4 && face.corners[corners] != 0)
        ++corners;
    for (int c = 0; c < corners; ++c) {
        const int from = face.corners[c];
        const int to = std::abs(face.corners[(c + 1) % corners]);
        if (from > 0 && from <= vertexCount && to <= vertexCount)
            addEdge(edges, from - 1, to - 1);
    }
}

// The grid's vertex i * n + j is vertex order[i * n + j] of the mesh. A grid
// the vertices do not fill keeps the rows and columns it has, without the
// closing edges of the rows or columns it lacks.
void addGridEdges(std::vector<std::array<int, 2>>& edges, const std::vector<int>& order, int m, int n,
                  bool closedM, bool closedN)
{
    const int count = static_cast<int>(order.size());
    if (count == 0)
        return;
    // Too few vertices for even one row: they become a single open row. Callers pass m and n above
    // 0, so the division further down has a divisor.
    if (n > count) {
        n = count;
        m = 1;
        closedN = false;
    }
    // The product is taken in long long so large counts do not overflow. With 7 vertices for a 4
    // by 3 grid, m becomes 7 / 3 + 1 = 3: two full rows and a third holding one vertex. The added
    // row may be partly or wholly empty; add drops its missing positions.
    if (static_cast<long long>(m) * n > count) {
        m = count / n + 1;
        closedM = false;
    }
    // Turns grid positions into mesh vertex indices through order, and drops an edge when either
    // position lies past the last vertex.
    const auto add = [&](int a, int b) {
        if (a < count && b < count)
            addEdge(edges, order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
    };
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j + 1 < n; ++j)
            add(i * n + j, i * n + j + 1);
        if (closedN)
            add(i * n + n - 1, i * n);
    }
    // The same walk across the rows. With a single row the closing edge would join a vertex to
    // itself, which addEdge leaves out.
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i + 1 < m; ++i)
            add(i * n + j, (i + 1) * n + j);
        if (closedM)
            add((m - 1) * n + j, j);
    }
}

// The cursor lies in the triangle of window pixels a, b, c or on its border.
bool pixelInTriangle(const std::array<int, 2>& a, const std::array<int, 2>& b, const std::array<int, 2>& c,
                     int x, int y)
{
    // The sign tells on which side of the line p-q the cursor lies, and 0 means on it. Requiring
    // all three signs to agree, in either direction, makes the test independent of the triangle's
    // winding.
    auto side = [x, y](const std::array<int, 2>& p, const std::array<int, 2>& q) {
        return static_cast<long long>(q[0] - p[0]) * (y - p[1]) - static_cast<long long>(q[1] - p[1]) * (x - p[0]);
    };
    const long long ab = side(a, b);
    const long long bc = side(b, c);
    const long long ca = side(c, a);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

// The point (x, y) lies in the triangle a, b, c (plan coordinates) or on its border.
bool pointInTriangle(const mmPoint& a, const mmPoint& b, const mmPoint& c, double x, double y)
{
    auto side = [x, y](const mmPoint& p, const mmPoint& q) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    const double ab = side(a, b);
    const double bc = side(b, c);
    const double ca = side(c, a);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

} // namespace

mmPolyMesh::mmPolyMesh()
{
    typeCode = EntityTypePolyMesh;
}

// vertexFlags may be shorter than the vertex list: an index without an entry gets a default chosen
// by the kind of mesh.
int mmPolyMesh::vertexFlagsAt(int i) const
{
    if (i >= 0 && static_cast<std::size_t>(i) < vertexFlags.size())
        return vertexFlags[static_cast<std::size_t>(i)];
    return isPolyface() ? 192 : 64;
}

// Rebuilds edges_ from nothing. The other methods index vertices through edges_ without a range
// check, so a stale list after vertices were removed would read past the end.
void mmPolyMesh::updateEdges()
{
    edges_.clear();
    const int count = vertices.count;
    if (isPolyface()) {
        for (const MeshFace& face : faces)
            addFaceEdges(edges_, face, count);
    } else {
        std::vector<int> surface;
        std::vector<int> frame;
        // Splits a grid's vertices into fitted ones and the rest, keeping their stored order,
        // since a vertex's place in its list is its grid position.
        for (int i = 0; i < count; ++i)
            ((vertexFlagsAt(i) & VertexFitted) ? surface : frame).push_back(i);
        // The fitted grid is used only when it is complete: densities 5 and 6 need exactly 30
        // fitted vertices. Otherwise the mCount by nCount grid of the other vertices is taken, and
        // without positive counts the mesh has no edges.
        const bool smoothed = (meshFlags & FlagSmoothed) && mDensity > 0 && nDensity > 0 &&
                              static_cast<long long>(surface.size()) == static_cast<long long>(mDensity) * nDensity;
        if (smoothed)
            addGridEdges(edges_, surface, mDensity, nDensity, closedInM(), closedInN());
        else if (mCount > 0 && nCount > 0)
            addGridEdges(edges_, frame, mCount, nCount, closedInM(), closedInN());
    }
    // Two faces share an edge: drawn once, so a dashed linetype stays readable.
    std::sort(edges_.begin(), edges_.end());
    // unique removes only neighbouring repeats, so it depends on the sort just before it.
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
}

// Sends two vertices per edge, the layout of GL_LINES. The caller opens and closes the primitive.
void mmPolyMesh::emitEdges(const ViewContext& view) const
{
    for (const auto& edge : edges_) {
        emitVertex(vertices[edge[0]], view);
        emitVertex(vertices[edge[1]], view);
    }
}

// Works in two stages: the loop splits the edges into dash pieces and finds the poses of linetype
// texts, then both are drawn after it.
void mmPolyMesh::drawDashedEdges(const ViewContext& view, const LineType& type) const
{
    const LineTypeTexts texts(type, view.zoom);
    const DrawingRect near = texts.reachedRect(view, view.offX, view.offY);
    std::vector<LineTypeTextPose> poses;
    std::vector<DashPiece> pieces;
    for (const auto& edge : edges_) {
        splitSegmentIntoDashes(vertices[edge[0]], vertices[edge[1]], type.dashes, type.patternLength, pieces);
        lineTypeTextsAlongSegment(vertices[edge[0]], vertices[edge[1]], texts, type, poses, &near);
    }
    glPointSize(displaySettings().lineWeightDisplay ? 2.0f : 1.0f);
    drawDashPieces(pieces, view);
    drawLineTypeTexts(type, poses, view, view.offX, view.offY);
}

// The strip makes triangles 0-1-2 and 1-2-3, so the vertices must be stored in zigzag order, for
// example (0,0), (1,0), (0,1), (1,1), and not around the outline.
void mmPolyMesh::emitFilledFace(const ViewContext& view) const
{
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4 && i < vertices.count; ++i)
        emitVertex(vertices[i], view);
    glEnd();
}

void mmPolyMesh::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    if (mode < 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    // Modes above DrawModeSelected draw the grips and nothing else, so this comes before the
    // branches that draw the mesh.
    if (mode > DrawModeSelected) {
        drawGrips(view);
        return;
    }
    // Inside the caller's glBegin no state may change and no other primitive may start, so even a
    // filled or dashed mesh sends just its edges here.
    if (primitive == PrimitiveOpen) {
        emitEdges(view);
        return;
    }
    if (filled()) {
        // The stipple is GL state that outlives this call, so it is switched off again after the
        // face; otherwise later polygons would be stippled as well.
        if (mode == DrawModeSelected) {
            glEnable(GL_POLYGON_STIPPLE);
            glPolygonStipple(selectionStipple);
        }
        emitFilledFace(view);
        if (mode == DrawModeSelected)
            glDisable(GL_POLYGON_STIPPLE);
        return;
    }
    if (mode == DrawModeNormal) {
        // A linetype index beyond the table, or a pattern too fine for the
        // pixels, draws solid.
        const LineType* type = dashedLineTypeAt(lineType, view.zoom, lineTypeScale());
        const double length = type ? type->patternLength : 0.0;
        // No linetype or a length of 0 goes on to the solid lines below. A positive length draws
        // dashes, and a negative one draws nothing.
        if (length != 0.0) {
            if (length > 0.0)
                drawDashedEdges(view, *type);
            return;
        }
        glBegin(GL_LINES);
        emitEdges(view);
        glEnd();
        return;
    }
    beginLineSelectedLook(view, primitive);
    glBegin(GL_LINES);
    emitEdges(view);
    glEnd();
    endSelectedLook(primitive);
}

// Ends are projected with their z, so a tilted view picks the edges where they appear. The inside
// of a filled face is tried only after every edge has failed.
bool mmPolyMesh::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    for (const auto& edge : edges_) {
        const mmPoint a = presentedPoint(vertices[edge[0]], view);
        const mmPoint b = presentedPoint(vertices[edge[1]], view);
        if (segmentPixelDistance(a, b, cursorX, cursorY, view.transform, true) < PickPixels)
            return true;
    }
    return filled() && filledFaceUnderCursor(cursorX, cursorY, view);
}

bool mmPolyMesh::filledFaceUnderCursor(int cursorX, int cursorY, const ViewContext& view) const
{
    if (vertices.count < 4)
        return false;
    std::array<std::array<int, 2>, 4> pixels{};
    for (int i = 0; i < 4; ++i) {
        const mmPoint p = presentedPoint(vertices[i], view);
        worldToScreen3D(p.x, p.y, p.z, pixels[i][0], pixels[i][1], view.transform);
    }
    // The two triangles of the strip the face is drawn as.
    return pixelInTriangle(pixels[0], pixels[1], pixels[2], cursorX, cursorY) ||
           pixelInTriangle(pixels[1], pixels[2], pixels[3], cursorX, cursorY);
}

bool mmPolyMesh::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                           const ViewContext& view, bool clip)
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    // The loops below pair grip i with vertex i, so the grips are renewed when the counts differ.
    if (grips.count != vertices.count)
        updateGrips();
    ObjectSnap pass(*this, commandState, wantGrips, cursorX, cursorY, snap, view);
    for (int i = 0; i < grips.count; ++i) {
        pass.clearMarks(grips[i]);
        // The result is not used: a vertex can belong to several edges, so no single edge could be
        // skipped for a taken grip. All grips go first, and the kind they set then limits what the
        // edge tests may offer.
        pass.tryEndPoint(grips[i], i);
    }
    // testSegment expects presented points, while edges_ leads to stored ones. resolve comes last
    // because it picks from the candidates gathered so far.
    for (const auto& edge : edges_)
        pass.testSegment(pass.presented(vertices[edge[0]]), pass.presented(vertices[edge[1]]));
    return pass.resolve();
}

bool mmPolyMesh::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(rect, view))
        return false;
    if (!shown)
        return false;
    const std::array<double, 4> r = asArray(rect);
    for (const auto& edge : edges_) {
        if (segmentIntersectsRect(presentedPoint(vertices[edge[0]], view), presentedPoint(vertices[edge[1]], view),
                                  r.data()))
            return true;
    }
    return filled() && filledFaceHoldsCorner(rect, view);
}

bool mmPolyMesh::filledFaceHoldsCorner(const DrawingRect& rect, const ViewContext& view) const
{
    if (vertices.count < 4)
        return false;
    std::array<mmPoint, 4> p{};
    for (int i = 0; i < 4; ++i)
        p[i] = presentedPoint(vertices[i], view);
    // Reached when no outline edge meets the window: then the window lies in
    // the fill when its corner does.
    return pointInTriangle(p[0], p[1], p[2], rect.minX, rect.minY) ||
           pointInTriangle(p[1], p[2], p[3], rect.minX, rect.minY);
}

void mmPolyMesh::updateGrips()
{
    copyGripsFromVertices();
}

// Last step of each coordinate change. edges_ holds indices, which such a change leaves valid, so
// it is not rebuilt.
void mmPolyMesh::transformed()
{
    refreshGrips();
    updateExtent();
}

void mmPolyMesh::move(double dx, double dy, const ViewContext&)
{
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        vertices[i] = mmPoint(v.x + dx, v.y + dy, v.z);
    }
    transformed();
}

void mmPolyMesh::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    const double rad = angle * Pi / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    // The base is moved into stored coordinates, where the vertices are.
    const double bx = base.x + view.offX;
    const double by = base.y + view.offY;
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        // v refers to the stored vertex, so both results are computed before it is overwritten.
        // About a base at 0,0, an angle of 90 takes (1, 0) to (0, 1).
        const double x = (v.x - bx) * c - (v.y - by) * s + bx;
        const double y = (v.x - bx) * s + (v.y - by) * c + by;
        vertices[i] = mmPoint(x, y, v.z);
    }
    transformed();
}

void mmPolyMesh::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    const double cx = base.x + view.offX;
    const double cy = base.y + view.offY;
    // Only a uniform scale reaches z and thickness. With sx = sy = 2 and base.z 1, a z of 4
    // becomes 7; with sx 2 and sy 3 both stay as they are.
    const double sz = sx == sy ? sx : 1.0;
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        vertices[i] = mmPoint(cx + (v.x - cx) * sx, cy + (v.y - cy) * sy, base.z + (v.z - base.z) * sz);
    }
    // The absolute value keeps a negative factor from turning the sign of the thickness.
    thickness *= std::abs(sz);
    transformed();
}

void mmPolyMesh::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    // Mirrored in the plane: the axis is vertical, so z stays.
    const Vector3D a(p1.x - view.offX, p1.y - view.offY, 0.0);
    const Vector3D b(p2.x - view.offX, p2.y - view.offY, 0.0);
    // Two equal points give no axis to reflect across, so the mesh stays as it is.
    if (a.x == b.x && a.y == b.y)
        return;
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        const Vector3D p(v.x - view.offX, v.y - view.offY, 0.0);
        const Vector3D image = reflectAcrossLine(p, a, b);
        vertices[i] = mmPoint(image.x + view.offX, image.y + view.offY, v.z);
    }
    transformed();
}

// Both clone and the factory entry copy through here, so a new mesh field has to be added to this
// list or copies lose it.
void mmPolyMesh::assignMesh(const mmPolyMesh& other)
{
    if (&other == this)
        return;
    assign(other);
    meshFlags = other.meshFlags;
    vertexFlags = other.vertexFlags;
    faces = other.faces;
    mCount = other.mCount;
    nCount = other.nCount;
    mDensity = other.mDensity;
    nDensity = other.nDensity;
    surfaceType = other.surfaceType;
    singleFace = other.singleFace;
    filledKind = other.filledKind;
    thickness = other.thickness;
    extrusion = other.extrusion;
    // Copied, not rebuilt, so the copy's edges are as current as the source's.
    edges_ = other.edges_;
}

std::unique_ptr<mmObject> mmPolyMesh::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmPolyMesh>();
    copy->assignMesh(*this);
    return copy;
}

// Corners arrive in the strip order that emitFilledFace draws, with corners 2 and 3 on the shared
// diagonal.
EntityHandle<mmPolyMesh> makeFilledFace(std::int8_t kind, const mmPoint (&corners)[4])
{
    auto face = makePooledEntity<mmPolyMesh>();
    face->meshFlags = mmPolyMesh::FlagPolyface;
    face->filledKind = kind;
    for (const mmPoint& corner : corners)
        face->addPoint(corner);
    // Listing the corners as 1, 2, 4, 3 walks around the outline: the edges become {0, 1}, {1, 3},
    // {2, 3} and {0, 2}, and the diagonal {1, 2} is not among them. Points and face must be in
    // place before updateEdges reads them.
    face->faces.push_back(MeshFace{{1, 2, 4, 3}});
    face->updateEdges();
    face->updateGrips();
    face->updateExtent();
    return face;
}

void registerPolyMeshEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypePolyMesh;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmPolyMesh>()); };
    // The casts are unchecked: both objects must be mmPolyMesh.
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        static_cast<mmPolyMesh&>(target).assignMesh(static_cast<const mmPolyMesh&>(source));
    };
    registerEntityClass(entry);
}
