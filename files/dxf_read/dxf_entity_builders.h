#pragma once

#include "dxf_entity_records.h"

#include <memory>
#include <string>

class GlyphTable;
class TextStyleTable;
class mmDimension;
class mmObject;
class mmViewport;
struct DimStyle;

// The entity each record kind becomes, built from the record and the
// attribute template that every entity of the record copies. Placing the
// entity (ids, targets, layout registration) is DxfEntityBuilder's.

// What the builders need from the view that reads the file.
struct DxfBuildSettings {
    const GlyphTable* glyphs = nullptr;
    float greyLevel = 1.0f;
    double offsetX = 0.0; // the view's large-coordinate offset
    double offsetY = 0.0;
    const TextStyleTable* textStyles = nullptr; // the drawing's: multi-line text takes its style's stretch and slant
};

// LINE, POINT, CIRCLE, ARC, ELLIPSE, SPLINE, POLYLINE, LWPOLYLINE and 3DFACE,
// with grips and extents up to date; null for any other kind.
EntityPtr buildDxfGeometryEntity(const DxfEntityRecord& record, const DxfGeometry& geometry,
                                 const mmObject& attributes, const DxfBuildSettings& settings);

// TEXT and MTEXT, placed, compiled, grips and extents up to date.
EntityPtr buildDxfText(const DxfTextData& data, const mmObject& attributes,
                       const DxfBuildSettings& settings);
EntityPtr buildDxfMText(const DxfTextData& data, const mmObject& attributes,
                        const DxfBuildSettings& settings);

// A dimension of the style (null: no style found), built from its
// definition points; null when the kind cannot be built. The block name is
// the caller's.
EntityHandle<mmDimension> buildDxfDimension(const DxfDimensionData& data, const mmObject& attributes,
                                            const DimStyle* style, int32_t styleId,
                                            const DxfBuildSettings& settings);

// The frame and view window of a VIEWPORT record; the caller drops records
// with an id below 2.
EntityHandle<mmViewport> buildDxfViewport(const DxfViewportData& data, const mmObject& attributes);

// The outline and georeference of an IMAGE record; the pixels are loaded
// later from the image definition its handle names.
EntityPtr buildDxfImage(const DxfImageData& data, const mmObject& attributes);
