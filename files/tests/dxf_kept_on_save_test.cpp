// Real drawings opened and saved: what ezdxf reads from the saved file is
// what it reads from the original, for the records users found lost: unused
// blocks and linetypes, 3DFACE corners with their z and edge flags, and the
// true colours of entities.
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// One line per record kind the save must keep: the block names, the
// linetype names, every 3DFACE's corners and flags, and the entities' true
// colours, each sorted. Blocks ezdxf adds itself while reading (the arrowheads
// it makes for an R14 file, with handles above the file's handle seed) are
// not the file's.
const char* const kKept = R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
seed = int(d.header.get('$HANDSEED', 'FFFFFFFF'), 16)
print('blocks', sorted(b.name.upper() for b in d.blocks
                       if not b.name.startswith('*') and int(b.block_record.dxf.handle, 16) < seed))
print('linetypes', sorted(l.dxf.name.upper() for l in d.linetypes))
faces = []
for e in d.entitydb.values():
    if e.dxftype() == '3DFACE':
        faces.append((tuple(tuple(round(c, 6) for c in e.dxf.get('vtx%d' % i)) for i in range(4)),
                      e.dxf.all_existing_dxf_attribs().get('invisible', 0)))
print('faces', len(faces), hash(tuple(sorted(faces))))
colours = sorted((e.dxftype(), e.dxf.true_color) for e in d.entitydb.values()
                 if e.dxftype() in ('LINE', 'ARC', 'CIRCLE', 'LWPOLYLINE', 'HATCH', 'TEXT', 'MTEXT')
                 and e.dxf.hasattr('true_color'))
print('colours', colours)
)";

std::vector<std::string> kept(const fs::path& folder, const fs::path& file)
{
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(folder, kKept, file, exitCode);
    EXPECT_EQ(exitCode, 0) << file;
    return lines;
}

} // namespace

TEST(KeptOnSave, LinetypesFacesAndTrueColoursComeBack)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir folder;
    const struct {
        const char* file;
        const char* expect; // a piece of the original's lines, to show the case is there
    } cases[] = {
        {"debian/dxsamples/x29.dxf", "faces 1021"},
        {"libredwg/2000/entities-3d.dxf", "faces 1"},
        {"qcad/flange.dxf", "('HATCH', 5069705)"},
        {"libredwg/example_r14.dxf", "'BLOKO', 'CIRKLO_PUNKTOJ'"},
    };
    for (const auto& c : cases) {
        const fs::path original = kTestData / c.file;
        if (!fs::exists(original))
            continue;
        const SavedLineTypes keep;
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened) << c.file;
        const fs::path saved = folder.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved)) << c.file;
        const std::vector<std::string> before = kept(folder.path(), original);
        const std::vector<std::string> after = kept(folder.path(), saved);
        std::string all;
        for (const std::string& line : before)
            all += line + "\n";
        EXPECT_NE(all.find(c.expect), std::string::npos) << c.file << "\n" << all;
        ASSERT_EQ(after.size(), before.size()) << c.file;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // The saved file may hold more: the fixed linetypes, blocks made
            // for dimensions. Each name of the original must be there.
            if (before[i].rfind("blocks", 0) == 0 || before[i].rfind("linetypes", 0) == 0) {
                const std::string names = before[i].substr(before[i].find('['));
                for (std::size_t at = names.find('\''); at != std::string::npos;) {
                    const std::size_t end = names.find('\'', at + 1);
                    const std::string name = names.substr(at, end - at + 1);
                    EXPECT_NE(after[i].find(name), std::string::npos) << c.file << ": " << name << " lost";
                    at = names.find('\'', end + 1);
                }
            } else {
                EXPECT_EQ(after[i], before[i]) << c.file;
            }
        }
    }
}
