#pragma once

#include "dwg_object_framing.h"
#include "dwg_objects.h"

#include <cstdint>
#include <vector>

// What the common data of an object says about the references that follow
// it in the handle stream.
struct DwgCommonLinks {
    int32_t reactorCount = 0;
    bool hasExtensionDictionary = true;
    // entities only
    bool hasColorBook = false;
    bool hasPlotStyle = false;
    bool linetypeByHandle = false;
};

// What the common data of any object gives after its owner: its reactors
// and its extension dictionary (0 for none).
struct DwgCommonReferences {
    std::vector<DwgHandle> reactors;
    DwgHandle extensionDictionary = 0;
};

// Reads the common entity data that follows the frame, then its references
// at the start of the handle stream (owner, reactors, dictionary, layer,
// linetype, chain links, plot style). False on any read past the data.
bool readDwgEntityCommon(DwgObjectStreams& streams, DwgEntityCommon& common, DwgCommonReferences& references);

// The same for a non-graphical object: reactor count and dictionary flag,
// then owner, reactors and dictionary from the handle stream.
bool readDwgObjectCommon(DwgObjectStreams& streams, DwgHandle& owner, DwgCommonReferences& references);

// The colour index of a CMC colour: the index up to R2000; from R2004 on
// taken from the colour value (256 by layer, 0 by block, the nearest
// palette index of a true colour).
int16_t dwgColorIndex(const DwgColor& color, DwgVersion version);
// The palette index (1 to 255) nearest to a 0xRRGGBB colour.
int16_t dwgNearestColorIndex(uint32_t rgb);

// The DXF lineweight (hundredths of a millimetre, -1 by layer, -2 by block,
// -3 default) of a DWG lineweight index; -3 for an index without one.
int16_t dwgLineweightFromIndex(unsigned index);
