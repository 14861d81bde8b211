/*
 * Decodes single-line texts, attributes, attribute definitions and multi-line texts. The
 * single-line kinds share readTextData for their common start, after which attributes add their
 * tag and settings. In each case the text style is a reference in the handle stream, read only
 * once the data has proved whole. The extrusion is passed out through the common entity values.
 */
#include "dwg_decode_entities.h"

namespace {

// The values TEXT, ATTRIB and ATTDEF begin with, up to the vertical alignment.
bool readTextData(DwgObjectStreams& streams, DwgEntityCommon& common, DwgText& text)
{
    DwgBitReader& d = streams.data;
    // The two layouts hold the same values in the same order but in different encodings: raw
    // doubles with omissions from R2000 on, bit-coded doubles with nothing left out before.
    if (dwgIsR2000OrLater(streams.version)) {
        // Each set bit of the flags leaves out one value at its default.
        const uint8_t flags = d.readRC();
        // A value left out keeps what the struct holds, so the caller has to pass one with its
        // defaults intact. Flags of 0xFF leave only the insertion, extrusion, thickness, height
        // and string in the stream.
        if (!(flags & 0x01))
            text.elevation = d.readRD();
        text.insertion = d.read2RD();
        // Unlike the other values, an omitted alignment is reset here. A stored one is coded
        // against the insertion, which must therefore be read first.
        text.alignment = (flags & 0x02) ? DwgPoint2{} : d.read2DD(text.insertion);
        // Extrusion and thickness have no flag, as their encodings have a one-bit short form for
        // the default.
        common.extrusion = d.readBE();
        text.thickness = d.readBT();
        if (!(flags & 0x04))
            text.obliqueAngle = d.readRD();
        if (!(flags & 0x08))
            text.rotation = d.readRD();
        text.height = d.readRD();
        if (!(flags & 0x10))
            text.widthFactor = d.readRD();
        text.value = d.readTV();
        if (!(flags & 0x20))
            text.generation = d.readBS();
        if (!(flags & 0x40))
            text.horizontalAlignment = d.readBS();
        if (!(flags & 0x80))
            text.verticalAlignment = d.readBS();
    } else {
        text.elevation = d.readBD();
        text.insertion = d.read2RD();
        text.alignment = d.read2RD();
        common.extrusion = d.read3BD();
        text.thickness = d.readBD();
        text.obliqueAngle = d.readBD();
        text.rotation = d.readBD();
        text.height = d.readBD();
        text.widthFactor = d.readBD();
        text.value = d.readTV();
        text.generation = d.readBS();
        text.horizontalAlignment = d.readBS();
        text.verticalAlignment = d.readBS();
    }
    return d.ok();
}

} // namespace

bool decodeDwgText(DwgObjectStreams& streams, DwgEntityCommon& common, DwgText& text)
{
    if (!readTextData(streams, common, text))
        return false;
    // The handle comes last in the call order because readTextData only vouches for the data
    // stream.
    text.style = streams.readHandle();
    return streams.ok();
}

bool decodeDwgAttribute(DwgObjectStreams& streams, int type, DwgEntityCommon& common, DwgAttribute& attribute)
{
    if (!readTextData(streams, common, attribute.text))
        return false;
    DwgBitReader& d = streams.data;
    attribute.tag = d.readTV();
    attribute.fieldLength = d.readBS();
    attribute.flags = d.readRC();
    // The prompt exists only in a definition. The type comes from the caller, as nothing in the
    // data read here tells the two kinds apart.
    if (type == DwgTypeAttdef)
        attribute.prompt = d.readTV();
    if (!d.ok())
        return false;
    // The style belongs to the shared text part, so it is stored there, but it can only be read
    // here, after the attribute's own data has been checked.
    attribute.text.style = streams.readHandle();
    return streams.ok();
}

bool decodeDwgMText(DwgObjectStreams& streams, DwgEntityCommon& common, DwgMText& text)
{
    DwgBitReader& d = streams.data;
    text.insertion = d.read3BD();
    common.extrusion = d.read3BD();
    text.xAxisDirection = d.read3BD();
    text.rectangleWidth = d.readBD();
    text.textHeight = d.readBD();
    text.attachment = d.readBS();
    text.drawingDirection = d.readBS();
    text.extentsHeight = d.readBD();
    text.extentsWidth = d.readBD();
    text.text = d.readTV();
    // Both version blocks apply to an R2004 file, one after the other, since each release adds its
    // values at the end.
    if (dwgIsR2000OrLater(streams.version)) {
        text.lineSpacingStyle = d.readBS();
        text.lineSpacingFactor = d.readBD();
        d.readBit();
    }
    if (dwgIsR2004OrLater(streams.version)) {
        // The background fill and its settings; not used.
        const int32_t background = d.readBL();
        // The fill settings are stored only when bit 1 is set. They are read though dropped, so
        // that a stream ending within them is still noticed by the test below.
        if (background & 1) {
            d.readBD(); // scale
            d.readCMC();
            d.readBL(); // transparency
        }
    }
    if (!d.ok())
        return false;
    text.style = streams.readHandle();
    return streams.ok();
}
