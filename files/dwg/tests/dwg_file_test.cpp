/*
 * Opens real and made-up DWG files through DwgFile and checks the release, classes, object list
 * and header handles it reports, along with the bits its object readers deliver. Real files lie
 * below TARVEX_TESTDATA_DIR, and a test is skipped when the file it asks for first is missing.
 * Object data is read strictly in stored order, so a value must be read even where it is then
 * dropped. The last tests feed open() shortened and altered bytes: it may refuse them, but the
 * objects it lists must lie inside objectData().
 */
#include "dwg/dwg_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The macro has to be defined by the build as a string. The path is only put together here;
// whether the file exists is for the caller to check.
fs::path testData(const std::string& relative)
{
    return fs::path(TARVEX_TESTDATA_DIR) / relative;
}

// A file that can't be opened gives an empty vector, just as an empty file does, so callers assert
// that the result isn't empty.
std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    uint8_t buffer[65536];
    std::size_t got;
    // A short read is appended as it is; only a count of 0, at the end or on an error, stops the
    // loop.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return bytes;
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body; in a
// helper it would leave only the helper. It expands to a bare if, so an else must not follow it.
#define REQUIRE_TESTDATA(relative)                                                                                   \
    if (!fs::exists(testData(relative)))                                                                             \
    GTEST_SKIP() << "test data missing: " << (relative)

// Zeros of the given size with the six-character release tag in front. A size below 6 cuts the tag
// short; from 6 on, version must have at least six characters to read.
std::vector<uint8_t> withHeader(const char* version, std::size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    for (std::size_t i = 0; i < 6 && i < size; ++i)
        bytes[i] = static_cast<uint8_t>(version[i]);
    return bytes;
}

// The object's own handle, the first thing after its type (and, from R2000
// on, the size of its data in bits).
uint64_t ownHandle(const DwgFile& file, const DwgObjectEntry& entry)
{
    DwgBitReader reader = file.objectReader(entry);
    // The type comes first in every release; its value is dropped, but the read moves the reader
    // on to what follows.
    reader.readBS();
    // R13 and R14 objects don't have this size here, and reading it for them would take bits of
    // the handle.
    if (file.version() == DwgVersion::R2000 || file.version() == DwgVersion::R2004)
        reader.readRL();
    const uint64_t handle = reader.readHandle().value;
    // 0 stands for a failed read. It can't pass for a match, because the caller also expects each
    // listed handle to be above 0.
    return reader.ok() ? handle : 0;
}

// Counts by resolvedType, so an object whose type comes from a class is counted with those that
// have the fixed code.
std::map<int, int> countResolvedTypes(const DwgFile& file)
{
    std::map<int, int> counts;
    for (const DwgObjectEntry& entry : file.objects())
        ++counts[entry.resolvedType];
    return counts;
}

} // namespace

TEST(DwgFile, RealFilesOfEachReleaseOpen)
{
    struct Case {
        const char* path;
        DwgVersion version;
        // The library's own number for the release, apart from the enum: R13 is 1 and R2004 is 4.
        int versionCode;
        int codePage;
        std::size_t classes;
        std::size_t objects;
    };
    const std::vector<Case> cases = {
        {"libredwg/example_r13.dwg", DwgVersion::R13, 1, 30, 40, 5785},
        {"libredwg/example_r14.dwg", DwgVersion::R14, 2, 30, 38, 832},
        {"libredwg/r14/v.dwg", DwgVersion::R14, 2, 30, 1, 51},
        {"csharp-dwg-lib/sample_AC1014.dwg", DwgVersion::R14, 2, 30, 54, 1242},
        {"libredwg/example_2000.dwg", DwgVersion::R2000, 3, 30, 35, 750},
        {"libredwg/sample_2000.dwg", DwgVersion::R2000, 3, 30, 4, 61},
        {"libredwg/2000/entities-2d.dwg", DwgVersion::R2000, 3, 28, 3, 74},
        {"libredwg/2000/PolyLine2D.dwg", DwgVersion::R2000, 3, 29, 26, 276},
        {"csharp-dwg-lib/sample_AC1015.dwg", DwgVersion::R2000, 3, 30, 51, 1047},
        {"libredwg/example_2004.dwg", DwgVersion::R2004, 4, 30, 35, 735},
        {"libredwg/2004/HatchG.dwg", DwgVersion::R2004, 4, 30, 22, 229},
        {"csharp-dwg-lib/sample_AC1018.dwg", DwgVersion::R2004, 4, 30, 51, 1014},
    };
    // Only the first file is asked for. If it is there and a later one isn't, the test fails at
    // openFile instead of being skipped.
    REQUIRE_TESTDATA(cases.front().path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DwgFile file;
        ASSERT_TRUE(file.openFile(testData(c.path).string()));
        EXPECT_EQ(file.version(), c.version);
        EXPECT_EQ(file.versionCode(), c.versionCode);
        EXPECT_EQ(file.codePage(), c.codePage);
        EXPECT_EQ(file.classes().size(), c.classes);
        ASSERT_EQ(file.objects().size(), c.objects);

        // Classes are numbered from 500 on in order.
        for (std::size_t i = 0; i < file.classes().size(); ++i)
            EXPECT_EQ(file.classes()[i].number, static_cast<int>(500 + i));

        // Every object: ascending handle, intact CRC, its reader starts at
        // its type, and the handle it names for itself is its map handle.
        uint64_t previous = 0;
        // Counted rather than checked one by one, so a reader that goes wrong gives one failure
        // per file and not up to 5785.
        int mismatches = 0;
        for (const DwgObjectEntry& entry : file.objects()) {
            // Strictly greater, which rules out duplicates and, as previous starts at 0, a handle
            // of 0.
            EXPECT_GT(entry.handle, previous);
            previous = entry.handle;
            DwgBitReader reader = file.objectReader(entry);
            // findObject is compared by address: it must return this very entry of objects(), not
            // a copy or another one with the same handle.
            if (!file.objectCrcMatches(entry) || static_cast<uint16_t>(reader.readBS()) != entry.type
                || ownHandle(file, entry) != entry.handle || file.findObject(entry.handle) != &entry)
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0);

        // The header's handles lead to the table controls and the two space blocks.
        const DwgHeaderHandles& h = file.headerHandles();
        const std::pair<uint64_t, int> expectations[] = {
            {h.blockControl, DwgTypeBlockControl},
            {h.layerControl, DwgTypeLayerControl},
            {h.styleControl, DwgTypeStyleControl},
            {h.linetypeControl, DwgTypeLinetypeControl},
            {h.dimStyleControl, DwgTypeDimStyleControl},
            {h.modelSpaceBlock, DwgTypeBlockHeader},
            {h.paperSpaceBlock, DwgTypeBlockHeader},
            {h.currentLayer, DwgTypeLayer},
            {h.namedObjectsDictionary, DwgTypeDictionary},
        };
        // The raw type is compared, not resolvedType, since table controls, block headers, layers
        // and dictionaries have fixed codes.
        for (const auto& [handle, type] : expectations) {
            const DwgObjectEntry* entry = file.findObject(handle);
            ASSERT_NE(entry, nullptr) << std::hex << handle;
            EXPECT_EQ(entry->type, type) << std::hex << handle;
        }
        // Both handles lead to a block header, so the type check above would not notice the same
        // block given twice.
        EXPECT_NE(h.modelSpaceBlock, h.paperSpaceBlock);
    }
}

// Follows a class both ways, from name to number and back, and then checks that the objects using
// it keep the class number in type while resolvedType holds the fixed code.
TEST(DwgFile, ClassDefinedTypesAreMappedByTheirNames)
{
    REQUIRE_TESTDATA("libredwg/example_r14.dwg");
    // R14 defines LWPOLYLINE and HATCH through classes; later releases give
    // them fixed type codes. Either way they resolve to the fixed codes.
    DwgFile r14;
    ASSERT_TRUE(r14.openFile(testData("libredwg/example_r14.dwg").string()));
    for (const auto& [name, cppName, fixed] : {std::tuple{"LWPOLYLINE", "AcDbPolyline", DwgTypeLwPolyline},
             std::tuple{"HATCH", "AcDbHatch", DwgTypeHatch}}) {
        const DwgClass* found = nullptr;
        // The loop doesn't stop at a match, so the last class of that name is taken; classOfType
        // must then lead back to the same element.
        for (const DwgClass& cls : r14.classes()) {
            if (cls.dxfName == name)
                found = &cls;
        }
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->cppName, cppName);
        EXPECT_TRUE(found->isEntity());
        EXPECT_EQ(r14.classOfType(found->number), found);
        EXPECT_EQ(dwgFixedTypeOfClassName(name), fixed);
        int objects = 0;
        for (const DwgObjectEntry& entry : r14.objects()) {
            if (entry.type != found->number)
                continue;
            ++objects;
            EXPECT_EQ(entry.resolvedType, fixed);
            EXPECT_TRUE(entry.entity);
            EXPECT_EQ(r14.typeName(entry), name);
        }
        // Without this the checks in the loop would pass even if no object used the class.
        EXPECT_GT(objects, 0) << name;
    }

    // The same drawing in three releases, with the entity counts the
    // originating program saved.
    for (const char* path : {"libredwg/example_r14.dwg", "libredwg/example_2000.dwg", "libredwg/example_2004.dwg"}) {
        SCOPED_TRACE(path);
        DwgFile file;
        ASSERT_TRUE(file.openFile(testData(path).string()));
        // Not const, because operator[] adds a 0 for a type the file doesn't have; the checks then
        // fail with a count instead of throwing.
        std::map<int, int> counts = countResolvedTypes(file);
        EXPECT_EQ(counts[DwgTypeLwPolyline], 11);
        EXPECT_EQ(counts[DwgTypeInsert], 10);
        EXPECT_EQ(counts[DwgTypeText], 2);
        EXPECT_EQ(counts[DwgTypeSpline], 2);
        // Only the sum over these seven type codes is fixed at 9, not how it is spread over them.
        EXPECT_EQ(counts[DwgTypeDimensionOrdinate] + counts[DwgTypeDimensionLinear] + counts[DwgTypeDimensionAligned]
                + counts[23] + counts[24] + counts[25] + counts[26],
            9);
        EXPECT_EQ(counts[DwgTypeHatch], 1);
    }

    DwgFile small;
    ASSERT_TRUE(small.openFile(testData("libredwg/sample_2000.dwg").string()));
    std::map<int, int> counts = countResolvedTypes(small);
    EXPECT_EQ(counts[DwgTypeLine], 3);
    EXPECT_EQ(counts[DwgTypeCircle], 1);
    EXPECT_EQ(counts[DwgTypeText], 1);
    EXPECT_EQ(counts[DwgTypeLwPolyline], 1);
    // Numbers start at 500, so 502 is the third of this file's four classes, and 499, just below
    // the range, must give nullptr.
    const DwgClass* layout = small.classOfType(502);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->dxfName, "LAYOUT");
    EXPECT_FALSE(layout->isEntity());
    EXPECT_EQ(small.classOfType(499), nullptr);
}

// Reads one layer by hand, value by value. The sequence fits R2000, where the size in bits follows
// the type; an R14 file would need that read left out.
TEST(DwgFile, ObjectReadersDecodeTextOfTheFile)
{
    REQUIRE_TESTDATA("libredwg/sample_2000.dwg");
    DwgFile file;
    ASSERT_TRUE(file.openFile(testData("libredwg/sample_2000.dwg").string()));
    // A layer's name is the first value after the common object data; the
    // layer "0" has the current layer's handle in every file.
    const DwgObjectEntry* layer = file.findObject(file.headerHandles().currentLayer);
    ASSERT_NE(layer, nullptr);
    DwgBitReader reader = file.objectReader(*layer);
    reader.readBS();                 // type
    reader.readRL();                 // size in bits
    reader.readHandle();             // own handle
    // A size of 0 ends the extended data. With any other value its contents would come next and
    // the reads below would start at the wrong bit.
    EXPECT_EQ(reader.readBS(), 0);   // no extended data
    reader.readBL();                 // reactors
    EXPECT_EQ(reader.readTV(), L"0");
    // Asked last, so that it covers all the reads above.
    EXPECT_TRUE(reader.ok());
}

// The release is taken from the first six bytes and kept when open() returns false, so a caller
// can still name the release of a file it can't read.
TEST(DwgFile, VersionIsKnownWhenDecodingFails)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        DwgVersion version;
        int code;
    };
    // R2013 and R2018 have code 0 just like an unknown file, so only version tells them apart. The
    // rows of five and six bytes mark the limit from which a tag is recognised.
    const std::vector<Case> cases = {
        {"empty", {}, DwgVersion::Unknown, 0},
        {"five bytes", withHeader("AC101", 5), DwgVersion::Unknown, 0},
        {"not a drawing", withHeader("PK\x03\x04zz", 64), DwgVersion::Unknown, 0},
        {"R12", withHeader("AC1009", 4096), DwgVersion::PreR13, 0},
        {"R2.10", withHeader("AC1.50", 4096), DwgVersion::PreR13, 0},
        {"R2007", withHeader("AC1021", 4096), DwgVersion::R2007, 5},
        {"R2010", withHeader("AC1024", 4096), DwgVersion::R2010, 6},
        {"R2013", withHeader("AC1027", 4096), DwgVersion::R2013, 0},
        {"R2018", withHeader("AC1032", 4096), DwgVersion::R2018, 0},
        {"R13 header alone", withHeader("AC1012", 6), DwgVersion::R13, 1},
        {"R2000 of zeros", withHeader("AC1015", 4096), DwgVersion::R2000, 3},
        {"R2004 of zeros", withHeader("AC1018", 4096), DwgVersion::R2004, 4},
    };
    for (const Case& c : cases) {
        DwgFile file;
        // False in all rows, also for R13, R2000 and R2004, where the tag is one that can be read
        // but nothing usable follows it.
        EXPECT_FALSE(file.open(c.bytes)) << c.what;
        EXPECT_EQ(file.version(), c.version) << c.what;
        EXPECT_EQ(file.versionCode(), c.code) << c.what;
        EXPECT_TRUE(file.objects().empty()) << c.what;
    }

    struct RealCase {
        const char* path;
        DwgVersion version;
        int code;
    };
    // Complete drawings, not damaged ones: open refuses them for their release alone, yet reports
    // it.
    const std::vector<RealCase> real = {
        {"libredwg/r11/entities-2d.dwg", DwgVersion::PreR13, 0},
        {"libredwg/2007/Line.dwg", DwgVersion::R2007, 5},
        {"libredwg/2010/Line.dwg", DwgVersion::R2010, 6},
        {"libredwg/2018/Line.dwg", DwgVersion::R2018, 0},
    };
    REQUIRE_TESTDATA(real.front().path);
    for (const RealCase& c : real) {
        DwgFile file;
        EXPECT_FALSE(file.openFile(testData(c.path).string())) << c.path;
        EXPECT_EQ(file.version(), c.version) << c.path;
        EXPECT_EQ(file.versionCode(), c.code) << c.path;
    }

    // A file that doesn't exist ends in the same state as one without bytes: false and Unknown.
    DwgFile missing;
    EXPECT_FALSE(missing.openFile(testData("no/such/file.dwg").string()));
    EXPECT_EQ(missing.version(), DwgVersion::Unknown);
}

TEST(DwgFile, TruncatedCopiesFailCleanly)
{
    REQUIRE_TESTDATA("libredwg/example_2004.dwg");
    for (const char* path : {"libredwg/sample_2000.dwg", "libredwg/r14/v.dwg", "libredwg/2004/Text.dwg"}) {
        SCOPED_TRACE(path);
        const std::vector<uint8_t> whole = readBytes(testData(path));
        ASSERT_FALSE(whole.empty());
        // Found from the whole file, this is the release expected of every shortened copy that
        // still has its first six bytes.
        const DwgVersion version = detectDwgVersion(whole.data(), whole.size());
        // Lengths across the whole file, the start and the end in detail.
        std::vector<std::size_t> lengths = {0, 5, 6, 7, 0x13, 0x19, 0x61, 0x80, 0xEC, 0x100};
        // Cuts at each 64th of the file: 64000 bytes would give 1000, 2000 and so on up to 63000.
        for (std::size_t n = 1; n < 64; ++n)
            lengths.push_back(whole.size() * n / 64);
        // Takes off 1 to 64 bytes, one more each time.
        for (std::size_t n = 1; n <= 64; ++n)
            lengths.push_back(whole.size() - n);
        // The fixed lengths reach 0x100, so each file used here must have at least 256 bytes; a
        // shorter one would put the end of the copied range past the data.
        for (std::size_t length : lengths) {
            std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            DwgFile file;
            const bool opened = file.open(part);
            EXPECT_EQ(file.version(), length >= 6 ? version : DwgVersion::Unknown) << length;
            if (!opened)
                continue;
            // Whatever opens keeps every object inside the data it has.
            for (const DwgObjectEntry& entry : file.objects()) {
                // The two bytes added are the object's CRC, which follows its data and has to be
                // present as well. For an object at 1000 with size 50 the data must reach 1052.
                ASSERT_LE(entry.offset + entry.size + 2, file.objectData().size()) << length;
                DwgBitReader reader = file.objectReader(entry);
                // Ends only because a read past the end makes ok() false; a reader that stayed ok
                // there would hang the test.
                while (reader.ok())
                    reader.readRD();
            }
        }
        // Losing the last byte of the last object (R13 to R2000, whose
        // objects are stored in the file as they are) keeps the objects
        // before it; for R2004, losing everything from its objects section
        // on (half of this file) fails the file.
        DwgFile intact;
        ASSERT_TRUE(intact.open(whole));
        std::size_t cut = whole.size() / 2;
        if (version != DwgVersion::R2004) {
            cut = 0;
            // Objects are listed by handle, not by position, so the one stored last has to be
            // searched for. If it ends at 1052, cut becomes 1051 and just the last byte of its CRC
            // is lost.
            for (const DwgObjectEntry& entry : intact.objects())
                cut = std::max(cut, entry.offset + entry.size + 2);
            --cut;
        }
        DwgFile damaged;
        const bool opened =
            damaged.open(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        if (version == DwgVersion::R2004) {
            EXPECT_FALSE(opened);
            // A failed open must leave neither objects nor classes behind from the parts it had
            // already read.
            EXPECT_TRUE(damaged.objects().empty());
            EXPECT_TRUE(damaged.classes().empty());
        } else {
            EXPECT_TRUE(opened) << damaged.failure();
            // The file opens, but the loss must be reported in lostParts. The loop below then
            // makes sure that the cut object isn't listed with an end beyond the data.
            EXPECT_FALSE(damaged.lostParts().empty());
            for (const DwgObjectEntry& entry : damaged.objects())
                EXPECT_LE(entry.offset + entry.size + 2, cut);
        }
    }
}

TEST(DwgFile, CorruptedCopiesFailCleanly)
{
    REQUIRE_TESTDATA("libredwg/sample_2000.dwg");
    for (const char* path : {"libredwg/sample_2000.dwg", "libredwg/2004/Text.dwg"}) {
        SCOPED_TRACE(path);
        const std::vector<uint8_t> whole = readBytes(testData(path));
        ASSERT_FALSE(whole.empty());
        DwgFile intact;
        ASSERT_TRUE(intact.open(whole));

        // A changed byte inside an object keeps the file readable but
        // breaks that object's CRC (R2000: objects are stored as they are).
        if (intact.version() == DwgVersion::R2000) {
            // A reference into intact, which must not be opened again while victim is in use.
            const DwgObjectEntry& victim = intact.objects()[intact.objects().size() / 2];
            std::vector<uint8_t> bytes = whole;
            // XOR with a value other than 0 is certain to change the byte. The offset can index
            // the file's bytes directly only because R2000 stores its objects unpacked.
            bytes[victim.offset + victim.size / 2] ^= 0x5A;
            DwgFile file;
            ASSERT_TRUE(file.open(bytes));
            // The handle still finds the object, since the change lies in its data and not in the
            // object map; a wrong CRC doesn't remove it from the list.
            const DwgObjectEntry* changed = file.findObject(victim.handle);
            ASSERT_NE(changed, nullptr);
            EXPECT_FALSE(file.objectCrcMatches(*changed));
        }

        // Deterministic changes all over the file: whatever happens, no
        // crash, and what opens stays inside its data.
        uint32_t state = 12345;
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform
        // and a failing round can be repeated. The shift drops the lowest eight bits, which repeat
        // after short periods in a generator of this kind.
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return state >> 8;
        };
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = whole;
            // 1 to 4 changes. The state runs on from round to round, so leaving out a round or
            // adding a call to next() changes all that follow for this file.
            const int changes = 1 + static_cast<int>(next() % 4);
            for (int k = 0; k < changes; ++k) {
                // Half of the changes hit the first 0x200 bytes, where the
                // headers and maps are found.
                const std::size_t at = (round % 2 == 0) ? next() % 0x200 : next() % bytes.size();
                // In even rounds the place isn't checked against the size, so the files used must
                // have at least 0x200 bytes. The new value may equal the old one, so a round can
                // leave the file as it was.
                bytes[at] = static_cast<uint8_t>(next());
            }
            DwgFile file;
            // Refusing the bytes is a valid result; only a copy that opens has its objects
            // checked.
            if (!file.open(bytes))
                continue;
            for (const DwgObjectEntry& entry : file.objects()) {
                ASSERT_LE(entry.offset + entry.size + 2, file.objectData().size());
                DwgBitReader reader = file.objectReader(entry);
                // As with the shortened copies, the loop relies on ok() turning false at the end
                // of the object's data.
                while (reader.ok())
                    reader.readBD();
            }
        }
    }
}
