// POLYLINE records of polyfaces and polygon meshes: the header with its
// counts, one VERTEX per vertex, a polyface's face records, SEQEND.

#include "dxf_write_entities.h"

#include "poly_mesh.h"

namespace {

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

void writeFaceRecord(DxfWriteContext& context, DxfPairSink& pairs, const MeshFace& face, uint32_t owner)
{
    beginSequenceRecord(context, pairs, "VERTEX", owner);
    pairs.text(100, "AcDbFaceRecord");
    pairs.point(10, 0.0, 0.0, 0.0);
    pairs.integer(70, FaceRecordFlags);
    for (int c = 0; c < 4 && face.corners[c] != 0; ++c)
        pairs.integer(71 + c, face.corners[c]);
}

} // namespace

bool writeDxfPolyMesh(DxfWriteContext& context, const mmPolyMesh& mesh)
{
    DxfPairSink pairs(context.out);
    if (mesh.singleFace && mesh.vertices.count == 4 && mesh.faces.size() == 1) {
        if (!writeDxfEntityHead(context, pairs, "3DFACE"))
            return false;
        pairs.text(100, "AcDbFace");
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
