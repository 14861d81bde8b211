#pragma once

#include "block_name_index.h"
#include "dxf_block_budget.h"
#include "dxf_text.h"
#include "import_skips.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// A DXF file is a sequence of group pairs: a line with a decimal group code,
// then a line with the value. A record starts with a group-0 pair whose value
// names it ("SECTION", "LINE", "ENDSEC", "EOF" ...).

// Section codes. The reader uses DxfSectionOther for any other name; while a
// block definition is written, openSection holds BLOCKS + ENTITIES.
enum DxfSectionCode : int32_t {
    DxfSectionNone = 0,
    DxfSectionHeader = 1,
    DxfSectionTables = 4,
    DxfSectionBlocks = 8,
    DxfSectionEntities = 16,
    DxfSectionObjects = 32,
    DxfSectionOther = 64,
};

// Table codes. The reader's tableKind uses DIMSTYLE, LAYER, LTYPE, STYLE and
// DxfTableOther.
enum DxfTableCode : int32_t {
    DxfTableNone = 0,
    DxfTableAppId = 1,
    DxfTableDimStyle = 4,
    DxfTableLayer = 8,
    DxfTableLType = 16,
    DxfTableStyle = 32,
    DxfTableUcs = 64,
    DxfTableView = 128,
    DxfTableVport = 256,
    DxfTableOther = 512,
};

// The state of one DXF file being read or written. Reading works on the
// whole file mapped into memory: values are string_views into it, valid
// while the context is open, so reading a pair allocates nothing.
struct DrawingFileVariables;
class DxfCarryReader;

struct DxfFileContext {
    DxfFileContext();
    ~DxfFileContext();
    DxfFileContext(const DxfFileContext&) = delete;
    DxfFileContext& operator=(const DxfFileContext&) = delete;

    bool forWriting = false;

    // ---- reading
    // Where the HEADER's kept variables go; null: not kept.
    DrawingFileVariables* headerVariables = nullptr;
    // $CLAYER and $DIMSTYLE as the HEADER names them (read with the above).
    std::wstring headerLayerName;
    std::wstring headerDimStyleName;
    // The HEADER's units are metric: $MEASUREMENT 1, or without it $INSUNITS
    // of a metric unit.
    bool metricDrawing = false;
    // Keeps the entity records the drawing does not build; null: skipped.
    DxfCarryReader* carry = nullptr;
    // The names of the file's table records by handle, looked up once the
    // first entity refers to one.
    std::optional<std::unordered_map<std::uint32_t, std::wstring>> tableRecordNames;
    const char* data = nullptr;     // the file's bytes
    std::size_t fileSize = 0;
    std::size_t position = 0;       // offset of the next byte to read
    std::size_t markPosition = 0;   // where a look-ahead returns to
    int32_t sectionKind = DxfSectionNone;
    int32_t tableKind = DxfTableNone;
    bool inBlock = false;           // inside a BLOCK record of the BLOCKS section
    // The pair read last.
    int32_t pairCode = 0;
    std::string_view pairValue;
    // Set when a pair was damaged (a line that is no group code, a value cut
    // off by the end of the file, a real that is no finite number, a count
    // no record can have); the record readers clear and test it. The value
    // readers set it on a context they only read.
    mutable bool pairDamaged = false;
    // Records lost to damage, by kind ("LINE (damaged)", "damaged record").
    SkippedKinds damaged;
    // What the INSERTs read so far have expanded to (dxf_block_budget.h).
    DxfBlockBudget blockBudget;
    // The drawing's blocks by name, for the INSERTs read.
    BlockNameIndex blockNames;
    // Planar entities in a tilted plane, drawn as their projection onto XY.
    SkippedKinds flattened;
    // What the built entities give that the drawing does not hold
    // (dxf_parts_not_read.h).
    SkippedKinds partsNotRead;
    // How the file's strings decode (set from its HEADER).
    DxfTextDecoder text;
    // The position at which the reader next updates its progress and lets
    // the system drop mapped pages it has passed.
    std::size_t nextCheckAt = std::numeric_limits<std::size_t>::max();
    bool progressShown = false;
    int progressPercent = 0;   // the position reached
    int progressPosted = 0;    // the position the status bar shows
    std::chrono::steady_clock::time_point progressPostedAt;
    // Saving: records to write and written; at progressNextAt the position
    // is worked out again.
    std::size_t progressTotal = 0;
    std::size_t progressDone = 0;
    std::size_t progressNextAt = std::numeric_limits<std::size_t>::max();

    // ---- writing, set by the entity writers before each entity; the names
    // are the writer's own, which outlive the save.
    std::wstring_view layerName = L"0";
    std::wstring_view lineTypeName;
    int32_t color = 256;     // by layer
    int32_t trueColor = -1;  // 420 (0xRRGGBB) beside 62; -1 for none
    int16_t lineWeight = 0;
    double lineTypeScale = 1.0; // 48, written when not 1
    // Section and table bookkeeping of the writers.
    uint32_t sectionsWritten = 0;
    int32_t openSection = DxfSectionNone;
    uint32_t tablesWritten = 0;
    int32_t openTable = DxfTableNone;
    int32_t paperSpace = 0;  // 1 while paper-space entities are written
    // Written before the next record starts once recordTailSkip group-0
    // pairs have passed: an entity's carried extended data, which ends its
    // own record ahead of its VERTEX, ATTRIB or SEQEND records.
    void (*recordTail)(void* data) = nullptr;
    void* recordTailData = nullptr;
    int recordTailSkip = 0;

    // Internals of the open and close operations.
    std::FILE* file = nullptr;
    void* mapping = nullptr;     // mmap'ed file, or null
    std::string ownedBytes;      // bytes of a context read from memory
    std::string writeBuffer;     // pending output
    bool writeFailed = false;
    int writeError = 0;          // errno of the write that failed
};

// A read position of a context with its section state; reading elsewhere in
// the file and restoring it goes on where the read left off.
struct DxfReadMark {
    std::size_t position = 0;
    std::size_t markPosition = 0;
    int32_t sectionKind = 0;
    bool inBlock = false;
    int32_t pairCode = 0;
    std::string_view pairValue;

    static DxfReadMark of(const DxfFileContext& c)
    {
        return {c.position, c.markPosition, c.sectionKind, c.inBlock, c.pairCode, c.pairValue};
    }
    void restore(DxfFileContext& c) const
    {
        c.position = position;
        c.markPosition = markPosition;
        c.sectionKind = sectionKind;
        c.inBlock = inBlock;
        c.pairCode = pairCode;
        c.pairValue = pairValue;
    }
};


// A null handle stands for no context.
using DxfHandle = std::unique_ptr<DxfFileContext>;

// ---- opening and closing

// Opens a file for reading; null when it cannot be opened or mapped.
DxfHandle dxfOpenRead(const std::filesystem::path& path);
// A reading context over bytes held in memory (tests, generated input).
DxfHandle dxfOpenReadBuffer(std::string bytes);
// Creates or truncates a file for writing; null when it cannot be created.
DxfHandle dxfOpenWrite(const std::filesystem::path& path);
// Closes the file and releases the context (the handle becomes null): true on
// success. A writing context first gets its final 0 / EOF pair. A writing
// context with a section still open is not closed: false, nothing written,
// the handle stays valid. A null handle gives false.
bool dxfClose(DxfHandle& handle);

// Hands a writing context's pending output to its file and flushes the file,
// which stays open: false when this or any earlier write of the context
// failed (writeError then holds the reason), or for a context that is not
// writing to a file.
bool dxfFlush(DxfFileContext* context);

// Shows progress in the status bar (frameServices()) with the text, starting
// at 0. Reading, the position follows the read position through the file;
// saving (total above 0), it follows dxfCountWritten out of total. Hidden
// again by dxfEndProgress or when the context is closed. The bar repaints at
// once, so it moves at most every kDxfProgressInterval, but always to 100.
void dxfBeginProgress(DxfFileContext& context, const std::wstring& text, std::size_t total = 0);
// Shows the last position reached, if the bar is behind, then hides it.
void dxfEndProgress(DxfFileContext& context);

inline constexpr std::chrono::milliseconds kDxfProgressInterval{100};

// Notes position percent (clamped to 0..100) reached at time now and moves
// the bar to it when it is due.
void dxfAdvanceProgress(DxfFileContext& context, int percent, std::chrono::steady_clock::time_point now);

void dxfWriteProgressCheckpoint(DxfFileContext& context);

// Counts one record written towards the total dxfBeginProgress was given.
inline void dxfCountWritten(DxfFileContext& context)
{
    if (++context.progressDone >= context.progressNextAt)
        dxfWriteProgressCheckpoint(context);
}

// ---- reading

inline bool dxfAtEnd(const DxfFileContext& context) { return context.position >= context.fileSize; }

// Reads the next line (CR, LF and CR LF end a line; a last line without an
// end is read whole); the bytes without the line end. At the end of the file
// the line is empty.
std::string_view dxfReadLine(DxfFileContext& context);

// The highest group code a DXF file may hold.
inline constexpr int32_t kDxfLastGroupCode = 1071;

// True for a text that can name a record (group 0): letters, digits and "_"
// with at least one letter, as "3DFACE" or "ACAD_TABLE".
bool dxfIsRecordName(std::string_view value);

// Reads one group pair into pairCode and pairValue. A code line that is no
// group code (0 to 1071) is passed over by itself and pairDamaged set, so a
// file that lost a line is read in step again; a value of a whole-number
// group that is no whole number its group can hold ("12x", "1.5", an empty
// line, "70000" in a 16-bit group: dxfWholeNumberFits; a layer's colour,
// a packed RGB value beyond the palette, takes 32 bits) sets pairDamaged
// too. With mark set, the mark first moves to the current position, so
// dxfRestorePosition makes this pair the next one read again. At the end of
// the file the pair is 0 with an empty value and the result is false.
bool dxfReadPair(DxfFileContext& context, bool mark = true);

// Moves past the next group-0 pair whose value is exactly name: true, with
// the position just after that value. Otherwise false with the position back
// where the search began.
bool dxfFindRecord(DxfFileContext& context, std::string_view name);
// The same, but the search also ends at a group-0 pair whose value is stop
// (ENDSEC, ENDTAB ...) before it reaches name: false, with that stop pair the
// next one read. Keeps a search inside one section or table. When neither
// comes before the end of the file, false with the position at the end.
bool dxfFindRecordBefore(DxfFileContext& context, std::string_view name, std::string_view stop);
// The same inside one section: the search ends at the section's ENDSEC, or,
// in a section that lacks it, at the next SECTION or the EOF record; false
// with that pair the next one read.
bool dxfFindRecordInSection(DxfFileContext& context, std::string_view name);
// The same inside one table: the search ends at the table's ENDTAB, or, in a
// table that lacks it, at the next TABLE or wherever a section search ends;
// false with that pair the next one read.
bool dxfFindRecordInTable(DxfFileContext& context, std::string_view name);
// dxfFindRecord on a handle; false for a null context.
bool dxfFindRecordInFile(DxfFileContext* context, std::string_view name);
// Returns the read position to the mark: true; false for a null context.
bool dxfRestorePosition(DxfFileContext* context);
inline bool dxfRestorePosition(DxfFileContext& context) { return dxfRestorePosition(&context); }

// ---- values

// Group codes whose values are reals (points, distances, angles, scales).
bool dxfIsRealGroup(int32_t code);
// Group codes whose values are whole numbers (colours, flags, counts).
bool dxfIsIntegerGroup(int32_t code);

// A group code line: blanks skipped, a sign allowed, stops at the first
// character that is no digit; no digits give 0; saturates at the int32 range.
int32_t dxfParseInt(std::string_view text);
// A real: blanks skipped, "." as decimal point, stops at the first character
// that belongs to no number; no number, or one out of range, gives 0.0.
double dxfParseReal(std::string_view text);
// Hexadecimal handle text; blanks skipped, stops at the first non-hex digit;
// the low 32 bits.
uint32_t dxfParseHex(std::string_view text);

inline int32_t dxfValueInt(const DxfFileContext& context) { return dxfParseInt(context.pairValue); }
// The current value as dxfParseReal reads it; one that is no finite number
// ("nan", "inf", beyond the double range) or has anything after the number
// but blanks ("1.2.3") gives 0.0 and marks the pair damaged, so that its
// record is dropped instead of built from a made-up value.
double dxfValueReal(const DxfFileContext& context);
inline uint32_t dxfValueHex(const DxfFileContext& context) { return dxfParseHex(context.pairValue); }
// The current value as text in the file's encoding (\U+XXXX decoded too).
std::wstring dxfValueText(const DxfFileContext& context);
// The same into a caller's buffer, reusing its storage.
void dxfValueText(const DxfFileContext& context, std::wstring& out);

// The most items of pairsPerItem group pairs each that the rest of the file
// can still hold: a declared count clamped to it (a negative count gives 0).
// Size arrays from this, never from the declared count alone.
std::size_t dxfClampCount(const DxfFileContext& context, int64_t declared, std::size_t pairsPerItem);

// ---- writing. Lines end in CR LF; numbers are formatted without the locale.

// Text is encoded in code page 1250, other characters as \U+XXXX.
bool dxfWriteText(DxfFileContext* context, int32_t code, std::wstring_view text);
// ASCII text written as it is (record and section names, fixed template text).
bool dxfWriteText(DxfFileContext* context, int32_t code, std::string_view ascii);
inline bool dxfWriteText(DxfFileContext* context, int32_t code, const char* ascii)
{
    return dxfWriteText(context, code, std::string_view(ascii));
}
inline bool dxfWriteText(DxfFileContext* context, int32_t code, const wchar_t* text)
{
    return dxfWriteText(context, code, std::wstring_view(text));
}
bool dxfWriteInt(DxfFileContext* context, int32_t code, int32_t value);
// The shortest text that reads back as the same double (dxfFormatReal): 2.5
// gives 2.5, 3 gives 3.0, 1e-7 gives 1e-07.
bool dxfWriteReal(DxfFileContext* context, int32_t code, double value);

// ---- handles

// Process-wide handle state of the writer: one DXF file is written at a time.
// The drawing writer sets the counter to 891 at the start of every save; a
// writer takes the counter's value as a handle and advances it.
extern int32_t dxfHandleCounter;
// The value written as $HANDSEED.
extern int32_t dxfHandleSeed;

// Hexadecimal text of a handle without leading zeros ("0" for 0).
struct DxfHandleText {
    char digits[9] = {};
    uint8_t length = 0;
    std::string_view view() const { return {digits, length}; }
    std::wstring wide() const { return std::wstring(digits, digits + length); }
};
DxfHandleText formatHandleUpper(uint32_t value);
DxfHandleText formatHandleLower(uint32_t value);
