/*
 * Decodes 2D polylines, their vertices and lightweight polylines. The first kind holds only
 * references to its vertices, which are entities decoded on their own by decodeDwgVertex2D, while
 * a lightweight polyline carries its points, bulges and widths in its own data. The extrusion goes
 * to the common entity values, not to the polyline.
 */
#include "dwg_decode_entities.h"

bool decodeDwgPolyline2D(DwgObjectStreams& streams, DwgEntityCommon& common, DwgPolyline2D& polyline)
{
    DwgBitReader& d = streams.data;
    polyline.flags = d.readBS();
    polyline.curveType = d.readBS();
    polyline.startWidth = d.readBD();
    polyline.endWidth = d.readBD();
    polyline.thickness = d.readBT();
    polyline.elevation = d.readBD();
    common.extrusion = d.readBE();
    int32_t ownedCount = 0;
    if (dwgIsR2004OrLater(streams.version))
        ownedCount = d.readBL();
    // The handles are not touched unless the data was read whole, so ownedCount is a value really
    // read or the 0 of an older release.
    if (!d.ok())
        return false;

    if (dwgIsR2004OrLater(streams.version)) {
        // Refuses a count the handle stream cannot hold, at a byte or more for each handle, before
        // it sizes the vector.
        if (!dwgCountFits(streams.handles, ownedCount, 8))
            return false;
        polyline.ownedVertices.reserve(static_cast<std::size_t>(ownedCount));
        for (int32_t i = 0; i < ownedCount; ++i)
            polyline.ownedVertices.push_back(streams.readHandle());
    } else {
        polyline.firstVertex = streams.readHandle();
        polyline.lastVertex = streams.readHandle();
    }
    polyline.seqEnd = streams.readHandle();
    return streams.ok();
}

bool decodeDwgVertex2D(DwgObjectStreams& streams, DwgVertex2D& vertex)
{
    DwgBitReader& d = streams.data;
    vertex.flags = d.readRC();
    vertex.point = d.read3BD();
    // A negative start width stands for both widths.
    vertex.startWidth = d.readBD();
    // With a stored -2.5 both widths become 2.5 and the next value in the stream is already the
    // bulge. The sign has to be turned before the end width is copied.
    if (vertex.startWidth < 0.0) {
        vertex.startWidth = -vertex.startWidth;
        vertex.endWidth = vertex.startWidth;
    } else {
        vertex.endWidth = d.readBD();
    }
    vertex.bulge = d.readBD();
    vertex.tangentDirection = d.readBD();
    return d.ok();
}

bool decodeDwgLwPolyline(DwgObjectStreams& streams, DwgEntityCommon& common, DwgLwPolyline& polyline)
{
    DwgBitReader& d = streams.data;
    const auto flags = static_cast<uint16_t>(d.readBS());
    polyline.flags = static_cast<int16_t>(flags);
    // The optional values come in the order of bits 4, 8, 2, 1, not in that of the bit values.
    // Flags of 5 store a constant width and then an extrusion; values left out keep the struct's
    // defaults.
    if (flags & 4)
        polyline.constantWidth = d.readBD();
    if (flags & 8)
        polyline.elevation = d.readBD();
    if (flags & 2)
        polyline.thickness = d.readBD();
    if (flags & 1)
        common.extrusion = d.read3BD();
    const int32_t pointCount = d.readBL();
    // All counts come together ahead of the lists, so each must be read before the first point. A
    // clear bit means no count is stored, and the list stays empty.
    const int32_t bulgeCount = (flags & 16) ? d.readBL() : 0;
    const int32_t widthCount = (flags & 32) ? d.readBL() : 0;
    if (!d.ok())
        return false;

    // Points take at least 4 bits each after the first (two DD), bulges 2
    // (BD), width pairs 4.
    if (!dwgCountFits(d, pointCount, 4) || !dwgCountFits(d, bulgeCount, 2) || !dwgCountFits(d, widthCount, 4))
        return false;
    polyline.points.reserve(static_cast<std::size_t>(pointCount));
    // The first point is always stored in full, as there is none before it to default to. After
    // (3, 4), a point that stores only a new y of 9 becomes (3, 9).
    const bool r2000 = dwgIsR2000OrLater(streams.version);
    for (int32_t i = 0; i < pointCount && d.ok(); ++i) {
        // From R2000 on every point after the first defaults to the one before.
        if (!r2000 || i == 0)
            polyline.points.push_back(d.read2RD());
        else
            polyline.points.push_back(d.read2DD(polyline.points.back()));
    }
    // Bulges and widths are lists of their own after the points, and their counts are not compared
    // with pointCount; code that pairs them by index must check the sizes.
    polyline.bulges.reserve(static_cast<std::size_t>(bulgeCount));
    for (int32_t i = 0; i < bulgeCount && d.ok(); ++i)
        polyline.bulges.push_back(d.readBD());
    polyline.widths.reserve(static_cast<std::size_t>(widthCount));
    for (int32_t i = 0; i < widthCount && d.ok(); ++i) {
        DwgPoint2 width;
        width.x = d.readBD();
        width.y = d.readBD();
        polyline.widths.push_back(width);
    }
    return d.ok();
}
