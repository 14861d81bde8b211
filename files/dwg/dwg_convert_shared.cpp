// DWG records of the kinds the DXF reader builds alike, handed to its
// builders as the records a DXF file gives, so both files give one drawing.

#include "dwg_convert_builders.h"

#include "dwg_chain.h"
#include "dxf_entity_builders.h"

#include "viewport.h"

namespace {

// Sets nothing but the kind, so the extrusion keeps the default of DxfEntityRecord. A kind that
// must hand on its extrusion, as buildDwgSolid does, has to fill a record of its own.
EntityPtr buildAs(DxfRecordKind kind, const DxfGeometry& geometry, const mmObject& attributes)
{
    DxfEntityRecord record;
    record.kind = kind;
    return buildDxfGeometryEntity(record, geometry, attributes, DxfBuildSettings{});
}

// The points of a polyline's vertex records of the given type, in order.
void appendVertices(const DwgDrawing& dwg, const DwgVertexLinks& links, int vertexType, DxfPolylineData& polyline)
{
    for (const DwgObject* object : dwgOwnedEntities(dwg, links.firstVertex, links.lastVertex, links.ownedVertices)) {
        // The type is compared before the data is asked for, because mesh, polyface and 3D
        // polyline vertices share one record type. An object without such a record is passed over.
        const DwgVertex3D* vertex = object->type == vertexType ? object->as<DwgVertex3D>() : nullptr;
        if (!vertex)
            continue;
        polyline.vertices.push_back(DxfVertex{vertex->point.x, vertex->point.y, vertex->point.z, 0.0});
        // One flag is added for each vertex, so vertexFlags runs parallel to vertices. For a 3D
        // polyline it stays empty.
        if (vertexType != DwgTypeVertex3d)
            polyline.vertexFlags.push_back(vertex->flags);
    }
}

// A polyface's vertices and, after them, its face records.
void appendPolyfaceRecords(const DwgDrawing& dwg, const DwgVertexLinks& links, DxfPolylineData& polyline)
{
    // Vertices and faces sit in the same owned list, so it is walked twice and each pass picks out
    // its own type.
    appendVertices(dwg, links, DwgTypeVertexPface, polyline);
    for (const DwgObject* object : dwgOwnedEntities(dwg, links.firstVertex, links.lastVertex, links.ownedVertices)) {
        const DwgFaceVertices* face =
            object->type == DwgTypeVertexPfaceFace ? object->as<DwgFaceVertices>() : nullptr;
        if (face)
            polyline.faces.push_back({face->index[0], face->index[1], face->index[2], face->index[3]});
    }
}

} // namespace

EntityPtr buildDwgEllipse(const DwgEllipse& ellipse, const mmObject& attributes)
{
    DxfGeometry geometry;
    DxfEllipseData& d = geometry.ellipse;
    d.centreX = ellipse.centre.x;
    d.centreY = ellipse.centre.y;
    d.majorX = ellipse.majorAxis.x;
    d.majorY = ellipse.majorAxis.y;
    d.ratio = ellipse.axisRatio;
    // These are passed on as they are, unlike the arc angles of a hatch edge, which are converted
    // to degrees.
    d.startParameter = ellipse.startParameter;
    d.endParameter = ellipse.endParameter;
    return buildAs(DxfKindEllipse, geometry, attributes);
}

EntityPtr buildDwgFace(const DwgFace& face, const mmObject& attributes)
{
    DxfGeometry geometry;
    for (int i = 0; i < 4; ++i) {
        geometry.face.x[i] = face.corners[i].x;
        geometry.face.y[i] = face.corners[i].y;
        geometry.face.z[i] = face.corners[i].z;
    }
    geometry.face.edgeFlags = face.invisibleEdges;
    return buildAs(DxfKind3DFace, geometry, attributes);
}

EntityPtr buildDwgSolid(const DwgSolid& solid, bool trace, const DwgPoint3& extrusion,
                        const mmObject& attributes)
{
    // Fills the record itself instead of using buildAs, since the corners go with the extrusion
    // given here.
    DxfEntityRecord record;
    record.kind = trace ? DxfKindTrace : DxfKindSolid;
    record.extrusion[0] = extrusion.x;
    record.extrusion[1] = extrusion.y;
    record.extrusion[2] = extrusion.z;
    DxfGeometry geometry;
    for (int i = 0; i < 4; ++i) {
        geometry.face.x[i] = solid.corners[i].x;
        geometry.face.y[i] = solid.corners[i].y;
        // The corners supply x and y only; all four share the one elevation.
        geometry.face.z[i] = solid.elevation;
    }
    geometry.face.thickness = solid.thickness;
    // The loop above has filled all four corners, so the builder is told that the fourth is
    // present.
    geometry.face.fourthGiven = true;
    return buildDxfGeometryEntity(record, geometry, attributes, DxfBuildSettings{});
}

// Handles the three polyline kinds that keep their vertices as separate objects. The record held
// by the object decides which one it is, and any other object gives null.
EntityPtr buildDwgVertexPolyline(const DwgDrawing& dwg, const DwgObject& object,
                                 const mmObject& attributes)
{
    DxfGeometry geometry;
    DxfPolylineData& d = geometry.polyline;
    if (const auto* polyline = object.as<DwgPolyline3D>()) {
        // 8 marks the 3D polyline and only bit 1 is taken from the file: flags 5 give 9.
        d.flags = static_cast<std::int16_t>(8 | (polyline->flags & 1));
        appendVertices(dwg, polyline->vertices, DwgTypeVertex3d, d);
    } else if (const auto* mesh = object.as<DwgPolyMesh>()) {
        // 16 marks the mesh, and bits 1, 4 and 32 are kept from the file: flags 7 give 16 + 1 + 4
        // = 21.
        d.flags = static_cast<std::int16_t>(16 | (mesh->flags & (1 | 4 | 32)));
        d.meshM = mesh->mCount;
        d.meshN = mesh->nCount;
        d.densityM = mesh->mDensity;
        d.densityN = mesh->nDensity;
        d.surfaceType = mesh->curveType;
        appendVertices(dwg, mesh->vertices, DwgTypeVertexMesh, d);
    } else if (const auto* polyface = object.as<DwgPolyface>()) {
        d.flags = 64;
        appendPolyfaceRecords(dwg, polyface->vertices, d);
    } else {
        return nullptr;
    }
    return buildAs(DxfKindPolyline, geometry, attributes);
}

EntityHandle<mmViewport> buildDwgViewport(const DwgViewport& viewport, const mmObject& attributes)
{
    DxfViewportData d;
    d.centreX = viewport.centre.x;
    d.centreY = viewport.centre.y;
    d.width = viewport.width;
    d.height = viewport.height;
    // Without a view the three view fields keep the defaults of DxfViewportData.
    if (viewport.hasView) {
        d.viewHeight = viewport.viewHeight;
        d.viewCentreX = viewport.viewCentre.x;
        d.viewCentreY = viewport.viewCentre.y;
    }
    return buildDxfViewport(d, attributes);
}

EntityPtr buildDwgImage(const DwgImage& image, DwgHandle definition, const mmObject& attributes)
{
    DxfImageData d;
    d.x = image.insertion.x;
    d.y = image.insertion.y;
    d.z = image.insertion.z;
    d.width = dxfTruncateToInt(image.size.x);
    d.height = dxfTruncateToInt(image.size.y);
    // Pixel sizes come from the main components of the two vectors: u = (0.5, 0) and v = (0, 0.5)
    // give 0.5 for both, and the cross components uY and vX are then 0.
    d.pixelSizeX = image.uVector.x;
    d.pixelSizeY = image.vVector.y;
    // A turned image's vectors lean, as in a DXF file.
    d.uY = image.uVector.y;
    d.vX = image.vVector.x;
    d.defHandle = static_cast<std::uint32_t>(definition);
    return buildDxfImage(d, attributes);
}
