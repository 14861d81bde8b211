// Decoding DWG objects: single-entity files against the property values the
// originating program printed for them, block chains and colours.

#include "dwg/dwg_common_entity.h"
#include "dwg/dwg_decode.h"
#include "dwg_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Property dumps: "Name = value" lines, points as "(x y z)".

std::map<std::string, std::string> readPropertyDump(const fs::path& path)
{
    std::map<std::string, std::string> properties;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // A dump with CRLF line ends, read where the stream keeps the "\r", would otherwise carry
        // it into the value and break the text comparisons.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Property lines begin with a semicolon and three blanks and hold " = "; other lines are
        // passed over. The name starts at index 4, so ";   Radius = 2.5" gives "Radius" with the
        // value "2.5".
        const auto equals = line.find(" = ");
        if (line.rfind(";   ", 0) != 0 || equals == std::string::npos)
            continue;
        std::string name = line.substr(4, equals - 4);
        // The mark " (RO)" and what follows it are cut off, so "TotalAngle (RO)" is looked up as
        // "TotalAngle".
        if (const auto ro = name.find(" (RO)"); ro != std::string::npos)
            name.resize(ro);
        // Should a name occur twice, the later line replaces the earlier one.
        properties[name] = line.substr(equals + 3);
    }
    return properties;
}

// The numbers of a dump value, each with the tolerance its printed digits
// allow ("8.2931" is good to 0.00005). Stops at "...".
std::vector<std::pair<double, double>> dumpNumbers(const std::string& value)
{
    std::vector<std::pair<double, double>> numbers;
    std::string token;
    std::istringstream in(value);
    while (in >> token) {
        // Brackets and quotes are stripped from both ends of a token, so "(1.5 2.0 0.0)" gives the
        // three numbers 1.5, 2.0 and 0.0.
        while (!token.empty() && (token.front() == '(' || token.front() == '"'))
            token.erase(token.begin());
        while (!token.empty() && (token.back() == ')' || token.back() == '"'))
            token.pop_back();
        // A bracket standing alone is empty after the stripping, and std::stod would throw on it.
        if (token.empty())
            continue;
        if (token == "...")
            break;
        // Without a decimal point the value counts as rounded to a whole number: "3" is good to
        // 0.5.
        double tolerance = 0.5;
        const auto point = token.find('.');
        const auto exponent = token.find_first_of("eE");
        if (point != std::string::npos) {
            // Digits are counted from the point to the exponent or the end: "8.2931" has length 6
            // and its point at 1, hence 6 - 1 - 1 = 4 digits and a tolerance of 0.5 * 10^-4.
            const auto end = exponent == std::string::npos ? token.size() : exponent;
            tolerance = 0.5 * std::pow(10.0, -static_cast<double>(end - point - 1));
        }
        // An exponent scales the last printed digit too: "1.25E+3" gives 0.005 * 1000 = 5.
        if (exponent != std::string::npos)
            tolerance *= std::pow(10.0, std::stod(token.substr(exponent + 1)));
        // The slight widening lets a value exactly half a digit away pass in spite of rounding in
        // floating point.
        numbers.emplace_back(std::stod(token), tolerance * 1.000001);
    }
    return numbers;
}

// The dump may state fewer numbers than were decoded, as when it breaks off with "..."; the
// decoded rest is then not compared. A failed ASSERT leaves this helper and not the calling test,
// whose further comparisons still run.
void expectDumpNumbers(const std::map<std::string, std::string>& dump, const std::string& name,
                       const std::vector<double>& actual)
{
    const auto it = dump.find(name);
    ASSERT_NE(it, dump.end()) << name;
    const auto expected = dumpNumbers(it->second);
    ASSERT_LE(expected.size(), actual.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i].first, expected[i].second) << name << " [" << i << "]";
}

// A name the dump lacks, or a value too short to be quoted, gives empty text, so a comparison with
// a decoded text that is not empty fails.
std::string dumpText(const std::map<std::string, std::string>& dump, const std::string& name)
{
    const auto it = dump.find(name);
    if (it == dump.end() || it->second.size() < 2)
        return {};
    return it->second.substr(1, it->second.size() - 2); // without the quotes
}

// Mode 2 marks an entity of model space. With several matches a failure is recorded and the last
// one is returned; with none the result is null, which the tests assert against.
const DwgObject* onlyModelSpaceEntity(const DwgDrawing& drawing, int type)
{
    const DwgObject* found = nullptr;
    for (const DwgObject& object : drawing.objects) {
        if (object.isEntity() && object.entity.entityMode == 2 && object.type == type) {
            EXPECT_EQ(found, nullptr) << "more than one entity of type " << type;
            found = &object;
        }
    }
    return found;
}

// The drawing is a member because load() returns a pointer into its objects, which has to stay
// valid while the test body compares them.
class DwgSingleEntityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(testdata("libredwg/2000")))
            GTEST_SKIP() << "test data not found";
    }

    // Decodes name.dwg, finds its one model-space entity of the type and
    // checks what every dump states: handle, layer, visibility.
    const DwgObject* load(const std::string& name, int type)
    {
        // These are EXPECTs, since ASSERT cannot be used in a function that returns a value. After
        // a failed read the search still runs, so a caller must check the pointer for null.
        EXPECT_EQ(ReadDwgFile(testdata("libredwg/2000/" + name + ".dwg"), drawing), 0);
        EXPECT_EQ(drawing.versionCode, 3);
        dump = readPropertyDump(testdata("libredwg/2000/" + name + ".txt"));
        const DwgObject* object = onlyModelSpaceEntity(drawing, type);
        if (object) {
            EXPECT_EQ(hexHandle(object->handle), dumpText(dump, "Handle"));
            EXPECT_EQ(narrow(layerName(drawing, *object)), dumpText(dump, "Layer"));
            EXPECT_EQ(object->entity.invisibility, 0);
            EXPECT_EQ(object->entity.lineweight, -1);
            // The extrusion is compared only where the dump states one, as a missing name is a
            // failure in expectDumpNumbers.
            if (dump.count("Extrusion"))
                expectDumpNumbers(dump, "Extrusion", {object->entity.extrusion.x, object->entity.extrusion.y,
                                                      object->entity.extrusion.z});
        }
        return object;
    }

    DwgDrawing drawing;
    std::map<std::string, std::string> dump;
};

TEST_F(DwgSingleEntityTest, ArcMatchesItsDump)
{
    const DwgObject* object = load("Arc", DwgTypeArc);
    ASSERT_NE(object, nullptr);
    const DwgArc* arc = object->as<DwgArc>();
    ASSERT_NE(arc, nullptr);
    expectDumpNumbers(dump, "Center", {arc->centre.x, arc->centre.y, arc->centre.z});
    expectDumpNumbers(dump, "Radius", {arc->radius});
    // Dump and decoded arc both hold angles in radians, so they are compared without conversion.
    expectDumpNumbers(dump, "StartAngle", {arc->startAngle});
    expectDumpNumbers(dump, "EndAngle", {arc->endAngle});
    expectDumpNumbers(dump, "Thickness", {arc->thickness});
    // Derived values follow from the decoded ones.
    double sweep = arc->endAngle - arc->startAngle;
    // An arc that passes through angle zero ends at a smaller angle than it starts: from 5.5 to
    // 1.0 the difference is -4.5, and a full turn more makes the sweep about 1.783.
    if (sweep < 0.0)
        sweep += 2.0 * std::numbers::pi;
    expectDumpNumbers(dump, "TotalAngle", {sweep});
    expectDumpNumbers(dump, "ArcLength", {sweep * arc->radius});
    expectDumpNumbers(dump, "StartPoint", {arc->centre.x + arc->radius * std::cos(arc->startAngle),
                                           arc->centre.y + arc->radius * std::sin(arc->startAngle), 0.0});
    expectDumpNumbers(dump, "EndPoint", {arc->centre.x + arc->radius * std::cos(arc->endAngle),
                                         arc->centre.y + arc->radius * std::sin(arc->endAngle), 0.0});
}

TEST_F(DwgSingleEntityTest, SplineMatchesItsDump)
{
    const DwgObject* object = load("Spline", DwgTypeSpline);
    ASSERT_NE(object, nullptr);
    const DwgSpline* spline = object->as<DwgSpline>();
    ASSERT_NE(spline, nullptr);
    expectDumpNumbers(dump, "Degree", {static_cast<double>(spline->degree)});
    expectDumpNumbers(dump, "NumberOfFitPoints", {static_cast<double>(spline->fitPoints.size())});
    expectDumpNumbers(dump, "FitTolerance", {spline->fitTolerance});
    expectDumpNumbers(dump, "StartTangent", {spline->beginTangent.x, spline->beginTangent.y, spline->beginTangent.z});
    expectDumpNumbers(dump, "EndTangent", {spline->endTangent.x, spline->endTangent.y, spline->endTangent.z});
    // The points are laid out as one row x, y, z, x, y, z, the order in which the dump prints
    // them. If the dump shortens the list, the remaining points are covered just by the count
    // checked above.
    std::vector<double> fit;
    for (const DwgPoint3& p : spline->fitPoints)
        fit.insert(fit.end(), {p.x, p.y, p.z});
    expectDumpNumbers(dump, "FitPoints", fit);
    // Stored by its fit points: the program computes knots and control points.
    EXPECT_EQ(spline->scenario, 2);
    EXPECT_TRUE(spline->knots.empty());
    EXPECT_TRUE(spline->controlPoints.empty());
    EXPECT_FALSE(spline->closed);
}

TEST_F(DwgSingleEntityTest, MTextMatchesItsDump)
{
    const DwgObject* object = load("Text", DwgTypeMText);
    ASSERT_NE(object, nullptr);
    const DwgMText* text = object->as<DwgMText>();
    ASSERT_NE(text, nullptr);
    expectDumpNumbers(dump, "InsertionPoint", {text->insertion.x, text->insertion.y, text->insertion.z});
    expectDumpNumbers(dump, "Height", {text->textHeight});
    expectDumpNumbers(dump, "Width", {text->rectangleWidth});
    expectDumpNumbers(dump, "AttachmentPoint", {static_cast<double>(text->attachment)});
    expectDumpNumbers(dump, "DrawingDirection", {static_cast<double>(text->drawingDirection)});
    expectDumpNumbers(dump, "LineSpacingFactor", {text->lineSpacingFactor});
    expectDumpNumbers(dump, "LineSpacingStyle", {static_cast<double>(text->lineSpacingStyle)});
    // The decoded text holds a direction vector where the dump has an angle in radians; a
    // direction of (0, 1) gives about 1.5708.
    expectDumpNumbers(dump, "Rotation", {std::atan2(text->xAxisDirection.y, text->xAxisDirection.x)});
    EXPECT_EQ(narrow(text->text), dumpText(dump, "TextString"));
}

TEST_F(DwgSingleEntityTest, EllipseMatchesItsDump)
{
    const DwgObject* object = load("Ellipse", DwgTypeEllipse);
    ASSERT_NE(object, nullptr);
    const DwgEllipse* ellipse = object->as<DwgEllipse>();
    ASSERT_NE(ellipse, nullptr);
    expectDumpNumbers(dump, "Center", {ellipse->centre.x, ellipse->centre.y, ellipse->centre.z});
    expectDumpNumbers(dump, "MajorAxis", {ellipse->majorAxis.x, ellipse->majorAxis.y, ellipse->majorAxis.z});
    expectDumpNumbers(dump, "RadiusRatio", {ellipse->axisRatio});
    expectDumpNumbers(dump, "StartParameter", {ellipse->startParameter});
    expectDumpNumbers(dump, "EndParameter", {ellipse->endParameter});
}

// ---------------------------------------------------------------------------
// Block chains: every chain of R13 to R2000 ends at the block's last entity
// and holds no entity that another block owns.

class DwgBlockChainTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DwgBlockChainTest, ChainsEndAtTheLastEntityAndStayInTheirBlock)
{
    if (!fs::exists(testdata(GetParam())))
        GTEST_SKIP() << "test data not found";
    DwgDrawing drawing;
    ASSERT_EQ(ReadDwgFile(testdata(GetParam()), drawing), 0);
    int blocks = 0;
    for (const DwgObject& object : drawing.objects) {
        // The cast gives null for objects of other kinds, so the loop picks the block headers out
        // of the whole object list.
        const DwgBlockHeader* header = object.as<DwgBlockHeader>();
        if (!header)
            continue;
        const std::string name = narrow(header->entry.name);
        DwgOwnedCursor cursor;
        const DwgObject* entity = firstOwnedEntity(drawing, object, cursor);
        // A first handle of zero means a block without entities, and the walk has to end before it
        // begins.
        if (header->firstEntity == 0) {
            EXPECT_EQ(entity, nullptr) << name;
            continue;
        }
        // Counted so that the test cannot pass on a drawing in which no chain was walked.
        ++blocks;
        ASSERT_NE(entity, nullptr) << name;
        EXPECT_EQ(entity->handle, header->firstEntity) << name;
        // The entity is null once the loop ends, so the one visited last is kept for the
        // comparison with the header's last handle.
        const DwgObject* last = entity;
        for (; entity; entity = nextOwnedEntity(drawing, object, *entity, cursor)) {
            last = entity;
            // The owner is compared only for entities of mode 0 whose owner is itself a block
            // header. An entity in a space, or one owned by something other than a block, is left
            // out of this check.
            const DwgObject* owner = drawing.find(entity->owner);
            if (entity->entity.entityMode == 0 && owner && owner->as<DwgBlockHeader>()) {
                EXPECT_EQ(entity->owner, object.handle) << name << " holds " << hexHandle(entity->handle);
            }
        }
        EXPECT_EQ(last->handle, header->lastEntity) << name;
    }
    EXPECT_GT(blocks, 0);
}

INSTANTIATE_TEST_SUITE_P(Drawings, DwgBlockChainTest,
                         ::testing::Values("libredwg/example_r13.dwg", "libredwg/example_r14.dwg",
                                           "libredwg/example_2000.dwg", "csharp-dwg-lib/sample_AC1015.dwg"));

TEST(DwgBlockOwnedListTest, R2004BlocksListTheirEntities)
{
    if (!fs::exists(testdata("libredwg/example_2004.dwg")))
        GTEST_SKIP() << "test data not found";
    DwgDrawing drawing;
    ASSERT_EQ(ReadDwgFile(testdata("libredwg/example_2004.dwg"), drawing), 0);
    int listed = 0;
    for (const DwgObject& object : drawing.objects) {
        const DwgBlockHeader* header = object.as<DwgBlockHeader>();
        if (!header)
            continue;
        // A block of R2004 is walked by its list of owned handles and has no first entity to start
        // a chain from.
        EXPECT_EQ(header->firstEntity, 0u);
        // The spaces list their entities too; those name the space by their mode.
        const int mode = object.handle == drawing.blockControl.modelSpace   ? 2
                         : object.handle == drawing.blockControl.paperSpace ? 1
                                                                            : 0;
        DwgOwnedCursor cursor;
        std::vector<DwgHandle> walked;
        for (const DwgObject* entity = firstOwnedEntity(drawing, object, cursor); entity;
             entity = nextOwnedEntity(drawing, object, *entity, cursor)) {
            walked.push_back(entity->handle);
            EXPECT_EQ(entity->entity.entityMode, mode) << narrow(header->entry.name);
            if (mode == 0) {
                EXPECT_EQ(entity->owner, object.handle) << narrow(header->entry.name);
            }
        }
        // Comparing the two vectors checks order and number as well: an entity left out, visited
        // twice or out of turn fails here.
        EXPECT_EQ(walked, header->ownedEntities);
        listed += walked.empty() ? 0 : 1;
    }
    // The two spaces can account for two of the lists, so more than two means that at least one
    // other block was walked with entities in it.
    EXPECT_GT(listed, 2);
}

TEST(DwgColorTest, R2004ColoursAreReadFromTheirValue)
{
    DwgColor color;
    // The top byte tells how to read the rest: in 0xC3000050 the low byte 0x50 is the index 80,
    // while in 0xC2FF0000 the lower three bytes are red, green and blue.
    const struct {
        uint32_t value;
        int16_t index;
    } cases[] = {
        {0xC0000000, 256},         // by layer
        {0xC1000000, 0},           // by block
        {0xC3000050, 80},          // an index
        {0xC2FF0000, 1},           // pure red: palette red
        {0xC2FFFFFF, 7},           // white
    };
    for (const auto& c : cases) {
        color.rgb = c.value;
        EXPECT_EQ(dwgColorIndex(color, DwgVersion::R2004), c.index) << std::hex << c.value;
    }
    // Up to R2000 the index is the colour.
    color.index = 42;
    // This value alone would give 80, so a result of 42 shows that the R2000 rule goes by the
    // index.
    color.rgb = 0xC3000050;
    EXPECT_EQ(dwgColorIndex(color, DwgVersion::R2000), 42);
}

} // namespace
