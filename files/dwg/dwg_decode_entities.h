#pragma once

#include "dwg_object_framing.h"
#include "dwg_objects.h"

// Decoders of the entity types the import converts. Each runs on streams
// just past the common entity data (and its references), fills its record,
// copies an extrusion into common, and returns false when a read fails.

// dwg_decode_entities_basic.cpp
bool decodeDwgLine(DwgObjectStreams& streams, DwgEntityCommon& common, DwgLine& line);
bool decodeDwgArc(DwgObjectStreams& streams, DwgEntityCommon& common, DwgArc& arc);
bool decodeDwgCircle(DwgObjectStreams& streams, DwgEntityCommon& common, DwgCircle& circle);
bool decodeDwgPoint(DwgObjectStreams& streams, DwgEntityCommon& common, DwgPointEntity& point);
bool decodeDwgInsert(DwgObjectStreams& streams, DwgEntityCommon& common, DwgInsert& insert);
bool decodeDwgBlockEntity(DwgObjectStreams& streams, DwgBlockEntity& block);
bool decodeDwgEllipse(DwgObjectStreams& streams, DwgEntityCommon& common, DwgEllipse& ellipse);
// SOLID and TRACE; RAY and XLINE.
bool decodeDwgSolid(DwgObjectStreams& streams, DwgEntityCommon& common, DwgSolid& solid);
bool decodeDwgRay(DwgObjectStreams& streams, DwgRay& ray);
bool decodeDwgLeader(DwgObjectStreams& streams, DwgEntityCommon& common, DwgLeader& leader);
bool decodeDwgTolerance(DwgObjectStreams& streams, DwgEntityCommon& common, DwgTolerance& tolerance);

// dwg_decode_entities_text.cpp
bool decodeDwgText(DwgObjectStreams& streams, DwgEntityCommon& common, DwgText& text);
bool decodeDwgMText(DwgObjectStreams& streams, DwgEntityCommon& common, DwgMText& text);
// ATTRIB and ATTDEF (type 2 or 3).
bool decodeDwgAttribute(DwgObjectStreams& streams, int type, DwgEntityCommon& common, DwgAttribute& attribute);

// dwg_decode_entities_polyline.cpp
bool decodeDwgPolyline2D(DwgObjectStreams& streams, DwgEntityCommon& common, DwgPolyline2D& polyline);
bool decodeDwgVertex2D(DwgObjectStreams& streams, DwgVertex2D& vertex);
bool decodeDwgLwPolyline(DwgObjectStreams& streams, DwgEntityCommon& common, DwgLwPolyline& polyline);

// dwg_decode_entities_faces.cpp: POLYLINE (3D, PFACE, MESH), their
// vertices and 3DFACE.
bool decodeDwgPolyline3D(DwgObjectStreams& streams, DwgPolyline3D& polyline);
bool decodeDwgPolyface(DwgObjectStreams& streams, DwgPolyface& polyface);
bool decodeDwgPolyMesh(DwgObjectStreams& streams, DwgPolyMesh& mesh);
bool decodeDwgVertex3D(DwgObjectStreams& streams, DwgVertex3D& vertex);
bool decodeDwgFaceVertices(DwgObjectStreams& streams, DwgFaceVertices& face);
bool decodeDwgFace(DwgObjectStreams& streams, DwgFace& face);

// dwg_decode_sheet.cpp: VIEWPORT and IMAGE, and the IMAGEDEF and DBCOLOR
// objects (these run past the object's common data).
bool decodeDwgViewport(DwgObjectStreams& streams, DwgViewport& viewport);
bool decodeDwgImage(DwgObjectStreams& streams, DwgImage& image);
bool decodeDwgImageDef(DwgObjectStreams& streams, DwgImageDef& definition);
bool decodeDwgBookColor(DwgObjectStreams& streams, DwgBookColor& color);

// dwg_decode_entities_spline.cpp
bool decodeDwgSpline(DwgObjectStreams& streams, DwgSpline& spline);

// dwg_decode_entities_dimension.cpp: type is 20 to 26.
bool decodeDwgDimension(DwgObjectStreams& streams, int type, DwgEntityCommon& common,
                        DwgDimension& dimension);

// dwg_decode_entities_carried.cpp: MLINE and its style's name, REGION,
// 3DSOLID and BODY (false for modeler data that is not SAT text), WIPEOUT,
// OLE2FRAME, LIGHT and MESH.
bool decodeDwgMline(DwgObjectStreams& streams, DwgEntityCommon& common, DwgMline& mline);
bool decodeDwgMlineStyle(DwgObjectStreams& streams, DwgMlineStyle& style);
bool decodeDwgModelerGeometry(DwgObjectStreams& streams, DwgModelerGeometry& geometry);
bool decodeDwgWipeout(DwgObjectStreams& streams, DwgWipeout& wipeout);
bool decodeDwgOleFrame(DwgObjectStreams& streams, DwgOleFrame& frame);
bool decodeDwgLight(DwgObjectStreams& streams, DwgLight& light);
bool decodeDwgMesh(DwgObjectStreams& streams, DwgMesh& mesh);

// dwg_decode_entities_hatch.cpp
bool decodeDwgHatch(DwgObjectStreams& streams, DwgEntityCommon& common, DwgHatch& hatch);
