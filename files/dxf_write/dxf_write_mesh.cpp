// POLYLINE records of polyfaces and polygon meshes: the header with its
// counts, one VERTEX per vertex, a polyface's face records, SEQEND.

#include "dxf_write_entities.h"

#include "object_axes.h"
#include "poly_mesh.h"

namespace {

// A polyface's face records are VERTEX records too; 128 without the 64 of a vertex that has a
// position tells them apart.
constexpr int FaceRecordFlags = 128;

// What every record of the sequence begins with: name, handle, owner, layer.
void beginSequenceRecord(DxfWriteContext& context, DxfPairSink& pairs, const char* name, uint32_t owner)
{
    pairs.text(0, name);
    pairs.handleLower(5, context.takeHandle());
    pairs.handleLower(330, owner);
    pairs.text(100, "AcDbEntity");
    pairs.text(8, context.out.layerName);
}

// Corners are 1-based numbers of the VERTEX records already written, negative where the edge that
// starts there is hidden, which leaves 0 free to end the list: {1, 2, -3, 0} gives 71 = 1, 72 = 2,
// 73 = -3 and no 74.
void writeFaceRecord(DxfWriteContext& context, DxfPairSink& pairs, const MeshFace& face, uint32_t owner)
{
    beginSequenceRecord(context, pairs, "VERTEX", owner);
    pairs.text(100, "AcDbFaceRecord");
    // A face record has no position; the zero point just fills the group.
    pairs.point(10, 0.0, 0.0, 0.0);
    pairs.integer(70, FaceRecordFlags);
    for (int c = 0; c < 4 && face.corners[c] != 0; ++c)
        pairs.integer(71 + c, face.corners[c]);
}

// A SOLID or TRACE: its corners back in the object coordinates of the plane
// it was read in.
bool writeFilledFace(DxfWriteContext& context, DxfPairSink& pairs, const mmPolyMesh& face)
{
    if (!writeDxfEntityHead(context, pairs, face.filledKind == mmPolyMesh::FilledTrace ? "TRACE" : "SOLID"))
        return false;
    pairs.text(100, "AcDbTrace");
    if (face.thickness != 0.0)
        pairs.real(39, face.thickness);
    // ax, ay and az are where the unit vectors land, so the dot product with each reads a corner's
    // coordinate along that axis. This undoes the axes because they are perpendicular and of unit
    // length; other axes would need an inverse matrix.
    const ObjectAxes axes = ObjectAxes::of(face.extrusion.data());
    const AxisVector ax = axes.point(1.0, 0.0, 0.0);
    const AxisVector ay = axes.point(0.0, 1.0, 0.0);
    const AxisVector az = axes.point(0.0, 0.0, 1.0);
    const auto dot = [](const AxisVector& a, const mmPoint& p) { return a.x * p.x + a.y * p.y + a.z * p.z; };
    for (int i = 0; i < 4; ++i) {
        const mmPoint& v = face.vertices[i];
        if (axes.identity())
            pairs.point(10 + i, v.x, v.y, v.z);
        else
            pairs.point(10 + i, dot(ax, v), dot(ay, v), dot(az, v));
    }
    // Leaving 210 out means the default extrusion 0, 0, 1, which fits corners written unturned.
    if (!axes.identity())
        pairs.point(210, face.extrusion[0], face.extrusion[1], face.extrusion[2]);
    return pairs.ok();
}

} // namespace

// The special cases come first and depend on the counts: a filled or single face that does not
// have exactly four vertices falls through to POLYLINE.
bool writeDxfPolyMesh(DxfWriteContext& context, const mmPolyMesh& mesh)
{
    DxfPairSink pairs(context.out);
    if (mesh.filled() && mesh.vertices.count == 4)
        return writeFilledFace(context, pairs, mesh);
    if (mesh.singleFace && mesh.vertices.count == 4 && mesh.faces.size() == 1) {
        if (!writeDxfEntityHead(context, pairs, "3DFACE"))
            return false;
        pairs.text(100, "AcDbFace");
        // Bit i hides the edge from corner i: corners {1, -2, 3, -4} give 2 + 8 = 10.
        int hidden = 0;
        for (int i = 0; i < 4; ++i) {
            const mmPoint& v = mesh.vertices[i];
            pairs.point(10 + i, v.x, v.y, v.z);
            if (mesh.faces[0].corners[static_cast<std::size_t>(i)] < 0)
                hidden |= 1 << i;
        }
        pairs.integer(70, hidden);
        return pairs.ok();
    }
    // The header's handle owns the VERTEX and SEQEND records below; 0 means the head was not
    // written, and then nothing may follow it.
    const uint32_t owner = writeDxfEntityHead(context, pairs, "POLYLINE");
    if (!owner)
        return false;
    const bool polyface = mesh.isPolyface();
    pairs.text(100, polyface ? "AcDbPolyFaceMesh" : "AcDbPolygonMesh");
    pairs.integer(66, 1);
    pairs.point(10, 0.0, 0.0, 0.0);
    pairs.integer(70, mesh.meshFlags);
    if (polyface) {
        pairs.integer(71, mesh.vertices.count);
        pairs.integer(72, static_cast<int32_t>(mesh.faces.size()));
    } else {
        pairs.integer(71, mesh.mCount);
        pairs.integer(72, mesh.nCount);
        pairs.integer(73, mesh.mDensity);
        pairs.integer(74, mesh.nDensity);
        pairs.integer(75, mesh.surfaceType);
    }
    for (int i = 0; i < mesh.vertices.count; ++i) {
        const mmPoint& v = mesh.vertices[i];
        beginSequenceRecord(context, pairs, "VERTEX", owner);
        pairs.text(100, "AcDbVertex");
        pairs.text(100, polyface ? "AcDbPolyFaceMeshVertex" : "AcDbPolygonMeshVertex");
        pairs.point(10, v.x, v.y, v.z);
        pairs.integer(70, mesh.vertexFlagsAt(i));
    }
    if (polyface) {
        for (const MeshFace& face : mesh.faces)
            writeFaceRecord(context, pairs, face, owner);
    }
    beginSequenceRecord(context, pairs, "SEQEND", owner);
    return pairs.ok();
}
