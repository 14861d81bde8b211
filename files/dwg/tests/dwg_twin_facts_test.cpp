// Every DWG of the test data that has a DXF twin, read as the program reads
// both: the same entities by kind in each space, the same blocks with the
// same number of entities, the same viewports per layout, the same heights
// (z) of the points, the same spline shapes, dimension styles with the
// names they give, dimension overrides and measurement. Where the two are
// known to differ today the difference is listed below, and a difference
// that goes away must leave the list too.

#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "entity_kind_name.h"

#include "block.h"
#include "dimension.h"
#include "object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Twin {
    const char* dwg;
    const char* dxf;
    // The facts only one of the two gives, each "DWG: fact" or "DXF: fact".
    // Known today: a spline by fit points that the twin fitted within a
    // tolerance of them (the DWG's passes through them); an R14 DIMSTYLE
    // has no decimal separator; R13/R14 files hold an ARC_DIMENSION and a
    // TABLE that the twins give as INSERTs of anonymous blocks, and an empty
    // anonymous block is not added from a DWG; their dimensions override
    // other variables than the twins', and an R14 file names its arrow
    // blocks in overrides by the older codes 6 and 7 without their
    // underscore, with DIMUNIT (270) beside what a newer file splits it into;
    // an R2004 DIMSTYLE gives its colours as true colours alone (the index
    // field beside each is 0), read as their nearest palette index, where
    // the twin holds other indexes. The twins keep a dimension block that
    // none of their dimensions names, which the DWG read leaves out.
    std::vector<std::string> knownDifferences;
};

const std::vector<Twin>& twins()
{
    static const std::vector<Twin> list = {
        {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", {
             "DXF: anonymous blocks *D of 11 entities: 1",
             "DWG: model insert: 12",
             "DWG: model spline extent -2514.28882 1304.4032 -1499.23608 2698.77295",
             "DXF: anonymous blocks *X of 11 entities: 1",
             "DXF: model insert: 14",
             "DXF: model spline extent -2514.28882 1304.4032 -1499.28345 2698.77295",
             "DXF: model dimensions overriding 79=2 179=2: 1",
         }},
        {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", {
             "DXF: anonymous blocks *D of 11 entities: 1",
             "DWG: model insert: 10",
             "DWG: model spline extent -2514.28882 1304.4032 -1499.23608 2698.77295",
             "DXF: anonymous blocks *U of 0 entities: 1",
             "DXF: anonymous blocks *X of 11 entities: 1",
             "DXF: model insert: 12",
             "DXF: model spline extent -2514.28882 1304.4032 -1499.28345 2698.77295",
             "DWG: model dimensions overriding 271=0: 1",
             "DXF: model dimensions overriding 79=2 179=0 271=0: 1",
         }},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", {
             "DXF: anonymous blocks *D of 11 entities: 1",
             "DWG: model spline extent -2514.28882 1304.4032 -1499.23608 2698.77295",
             "DXF: model spline extent -2514.28882 1304.4032 -1499.28345 2698.77295",
         }},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", {
             "DXF: anonymous blocks *D of 11 entities: 1",
             "DWG: model spline extent -2514.28882 1304.4032 -1499.23608 2698.77295",
             "DXF: model spline extent -2514.28882 1304.4032 -1499.28345 2698.77295",
         }},
        {"libredwg/sample_2000.dwg", "libredwg/sample_2000.dxf", {
             // The DXF's "Standard" gives no value: in a metric drawing it
             // takes the millimetre sizes; the DWG holds the inch ones.
             "DWG: dimension style STANDARD: asz 0.18 txt 0.18 exe 0.18 exo 0.0625 gap 0.09 dle 0 tad 0 clrd 0 clre 0 clrt 0 scale 1 lfac 1 dec 4 zin 0 cen 0.09 tdec 4 dsep 46",
             "DXF: dimension style STANDARD: asz 2.5 txt 2.5 exe 1.25 exo 0.625 gap 0.625 dle 0 tad 0 clrd 0 clre 0 clrt 0 scale 1 lfac 1 dec 4 zin 0 cen 2.5 tdec 4 dsep 46",
         }},
        {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf", {
         }},
        {"libredwg/2000/entities-3d.dwg", "libredwg/2000/entities-3d.dxf", {
         }},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", {
         }},
        {"libredwg/2000/PolyLine2D.dwg", "libredwg/2000/PolyLine2D.dxf", {
         }},
        {"libredwg/2000/PolyLine3D.dwg", "libredwg/2000/PolyLine3D.dxf", {
         }},
        {"libredwg/2000/Leader.dwg", "libredwg/2000/Leader.dxf", {
         }},
        {"libredwg/2004/Leader.dwg", "libredwg/2004/Leader.dxf", {
         }},
        {"libredwg/r14/Leader.dwg", "libredwg/r14/Leader.dxf", {
         }},
        {"csharp-dwg-lib/sample_AC1014.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", {
             "DWG: dimension style BESCHRIFTUNG: asz 2.5 txt 2.5 exe 1.25 exo 0.625 gap 0.625 dle 0 tad 1 clrd 0 clre 0 clrt 0 scale 0 lfac 1 dec 2 zin 8 cen 2.5 tdec 2 dsep 46",
             "DWG: dimension style ISO-25: asz 2.5 txt 2.5 exe 1.25 exo 0.625 gap 0.625 dle 0 tad 1 clrd 0 clre 0 clrt 0 scale 1 lfac 1 dec 2 zin 8 cen 2.5 tdec 2 dsep 46",
             "DWG: model dimensions overriding 270=4 276=1 78=8 277=4 44=2 46=2 176=1 6=ARCHTICK 173=1 7=ARCHTICK: 1",
             "DWG: model dimensions overriding 271=0: 2",
             "DXF: dimension style BESCHRIFTUNG: asz 2.5 txt 2.5 exe 1.25 exo 0.625 gap 0.625 dle 0 tad 1 clrd 0 clre 0 clrt 0 scale 0 lfac 1 dec 2 zin 8 cen 2.5 tdec 2 dsep 44",
             "DXF: dimension style ISO-25: asz 2.5 txt 2.5 exe 1.25 exo 0.625 gap 0.625 dle 0 tad 1 clrd 0 clre 0 clrt 0 scale 1 lfac 1 dec 2 zin 8 cen 2.5 tdec 2 dsep 44",
             "DXF: model dimensions overriding 276=1 78=8 277=4 44=2 46=2 176=1 343=_ARCHTICK 173=1 344=_ARCHTICK: 1",
         }},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", {
         }},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", {
             "DWG: dimension style CUSTOM_DIM_STYLE: asz 0.18 txt 0.18 exe 0.18 exo 0.0625 gap 0.09 dle 0 tad 0 clrd 84 clre 202 clrt 143 scale 1 lfac 1 dec 4 zin 0 cen 0.09 tdec 4 dsep 46",
             "DXF: dimension style CUSTOM_DIM_STYLE: asz 0.18 txt 0.18 exe 0.18 exo 0.0625 gap 0.09 dle 0 tad 0 clrd 86 clre 183 clrt 151 scale 1 lfac 1 dec 4 zin 0 cen 0.09 tdec 4 dsep 46",
         }},
    };
    return list;
}

std::string upper(const std::string& text)
{
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// A number as a fact holds it: nine significant digits, no negative zero.
std::string number(double value)
{
    if (std::fabs(value) < 1e-9)
        value = 0.0;
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A variable as a fact: its code and its name or number.
std::string variableFact(const DimStyleVariable& v)
{
    const bool name = v.code < 10 || (v.code >= 340 && v.code <= 349);
    return std::to_string(v.code) + "=" + (name ? upper(narrow(v.text)) : number(v.number));
}

// Counts by kind, the heights of the points by kind, the splines' extents
// and the dimensions' overrides of one space.
void spaceFacts(const std::string& space, const EntityList& entities, std::set<std::string>& facts)
{
    std::map<int, int> counts;
    std::map<int, std::set<std::string>> heights;
    std::multiset<std::string> splines;
    std::map<std::string, int> overrides;
    for (const EntityPtr& entity : entities) {
        if (!entity || entity->erased)
            continue;
        ++counts[entity->typeCode];
        for (int i = 0; i < entity->vertices.count; ++i)
            heights[entity->typeCode].insert(number(entity->vertices.points[static_cast<std::size_t>(i)].z));
        if (entity->typeCode == EntityTypeSpline) {
            const DrawingRect& e = entity->extent;
            splines.insert(number(e.minX) + " " + number(e.minY) + " " + number(e.maxX) + " " + number(e.maxY));
        }
        if (const auto* dimension = dynamic_cast<const mmDimension*>(entity.get());
            dimension && !dimension->styleOverrides.empty()) {
            std::string list;
            for (const DimStyleVariable& v : dimension->styleOverrides)
                list += " " + variableFact(v);
            ++overrides[list];
        }
    }
    for (const auto& [list, count] : overrides)
        facts.insert(space + " dimensions overriding" + list + ": " + std::to_string(count));
    for (const auto& [kind, count] : counts)
        facts.insert(space + " " + kindName(kind) + ": " + std::to_string(count));
    for (const auto& [kind, values] : heights) {
        std::string list;
        for (const std::string& z : values)
            list += " " + z;
        facts.insert(space + " " + kindName(kind) + " z:" + list);
    }
    for (const std::string& extent : splines)
        facts.insert(space + " spline extent " + extent);
}

std::set<std::string> factsOf(const DrawingData& drawing)
{
    std::set<std::string> facts;
    spaceFacts("model", drawing.model.entities, facts);
    for (int32_t i = 0; i < drawing.layoutCount(); ++i) {
        const LayoutSpace& layout = *drawing.layout(i);
        spaceFacts("layout " + upper(narrow(layout.name)), layout.entities, facts);
    }
    // Anonymous blocks are numbered by their place in the block table, which
    // the twin may fill otherwise: they are known by letter and size.
    std::map<std::string, int> anonymous;
    for (const auto& [id, block] : drawing.model.blocks) {
        const std::string name = upper(narrow(block->name));
        const std::string size = std::to_string(block->entities.size()) + " entities";
        if (name.size() >= 2 && name[0] == '*')
            ++anonymous["anonymous blocks *" + name.substr(1, 1) + " of " + size];
        else
            facts.insert("block " + name + ": " + size);
    }
    for (const auto& [kind, count] : anonymous)
        facts.insert(kind + ": " + std::to_string(count));
    for (const auto& [id, style] : drawing.dimStyles)
        facts.insert("dimension style " + upper(narrow(style.name)) + ": asz " + number(style.arrowSize) + " txt " +
                     number(style.textHeight) + " exe " + number(style.extLineExtension) + " exo " +
                     number(style.extLineOffset) + " gap " + number(style.textGap) + " dle " +
                     number(style.dimLineExtension) + " tad " + std::to_string(style.textVerticalPosition) +
                     " clrd " + std::to_string(style.dimLineColor) + " clre " + std::to_string(style.extLineColor) +
                     " clrt " + std::to_string(style.textColor) + " scale " + number(style.overallScale) +
                     " lfac " + number(style.linearFactor) + " dec " + std::to_string(style.decimals) + " zin " +
                     std::to_string(style.zeroSuppression) + " cen " + number(style.centreMark) + " tdec " +
                     std::to_string(style.toleranceDecimals) + " dsep " +
                     std::to_string(static_cast<int>(style.decimalSeparator)));
    // The names a style gives: postfixes, text style and arrow blocks.
    for (const auto& [id, style] : drawing.dimStyles) {
        std::set<std::string> given;
        for (const DimStyleVariable& v : style.fileVariables)
            if ((v.code < 10 || (v.code >= 340 && v.code <= 344)) && !v.text.empty())
                given.insert(variableFact(v));
        std::string names;
        for (const std::string& name : given)
            names += " " + name;
        facts.insert("dimension style " + upper(narrow(style.name)) + " names:" + names);
    }
    facts.insert("measurement " + std::to_string(drawing.fileVariables.measurement));
    return facts;
}

TEST(DwgTwinFacts, EachDwgGivesWhatItsDxfTwinGivesButTheListedDifferences)
{
    for (const Twin& twin : twins()) {
        const fs::path dwgPath = testdata(twin.dwg);
        const fs::path dxfPath = testdata(twin.dxf);
        if (!fs::exists(dwgPath) || !fs::exists(dxfPath))
            GTEST_SKIP() << "no test data at " << dwgPath;
        SCOPED_TRACE(twin.dwg);
        SavedLineTypes keep;
        OpenedDrawing fromDwg(dwgPath);
        OpenedDrawing fromDxf(dxfPath);
        ASSERT_TRUE(fromDwg.opened);
        ASSERT_TRUE(fromDxf.opened);
        const std::set<std::string> dwg = factsOf(fromDwg.drawing);
        const std::set<std::string> dxf = factsOf(fromDxf.drawing);

        std::set<std::string> differences;
        for (const std::string& fact : dwg)
            if (!dxf.count(fact))
                differences.insert("DWG: " + fact);
        for (const std::string& fact : dxf)
            if (!dwg.count(fact))
                differences.insert("DXF: " + fact);
        const std::set<std::string> known(twin.knownDifferences.begin(), twin.knownDifferences.end());
        for (const std::string& difference : differences)
            EXPECT_TRUE(known.count(difference)) << "not known: " << difference;
        for (const std::string& difference : known)
            EXPECT_TRUE(differences.count(difference)) << "gone, remove it from the list: " << difference;
    }
}

} // namespace
