// Polyface and polygon-mesh POLYLINEs: read from DXF and DWG into meshes with
// their faces or grid, written back as the same POLYLINE, vertex and face
// records (ezdxf reads them back as the same meshes and audits clean).
#include "block.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "poly_mesh.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// One line per polyface or mesh of every block and layout, sorted, then the
// audit's error count.
const char* const kMeshScript = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
lines = []
for block in doc.blocks:
    for e in block:
        if e.dxftype() != 'POLYLINE' or not (e.is_poly_face_mesh or e.is_polygon_mesh):
            continue
        points = [v for v in e.vertices if not v.is_face_record]
        faces = [v for v in e.vertices if v.is_face_record]
        s = [sum(v.dxf.location[k] for v in points) for k in range(3)]
        if e.is_poly_face_mesh:
            key = sum((k + 1) * (c + 1) * f.dxf.get('vtx%d' % c, 0) for k, f in enumerate(faces) for c in range(4))
            lines.append('polyface vertices=%d faces=%d key=%d sum=%.4f,%.4f,%.4f' % (len(points), len(faces), key, *s))
        else:
            flags = ','.join(str(v.dxf.flags) for v in points)
            lines.append('mesh flags=%d m=%d n=%d density=%d,%d type=%d vertices=%d sum=%.4f,%.4f,%.4f vertex flags=%s' % (
                e.dxf.flags, e.dxf.m_count, e.dxf.n_count, e.dxf.m_smooth_density, e.dxf.n_smooth_density,
                e.dxf.smooth_type, len(points), *s, flags))
for line in sorted(lines):
    print(line)
print('audit errors=%d' % len(doc.audit().errors))
)";

std::vector<std::string> meshLines(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    std::vector<std::string> lines = runEzdxfScript(folder, kMeshScript, dxf, exitCode);
    EXPECT_EQ(exitCode, 0) << dxf;
    return lines;
}

struct MeshCount {
    int polyfaces = 0;
    int grids = 0;
    int vertices = 0;
    int faces = 0;
    int edges = 0;
};

void countMeshes(const EntityList& entities, MeshCount& count)
{
    for (const auto& entity : entities) {
        if (!entity || entity->typeCode != EntityTypePolyMesh)
            continue;
        const auto& mesh = static_cast<const mmPolyMesh&>(*entity);
        // A 3DFACE, SOLID or TRACE is a face of its own, not a POLYLINE mesh.
        if (mesh.singleFace || mesh.filled())
            continue;
        (mesh.isPolyface() ? count.polyfaces : count.grids) += 1;
        count.vertices += mesh.vertices.count;
        count.faces += static_cast<int>(mesh.faces.size());
        count.edges += static_cast<int>(mesh.edges().size());
    }
}

void countSpace(const EntitySpace& space, MeshCount& count)
{
    countMeshes(space.entities, count);
    for (const auto& [id, block] : space.blocks)
        countMeshes(block->entities, count);
}

MeshCount meshesOf(const DrawingData& drawing)
{
    MeshCount count;
    countSpace(drawing.model, count);
    for (int i = 0; i < drawing.layoutCount(); ++i)
        countSpace(*drawing.layout(i), count);
    return count;
}

class DxfPolyMesh : public ::testing::Test {
protected:
    ScopedTempDir env;
    SavedLineTypes lineTypes;
};

std::string pairs(std::initializer_list<std::pair<int, std::string>> list)
{
    std::string text;
    for (const auto& [code, value] : list)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

std::string vertex(const std::string& layer, double x, double y, double z, int flags)
{
    return pairs({{0, "VERTEX"}, {8, layer}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, std::to_string(z)},
                  {70, std::to_string(flags)}});
}

std::string face(const std::string& layer, std::initializer_list<int> corners)
{
    std::string text = pairs({{0, "VERTEX"}, {8, layer}, {70, "128"}});
    int code = 71;
    for (int corner : corners)
        text += pairs({{code++, std::to_string(corner)}});
    return text;
}

// A triangle in block TRI and its INSERT; in model space a pyramid whose
// base diagonal is hidden in both triangles, then a 3 x 4 mesh closed in N,
// both on layer MESH in colour 3.
std::string meshFixture()
{
    std::string text = pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "TRI"}, {70, "0"},
                              {10, "0.0"}, {20, "0.0"}, {30, "0.0"}});
    text += pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}, {71, "3"}, {72, "1"}});
    text += vertex("0", 1, 0, 0, 192) + vertex("0", 0, 1, 0, 192) + vertex("0", 0, 0, 1, 192) + face("0", {1, 2, 3});
    text += pairs({{0, "SEQEND"}, {8, "0"}, {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}});

    text += pairs({{0, "SECTION"}, {2, "ENTITIES"}});
    text += pairs({{0, "POLYLINE"}, {8, "MESH"}, {62, "3"}, {66, "1"}, {70, "64"}, {71, "5"}, {72, "4"}});
    text += vertex("MESH", 0, 0, 0, 192) + vertex("MESH", 10, 0, 0, 192) + vertex("MESH", 10, 10, 0, 192) +
            vertex("MESH", 0, 10, 0, 192) + vertex("MESH", 5, 5, 7.5, 192);
    text += face("MESH", {1, 2, -3}) + face("MESH", {-1, 3, 4}) + face("MESH", {1, 2, 5}) + face("MESH", {2, 3, 5, 0});
    text += pairs({{0, "SEQEND"}, {8, "MESH"}});

    text += pairs({{0, "POLYLINE"}, {8, "MESH"}, {62, "3"}, {66, "1"}, {70, "48"}, {71, "3"}, {72, "4"}});
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            text += vertex("MESH", j * 10, i * 10, i + j, 64);
    text += pairs({{0, "SEQEND"}, {8, "MESH"}});
    text += pairs({{0, "INSERT"}, {8, "0"}, {2, "TRI"}, {10, "100.0"}, {20, "0.0"}, {30, "0.0"}});
    return text + pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

const mmPolyMesh* meshAt(const EntityList& entities, int index)
{
    int seen = 0;
    for (const auto& entity : entities) {
        if (entity && entity->typeCode == EntityTypePolyMesh && seen++ == index)
            return static_cast<const mmPolyMesh*>(entity.get());
    }
    return nullptr;
}

} // namespace

TEST_F(DxfPolyMesh, FixtureReadsAsFacesAndGridAndSavesBackTheSame)
{
    const fs::path input = env.file("meshes.dxf");
    std::ofstream(input) << meshFixture();
    OpenedDrawing opened(input);
    ASSERT_TRUE(opened.opened);

    const mmPolyMesh* pyramid = meshAt(opened.drawing.model.entities, 0);
    ASSERT_NE(pyramid, nullptr);
    EXPECT_TRUE(pyramid->isPolyface());
    ASSERT_EQ(pyramid->vertices.count, 5) << "the face records are not vertices";
    EXPECT_DOUBLE_EQ(pyramid->vertices[4].x, 5.0);
    EXPECT_DOUBLE_EQ(pyramid->vertices[4].z, 7.5);
    ASSERT_EQ(pyramid->faces.size(), 4u);
    EXPECT_EQ(pyramid->faces[1].corners, (std::array<int, 4>{-1, 3, 4, 0}));
    EXPECT_EQ(pyramid->faces[3].corners, (std::array<int, 4>{2, 3, 5, 0}));
    // Base sides 4, apex edges from corners 1, 2 and 3; the diagonal is hidden.
    EXPECT_EQ(pyramid->edges(), (std::vector<std::array<int, 2>>{{0, 1}, {0, 3}, {0, 4}, {1, 2}, {1, 4}, {2, 3}, {2, 4}}));
    EXPECT_EQ(pyramid->colorSetting, 3);

    const mmPolyMesh* grid = meshAt(opened.drawing.model.entities, 1);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->isPolyface());
    EXPECT_EQ(grid->mCount, 3);
    EXPECT_EQ(grid->nCount, 4);
    EXPECT_FALSE(grid->closedInM());
    EXPECT_TRUE(grid->closedInN());
    ASSERT_EQ(grid->vertices.count, 12);
    EXPECT_DOUBLE_EQ(grid->vertices[11].z, 5.0);
    EXPECT_EQ(grid->edges().size(), 12u + 8u) << "three closed rows of 4, four columns of 2";

    const mmBlock* block = opened.drawing.findBlockByName(L"TRI");
    ASSERT_NE(block, nullptr);
    EXPECT_NE(meshAt(block->entities, 0), nullptr) << "a polyface in a block";

    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const fs::path output = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(output));
    EXPECT_EQ(meshLines(env.path(), output),
              (std::vector<std::string>{
                  "mesh flags=48 m=3 n=4 density=0,0 type=0 vertices=12 sum=180.0000,120.0000,30.0000 "
                  "vertex flags=64,64,64,64,64,64,64,64,64,64,64,64",
                  "polyface vertices=3 faces=1 key=14 sum=1.0000,1.0000,1.0000",
                  "polyface vertices=5 faces=4 key=182 sum=25.0000,25.0000,7.5000",
                  "audit errors=0",
              }));
}

TEST_F(DxfPolyMesh, CorpusMeshesOpenWithTheirFacesAndSaveBackAsRead)
{
    struct Case {
        const char* file;
        const char* twin; // the DXF that ezdxf reads for a DWG file
        MeshCount expected;
    };
    const Case cases[] = {
        {"libredwg/example_2000.dxf", nullptr, {1, 0, 6, 3, 0}},
        {"libredwg/example_2004.dxf", nullptr, {1, 0, 6, 3, 0}},
        {"libredwg/example_r12.dxf", nullptr, {1, 0, 6, 3, 0}},
        {"libredwg/example_r13.dxf", nullptr, {1, 0, 6, 3, 0}},
        {"libredwg/example_r14.dxf", nullptr, {1, 0, 6, 3, 0}},
        {"libredwg/2000/TS1.dxf", nullptr, {0, 1, 12, 0, 0}},
        {"netdxf/sample.dxf", nullptr, {1, 1, 229, 2, 0}},
        {"skymakerolof-dxf/polyfacemesh.dxf", nullptr, {2, 0, 47, 26, 0}},
        {"csharp-dwg-lib/sample_AC1009_ascii.dxf", nullptr, {1, 0, 5, 2, 0}},
        {"csharp-dwg-lib/sample_AC1015_ascii.dxf", nullptr, {1, 0, 5, 2, 0}},
        {"csharp-dwg-lib/sample_AC1018_ascii.dxf", nullptr, {1, 0, 5, 2, 0}},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", {1, 0, 6, 3, 0}},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", {1, 0, 6, 3, 0}},
        {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", {1, 0, 6, 3, 0}},
        {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", {1, 0, 6, 3, 0}},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", {0, 1, 12, 0, 0}},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", {1, 0, 5, 2, 0}},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", {1, 0, 5, 2, 0}},
    };
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    int index = 0;
    for (const Case& c : cases) {
        const fs::path path = kTestData / c.file;
        if (!fs::exists(path))
            continue;
        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened) << c.file;
        const MeshCount count = meshesOf(opened.drawing);
        EXPECT_EQ(count.polyfaces, c.expected.polyfaces) << c.file;
        EXPECT_EQ(count.grids, c.expected.grids) << c.file;
        EXPECT_EQ(count.vertices, c.expected.vertices) << c.file;
        EXPECT_EQ(count.faces, c.expected.faces) << c.file;
        EXPECT_GT(count.edges, 0) << c.file;
        if (!ezdxfAvailable())
            continue;
        const fs::path output = env.file("out" + std::to_string(index++) + ".dxf");
        ASSERT_TRUE(opened.save(output)) << c.file;
        EXPECT_EQ(meshLines(env.path(), output), meshLines(env.path(), kTestData / (c.twin ? c.twin : c.file)))
            << c.file;
    }
}
