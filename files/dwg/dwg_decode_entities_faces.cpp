/*
 * Decodes the bodies of 3D polylines, polyface and polygon meshes, their vertices and 3D faces.
 * Each decoder reads its values from the data stream in stored order straight into the caller's
 * struct, so the order of the reads is the format itself. The three polyline kinds end alike: an
 * owned count as the last data value, then vertex references from the separate handle stream.
 * False means a stream failed or a count could not fit, and the struct may then be partly filled.
 */
#include "dwg_decode_entities.h"

namespace {

// The vertex references a POLYLINE (3D, PFACE, MESH) ends with; count is
// the owned count R2004 files give before the references.
bool readVertexLinks(DwgObjectStreams& streams, int32_t ownedCount, DwgVertexLinks& links)
{
    // The two layouts exclude each other: from R2004 on a counted list of vertices, before that
    // only the first and last of a chain. An owned count of 3 thus takes four handles, the last
    // being seqEnd.
    if (dwgIsR2004OrLater(streams.version)) {
        // A handle takes at least a byte, so a damaged count is refused here before it can size
        // the reserve.
        if (!dwgCountFits(streams.handles, ownedCount, 8))
            return false;
        links.ownedVertices.reserve(static_cast<std::size_t>(ownedCount));
        for (int32_t i = 0; i < ownedCount; ++i)
            links.ownedVertices.push_back(streams.readHandle());
    } else {
        links.firstVertex = streams.readHandle();
        links.lastVertex = streams.readHandle();
    }
    links.seqEnd = streams.readHandle();
    return streams.ok();
}

// Has to be called after the other data fields, as the count is the last of them. The 0 given for
// older releases is not looked at by readVertexLinks.
int32_t readOwnedCount(DwgObjectStreams& streams)
{
    return dwgIsR2004OrLater(streams.version) ? streams.data.readBL() : 0;
}

} // namespace

bool decodeDwgPolyline3D(DwgObjectStreams& streams, DwgPolyline3D& polyline)
{
    DwgBitReader& d = streams.data;
    polyline.curveFlags = d.readRC();
    polyline.flags = d.readRC();
    const int32_t ownedCount = readOwnedCount(streams);
    // The data stream is tested first, so that a count from a failed read does not reach
    // readVertexLinks.
    return d.ok() && readVertexLinks(streams, ownedCount, polyline.vertices);
}

bool decodeDwgPolyface(DwgObjectStreams& streams, DwgPolyface& polyface)
{
    DwgBitReader& d = streams.data;
    polyface.vertexCount = d.readBS();
    polyface.faceCount = d.readBS();
    const int32_t ownedCount = readOwnedCount(streams);
    return d.ok() && readVertexLinks(streams, ownedCount, polyface.vertices);
}

bool decodeDwgPolyMesh(DwgObjectStreams& streams, DwgPolyMesh& mesh)
{
    DwgBitReader& d = streams.data;
    mesh.flags = d.readBS();
    mesh.curveType = d.readBS();
    mesh.mCount = d.readBS();
    mesh.nCount = d.readBS();
    mesh.mDensity = d.readBS();
    mesh.nDensity = d.readBS();
    const int32_t ownedCount = readOwnedCount(streams);
    return d.ok() && readVertexLinks(streams, ownedCount, mesh.vertices);
}

bool decodeDwgVertex3D(DwgObjectStreams& streams, DwgVertex3D& vertex)
{
    DwgBitReader& d = streams.data;
    vertex.flags = d.readRC();
    vertex.point = d.read3BD();
    return d.ok();
}

bool decodeDwgFaceVertices(DwgObjectStreams& streams, DwgFaceVertices& face)
{
    DwgBitReader& d = streams.data;
    for (std::int16_t& index : face.index)
        index = d.readBS();
    return d.ok();
}

bool decodeDwgFace(DwgObjectStreams& streams, DwgFace& face)
{
    DwgBitReader& d = streams.data;
    // Before R2000 the corners are stored in full and the edge flags are not optional, so none of
    // the defaults below apply.
    if (!dwgIsR2000OrLater(streams.version)) {
        for (DwgPoint3& corner : face.corners)
            corner = d.read3BD();
        face.invisibleEdges = d.readBS();
        return d.ok();
    }
    // Each corner defaults to the one before it; z may be left out.
    const bool noFlags = d.readBit() == 1;
    // Both bits stand ahead of the coordinates, though noFlags is only needed after the last
    // corner.
    const bool zeroZ = d.readBit() == 1;
    DwgPoint3& first = face.corners[0];
    first.x = d.readRD();
    first.y = d.readRD();
    // A zero z takes no bits from the stream; reading one here would shift all that follows.
    first.z = zeroZ ? 0.0 : d.readRD();
    // Corners must be read in order, as each needs the finished one before it. With a first corner
    // of (10, 5, 0), a second that stores only a new x of 20 becomes (20, 5, 0).
    for (int i = 1; i < 4; ++i) {
        const DwgPoint3& before = face.corners[i - 1];
        DwgPoint3& corner = face.corners[i];
        corner.x = d.readDD(before.x);
        corner.y = d.readDD(before.y);
        corner.z = d.readDD(before.z);
    }
    // When left out, invisibleEdges keeps the value the caller's struct came with.
    if (!noFlags)
        face.invisibleEdges = d.readBS();
    return d.ok();
}
