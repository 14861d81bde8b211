#pragma once

#include "arc.h"
#include "dimension_file_block.h"
#include "dimension_format.h"
#include "layer.h"
#include "object.h"
#include "point_entity.h"
#include "polyline.h"
#include "text.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

// What a dimension measures; kinds beyond the last build nothing.
enum DimensionKind : std::int16_t {
    DimensionLinear = 0, // rotated
    DimensionAligned = 1,
    DimensionAngular = 2, // between two lines
    DimensionDiameter = 3,
    DimensionRadius = 4,
    DimensionAngular3Point = 5,
    DimensionOrdinate = 6,
};

// Groups a file gave a dimension that no build reads, written back as read.
// NaN, a negative number or an empty text: the file left the group out.
struct DimensionFileGroups {
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();
    double measurement = None;       // 42; dropped once the geometry is reshaped or scaled
    double lineAngle = 0.0;          // 50, degrees (0 when left out); written while the line still runs that way
    // The dimension came from a file, whose 50 (or its default 0) gives the
    // line's way where the dimension line passes through the second origin
    // and the points alone cannot; transforms turn the angle along.
    bool lineAngleRead = false;
    // Where 10 lay on the line of a linear or aligned one: 0 at the second
    // extension line (P4), 1 at the first (P5).
    double definitionPointAlong = 0.0;
    double definitionX = None, definitionY = None; // 10 as read, written while the point stays there
    double leaderLength = None;      // 40; dropped with the measurement
    double lineSpacingFactor = None; // 41
    std::wstring text;               // 1 as read, text codes and "<>" alone included
    std::int16_t lineSpacingStyle = -1; // 72
    std::int16_t group73 = -1;
    std::int16_t flipArrow1 = -1;    // 74
    std::int16_t flipArrow2 = -1;    // 75
    std::int16_t otherTypeBits = 0;  // 70 beyond the kind, ordinate and user-text bits

    // After a reshape or a scale: the values that measured the old geometry.
    void dropMeasured()
    {
        measurement = None;
        leaderLength = None;
    }
};

// A dimension: up to seven definition points (numbered after the DXF groups
// that carry them) and the cached values of its style, from which build makes
// the measurement text, six polylines, four point marks and an arc. Drawing,
// picking and crossing go to the parts whose shown flag the build set.
//
// Roles of the points by kind:
//   linear, aligned: P0, P1 the extension-line origins, P4 on the dimension
//     line at the second extension line, P5 the computed first end of the
//     dimension line, P6 the text middle (computed);
//   ordinate: P0 the feature point, P1 the leader end, P4 the origin, P6 the
//     text middle;
//   angular (two lines): P0-P1 and P2-P4 the lines, P3 on the arc, P6 the text;
//   diameter, radius: P2 on the curve, P4 the opposite point or the centre,
//     P6 the text point (moved when it lies off the line);
//   angular (three points): P2 the vertex, P0 and P1 the legs, P4 on the arc,
//     P6 the text.
//
// Building lays the text out on the CPU like any text, so a dimension built
// without a GL context has the same parts, extents and text position as one
// built with it.
class mmDimension : public mmObject {
public:
    mmPoint P0;
    mmPoint P1;
    mmPoint P2;
    mmPoint P3;
    mmPoint P4;
    mmPoint P5;
    mmPoint P6;
    double fileAngle = 0.0; // rotation read from a file; kept, read by no build
    std::int16_t kind = DimensionLinear;
    std::int16_t ordinateType = 0; // 0 measures along Y, any other value along X
    bool userTextPosition = false; // the text was placed by the user
    // The text stays where a file put it (P6, at the attachment point below)
    // instead of where the kind's own rule would place it; reshaping the
    // geometry clears it, moving the whole dimension carries it along.
    bool textPositionKept = false;
    std::int16_t textAttachment = 5; // 1-9, top left to bottom right; P6 is this point of the text
    DimensionFileGroups fileGroups;
    std::int32_t styleId = 0;
    // Variables this dimension gives other values than its style, as a file
    // listed them (group code and value); every takeStyle lays them over
    // the style.
    std::vector<DimStyleVariable> styleOverrides;
    // The user's text instead of the measurement; "<>" in it stands for the
    // measurement. Empty: the measurement alone.
    std::wstring textOverride;

    mmText dimText;
    mmPolyline arrow1;     // barb, tip, barb
    mmPolyline arrow2;
    mmPolyline extLine1;   // radial kinds: the leader to the text; ordinate: the jog
    mmPolyline extLine2;   // diameter: the stub beyond the second arrow
    mmPolyline dimLine;    // ordinate: the first leader segment
    mmPolyline leaderLine; // ordinate: the last leader segment
    mmPointObj defMark1;
    mmPointObj defMark2;
    mmPointObj defMark3;
    mmPointObj defMark4;
    mmArc dimArc; // the angular kinds' arc
    // Radial kinds: the centre mark's two strokes, then the four centre
    // lines out past the curve.
    std::array<mmPolyline, 6> centreLines;

    Vector3D extDirection; // unit direction of the linear kinds' extension lines
    std::wstring blockName;
    // The block its file drew it with; drawn, picked, snapped and written
    // back while the dimension is as it was read (unchangedFileBlock).
    // Shared by copies.
    std::shared_ptr<const DimensionFileBlock> fileBlock;

    // The style cache that every build reads; the sizes are the style's
    // times its overall scale.
    double arrowSize = 0.0;
    double extLineOffset = 0.0;    // gap between a definition point and its extension line
    double extLineExtension = 0.0; // how far an extension line runs past the dimension line
    double textGap = 0.0;
    double textHeight = 0.0;
    std::int16_t arrowType = 0; // 0 filled arrowhead, any other value a tick
    DimensionFormat format;

    mmDimension();
    mmDimension(const mmDimension&) = delete;
    mmDimension& operator=(const mmDimension&) = delete;

    // Once, after kind is set: the zeroed vertices the kind keeps, and the
    // parts on layer 0, ByLayer, with their zeroed points.
    void initDefinitionPoints();

    // Copies the values of the style with the overrides laid over it into
    // the cache, the sizes times the overall scale. Builds nothing.
    void takeStyle(const DimStyle& style);

    // The style with this dimension's overrides laid over it.
    DimStyle styleWithOverrides(const DimStyle& style) const;

    // Copies the style's values into the cache, gives the text the style's
    // height and builds (offset 0). styleId is left to the caller. Returns
    // build's result.
    bool applyDimStyle(const DimStyle& style, const GlyphTable* glyphs, float greyLevel);

    // Rebuilds text, parts, shown flags, vertices, grips and extents from the
    // definition points and the style cache. (dx, dy) is the drawing offset the
    // radial and angular builds compute relative to; the result does not
    // depend on it. False, with nothing changed, for a kind beyond the last,
    // for an angular dimension whose lines are parallel or whose arc has no
    // radius, and for one whose arc cannot be fitted through its ends and
    // its location.
    bool build(const GlyphTable* glyphs, float greyLevel, double dx, double dy);
    bool buildLinear(const GlyphTable* glyphs, float greyLevel); // linear, aligned and ordinate
    bool buildRadial(const GlyphTable* glyphs, float greyLevel, double dx, double dy);
    bool buildAngular(const GlyphTable* glyphs, float greyLevel, double dx, double dy);
    bool buildAngular3Point(const GlyphTable* glyphs, float greyLevel, double dx, double dy);

    // Copies the source's whole state but the open mode, each part by its
    // class's assign (the text is compiled again), then the extents. Does
    // not build.
    static void assign(mmDimension& target, const mmDimension& source, const GlyphTable* glyphs,
                       float greyLevel);

    // Virtual operations, in the base's order.
    ~mmDimension() override;
    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    // End-Point candidates at the grips only.
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    void updateExtent() override;
    // Move, rotate, scale and mirror change the definition points and build
    // again; the style cache is not scaled.
    void move(double dx, double dy, const ViewContext& view) override;
    void raise(double dz) override;
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    // Not built: assign alone carries the parts.
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;
    // Stores the colour in the dimension and its text, the setting in the
    // dimension, and compiles the text again so that it shows the colour.
    void setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel) override;

    // Compiles again the texts it shows: its own and those of its file's
    // block (immediateMode as for a block reference's children).
    void regenerateTexts(const GlyphTable* glyphs, float greyLevel, bool immediateMode);

private:
    void buildOrdinate(const GlyphTable* glyphs, float greyLevel);
    // The format's measurement text of a length.
    std::wstring measurementText(double length, const std::wstring& prefix) const;
    // The centre mark and lines of a radial kind around the centre of a
    // curve of that radius, as the format's centre mark asks.
    void buildCentreLines(const mmPoint& centre, double radius);
    // Shows the listed parts and hides the others.
    void showOnly(std::initializer_list<mmObject*> shownParts);
    // Sets the text (dimensionShownText of the measured text, which starts
    // with the kind's prefix) and its baseline direction, compiles, and
    // returns the text's length.
    double setMeasurement(const std::wstring& text, const std::wstring& prefix, double rotation,
                          const GlyphTable* glyphs, float greyLevel);
    void placeText(double x, double y);
    // A text placed by the user: centred on its middle point, running along
    // the direction.
    void placeTextAround(const mmPoint& middle, const Vector3D& direction, double length);
    // A text kept where a file put it: its attachment point on P6, running
    // along the direction.
    void placeKeptText(const Vector3D& direction, double length);
    // The angular kinds' text and arrows once the arc is set, from the
    // vertex, the two leg directions and the arc radius (offset frame).
    void finishAngular(double dx, double dy, const Vector3D& vertex, const Vector3D& d1, const Vector3D& d2,
                       double rho, const GlyphTable* glyphs, float greyLevel);
    // Builds again after a transform and brings grips and extents up to date.
    void rebuildAfterTransform(const ViewContext& view);
    // Grip mode: the grips at z 0 in the view's line width.
    void drawGrips(const ViewContext& view) const;
    void drawArrows(const ViewContext& view, int mode, int primitive);
};

// The measurement text of a length: a whole number when the length lies
// within 0.01 of its rounding (in single precision, halves away from zero),
// else two decimals; after the prefix ("R", "\u00D8" or none).
std::wstring dimensionNumberText(double length, const std::wstring& prefix);

// The text a dimension shows for its measurement (prefix included): the
// measurement when there is no override; else the override with its first
// "<>" replaced by the measurement, whose prefix is left out when the
// override writes it right before ("R<>" reads R5); an override without "<>"
// as it is (one space shows nothing).
std::wstring dimensionShownText(const std::wstring& textOverride, const std::wstring& measurement,
                                const std::wstring& prefix);

// Enters the dimension into the entity factory.
void registerDimensionEntity();
