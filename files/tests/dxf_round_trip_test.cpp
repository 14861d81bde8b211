// Drawings saved by the writer and read back by the reader.

#include "block.h"
#include "block_ref.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "dxf_written_pairs.h"
#include "glyph_table.h"
#include "line.h"
#include "linetype_table.h"
#include "mtext.h"
#include "pooled_entity.h"
#include "temp_environment.h"
#include "text.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes the id from the space the entity joins, since ids are counted per space, and returns the
// same handle so a test can go on changing the entity, as the text test does with its layer.
template <class T>
EntityHandle<T> placed(EntitySpace& space, EntityHandle<T> entity)
{
    entity->id = space.nextEntityId();
    entity->colorSetting = 256;
    entity->lineWeightSetting = -1;
    entity->lineTypeSetting = LineTypeByLayer;
    AddEntity(space, entity);
    return entity;
}

// Starts the line at x on the x axis. Each caller passes an x of its own, so a line read back into
// the wrong space shows up as a different first point.
void addLine(EntitySpace& space, double x)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint({x, 0.0, 0.0});
    line->addPoint({x + 10.0, 5.0, 0.0});
    placed(space, line);
}

void addViewport(LayoutSpace& layout, double x)
{
    auto viewport = makePooledEntity<mmViewport>();
    for (const mmPoint& p : {mmPoint(x, 10, 0), mmPoint(x + 100, 10, 0), mmPoint(x + 100, 80, 0), mmPoint(x, 80, 0)})
        viewport->addPoint(p);
    viewport->viewWindow = {0.0, 0.0, 200.0, 140.0};
    placed(layout, viewport);
    // Needs the id that placed() hands out, so the viewport has to join the layout before it is
    // appended to the viewport list.
    viewport->viewportIndex = layout.appendViewport(viewport->id);
}

// Each entity of a space as its kind and first point.
std::vector<std::string> contents(const EntitySpace& space)
{
    std::vector<std::string> found;
    for (const EntityPtr& entity : space.entities) {
        std::string line = std::to_string(entity->typeCode);
        if (entity->vertices.count > 0)
            line += " " + std::to_string(entity->vertices[0].x) + " " + std::to_string(entity->vertices[0].y);
        // Compares references by block name and not by id, so the check does not depend on how the
        // reader numbers blocks.
        if (const auto* reference = dynamic_cast<const mmBlockRef*>(entity.get()))
            line += " " + QString::fromStdWString(reference->blockName).toStdString();
        found.push_back(line);
    }
    return found;
}

std::string readBytes(const std::string& path)
{
    // Binary mode keeps the line ends exactly as the writer put them, which the check on written
    // pairs depends on.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line type table is shared by the whole process, so each test works on a copy of three plain
// types and puts the former table back afterwards. Each change to the table is followed by
// publishLineTypes().
class DxfRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLineTypes = masterLineTypes();
        masterLineTypes() = {{L"ByLayer", L"", {}, 0.0}, {L"ByBlock", L"", {}, 0.0}, {L"Continuous", L"", {}, 0.0}};
        publishLineTypes();
        drawing.reset();
    }
    void TearDown() override
    {
        masterLineTypes() = savedLineTypes;
        publishLineTypes();
    }

    std::string save()
    {
        const std::string path = folder.file("drawing.dxf");
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(path, drawing, nullptr, error)) << QString::fromStdWString(error).toStdString();
        return path;
    }

    std::vector<LineType> savedLineTypes;
    ScopedTempDir folder;
    DrawingData drawing;
};

// Four layouts are saved, the second one empty, with lines at x = 1, 100, 300 and 400. A layout
// that is dropped or swapped therefore changes either the count or the contents found at its
// index.
TEST_F(DxfRoundTrip, EveryLayoutKeepsItsPlaceAndItsEntities)
{
    auto door = std::make_shared<mmBlock>(L"Door", drawing.nextBlockId++, 0.0, 0.0, 0.0);
    auto leaf = makePooledEntity<mmLine>();
    leaf->addPoint({0.0, 0.0, 0.0});
    leaf->addPoint({1.0, 0.0, 0.0});
    door->addObject(leaf);
    addBlock(drawing.model, door);

    addLine(drawing.model, 1.0);
    LayoutSpace& first = drawing.addLayout();
    addLine(first, 100.0);
    addViewport(first, 110.0);
    drawing.addLayout(); // empty: the layouts after it keep their places
    LayoutSpace& third = drawing.addLayout();
    addLine(third, 300.0);
    addViewport(third, 310.0);
    auto reference = makePooledEntity<mmBlockRef>();
    // The third layout refers to a block held in the model's map, so the name must still resolve
    // across spaces after reading.
    ASSERT_TRUE(reference->setBlockById(door->blockId, drawing.model.blocks, &glyphTable(), 1.0f));
    reference->setInsertionPoint(320.0, 5.0, 0.0);
    placed(third, reference);
    LayoutSpace& fourth = drawing.addLayout();
    addLine(fourth, 400.0);
    const std::string path = save();

    DrawingData back;
    LayoutSpace& layout = back.addLayout();
    ASSERT_TRUE(readDxfDrawing(path, back, defaultDxfHost(), &layout).opened());
    // The caller supplies the first layout and the reader adds the other three.
    ASSERT_EQ(back.layoutCount(), 4);
    EXPECT_EQ(contents(back.model), contents(drawing.model));
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(contents(*back.layout(i)), contents(*drawing.layout(i)));
        EXPECT_EQ(back.layout(i)->viewportIds.size(), drawing.layout(i)->viewportIds.size());
        // Ids count within each layout.
        EXPECT_EQ(back.layout(i)->nextId, static_cast<int32_t>(back.layout(i)->entities.size()));
    }

    // Without a layout only model space is kept apart; no layout is added.
    DrawingData plain;
    ASSERT_TRUE(readDxfDrawing(path, plain, defaultDxfHost(), nullptr).opened());
    EXPECT_EQ(plain.layoutCount(), 0);
    // The lines at x = 300 and 400 must not be counted here: only the first layout joins model
    // space.
    EXPECT_EQ(plain.model.entities.size(), 2u) << "model space's line and the first layout's (a viewport needs a sheet)";
}

// DXF puts a group code on one line and its value on the next, so a raw line break inside a value
// would shift every pair after it. The names cover CR LF, LF alone and CR alone.
TEST_F(DxfRoundTrip, LineBreaksInNamesAndTextsStayInTheirValue)
{
    const std::vector<std::wstring> layerNames = {L"Ground\r\nfloor", L"First\nSecond", L"Only\rreturn"};
    for (const std::wstring& name : layerNames) {
        const int32_t id = drawing.nextLayerId++;
        drawing.layers.emplace(id, Layer::makeDefault(id, name));
    }
    const std::wstring blockName = L"Door\nleft";
    auto block = std::make_shared<mmBlock>(blockName, drawing.nextBlockId++, 0.0, 0.0, 0.0);
    addBlock(drawing.model, block);
    const std::wstring textValue = L"one\r\ntwo";
    auto text = makePooledEntity<mmText>(textValue, &glyphTable(), 1.0f);
    text->setPosition(1.0, 2.0);
    // nextLayerId has already moved past the last layer added, so one less is the layer
    // "Only\rreturn". The final check expects that name through layerNames.back().
    placed(drawing.model, text)->layerId = drawing.nextLayerId - 1;
    const std::string path = save();

    EXPECT_FALSE(splitWrittenPairs(readBytes(path)).empty()) << "every value stays on its line";
    DrawingData back;
    LayoutSpace& layout = back.addLayout();
    ASSERT_TRUE(readDxfDrawing(path, back, defaultDxfHost(), &layout).opened());
    std::vector<std::wstring> backNames;
    for (const auto& [id, layer] : back.layers)
        backNames.push_back(layer.name);
    // Looks for the names anywhere in the table, so layers the reader adds and ids it assigns
    // differently do no harm.
    for (const std::wstring& name : layerNames)
        EXPECT_NE(std::find(backNames.begin(), backNames.end(), name), backNames.end())
            << QString::fromStdWString(name).toStdString();
    EXPECT_NE(back.findBlockByName(blockName), nullptr);
    ASSERT_EQ(back.model.entities.size(), 1u);
    const auto* backText = dynamic_cast<const mmText*>(back.model.entities[0].get());
    ASSERT_NE(backText, nullptr);
    EXPECT_EQ(backText->text, textValue);
    EXPECT_EQ(back.layers.at(backText->layerId).name, layerNames.back());
}

} // namespace
