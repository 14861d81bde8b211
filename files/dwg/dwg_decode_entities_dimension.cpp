/*
 * Decodes the seven dimension kinds into one shared record. The extended data is read first, from
 * its own stream; then come the fields common to the kinds, the points of the given kind, and last
 * the references to the style and the block. The type decides which points are stored and in what
 * order, so the numbered point fields do not follow a single sequence, and those a kind lacks keep
 * their initial values.
 */
#include "dwg_decode_entities.h"

namespace {

// The part every dimension kind begins with.
void readDimensionCommon(DwgObjectStreams& streams, DwgEntityCommon& common, DwgDimension& dimension)
{
    // Nothing is checked in here; the caller tests the stream once after the points of the kind,
    // which relies on a failed read leaving d.ok() false.
    DwgBitReader& d = streams.data;
    common.extrusion = d.read3BD();
    dimension.textMidpoint = d.read2RD();
    dimension.elevation = d.readBD();
    dimension.flags = d.readRC();
    dimension.userText = d.readTV();
    dimension.textRotation = d.readBD();
    dimension.horizontalDirection = d.readBD();
    dimension.insertionScale = d.read3BD();
    dimension.insertionRotation = d.readBD();
    // For older releases these four keep the values the record came with, so actualMeasurement is
    // then not a value from the file.
    if (dwgIsR2000OrLater(streams.version)) {
        dimension.attachment = d.readBS();
        dimension.lineSpacingStyle = d.readBS();
        dimension.lineSpacingFactor = d.readBD();
        dimension.actualMeasurement = d.readBD();
    }
    dimension.point12 = d.read2RD();
}

} // namespace

bool decodeDwgDimension(DwgObjectStreams& streams, int type, DwgEntityCommon& common, DwgDimension& dimension)
{
    DwgBitReader& d = streams.data;
    // Extended data that does not read loses the overrides, not the dimension.
    if (!readDwgExtendedData(streams.extendedData, dimension.extendedData)) {
        // A failed read may have left some entries behind, so they are cleared and the flag tells
        // this case from a dimension without extended data.
        dimension.extendedData.clear();
        dimension.extendedDataDamaged = true;
    }
    readDimensionCommon(streams, common, dimension);
    switch (type) {
    case DwgTypeDimensionOrdinate:
        dimension.point10 = d.read3BD();
        dimension.point13 = d.read3BD();
        dimension.point14 = d.read3BD();
        dimension.ordinateFlags = d.readRC();
        break;
    case DwgTypeDimensionLinear:
        dimension.point13 = d.read3BD();
        dimension.point14 = d.read3BD();
        dimension.point10 = d.read3BD();
        dimension.extensionLineRotation = d.readBD();
        dimension.dimensionRotation = d.readBD();
        break;
    // The same order as the linear kind, but without the closing dimension rotation.
    case DwgTypeDimensionAligned:
        dimension.point13 = d.read3BD();
        dimension.point14 = d.read3BD();
        dimension.point10 = d.read3BD();
        dimension.extensionLineRotation = d.readBD();
        break;
    case DwgTypeDimensionAngular3Pt:
        dimension.point10 = d.read3BD();
        dimension.point13 = d.read3BD();
        dimension.point14 = d.read3BD();
        dimension.point15 = d.read3BD();
        break;
    case DwgTypeDimensionAngular2Line:
        // Stored as two raw doubles, unlike the 3BD points after it.
        dimension.point16 = d.read2RD();
        dimension.point13 = d.read3BD();
        dimension.point14 = d.read3BD();
        dimension.point15 = d.read3BD();
        dimension.point10 = d.read3BD();
        break;
    case DwgTypeDimensionRadius:
        dimension.point10 = d.read3BD();
        dimension.point15 = d.read3BD();
        dimension.leaderLength = d.readBD();
        break;
    case DwgTypeDimensionDiameter:
        // The points come the other way round than in a radius.
        dimension.point15 = d.read3BD();
        dimension.point10 = d.read3BD();
        dimension.leaderLength = d.readBD();
        break;
    default:
        // The common fields are already filled at this point, so a false result does not mean an
        // untouched record.
        return false;
    }
    if (!d.ok())
        return false;
    // The style comes before the block in the handle stream, and both are read for every kind.
    dimension.dimStyle = streams.readHandle();
    dimension.block = streams.readHandle();
    return streams.ok();
}
