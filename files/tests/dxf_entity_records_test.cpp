/*
 * Feeds short DXF texts to the entity reader and checks both what it returns and where it leaves
 * the file. Each call of readDxfEntityRecord fills one record and its geometry, passing over names
 * it does not know, or returns false when the section, block or text has ended. The handle carries
 * position, section kind, block state and the list of damaged records from call to call, so tests
 * of several records keep one handle and read in file order. Tests of a single entity's groups go
 * through ReadOne and look at its record and geometry.
 */
#include "dxf_entity_records.h"

#include "dxf_pairs.h"
#include "dxf_record_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// ---- The dispatcher ---------------------------------------------------------

TEST(DxfEntityDispatch, EndSecAsFirstPairClosesTheSection)
{
    // With no entity before the ENDSEC, the very first call must return false and still close the
    // section.
    DxfHandle c = openEntityText(DxfPairText()(0, "ENDSEC")(0, "SECTION").str());
    DxfEntityRecord record;
    DxfGeometry geometry;
    EXPECT_FALSE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(c->sectionKind, DxfSectionNone);
    // ENDSEC is consumed; the next SECTION is what follows.
    dxfReadPair(*c);
    EXPECT_EQ(c->pairValue, "SECTION");
    // Once the section has ended nothing more is read.
    const std::size_t at = c->position;
    EXPECT_FALSE(readDxfEntityRecord(*c, record, geometry));
    // The position is compared too, since a call that consumed a pair and then gave up would
    // return false just the same.
    EXPECT_EQ(c->position, at);
}

// Unknown records are skipped inside the call, so the caller sees two successes for five records.
// Names are matched by case: the lower-case "line" counts as unknown.
TEST(DxfEntityDispatch, ReadsRecordsOneAfterAnotherAndSkipsUnknownNames)
{
    const std::string text = DxfPairText()
                                 .pairs({{0, "line"}, {8, "Skipped"}, {10, "9"}})
                                 .pairs({{0, "LEADER"}, {8, "Skipped"}})
                                 .pairs({{0, "LINE"}, {8, "A"}, {10, "1"}, {11, "2"}})
                                 .pairs({{0, "SEQEND"}, {0, "CIRCLE"}, {8, "B"}, {40, "3"}})
                                 .pairs({{0, "ENDSEC"}})
                                 .str();
    DxfHandle c = openEntityText(text);
    DxfEntityRecord record;
    DxfGeometry geometry;

    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(record.kind, DxfKindLine);
    EXPECT_EQ(record.layerName, L"A");
    // The skipped "line" had 9 in the same group, so a 1 shows that nothing of a passed-over
    // record leaks into the next.
    EXPECT_EQ(geometry.line.startX, 1.0);
    EXPECT_EQ(geometry.line.endX, 2.0);

    // Record and geometry are reused on purpose: layer B must replace the A left by the previous
    // call. The stray SEQEND, which follows no polyline, is skipped like an unknown name.
    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(record.kind, DxfKindCircle);
    EXPECT_EQ(record.layerName, L"B");
    EXPECT_EQ(geometry.circle.radius, 3.0);

    EXPECT_FALSE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(c->sectionKind, DxfSectionNone);
}

// A section whose first record lost its group 0 (a damaged code line before
// it) loses that record alone: reading goes on at the next record.
TEST(DxfEntityDispatch, PairsWhereARecordMustStartArePassedOverAndNamed)
{
    DxfHandle c = openEntityText(DxfPairText()(10, "5")(20, "6")(0, "LINE")(0, "ENDSEC").str());
    DxfEntityRecord record;
    DxfGeometry geometry;
    EXPECT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(record.kind, DxfKindLine);
    // The two loose pairs count as one damaged record, not two, and it has no entity name because
    // the group 0 that would give it is gone.
    EXPECT_EQ(c->damaged.list(), L"1 damaged record");
    EXPECT_FALSE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(c->sectionKind, DxfSectionNone);
}

// Called in the wrong section, the reader must refuse without consuming a pair, so that whatever
// reads that section still finds its start.
TEST(DxfEntityDispatch, OtherSectionsReadNothing)
{
    for (const int32_t section : {DxfSectionNone, DxfSectionTables, DxfSectionObjects}) {
        DxfHandle c = openEntityText(DxfPairText()(0, "LINE")(0, "ENDSEC").str(), section);
        DxfEntityRecord record;
        DxfGeometry geometry;
        EXPECT_FALSE(readDxfEntityRecord(*c, record, geometry));
        EXPECT_EQ(c->position, 0u);
    }
    // The BLOCKS section reads only inside a block.
    DxfHandle c = openEntityText(DxfPairText()(0, "LINE")(0, "ENDBLK").str(), DxfSectionBlocks);
    // Cleared by hand: the section kind alone must not be enough to read entities from BLOCKS.
    c->inBlock = false;
    DxfEntityRecord record;
    DxfGeometry geometry;
    EXPECT_FALSE(readDxfEntityRecord(*c, record, geometry));
}

// The call that returns a block's last entity also reads the ENDBLK and that record's own groups,
// here 5 and 8. A caller must therefore look at inBlock after a successful read too, and not wait
// for a false.
TEST(DxfEntityDispatch, LastEntityOfABlockClosesTheBlock)
{
    const std::string text = DxfPairText()
                                 .pairs({{0, "LINE"}, {8, "0"}, {0, "ENDBLK"}, {5, "1F"}, {8, "0"}})
                                 .pairs({{0, "BLOCK"}, {2, "Next"}})
                                 .str();
    DxfHandle c = openEntityText(text, DxfSectionBlocks);
    DxfEntityRecord record;
    DxfGeometry geometry;
    EXPECT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_FALSE(c->inBlock);
    // Only the block has ended; the section stays open for the next BLOCK.
    EXPECT_EQ(c->sectionKind, DxfSectionBlocks);
    const std::size_t at = c->position;
    EXPECT_FALSE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(c->position, at);
    dxfReadPair(*c);
    EXPECT_EQ(c->pairValue, "BLOCK");
}

// One call can close two levels: it returns the POINT, leaves the block at ENDBLK and leaves the
// section at the ENDSEC right behind it.
TEST(DxfEntityDispatch, EndSecAfterTheLastBlockClosesTheSection)
{
    DxfHandle c = openEntityText(DxfPairText().pairs({{0, "POINT"}, {0, "ENDBLK"}, {0, "ENDSEC"}}).str(),
                                 DxfSectionBlocks);
    DxfEntityRecord record;
    DxfGeometry geometry;
    EXPECT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_FALSE(c->inBlock);
    EXPECT_EQ(c->sectionKind, DxfSectionNone);
}

// The text stops without a closing group 0. The record in progress is still returned with the
// groups read so far, and the next call reports the end.
TEST(DxfEntityDispatch, FileCutInsideARecordEndsIt)
{
    DxfHandle c = openEntityText(DxfPairText().pairs({{0, "ARC"}, {40, "2"}, {50, "30"}}).str());
    DxfEntityRecord record;
    DxfGeometry geometry;
    EXPECT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(geometry.arc.startAngle, 30.0);
    EXPECT_FALSE(readDxfEntityRecord(*c, record, geometry));
}

// ---- Common groups ----------------------------------------------------------

TEST(DxfEntityRecords, CommonGroupsDefaultsAndEveryKindTakesThemAll)
{
    // A record that states only its layer shows the defaults: 256 is by layer for colour, -1 is by
    // layer for lineweight, and a true colour of -1 means none was given, since 0 is a valid
    // black.
    ReadOne plain(DxfPairText().pairs({{0, "LINE"}, {8, "Walls"}}).str());
    EXPECT_EQ(plain.record.color, 256);
    EXPECT_EQ(plain.record.trueColor, -1);
    EXPECT_EQ(plain.record.lineWeight, -1);
    EXPECT_FALSE(plain.record.paperSpace);
    EXPECT_TRUE(plain.record.lineTypeName.empty());

    // Linetype, colour, true colour, lineweight and layer on every kind read.
    for (const char* kind : {"LINE", "POINT", "CIRCLE", "ARC", "ELLIPSE", "TEXT", "MTEXT", "INSERT", "3DFACE",
                             "DIMENSION", "IMAGE", "VIEWPORT", "SPLINE", "HATCH", "POLYLINE", "LWPOLYLINE"}) {
        SCOPED_TRACE(kind);
        // The records carry no geometry at all, so the common groups must not depend on an entity
        // being complete. Group 420 is decimal: 1193046 is 0x123456.
        ReadOne one(DxfPairText()
                        .pairs({{0, kind}, {8, "VP"}, {6, "DASHED"}, {62, "3"}, {420, "1193046"}, {370, "-2"},
                                {67, "1"}})
                        .str());
        EXPECT_EQ(one.record.layerName, L"VP");
        EXPECT_EQ(one.record.lineTypeName, L"DASHED");
        EXPECT_EQ(one.record.color, 3);
        EXPECT_EQ(one.record.trueColor, 0x123456);
        EXPECT_EQ(one.record.lineWeight, -2);
        EXPECT_TRUE(one.record.paperSpace);
    }

    // A colour beyond its 16 bits is not cut down to them: the record is
    // damaged and the next one read.
    DxfHandle c = openEntityText(DxfPairText().pairs({{0, "POINT"}, {62, "65537"}, {0, "LINE"}, {0, "ENDSEC"}}).str());
    // 65537 is 0x10001, and its low 16 bits alone would be 1, a valid red. The whole POINT is
    // dropped instead.
    DxfEntityRecord record;
    DxfGeometry geometry;
    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(record.kind, DxfKindLine);
    // The LINE states no colour, so 256 also shows that nothing was carried over from the dropped
    // POINT.
    EXPECT_EQ(record.color, 256);
    EXPECT_EQ(c->damaged.list(), L"1 POINT (damaged)");
}

TEST(DxfEntityRecords, NamesDecodeWithTheFileEncoding)
{
    // Two ways of writing a character meet here: the byte FC, which the file's encoding turns into
    // U+00FC, and a \U+0106 escape spelled out in plain ASCII. The layer name and the text content
    // must both end up as wide characters.
    DxfHandle c = openEntityText(DxfPairText().pairs({{0, "TEXT"}, {8, "Z\xFC" "rich"}, {1, "\\U+0106"}}).str());
    DxfEntityRecord record;
    DxfGeometry geometry;
    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(record.layerName, L"Z\u00FCrich");
    EXPECT_EQ(geometry.text.text, L"\u0106");
}

// ---- Simple readers ---------------------------------------------------------

TEST(DxfEntityRecords, SimpleReadersFillTheirLayouts)
{
    // Each coordinate has a different value, so that two swapped groups would show.
    ReadOne line(DxfPairText().pairs({{0, "LINE"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {21, "5"}, {31, "6"}})
                     .str());
    EXPECT_EQ(line.geometry.line.startZ, 3.0);
    EXPECT_EQ(line.geometry.line.endY, 5.0);
    EXPECT_EQ(line.geometry.line.endZ, 6.0);

    ReadOne ellipse(DxfPairText()
                        .pairs({{0, "ELLIPSE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {40, "0.5"}, {41, "0.1"},
                                {42, "0.2"}})
                        .str());
    EXPECT_EQ(ellipse.record.kind, DxfKindEllipse);
    EXPECT_EQ(ellipse.geometry.ellipse.majorY, 4.0);
    EXPECT_EQ(ellipse.geometry.ellipse.ratio, 0.5);
    EXPECT_EQ(ellipse.geometry.ellipse.endParameter, 0.2);

    // Group 41 is left out and 42 given: a missing scale must default to 1 and not 0, and must not
    // take over the other axis's value. A missing rotation is 0.
    ReadOne insert(DxfPairText().pairs({{0, "INSERT"}, {2, "Door"}, {10, "4"}, {20, "5"}, {42, "3"}}).str());
    EXPECT_EQ(insert.geometry.insert.blockName, L"Door");
    EXPECT_EQ(insert.geometry.insert.scaleX, 1.0);
    EXPECT_EQ(insert.geometry.insert.scaleY, 3.0);
    EXPECT_EQ(insert.geometry.insert.rotation, 0.0);

    // A SOLID fills the face layout, with corner n taken from groups 10+n and 20+n. Index 3 is
    // thus the fourth corner, from 13 and 23.
    ReadOne solid(DxfPairText().pairs({{0, "SOLID"}, {10, "1"}, {11, "2"}, {12, "3"}, {13, "4"}, {23, "8"}}).str());
    EXPECT_EQ(solid.record.kind, DxfKindSolid);
    EXPECT_EQ(solid.geometry.face.x[3], 4.0);
    EXPECT_EQ(solid.geometry.face.y[3], 8.0);

    // Pixel counts are cut, not rounded: 640.9 gives 640. The pixel sizes are the x of the first
    // vector and the y of the second, not their lengths: (0.5, 0.1) gives 0.5, where its length
    // would be about 0.51. The handle is hexadecimal, so "2A" is 42.
    ReadOne image(DxfPairText()
                      .pairs({{0, "IMAGE"}, {10, "1"}, {20, "2"}, {11, "0.5"}, {21, "0.1"}, {12, "0.1"}, {22, "0.25"},
                              {13, "640.9"}, {23, "480.2"}, {340, "2A"}})
                      .str());
    EXPECT_EQ(image.geometry.image.width, 640);
    EXPECT_EQ(image.geometry.image.height, 480);
    EXPECT_EQ(image.geometry.image.pixelSizeX, 0.5);
    EXPECT_EQ(image.geometry.image.pixelSizeY, 0.25);
    EXPECT_EQ(image.geometry.image.defHandle, 0x2Au);

    // A repeated group overwrites the earlier value.
    ReadOne point(DxfPairText().pairs({{0, "POINT"}, {10, "1"}, {10, "7"}}).str());
    EXPECT_EQ(point.geometry.point.x, 7.0);
}

TEST(DxfEntityRecords, DimensionFlagsSplitIntoTypeOrdinateAndUserText)
{
    struct Case {
        const char* flags;
        int type;
        int ordinate;
        bool userText;
    };
    // Group 70 packs a type in its low three bits with flags above them: 33 is 32+1, so type 1;
    // 160 is 128+32, so type 0 with the text placed by the user; 70 is 64+6, so type 6 with the
    // ordinate flag set. The 32 must not reach the type.
    for (const Case& k : {Case{"33", 1, 0, false}, Case{"160", 0, 0, true}, Case{"70", 6, 1, false}}) {
        ReadOne dim(DxfPairText().pairs({{0, "DIMENSION"}, {70, k.flags}, {3, "Standard"}, {1, "<>"}}).str());
        EXPECT_EQ(dim.geometry.dimension.type, k.type) << k.flags;
        EXPECT_EQ(dim.geometry.dimension.ordinate, k.ordinate) << k.flags;
        EXPECT_EQ(dim.geometry.dimension.userTextPosition, k.userText) << k.flags;
        EXPECT_EQ(dim.geometry.dimension.styleName, L"Standard");
    }
}

TEST(DxfEntityRecords, MTextJoinsItsChunksAndTakesTheAttachmentByte)
{
    // The group 3 chunks come before the closing group 1 and are joined in file order, with their
    // trailing spaces kept. The attachment is taken as a signed byte, so 255 reads as -1.
    ReadOne mtext(DxfPairText()
                      .pairs({{0, "MTEXT"}, {3, "first "}, {3, "second "}, {1, "last"}, {50, "30"}, {71, "255"}})
                      .str());
    EXPECT_EQ(mtext.geometry.text.text, L"first second last");
    EXPECT_EQ(mtext.geometry.text.rotation, 30.0);
    EXPECT_EQ(mtext.geometry.text.attachment, -1);
}

TEST(DxfEntityRecords, EmbeddedObjectDoesNotOverwriteTheEntity)
{
    // From group 101 on, the record holds an embedded object that reuses the entity's own codes. A
    // later group normally overwrites an earlier one, so without a stop there the height would
    // become 7.1 and the text "Not text".
    ReadOne mtext(DxfPairText()
                      .pairs({{0, "MTEXT"}, {8, "M"}, {10, "5"}, {20, "6"}, {40, "2.5"}, {71, "1"}, {1, "Text"}})
                      .pairs({{101, "Embedded Object"}, {70, "1"}, {10, "1"}, {20, "0"}, {40, "7.1"}, {71, "2"},
                              {8, "Other"}, {1, "Not text"}})
                      .str());
    const DxfTextData& d = mtext.geometry.text;
    EXPECT_EQ(d.x, 5.0);
    EXPECT_EQ(d.y, 6.0);
    EXPECT_EQ(d.height, 2.5);
    EXPECT_EQ(d.attachment, 1);
    EXPECT_EQ(d.text, L"Text");
    EXPECT_EQ(mtext.record.layerName, L"M");
}

// ---- POLYLINE and LWPOLYLINE ------------------------------------------------

TEST(DxfPolylineRecords, VerticesCarryOnFromThePreviousOneAndSeqEndIsSkipped)
{
    // The second and third VERTEX each leave out coordinates, which are then taken from the vertex
    // before. The first one's layer "Other" must not replace the polyline's own P.
    const std::string text = DxfPairText()
                                 .pairs({{0, "POLYLINE"}, {8, "P"}, {62, "3"}, {70, "1"}})
                                 .pairs({{0, "VERTEX"}, {8, "Other"}, {10, "1"}, {20, "2"}, {30, "5"}, {42, "0.5"}})
                                 .pairs({{0, "VERTEX"}, {10, "3"}})
                                 .pairs({{0, "VERTEX"}, {20, "7"}, {30, "6"}})
                                 .pairs({{0, "SEQEND"}, {8, "P"}, {0, "POINT"}, {10, "9"}, {0, "ENDSEC"}})
                                 .str();
    DxfHandle c = openEntityText(text);
    DxfEntityRecord record;
    DxfGeometry geometry;
    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(record.layerName, L"P");
    EXPECT_EQ(record.color, 3);
    EXPECT_EQ(geometry.polyline.flags, 1);
    const std::vector<DxfVertex>& v = geometry.polyline.vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].bulge, 0.5);
    EXPECT_EQ(v[1].x, 3.0);
    EXPECT_EQ(v[1].y, 2.0);
    EXPECT_EQ(v[1].z, 5.0); // no group 30: the previous z
    // The bulge is not carried on as the coordinates are: the 0.5 of the first vertex belongs to
    // that vertex's segment alone.
    EXPECT_EQ(v[1].bulge, 0.0);
    EXPECT_EQ(v[2].x, 3.0);
    EXPECT_EQ(v[2].z, 6.0);

    // SEQEND has a layer group of its own, so the reader must pass over the whole record, not just
    // its name, to arrive at the POINT.
    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(record.kind, DxfKindPoint);
    EXPECT_EQ(geometry.point.x, 9.0);
}

TEST(DxfPolylineRecords, LwPolylineBulgesAreClamped)
{
    // Group 10 starts a new vertex, and the groups up to the next 10 belong to it. The last vertex
    // has a width in group 40 between its x and y, which must not part them.
    ReadOne lw(DxfPairText()
                   .pairs({{0, "LWPOLYLINE"}, {90, "3"}, {70, "1"}, {43, "0"}, {10, "0"}, {20, "1"}, {42, "1e9"},
                           {10, "2"}, {42, "-123456"}, {10, "4"}, {40, "1"}, {20, "5"}})
                   .str());
    ASSERT_TRUE(lw.read);
    EXPECT_EQ(lw.geometry.polyline.flags, 1);
    const std::vector<DxfVertex>& v = lw.geometry.polyline.vertices;
    ASSERT_EQ(v.size(), 3u);
    // Bulges are limited to 99999 either way: 1e9 is cut to 99999 and -123456 to -99999.
    EXPECT_EQ(v[0].bulge, 99999.0);
    EXPECT_EQ(v[1].bulge, -99999.0);
    EXPECT_EQ(v[1].y, 1.0); // no group 20: the previous y
    EXPECT_EQ(v[2].y, 5.0);
    for (const DxfVertex& vertex : v)
        EXPECT_EQ(vertex.z, 0.0);
}

TEST(DxfPolylineRecords, LwPolylineKeepsEveryVertexWhateverItsCount)
{
    // Declares two vertices whatever the number written, so text(3) gives a record with one more
    // than its count.
    const auto text = [](int vertices) {
        DxfPairText t;
        t.pairs({{0, "LWPOLYLINE"}, {90, "2"}});
        for (int i = 0; i < vertices; ++i)
            t(10, std::to_string(i))(20, "0");
        return t.pairs({{0, "POINT"}, {0, "ENDSEC"}}).str();
    };
    // Shared by both halves: the second polyline must give 3 vertices, not 3 added to those of an
    // earlier record.
    DxfEntityRecord record;
    DxfGeometry geometry;

    DxfHandle exact = openEntityText(text(2));
    ASSERT_TRUE(readDxfEntityRecord(*exact, record, geometry));
    EXPECT_EQ(geometry.polyline.vertices.size(), 2u);
    EXPECT_TRUE(readDxfEntityRecord(*exact, record, geometry));
    EXPECT_EQ(record.kind, DxfKindPoint);

    // A count that is wrong costs neither the vertices beyond it nor the
    // records after it.
    DxfHandle surplus = openEntityText(text(3));
    ASSERT_TRUE(readDxfEntityRecord(*surplus, record, geometry));
    EXPECT_EQ(geometry.polyline.vertices.size(), 3u);
    EXPECT_TRUE(readDxfEntityRecord(*surplus, record, geometry));
    EXPECT_EQ(record.kind, DxfKindPoint);
}

// A count in the file is only a claim. Reserving memory from it would ask for two billion entries
// for one vertex, and a negative count would turn into a huge size; the capacities show that the
// lists grow with the data instead.
TEST(DxfPolylineRecords, DeclaredCountsNeverSizeTheLists)
{
    ReadOne lw(DxfPairText().pairs({{0, "LWPOLYLINE"}, {90, "2000000000"}, {10, "1"}, {20, "2"}}).str());
    EXPECT_EQ(lw.geometry.polyline.vertices.size(), 1u);
    EXPECT_LT(lw.geometry.polyline.vertices.capacity(), 64u);

    ReadOne negative(DxfPairText().pairs({{0, "LWPOLYLINE"}, {90, "-5"}, {10, "1"}}).str());
    EXPECT_EQ(negative.geometry.polyline.vertices.size(), 1u);
    EXPECT_LT(negative.geometry.polyline.vertices.capacity(), 64u);

    // Degree 1 with two control points needs 2+1+1 = 4 knots, which is what the text holds, so the
    // lists are complete although each declared count is far too high.
    ReadOne spline(DxfPairText()
                       .pairs({{0, "SPLINE"}, {71, "1"}, {72, "2000000000"}, {73, "2000000000"}, {74, "2000000000"},
                               {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {10, "1"},
                               {20, "1"}, {30, "0"}})
                       .str());
    EXPECT_EQ(spline.geometry.spline.knots.size(), 4u);
    EXPECT_EQ(spline.geometry.spline.controlPointCount(), 2u);
    EXPECT_LT(spline.geometry.spline.controlPoints.capacity(), 64u);
    EXPECT_LT(spline.geometry.spline.knots.capacity(), 64u);
    // Fit points are declared as well but none follow, and the list must stay empty instead of
    // being filled up with zeros.
    EXPECT_TRUE(spline.geometry.spline.fitPoints.empty());
}

// ---- SPLINE -----------------------------------------------------------------

std::string cubicSpline(const std::string& knotCount, const std::vector<const char*>& knots)
{
    DxfPairText t;
    t.pairs({{0, "SPLINE"}, {8, "S"}, {71, "3"}, {72, knotCount.c_str()}, {73, "5"}, {74, "0"}});
    for (const char* k : knots)
        t(40, k);
    // Two weights stand between knots and points, fewer than the five points; they must not end up
    // in either list.
    t.pairs({{41, "1"}, {41, "1"}});
    const char* points[5][2] = {{"0", "0"}, {"1", "2"}, {"2", "0"}, {"3", "2"}, {"4", "0"}};
    for (const auto& p : points)
        t(10, p[0])(20, p[1])(30, "0.5");
    return t.str();
}

TEST(DxfSplineRecords, KnotsControlPointsAndCounts)
{
    // Nine knots where eight are declared: the ninth is passed over.
    ReadOne spline(cubicSpline("8", {"0", "0", "0", "0", "1", "1", "1", "1", "9"}));
    const DxfSplineData& d = spline.geometry.spline;
    EXPECT_EQ(spline.record.layerName, L"S");
    EXPECT_EQ(d.degree, 3);
    // The declared count is an upper limit. Eight knots are one short for five cubic control
    // points, yet the record is returned as it stands, so matching the numbers is left to whoever
    // uses it.
    EXPECT_EQ(d.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(d.controlPointCount(), 5u);
    // The points lie flat as x, y, z in one list of floats: point n starts at 3n, so indexes 3 to
    // 5 are the second point, (1, 2, 0.5).
    EXPECT_EQ(d.controlPoints[3], 1.0f);
    EXPECT_EQ(d.controlPoints[4], 2.0f);
    EXPECT_EQ(d.controlPoints[5], 0.5f);
}

TEST(DxfSplineRecords, KnotsAreKeptAsRead)
{
    // A knot range of 10 to 20 must be neither moved to start at 0 nor scaled to 0..1. 15.125 has
    // an exact binary form, so the lists can be compared for equality.
    ReadOne shifted(cubicSpline("9", {"10", "10", "10", "10", "15.125", "20", "20", "20", "20"}));
    EXPECT_EQ(shifted.geometry.spline.knots, (std::vector<double>{10, 10, 10, 10, 15.125, 20, 20, 20, 20}));
}

TEST(DxfSplineRecords, FitPointsOnlySplineKeepsItsFitPoints)
{
    // Three fit points are declared and four given, so the one at 99 is passed over. The tangent
    // in 12, 22, 32 and the tolerance in 42 come first and must not be taken for points.
    ReadOne spline(DxfPairText()
                       .pairs({{0, "SPLINE"}, {70, "8"}, {71, "3"}, {72, "0"}, {73, "0"}, {74, "3"}, {42, "1e-10"},
                               {12, "1"}, {22, "0"}, {32, "0"}, {11, "0"}, {21, "0"}, {31, "0"}, {11, "5"},
                               {21, "5"}, {31, "1"}, {11, "10"}, {21, "0"}, {31, "0"}, {11, "99"}, {21, "99"}})
                       .str());
    const DxfSplineData& d = spline.geometry.spline;
    EXPECT_TRUE(d.knots.empty());
    EXPECT_TRUE(d.controlPoints.empty());
    ASSERT_EQ(d.fitPointCount(), 3u);
    // Laid out flat like the control points: 3 to 5 are the second fit point, (5, 5, 1), and 6 is
    // the x of the third.
    EXPECT_EQ(d.fitPoints[3], 5.0f);
    EXPECT_EQ(d.fitPoints[5], 1.0f);
    EXPECT_EQ(d.fitPoints[6], 10.0f);
}

// Four knots and two points are declared but none follow. The record still counts as read, so code
// that uses a spline must expect empty lists.
TEST(DxfSplineRecords, SplineWithoutPointsEndsAtItsHeader)
{
    ReadOne spline(DxfPairText().pairs({{0, "SPLINE"}, {71, "3"}, {72, "4"}, {73, "2"}}).str());
    ASSERT_TRUE(spline.read);
    EXPECT_TRUE(spline.geometry.spline.knots.empty());
    EXPECT_TRUE(spline.geometry.spline.controlPoints.empty());
}

// ---- VIEWPORT ---------------------------------------------------------------

std::string viewportXData(std::initializer_list<const char*> values)
{
    DxfPairText t;
    t.pairs({{1001, "ACAD"}, {1000, "MVIEW"}, {1002, "{"}, {1070, "16"}, {1010, "0"}, {1020, "0"}, {1030, "0"}});
    for (const char* v : values)
        t(1040, v);
    return t.pairs({{1070, "0"}, {1002, "}"}}).str();
}

TEST(DxfViewportRecords, ViewComesFromTheRecordThenFromTheExtendedData)
{
    const std::string head = DxfPairText()
                                 .pairs({{0, "VIEWPORT"}, {8, "VPORTS"}, {67, "1"}, {10, "100"}, {20, "50"},
                                         {40, "80"}, {41, "60"}, {69, "2"}})
                                 .str();
    struct Case {
        const char* name;
        std::string extra;
        double height, centreX, centreY;
    };
    // The record's own groups win over the extended data, and the choice is made for height and
    // centre separately: in the third case the height 12 comes from group 45 while the centre (5,
    // 6) comes from the extended data. With neither source the values are 0.
    const Case cases[] = {
        {"record groups", DxfPairText().pairs({{12, "7"}, {22, "8"}, {45, "30"}}).str() + viewportXData({"0", "1", "2", "3"}),
         30.0, 7.0, 8.0},
        {"extended data", viewportXData({"0", "20", "5", "6"}), 20.0, 5.0, 6.0},
        {"record height only", DxfPairText()(45, "12").str() + viewportXData({"0", "20", "5", "6"}), 12.0, 5.0, 6.0},
        {"neither", "", 0.0, 0.0, 0.0},
    };
    for (const Case& k : cases) {
        ReadOne vp(head + k.extra);
        ASSERT_TRUE(vp.read) << k.name;
        const DxfViewportData& d = vp.geometry.viewport;
        EXPECT_TRUE(vp.record.paperSpace);
        EXPECT_EQ(d.id, 2);
        EXPECT_EQ(d.width, 80.0);
        EXPECT_EQ(d.height, 60.0);
        EXPECT_EQ(d.viewHeight, k.height) << k.name;
        EXPECT_EQ(d.viewCentreX, k.centreX) << k.name;
        EXPECT_EQ(d.viewCentreY, k.centreY) << k.name;
    }
}

// The extended data stops after the height, with no centre values. What is there is used, the
// centre stays 0, and the closing groups are still passed over so that the LINE behind them is
// found.
TEST(DxfViewportRecords, ShortExtendedDataDoesNotEndEntityReading)
{
    const std::string text = DxfPairText()
                                 .pairs({{0, "VIEWPORT"}, {69, "3"}})
                                 .str() +
                             viewportXData({"0", "20"}) +
                             DxfPairText().pairs({{0, "LINE"}, {10, "1"}, {0, "ENDSEC"}}).str();
    DxfHandle c = openEntityText(text);
    DxfEntityRecord record;
    DxfGeometry geometry;
    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(geometry.viewport.viewHeight, 20.0);
    EXPECT_EQ(geometry.viewport.viewCentreX, 0.0);
    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(record.kind, DxfKindLine);
}

} // namespace
