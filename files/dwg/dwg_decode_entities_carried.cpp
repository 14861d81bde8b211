/*
 * Decodes entities whose content is largely carried along as lists or raw bytes: multilines,
 * modeler geometry, wipeouts, OLE frames, lights and meshes, and the name of a multiline style.
 * The recurring pattern is a count from the data stream, a check that the unread bits could hold
 * that many items, and only then the allocation and the reads. The helpers in the unnamed
 * namespace do this for parameter lists and integer lists. Only the multiline goes on to the
 * handle stream, for its style.
 */
#include "dwg_decode_entities.h"

namespace {

// The fewest bits a value can take: a BS, BL or BD two, a 3BD six.
constexpr std::size_t kMinBitsNumber = 2;
constexpr std::size_t kMinBits3BD = 6;

// A count read from the file sizes a list: it must be one the rest of the
// data can still hold.
bool countFits(const DwgBitReader& d, int64_t count, std::size_t bitsEach)
{
    // The sign is tested before the count is passed on. The 64-bit parameter lets callers hand in
    // a product without it wrapping first.
    return d.ok() && count >= 0 && dwgCountFits(d, count, bitsEach);
}

// One element's parameter list of an MLINE vertex: its count, then the values.
bool readMlineParameters(DwgBitReader& d, DwgMline& mline)
{
    const std::int16_t count = d.readBS();
    if (!countFits(d, count, kMinBitsNumber))
        return false;
    // The lists of a multiline share two flat vectors, so an empty list must still record its 0.
    // Lists of 2, 0 and 3 values give the counts 2, 0, 3 and five parameters in a row.
    mline.parameterCounts.push_back(count);
    for (std::int16_t i = 0; i < count; ++i)
        mline.parameters.push_back(d.readBD());
    return d.ok();
}

// A list of BL values, its length first.
bool readLongs(DwgBitReader& d, std::vector<std::int32_t>& values, int perItem)
{
    const int32_t count = d.readBL();
    // Multiplied in 64 bits: a count of 2,000,000,000 with two values per item is 4,000,000,000,
    // more than 32 signed bits hold. On success the vector has count times perItem entries, so 3
    // items of 2 give 6.
    if (!countFits(d, static_cast<int64_t>(count) * perItem, kMinBitsNumber))
        return false;
    values.resize(static_cast<std::size_t>(count) * perItem);
    for (std::int32_t& value : values)
        value = d.readBL();
    return d.ok();
}

} // namespace

bool decodeDwgMline(DwgObjectStreams& streams, DwgEntityCommon& common, DwgMline& mline)
{
    DwgBitReader& d = streams.data;
    mline.scale = d.readBD();
    mline.justification = d.readRC();
    mline.basePoint = d.read3BD();
    common.extrusion = d.read3BD();
    mline.flags = d.readBS();
    mline.linesInStyle = d.readRC();
    const std::int16_t vertexCount = d.readBS();
    // The least a vertex can take is three 3BD and, for each line of the style, the counts of two
    // empty lists. With 2 lines that is 18 + 8 = 26 bits, so 10 vertices need 260.
    const std::size_t perVertex = 3 * kMinBits3BD + mline.linesInStyle * 2 * kMinBitsNumber;
    if (!countFits(d, vertexCount, perVertex))
        return false;
    mline.vertices.reserve(static_cast<std::size_t>(vertexCount));
    for (std::int16_t i = 0; i < vertexCount; ++i) {
        DwgMlineVertex vertex;
        vertex.point = d.read3BD();
        vertex.direction = d.read3BD();
        vertex.miter = d.read3BD();
        mline.vertices.push_back(vertex);
        // Two lists are read per line, so the lists of vertex v and line n start at entry (v *
        // linesInStyle + n) * 2 of parameterCounts; with 2 lines, vertex 1 starts at entry 4.
        for (int line = 0; line < mline.linesInStyle; ++line)
            if (!readMlineParameters(d, mline) || !readMlineParameters(d, mline))
                return false;
    }
    if (!d.ok())
        return false;
    mline.style = streams.readHandle();
    return streams.ok();
}

bool decodeDwgMlineStyle(DwgObjectStreams& streams, DwgMlineStyle& style)
{
    // Only the name is taken; whatever follows it in the object stays unread.
    style.name = streams.data.readTV();
    return streams.data.ok();
}

bool decodeDwgModelerGeometry(DwgObjectStreams& streams, DwgModelerGeometry& geometry)
{
    DwgBitReader& d = streams.data;
    geometry.empty = d.readBit() == 1;
    // An empty body has nothing after this bit that is needed, so it succeeds with no text added.
    if (geometry.empty)
        return d.ok();
    d.readBit(); // not used
    // Version 1 is the SAT text in blocks, ended by an empty one; version 2
    // is binary data that a DXF of this release cannot hold.
    if (d.readBS() != 1)
        return false;
    for (;;) {
        const int32_t size = d.readBL();
        // Comes before the test for zero because it also checks the stream: a size from a failed
        // read must not pass for the closing block. Blocks of 4096, 100 and 0 bytes leave 4196
        // bytes in sat.
        if (!countFits(d, size, 8))
            return false;
        if (size == 0)
            return true;
        // The old length is kept as an offset, since the resize may move the buffer; the address
        // is formed only afterwards. The bytes are appended just as stored.
        const std::size_t start = geometry.sat.size();
        geometry.sat.resize(start + static_cast<std::size_t>(size));
        if (!d.readBytes(static_cast<std::size_t>(size), reinterpret_cast<uint8_t*>(geometry.sat.data() + start)))
            return false;
    }
}

bool decodeDwgWipeout(DwgObjectStreams& streams, DwgWipeout& wipeout)
{
    DwgBitReader& d = streams.data;
    wipeout.classVersion = d.readBL();
    wipeout.insertion = d.read3BD();
    wipeout.uVector = d.read3BD();
    wipeout.vVector = d.read3BD();
    wipeout.size = d.read2RD();
    wipeout.displayFlags = d.readBS();
    wipeout.clipping = d.readBit() == 1;
    wipeout.brightness = d.readRC();
    wipeout.contrast = d.readRC();
    wipeout.fade = d.readRC();
    wipeout.clipType = d.readBS();
    if (wipeout.clipType == 1) {
        // Type 1 stores two points with no count before them. The braces matter: they guarantee
        // that the first point is read before the second.
        wipeout.clip = {d.read2RD(), d.read2RD()};
    } else {
        const int32_t count = d.readBL();
        // A point is two raw doubles of 64 bits, so 4 points need 512 bits.
        if (!countFits(d, count, 128))
            return false;
        wipeout.clip.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            wipeout.clip.push_back(d.read2RD());
    }
    return d.ok();
}

bool decodeDwgOleFrame(DwgObjectStreams& streams, DwgOleFrame& frame)
{
    DwgBitReader& d = streams.data;
    const bool r2000 = dwgIsR2000OrLater(streams.version);
    frame.type = d.readBS();
    // R2000 and later add one field before the data and one after it, so both version tests must
    // stay in step with the layout.
    if (r2000)
        frame.tileMode = d.readBS();
    const int32_t size = d.readBL();
    if (!countFits(d, size, 8))
        return false;
    frame.data.resize(static_cast<std::size_t>(size));
    if (!d.readBytes(frame.data.size(), reinterpret_cast<uint8_t*>(frame.data.data())))
        return false;
    if (r2000)
        frame.lockAspect = d.readRC();
    return d.ok();
}

bool decodeDwgLight(DwgObjectStreams& streams, DwgLight& light)
{
    DwgBitReader& d = streams.data;
    light.classVersion = d.readBL();
    light.name = d.readTV();
    light.type = d.readBL();
    light.on = d.readBit() == 1;
    // R2004 keeps an index colour in the low byte of the colour value.
    const DwgColor color = d.readCMC();
    // A top byte of C3 marks an index: 0xC3000005 gives colour 5. Otherwise the index that readCMC
    // delivered is used.
    light.colorIndex = (color.rgb >> 24) == 0xC3 ? static_cast<std::int16_t>(color.rgb & 0xFF) : color.index;
    light.hasRgb = color.hasRgb;
    // The mask drops the marker byte, so 0xC2FF8000 becomes 0xFF8000. It is filled in whatever
    // hasRgb says, so hasRgb has to be consulted before using it.
    light.rgb = color.rgb & 0xFFFFFF;
    light.plotGlyph = d.readBit() == 1;
    light.intensity = d.readBD();
    light.position = d.read3BD();
    light.target = d.read3BD();
    light.attenuationType = d.readBL();
    light.useAttenuationLimits = d.readBit() == 1;
    light.attenuationStart = d.readBD();
    light.attenuationEnd = d.readBD();
    light.hotspotAngle = d.readBD();
    light.falloffAngle = d.readBD();
    light.castShadows = d.readBit() == 1;
    light.shadowType = d.readBL();
    light.shadowMapSize = d.readBS();
    light.shadowMapSoftness = d.readRC();
    return d.ok();
}

bool decodeDwgMesh(DwgObjectStreams& streams, DwgMesh& mesh)
{
    DwgBitReader& d = streams.data;
    mesh.version = d.readBS();
    mesh.blendCrease = d.readBit() == 1;
    mesh.subdivisionLevel = d.readBL();
    const int32_t vertexCount = d.readBL();
    if (!countFits(d, vertexCount, kMinBits3BD))
        return false;
    mesh.vertices.reserve(static_cast<std::size_t>(vertexCount));
    for (int32_t i = 0; i < vertexCount; ++i)
        mesh.vertices.push_back(d.read3BD());
    // The faces must be read before the edges, which the order of the || ensures. The face count
    // is a number of list values, not of faces, while an edge count of 12 stands for 24 values.
    if (!readLongs(d, mesh.faceList, 1) || !readLongs(d, mesh.edges, 2))
        return false;
    // The creases have a count of their own, read whatever the number of edges was.
    const int32_t creaseCount = d.readBL();
    if (!countFits(d, creaseCount, kMinBitsNumber))
        return false;
    mesh.creases.reserve(static_cast<std::size_t>(creaseCount));
    for (int32_t i = 0; i < creaseCount; ++i)
        mesh.creases.push_back(d.readBD());
    return d.ok();
}
