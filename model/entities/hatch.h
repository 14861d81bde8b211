#pragma once

#include "hatch_gradient.h"
#include "hatch_pattern.h"
#include "object.h"
#include "polyline.h"

#include <cstdint>
#include <memory>
#include <vector>

class HatchLines;

// One boundary loop of a hatch: a chain of edge entities (lines, arcs,
// elliptical arcs, splines) or one polyline. Copying the record shares the
// edge list or polyline; mmHatch::assign makes deep copies.
struct HatchLoop {
    using EdgeList = std::vector<EntityPtr>;

    std::shared_ptr<EdgeList> edges;     // null in a polyline loop
    EntityHandle<mmPolyline> polyline; // null in an edge loop
    bool isPolyline = false;
    // The file's path type flags (92) beside the polyline bit: 1 external,
    // 4 derived, 8 text box, 16 outermost. Kept for the file.
    std::int32_t pathFlags = 0;
    // The edges as the file gave them, not end to end: the fill takes them
    // one by one (which needs only that their ends meet in pairs).
    bool edgesAsGiven = false;
    // Spline edges the file gave fit points, by edge index: they go back
    // with their fit data. One given by fit points alone (the curve fitted
    // through them) goes back so, with the file's own knots (often none).
    // Empty when no edge is such.
    struct FittedSpline {
        std::size_t edge = 0;
        bool fitOnly = false;
        std::vector<double> fileKnots; // of a fit-only one
    };
    std::vector<FittedSpline> fittedSplines;
    // Spline edges the file gave of which no curve can be made: not drawn,
    // written back as read before edge `edge` (or after the last). Points
    // are x, y, 0 relative to the origin, so a move or raise keeps them; a
    // turn, scale or mirror takes them (and the tangents) along with the
    // drawn edges; a re-chain drops them, the indices no longer naming
    // their places.
    struct KeptSpline {
        std::size_t edge = 0;
        int degree = 0;
        bool rational = false;
        bool periodic = false;
        std::vector<double> knots;
        std::vector<double> controlPoints;
        std::vector<double> weights;
        std::vector<double> fitPoints;
        double startTangent[2] = {};
        double endTangent[2] = {};
    };
    std::vector<KeptSpline> keptSplines;
};

// The warning the scene pass prints once after a redraw in which the last
// hatch drawn stopped its pattern.
inline constexpr const wchar_t* HatchRenderStoppedWarning =
    L"Warning: Hatch render stopped. Raise hatch pattern scale factor!";

// Set by a hatch draw whose pattern needed too many lines (or dashes) and was
// stopped; every hatch draw clears it first, the scene pass clears it after
// printing the warning. UI thread only.
bool& hatchRenderStopped();

// A pattern named "SOLID" in any letter case is drawn as a solid fill.
bool isSolidPattern(const HatchPattern& pattern);

// The pattern as a hatch embeds it: every line of the file pattern turned by
// angle (degrees) and scaled by scale. Line angle + angle; origin scaled and
// turned by angle; the offset (offset x, offset y) scaled and turned by the
// new line angle, so that it becomes the step in drawing units from one line
// of the family to the next; dashes scaled by |scale|. The result's angle and
// scale fields hold angle and scale.
HatchPattern hatchFormPattern(const HatchPattern& filePattern, double angle, double scale);

// An area bounded by closed loops, filled solid or with the line families of
// a hatch pattern, drawn through the stencil buffer by the even-odd rule.
// Vertex 0 is the origin and the only grip; every boundary point is stored
// relative to it. The boundary entities are owned by the hatch, not by the
// drawing; their ids come from the hatch's own counter.
//
// Builders: construct; add loops and boundary entities in drawing
// coordinates while the origin is (0, 0, 0); chainBoundaryEdges when edges may
// be out of order; copy a pattern in (hatchFormPattern) and set solid;
// recenter; then updateGrips and updateExtent.
class mmHatch : public mmObject {
public:
    std::vector<HatchLoop> loops;
    bool solid = false;
    std::uint8_t style = 0; // DXF group 75; the fill does not depend on it
    HatchPattern pattern;   // lines in hatch form; preview handles unused
    // Null unless the file fills it with a gradient. Shared by copies: it
    // never changes once read.
    std::shared_ptr<const HatchGradient> gradient;
    std::int32_t nextBoundaryId = 0;
    // The seed points the file gave (x, y per point, relative to the
    // origin), moved, turned, scaled and mirrored with the boundary. Read
    // only when fileSeeds is set; a hatch the program made has none.
    std::vector<double> seedPoints;
    bool fileSeeds = false;

    mmHatch();
    // Boundaries are owned: copies go through assign.
    mmHatch(const mmHatch&) = delete;
    mmHatch& operator=(const mmHatch&) = delete;

    // Virtual operations, in the base's order.
    ~mmHatch() override;
    // Modes 0 and 1 fill (1: the selection stipple, or stippled pattern
    // lines); higher modes draw the origin grip. The caller sets the colour.
    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    // True when the cursor is near a boundary entity or inside the area the
    // loops enclose (holes left out), solid or patterned.
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    // The origin grip as an End-Point candidate, nothing else.
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    // Selects the hatch and every boundary entity; adds each boundary
    // entity's +1 or -1 to delta (nothing for the hatch itself) and returns
    // the sum added.
    int setSelected(bool flag, int& delta) override;
    // A boundary entity crosses the rectangle, or the rectangle lies inside
    // the hatched area.
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    // The union of the boundary entities' extents moved by the origin;
    // inverted without boundary entities.
    void updateExtent() override;
    // Moves the origin only; the boundary moves with it.
    void move(double dx, double dy, const ViewContext& view) override;
    // Turns the origin and the boundary; the pattern lines stay.
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    // Scales the origin and the boundary; the pattern scale follows sx.
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    // Mirrors the origin and the boundary; every edge keeps its place in
    // its loop and runs from the image of its start. The pattern lines stay.
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // Appends an edge loop with an empty edge list.
    void addEdgeLoop();
    // Appends a polyline loop holding an empty polyline.
    void addPolylineLoop();
    // Gives the edge the next boundary id and appends it to edge loop i.
    // False, with nothing changed, for a null edge or an index that does not
    // name an edge loop.
    bool addLoopEdge(const EntityPtr& edge, int i);
    // Copies the polyline into polyline loop i, gives it the next boundary id
    // and clears its selected flag. False, with nothing changed, for an index
    // that does not name a polyline loop.
    bool setLoopPolyline(const mmPolyline& polyline, int i);
    // Puts the edges of every edge loop into boundary order, reversing edges
    // where needed so that each loop runs end to start as one outline.
    bool chainBoundaryEdges();
    // As chainBoundaryEdges, but a loop whose edges already run end to end,
    // or whose edge ends meet in pairs, stays as given (the latter filled
    // edge by edge): only loops with gaps are put in order. A file's loops
    // stay as it gave them.
    void chainBoundaryEdgesWithGaps();
    // Moves the origin to the centre of the boundary's extents (its z kept)
    // and makes the boundary relative to it.
    void recenter();
    // Subtracts the origin from every boundary point (kept splines too).
    void makeBoundaryRelative();
    // Changes the pattern scale and the lines by the ratio to the old scale.
    // False, with nothing changed, when the ratio is 0 or not finite (an old
    // or new scale of 0).
    bool setPatternScale(double newScale);
    // Turns the pattern lines by the change of angle (degrees).
    void setPatternAngle(double newAngle);
    // 0.7 times the longest offset vector of the pattern lines; 0 without lines.
    double maxPatternOffset() const;

    // Copies the source's whole state (not the open mode, the preview handles
    // or the boundary counter) with deep copies of its loops and pattern.
    static void assign(mmHatch& target, const mmHatch& source);

    // The origin, or (0, 0, 0) without vertex 0.
    mmPoint origin() const;

    // What a pick under the cursor finds: a boundary entity near it, else
    // the cursor inside the hatched area. hitTest is true for either.
    enum class Hit { None, Outline, Fill };
    Hit hitAt(int cursorX, int cursorY, const ViewContext& view, bool clip) const;

    // The pattern walked across the extents: built on first use and again
    // after the pattern or the extents' size changed, never per repaint.
    HatchLines& patternLines() const;

private:
    // Applies the linear map (x, y) -> (xx x + xy y, yx x + yy y) to the
    // kept splines' points and tangents and to the seed points: being
    // relative to the origin, they need the transform's linear part alone.
    void mapKeptSplines(double xx, double xy, double yx, double yy);
    void drawOriginGrip(const ViewContext& view) const;
    // The box in the gradient's two colours where the stencil is odd.
    void drawGradientQuad(const DrawingRect& box) const;
    bool boundaryNearCursor(int cursorX, int cursorY, const ViewContext& view) const;
    bool areaUnderCursor(int cursorX, int cursorY, const ViewContext& view) const;
    void fillLoops(const ViewContext& view, int mode) const;
    // Draws the pattern's line families across the rectangle (view
    // coordinates); raises the warning flag once for lines that stopped.
    void drawPatternLines(const DrawingRect& box) const;
    // The point, relative to the origin, lies inside an odd number of loops.
    bool contains(double x, double y) const;
    // What the boundary entities see of a view: the reference offset moved
    // by the origin, no coordinate offset.
    ViewContext boundaryView(const ViewContext& view) const;
    // Calls f on every loop polyline and every edge in loop order until f
    // returns true; true when it did.
    template <class F>
    bool anyBoundary(F&& f) const;

    // Shared with clones: the lines follow the pattern and the extents'
    // size, not the place.
    mutable std::shared_ptr<HatchLines> patternLines_;
};

template <class F>
bool mmHatch::anyBoundary(F&& f) const
{
    for (const HatchLoop& loop : loops) {
        if (loop.isPolyline) {
            if (loop.polyline && f(static_cast<mmObject&>(*loop.polyline)))
                return true;
        } else if (loop.edges) {
            for (const auto& edge : *loop.edges)
                if (edge && f(*edge))
                    return true;
        }
    }
    return false;
}

// Enters the hatch into the entity factory.
void registerHatchEntity();
