/*
 * Checks the functions by which a module adds entities through proxies: the proxy's points and
 * values go into a new entity, and the id, layer and measured values come back into the proxy. An
 * entity goes straight into model space or waits in drawing.pendingModuleGraphics until
 * flushGraphics(). After an add the proxy is open for write, so close() carries later changes to
 * the entity. Creation reports are watched through an event sink installed for each test.
 */
#include "proxy_fixture.h"

#include "block.h"
#include "block_ref.h"
#include "pooled_entity.h"
#include "tarvex_extension.h"
#include "text.h"

namespace {

// Puts a recorder of created ids in place for each test. The sink found after the base set-up is
// kept and goes back before the base class uninstalls the host.
class ProxyAddTest : public ProxyTest {
protected:
    CreatedIds created;
    ModuleEventSink* previous = nullptr;

    void SetUp() override
    {
        ProxyTest::SetUp();
        previous = installModuleEventSink(&created);
    }
    void TearDown() override
    {
        installModuleEventSink(previous);
        ProxyTest::TearDown();
    }
};

TEST_F(ProxyAddTest, LineTakesTheCurrentLayerAndBindsTheProxy)
{
    addLayer(4, L"Red", 0x0000FF, 3);
    drawing.currentLayer = 4;
    // Moves the id counter so that the ids expected below, 20 and then 21, cannot be mistaken for
    // default values.
    drawing.model.nextId = 20;
    TvDbLine line;
    line.addPoint(mmPoint(0, 0, 0));
    line.addPoint(mmPoint(10, 5, 0));
    addLine(&line);
    // The local variable hides the fixture's method of the same name even in its own initializer,
    // so this-> is needed.
    mmObject* entity = this->entity(20);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->vertices.count, 2);
    EXPECT_EQ(entity->layerId, 4);
    // The entity keeps the settings 256 and -1 beside the values they lead to: the colour is that
    // of layer 4. The proxy gets the setting 256 as its colour but the layer's width 3 as its line
    // weight.
    EXPECT_EQ(entity->colorSetting, 256);
    EXPECT_EQ(entity->color, 0x0000FF);
    EXPECT_EQ(entity->lineWeightSetting, -1);
    EXPECT_EQ(entity->lineTypeSetting, 2); // Continuous
    EXPECT_EQ(entity->extent.maxX, 10.0);
    EXPECT_EQ(line.openMode, 1);
    EXPECT_EQ(line.objectId, 20);
    EXPECT_EQ(line.color, 256);
    EXPECT_EQ(line.lineWeight, 3);
    EXPECT_EQ(std::wstring(line.layerName), L"Red");
    EXPECT_EQ(created.ids, std::vector<int32_t>{20});

    TvDbLine second;
    second.addPoint(mmPoint(1, 1, 0));
    second.addPoint(mmPoint(2, 2, 0));
    addLine(&second);
    EXPECT_EQ(second.objectId, 21);
}

TEST_F(ProxyAddTest, ShortInputAddsNothingAndLeavesTheProxy)
{
    // Three refused inputs: a line of one point, a text without a point, and a reference to block
    // 77, which the drawing does not have.
    TvDbLine single;
    single.addPoint(mmPoint(0, 0, 0));
    addLine(&single);
    TvDbText pointless;
    std::wcscpy(pointless.text, L"x");
    addText(&pointless, false, false);
    TvDbBlockRef unknown;
    unknown.setBlockDef(77);
    unknown.setInsertPoint(1, 1, 0);
    addBlockRef(&unknown, false, false);
    EXPECT_TRUE(drawing.model.entities.empty());
    EXPECT_TRUE(created.ids.empty());
    // A refused proxy stays unbound, with mode 0 and id -1, so a module can tell from it that
    // nothing was added.
    for (TvDbObject* proxy : std::initializer_list<TvDbObject*>{&single, &pointless, &unknown}) {
        EXPECT_EQ(proxy->openMode, 0);
        EXPECT_EQ(proxy->objectId, -1);
    }
}

TEST_F(ProxyAddTest, PendingPolylineWaitsForTheFlush)
{
    TvDb2DPolyline polyline;
    for (int i = 0; i < 3; ++i) {
        // Bulges run beside the points, one for each: 0.0, 0.25 and 0.5.
        polyline.addPoint(mmPoint(i, i * i, 0));
        polyline.addBulge(0.25 * i);
    }
    polyline.closed = true;
    // The first flag makes the polyline wait for the flush, and the second, false here, leaves
    // extensionCreated unset.
    addPolyline(&polyline, true, false);
    // Starts at -1 so that the 0 below proves that the function wrote it.
    int count = -1;
    GetNumObjects(count);
    EXPECT_EQ(count, 0);
    // While it waits, the proxy is already open for write but has no id, and no creation is
    // reported.
    EXPECT_EQ(polyline.objectId, -1);
    EXPECT_EQ(polyline.openMode, 1);
    EXPECT_TRUE(created.ids.empty());
    ASSERT_EQ(drawing.pendingModuleGraphics.size(), 1u);
    const auto& pending = static_cast<const mmPolyline&>(*drawing.pendingModuleGraphics[0]);
    EXPECT_TRUE(pending.closed);
    EXPECT_EQ(pending.bulges, (std::vector<double>{0.0, 0.25, 0.5}));
    EXPECT_EQ(pending.vertices.count, 3);
    EXPECT_FALSE(pending.extensionCreated);
    flushGraphics();
    GetNumObjects(count);
    EXPECT_EQ(count, 1);
    // The id is given out by the flush; it is 0, the first of a new drawing.
    EXPECT_EQ(drawing.model.entities[0]->id, 0);

    TvDbPolyline spatial;
    spatial.addPoint(mmPoint(0, 0, 4));
    spatial.addPoint(mmPoint(1, 0, 5));
    add3DPolyline(&spatial, false, false);
    GetNumObjects(count);
    EXPECT_EQ(count, 2);
    // Unlike a 2D polyline, this one keeps the height of each point.
    EXPECT_EQ(entity(spatial.objectId)->vertices[1].z, 5.0);
}

TEST_F(ProxyAddTest, BlockReferenceScaledAndNamed)
{
    // The block's base point is the origin and its line ends at (1, 1). Inserted at (10, 10) with
    // scales 2 and 3, that end lands on 10 + 1 * 2 = 12 and 10 + 1 * 3 = 13, the extent checked
    // below.
    auto block = std::make_shared<mmBlock>(L"Box", 6, 0.0, 0.0, 0.0);
    auto edge = makePooledEntity<mmLine>();
    edge->addPoint(mmPoint(0, 0, 0));
    edge->addPoint(mmPoint(1, 1, 0));
    block->addObject(edge);
    addBlock(drawing.model, block);
    TvDbBlockRef ref;
    ref.setBlockDef(6);
    ref.setInsertPoint(10, 10, 0);
    ref.scaleX = 2;
    ref.scaleY = 3;
    addBlockRef(&ref, false, false);
    auto* entity = static_cast<mmBlockRef*>(this->entity(ref.objectId));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->scaleX, 2.0);
    EXPECT_EQ(entity->scaleY, 3.0);
    EXPECT_NEAR(entity->extent.maxX, 12.0, 1e-9);
    EXPECT_NEAR(entity->extent.maxY, 13.0, 1e-9);
    // The module gave only the block's id; the add filled in the name.
    EXPECT_EQ(std::wstring(ref.blockName), L"Box");
}

// A module that gives a reference a new insertion point moves its
// attributes along.
TEST_F(ProxyAddTest, BlockReferenceMovedByItsProxyTakesItsAttributesAlong)
{
    auto block = std::make_shared<mmBlock>(L"Tag", 7, 0.0, 0.0, 0.0);
    auto edge = makePooledEntity<mmLine>();
    edge->addPoint(mmPoint(0, 0, 0));
    edge->addPoint(mmPoint(1, 0, 0));
    block->addObject(edge);
    addBlock(drawing.model, block);
    // close() deletes the proxy, as a module's does.
    auto* ref = new TvDbBlockRef;
    ref->setBlockDef(7);
    ref->setInsertPoint(10, 10, 0);
    ref->scaleX = 1;
    ref->scaleY = 1;
    addBlockRef(ref, false, false);
    // Fetched before close(), since the proxy and its objectId are gone afterwards.
    auto* entity = static_cast<mmBlockRef*>(this->entity(ref->objectId));
    ASSERT_NE(entity, nullptr);
    CarriedRecord attribute;
    // Pairs 10, 20 and 30 hold the attribute's position as text, here (11, 12, 0).
    attribute.pairs = {{0, L"ATTRIB"}, {10, L"11"}, {20, L"12"}, {30, L"0"}, {40, L"1"}, {1, L"A"}};
    entity->attributes = {attribute, CarriedRecord{{{0, L"SEQEND"}}}};

    // The insertion point goes from (10, 10, 0) to (30, 15, 2), a shift of (20, 5, 2), so the
    // attribute's position becomes (31, 17, 2). Only close() carries this out.
    ref->setInsertPoint(30, 15, 2);
    ref->close();
    const std::vector<CarriedPair>& pairs = entity->attributes[0].pairs;
    EXPECT_EQ(pairs[1].value, L"31");
    EXPECT_EQ(pairs[2].value, L"17");
    EXPECT_EQ(pairs[3].value, L"2");
    EXPECT_EQ(entity->vertices[0].x, 30.0);
}

TEST_F(ProxyAddTest, UpdatePolylineAppendsOrMovesVertices)
{
    TvDb2DPolyline proxy;
    proxy.addPoint(mmPoint(0, 0, 0));
    proxy.addPoint(mmPoint(5, 0, 0));
    proxy.addBulge(0.5);
    proxy.addBulge(0.0);
    addPolyline(&proxy, false, false);
    const int id = proxy.objectId;
    // Index -1 appends. The new vertex also gets a bulge of 0, which keeps the bulges as many as
    // the vertices.
    updatePolyline(id, -1, 7, 8);
    auto* polyline = static_cast<mmPolyline*>(entity(id));
    ASSERT_EQ(polyline->vertices.count, 3);
    EXPECT_EQ(polyline->bulges, (std::vector<double>{0.5, 0.0, 0.0}));
    EXPECT_EQ(polyline->vertices[2].y, 8.0);
    update3DPolyline(id, 0, 1, 2, 3); // a 2D polyline takes it too
    EXPECT_EQ(polyline->vertices[0].z, 3.0);
    // The 2D form sets the height back to 0, so the 3 from the call before is lost, while the
    // vertex's bulge stays.
    updatePolyline(id, 0, -1, -2);
    EXPECT_EQ(polyline->vertices[0].z, 0.0);
    EXPECT_EQ(polyline->bulges[0], 0.5);
    EXPECT_LE(polyline->extent.minY, -2.0); // rebuilt; the bulge bows below it

    // Neither a missing id nor a line changes anything.
    mmLine& line = addLineEntity(0, 0, 1, 0);
    updatePolyline(line.id, -1, 4, 4);
    EXPECT_EQ(line.vertices.count, 2);
}

// Tries to open every new entity for write, as a module's handler may.
class OpeningHandler : public ModuleEventSink {
public:
    std::vector<bool> opened;
    void onObjectCreated(int32_t id) override
    {
        // Starts as null, so an open that fails counts as refused whether it clears the pointer or
        // leaves it alone.
        TvDbObject* object = nullptr;
        tvdbOpenObject(object, id, 1);
        // Noted before close(), which ends the proxy's life and releases the entity for others.
        opened.push_back(object != nullptr);
        if (object)
            object->close();
    }
};

TEST_F(ProxyAddTest, TextBeingAddedCannotBeOpenedByACreationHandler)
{
    OpeningHandler handler;
    // Takes the recorder's place, so created.ids gets nothing in this test.
    installModuleEventSink(&handler);
    TvDbText text;
    std::wcscpy(text.text, L"Hello");
    text.height = 2.5;
    text.rotation = 0;
    text.addPoint(mmPoint(3, 4, 0));
    addText(&text, false, false);
    // The report arrives while addText() is still at work, and the open is refused then. The mode
    // 0 checked below shows that the entity is not left locked afterwards.
    EXPECT_EQ(handler.opened, std::vector<bool>{false});
    auto* entity = static_cast<mmText*>(this->entity(text.objectId));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->openMode, 0);
    EXPECT_EQ(entity->height, 2.5);
    EXPECT_EQ(entity->text, L"Hello");
    EXPECT_GT(text.textLength, 0.0);
    // The text is measured as part of the add, and its length and extent go back into the module's
    // proxy.
    EXPECT_EQ(text.textLength, entity->textLength);
    EXPECT_EQ(text.extMaxX, entity->extent.maxX);
    double length = 0;
    getTextLength(text.objectId, length);
    EXPECT_EQ(length, entity->textLength);

    // Afterwards a line opens for the same handler.
    TvDbLine line;
    line.addPoint(mmPoint(0, 0, 0));
    line.addPoint(mmPoint(1, 0, 0));
    addLine(&line);
    EXPECT_EQ(handler.opened, (std::vector<bool>{false, true}));
}

TEST_F(ProxyAddTest, PolylineFromCoordinatesIsPendingModuleGraphics)
{
    struct Case {
        int count;
        int vertices;
    };
    // The count is in numbers, not points. Six numbers make three vertices; with 5 or 7 the last
    // number has no partner and is dropped, so 99 never becomes a coordinate. A count of 0 still
    // queues a polyline, one without vertices.
    const double coordinates[] = {0, 0, 1, 0, 1, 1, 99};
    for (const Case& c : {Case{6, 3}, Case{5, 2}, Case{7, 3}, Case{0, 0}}) {
        // Emptied for each case, so that position 0 is the polyline just made.
        drawing.pendingModuleGraphics.clear();
        int id = 55;
        addPolylineExt(coordinates, c.count, id, 0);
        // The 55 is overwritten with -1, because a waiting polyline has no id yet.
        EXPECT_EQ(id, -1);
        ASSERT_EQ(drawing.pendingModuleGraphics.size(), 1u);
        const mmObject& polyline = *drawing.pendingModuleGraphics[0];
        EXPECT_EQ(polyline.vertices.count, c.vertices) << c.count;
        EXPECT_TRUE(polyline.extensionCreated);
    }
    EXPECT_TRUE(drawing.model.entities.empty());
}

TEST_F(ProxyAddTest, ModuleGraphicsCannotBeOpened)
{
    TvDb2DPolyline proxy;
    proxy.addPoint(mmPoint(0, 0, 0));
    proxy.addPoint(mmPoint(1, 0, 0));
    // Here the second flag is set, which marks the entity as module graphics, and it goes into the
    // drawing at once.
    addPolyline(&proxy, false, true);
    // Starts as a valid pointer, so the null below must come from the refusal. Even opening for
    // read is refused.
    TvDbObject* object = &proxy;
    tvdbOpenObject(object, proxy.objectId, 0);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ProxyAddTest, ProxyClosedAfterAddWritesBack)
{
    // Made with new because close() deletes it; the id is copied out before that.
    auto* proxy = new TvDbLine;
    proxy->addPoint(mmPoint(0, 0, 0));
    proxy->addPoint(mmPoint(1, 0, 0));
    addLine(proxy);
    const int id = proxy->objectId;
    proxy->points.getAt(1).x = 9;
    proxy->color = 2;
    proxy->close();
    EXPECT_EQ(entity(id)->vertices[1].x, 9.0);
    EXPECT_EQ(entity(id)->colorSetting, 2);
}

TEST_F(ProxyAddTest, NothingHappensWithoutADrawing)
{
    // Without an active view the functions have no drawing to work on. They leave their output
    // arguments as they were, which the odd start values 12 and 13 show.
    context.view = nullptr;
    TvDbLine line;
    line.addPoint(mmPoint(0, 0, 0));
    line.addPoint(mmPoint(1, 0, 0));
    addLine(&line);
    int count = 12;
    GetNumObjects(count);
    int index = 13;
    GetObjectIndex(0, index);
    EXPECT_EQ(line.openMode, 0);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(index, 13);
    EXPECT_TRUE(drawing.model.entities.empty());
}

} // namespace
