/*
 * Reads and writes DXF files as pairs of a group code line and a value line, with one
 * DxfFileContext holding the state of an open file. Reading maps the file, or loads it whole, and
 * moves a position through the bytes; dxfReadPair and the record searches go through readCode,
 * which gets back in step after a damaged line. Writing collects lines in a buffer that is flushed
 * in chunks, and the first failure stops all later writes. A written file has to end with
 * dxfClose, which adds the EOF record and reports whether the output succeeded. Progress display
 * and the release of read pages hang on checkpoints that dxfReadLine passes.
 */
#include "dxf_pairs.h"

#include "dxf_pair_check.h"
#include "dxf_real_format.h"

#include "frame_services.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>

int32_t dxfHandleCounter = 0;
int32_t dxfHandleSeed = 0;

namespace {

// Pages more than this far behind the read position are handed back to the
// system; a look-back to them reads the file again, so nothing changes but
// the resident size while a large file is read.
constexpr std::size_t kReleaseLag = std::size_t{2} << 20;
// In a mapped file a checkpoint comes at least this often, even when no percent is due, so that
// pages are released steadily.
constexpr std::size_t kCheckInterval = std::size_t{1} << 20;
constexpr std::size_t kWriteChunk = std::size_t{1} << 18;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The first position at which the next whole percent is reached, rounded up. With 1050 bytes and 0
// percent shown it is (1050 + 99) / 100 = 11: 11 * 100 / 1050 gives 1, while 10 still gives 0.
// After 100 percent the result lies past the end of the file, so it is not reached again.
std::size_t nextPercentBoundary(const DxfFileContext& c)
{
    if (!c.progressShown || c.fileSize == 0)
        return std::numeric_limits<std::size_t>::max();
    const auto percent = static_cast<unsigned long long>(c.progressPercent) + 1;
    return static_cast<std::size_t>((static_cast<unsigned long long>(c.fileSize) * percent + 99) / 100);
}

// Has to run after each change of progressPercent, progressShown or the mapping, since nextCheckAt
// is computed from them. With neither progress nor a mapping no checkpoint is due at all, and
// dxfReadLine pays for one comparison only.
void scheduleCheck(DxfFileContext& c)
{
    std::size_t next = nextPercentBoundary(c);
    if (c.mapping)
        next = std::min(next, c.position + kCheckInterval);
    c.nextCheckAt = next;
}

// The count of records written at which the next whole percent is reached.
void scheduleWriteCheck(DxfFileContext& c)
{
    // With three records in total the checks fall at 1, 2 and 3 (33, 66 and 100 percent); after
    // that none is due.
    if (!c.progressShown || c.progressTotal == 0 || c.progressPercent >= 100) {
        c.progressNextAt = std::numeric_limits<std::size_t>::max();
        return;
    }
    const auto percent = static_cast<unsigned long long>(c.progressPercent) + 1;
    c.progressNextAt = static_cast<std::size_t>((static_cast<unsigned long long>(c.progressTotal) * percent + 99) / 100);
}

void passCheckpoint(DxfFileContext& c)
{
    if (c.progressShown && c.fileSize > 0) {
        const int percent = static_cast<int>(std::min<unsigned long long>(
            100, static_cast<unsigned long long>(c.position) * 100 / c.fileSize));
        if (percent != c.progressPercent)
            dxfAdvanceProgress(c, percent, std::chrono::steady_clock::now());
    }
    if (c.mapping) {
        // The mark counts as well as the position, because dxfRestorePosition may go back to it.
        const std::size_t behind = std::min(c.position, c.markPosition);
        if (behind > kReleaseLag) {
            const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
            // Rounded down to whole pages, so nothing inside the lag is released: at 3 MiB behind,
            // the first 1 MiB goes.
            const std::size_t end = (behind - kReleaseLag) / pageSize * pageSize;
            if (end > 0)
                madvise(c.mapping, end, MADV_DONTNEED);
        }
    }
    scheduleCheck(c);
}

bool mapFile(DxfFileContext& c, int fd, std::size_t size)
{
    // mmap refuses a length of 0, so an empty file succeeds without a mapping and dxfOpenRead
    // gives it an empty buffer.
    if (size == 0)
        return true;
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED)
        return false;
    madvise(mapped, size, MADV_SEQUENTIAL);
    c.mapping = mapped;
    c.data = static_cast<const char*>(mapped);
    return true;
}

// The way in for pipes and other files without a known size, and for a regular file that could not
// be mapped. The data pointer is taken only after the loop, since each append may move the bytes.
bool readWhole(DxfFileContext& c, int fd)
{
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof(chunk));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        c.ownedBytes.append(chunk, static_cast<std::size_t>(got));
    }
    c.data = c.ownedBytes.data();
    c.fileSize = c.ownedBytes.size();
    return true;
}

// The gate of every write function: once writeFailed is set they all return false, so no later
// pair lands behind a gap in the file.
bool writable(const DxfFileContext* c)
{
    return c && c->forWriting && c->file && !c->writeFailed;
}

void flushOutput(DxfFileContext& c)
{
    if (c.writeBuffer.empty() || c.writeFailed)
        return;
    // fwrite need not set errno when it fails; a stale value from an earlier call must not be
    // taken for the cause, hence the reset and EIO as the fallback.
    errno = 0;
    if (std::fwrite(c.writeBuffer.data(), 1, c.writeBuffer.size(), c.file) != c.writeBuffer.size()) {
        c.writeFailed = true;
        c.writeError = errno != 0 ? errno : EIO;
    }
    c.writeBuffer.clear();
}

void appendNumber(std::string& out, long long value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, result.ptr);
}

// The code lines of the group codes a file uses (0..1071), formatted once.
struct CodeLines {
    // The longest entry, "1071" with its line end, takes 6 of the 8 bytes. The entries have no
    // terminating zero, so the length array has to go with them.
    static constexpr int32_t kCount = 1072;
    char text[kCount][8];
    std::uint8_t length[kCount];

    CodeLines()
    {
        for (int32_t code = 0; code < kCount; ++code) {
            char* end = std::to_chars(text[code], text[code] + 4, code).ptr;
            *end++ = '\r';
            *end++ = '\n';
            length[code] = static_cast<std::uint8_t>(end - text[code]);
        }
    }
};

void appendCodeLine(DxfFileContext& c, int32_t code)
{
    static const CodeLines lines;
    if (code >= 0 && code < CodeLines::kCount) {
        c.writeBuffer.append(lines.text[code], lines.length[code]);
        return;
    }
    // A code outside the table is still written as given; whether it is a valid group is for
    // dxfPairWritable to say.
    appendNumber(c.writeBuffer, code);
    c.writeBuffer += "\r\n";
}

// Ends the value line and flushes only between pairs, so a chunk handed to the file ends with a
// complete pair.
bool finishPair(DxfFileContext& c)
{
    c.writeBuffer += "\r\n";
    if (c.writeBuffer.size() >= kWriteChunk)
        flushOutput(c);
    return !c.writeFailed;
}

// A group code line: a number of 0 to 1071, blanks around it allowed.
bool parseCode(std::string_view line, int32_t& code)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
    // Four digits at most, so the sum below cannot overflow; "00010" is refused for its length
    // although its value would do.
    if (begin == end || end - begin > 4)
        return false;
    int32_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        value = value * 10 + (line[i] - '0');
    }
    if (value > kDxfLastGroupCode)
        return false;
    // Set only on success: a refused line leaves the caller's code as it was.
    code = value;
    return true;
}

// Reads the next code line. A line that is no group code is passed over
// alone, so that a file that lost one line is read in step again; the pair
// it belonged to counts as damaged. False at the end of the file.
// Where the line before the one at position begins.
std::size_t previousLineStart(const DxfFileContext& c, std::size_t position)
{
    // Steps back over one line end ("\n", "\r\n" or "\r") and then to the first byte of that line.
    // In "10\r\n5\r\n" position 7 leads to 4, where the "5" stands. From position 0 it returns 0,
    // which readCode takes as no earlier line.
    std::size_t p = position;
    if (p > 0 && c.data[p - 1] == '\n')
        --p;
    if (p > 0 && c.data[p - 1] == '\r')
        --p;
    while (p > 0 && c.data[p - 1] != '\n' && c.data[p - 1] != '\r')
        --p;
    return p;
}

// Names that start the records of a file: a damaged code line before one,
// followed by a code line, was its group 0.
bool startsRecord(std::string_view name)
{
    static constexpr std::string_view names[] = {
        "SECTION", "ENDSEC", "EOF", "TABLE", "ENDTAB", "BLOCK", "ENDBLK", "SEQEND", "VERTEX", "ATTRIB", "ATTDEF",
        "LINE", "POINT", "CIRCLE", "ELLIPSE", "TEXT", "MTEXT", "ARC", "SOLID", "TRACE", "INSERT", "POLYLINE",
        "LWPOLYLINE", "SPLINE", "HATCH", "VIEWPORT", "DIMENSION", "3DFACE", "IMAGE", "LEADER", "TOLERANCE", "MLINE",
        "RAY", "XLINE", "REGION", "3DSOLID", "BODY", "WIPEOUT", "MESH", "SHAPE", "LAYER", "LTYPE", "STYLE",
        "DIMSTYLE", "VPORT", "VIEW", "UCS", "APPID", "BLOCK_RECORD", "DICTIONARY", "LAYOUT", "IMAGEDEF",
        "CLASS"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool readCode(DxfFileContext& c, int32_t& code)
{
    bool stepped = false;
    while (c.position < c.fileSize) {
        const std::size_t lineStart = c.position;
        if (parseCode(dxfReadLine(c), code))
            return true;
        // A record name with a code line after it: this line was its "0".
        const std::size_t valueStart = c.position;
        const std::string_view value = dxfReadLine(c);
        int32_t following = 0;
        const bool recordStart = startsRecord(value) && parseCode(dxfReadLine(c), following);
        // Undoes the look-ahead, so the record name is still there for the caller to read as the
        // value.
        c.position = valueStart;
        if (recordStart) {
            code = 0;
            return true;
        }
        c.pairDamaged = true;
        // The value line before may be the code: a line lost before it put
        // the pairs out of step, and this line is the value.
        const std::size_t before = previousLineStart(c, lineStart);
        // One step back a call at most, and none at the start of the file.
        if (!stepped && before < lineStart) {
            c.position = before;
            int32_t earlier = 0;
            // The earlier line has to be a code and to end exactly where the bad line begins;
            // otherwise it is not that line's partner.
            if (parseCode(dxfReadLine(c), earlier) && c.position == lineStart) {
                c.position = before;
                stepped = true;
                continue;
            }
            // The earlier line was no code: return to the bad line and pass over it.
            c.position = lineStart;
            dxfReadLine(c);
        }
    }
    return false;
}

// Without stops a failed search returns to where it began; with them it
// ends at the first stop, or at the end of the file.
bool findRecord(DxfFileContext& c, std::string_view name, std::initializer_list<std::string_view> stops)
{
    // The mark goes to the start of the search, which also keeps the pages from there on from
    // being released while the search runs.
    const std::size_t start = c.position;
    c.markPosition = start;
    while (c.position < c.fileSize) {
        const std::size_t pairStart = c.position;
        int32_t code = 0;
        if (!readCode(c, code))
            break;
        const std::string_view value = dxfReadLine(c);
        // Only group 0 names a record, so a text value that happens to read "LINE" is no match.
        if (code != 0)
            continue;
        if (value == name) {
            c.pairCode = 0;
            c.pairValue = value;
            return true;
        }
        if (std::find(stops.begin(), stops.end(), value) != stops.end()) {
            // Back to the stop's own code line, so that the caller's next dxfReadPair returns the
            // stop itself.
            c.position = pairStart;
            c.markPosition = pairStart;
            return false;
        }
    }
    if (stops.size() == 0)
        c.position = start;
    return false;
}

DxfHandleText formatHandle(uint32_t value, const char* digitsOf16)
{
    DxfHandleText text;
    // Four bits a digit, rounded up: 0x1A3 has 9 bits and takes (9 + 3) / 4 = 3 digits. Zero has
    // no bits at all but still needs its one digit.
    const int count = value == 0 ? 1 : (std::bit_width(value) + 3) / 4;
    for (int i = count - 1; i >= 0; --i) {
        text.digits[i] = digitsOf16[value & 0xF];
        value >>= 4;
    }
    text.length = static_cast<uint8_t>(count);
    return text;
}

} // namespace

DxfFileContext::DxfFileContext() = default;

// Releases what the context holds but does not flush: a writer dropped without dxfClose loses the
// text still in its buffer and gets no EOF record. While a mapping exists fileSize has to stay its
// length, because munmap takes it from there.
DxfFileContext::~DxfFileContext()
{
    if (progressShown)
        frameServices().hideProgress();
    if (mapping)
        munmap(mapping, fileSize);
    if (file)
        std::fclose(file);
}

DxfHandle dxfOpenRead(const std::filesystem::path& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto context = std::make_unique<DxfFileContext>();
    struct stat info {};
    // A directory can be opened for reading too, so it has to be turned away here.
    bool ok = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    if (ok) {
        if (S_ISREG(info.st_mode)) {
            context->fileSize = static_cast<std::size_t>(info.st_size);
            if (!mapFile(*context, fd, context->fileSize)) {
                context->fileSize = 0;
                ok = readWhole(*context, fd);
            }
        } else {
            ok = readWhole(*context, fd);
        }
    }
    // The mapping outlives the descriptor, so it can be closed at once on every path.
    close(fd);
    if (!ok)
        return nullptr;
    if (!context->data)
        context->data = context->ownedBytes.data();
    // Until a HEADER names the encoding (a file may have none).
    context->text.decideByFile({context->data, context->fileSize});
    scheduleCheck(*context);
    return context;
}

DxfHandle dxfOpenReadBuffer(std::string bytes)
{
    auto context = std::make_unique<DxfFileContext>();
    context->ownedBytes = std::move(bytes);
    // Taken after the move: a short string keeps its bytes inside the object, so a pointer from
    // before would not point into ownedBytes.
    context->data = context->ownedBytes.data();
    context->fileSize = context->ownedBytes.size();
    context->text.decideByFile({context->data, context->fileSize});
    return context;
}

DxfHandle dxfOpenWrite(const std::filesystem::path& path)
{
    // An existing file is emptied here, before anything is written. Binary mode keeps the "\r\n"
    // of each line as it is.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return nullptr;
    auto context = std::make_unique<DxfFileContext>();
    context->file = file;
    context->forWriting = true;
    // The extra room lets the pair that crosses the chunk size fit without the buffer growing,
    // unless its text is long.
    context->writeBuffer.reserve(kWriteChunk + 4096);
    return context;
}

// Returns false for two different outcomes. With a section still open the handle stays valid, so
// the caller can end the section and close again; after a failed write or close the handle is gone
// like after a success.
bool dxfClose(DxfHandle& handle)
{
    if (!handle)
        return false;
    DxfFileContext& c = *handle;
    if (!c.forWriting) {
        handle.reset();
        return true;
    }
    if (c.openSection != DxfSectionNone)
        return false;
    dxfWriteText(&c, 0, "EOF");
    flushOutput(c);
    bool ok = !c.writeFailed;
    // Closed even after a failed write. Its own failure counts, since stdio may hold bytes that
    // reach the file only now.
    if (std::fclose(c.file) != 0)
        ok = false;
    // Keeps the destructor, run by the reset below, from closing the file a second time.
    c.file = nullptr;
    handle.reset();
    return ok;
}

bool dxfFlush(DxfFileContext* context)
{
    if (!context || !context->forWriting || !context->file)
        return false;
    DxfFileContext& c = *context;
    flushOutput(c);
    errno = 0;
    // fflush hands stdio's bytes to the system; it does not wait for them to reach the disk.
    if (!c.writeFailed && std::fflush(c.file) != 0) {
        c.writeFailed = true;
        c.writeError = errno != 0 ? errno : EIO;
    }
    return !c.writeFailed;
}

// Serves reading and writing alike: a reader's percent comes from its position, a writer's from
// progressDone out of total. With a total of 0 no write check is scheduled. Both schedules are set
// last because they depend on the fields filled above.
void dxfBeginProgress(DxfFileContext& context, const std::wstring& text, std::size_t total)
{
    frameServices().showProgress(text);
    frameServices().setProgressPos(0);
    context.progressShown = true;
    context.progressPercent = 0;
    context.progressPosted = 0;
    context.progressPostedAt = std::chrono::steady_clock::now();
    context.progressTotal = total;
    context.progressDone = 0;
    scheduleWriteCheck(context);
    scheduleCheck(context);
}

void dxfEndProgress(DxfFileContext& context)
{
    if (!context.progressShown)
        return;
    // The last percent may have been held back by the time limit in dxfAdvanceProgress, so it is
    // shown before the display goes.
    if (context.progressPosted != context.progressPercent)
        frameServices().setProgressPos(context.progressPercent);
    frameServices().hideProgress();
    context.progressShown = false;
    context.progressTotal = 0;
    scheduleWriteCheck(context);
    scheduleCheck(context);
}

void dxfAdvanceProgress(DxfFileContext& context, int percent, std::chrono::steady_clock::time_point now)
{
    percent = std::clamp(percent, 0, 100);
    // Kept even when nothing is shown, because the next boundary is computed from it;
    // progressPosted holds what the display last got. Updates closer together than
    // kDxfProgressInterval are dropped, except for 100, which always gets through.
    context.progressPercent = percent;
    if (!context.progressShown || percent == context.progressPosted)
        return;
    if (percent < 100 && now - context.progressPostedAt < kDxfProgressInterval)
        return;
    context.progressPosted = percent;
    context.progressPostedAt = now;
    frameServices().setProgressPos(percent);
}

void dxfWriteProgressCheckpoint(DxfFileContext& context)
{
    if (context.progressTotal > 0) {
        const auto percent = static_cast<int>(std::min<unsigned long long>(
            100, static_cast<unsigned long long>(context.progressDone) * 100 / context.progressTotal));
        if (percent != context.progressPercent)
            dxfAdvanceProgress(context, percent, std::chrono::steady_clock::now());
    }
    // Runs even if the percent did not change, so that progressNextAt always matches the current
    // state.
    scheduleWriteCheck(context);
}

// Returns the line without its end as a view into the file's bytes, so it must not be used after
// the context is gone. At the end of the file it returns an empty view, just as for an empty line;
// callers tell the two apart by the position.
std::string_view dxfReadLine(DxfFileContext& c)
{
    const std::size_t size = c.fileSize;
    std::size_t p = c.position;
    if (p >= size)
        return {};
    const char* data = c.data;
    const std::size_t start = p;
    for (;;) {
        // Bytes above CR can be neither line end.
        while (p < size && static_cast<unsigned char>(data[p]) > '\r')
            ++p;
        if (p >= size || data[p] == '\r' || data[p] == '\n')
            break;
        // A control character below CR that ends no line, such as a tab, belongs to the text.
        ++p;
    }
    const std::string_view line(data + start, p - start);
    if (p < size) {
        const bool cr = data[p] == '\r';
        ++p;
        // "\r\n" is one line end, not a line end and an empty line.
        if (cr && p < size && data[p] == '\n')
            ++p;
    }
    // Stored before the checkpoint, which computes the percent and the pages to release from it.
    c.position = p;
    if (p >= c.nextCheckAt)
        passCheckpoint(c);
    return line;
}

// Reads one pair into pairCode and pairValue; with mark set, dxfRestorePosition can return to its
// start. A damaged pair is still returned with true: pairDamaged is only raised here and never
// reset, so it adds up over the pairs of a record until the caller clears it.
bool dxfReadPair(DxfFileContext& c, bool mark)
{
    if (mark)
        c.markPosition = c.position;
    if (c.position >= c.fileSize) {
        c.pairCode = 0;
        c.pairValue = {};
        return false;
    }
    int32_t code = 0;
    if (!readCode(c, code)) {
        c.pairCode = 0;
        c.pairValue = {};
        return false;
    }
    // A code with no value line after it: the file was cut inside the pair.
    if (c.position >= c.fileSize)
        c.pairDamaged = true;
    c.pairCode = code;
    c.pairValue = dxfReadLine(c);
    // "12x", "1.5", "abc", nothing, or a number its group cannot hold
    // ("70000" in a 16-bit group) where a whole number belongs is no value
    // to guess from: the record holding it is damaged, in every section.
    if (dxfIsIntegerGroup(code)) {
        // A layer's colour beyond the palette is a packed RGB value.
        const bool layerColor = code == 62 && c.sectionKind == DxfSectionTables && c.tableKind == DxfTableLayer;
        // A layer's 16711680 passes with 32 bits, where the 16 bits of group 62 would end at
        // 65535.
        if (!dxfWholeNumberFits(c.pairValue, layerColor ? 32 : dxfIntegerBits(code)))
            c.pairDamaged = true;
    }
    return true;
}

bool dxfFindRecord(DxfFileContext& context, std::string_view name)
{
    return findRecord(context, name, {});
}

bool dxfFindRecordBefore(DxfFileContext& context, std::string_view name, std::string_view stop)
{
    return findRecord(context, name, {stop});
}

// At least one letter is required: "3DFACE" is a name, while "100" and an empty value are not.
bool dxfIsRecordName(std::string_view value)
{
    bool letter = false;
    for (const char ch : value) {
        const bool upper = ch >= 'A' && ch <= 'Z';
        const bool lower = ch >= 'a' && ch <= 'z';
        if (!upper && !lower && !(ch >= '0' && ch <= '9') && ch != '_')
            return false;
        letter = letter || upper || lower;
    }
    return letter;
}

bool dxfFindRecordInSection(DxfFileContext& context, std::string_view name)
{
    return findRecord(context, name, {"ENDSEC", "SECTION", "EOF"});
}

bool dxfFindRecordInTable(DxfFileContext& context, std::string_view name)
{
    // The section's ends are stops as well, so a table without its ENDTAB cannot lead the search
    // into the next section.
    return findRecord(context, name, {"ENDTAB", "TABLE", "ENDSEC", "SECTION", "EOF"});
}

bool dxfFindRecordInFile(DxfFileContext* context, std::string_view name)
{
    return context && findRecord(*context, name, {});
}

bool dxfRestorePosition(DxfFileContext* context)
{
    if (!context)
        return false;
    // Moves the position only; pairCode and pairValue keep the pair read last until the next read.
    context->position = context->markPosition;
    return true;
}

// Lenient: it stops at the first character that is no digit, so "12x" gives 12 and "abc" gives 0.
// dxfReadPair has already raised pairDamaged for such text in an integer group.
int32_t dxfParseInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr int64_t kLimit = int64_t{1} << 31;
    int64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Held at 2^31, so the next multiplication stays far inside 64 bits. "99999999999" ends as
        // 2147483647, and with a minus sign as -2147483648.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), kLimit);
        ++i;
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, kLimit - 1));
}

namespace {

// Beyond the double range: too large, not merely too small to tell from 0
// ("1e-400"). A number beyond even the long double range is no value a
// drawing holds either way.
bool tooLargeForReal(const char* begin, const char* end)
{
    long double wide = 0.0L;
    const auto result = std::from_chars(begin, end, wide);
    return result.ec != std::errc() || std::fabs(wide) > std::numeric_limits<double>::max();
}

} // namespace

bool dxfIsRealGroup(int32_t code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// These ranges and those of dxfIsRealGroup equal the ones in typeOf; change them together, or a
// pair passed for writing is checked by another rule when read back.
bool dxfIsIntegerGroup(int32_t code)
{
    return (code >= 60 && code <= 79) || (code >= 90 && code <= 99) || (code >= 160 && code <= 179) ||
           (code >= 270 && code <= 299) || (code >= 370 && code <= 389) || (code >= 400 && code <= 409) ||
           (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071);
}

double dxfValueReal(const DxfFileContext& context)
{
    const std::string_view text = context.pairValue;
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // from_chars takes no leading plus, so it is skipped. In "+-5" it stays, so that the text
    // fails instead of being read as -5.
    if (i < text.size() && text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-')
        ++i;
    const char* const begin = text.data() + i;
    const char* const end = text.data() + text.size();
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value);
    // Anything after the number but blanks ("1.2.3", "4,5", "7m") leaves no
    // telling what was meant: the record is damaged, not read as its start.
    const char* rest = result.ptr;
    while (rest < end && isBlank(*rest))
        ++rest;
    if (result.ec == std::errc() && rest == end && std::isfinite(value))
        return value;
    // An empty value counts as 0 without damage. "abc", "7m", "inf" and "1e400" raise the flag,
    // while "1e-400" is merely too small and gives a plain 0.
    if (result.ec == std::errc::invalid_argument ? begin != end
                                                 : result.ec == std::errc() || rest != end || tooLargeForReal(begin, end))
        context.pairDamaged = true;
    return 0.0;
}

// For text outside the current pair: there is no context to mark as damaged, so "7m" gives 7 and
// text that is no number, or lies out of range, gives 0.
double dxfParseReal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-')
        ++i;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

uint32_t dxfParseHex(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        // Each digit pushes the earlier ones up by four bits, so of more than eight digits the
        // last eight remain.
        value = (value << 4) | digit;
    }
    return value;
}

std::wstring dxfValueText(const DxfFileContext& context)
{
    return context.text.decode(context.pairValue);
}

void dxfValueText(const DxfFileContext& context, std::wstring& out)
{
    context.text.decode(context.pairValue, out);
}

// Limits a count read from the file to what the bytes left could hold, so that a damaged count
// cannot make the caller reserve huge memory. With 600 bytes left and 2 pairs an item, a declared
// 1000000 becomes 600 / (3 * 2) = 100.
std::size_t dxfClampCount(const DxfFileContext& context, int64_t declared, std::size_t pairsPerItem)
{
    if (declared <= 0)
        return 0;
    // The shortest pair is three bytes: a one-digit code, an empty value and
    // two line ends.
    constexpr std::size_t kShortestPair = 3;
    const std::size_t remaining = context.position < context.fileSize ? context.fileSize - context.position : 0;
    const std::size_t most = remaining / (kShortestPair * std::max<std::size_t>(pairsPerItem, 1));
    return std::min(static_cast<std::size_t>(declared), most);
}

// Runs the pending callback just before the next record's group 0, so the pairs it writes still
// belong to the record before. A recordTailSkip of 1 lets one group 0 pass and runs the callback
// at the second.
static void dxfWriteRecordTail(DxfFileContext& context)
{
    if (context.recordTailSkip > 0) {
        --context.recordTailSkip;
        return;
    }
    void (*tail)(void*) = context.recordTail;
    // Cleared before the call: a tail that writes a group 0 itself would otherwise be started
    // again from within dxfWriteText.
    context.recordTail = nullptr;
    tail(context.recordTailData);
}

bool dxfWriteText(DxfFileContext* context, int32_t code, std::wstring_view text)
{
    if (!writable(context))
        return false;
    if (code == 0 && context->recordTail)
        dxfWriteRecordTail(*context);
    appendCodeLine(*context, code);
    encodeDxfText(text, context->writeBuffer);
    return finishPair(*context);
}

bool dxfWriteText(DxfFileContext* context, int32_t code, std::string_view ascii)
{
    if (!writable(context))
        return false;
    if (code == 0 && context->recordTail)
        dxfWriteRecordTail(*context);
    appendCodeLine(*context, code);
    // Goes out byte for byte, without encodeDxfText, so the caller has to pass one line of plain
    // ASCII.
    context->writeBuffer.append(ascii);
    return finishPair(*context);
}

// The value is not compared with the bits of its group; that it fits is up to the caller.
bool dxfWriteInt(DxfFileContext* context, int32_t code, int32_t value)
{
    if (!writable(context))
        return false;
    appendCodeLine(*context, code);
    appendNumber(context->writeBuffer, value);
    return finishPair(*context);
}

namespace {

// "nan" and "inf" are no DXF numbers: a reader stops at them. Should such a
// value ever reach a save, the file stays readable with 0 in its place.
double writtenReal(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

bool dxfWriteReal(DxfFileContext* context, int32_t code, double value)
{
    value = writtenReal(value);
    if (!writable(context))
        return false;
    std::string& out = context->writeBuffer;
    appendCodeLine(*context, code);
    // Formatted in place: room for any plain or exponent text and the line end.
    const std::size_t at = out.size();
    // The formatter gets 30 of the 32 bytes, which leaves two for the line end; the resize after
    // it cuts off what was not used.
    out.resize(at + 32);
    char* end = dxfFormatReal(out.data() + at, out.data() + at + 30, value);
    if (!end) {
        out.resize(at);
        return false;
    }
    std::memcpy(end, "\r\n", 2);
    out.resize(static_cast<std::size_t>(end + 2 - out.data()));
    if (out.size() >= kWriteChunk)
        flushOutput(*context);
    return !context->writeFailed;
}

// 0x2F gives "2F" and 0 gives "0", without leading zeros; dxfParseHex reads either letter case
// back.
DxfHandleText formatHandleUpper(uint32_t value)
{
    return formatHandle(value, "0123456789ABCDEF");
}

DxfHandleText formatHandleLower(uint32_t value)
{
    return formatHandle(value, "0123456789abcdef");
}
