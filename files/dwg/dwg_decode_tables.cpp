#include "dwg_decode_tables.h"

#include "dwg_common_entity.h"
#include "dxf_text.h"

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

// Reads the next variable of a DIMSTYLE and keeps it under its group code.
class DimVariables {
public:
    DimVariables(DwgBitReader& reader, DwgDimStyle& style) : reader_(reader), style_(style) {}

    double bd(std::int16_t code) { return keep(code, reader_.readBD()); }
    int bs(std::int16_t code) { return static_cast<int>(keep(code, reader_.readBS())); }
    int rc(std::int16_t code) { return static_cast<int>(keep(code, reader_.readRC())); }
    int bit(std::int16_t code) { return static_cast<int>(keep(code, reader_.readBit())); }
    int colour(std::int16_t code, DwgVersion version)
    {
        return static_cast<int>(keep(code, dwgColorIndex(reader_.readCMC(), version)));
    }

    // DIMSCALE ... DIMTM, in the same order in every version.
    void scaleToTolerance()
    {
        style_.dimscale = bd(40);
        style_.dimasz = bd(41);
        style_.dimexo = bd(42);
        bd(43); // DIMDLI
        style_.dimexe = bd(44);
        bd(45); // DIMRND
        style_.dimdle = bd(46);
        bd(47); // DIMTP
        bd(48); // DIMTM
    }

    // DIMCEN ... DIMGAP, in the same order in every version.
    void centreToGap()
    {
        for (std::int16_t code = 141; code <= 146; ++code)
            bd(code); // DIMCEN, DIMTSZ, DIMALTF, DIMLFAC, DIMTVP, DIMTFAC
        style_.dimgap = bd(147);
    }

private:
    double keep(std::int16_t code, double value)
    {
        style_.variables.push_back({code, value});
        return value;
    }

    DwgBitReader& reader_;
    DwgDimStyle& style_;
};

void keepText(DwgDimStyle& style, std::int16_t code, std::wstring text)
{
    if (!text.empty())
        style.texts.push_back({code, std::move(text)});
}

// Up to R2004 the dashes are followed by 256 bytes holding the texts of the
// text elements, each ended by a zero byte, in the file's code page.
constexpr std::size_t stringsAreaBytes = 256;

bool readElementTexts(DwgObjectStreams& streams, DwgLinetype& linetype, const std::vector<std::size_t>& starts)
{
    // Later releases keep them otherwise.
    if (!dwgVersionDecodable(streams.version))
        return starts.empty();
    std::string area(stringsAreaBytes, '\0');
    if (!streams.data.readBytes(area.size(), reinterpret_cast<std::uint8_t*>(area.data())))
        return false;
    const DxfTextDecoder* decoder = streams.data.textDecoder();
    std::size_t next = 0;
    for (DwgLinetypeElement& element : linetype.elements) {
        if (!(element.flags & 2))
            continue;
        const std::size_t start = starts[next++];
        if (start >= area.size())
            return false;
        const std::string bytes = area.substr(start, area.find('\0', start) - start);
        element.text = decoder ? decoder->decode(bytes) : std::wstring(bytes.begin(), bytes.end());
    }
    return true;
}

// One style reference per dash after the external reference block: the
// text style of a text, the shape file's style of a shape.
bool readElementStyles(DwgObjectStreams& streams, DwgLinetype& linetype)
{
    skipXrefBlock(streams);
    std::vector<DwgHandle> styles;
    if (!readHandles(streams, static_cast<int64_t>(linetype.dashes.size()), styles))
        return false;
    for (DwgLinetypeElement& element : linetype.elements)
        element.style = styles[element.dash];
    return true;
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
    header.xrefPath = data.readTV();
    int insertCount = 0;
    if (r2000) {
        // One non-zero byte per block reference, ended by a zero byte.
        while (data.ok() && data.readRC() != 0)
            ++insertCount;
        header.description = data.readTV();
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
    DimVariables v(d, style);
    if (!dwgIsR2000OrLater(streams.version)) {
        // DIMTOL, DIMLIM, DIMTIH, DIMTOH, DIMSE1, DIMSE2, DIMALT, DIMTOFL,
        // DIMSAH, DIMTIX, DIMSOXD.
        for (const std::int16_t code : {71, 72, 73, 74, 75, 76, 170, 172, 173, 174, 175})
            v.bit(code);
        v.rc(171); // DIMALTD
        v.rc(78);  // DIMZIN
        v.bit(281); // DIMSD1
        v.bit(282); // DIMSD2
        v.rc(283); // DIMTOLJ
        v.rc(280); // DIMJUST
        d.readRC(); // DIMFIT, which a newer file splits into DIMATFIT and DIMTMOVE
        v.bit(288); // DIMUPT
        v.rc(284); // DIMTZIN
        v.rc(285); // DIMALTZ
        v.rc(286); // DIMALTTZ
        style.dimtad = static_cast<std::int16_t>(v.rc(77));
        d.readBS(); // DIMUNIT, which a newer file splits into DIMLUNIT and DIMFRAC
        // DIMAUNIT, DIMDEC, DIMTDEC, DIMALTU, DIMALTTD.
        for (const std::int16_t code : {275, 271, 272, 273, 274})
            v.bs(code);
        v.scaleToTolerance();
        style.dimtxt = v.bd(140);
        v.centreToGap();
        for (const std::int16_t code : {3, 4, 342, 343, 344})
            keepText(style, code, d.readTV()); // DIMPOST, DIMAPOST, DIMBLK, DIMBLK1, DIMBLK2
        style.dimclrd = static_cast<std::int16_t>(v.bs(176));
        style.dimclre = static_cast<std::int16_t>(v.bs(177));
        style.dimclrt = static_cast<std::int16_t>(v.bs(178));
    } else {
        keepText(style, 3, d.readTV()); // DIMPOST
        keepText(style, 4, d.readTV()); // DIMAPOST
        v.scaleToTolerance();
        // DIMTOL, DIMLIM, DIMTIH, DIMTOH, DIMSE1, DIMSE2.
        for (std::int16_t code = 71; code <= 76; ++code)
            v.bit(code);
        style.dimtad = static_cast<std::int16_t>(v.bs(77));
        v.bs(78); // DIMZIN
        v.bs(79); // DIMAZIN
        style.dimtxt = v.bd(140);
        v.centreToGap();
        v.bd(148);  // DIMALTRND
        v.bit(170); // DIMALT
        v.bs(171);  // DIMALTD
        for (const std::int16_t code : {172, 173, 174, 175})
            v.bit(code); // DIMTOFL, DIMSAH, DIMTIX, DIMSOXD
        style.dimclrd = static_cast<std::int16_t>(v.colour(176, streams.version));
        style.dimclre = static_cast<std::int16_t>(v.colour(177, streams.version));
        style.dimclrt = static_cast<std::int16_t>(v.colour(178, streams.version));
        // DIMADEC, DIMDEC, DIMTDEC, DIMALTU, DIMALTTD, DIMAUNIT, DIMFRAC,
        // DIMLUNIT, DIMDSEP, DIMTMOVE, DIMJUST.
        for (const std::int16_t code : {179, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280})
            v.bs(code);
        v.bit(281); // DIMSD1
        v.bit(282); // DIMSD2
        // DIMTOLJ, DIMTZIN, DIMALTZ, DIMALTTZ.
        for (const std::int16_t code : {283, 284, 285, 286})
            v.bs(code);
        v.bit(288); // DIMUPT
        v.bs(289);  // DIMATFIT
        v.bs(371);  // DIMLWD
        v.bs(372);  // DIMLWE
    }
    // The data that follows is not used.
    if (!d.ok())
        return false;
    skipXrefBlock(streams);
    const int referenceCount = dwgIsR2000OrLater(streams.version) ? 5 : 1;
    for (std::int16_t code = 340; code < 340 + referenceCount; ++code)
        if (const DwgHandle handle = streams.readHandle(); handle != 0)
            style.references.push_back({code, handle});
    // A style whose references cannot be read keeps its variables.
    if (!streams.handles.ok())
        style.references.clear();
    return true;
}

bool decodeDwgTextStyle(DwgObjectStreams& streams, DwgTextStyle& style)
{
    DwgBitReader& d = streams.data;
    readEntry(d, style.entry);
    // The shape-file bit comes first: the unnamed entries of shape files
    // have it, their DXF twins write flag 1.
    style.shapeFile = d.readBit() == 1;
    style.vertical = d.readBit() == 1;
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
    // A text element's shape number is where its text begins in the strings
    // area after the dashes.
    std::vector<std::size_t> textStarts;
    for (int i = 0; i < count; ++i) {
        linetype.dashes.push_back(d.readBD());
        DwgLinetypeElement element;
        element.dash = static_cast<std::size_t>(i);
        const auto shape = static_cast<std::uint16_t>(d.readBS());
        element.offset = d.read2RD();
        element.scale = d.readBD();
        element.rotation = d.readBD();
        // Only the bits DXF gives: the file's writer leaves the others out of
        // a DXF file of the same drawing.
        element.flags = static_cast<std::int16_t>(d.readBS() & 7);
        if (element.flags == 0)
            continue;
        if (element.flags & 2)
            textStarts.push_back(shape);
        else
            element.shape = static_cast<std::int16_t>(shape);
        linetype.elements.push_back(std::move(element));
    }
    if (!d.ok())
        return false;
    // A linetype whose texts or styles cannot be read keeps its dashes.
    if (!readElementTexts(streams, linetype, textStarts) || !readElementStyles(streams, linetype))
        linetype.elements.clear();
    return true;
}

bool decodeDwgAppId(DwgObjectStreams& streams, DwgAppId& application)
{
    readEntry(streams.data, application.entry);
    return streams.data.ok();
}

bool decodeDwgVportEntry(DwgObjectStreams& streams, DwgVportEntry& viewport)
{
    DwgBitReader& d = streams.data;
    const bool r2000 = dwgIsR2000OrLater(streams.version);
    DwgVportEntry& v = viewport;
    readEntry(d, v.entry);
    v.height = d.readBD();
    v.width = d.readBD();
    v.centre = d.read2RD();
    v.target = d.read3BD();
    v.direction = d.read3BD();
    v.twist = d.readBD();
    v.lensLength = d.readBD();
    v.frontClip = d.readBD();
    v.backClip = d.readBD();
    // Perspective, front clip, back clip, and front clip at the eye, which
    // DXF turns round (16: not at the eye).
    for (const std::uint8_t bit : {1, 2, 4})
        v.viewMode |= d.readBit() == 1 ? bit : 0;
    v.viewMode |= d.readBit() == 1 ? 0 : 16;
    if (r2000)
        v.renderMode = d.readRC();
    v.lowerLeft = d.read2RD();
    v.upperRight = d.read2RD();
    if (d.readBit() == 1)
        v.viewMode |= 8; // UCSFOLLOW
    v.circleSides = static_cast<std::int16_t>(d.readBS());
    v.fastZoom = d.readBit() == 1;
    v.ucsIcon = static_cast<std::uint8_t>(d.readBits(2));
    v.gridOn = d.readBit() == 1;
    v.gridSpacing = d.read2RD();
    v.snapOn = d.readBit() == 1;
    v.snapStyle = d.readBit() == 1;
    v.snapIsoPair = static_cast<std::int16_t>(d.readBS());
    v.snapRotation = d.readBD();
    v.snapBase = d.read2RD();
    v.snapSpacing = d.read2RD();
    if (r2000) {
        d.readBit(); // no DXF group
        v.ucsPerViewport = d.readBit() == 1;
        v.ucsOrigin = d.read3BD();
        v.ucsXAxis = d.read3BD();
        v.ucsYAxis = d.read3BD();
        v.ucsElevation = d.readBD();
        v.orthographicType = static_cast<std::int16_t>(d.readBS());
    }
    // Its data ends where its handles begin, but for a byte's padding.
    return d.ok() && d.bitsLeft() < 8;
}

bool decodeDwgView(DwgObjectStreams& streams, DwgView& view)
{
    DwgBitReader& d = streams.data;
    const bool r2000 = dwgIsR2000OrLater(streams.version);
    readEntry(d, view.entry);
    view.height = d.readBD();
    view.width = d.readBD();
    view.centre = d.read2RD();
    view.target = d.read3BD();
    view.direction = d.read3BD();
    view.twist = d.readBD();
    view.lensLength = d.readBD();
    view.frontClip = d.readBD();
    view.backClip = d.readBD();
    view.viewMode = static_cast<std::uint8_t>(d.readBits(4));
    if (r2000)
        view.renderMode = d.readRC();
    view.paperSpace = d.readBit() == 1;
    if (r2000) {
        view.hasUcs = d.readBit() == 1;
        if (view.hasUcs) {
            view.ucsOrigin = d.read3BD();
            view.ucsXAxis = d.read3BD();
            view.ucsYAxis = d.read3BD();
            view.ucsElevation = d.readBD();
            view.orthographicType = d.readBS();
        }
    }
    // Its data ends where its handles begin, but for a byte's padding.
    if (!d.ok() || d.bitsLeft() >= 8)
        return false;
    skipXrefBlock(streams);
    if (view.hasUcs) {
        view.baseUcs = streams.readHandle();
        view.namedUcs = streams.readHandle();
    }
    return streams.ok();
}

bool decodeDwgUcs(DwgObjectStreams& streams, DwgUcs& ucs)
{
    DwgBitReader& d = streams.data;
    const bool r2000 = dwgIsR2000OrLater(streams.version);
    readEntry(d, ucs.entry);
    ucs.origin = d.read3BD();
    ucs.xAxis = d.read3BD();
    ucs.yAxis = d.read3BD();
    if (r2000) {
        ucs.elevation = d.readBD();
        ucs.orthographicViewType = d.readBS();
        d.readBS(); // orthographic type
    }
    if (!d.ok() || d.bitsLeft() >= 8)
        return false;
    skipXrefBlock(streams);
    if (r2000)
        ucs.baseUcs = streams.readHandle();
    return streams.ok();
}
