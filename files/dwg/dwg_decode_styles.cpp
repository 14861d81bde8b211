/*
 * Reads a multileader style and a visual style field by field into their structs. The order and
 * the type of each read are the format itself: one read moved, dropped or given another type
 * shifts every field after it. Both decoders therefore end their data with the same test of the
 * bits left over, and the multileader style goes on to its handles only when that test passes.
 */
#include "dwg_decode_objects.h"

namespace {

// A sound object's data ends where its handles begin, but for the pad bits.
bool styleDataEnds(const DwgBitReader& data)
{
    // Seven bits left over pass as padding, eight do not. This proves the length, not each field:
    // a read one bit short can still pass.
    return data.ok() && data.bitsLeft() < 8;
}

} // namespace

bool decodeDwgMLeaderStyle(DwgObjectStreams& streams, DwgMLeaderStyle& style)
{
    DwgBitReader& d = streams.data;
    style.contentType = d.readBS();
    style.drawMLeaderOrder = d.readBS();
    style.drawLeaderOrder = d.readBS();
    style.maxLeaderPoints = d.readBL();
    style.firstSegmentAngle = d.readBD();
    style.secondSegmentAngle = d.readBD();
    style.leaderType = d.readBS();
    style.leaderColor = d.readCMC();
    style.leaderLineweight = d.readBL();
    // The flag does not decide what is stored: the gap is read even when landing is off, and the
    // same goes for dogleg and its length.
    style.landing = d.readBit() != 0;
    style.landingGap = d.readBD();
    style.dogleg = d.readBit() != 0;
    style.doglegLength = d.readBD();
    style.description = d.readTV();
    style.arrowSize = d.readBD();
    style.defaultText = d.readTV();
    style.leftAttachment = d.readBS();
    style.rightAttachment = d.readBS();
    style.textAngleType = d.readBS();
    style.textAlignment = d.readBS();
    style.textColor = d.readCMC();
    style.textHeight = d.readBD();
    style.textFrame = d.readBit() != 0;
    style.textAlignedLeft = d.readBit() != 0;
    style.alignSpace = d.readBD();
    style.blockColor = d.readCMC();
    // Scale and rotation each come before the bit that turns them on, so they are read whatever
    // that bit says.
    style.blockScale = d.read3BD();
    style.blockScaleOn = d.readBit() != 0;
    style.blockRotation = d.readBD();
    style.blockRotationOn = d.readBit() != 0;
    style.blockConnection = d.readBS();
    style.scale = d.readBD();
    style.annotative = d.readBit() != 0;
    style.propertyChanged = d.readBit() != 0;
    style.breakGap = d.readBD();
    if (!styleDataEnds(d))
        return false;
    // The four references are told apart by their order alone; one check after the last covers
    // them all.
    style.leaderLinetype = streams.readHandle();
    style.arrowHead = streams.readHandle();
    style.textStyle = streams.readHandle();
    style.block = streams.readHandle();
    return streams.ok();
}

bool decodeDwgVisualStyle(DwgObjectStreams& streams, DwgVisualStyle& style)
{
    DwgBitReader& d = streams.data;
    style.description = d.readTV();
    style.type = d.readBS();
    style.faceLightingModel = d.readBS();
    style.faceLightingQuality = d.readBS();
    style.faceColorMode = d.readBS();
    style.faceOpacity = d.readBD();
    style.faceSpecular = d.readBD();
    style.faceMonoColor = d.readCMC();
    style.faceModifiers = d.readBL();
    style.edgeModel = d.readBS();
    style.edgeStyle = d.readBL();
    style.edgeIntersectionColor = d.readCMC();
    style.edgeObscuredColor = d.readCMC();
    style.edgeObscuredLinetype = d.readBS();
    style.edgeCreaseAngle = d.readBD();
    style.edgeModifiers = d.readBL();
    style.edgeColor = d.readCMC();
    style.edgeOpacity = d.readBD();
    style.edgeWidth = d.readBS();
    style.edgeOverhang = d.readBS();
    style.edgeJitter = d.readBS();
    style.edgeSilhouetteColor = d.readCMC();
    style.edgeSilhouetteWidth = d.readBS();
    // A raw byte between BS fields; reading it as a BS would take a different number of bits.
    style.edgeHaloGap = d.readRC();
    style.edgeIsolines = d.readBS();
    style.edgeHidePrecision = d.readBit() != 0;
    style.edgeStyleApply = d.readBS();
    style.edgeIntersectionLinetype = d.readBL();
    style.displaySettings = d.readBL();
    style.brightness = d.readBL();
    style.shadowType = d.readBS();
    style.internalOnly = d.readBit() != 0;
    return styleDataEnds(d);
}
