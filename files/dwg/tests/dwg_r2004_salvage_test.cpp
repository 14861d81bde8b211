// R2004 files whose end is cut off or whose page map is damaged: what the
// surviving pages hold is read and what was lost is named.

#include "dwg/dwg_file.h"
#include "dwg/dwg_import.h"
#include "dwg/dwg_sections.h"
#include "dwg/tests/dwg_test_support.h"
#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"

#include "drawing_data.h"
#include "dxf_context.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPageMapType = 0x41630E3B;
constexpr uint32_t kSectionMapType = 0x4163003B;

uint32_t le32(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The last page of a system type: maps are written after the data pages,
// on the page alignment.
std::size_t lastSystemPage(const std::vector<uint8_t>& bytes, uint32_t type)
{
    std::size_t found = 0;
    for (std::size_t at = 0x100; at + 0x14 <= bytes.size(); at += 0x20)
        if (le32(bytes, at) == type)
            found = at;
    return found;
}

// The header of the first data page at or after an address made unreadable.
std::vector<uint8_t> garbleDataPageFrom(std::vector<uint8_t> bytes, std::size_t from)
{
    for (std::size_t at = (from + 0x1F) / 0x20 * 0x20; at + 0x20 <= bytes.size(); at += 0x20) {
        if ((le32(bytes, at) ^ 0x4164536B ^ static_cast<uint32_t>(at)) == 0x4163043B) {
            bytes[at] ^= 0xFF;
            break;
        }
    }
    return bytes;
}

std::vector<uint8_t> cutAt(const std::vector<uint8_t>& bytes, std::size_t size)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// The compressed data of a system page overwritten, its header left alone.
std::vector<uint8_t> garbleSystemPage(std::vector<uint8_t> bytes, uint32_t type)
{
    const std::size_t page = lastSystemPage(bytes, type);
    const uint32_t compressed = le32(bytes, page + 8);
    for (std::size_t i = 0; i < compressed; ++i)
        bytes[page + 0x14 + i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}

std::string cutOff(std::size_t size)
{
    return " cut off where the file ends, at byte " + std::to_string(size);
}

std::vector<std::string> lostTexts(const DwgFile& file)
{
    std::vector<std::string> texts;
    for (const auto& [part, count] : file.lostParts())
        texts.push_back(part + (count == 1 ? "" : " x" + std::to_string(count)));
    return texts;
}

// The objects of an intact file by handle.
std::map<uint64_t, const DwgObjectEntry*> byHandle(const DwgFile& file)
{
    std::map<uint64_t, const DwgObjectEntry*> objects;
    for (const DwgObjectEntry& entry : file.objects())
        objects.emplace(entry.handle, &entry);
    return objects;
}

} // namespace

// Each file cut or damaged at a place its layout gives: before its page map,
// inside its section map, halfway (in its objects, before the object map,
// classes and header sections), inside its first page; with damaged maps,
// and with a page of objects that the walk over the pages has to step over
// to find the sections after it. What opens holds whole objects of the intact file: all of them, or
// the first ones in the order the file stores them; and its drawing
// properties where a section map found places their pages.
TEST(DwgR2004Salvage, CutOrDamagedFilesReadWhatTheirPagesHold)
{
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> damage;
        bool opens;
        bool allObjects;
        bool classesKept;
        // Whether the drawing properties section was found and read.
        bool propertiesRead;
        // The lost parts; "@" stands for " cut off where the file ends, at
        // byte N", a closing "*" for any count.
        std::vector<std::string> lost;
        std::string failure; // "@" likewise stands for the size
    };
    const std::vector<Case> cases = {
        {"cut before the page map",
         [](const std::vector<uint8_t>& b) { return cutAt(b, lastSystemPage(b, kPageMapType)); }, true, true,
         true, true, {"page map@"}, ""},
        {"cut inside the section map",
         [](const std::vector<uint8_t>& b) { return cutAt(b, lastSystemPage(b, kSectionMapType) + 0x40); }, true,
         true, true, false, {"page map@", "section map@"}, ""},
        {"cut halfway", [](const std::vector<uint8_t>& b) { return cutAt(b, b.size() / 2); }, true, false, false,
         false, {"page map@", "section map@", "classes section@", "objects section@", "object map@", "header section@"},
         ""},
        {"cut inside the first page", [](const std::vector<uint8_t>& b) { return cutAt(b, 0x150); }, false, false,
         false, false, {}, "the file ends at byte 336, before its first object"},
        {"cut in the file header", [](const std::vector<uint8_t>& b) { return cutAt(b, 0xC0); }, false, false, false,
         false, {}, "the file ends at byte 192, before its file header"},
        {"page map damaged", [](const std::vector<uint8_t>& b) { return garbleSystemPage(b, kPageMapType); }, true,
         true, true, true, {"page map (damaged)"}, ""},
        {"page map damaged and a page of objects unreadable",
         [](const std::vector<uint8_t>& b) { return garbleDataPageFrom(garbleSystemPage(b, kPageMapType), b.size() / 2); },
         true, false, true, true, {"page map (damaged)", "objects (damaged) x*"}, ""},
        // The first data page holds the drawing properties.
        {"page map damaged and the first data page unreadable",
         [](const std::vector<uint8_t>& b) { return garbleDataPageFrom(garbleSystemPage(b, kPageMapType), 0x100); },
         true, true, true, false, {"page map (damaged)"}, ""},
        {"page map and section map damaged",
         [](const std::vector<uint8_t>& b) {
             return garbleSystemPage(garbleSystemPage(b, kPageMapType), kSectionMapType);
         },
         true, true, true, false, {"page map (damaged)", "section map (damaged)"}, ""},
        {"page map damaged, then cut halfway",
         [](const std::vector<uint8_t>& b) {
             std::vector<uint8_t> bytes = garbleSystemPage(b, kPageMapType);
             return cutAt(bytes, bytes.size() / 2);
         },
         true, false, false, false,
         {"page map@", "section map@", "classes section@", "objects section@", "object map@", "header section@"},
         ""},
    };

    for (const char* path : {"libredwg/example_2004.dwg", "csharp-dwg-lib/sample_AC1018.dwg"}) {
        const std::vector<uint8_t> whole = fileBytes(testdata(path));
        if (whole.empty())
            GTEST_SKIP() << "test data not found";
        DwgFile intact;
        ASSERT_TRUE(intact.open(whole));
        const auto intactObjects = byHandle(intact);
        // The intact objects in the order the objects section holds them.
        std::vector<const DwgObjectEntry*> stored;
        for (const DwgObjectEntry& entry : intact.objects())
            stored.push_back(&entry);
        std::sort(stored.begin(), stored.end(),
                  [](const DwgObjectEntry* a, const DwgObjectEntry* b) { return a->start < b->start; });

        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.name);
            const std::vector<uint8_t> bytes = c.damage(whole);
            const auto spelled = [&](std::string text) {
                const std::size_t at = text.find('@');
                return at == std::string::npos ? text : text.replace(at, 1, cutOff(bytes.size()));
            };
            DwgFile file;
            ASSERT_EQ(file.open(bytes), c.opens) << file.failure();
            EXPECT_EQ(file.version(), DwgVersion::R2004);
            if (!c.opens) {
                EXPECT_EQ(file.failure(), c.failure);
                EXPECT_TRUE(file.objects().empty());
                EXPECT_TRUE(file.lostParts().empty());
                continue;
            }
            std::vector<std::string> expected;
            for (const std::string& part : c.lost)
                expected.push_back(spelled(part));
            const std::vector<std::string> lost = lostTexts(file);
            ASSERT_EQ(lost.size(), expected.size()) << ::testing::PrintToString(lost);
            for (std::size_t i = 0; i < lost.size(); ++i) {
                if (!expected[i].empty() && expected[i].back() == '*')
                    EXPECT_EQ(lost[i].substr(0, expected[i].size() - 1), expected[i].substr(0, expected[i].size() - 1));
                else
                    EXPECT_EQ(lost[i], expected[i]);
            }
            EXPECT_EQ(file.lostObjects(), 0u);
            // The drawing properties where their pages are found, else
            // none and told as not found.
            EXPECT_EQ(file.summaryInfoNotFound(), !c.propertiesRead);
            EXPECT_EQ(file.summaryInfo().lastSavedBy, c.propertiesRead ? intact.summaryInfo().lastSavedBy : L"");
            EXPECT_EQ(file.summaryInfo().modified, c.propertiesRead ? intact.summaryInfo().modified : 0.0);

            // Every object read is the intact file's, whole.
            std::vector<uint64_t> handles;
            for (const DwgObjectEntry& entry : file.objects()) {
                const auto twin = intactObjects.find(entry.handle);
                ASSERT_NE(twin, intactObjects.end()) << hexHandle(entry.handle);
                EXPECT_EQ(entry.type, twin->second->type) << hexHandle(entry.handle);
                EXPECT_EQ(entry.size, twin->second->size) << hexHandle(entry.handle);
                EXPECT_TRUE(file.objectCrcMatches(entry)) << hexHandle(entry.handle);
                handles.push_back(entry.handle);
            }
            if (c.classesKept) {
                EXPECT_EQ(file.classes().size(), intact.classes().size());
                EXPECT_EQ(file.headerHandles().modelSpaceBlock, intact.headerHandles().modelSpaceBlock);
            } else {
                EXPECT_TRUE(file.classes().empty());
                EXPECT_EQ(file.headerHandles().modelSpaceBlock, 0u);
            }
            if (c.allObjects) {
                EXPECT_EQ(file.objects().size(), intact.objects().size());
                continue;
            }
            // The objects stored before the cut or the unreadable page, all
            // of them.
            ASSERT_GT(file.objects().size(), 10u);
            ASSERT_LT(file.objects().size(), intact.objects().size());
            std::sort(handles.begin(), handles.end(), [&](uint64_t a, uint64_t b) {
                return intactObjects.at(a)->start < intactObjects.at(b)->start;
            });
            for (std::size_t i = 0; i < handles.size(); ++i)
                ASSERT_EQ(handles[i], stored[i]->handle) << i;
        }
    }
}

// A file cut halfway opens as a drawing with the entities of the objects
// before the cut, and the import names what the cut took.
TEST(DwgR2004Salvage, AFileCutHalfwayOpensWithItsFirstEntitiesAndNamesTheLoss)
{
    const std::vector<uint8_t> whole = fileBytes(testdata("csharp-dwg-lib/sample_AC1018.dwg"));
    if (whole.empty())
        GTEST_SKIP() << "test data not found";
    SavedLineTypes keep;
    ScopedTempDir dir;

    DrawingData intact;
    intact.reset();
    ASSERT_TRUE(readDwgDrawing(testdata("csharp-dwg-lib/sample_AC1018.dwg"), intact, defaultDxfHost()).opened());

    const std::size_t size = whole.size() / 2;
    const std::string path = dir.file("cut.dwg");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(size));
    }
    DrawingData drawing;
    drawing.reset();
    const DwgReadResult result = readDwgDrawing(path, drawing, defaultDxfHost());
    ASSERT_TRUE(result.opened()) << QString::fromStdWString(result.reason).toStdString();
    EXPECT_GT(drawing.model.entities.size(), 0u);
    EXPECT_LT(drawing.model.entities.size(), intact.model.entities.size());
    EXPECT_GT(drawing.layers.size(), 1u);
    const std::wstring list = result.notRead.list();
    const std::wstring cut = QString::fromStdString(cutOff(size)).toStdWString();
    for (const wchar_t* part : {L"1 page map", L"1 section map", L"1 header section", L"1 classes section",
                                L"1 object map", L"1 objects section"})
        EXPECT_NE(list.find(part + cut), std::wstring::npos) << narrow(part) << " in " << narrow(list);
}

class DwgR2004SalvageSaved : public EzdxfSaveTest {};

// A file read in part keeps its drawing properties where their pages are
// found; else the open names them and the save writes its own. Read back
// by ezdxf: who saved the file last.
TEST_F(DwgR2004SalvageSaved, DrawingPropertiesComeBackOrAreNamed)
{
    const char* kLastSavedBy = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
x = doc.rootdict.get('DWGPROPS')
x = doc.entitydb.get(x) if isinstance(x, str) else x
print(repr(next((t.value for t in x.tags if t.code == 8), None)) if x is not None else 'none')
)PY";
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> damage;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"page map damaged", [](const std::vector<uint8_t>& b) { return garbleSystemPage(b, kPageMapType); }, true},
        {"cut before the page map",
         [](const std::vector<uint8_t>& b) { return cutAt(b, lastSystemPage(b, kPageMapType)); }, true},
        {"page map and section map damaged",
         [](const std::vector<uint8_t>& b) {
             return garbleSystemPage(garbleSystemPage(b, kPageMapType), kSectionMapType);
         },
         false},
        {"page map damaged and the first data page unreadable",
         [](const std::vector<uint8_t>& b) { return garbleDataPageFrom(garbleSystemPage(b, kPageMapType), 0x100); },
         false},
    };
    for (const char* path : {"libredwg/example_2004.dwg", "csharp-dwg-lib/sample_AC1018.dwg"}) {
        const std::vector<uint8_t> whole = fileBytes(testdata(path));
        if (whole.empty())
            GTEST_SKIP() << "test data not found";
        DwgFile intact;
        ASSERT_TRUE(intact.open(whole));
        const std::string savedBy = "'" + narrow(intact.summaryInfo().lastSavedBy) + "'";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.name);
            const std::vector<uint8_t> bytes = c.damage(whole);
            const std::filesystem::path damaged = env.file("damaged.dwg");
            std::ofstream(damaged, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            startSessionLineTypes();
            OpenedDrawing opened(damaged);
            ASSERT_TRUE(opened.opened);
            EXPECT_EQ(opened.named.find(L"drawing properties") == std::wstring::npos, c.kept) << narrow(opened.named);
            const std::filesystem::path saved = env.file("saved.dxf");
            ASSERT_TRUE(opened.save(saved));
            int exitCode = 0;
            const std::vector<std::string> lines = runEzdxfScript(env.path(), kLastSavedBy, saved, exitCode);
            ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
            ASSERT_FALSE(lines.empty());
            // Else the save's own properties.
            EXPECT_EQ(lines.back(), c.kept ? savedBy : "'INSTALIRANI KORISNIK'");
        }
    }
}

// Without the object map, the objects are taken one after the other from
// the start of the objects section, up to the first that does not check out;
// data that ends after an object cannot tell a cut from the end.
TEST(DwgR2004Salvage, ObjectsAreFoundInTurnUpToTheFirstThatDoesNotCheckOut)
{
    const std::vector<uint8_t> whole = fileBytes(testdata("libredwg/example_2004.dwg"));
    if (whole.empty())
        GTEST_SKIP() << "test data not found";
    DwgFile intact;
    ASSERT_TRUE(intact.open(whole));
    std::vector<const DwgObjectEntry*> stored;
    for (const DwgObjectEntry& entry : intact.objects())
        stored.push_back(&entry);
    std::sort(stored.begin(), stored.end(),
              [](const DwgObjectEntry* a, const DwgObjectEntry* b) { return a->start < b->start; });
    const std::vector<uint8_t>& data = intact.objectData();
    const DwgObjectEntry& hundredth = *stored[99];
    const std::size_t afterHundredth = hundredth.offset + hundredth.size + 2;

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool clean;
        std::size_t found;
    };
    std::vector<uint8_t> changed = data;
    changed[hundredth.offset + hundredth.size / 2] ^= 0x10;
    std::vector<uint8_t> padded = cutAt(data, afterHundredth);
    padded.resize(padded.size() + 64, 0);
    const std::vector<Case> cases = {
        {"whole", data, true, stored.size()},
        {"cut inside the 100th", cutAt(data, hundredth.offset + 3), false, 99},
        {"cut inside the size of the 100th", cutAt(data, hundredth.start + 1), false, 99},
        {"a byte of the 100th changed", changed, false, 99},
        {"cut after the 100th", cutAt(data, afterHundredth), true, 100},
        {"padding after the 100th", padded, true, 100},
        {"the marker alone", cutAt(data, 4), false, 0},
        {"empty", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DwgObjectLocation> locations;
        EXPECT_EQ(scanDwgObjects(c.data, DwgVersion::R2004, locations), c.clean);
        ASSERT_EQ(locations.size(), c.found);
        for (std::size_t i = 0; i < locations.size(); ++i) {
            ASSERT_EQ(locations[i].handle, stored[i]->handle) << i;
            ASSERT_EQ(static_cast<std::size_t>(locations[i].offset), stored[i]->start) << i;
        }
    }
}
