/*
 * Opens a DWG file and answers questions about its contents. The container reader for the release
 * splits the bytes into sections, from which open decodes classes, object map, header and
 * properties, then builds an object list and an index sorted by handle. Damage either fails the
 * open or, where the container was read in part, is recorded as a lost part. All results live in
 * one State that each open replaces, so references and pointers handed out earlier end with it.
 */
#include "dwg_file.h"

#include "dwg_container.h"
#include "dwg_r2000_container.h"
#include "dwg_r2004_container.h"
#include "dwg_sections.h"
#include "dxf_text.h"
#include "regular_file.h"
#include "utf8_text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// One row of the table below: a stored type code, its DXF-style name and whether its objects are
// graphical.
struct FixedType {
    int code;
    const char* name;
    bool entity;
};

// The codes have gaps (9, 54 and 75, for instance), so a row's position is not its code and
// lookups have to compare.
constexpr FixedType kFixedTypes[] = {
    {1, "TEXT", true},
    {2, "ATTRIB", true},
    {3, "ATTDEF", true},
    {4, "BLOCK", true},
    {5, "ENDBLK", true},
    {6, "SEQEND", true},
    {7, "INSERT", true},
    {8, "MINSERT", true},
    {10, "VERTEX_2D", true},
    {11, "VERTEX_3D", true},
    {12, "VERTEX_MESH", true},
    {13, "VERTEX_PFACE", true},
    {14, "VERTEX_PFACE_FACE", true},
    {15, "POLYLINE_2D", true},
    {16, "POLYLINE_3D", true},
    {17, "ARC", true},
    {18, "CIRCLE", true},
    {19, "LINE", true},
    {20, "DIMENSION_ORDINATE", true},
    {21, "DIMENSION_LINEAR", true},
    {22, "DIMENSION_ALIGNED", true},
    {23, "DIMENSION_ANG3PT", true},
    {24, "DIMENSION_ANG2LN", true},
    {25, "DIMENSION_RADIUS", true},
    {26, "DIMENSION_DIAMETER", true},
    {27, "POINT", true},
    {28, "3DFACE", true},
    {29, "POLYLINE_PFACE", true},
    {30, "POLYLINE_MESH", true},
    {31, "SOLID", true},
    {32, "TRACE", true},
    {33, "SHAPE", true},
    {34, "VIEWPORT", true},
    {35, "ELLIPSE", true},
    {36, "SPLINE", true},
    {37, "REGION", true},
    {38, "3DSOLID", true},
    {39, "BODY", true},
    {40, "RAY", true},
    {41, "XLINE", true},
    {42, "DICTIONARY", false},
    {43, "OLEFRAME", true},
    {44, "MTEXT", true},
    {45, "LEADER", true},
    {46, "TOLERANCE", true},
    {47, "MLINE", true},
    {48, "BLOCK_CONTROL", false},
    {49, "BLOCK_HEADER", false},
    {50, "LAYER_CONTROL", false},
    {51, "LAYER", false},
    {52, "STYLE_CONTROL", false},
    {53, "STYLE", false},
    {56, "LTYPE_CONTROL", false},
    {57, "LTYPE", false},
    {60, "VIEW_CONTROL", false},
    {61, "VIEW", false},
    {62, "UCS_CONTROL", false},
    {63, "UCS", false},
    {64, "VPORT_CONTROL", false},
    {65, "VPORT", false},
    {66, "APPID_CONTROL", false},
    {67, "APPID", false},
    {68, "DIMSTYLE_CONTROL", false},
    {69, "DIMSTYLE", false},
    {70, "VP_ENT_HDR_CONTROL", false},
    {71, "VP_ENT_HDR", false},
    {72, "GROUP", false},
    {73, "MLINESTYLE", false},
    {74, "OLE2FRAME", true},
    {76, "LONG_TRANSACTION", false},
    {77, "LWPOLYLINE", true},
    {78, "HATCH", true},
    {79, "XRECORD", false},
    {80, "ACDBPLACEHOLDER", false},
    {81, "VBA_PROJECT", false},
    {82, "LAYOUT", false},
    {498, "ACAD_PROXY_ENTITY", true},
    {499, "ACAD_PROXY_OBJECT", false},
};

// Null for a code without a row, which includes class numbers and the codes from 0x10000 up. A
// found row is static and stays valid.
const FixedType* fixedType(int code)
{
    for (const FixedType& type : kFixedTypes) {
        if (type.code == code)
            return &type;
    }
    return nullptr;
}

} // namespace

// The number is the index into the list, so the order of the names must not change: 30 gives
// "ANSI_1252". The range check covers negative numbers as well.
const char* dwgCodePageName(int number)
{
    static const char* const kNames[] = {
        "",          "ASCII",     "ISO8859-1", "ISO8859-2", "ISO8859-3", "ISO8859-4", "ISO8859-5",
        "ISO8859-6", "ISO8859-7", "ISO8859-8", "ISO8859-9", "DOS437",    "DOS850",    "DOS852",
        "DOS855",    "DOS857",    "DOS860",    "DOS861",    "DOS863",    "DOS864",    "DOS865",
        "DOS869",    "DOS932",    "MAC-ROMAN", "BIG5",      "KSC5601",   "JOHAB",     "DOS866",
        "ANSI_1250", "ANSI_1251", "ANSI_1252", "GB2312",    "ANSI_1253", "ANSI_1254", "ANSI_1255",
        "ANSI_1256", "ANSI_1257", "ANSI_874",  "ANSI_932",  "ANSI_936",  "ANSI_949",  "ANSI_950",
        "ANSI_1361", "ANSI_1200", "ANSI_1258",
    };
    if (number < 0 || number >= static_cast<int>(std::size(kNames)))
        return "";
    return kNames[number];
}

std::string_view dwgFixedTypeName(int type)
{
    const FixedType* fixed = fixedType(type);
    return fixed ? std::string_view(fixed->name) : std::string_view();
}

// Control objects and records such as VP_ENT_HDR give "", so dwgIsTableRecordType is false for
// them.
std::string_view dwgTableOfRecordType(int type)
{
    switch (type) {
    case DwgTypeBlockHeader:
        return "BLOCK_RECORD";
    case DwgTypeLayer:
        return "LAYER";
    case DwgTypeStyle:
        return "STYLE";
    case DwgTypeLinetype:
        return "LTYPE";
    case DwgTypeView:
        return "VIEW";
    case DwgTypeUcs:
        return "UCS";
    case DwgTypeVport:
        return "VPORT";
    case DwgTypeAppId:
        return "APPID";
    case DwgTypeDimStyle:
        return "DIMSTYLE";
    default:
        return "";
    }
}

// The name must match exactly, case included. 0 can stand for no match because no type in the list
// has that code.
int dwgFixedTypeOfClassName(std::string_view dxfName)
{
    static constexpr std::pair<const char*, int> kClassTypes[] = {
        {"LWPOLYLINE", DwgTypeLwPolyline},    {"HATCH", DwgTypeHatch},
        {"XRECORD", DwgTypeXRecord},          {"ACDBPLACEHOLDER", DwgTypePlaceholder},
        {"LAYOUT", DwgTypeLayout},            {"OLE2FRAME", DwgTypeOle2Frame},
        {"GROUP", DwgTypeGroup},              {"MLINESTYLE", DwgTypeMlineStyle},
        {"DICTIONARY", DwgTypeDictionary},    {"VBA_PROJECT", 81},
        {"IMAGE", DwgTypeImage},              {"IMAGEDEF", DwgTypeImageDef},
        {"DBCOLOR", DwgTypeDbColor},          {"WIPEOUT", DwgTypeWipeout},
        {"LIGHT", DwgTypeLight},              {"MESH", DwgTypeMesh},
        {"SORTENTSTABLE", DwgTypeSortTable},  {"ACDBDICTIONARYWDFLT", DwgTypeDictionaryWithDefault},
        {"DICTIONARYVAR", DwgTypeDictionaryVariable}, {"SCALE", DwgTypeScale},
        {"MLEADERSTYLE", DwgTypeMLeaderStyle},  {"VISUALSTYLE", DwgTypeVisualStyle},
        {"MATERIAL", DwgTypeMaterial},
    };
    for (const auto& [name, code] : kClassTypes) {
        if (dxfName == name)
            return code;
    }
    return 0;
}

// False for codes outside the fixed table, even for a graphical one such as DwgTypeImage; open
// therefore takes the flag of class objects from their class.
bool dwgFixedTypeIsEntity(int type)
{
    const FixedType* fixed = fixedType(type);
    return fixed && fixed->entity;
}

// Everything one open produces. It sits on the heap, so moving a DwgFile leaves the decoder and
// the object data at their addresses, and readers that objectReader has pointed at them are not
// upset by the move.
struct DwgFile::State {
    DwgVersion version = DwgVersion::Unknown;
    int codePage = 0;
    DxfTextDecoder decoder;
    DwgHeaderHandles header;
    DwgSummaryInfo summaryInfo;
    bool summaryInfoNotFound = false;
    std::vector<DwgClass> classes;
    std::vector<DwgObjectEntry> objects;
    // Positions instead of pointers, so that objects itself can keep the order of the object map.
    std::vector<std::size_t> byHandle; // indexes into objects, sorted by handle
    std::vector<uint8_t> objectData;
    std::string failure;
    std::size_t fileSize = 0;
    std::size_t lostObjects = 0;
    bool objectMapCut = false;
    std::vector<std::pair<std::string, std::size_t>> lostParts;
};

// The special members are defined here because State is complete only in this file, and unique_ptr
// needs that to destroy it. A moved-from DwgFile has no State: assign to it or open it before
// calling its accessors.
DwgFile::DwgFile() : state_(std::make_unique<State>()) {}
DwgFile::~DwgFile() = default;
DwgFile::DwgFile(DwgFile&&) noexcept = default;
DwgFile& DwgFile::operator=(DwgFile&&) noexcept = default;

// The steps depend on each other: the code page comes before any text is decoded, and the classes
// before the objects whose types they resolve.
bool DwgFile::open(std::vector<uint8_t> bytes)
{
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.version = detectDwgVersion(bytes.data(), bytes.size());
    s.fileSize = bytes.size();
    // A failure leaves nothing decoded behind but the version and the reason.
    auto fail = [this](std::string failure) {
        // The version is saved first because the next line destroys the old State. The reference s
        // dangles from then on, so a call of fail has to be returned at once.
        const DwgVersion version = state_->version;
        state_ = std::make_unique<State>();
        state_->version = version;
        state_->failure = std::move(failure);
        return false;
    };
    if (!dwgVersionDecodable(s.version)) {
        // A recognized release that is not decoded gets an empty reason, which lets a caller tell
        // it from a file that is no drawing.
        s.failure = s.version == DwgVersion::Unknown ? "it is not a DWG drawing" : "";
        return false;
    }

    DwgContainerSections sections;
    const bool located = s.version == DwgVersion::R2004 ? readR2004Container(bytes, sections)
                                                        : readR2000Container(bytes, sections);
    if (!located)
        return fail(sections.failure);

    s.codePage = sections.codePage;
    // The sections below are decoded through this decoder, so it is set before the first of them
    // is read.
    s.decoder.setCodePage(dwgCodePageName(s.codePage));

    // A partial read names each part it goes without: cut off with the
    // file's end, or damaged.
    const std::string cutAt = "cut off where the file ends, at byte " + std::to_string(s.fileSize);
    // In a file cut at byte 1200, "object map" is recorded as "object map cut off where the file
    // ends, at byte 1200"; in one that is not cut, as "object map (damaged)".
    auto lose = [&](const std::string& part, std::size_t count = 1) {
        s.lostParts.emplace_back(sections.cut ? part + " " + cutAt : part + " (damaged)", count);
    };
    for (const std::string& part : sections.lostParts)
        lose(part);

    DwgSectionContext context{s.version, &s.decoder};
    std::vector<DwgObjectLocation> locations;
    if (!readDwgClasses(sections.classes, context, s.classes)) {
        if (!sections.partial)
            return fail("its classes section is damaged");
        // Classes read before the damage are dropped too. Objects of class types then keep their
        // stored code as resolvedType and count as non-graphical.
        s.classes.clear();
        lose("classes section");
    }
    if (!readDwgObjectMap(sections.objectMap, locations, sections.objectMapCut)) {
        if (!sections.partial)
            return fail("its object map is damaged");
        // The pairs before the damage, else each object found in turn.
        if (!readDwgObjectMap(sections.objectMap, locations, true) || locations.empty()) {
            // The scan runs only when the damaged map gave no location at all. The objects section
            // is named as lost if the scan fails, or if it succeeds on data known to be short; the
            // map is named in either case.
            if (!scanDwgObjects(sections.objectData, s.version, locations, sections.objectScanStart) ||
                sections.objectDataShort)
                lose("objects section");
        }
        lose("object map");
    }
    // The objects lie before their map: those the lost part placed are
    // still in the file.
    if (sections.objectMapCut)
        addDwgObjectsNotPlaced(sections.objectData, s.version, sections.objectScanStart, locations);
    if (!readDwgHeaderHandles(sections.header, context, s.header)) {
        if (!sections.partial)
            return fail("its header section is damaged");
        // Clears what a failed read may have filled in: handles go back to 0 and insUnits to -1.
        s.header = DwgHeaderHandles{};
        lose("header section");
    }
    s.objectMapCut = sections.objectMapCut;

    // Set after the header is settled, since the reset above would put it back to -1.
    s.header.measurement = readDwgMeasurement(sections.templateSection);
    // Damaged properties never fail the open, not even for a file that is otherwise whole; they
    // are only named as lost.
    if (sections.summaryInfoDamaged || !readDwgSummaryInfo(sections.summaryInfo, s.decoder, s.summaryInfo))
        lose("drawing properties");
    s.summaryInfoNotFound = sections.summaryInfoNotFound;
    // The recovery scans above read the section's own copy, so the data moves only now; from here
    // on offsets refer to s.objectData.
    s.objectData = std::move(sections.objectData);
    s.objects.reserve(locations.size());
    std::size_t lost = 0;
    for (const DwgObjectLocation& location : locations) {
        // The map is checked by its CRCs: an object outside the data means
        // the file lost its end. The objects before the cut are read.
        DwgObjectEntry entry;
        if (!locateDwgObject(s.objectData, location, s.version, entry)) {
            ++lost;
            continue;
        }
        if (entry.type >= DwgTypeFirstClass) {
            // The stored type is kept beside the resolved one: an object of class 512 named
            // "LWPOLYLINE" has type 512 and resolvedType 77, while a class of an unlisted name
            // resolves to 512 itself.
            const DwgClass* cls = classOfType(entry.type);
            const int fixed = cls ? dwgFixedTypeOfClassName(cls->dxfName) : 0;
            entry.resolvedType = fixed ? fixed : entry.type;
            entry.entity = cls ? cls->isEntity() : false;
        } else {
            entry.resolvedType = entry.type;
            entry.entity = dwgFixedTypeIsEntity(entry.type);
        }
        s.objects.push_back(entry);
    }
    // Objects lost to damage rather than to a cut are named as damage.
    if (sections.partial && !sections.cut && lost > 0)
        lose("objects", lost);
    else
        s.lostObjects = lost;
    // A partial read that yields no object fails with the container's reason. A complete container
    // without objects still opens.
    if (sections.partial && s.objects.empty())
        return fail(sections.failure);

    s.byHandle.resize(s.objects.size());
    for (std::size_t i = 0; i < s.byHandle.size(); ++i)
        s.byHandle[i] = i;
    // Sorts the positions, not the entries: handles 0x1F, 0x0A, 0x2B give the index 1, 0, 2. Being
    // stable, it keeps entries of equal handle in map order, so findObject returns the first of
    // them.
    std::stable_sort(s.byHandle.begin(), s.byHandle.end(),
        [&](std::size_t a, std::size_t b) { return s.objects[a].handle < s.objects[b].handle; });
    return true;
}

bool DwgFile::openFile(const std::string& path)
{
    // A fresh State first, so a file that cannot be opened shows nothing of the one before; its
    // version is then Unknown.
    state_ = std::make_unique<State>();
    std::FILE* file = nullptr;
    if (const RegularFileOpen opened = openRegularFile(path, file); opened != RegularFileOpen::Opened) {
        state_->failure = utf8FromWide(regularFileFailure(opened));
        return false;
    }
    std::vector<uint8_t> bytes;
    bool readOk = std::fseek(file, 0, SEEK_END) == 0;
    const long size = readOk ? std::ftell(file) : -1;
    // ftell gives -1 on failure, so the size is checked before it becomes an unsigned length. The
    // position goes back to the start because finding the size moved it to the end.
    readOk = readOk && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (readOk) {
        bytes.resize(static_cast<std::size_t>(size));
        // A short read counts as a failure. An empty file passes with 0 bytes and is left to open
        // to judge.
        readOk = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!readOk) {
        state_->failure = "the file cannot be read";
        return false;
    }
    return open(std::move(bytes));
}

DwgVersion DwgFile::version() const { return state_->version; }
const std::string& DwgFile::failure() const { return state_->failure; }
std::size_t DwgFile::fileSize() const { return state_->fileSize; }
std::size_t DwgFile::lostObjects() const { return state_->lostObjects; }
bool DwgFile::objectMapCut() const { return state_->objectMapCut; }
const std::vector<std::pair<std::string, std::size_t>>& DwgFile::lostParts() const { return state_->lostParts; }
int DwgFile::versionCode() const { return dwgVersionCode(state_->version); }
int DwgFile::codePage() const { return state_->codePage; }
const DxfTextDecoder& DwgFile::textDecoder() const { return state_->decoder; }
const DwgHeaderHandles& DwgFile::headerHandles() const { return state_->header; }
const DwgSummaryInfo& DwgFile::summaryInfo() const { return state_->summaryInfo; }
bool DwgFile::summaryInfoNotFound() const { return state_->summaryInfoNotFound; }
const std::vector<DwgClass>& DwgFile::classes() const { return state_->classes; }
const std::vector<DwgObjectEntry>& DwgFile::objects() const { return state_->objects; }
const std::vector<uint8_t>& DwgFile::objectData() const { return state_->objectData; }

// Searches in order, so the first class with the number wins. open calls it while resolving
// objects, after the classes are in place.
const DwgClass* DwgFile::classOfType(int type) const
{
    for (const DwgClass& cls : state_->classes) {
        if (cls.number == type)
            return &cls;
    }
    return nullptr;
}

const DwgObjectEntry* DwgFile::findObject(uint64_t handle) const
{
    const State& s = *state_;
    // Finds the first position whose handle is not below the one sought. That may be a larger
    // handle, hence the comparison after it. The pointer is valid until the next open.
    auto it = std::lower_bound(s.byHandle.begin(), s.byHandle.end(), handle,
        [&](std::size_t index, uint64_t h) { return s.objects[index].handle < h; });
    if (it == s.byHandle.end() || s.objects[*it].handle != handle)
        return nullptr;
    return &s.objects[*it];
}

std::string_view DwgFile::typeName(const DwgObjectEntry& entry) const
{
    // Goes by the stored type, not the resolved one, so a class object shows its class's own DXF
    // name. That view points into the class list and ends with the State.
    if (entry.type >= DwgTypeFirstClass) {
        const DwgClass* cls = classOfType(entry.type);
        return cls ? std::string_view(cls->dxfName) : std::string_view();
    }
    return dwgFixedTypeName(entry.type);
}

DwgBitReader DwgFile::objectReader(const DwgObjectEntry& entry) const
{
    const std::vector<uint8_t>& data = state_->objectData;
    // Comparing the size with what is left after the offset avoids a sum that could overflow. An
    // entry outside the data gets a reader already in error, so it fails like one that ran out of
    // data.
    if (entry.offset > data.size() || entry.size > data.size() - entry.offset) {
        DwgBitReader empty;
        empty.setError();
        return empty;
    }
    DwgBitReader reader(data.data() + entry.offset, entry.size, state_->version);
    reader.setTextDecoder(&state_->decoder);
    return reader;
}

bool DwgFile::objectCrcMatches(const DwgObjectEntry& entry) const
{
    const std::vector<uint8_t>& data = state_->objectData;
    // The tests run in this order so that no subtraction wraps, and the last one makes sure the
    // two CRC bytes are there.
    if (entry.start > entry.offset || entry.offset > data.size() || data.size() - entry.offset < entry.size
        || data.size() - entry.offset - entry.size < 2)
        return false;
    const std::size_t end = entry.offset + entry.size;
    const uint16_t stored = static_cast<uint16_t>(data[end] | (data[end + 1] << 8));
    // The CRC covers the size field as well as the data. With start 100, offset 102 and size 20 it
    // runs over the 22 bytes from 100 to 121, and the stored value is at 122 and 123, low byte
    // first.
    return dwgCrc16(0xC0C1, data.data() + entry.start, end - entry.start) == stored;
}
