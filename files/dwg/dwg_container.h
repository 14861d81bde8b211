#pragma once

#include "dwg_version.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a container of one release hands to the common section readers: the
// header variables, classes and object map sections as stored (sentinels
// included), and the bytes the object map's offsets point into.
struct DwgContainerSections {
    int codePage = 0;
    std::vector<uint8_t> header;
    std::vector<uint8_t> classes;
    std::vector<uint8_t> objectMap;
    std::vector<uint8_t> objectData;
    // The template section (description and $MEASUREMENT); empty when the
    // file has none.
    std::vector<uint8_t> templateSection;
    // The drawing properties section of R2004 (empty when the file has
    // none); summaryInfoDamaged when it is listed but its pages do not
    // assemble.
    std::vector<uint8_t> summaryInfo;
    bool summaryInfoDamaged = false;
    // A partial read found no section map, or not every page of the
    // drawing properties section it lists: they are unknown.
    bool summaryInfoNotFound = false;
    // The object map lost its end with the file's end: its pages before
    // the cut are in objectMap.
    bool objectMapCut = false;
    // A read of what survives in a file whose maps are lost or damaged
    // (R2004): whether the file lost its end, the parts the container could
    // not read ("page map", "section map"); the header, classes and object
    // map sections are empty when they were lost.
    bool partial = false;
    bool cut = false;
    // The objects section of a partial read is known to lack its end.
    bool objectDataShort = false;
    // Where a walk over the objects begins when the object map is lost or
    // cut (R13 to R2000: the first object after the classes section; 0
    // when a cut map's file shows none).
    std::size_t objectScanStart = 0;
    std::vector<std::string> lostParts;
    // Why the container could not be read (empty when it was); after a
    // partial read, why it was not read whole.
    std::string failure;
};

// "the file ends at byte N, before its <what>", for a file cut short.
std::string dwgCutFailure(std::size_t fileSize, const char* what);
