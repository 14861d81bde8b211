#pragma once

#include "dwg_bit_reader.h"
#include "dwg_summary_info.h"
#include "dwg_version.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DxfTextDecoder;

// Type codes of the objects the import looks at. Codes 500 and above are
// defined by the file's classes; an object of such a class whose DXF name
// is one of the names below gets the fixed code as its resolvedType.
enum DwgObjectType : int {
    DwgTypeText = 1,
    DwgTypeAttrib = 2,
    DwgTypeAttdef = 3,
    DwgTypeBlock = 4,
    DwgTypeEndblk = 5,
    DwgTypeSeqend = 6,
    DwgTypeInsert = 7,
    DwgTypeMinsert = 8,
    DwgTypeVertex2d = 10,
    DwgTypeVertex3d = 11,
    DwgTypeVertexMesh = 12,
    DwgTypeVertexPface = 13,
    DwgTypeVertexPfaceFace = 14,
    DwgTypePolyline2d = 15,
    DwgTypePolyline3d = 16,
    DwgTypeArc = 17,
    DwgTypeCircle = 18,
    DwgTypeLine = 19,
    DwgTypeDimensionOrdinate = 20,
    DwgTypeDimensionLinear = 21,
    DwgTypeDimensionAligned = 22,
    DwgTypeDimensionAngular3Pt = 23,
    DwgTypeDimensionAngular2Line = 24,
    DwgTypeDimensionRadius = 25,
    DwgTypeDimensionDiameter = 26,
    DwgTypePoint = 27,
    DwgTypeFace3d = 28,
    DwgTypePolylinePface = 29,
    DwgTypePolylineMesh = 30,
    DwgTypeSolid = 31,
    DwgTypeTrace = 32,
    DwgTypeViewport = 34,
    DwgTypeEllipse = 35,
    DwgTypeSpline = 36,
    DwgTypeRegion = 37,
    DwgType3dSolid = 38,
    DwgTypeBody = 39,
    DwgTypeRay = 40,
    DwgTypeXline = 41,
    DwgTypeLeader = 45,
    DwgTypeTolerance = 46,
    DwgTypeMline = 47,
    DwgTypeDictionary = 42,
    DwgTypeMText = 44,
    DwgTypeBlockControl = 48,
    DwgTypeBlockHeader = 49,
    DwgTypeLayerControl = 50,
    DwgTypeLayer = 51,
    DwgTypeStyleControl = 52,
    DwgTypeStyle = 53,
    DwgTypeLinetypeControl = 56,
    DwgTypeLinetype = 57,
    DwgTypeView = 61,
    DwgTypeUcs = 63,
    DwgTypeVport = 65,
    DwgTypeAppId = 67,
    DwgTypeDimStyleControl = 68,
    DwgTypeDimStyle = 69,
    DwgTypeGroup = 72,
    DwgTypeMlineStyle = 73,
    DwgTypeOle2Frame = 74,
    DwgTypeLwPolyline = 77,
    DwgTypeHatch = 78,
    DwgTypeXRecord = 79,
    DwgTypePlaceholder = 80,
    DwgTypeLayout = 82,
    DwgTypeProxyEntity = 498,
    DwgTypeProxyObject = 499,
    DwgTypeFirstClass = 500,
    // Class-defined types without a fixed code, given one above every class
    // number (a class number is 16 bits).
    DwgTypeImage = 0x10000,
    DwgTypeImageDef = 0x10001,
    DwgTypeDbColor = 0x10002,
    DwgTypeWipeout = 0x10003,
    DwgTypeLight = 0x10004,
    DwgTypeMesh = 0x10005,
    DwgTypeSortTable = 0x10006,
    DwgTypeDictionaryWithDefault = 0x10007,
    DwgTypeDictionaryVariable = 0x10008,
    DwgTypeScale = 0x10009,
    DwgTypeMLeaderStyle = 0x1000A,
    DwgTypeVisualStyle = 0x1000B,
    DwgTypeMaterial = 0x1000C,
};

// One entry of the CLASSES section.
struct DwgClass {
    int number = 0;            // the type code of its objects (500 and up)
    int proxyFlags = 0;
    std::string appName;
    std::string cppName;
    std::string dxfName;
    bool wasZombie = false;
    int itemClassId = 0;       // 0x1F2: its objects are entities; 0x1F3: non-graphical
    // R2004 and newer
    int32_t instanceCount = 0;
    int32_t dwgVersion = 0;
    int32_t maintenanceVersion = 0;

    bool isEntity() const { return itemClassId == 0x1F2; }
};

// One object of the object map.
struct DwgObjectEntry {
    uint64_t handle = 0;
    int type = 0;              // the type code as stored
    int resolvedType = 0;      // fixed code, also for class objects of a known DXF name
    bool entity = false;       // graphical object (by fixed type or by its class)
    std::size_t start = 0;     // byte offset of its size field in objectData()
    std::size_t offset = 0;    // byte offset of its data (after the size field)
    std::size_t size = 0;      // size of its data in bytes, CRC not included
};

// One value of a header variable as a DXF file writes it: its group code
// and the number, or the text for a text code (below 10).
struct DwgHeaderPair {
    int16_t code = 0;
    double number = 0.0;
    std::wstring text;
    uint64_t arrowBlock = 0; // an arrow's block, whose name becomes the text
};

// A header variable a save writes back, by its DXF name.
struct DwgHeaderVariable {
    std::string name;
    std::vector<DwgHeaderPair> pairs;
};

// The handles the header variables give for the import.
struct DwgHeaderHandles {
    uint64_t currentLayer = 0;
    uint64_t currentTextStyle = 0;
    uint64_t currentLinetype = 0;
    uint64_t currentDimStyle = 0;
    uint64_t blockControl = 0;
    uint64_t layerControl = 0;
    uint64_t styleControl = 0;
    uint64_t linetypeControl = 0;
    uint64_t viewControl = 0;
    uint64_t ucsControl = 0;
    uint64_t vportControl = 0;
    uint64_t appIdControl = 0;
    uint64_t dimStyleControl = 0;
    uint64_t namedObjectsDictionary = 0;
    uint64_t paperSpaceBlock = 0;
    uint64_t modelSpaceBlock = 0;
    // The header values a drawing keeps; -1 for INSUNITS before R2000 and
    // for MEASUREMENT when the file has no template section.
    int32_t pdMode = 0;
    double ltScale = 1.0;
    int32_t insUnits = -1;
    int32_t measurement = -1;
    // The other values a save writes back, in DXF header order.
    std::vector<DwgHeaderVariable> variables;
};

// The container of a DWG file of release R13 to R2004: its version, code
// page, header handles, classes and object map, and the bits of each object.
// Decoding the objects themselves is left to the caller.
class DwgFile {
public:
    DwgFile();
    ~DwgFile();
    DwgFile(DwgFile&&) noexcept;
    DwgFile& operator=(DwgFile&&) noexcept;
    DwgFile(const DwgFile&) = delete;
    DwgFile& operator=(const DwgFile&) = delete;

    // Decodes the container of the whole file in bytes. version() is set from
    // the version string before anything else, so it is known after a
    // failure too. False for releases other than R13 to R2004 and for any
    // damage to the container: header, classes, object map, or an object
    // that lies outside the data. An R2004 file whose page map or section
    // map is lost or damaged opens with what its surviving pages hold, when
    // they hold an object, and names what it went without in lostParts.
    bool open(std::vector<uint8_t> bytes);
    // Reads the file and opens it; false when it cannot be read.
    bool openFile(const std::string& path);

    DwgVersion version() const;
    // Why open failed ("the file ends at byte 1200, before its page map");
    // empty after a success or for a release it does not decode.
    const std::string& failure() const;
    // The size of the file opened; the objects of the object map that lie
    // outside the data (a file cut short), which open passed over; whether
    // the object map itself was cut, losing the objects it listed after.
    std::size_t fileSize() const;
    std::size_t lostObjects() const;
    bool objectMapCut() const;
    // The parts of a file read in part that could not be read, each with a
    // count: "page map cut off where the file ends, at byte 1200", "header
    // section (damaged)", ("objects (damaged)", 3) ...
    const std::vector<std::pair<std::string, std::size_t>>& lostParts() const;
    // The import's version code (dwgVersionCode).
    int versionCode() const;
    // The code page number of the file header, and the decoder for its TV
    // strings (ANSI_1252 when the number is unknown).
    int codePage() const;
    const DxfTextDecoder& textDecoder() const;

    const DwgHeaderHandles& headerHandles() const;
    // The drawing properties of an R2004 file's own section; empty for
    // older releases (theirs are an object) and when the section is missing
    // or damaged ("drawing properties (damaged)" in lostParts).
    const DwgSummaryInfo& summaryInfo() const;
    // An R2004 file read in part whose drawing properties section could
    // not be found (no section map, or pages of the section lost): its
    // properties are unknown, and summaryInfo is empty.
    bool summaryInfoNotFound() const;
    const std::vector<DwgClass>& classes() const;
    // The class of a type code of 500 or more; null when there is none.
    const DwgClass* classOfType(int type) const;

    // The objects in object-map order (ascending handles).
    const std::vector<DwgObjectEntry>& objects() const;
    const DwgObjectEntry* findObject(uint64_t handle) const;
    // The DXF-style name of an object's type: "LINE", "BLOCK_HEADER", a
    // class's DXF name ...; "" when unknown.
    std::string_view typeName(const DwgObjectEntry& entry) const;

    // A reader over one object's data, positioned at its first bit (the type
    // code), limited to its size, with the file's version and text decoder.
    DwgBitReader objectReader(const DwgObjectEntry& entry) const;
    // Whether the CRC stored after an object's data matches it.
    bool objectCrcMatches(const DwgObjectEntry& entry) const;

    // The bytes the object offsets refer to: the file itself up to R2000,
    // the decompressed objects section for R2004.
    const std::vector<uint8_t>& objectData() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A file header's code page number as $DWGCODEPAGE spells it ("ANSI_1252");
// "" for a number that names none.
const char* dwgCodePageName(int number);

// The name of a fixed DWG type code ("LINE", "LAYER" ...); "" when the code
// is not one.
std::string_view dwgFixedTypeName(int type);
// The DXF table of a table record's type ("DIMSTYLE", "BLOCK_RECORD" ...);
// "" for another type.
std::string_view dwgTableOfRecordType(int type);
inline bool dwgIsTableRecordType(int type)
{
    return !dwgTableOfRecordType(type).empty();
}
// The fixed type code of a DXF class name ("LWPOLYLINE" → 77); 0 when none.
int dwgFixedTypeOfClassName(std::string_view dxfName);
// Whether a fixed type code is a graphical object.
bool dwgFixedTypeIsEntity(int type);
