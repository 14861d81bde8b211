/*
 * Reads the part that entities and other objects have in common, and turns stored lineweights and
 * colours into the drawing's values. readDwgEntityCommon first takes flags and counts from the
 * data, noting in DwgCommonLinks which references to expect, and then reads those handles in the
 * order the version lays down. The fields carry no labels, so a read left out or moved shifts all
 * that follow. readDwgObjectCommon does the same for objects that are not entities, and both share
 * readReactorsAndDictionary.
 */
#include "dwg_common_entity.h"

#include "color_palette.h"

int16_t dwgLineweightFromIndex(unsigned index)
{
    // Weights in hundredths of a millimetre for indices 0 to 23: index 7 gives 25, which is 0.25
    // mm.
    static const int16_t weights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                      53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (index < sizeof weights / sizeof weights[0])
        return weights[index];
    // -1 stands for by layer, -2 for by block and -3 for the default weight, which also takes in
    // unassigned indices such as 24.
    switch (index) {
    case 29: return -1;
    case 30: return -2;
    default: return -3;
    }
}

int16_t dwgNearestColorIndex(uint32_t rgb)
{
    const int red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    int best = 1;
    long bestDistance = -1;
    // Index 0 means by block and is no colour to match, so the search starts at 1. Only a strictly
    // smaller distance replaces the best, so the lower index wins a tie.
    for (int index = 1; index < 256; ++index) {
        const long dr = colorPalette[index][0] - red;
        const long dg = colorPalette[index][1] - green;
        const long db = colorPalette[index][2] - blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return static_cast<int16_t>(best);
}

int16_t dwgColorIndex(const DwgColor& color, DwgVersion version)
{
    if (!dwgIsR2004OrLater(version))
        return color.index;
    // From R2004 on the index field stays 0 and the value says how the
    // colour is given: by layer, by block, as RGB or as an index.
    switch (color.rgb >> 24) {
    case 0xC0: return 256;
    case 0xC1: return 0;
    case 0xC2: return dwgNearestColorIndex(color.rgb & 0xFFFFFF);
    case 0xC3: return static_cast<int16_t>(color.rgb & 0xFF);
    default: return color.index;
    }
}

namespace {

// The colour of an entity. Up to R2000 an index; from R2004 on an index in
// the low bits with flags above it: 0x8000 an RGB value follows, unless
// 0x4000 says the colour is a colour-book entry referred to in the handle
// stream; 0x2000 a transparency follows.
void readEntityColor(DwgBitReader& data, DwgVersion version, DwgEntityCommon& common, bool& hasColorBook)
{
    const auto value = static_cast<uint16_t>(data.readBS());
    hasColorBook = false;
    if (!dwgIsR2004OrLater(version)) {
        common.colorIndex = static_cast<int16_t>(value);
        return;
    }
    // Nine bits hold 0 to 256, with 256 for by layer. A value of 0x8007 gives index 7 with an RGB
    // value to follow.
    common.colorIndex = static_cast<int16_t>(value & 0x1FF);
    hasColorBook = (value & 0x4000) != 0;
    if ((value & 0x8000) && !hasColorBook) {
        common.hasRgb = true;
        common.rgb = static_cast<uint32_t>(data.readBL()) & 0xFFFFFF;
    }
    if (value & 0x2000) {
        common.hasTransparency = true;
        common.transparency = static_cast<uint32_t>(data.readBL());
    }
}

// The reactors and the extension dictionary; the count was read from the
// data, so it is checked against the handle stream before the loop runs.
bool readReactorsAndDictionary(DwgObjectStreams& streams, const DwgCommonLinks& links,
                               DwgCommonReferences& references)
{
    references = DwgCommonReferences{};
    // A handle takes at least one byte, so with 80 bits left 10 reactors pass and 11 are refused.
    // The test stands before reserve, so a damaged count cannot ask for a huge allocation.
    if (links.reactorCount < 0 || static_cast<std::size_t>(links.reactorCount) > streams.handles.bitsLeft() / 8)
        return false;
    references.reactors.reserve(static_cast<std::size_t>(links.reactorCount));
    for (int32_t i = 0; i < links.reactorCount; ++i)
        references.reactors.push_back(streams.readHandle());
    if (links.hasExtensionDictionary)
        references.extensionDictionary = streams.readHandle();
    return streams.ok();
}

} // namespace

bool readDwgEntityCommon(DwgObjectStreams& streams, DwgEntityCommon& common, DwgCommonReferences& references)
{
    DwgBitReader& data = streams.data;
    const DwgVersion version = streams.version;
    const bool r2000 = dwgIsR2000OrLater(version);
    const bool r2004 = dwgIsR2004OrLater(version);

    DwgCommonLinks links;
    common = DwgEntityCommon{};
    common.entityMode = data.readBits2();
    links.reactorCount = data.readBL();
    // The bit marks a missing dictionary, so 0 means that its handle follows.
    if (r2004)
        links.hasExtensionDictionary = data.readBit() == 0;
    bool byLayerLinetype = true;
    if (!r2000)
        byLayerLinetype = data.readBit() == 1;
    common.noLinks = r2004 ? true : data.readBit() == 1;

    readEntityColor(data, version, common, links.hasColorBook);
    common.linetypeScale = data.readBD();
    if (r2000) {
        common.linetypeFlags = data.readBits2();
        links.linetypeByHandle = common.linetypeFlags == 3;
        // Two bits again, where 3 says that a plot style handle is stored.
        links.hasPlotStyle = data.readBits2() == 3;
    } else {
        // The older single bit is put in the terms of the R2000 flags: 0 for by layer, 3 for a
        // linetype given by handle.
        common.linetypeFlags = byLayerLinetype ? 0 : 3;
        links.linetypeByHandle = !byLayerLinetype;
    }
    common.invisibility = data.readBS();
    common.lineweight = r2000 ? dwgLineweightFromIndex(data.readRC()) : -1;
    // Checked before the handles, since these flags and counts decide which of them are read.
    if (!data.ok())
        return false;

    // Only mode 0 stores an owner handle; in the other modes common.owner keeps its initial value.
    if (common.entityMode == 0)
        common.owner = streams.readHandle();
    if (!readReactorsAndDictionary(streams, links, references))
        return false;
    // Before R2000 the layer and linetype come ahead of the chain links, from R2000 on after them,
    // hence the two separate blocks.
    if (!r2000) {
        common.layer = streams.readHandle();
        if (links.linetypeByHandle)
            common.linetype = streams.readHandle();
    }
    if (!r2004 && !common.noLinks) {
        common.previousEntity = streams.readHandle();
        common.nextEntity = streams.readHandle();
    }
    if (links.hasColorBook)
        common.colorBook = streams.readHandle();
    if (r2000) {
        common.layer = streams.readHandle();
        if (links.linetypeByHandle)
            common.linetype = streams.readHandle();
        // Read and dropped, so that the handle stream stands just past the common part.
        if (links.hasPlotStyle)
            streams.readHandle();
    }
    return streams.ok();
}

bool readDwgObjectCommon(DwgObjectStreams& streams, DwgHandle& owner, DwgCommonReferences& references)
{
    DwgCommonLinks links;
    links.reactorCount = streams.data.readBL();
    if (dwgIsR2004OrLater(streams.version))
        links.hasExtensionDictionary = streams.data.readBit() == 0;
    if (!streams.data.ok())
        return false;
    // An object has no entity mode, so its owner is read in every case, ahead of the reactors.
    owner = streams.readHandle();
    return readReactorsAndDictionary(streams, links, references);
}
