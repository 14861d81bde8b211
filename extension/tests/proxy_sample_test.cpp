/*
 * Runs the module command proxytour once in a session whose model already holds a block, then
 * checks the result from the host's side: how many entities of each type exist, what the first
 * line carries and how the last entity was left. The fixture loads the module first, so a message
 * during loading ends the test before the command is typed.
 */
#include "module_test_support.h"

#include "block.h"
#include "block_ref.h"
#include "drawing_data.h"
#include "line.h"
#include "object.h"
#include "pooled_entity.h"
#include "text.h"

#include <map>

namespace {

class ProxySampleTest : public ModuleHostTest {
protected:
    void SetUp() override
    {
        load({QStringLiteral("SampleModule.tvx")});
        ASSERT_TRUE(messages.empty());
    }

    std::map<int, int> countByType() const
    {
        std::map<int, int> counts;
        // Nothing filters on the erased flag, so erased entities would be counted too.
        for (const EntityPtr& entity : session.drawing.model.entities)
            ++counts[entity->typeCode];
        return counts;
    }
};

TEST_F(ProxySampleTest, TourAddsOpensAndChangesEveryKind)
{
    // The block goes into the model before the command runs, because the tour's block reference is
    // expected to name it.
    auto block = std::make_shared<mmBlock>(L"Mark", 4, 0.0, 0.0, 0.0);
    auto edge = makePooledEntity<mmLine>();
    edge->addPoint(mmPoint(0, 0, 0));
    edge->addPoint(mmPoint(2, 2, 0));
    block->addObject(edge);
    addBlock(session.drawing.model, block);

    session.type(L"proxytour");
    EXPECT_TRUE(messages.empty());
    // Command id 0 means the tour ran to its end and is not waiting for input.
    EXPECT_EQ(session.view.commandId, 0);

    const std::map<int, int> expected = {
        {EntityTypeLine, 1},     {EntityTypePoint, 1},       {EntityTypePolyline, 2}, // one from the flush
        {EntityType3DPolyline, 1}, {EntityTypeText, 1},      {EntityTypeBlockRef, 1},
        {EntityTypeRasterImage, 1},
    };
    // Comparing whole maps also fails on a type that is not listed.
    EXPECT_EQ(countByType(), expected);

    const EntityList& entities = session.drawing.model.entities;
    const mmObject& line = *entities[0];
    ASSERT_EQ(line.typeCode, EntityTypeLine);
    EXPECT_EQ(line.colorSetting, 3); // changed by the tour's second pass
    ASSERT_EQ(line.extData.size(), 5u);
    EXPECT_EQ(line.extData[0].stringValue, L"SampleModule");
    EXPECT_EQ(line.extData[3].doubleValue, 45.763);
    EXPECT_EQ(line.extData[4].stringList, (std::vector<std::wstring>{L"a", L"b"}));

    for (const EntityPtr& entity : entities) {
        // Open mode 0 shows that no proxy still holds the entity open.
        EXPECT_EQ(entity->openMode, 0) << entity->typeCode;
        if (entity->typeCode == EntityTypeText) {
            EXPECT_EQ(static_cast<const mmText&>(*entity).text, L"Tarvex");
        }
        if (entity->typeCode == EntityTypeBlockRef) {
            EXPECT_EQ(static_cast<const mmBlockRef&>(*entity).blockName, L"Mark");
        }
    }
    const mmObject& flushed = *entities.back();
    EXPECT_TRUE(flushed.extensionCreated);
    EXPECT_EQ(flushed.vertices.count, 3);
    EXPECT_EQ(flushed.extData.size(), 4u);
    EXPECT_EQ(block->name, L"Mark");
}

} // namespace
