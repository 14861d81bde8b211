// A POLYLINE is 3D when its flag, its subclass or its vertices' flags say
// so: some writers leave group 70 at 0 on a 3D polyline. Its z values and
// vertex flags then survive the open and the save.

#include "drawing_text_file.h"
#include "polyline3d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Mark {
    const char* name;
    const char* subclass; // of the POLYLINE record, "" for none
    const char* flags;    // its group 70
    const char* vertexFlags;
    bool space;
};

const Mark kMarks[] = {
    {"flag 8", "", "8", "32", true},
    {"subclass and vertex flags, flag 0", "AcDb3dPolyline", "0", "32", true},
    {"subclass only", "AcDb3dPolyline", "0", "0", true},
    {"vertex flags only", "", "0", "32", true},
    {"2D subclass", "AcDb2dPolyline", "0", "0", false},
    {"nothing says 3D", "", "0", "0", false},
};

// One POLYLINE per mark, vertices at z 0, 5 and 12.5 and elevation 0.
std::string polylines()
{
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (const Mark& mark : kMarks) {
        text += "0\nPOLYLINE\n100\nAcDbEntity\n8\n0\n";
        if (*mark.subclass)
            text += std::string("100\n") + mark.subclass + "\n";
        text += std::string("66\n1\n10\n0\n20\n0\n30\n0\n70\n") + mark.flags + "\n";
        for (const char* vertex : {"10\n0\n20\n0\n30\n0\n", "10\n10\n20\n0\n30\n5\n", "10\n10\n20\n10\n30\n12.5\n"})
            text += std::string("0\nVERTEX\n8\n0\n") + vertex + "70\n" + mark.vertexFlags + "\n";
        text += "0\nSEQEND\n";
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

const char* const kShow = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for p in doc.modelspace().query("POLYLINE"):
    print("3D" if p.is_3d_polyline else "2D", [v.dxf.location.z for v in p.vertices], [v.dxf.flags for v in p.vertices])
)PY";

} // namespace

TEST(DxfPolyline3dMarks, AnyMarkMakesA3dPolylineThatKeepsItsZ)
{
    DrawingTextFile file;
    DrawingData drawing;
    ASSERT_NO_FATAL_FAILURE(file.read(polylines(), drawing));
    const auto& entities = drawing.model.entities;
    ASSERT_EQ(entities.size(), std::size(kMarks));
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const Mark& mark = kMarks[i];
        const mmObject& entity = *entities[i];
        EXPECT_EQ(entity.typeCode, mark.space ? EntityType3DPolyline : EntityTypePolyline) << mark.name;
        ASSERT_EQ(entity.vertices.count, 3) << mark.name;
        EXPECT_EQ(entity.vertices[1].z, mark.space ? 5.0 : 0.0) << mark.name;
        EXPECT_EQ(entity.vertices[2].z, mark.space ? 12.5 : 0.0) << mark.name;
    }
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const std::vector<std::string> saved = file.savedAsEzdxfReads(drawing, kShow);
    ASSERT_EQ(saved.size(), std::size(kMarks)) << testing::PrintToString(saved);
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(saved[i], kMarks[i].space ? "3D [0.0, 5.0, 12.5] [32, 32, 32]" : "2D [0.0, 0.0, 0.0] [0, 0, 0]")
            << kMarks[i].name;
}
