/*
 * Checks, one entity type at a time, what a proxy shows after opening and what its close writes
 * back. The usual path is to build an entity, add it to the drawing, open it by id, cast the
 * proxy, change fields, close, and then read the entity again. Mode 1 is used where the test
 * changes the proxy, mode 0 where it only reads. Some tests skip the opening step and work on a
 * proxy they construct themselves, as for raster images, which need a current GL context.
 */
#include "proxy_fixture.h"

#include "block.h"
#include "block_ref.h"
#include "dimension.h"
#include "hatch.h"
#include "headless_gl.h"
#include "mtext.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "text.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

class ProxyTypesTest : public ProxyTest {
protected:
    // A block of one line from (0, 0) to (1, 1) placed at (10, 10).
    mmBlockRef& addBoxReference()
    {
        // The 1 is the id that setBlockById looks up below, so the block has to be in the model
        // before the reference is set.
        auto block = std::make_shared<mmBlock>(L"Box", 1, 0.0, 0.0, 0.0);
        auto edge = makePooledEntity<mmLine>();
        edge->addPoint(mmPoint(0, 0, 0));
        edge->addPoint(mmPoint(1, 1, 0));
        block->addObject(edge);
        addBlock(drawing.model, block);
        auto ref = makePooledEntity<mmBlockRef>();
        ref->setBlockById(1, drawing.model.blocks, nullptr, 0.0f);
        ref->setInsertionPoint(10, 10, 0);
        ref->updateGrips();
        ref->updateExtent();
        return add(ref);
    }
};

TEST_F(ProxyTypesTest, PolylineGainsAPointAndABulge)
{
    auto polyline = makePooledEntity<mmPolyline>();
    polyline->addPoint(mmPoint(0, 0, 0));
    polyline->addPoint(mmPoint(4, 0, 0));
    // One bulge per vertex, so the proxy starts with two and the new point brings a third.
    polyline->bulges = {0.0, 0.0};
    polyline->updateGrips();
    add(polyline);
    TvDb2DPolyline* proxy = TvDb2DPolyline::cast(open(polyline->id, 1));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->bulges.size(), 2u);
    // The z of 9 is there to be dropped: the entity's new vertex must come back with z 0.
    proxy->addPoint(mmPoint(4, 6, 9));
    proxy->addBulge(1.0);
    proxy->closed = true;
    // The new point, bulge and closed flag are expected on the entity only after this call.
    proxy->close();
    ASSERT_EQ(polyline->vertices.count, 3);
    EXPECT_EQ(polyline->vertices[2].z, 0.0);
    EXPECT_EQ(polyline->bulges.back(), 1.0);
    EXPECT_TRUE(polyline->closed);
    // Three vertices at two grips each make 6, so grips left over from the two-point shape would
    // fail here.
    EXPECT_EQ(polyline->grips.count, 6); // two per vertex, rebuilt
    EXPECT_GE(polyline->extent.maxY, 6.0); // rebuilt; the closing arc bows beyond it
}

// Works on a bare proxy with no entity behind it. On an empty list setInsertPoint adds the first
// point; on a filled one it replaces point 0 and leaves the others alone.
TEST_F(ProxyTypesTest, BlockReferenceInsertPoint)
{
    TvDbBlockRef ref;
    ref.setInsertPoint(1, 2, 3);
    ASSERT_EQ(ref.points.count, 1);
    ref.addPoint(mmPoint(5, 5, 5));
    // Set so that the replacement can be seen to overwrite the whole point, flag included, and not
    // just its coordinates.
    ref.points.getAt(0).selected = true;
    ref.setInsertPoint(7, 8, 9);
    EXPECT_EQ(ref.points.count, 2);
    EXPECT_EQ(ref.points.getAt(0).x, 7.0);
    EXPECT_FALSE(ref.points.getAt(0).selected);
    EXPECT_EQ(ref.points.getAt(1).x, 5.0);
}

TEST_F(ProxyTypesTest, BlockReferenceScaleAndRotationByRatio)
{
    mmBlockRef& ref = addBoxReference();
    TvDbBlockRef* proxy = TvDbBlockRef::cast(open(ref.id, 1));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(std::wstring(proxy->blockName), L"Box");
    EXPECT_EQ(proxy->scaleY, 1.0);
    // Only one scale changes, from 1 to 2, so the x scale and the rotation must stay as they were.
    proxy->scaleY = 2;
    proxy->close();
    EXPECT_EQ(ref.scaleX, 1.0);
    EXPECT_EQ(ref.scaleY, 2.0);
    EXPECT_EQ(ref.rotation, 0.0);
    // The unit block sits at (10, 10): 10 + 1 * 1 = 11 in x and 10 + 1 * 2 = 12 in y.
    EXPECT_NEAR(ref.extent.maxX, 11.0, 1e-9);
    EXPECT_NEAR(ref.extent.maxY, 12.0, 1e-9);
}

TEST_F(ProxyTypesTest, BlockReferenceAtScaleZeroTakesTheProxysScales)
{
    mmBlockRef& ref = addBoxReference();
    // A scale of 0 leaves no ratio to work from, since new / old would divide by zero. The proxy's
    // values must then be taken as they stand, giving an extent of 10 + 2 = 12 by 10 + 3 = 13.
    ref.setScale(0.0, 1.0, nullptr, 0.0f);
    ref.updateExtent();
    TvDbBlockRef* proxy = TvDbBlockRef::cast(open(ref.id, 1));
    ASSERT_NE(proxy, nullptr);
    proxy->scaleX = 2;
    proxy->scaleY = 3;
    proxy->close();
    EXPECT_EQ(ref.scaleX, 2.0);
    EXPECT_EQ(ref.scaleY, 3.0);
    EXPECT_NEAR(ref.extent.maxX, 12.0, 1e-9);
    EXPECT_NEAR(ref.extent.maxY, 13.0, 1e-9);
}

TEST_F(ProxyTypesTest, HatchLoopsBecomeLoopRecords)
{
    auto hatch = makePooledEntity<mmHatch>();
    mmPolyline outline;
    for (auto [x, y] : std::initializer_list<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}})
        outline.addPoint(mmPoint(x, y, 0));
    outline.closed = true;
    hatch->addPolylineLoop();
    // The last argument is the loop's index, so each loop has to be added before it is filled: the
    // polyline loop is 0, the edge loop 1.
    hatch->setLoopPolyline(outline, 0);
    hatch->addEdgeLoop();
    auto edge = makePooledEntity<mmLine>();
    edge->addPoint(mmPoint(2, 2, 0));
    edge->addPoint(mmPoint(4, 2, 0));
    auto arc = makePooledEntity<mmArc>();
    // An arc carries a single point; its radius and angles are separate fields, which is why its
    // proxy is expected to have one point.
    arc->addPoint(mmPoint(3, 2, 0));
    arc->radius = 1;
    arc->startAngle = 0;
    arc->endAngle = 180;
    hatch->addLoopEdge(edge, 1);
    hatch->addLoopEdge(arc, 1);
    hatch->addPoint(mmPoint(0, 0, 0));
    add(hatch);

    TvDbHatch* proxy = TvDbHatch::cast(open(hatch->id, 0));
    ASSERT_NE(proxy, nullptr);
    ASSERT_EQ(proxy->loops.size(), 2u);
    const TvDbHatchLoop& first = proxy->loops[0];
    EXPECT_TRUE(first.isPolyline);
    // A record fills either its polyline or its edge list, and the other stays empty, so
    // isPolyline must be looked at before either is used.
    EXPECT_FALSE(first.edges);
    ASSERT_TRUE(first.polyline);
    EXPECT_EQ(first.polyline->points.count, 3);
    // The outline is part of the hatch and no entity of its own, hence the id of -1.
    EXPECT_EQ(first.polyline->objectId, -1);
    const TvDbHatchLoop& second = proxy->loops[1];
    EXPECT_FALSE(second.isPolyline);
    EXPECT_FALSE(second.polyline);
    ASSERT_TRUE(second.edges);
    ASSERT_EQ(second.edges->size(), 2u);
    EXPECT_EQ((*second.edges)[0]->type, 10141);
    EXPECT_EQ((*second.edges)[0]->points.count, 2);
    TvDbArc* arcProxy = TvDbArc::cast((*second.edges)[1].get());
    ASSERT_NE(arcProxy, nullptr);
    EXPECT_EQ(arcProxy->endAngle, 180.0);
    EXPECT_EQ(arcProxy->points.count, 1);

    // A copy owns its loops.
    TvDbHatch copy(*proxy);
    // If the copy shared its polyline with the source, the source would now count 4 points.
    copy.loops[0].polyline->addPoint(mmPoint(1, 1, 0));
    EXPECT_EQ(proxy->loops[0].polyline->points.count, 3);
    proxy->close();
}

TEST_F(ProxyTypesTest, TextFieldsAndPosition)
{
    auto text = makePooledEntity<mmText>(L"Door", nullptr, 0.0f);
    text->setPosition(2, 3);
    text->auxText = L"tag";
    text->updateExtent();
    add(text);
    TvDbText* proxy = TvDbText::cast(open(text->id, 1));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(std::wstring(proxy->auxText), L"tag");
    EXPECT_EQ(std::wstring(proxy->text), L"Door");
    EXPECT_EQ(proxy->getTextLength(), text->textLength);
    // Emptying the list tests that a close without points still writes the text and height but
    // leaves the position at (2, 3).
    proxy->points.clear();
    std::wcscpy(proxy->text, L"Window");
    // Reset here so that finding it true afterwards can only come from the changes and the close
    // below.
    view.reloadRasters = false;
    proxy->height = 2;
    proxy->close();
    EXPECT_EQ(text->text, L"Window");
    EXPECT_EQ(text->vertices[0].x, 2.0); // no points: the position stays
    EXPECT_EQ(text->height, 2.0);
    EXPECT_TRUE(view.reloadRasters);

    // Takes the id and needs no open proxy; the vertex and the grip must move together.
    updateTextPos(text->id, 7, 8);
    EXPECT_EQ(text->vertices[0].x, 7.0);
    EXPECT_EQ(text->grips[0].y, 8.0);
}

TEST_F(ProxyTypesTest, MultiLineAttachmentIsNotWritten)
{
    auto text = makePooledEntity<mmMText>(L"A\\PB", nullptr, 0.0f);
    text->attachment = 7;
    text->updateExtent();
    add(text);
    TvDbMText* proxy = TvDbMText::cast(open(text->id, 1));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->attachment, 7);
    proxy->attachment = 1;
    // The text is changed along with the attachment so that its arrival proves the close did write
    // back, while the attachment stays at 7.
    std::wcscpy(proxy->text, L"C");
    proxy->close();
    EXPECT_EQ(text->attachment, 7);
    EXPECT_EQ(text->text, L"C");
    // Starts at 0, so the -1 expected for multi-line text must have been written by the call.
    double length = 0;
    getTextLength(text->id, length);
    EXPECT_EQ(length, -1.0);
}

TEST_F(ProxyTypesTest, DimensionClosedUnchangedKeepsItsPoints)
{
    auto dimension = makePooledEntity<mmDimension>();
    dimension->initDefinitionPoints();
    dimension->P0 = mmPoint(0, 0, 0);
    dimension->P1 = mmPoint(10, 0, 0);
    dimension->P4 = mmPoint(10, 5, 0);
    dimension->applyDimStyle(DimStyle::makeStandard(0), nullptr, 0.0f);
    add(dimension);
    // Copied by value after the style is applied, so the comparison is with the state right before
    // opening.
    const mmPoint before = dimension->P4;
    const int vertices = dimension->vertices.count;
    TvDbDimension* proxy = TvDbDimension::cast(open(dimension->id, 1));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->defPoints[4].y, 5.0);
    // Starts as null and must still be null after the call, so no buffer is handed to the caller.
    char* untouched = nullptr;
    proxy->getMeasurementValue(untouched);
    EXPECT_EQ(untouched, nullptr);
    // The proxy was opened in mode 1, so this close may write. Without a change it must neither
    // move the definition points nor alter the number of vertices.
    proxy->close();
    EXPECT_EQ(dimension->P4.y, before.y);
    EXPECT_EQ(dimension->P1.x, 10.0);
    EXPECT_EQ(dimension->vertices.count, vertices);
}

TEST_F(ProxyTypesTest, RasterLoadKeepsTilesAnImageHoldsAlready)
{
    HeadlessGLContext gl;
    if (!gl.valid())
        GTEST_SKIP() << gl.error();
    gl.makeCurrent();
    auto image = makePooledEntity<GLTexture>();
    image->tilesPerRow = 1;
    image->tileCount = 1;
    image->addPoint(mmPoint(0, 0, 0));
    add(image);

    // Eight bytes are 64 bits, one for each pixel of an 8 x 8 tile. The two buffers differ in
    // every byte, so the first byte tells which load was kept.
    std::vector<unsigned char> first(8, 0xF0);
    unsigned char* firstTiles[] = {first.data()};
    TvDbRasterImage proxy;
    // The proxy is made by hand and tied to the image by id alone, because opening a raster image
    // yields no proxy.
    proxy.objectId = image->id;
    proxy.Load(firstTiles, 8, 8, 8, false);
    ASSERT_TRUE(image->tileBits);
    EXPECT_EQ((*image->tileBits)[0][0], 0xF0);

    std::vector<unsigned char> second(8, 0x0F);
    unsigned char* secondTiles[] = {second.data()};
    proxy.Load(secondTiles, 8, 8, 8, false);
    EXPECT_EQ((*image->tileBits)[0][0], 0xF0);

    proxy.objectId = 999; // no such image: nothing happens
    proxy.Load(secondTiles, 8, 8, 8, false);
}

TEST_F(ProxyTypesTest, RasterImageAddedFromModuleTiles)
{
    HeadlessGLContext gl;
    if (!gl.valid())
        GTEST_SKIP() << gl.error();
    gl.makeCurrent();
    std::vector<unsigned char> bits(8, 0xAA);
    unsigned char* tiles[] = {bits.data()};
    TvDbRasterImage proxy;
    std::wcscpy(proxy.fileName, L"scan.bits");
    proxy.width = 8;
    proxy.height = 8;
    proxy.tileSize = 8;
    proxy.tilesPerRow = 1;
    proxy.tileCount = 1;
    proxy.pixelSizeX = proxy.pixelSizeY = 1;
    proxy.tiles = tiles;
    // The outline repeats its first corner to close the rectangle. Its sides are 8 pixels at a
    // pixel size of 1, which gives the extent of 8 checked below.
    for (auto [x, y] : std::initializer_list<std::pair<double, double>>{{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}})
        proxy.addPoint(mmPoint(x, y, 0));
    // Stores the new entity's id in the proxy, and the lookup on the next line depends on it.
    addRasterImage(&proxy);
    auto* image = static_cast<GLTexture*>(entity(proxy.objectId));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->fileName, L"scan.bits");
    ASSERT_TRUE(image->tileBits);
    EXPECT_EQ((*image->tileBits)[0][3], 0xAA);
    EXPECT_EQ(image->extent.maxX, 8.0);
    // Raster images open as nothing: only modules make their proxies.
    TvDbObject* object = &proxy;
    tvdbOpenObject(object, proxy.objectId, 0);
    EXPECT_EQ(object, nullptr);
}

} // namespace
