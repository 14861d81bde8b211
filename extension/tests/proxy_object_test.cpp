/*
 * Checks the life of an entity proxy: opening copies the entity's values into it, a write proxy
 * holds the entity locked, and close() resolves layer, colour and line weight while writing them
 * back. Read proxies change nothing. The tests put known values into the drawing, go through one
 * open and close, and compare the entity itself. The last two tests use proxies alone, without a
 * drawing.
 */
#include "proxy_fixture.h"

#include "color_palette.h"
#include "ellipse.h"
#include "polyline3d.h"
#include "pooled_entity.h"

#include <cstring>

namespace {

class ProxyObjectTest : public ProxyTest {};

TEST_F(ProxyObjectTest, ArcColourClosedTakesThePaletteEntry)
{
    mmArc& arc = addArcEntity();
    TvDbArc* proxy = TvDbArc::cast(open(arc.id, 1));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->radius, 2.0);
    EXPECT_EQ(proxy->startAngle, 10.0);
    proxy->color = 1;
    proxy->close();
    // The entity keeps both forms: the index 1 as its setting and the palette's rgb value as its
    // colour. The radius and centre checked below were not touched by the module and must survive
    // the close.
    EXPECT_EQ(arc.colorSetting, 1);
    EXPECT_EQ(static_cast<std::uint32_t>(arc.color), colorIndexToRgb(1));
    EXPECT_EQ(arc.radius, 2.0);
    EXPECT_EQ(arc.vertices[0].x, 5.0);
    EXPECT_EQ(arc.openMode, 0);
}

TEST_F(ProxyObjectTest, ColourAndLineWeightWrittenBack)
{
    addLayer(3, L"Walls", 0x00FF00, 7);
    struct Case {
        int color, lineWeight;
        int wantColorSetting, wantRgb, wantWeight, wantWeightSetting;
    };
    // Each row gives the colour and width a module sets and the four values the entity should end
    // with. Colour 256 takes the layer's 0x00FF00, 5 goes through the palette, and -4 is kept as
    // the setting but gives rgb 0. Width 3 becomes the setting 60, width 0 is raised to 1, and -1
    // takes the layer's 7.
    const Case cases[] = {
        // A pixel width takes the thinnest lineweight drawn that wide.
        {256, 1, 256, 0x00FF00, 1, -3},
        {256, 3, 256, 0x00FF00, 3, 60},
        {256, -1, 256, 0x00FF00, 7, -1},                                      // the layer's width
        {5, 0, 5, static_cast<int>(colorIndexToRgb(5)), 1, -3},
        {0x3366CC, 2, 0x3366CC, 0x3366CC, 2, 30},                              // true colour kept
        {-4, -1, -4, 0, 7, -1},
    };
    for (const Case& c : cases) {
        // A new line for each row, so that nothing written by the row before can pass for a
        // result.
        mmLine& line = addLineEntity(0, 0, 1, 1);
        TvDbObject* proxy = open(line.id, 1);
        ASSERT_NE(proxy, nullptr);
        // Written in another case than the layer's name, so layer 3 is found only if case is
        // ignored.
        std::wcscpy(proxy->layerName, L"WALLS");
        proxy->color = c.color;
        proxy->lineWeight = c.lineWeight;
        proxy->close();
        EXPECT_EQ(line.layerId, 3);
        EXPECT_EQ(line.colorSetting, c.wantColorSetting) << c.color;
        EXPECT_EQ(line.color, c.wantRgb) << c.color;
        EXPECT_EQ(line.lineWeight, c.wantWeight) << c.lineWeight;
        EXPECT_EQ(line.lineWeightSetting, c.wantWeightSetting) << c.lineWeight;
    }
}

TEST_F(ProxyObjectTest, TrueColourEntityClosedUnchangedKeepsItsRgb)
{
    auto circle = makePooledEntity<mmCircle>();
    circle->addPoint(mmPoint(0, 0, 0));
    circle->radius = 3;
    // Colour and setting hold the same number for a true colour. The close must not take it for a
    // palette index and look it up.
    circle->color = 0x3366CC;
    circle->colorSetting = 0x3366CC;
    add(circle);
    TvDbObject* proxy = open(circle->id, 1);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->color, 0x3366CC);
    proxy->close();
    EXPECT_EQ(circle->color, 0x3366CC);
    EXPECT_EQ(circle->colorSetting, 0x3366CC);
}

TEST_F(ProxyObjectTest, LayerNamesMatchIgnoringCaseLowestIdFirst)
{
    // Id 4 goes in before id 2, so finding layer 2 shows that the lowest id wins and not the first
    // one added.
    addLayer(4, L"Doors", 0x0000FF, 2);
    addLayer(2, L"DOORS", 0x00FFFF, 5);
    mmLine& line = addLineEntity(0, 0, 1, 0);
    // With this setting the line's colour follows its layer, so it must change to that of layer 2.
    line.colorSetting = 256;
    TvDbObject* proxy = open(line.id, 1);
    std::wcscpy(proxy->layerName, L"doors");
    proxy->close();
    EXPECT_EQ(line.layerId, 2);
    EXPECT_EQ(line.color, 0x00FFFF);

    // No layer of that name: the layer and ByLayer values stay.
    line.color = 77;
    proxy = open(line.id, 1);
    std::wcscpy(proxy->layerName, L"Windows");
    proxy->close();
    EXPECT_EQ(line.layerId, 2);
    EXPECT_EQ(line.color, 77);
}

TEST_F(ProxyObjectTest, LayerNameWithoutTerminatingZeroIsReadToTheArrayEnd)
{
    // Exactly as long as the proxy's name array, so that no room is left for a zero.
    const std::wstring longName(200, L'q');
    addLayer(6, longName, 0x123456, 1);
    mmLine& line = addLineEntity(0, 0, 1, 0);
    TvDbObject* proxy = open(line.id, 1);
    // Capitals against the layer's small letters: the match must ignore case over all 200
    // characters.
    std::wmemset(proxy->layerName, L'Q', 200); // no zero anywhere
    proxy->close();
    EXPECT_EQ(line.layerId, 6);

    // Opening cuts the name to 199 characters and its zero.
    proxy = open(line.id, 0);
    EXPECT_EQ(std::wcslen(proxy->layerName), 199u);
    proxy->close();
}

TEST_F(ProxyObjectTest, ExtendedDataOverwritesByPosition)
{
    mmLine& line = addLineEntity(0, 0, 1, 0);
    for (int i = 0; i < 5; ++i)
        addObjectExtDataInt(line.id, L"n", i, false);
    TvDbObject* proxy = open(line.id, 1);
    ASSERT_EQ(proxy->extData.size(), 5u);
    // The proxy's list is now shorter than the entity's. Positions 0 and 1 are overwritten, while
    // 2 to 4 stay, so shortening the list removes nothing from the entity.
    proxy->extData.resize(2);
    proxy->extData[0].intValue = 100;
    // The record at a position may change its kind as well as its value.
    proxy->extData[1].kind = ObjectExtData::String;
    proxy->extData[1].stringValue = L"two";
    proxy->close();
    ASSERT_EQ(line.extData.size(), 5u);
    EXPECT_EQ(line.extData[0].intValue, 100);
    EXPECT_EQ(line.extData[1].stringValue, L"two");
    EXPECT_EQ(line.extData[4].intValue, 4);
}

TEST_F(ProxyObjectTest, AddPointFlattensOnlyTwoDimensionalPolylines)
{
    // Carries both a height and a selection mark; the flat polyline drops the two and keeps x and
    // y, while the spatial one takes the point whole.
    mmPoint flagged(1, 2, 3);
    flagged.selected = true;
    TvDb2DPolyline flat;
    flat.addPoint(flagged);
    EXPECT_EQ(flat.points.getAt(0).z, 0.0);
    EXPECT_FALSE(flat.points.getAt(0).selected);
    EXPECT_EQ(flat.points.getAt(0).y, 2.0);
    TvDbPolyline spatial;
    spatial.addPoint(flagged);
    EXPECT_EQ(spatial.points.getAt(0).z, 3.0);
    EXPECT_TRUE(spatial.points.getAt(0).selected);
}

TEST_F(ProxyObjectTest, OpenForWriteLocksTheEntityUntilClose)
{
    mmLine& line = addLineEntity(0, 0, 1, 0);
    TvDbObject* writer = open(line.id, 1);
    ASSERT_NE(writer, nullptr);
    // Serves only as a pointer that is not null and is never read through. With it the checks can
    // tell a pointer set to null from one left alone.
    TvDbObject* sentinel = reinterpret_cast<TvDbObject*>(&line);
    TvDbObject* second = sentinel;
    tvdbOpenObject(second, line.id, 0);
    EXPECT_EQ(second, nullptr);
    second = sentinel;
    // The lock holds by position as well as by id, and for reading as well as for writing.
    tvdbOpenObjectByIndex(second, 0, 1);
    EXPECT_EQ(second, nullptr);
    writer->close();
    // Opens again after the close, which shows that the lock went with the writer.
    TvDbObject* reader = open(line.id, 0);
    ASSERT_NE(reader, nullptr);
    reader->close();
}

TEST_F(ProxyObjectTest, ReadProxyWritesNothing)
{
    mmLine& line = addLineEntity(0, 0, 1, 0);
    TvDbObject* proxy = open(line.id, 0);
    // Changing a read proxy is allowed; the changes stay in the proxy's own copy and end with it.
    proxy->color = 3;
    proxy->points.getAt(1).x = 50;
    proxy->close();
    EXPECT_EQ(line.colorSetting, 0);
    EXPECT_EQ(line.vertices[1].x, 1.0);
}

TEST_F(ProxyObjectTest, EntitiesWithoutAProxyOpenAsNull)
{
    auto ellipse = makePooledEntity<mmEllipse>();
    ellipse->addPoint(mmPoint(0, 0, 0));
    add(ellipse);
    mmLine& hidden = addLineEntity(0, 0, 1, 1);
    // A line normally has a proxy, so it is this mark alone that keeps it from being opened.
    hidden.extensionCreated = true;
    for (int32_t id : {ellipse->id, hidden.id}) {
        for (int mode : {0, 1}) {
            TvDbObject* object = reinterpret_cast<TvDbObject*>(&hidden);
            tvdbOpenObject(object, id, mode);
            EXPECT_EQ(object, nullptr) << id << " mode " << mode;
        }
    }
    // The refused open for write must not leave the entity marked as open.
    EXPECT_EQ(ellipse->openMode, 0);

    // An unknown id leaves the pointer as the caller set it.
    TvDbObject* kept = reinterpret_cast<TvDbObject*>(&hidden);
    tvdbOpenObject(kept, 999, 0);
    EXPECT_EQ(kept, reinterpret_cast<TvDbObject*>(&hidden));
}

TEST_F(ProxyObjectTest, CommonMembersOfAnOpenedEntity)
{
    addLayer(8, L"Notes", 0x101010, 4);
    mmLine& line = addLineEntity(1, 2, 3, 4);
    line.layerId = 8;
    line.colorSetting = 3;
    line.lineWeight = 6;
    line.lineWeightSetting = 70;
    // An erased entity can still be opened, and the proxy reports the mark.
    line.erased = true;
    TvDbObject* proxy = open(line.id, 0);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->type, 10141);
    EXPECT_EQ(proxy->objectId, line.id);
    EXPECT_EQ(proxy->openMode, 0);
    EXPECT_EQ(proxy->color, 3);
    EXPECT_EQ(proxy->lineWeight, 6);
    EXPECT_TRUE(proxy->erased);
    EXPECT_EQ(std::wstring(proxy->layerName), L"Notes");
    EXPECT_EQ(proxy->points.count, 2);
    EXPECT_EQ(proxy->extMaxY, 4.0);
    // The box is given relative to the point passed in. The line runs from (1, 2) to (3, 4), so
    // from (1, 1) the smallest x is 1 - 1 = 0 and the largest y is 4 - 1 = 3.
    TvDbRect box = proxy->getExtent(1, 1);
    EXPECT_EQ(box.minX, 0.0);
    EXPECT_EQ(box.maxY, 3.0);
    proxy->close();
}

TEST_F(ProxyObjectTest, PaperSpaceWorksOnTheLayoutsEntities)
{
    addLineEntity(0, 0, 1, 0); // model space, not reached from paper space
    LayoutSpace& layout = drawing.addLayout();
    for (int i = 0; i < 3; ++i) {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(i, 0, 0));
        line->addPoint(mmPoint(i, 5, 0));
        // The added 10 gives the ids 10, 11 and 12, so none of them equals the id 0 of the line in
        // model space.
        line->id = layout.nextEntityId() + 10;
        AddEntity(layout, line);
    }
    // The view now shows the layout with paper space active, and the module functions work on its
    // entities from here on.
    view.layout = &layout;
    view.isLayout = true;
    view.paperSpaceActive = true;
    int count = 0;
    GetNumObjects(count);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < count; ++i) {
        TvDbObject* proxy = nullptr;
        tvdbOpenObjectByIndex(proxy, i, 1);
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->objectId, 10 + i);
        EXPECT_EQ(proxy->points.getAt(0).x, i);
        proxy->color = 5;
        proxy->close();
        // The change must reach the layout's own entity, at the same position the proxy was opened
        // by.
        EXPECT_EQ(layout.entities[i]->colorSetting, 5);
    }
    int index = 0;
    GetObjectIndex(11, index);
    // Id 11 is the second entity, at position 1. An id that is not in the active space gives -1,
    // where a missing drawing would leave the number alone.
    EXPECT_EQ(index, 1);
    GetObjectIndex(0, index); // the model-space line's id
    EXPECT_EQ(index, -1);
}

TEST(ProxyCastTest, CastMatchesTheTypeCode)
{
    TvDbArc arc;
    TvDbCircle circle;
    // A cast to the wrong type gives null and the right one gives the same object back, so callers
    // can use it as a test of the type. A null pointer may be passed in.
    EXPECT_EQ(TvDbCircle::cast(&arc), nullptr);
    EXPECT_EQ(TvDbCircle::cast(&circle), &circle);
    EXPECT_EQ(TvDbArc::cast(&arc), &arc);
    EXPECT_EQ(TvDbLine::cast(nullptr), nullptr);
    TvDbPolyline spatial;
    // The 2D and 3D polylines are separate types, and neither stands in for the other.
    EXPECT_EQ(TvDb2DPolyline::cast(&spatial), nullptr);
    EXPECT_EQ(TvDbPolyline::cast(&spatial), &spatial);
}

TEST(ProxyCastTest, CopyFromCarriesOnlyTheCommonMembers)
{
    TvDbArc source;
    source.radius = 9;
    source.startAngle = 30;
    source.objectId = 12;
    source.color = 4;
    source.addPoint(mmPoint(1, 1, 0));
    TvDbArc target;
    target.radius = 2;
    target.copyFrom(&source);
    // The radius keeps the target's own 2 and the start angle its initial 0, while the id, colour
    // and points come from the source. A caller that wants a full arc must copy radius and angles
    // itself.
    EXPECT_EQ(target.radius, 2.0);
    EXPECT_EQ(target.startAngle, 0.0);
    EXPECT_EQ(target.objectId, 12);
    EXPECT_EQ(target.color, 4);
    EXPECT_EQ(target.points.count, 1);
}

} // namespace
