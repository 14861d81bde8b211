/*
 * Turns the stored bits of the simple entities into their records, from lines and arcs to inserts,
 * tolerances and leaders. The fields carry no tags, so each function has to read them in exactly
 * the stored order, and a value nobody wants is still read to bring the next one into place.
 * Insert, tolerance and leader test the data stream and then go on to the handle stream for their
 * references; the others need the data stream alone and test it once at the end. After a false
 * result a record may be partly filled.
 */
#include "dwg_decode_entities.h"

bool decodeDwgLine(DwgObjectStreams& streams, DwgEntityCommon& common, DwgLine& line)
{
    DwgBitReader& d = streams.data;
    if (dwgIsR2000OrLater(streams.version)) {
        // x and y of the end default to those of the start; both z may be left out.
        const bool zeroZ = d.readBit() == 1;
        // The axes are interleaved because each end value is stored against its start value: both
        // x, both y, then both z. When the leading bit is set neither z is assigned, so both keep
        // what the record came with.
        line.start.x = d.readRD();
        line.end.x = d.readDD(line.start.x);
        line.start.y = d.readRD();
        line.end.y = d.readDD(line.start.y);
        if (!zeroZ) {
            line.start.z = d.readRD();
            line.end.z = d.readDD(line.start.z);
        }
    } else {
        line.start = d.read3BD();
        line.end = d.read3BD();
    }
    line.thickness = d.readBT();
    common.extrusion = d.readBE();
    return d.ok();
}

bool decodeDwgArc(DwgObjectStreams& streams, DwgEntityCommon& common, DwgArc& arc)
{
    DwgBitReader& d = streams.data;
    arc.centre = d.read3BD();
    arc.radius = d.readBD();
    arc.thickness = d.readBT();
    // The extrusion lies between the thickness and the two angles, so it must be read here
    // although it goes into the common record.
    common.extrusion = d.readBE();
    arc.startAngle = d.readBD();
    arc.endAngle = d.readBD();
    return d.ok();
}

bool decodeDwgCircle(DwgObjectStreams& streams, DwgEntityCommon& common, DwgCircle& circle)
{
    DwgBitReader& d = streams.data;
    circle.centre = d.read3BD();
    circle.radius = d.readBD();
    circle.thickness = d.readBT();
    common.extrusion = d.readBE();
    return d.ok();
}

bool decodeDwgPoint(DwgObjectStreams& streams, DwgEntityCommon& common, DwgPointEntity& point)
{
    DwgBitReader& d = streams.data;
    point.point = d.read3BD();
    point.thickness = d.readBT();
    common.extrusion = d.readBE();
    point.xAxisAngle = d.readBD();
    return d.ok();
}

bool decodeDwgInsert(DwgObjectStreams& streams, DwgEntityCommon& common, DwgInsert& insert)
{
    DwgBitReader& d = streams.data;
    insert.insertion = d.read3BD();
    if (dwgIsR2000OrLater(streams.version)) {
        // Two bits say which scale factors are stored: 3 all 1, 2 one
        // factor for all three, 1 x is 1, 0 all three (y and z defaulting to x).
        switch (d.readBits2()) {
        case 3:
            insert.scale = {1.0, 1.0, 1.0};
            break;
        case 2: {
            const double x = d.readRD();
            insert.scale = {x, x, x};
            break;
        }
        case 1:
            insert.scale.x = 1.0;
            insert.scale.y = d.readDD(1.0);
            insert.scale.z = d.readDD(1.0);
            break;
        default:
            // A stored x of 2 with y and z left at their defaults gives 2, 2, 2; case 1 measures y
            // and z against 1 instead.
            insert.scale.x = d.readRD();
            insert.scale.y = d.readDD(insert.scale.x);
            insert.scale.z = d.readDD(insert.scale.x);
            break;
        }
    } else {
        insert.scale = d.read3BD();
    }
    insert.rotation = d.readBD();
    // Read as three full values, not with readBE as in a line or circle. The two forms are coded
    // differently, so one cannot stand in for the other.
    common.extrusion = d.read3BD();
    insert.hasAttributes = d.readBit() == 1;
    int32_t ownedCount = 0;
    if (dwgIsR2004OrLater(streams.version) && insert.hasAttributes)
        ownedCount = d.readBL();
    // ownedCount comes from the data stream but drives a loop over the handle stream, so the data
    // must have read well before it is used.
    if (!d.ok())
        return false;

    insert.blockHeader = streams.readHandle();
    if (insert.hasAttributes) {
        if (dwgIsR2004OrLater(streams.version)) {
            // At eight bits or more for a reference, 50 attributes need 400 bits left in the
            // handle stream. Before R2004 there is no count, only the first and the last
            // attribute.
            if (!dwgCountFits(streams.handles, ownedCount, 8))
                return false;
            for (int32_t i = 0; i < ownedCount; ++i)
                insert.ownedAttributes.push_back(streams.readHandle());
        } else {
            insert.firstAttribute = streams.readHandle();
            insert.lastAttribute = streams.readHandle();
        }
        // Follows the attribute references in both layouts and is stored only when there are
        // attributes.
        insert.seqEnd = streams.readHandle();
    }
    return streams.ok();
}

bool decodeDwgBlockEntity(DwgObjectStreams& streams, DwgBlockEntity& block)
{
    block.name = streams.data.readTV();
    return streams.data.ok();
}

bool decodeDwgEllipse(DwgObjectStreams& streams, DwgEntityCommon& common, DwgEllipse& ellipse)
{
    DwgBitReader& d = streams.data;
    ellipse.centre = d.read3BD();
    ellipse.majorAxis = d.read3BD();
    common.extrusion = d.read3BD();
    ellipse.axisRatio = d.readBD();
    ellipse.startParameter = d.readBD();
    ellipse.endParameter = d.readBD();
    return d.ok();
}

bool decodeDwgSolid(DwgObjectStreams& streams, DwgEntityCommon& common, DwgSolid& solid)
{
    DwgBitReader& d = streams.data;
    solid.thickness = d.readBT();
    // The corners hold just x and y; this one elevation serves as z for them.
    solid.elevation = d.readBD();
    for (DwgPoint2& corner : solid.corners)
        corner = d.read2RD();
    common.extrusion = d.readBE();
    return d.ok();
}

bool decodeDwgRay(DwgObjectStreams& streams, DwgRay& ray)
{
    DwgBitReader& d = streams.data;
    ray.point = d.read3BD();
    ray.vector = d.read3BD();
    return d.ok();
}

bool decodeDwgTolerance(DwgObjectStreams& streams, DwgEntityCommon& common, DwgTolerance& tolerance)
{
    DwgBitReader& d = streams.data;
    if (!dwgIsR2000OrLater(streams.version)) {
        // Without these three reads the insertion point would be taken from their bits.
        d.readBS(); // not used
        d.readBD(); // height
        d.readBD(); // gap
    }
    tolerance.insertion = d.read3BD();
    tolerance.xDirection = d.read3BD();
    common.extrusion = d.read3BD(); // whole in every version
    tolerance.text = d.readTV();
    if (!d.ok())
        return false;
    tolerance.dimStyle = streams.readHandle();
    return streams.ok();
}

bool decodeDwgLeader(DwgObjectStreams& streams, DwgEntityCommon& common, DwgLeader& leader)
{
    DwgBitReader& d = streams.data;
    // The comparison relies on DwgVersion listing the releases in order of age.
    const bool r14 = streams.version >= DwgVersion::R14;
    const bool r2000 = dwgIsR2000OrLater(streams.version);
    d.readBit(); // not used
    leader.annotationType = d.readBS();
    leader.pathType = d.readBS();
    const int32_t count = d.readBL();
    // Tested before the reserve, so that a damaged count cannot ask for a huge list: a 3BD takes
    // at least six bits, so 100 points need 600 bits still unread.
    if (!d.ok() || count < 0 || !dwgCountFits(d, count, 6))
        return false;
    leader.points.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        leader.points.push_back(d.read3BD());
    d.read3BD(); // the plane's origin
    common.extrusion = d.read3BD();
    leader.xDirection = d.read3BD();
    // The offsets and the gap overlap in one release: R13 has the gap only, R14 both, R2000 and
    // later the offsets only.
    if (r14) {
        leader.blockOffset = d.read3BD();
        leader.annotationOffset = d.read3BD();
    }
    if (!r2000)
        d.readBD(); // gap
    leader.boxHeight = d.readBD();
    leader.boxWidth = d.readBD();
    leader.hookLineOnXDirection = d.readBit() == 1;
    leader.arrowhead = d.readBit() == 1;
    if (!r2000) {
        d.readBS(); // arrowhead type
        d.readBD(); // arrow size
        d.readBit();
        d.readBit();
        d.readBS();
        leader.byBlockColor = d.readBS();
        d.readBit();
        d.readBit();
    } else {
        d.readBit();
        d.readBit();
    }
    if (!d.ok())
        return false;
    // Read although it is dropped, because the dimension style is the next reference in the
    // stream.
    streams.readHandle(); // the annotation, not kept
    leader.dimStyle = streams.readHandle();
    return streams.ok();
}
