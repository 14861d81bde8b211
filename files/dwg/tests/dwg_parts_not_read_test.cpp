// What a DWG entity gives that the drawing does not hold is named after the
// open, as a DXF file's is; its DXF twin names the same.

#include "dwg_parts_not_read.h"

#include "dwg_file.h"
#include "dwg_test_support.h"
#include "tests/opened_drawing.h"

#include <gtest/gtest.h>

namespace {

DwgObject dwgEntityOf(int type, DwgObjectData data)
{
    DwgObject object;
    object.type = type;
    object.kind = DwgObjectKind::Entity;
    object.data = std::move(data);
    return object;
}

std::string partsNotReadOf(const DwgDrawing& dwg, const DwgObject& object, const std::string& kind)
{
    SkippedKinds notRead;
    noteDwgPartsNotRead(dwg, object, kind, notRead);
    return narrow(notRead.list());
}

TEST(DwgPartsNotRead, EachValueOtherThanTheDefaultIsNamed)
{
    struct Case {
        const char* what;
        DwgObject object;
        const char* kind;
        const char* named;
    };
    DwgObject scaled = dwgEntityOf(DwgTypeLine, DwgLine{});
    scaled.entity.linetypeScale = 2.0;
    DwgObject thick = dwgEntityOf(DwgTypeCircle, DwgCircle{{}, 1.0, 5.0});
    DwgObject seeThrough = dwgEntityOf(DwgTypeText, DwgText{});
    seeThrough.entity.hasTransparency = true;
    seeThrough.entity.transparency = 0x02000080;
    DwgObject byBlock = seeThrough;
    byBlock.entity.transparency = 0x01000000;
    DwgObject byLayer = seeThrough;
    byLayer.entity.transparency = 0;
    DwgObject mirroredCircle = dwgEntityOf(DwgTypeCircle, DwgCircle{{}, 1.0, 0.0});
    mirroredCircle.entity.extrusion = {0.0, 0.0, -1.0};
    DwgObject tiltedCircle = mirroredCircle;
    tiltedCircle.entity.extrusion = {0.0, 1.0, 0.0};
    DwgObject mirroredText = dwgEntityOf(DwgTypeText, DwgText{});
    mirroredText.entity.extrusion = {0.0, 0.0, -1.0};
    DwgObject lineAlongY = dwgEntityOf(DwgTypeLine, DwgLine{});
    lineAlongY.entity.extrusion = {0.0, 1.0, 0.0};
    DwgObject invisible = dwgEntityOf(DwgTypeLine, DwgLine{});
    invisible.entity.invisibility = 1;
    DwgObject viewport = dwgEntityOf(DwgTypeViewport, DwgViewport{});
    viewport.entity.linetypeScale = 3.0;
    DwgObject everything = scaled;
    everything.data = DwgLine{{}, {}, 2.0};
    everything.entity.hasTransparency = true;
    everything.entity.transparency = 0x02000010;

    const Case cases[] = {
        {"plain", dwgEntityOf(DwgTypeLine, DwgLine{}), "LINE", ""},
        {"a linetype scale is read", scaled, "LINE", ""},
        {"thickness", thick, "CIRCLE", "1 CIRCLE thickness"},
        {"transparency", seeThrough, "TEXT", "1 TEXT transparency"},
        {"transparency by block", byBlock, "TEXT", "1 TEXT transparency"},
        {"transparency by layer", byLayer, "TEXT", ""},
        {"circle mirrored by its extrusion", mirroredCircle, "CIRCLE", ""},
        {"circle in a tilted plane", tiltedCircle, "CIRCLE", "1 CIRCLE extrusion"},
        {"text mirrored by its extrusion", mirroredText, "TEXT", "1 TEXT extrusion"},
        {"line: its points are in the world already", lineAlongY, "LINE", ""},
        {"invisible", invisible, "LINE", "1 LINE invisibility"},
        {"viewport", viewport, "VIEWPORT", ""},
        {"all at once", everything, "LINE", "1 LINE thickness, 1 LINE transparency"},
    };
    const DwgDrawing dwg;
    for (const Case& c : cases)
        EXPECT_EQ(partsNotReadOf(dwg, c.object, c.kind), c.named) << c.what;
}

// A polyface whose vertex and face records (listed as an R2004 file lists
// them) have the given layer and colour.
DwgDrawing polyfaceDrawing(DwgHandle recordLayer, std::int16_t recordColor)
{
    DwgDrawing dwg;
    dwg.version = DwgVersion::R2004;
    DwgPolyface polyface;
    polyface.vertices.ownedVertices = {0x20, 0x21};
    DwgObject header = dwgEntityOf(DwgTypePolylinePface, polyface);
    header.handle = 0x10;
    header.entity.layer = 0x2;
    header.entity.colorIndex = 1;
    DwgObject vertex = dwgEntityOf(DwgTypeVertexPface, DwgVertex3D{});
    vertex.handle = 0x20;
    vertex.entity.layer = 0x2;
    vertex.entity.colorIndex = 1;
    DwgObject face = dwgEntityOf(DwgTypeVertexPfaceFace, DwgFaceVertices{});
    face.handle = 0x21;
    face.entity.layer = recordLayer;
    face.entity.colorIndex = recordColor;
    for (DwgObject* object : {&header, &vertex, &face}) {
        dwg.indexByHandle[object->handle] = dwg.objects.size();
        object->index = dwg.objects.size();
        dwg.objects.push_back(*object);
    }
    return dwg;
}

TEST(DwgPartsNotRead, APolyfaceFaceOfItsOwnColourOrLayerIsNamed)
{
    struct Case {
        DwgHandle layer;
        std::int16_t color;
        const char* named;
    };
    const Case cases[] = {
        {0x2, 1, ""},
        {0x2, 5, "1 POLYLINE face colour or layer"},
        {0x3, 1, "1 POLYLINE face colour or layer"},
    };
    for (const Case& c : cases) {
        const DwgDrawing dwg = polyfaceDrawing(c.layer, c.color);
        EXPECT_EQ(partsNotReadOf(dwg, dwg.objects.front(), "POLYLINE"), c.named) << c.layer << " " << c.color;
    }
}

} // namespace

namespace {

// The entries of what an open names that are parts of entities it built.
std::string partsNamedIn(const std::wstring& named)
{
    std::string parts;
    std::string rest = narrow(named);
    for (std::size_t start = 0; start < rest.size();) {
        std::size_t end = rest.find_first_of(",;", start);
        if (end == std::string::npos)
            end = rest.size();
        std::string entry = rest.substr(start, end - start);
        entry.erase(0, entry.find_first_not_of(' '));
        for (const char* part :
             {" linetype scale", " thickness", " transparency", " invisibility", " face colour or layer"})
            if (entry.size() > std::string(part).size() && entry.ends_with(part))
                parts += (parts.empty() ? "" : ", ") + entry;
        start = end + 1;
    }
    return parts;
}

TEST(DwgPartsNotRead, TheTwinDxfNamesTheSameParts)
{
    struct Case {
        const char* dwg;
        const char* dxf;
        // What the twin names besides: the parts of a block it keeps that
        // the DWG does not have (empty: none).
        const char* dxfOnly = "";
    };
    const Case cases[] = {
        // The twin's *D5, which no dimension of it names, is kept with its
        // parts; the DWG read leaves it out.
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf",
         "2 ARC transparency, 1 LINE invisibility, 34 LINE transparency, 8 MTEXT transparency, 4 POINT transparency, "
         "2 SOLID transparency"},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf"},
    };
    for (const Case& c : cases) {
        if (!std::filesystem::exists(testdata(c.dwg)) || !std::filesystem::exists(testdata(c.dxf)))
            GTEST_SKIP() << "no test data for " << c.dwg;
        SCOPED_TRACE(c.dwg);
        SavedLineTypes keep;
        const OpenedDrawing dwg(testdata(c.dwg));
        const OpenedDrawing dxf(testdata(c.dxf));
        ASSERT_TRUE(dwg.opened && dxf.opened);
        EXPECT_FALSE(partsNamedIn(dwg.named).empty());
        EXPECT_EQ(*c.dxfOnly ? c.dxfOnly : partsNamedIn(dwg.named), partsNamedIn(dxf.named));
    }
}

} // namespace
