#include "dwg_decode_tables.h"

#include "dwg_common_entity.h"

namespace {

// The smallest handle reference: one byte of code and size.
constexpr std::size_t minHandleBits = 8;

bool readHandles(DwgObjectStreams& streams, int64_t count, std::vector<DwgHandle>& out)
{
    if (!dwgCountFits(streams.handles, count, minHandleBits))
        return false;
    out.reserve(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        out.push_back(streams.readHandle());
    return streams.ok();
}

void readEntry(DwgBitReader& data, DwgTableEntry& entry)
{
    entry.name = data.readTV();
    entry.flag64 = data.readBit() == 1;
    entry.xrefIndex = static_cast<int16_t>(data.readBS() - 1);
    entry.xrefDependent = data.readBit() == 1;
}

// The first reference of every table entry after the common ones: the
// external reference block (a null reference in a drawing of its own).
void skipXrefBlock(DwgObjectStreams& streams)
{
    streams.readHandle();
}

// DIMSCALE ... DIMTM, in the same order in every version.
void readScaleToTolerance(DwgBitReader& d, DwgDimStyle& style)
{
    style.dimscale = d.readBD();
    style.dimasz = d.readBD();
    style.dimexo = d.readBD();
    d.readBD(); // DIMDLI
    style.dimexe = d.readBD();
    d.readBD(); // DIMRND
    style.dimdle = d.readBD();
    d.readBD(); // DIMTP
    d.readBD(); // DIMTM
}

// DIMCEN ... DIMGAP, in the same order in every version.
void readCentreToGap(DwgBitReader& d, DwgDimStyle& style)
{
    for (int i = 0; i < 6; ++i)
        d.readBD(); // DIMCEN, DIMTSZ, DIMALTF, DIMLFAC, DIMTVP, DIMTFAC
    style.dimgap = d.readBD();
}

} // namespace

bool decodeDwgTableControl(DwgObjectStreams& streams, int type, DwgTableControl& control)
{
    const int32_t count = streams.data.readBL();
    int extra = 0;
    if (type == DwgTypeDimStyleControl && dwgIsR2000OrLater(streams.version))
        extra = streams.data.readRC(); // references after the entries, not used
    if (!streams.data.ok() || !readHandles(streams, count, control.entries))
        return false;
    // A null reference stands for an entry that is gone.
    std::erase(control.entries, DwgHandle{0});
    if (type == DwgTypeBlockControl) {
        control.modelSpace = streams.readHandle();
        control.paperSpace = streams.readHandle();
    }
    std::vector<DwgHandle> unused;
    return readHandles(streams, extra, unused);
}

bool decodeDwgBlockHeader(DwgObjectStreams& streams, DwgBlockHeader& header)
{
    DwgBitReader& data = streams.data;
    const bool r2000 = dwgIsR2000OrLater(streams.version);
    const bool r2004 = dwgIsR2004OrLater(streams.version);

    readEntry(data, header.entry);
    header.anonymous = data.readBit() == 1;
    header.hasAttributes = data.readBit() == 1;
    header.isXref = data.readBit() == 1;
    header.xrefOverlaid = data.readBit() == 1;
    if (r2000)
        data.readBit(); // loaded
    int32_t ownedCount = 0;
    if (r2004)
        ownedCount = data.readBL();
    header.basePoint = data.read3BD();
    data.readTVBytes(); // xref path
    int insertCount = 0;
    if (r2000) {
        // One non-zero byte per block reference, ended by a zero byte.
        while (data.ok() && data.readRC() != 0)
            ++insertCount;
        data.readTVBytes(); // description
        const int32_t previewSize = data.readBL();
        if (!dwgCountFits(data, previewSize, 8))
            return false;
        data.seekBit(data.bitPosition() + static_cast<std::size_t>(previewSize) * 8);
    }
    if (!data.ok())
        return false;

    skipXrefBlock(streams);
    header.blockEntity = streams.readHandle();
    if (r2004) {
        if (!readHandles(streams, ownedCount, header.ownedEntities))
            return false;
    } else if (!header.isXref && !header.xrefOverlaid) {
        header.firstEntity = streams.readHandle();
        header.lastEntity = streams.readHandle();
    }
    header.endBlock = streams.readHandle();
    return streams.ok();
}

bool decodeDwgLayer(DwgObjectStreams& streams, DwgLayer& layer)
{
    DwgBitReader& data = streams.data;
    const bool r2000 = dwgIsR2000OrLater(streams.version);

    readEntry(data, layer.entry);
    if (r2000) {
        const auto values = static_cast<uint16_t>(data.readBS());
        layer.flags = static_cast<int16_t>(values & 0x0F);
        layer.plot = (values & 0x10) != 0;
        layer.lineweight = dwgLineweightFromIndex((values >> 5) & 0x1F);
    } else {
        int16_t flags = 0;
        for (int bit = 0; bit < 4; ++bit)
            flags = static_cast<int16_t>(flags | (data.readBit() << bit));
        layer.flags = flags;
    }
    const DwgColor color = data.readCMC();
    layer.colorIndex = dwgColorIndex(color, streams.version);
    layer.hasRgb = dwgIsR2004OrLater(streams.version) && (color.rgb >> 24) == 0xC2;
    layer.rgb = layer.hasRgb ? color.rgb & 0xFFFFFF : 0;
    if (!data.ok())
        return false;

    skipXrefBlock(streams);
    if (r2000)
        layer.plotStyle = streams.readHandle();
    layer.linetype = streams.readHandle();
    return streams.ok();
}

bool decodeDwgDimStyle(DwgObjectStreams& streams, DwgDimStyle& style)
{
    DwgBitReader& d = streams.data;
    readEntry(d, style.entry);
    if (!dwgIsR2000OrLater(streams.version)) {
        for (int i = 0; i < 11; ++i)
            d.readBit(); // DIMTOL ... DIMSOXD
        d.readRC();      // DIMALTD
        d.readRC();      // DIMZIN
        d.readBit();     // DIMSD1
        d.readBit();     // DIMSD2
        d.readRC();      // DIMTOLJ
        d.readRC();      // DIMJUST
        d.readRC();      // DIMFIT
        d.readBit();     // DIMUPT
        d.readRC();      // DIMTZIN
        d.readRC();      // DIMALTZ
        d.readRC();      // DIMALTTZ
        style.dimtad = d.readRC();
        for (int i = 0; i < 6; ++i)
            d.readBS(); // DIMUNIT, DIMAUNIT, DIMDEC, DIMTDEC, DIMALTU, DIMALTTD
        readScaleToTolerance(d, style);
        style.dimtxt = d.readBD();
        readCentreToGap(d, style);
        for (int i = 0; i < 5; ++i)
            d.readTVBytes(); // DIMPOST, DIMAPOST, DIMBLK, DIMBLK1, DIMBLK2
        style.dimclrd = d.readBS();
        style.dimclre = d.readBS();
        style.dimclrt = d.readBS();
    } else {
        d.readTVBytes(); // DIMPOST
        d.readTVBytes(); // DIMAPOST
        readScaleToTolerance(d, style);
        for (int i = 0; i < 6; ++i)
            d.readBit(); // DIMTOL, DIMLIM, DIMTIH, DIMTOH, DIMSE1, DIMSE2
        style.dimtad = d.readBS();
        d.readBS(); // DIMZIN
        d.readBS(); // DIMAZIN
        style.dimtxt = d.readBD();
        readCentreToGap(d, style);
        d.readBD();  // DIMALTRND
        d.readBit(); // DIMALT
        d.readBS();  // DIMALTD
        for (int i = 0; i < 4; ++i)
            d.readBit(); // DIMTOFL, DIMSAH, DIMTIX, DIMSOXD
        style.dimclrd = dwgColorIndex(d.readCMC(), streams.version);
        style.dimclre = dwgColorIndex(d.readCMC(), streams.version);
        style.dimclrt = dwgColorIndex(d.readCMC(), streams.version);
    }
    // What follows is not used; the handle references are not needed either.
    return d.ok();
}

bool decodeDwgTextStyle(DwgObjectStreams& streams, DwgTextStyle& style)
{
    DwgBitReader& d = streams.data;
    readEntry(d, style.entry);
    style.vertical = d.readBit() == 1;
    style.shapeFile = d.readBit() == 1;
    style.fixedHeight = d.readBD();
    style.widthFactor = d.readBD();
    style.obliqueAngle = d.readBD();
    style.generation = d.readRC();
    style.lastHeight = d.readBD();
    style.fontFile = d.readTV();
    style.bigFontFile = d.readTV();
    return d.ok();
}

bool decodeDwgLinetype(DwgObjectStreams& streams, DwgLinetype& linetype)
{
    DwgBitReader& d = streams.data;
    readEntry(d, linetype.entry);
    linetype.description = d.readTV();
    linetype.patternLength = d.readBD();
    d.readRC(); // alignment
    const int count = d.readRC();
    // A dash takes at least two RD, 128 bits.
    if (!d.ok() || !dwgCountFits(d, count, 128))
        return false;
    linetype.dashes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        linetype.dashes.push_back(d.readBD());
        d.readBS(); // shape number
        d.readRD(); // x offset
        d.readRD(); // y offset
        d.readBD(); // scale
        d.readBD(); // rotation
        d.readBS(); // shape flags
    }
    return d.ok();
}
