#pragma once

#include "dwg_objects.h"

#include "dim_style.h"
#include "entity_handle.h"

#include <memory>
#include <string>
#include <vector>

class GlyphTable;
class mmDimension;
class mmHatch;
class mmObject;
class mmViewport;
class TextStyleTable;

// The entity each supported DWG type becomes, with the attribute template
// copied in and (but for the hatch) grips and extents up to date. Points are
// taken at z 0, but for a point's own z and a 2D polyline's elevation. An
// entity whose extrusion is (0, 0, -1) lies mirrored in x.

EntityPtr buildDwgLine(const DwgLine& line, const mmObject& attributes);
EntityPtr buildDwgPoint(const DwgPointEntity& point, const mmObject& attributes);
EntityPtr buildDwgCircle(const DwgCircle& circle, const DwgPoint3& extrusion,
                         const mmObject& attributes);
// A mirrored arc runs from 180 - end to 180 - start degrees.
EntityPtr buildDwgArc(const DwgArc& arc, const DwgPoint3& extrusion, const mmObject& attributes);
// Bulges of a mirrored polyline change sign; closed by the flag of value 512;
// its constant and per-vertex widths kept.
EntityPtr buildDwgLwPolyline(const DwgLwPolyline& polyline, const DwgPoint3& extrusion,
                             const mmObject& attributes);
// The vertices the polyline owns with their bulges and widths (the header's
// where a vertex gives none); closed by the flag of value 1.
EntityPtr buildDwgPolyline2D(const DwgDrawing& dwg, const DwgPolyline2D& polyline,
                             const DwgPoint3& extrusion, const mmObject& attributes);
// Held less the offset (offsetX, offsetY); knots mapped to [0, 1]; a curve
// given by fit points alone is interpolated through them. Null for a degree
// outside 1 to maxDxfSplineDegree.
EntityPtr buildDwgSpline(const DwgSpline& spline, const mmObject& attributes, double offsetX,
                         double offsetY);

// styleName: its STYLE entry's name (empty: none); the text keeps its own
// width factor and oblique angle.
EntityPtr buildDwgText(const DwgText& text, const std::wstring& styleName,
                       const mmObject& attributes, const GlyphTable* glyphs, float greyLevel);
// Its text with \U+XXXX escapes decoded and formatting codes removed
// (paragraph breaks stay "\P"); turned by its x-axis direction; stretched
// and slanted as its style of the styles says.
EntityPtr buildDwgMText(const DwgMText& text, const std::wstring& styleName,
                        const TextStyleTable& styles, const mmObject& attributes,
                        const GlyphTable* glyphs, float greyLevel);

// A dimension (type 20 to 26) of the style (null: none) with the variables
// it overrides, built, its text point and angle taken from the plane of its
// extrusion; null when it cannot be built. The block name is the caller's.
EntityHandle<mmDimension> buildDwgDimension(int type, const DwgDimension& dimension, const DwgPoint3& extrusion,
                                            const mmObject& attributes,
                                            const DimStyle* style, int32_t styleId,
                                            std::vector<DimStyleVariable> overrides, const GlyphTable* glyphs,
                                            float greyLevel, double offsetX, double offsetY);

// dwg_convert_shared.cpp: built by the DXF reader's builders from the data
// a DXF record of the kind holds.
EntityPtr buildDwgEllipse(const DwgEllipse& ellipse, const mmObject& attributes);
// A closed outline through the four corners, as a DXF 3DFACE is read.
EntityPtr buildDwgFace(const DwgFace& face, const mmObject& attributes);
// A SOLID or TRACE, filled, as the DXF record is read.
EntityPtr buildDwgSolid(const DwgSolid& solid, bool trace, const DwgPoint3& extrusion,
                        const mmObject& attributes);
// A POLYLINE: a 3D one through its vertices, a MESH with its grid, a PFACE with its faces.
EntityPtr buildDwgVertexPolyline(const DwgDrawing& dwg, const DwgObject& object,
                                 const mmObject& attributes);
EntityHandle<mmViewport> buildDwgViewport(const DwgViewport& viewport, const mmObject& attributes);
// definition: the handle the image's definition is known by in the drawing.
EntityPtr buildDwgImage(const DwgImage& image, DwgHandle definition, const mmObject& attributes);

// The hatch with its loops (elliptic-arc edges are left out), fill and
// pattern, recentred; null when an edge loop cannot be chained.
std::unique_ptr<mmHatch> buildDwgHatch(const DwgHatch& hatch, const mmObject& attributes);
