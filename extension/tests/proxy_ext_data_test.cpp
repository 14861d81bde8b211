/*
 * Checks the extra data that modules attach to entities. Entities in the drawing are addressed by
 * id and waiting ones by their position in drawing.pendingModuleGraphics, which holds only until
 * the flush. Records are added at the end, and a proxy opened later carries a copy of them.
 */
#include "proxy_fixture.h"

#include "tarvex_extension.h"

namespace {

class ProxyExtDataTest : public ProxyTest {};

TEST_F(ProxyExtDataTest, RecordsAppendInCallOrder)
{
    mmLine& line = addLineEntity(0, 0, 1, 0);
    addObjectExtDataInt(line.id, L"Count", 1, false);
    // The name is no key: a second record called Count stands beside the first and does not
    // replace it.
    addObjectExtDataInt(line.id, L"Count", 2, true);
    // This value needs more than 32 bits, so it would come back changed if it passed through an
    // int on the way.
    addObjectExtDataLong(line.id, L"Big", 1LL << 40, false);
    addObjectExtDataDouble(line.id, L"Real number", 45.763, true);
    addObjectExtDataString(line.id, L"String", L"How are you?", true);
    addObjectExtDataInt(999, L"Lost", 3, false); // no such entity
    ASSERT_EQ(line.extData.size(), 5u);
    struct Row {
        int kind;
        const wchar_t* name;
        bool flag;
    };
    // The kinds in order are 0 for int, 1 for long, 2 for double and 3 for string. The record for
    // the missing id 999 must not show up here.
    const Row rows[] = {{0, L"Count", false}, {0, L"Count", true}, {1, L"Big", false},
                        {2, L"Real number", true}, {3, L"String", true}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(line.extData[i].kind, rows[i].kind) << i;
        EXPECT_EQ(line.extData[i].name, rows[i].name) << i;
        EXPECT_EQ(line.extData[i].flag, rows[i].flag) << i;
    }
    EXPECT_EQ(line.extData[1].intValue, 2);
    EXPECT_EQ(line.extData[2].longValue, 1LL << 40);
    EXPECT_EQ(line.extData[3].doubleValue, 45.763);
    EXPECT_EQ(line.extData[4].stringValue, L"How are you?");

    // They come back through a proxy in the same order.
    TvDbObject* proxy = open(line.id, 0);
    ASSERT_EQ(proxy->extData.size(), 5u);
    EXPECT_EQ(proxy->extData[4].stringValue, L"How are you?");
    proxy->close();
}

TEST_F(ProxyExtDataTest, ListRecordCopiesTheModulesStrings)
{
    mmLine& line = addLineEntity(0, 0, 1, 0);
    auto list = std::make_shared<std::list<std::wstring>>(std::list<std::wstring>{L"a", L"b", L"c"});
    addObjectExtDataList(line.id, L"Parts", L"three", list, false);
    EXPECT_EQ(list.use_count(), 1); // the function gave its share back
    // The module's list is changed after the call. The record must still hold a, b and c, which
    // proves that the strings were copied and not shared.
    list->front() = L"changed";
    list->push_back(L"d");
    ASSERT_EQ(line.extData.size(), 1u);
    EXPECT_EQ(line.extData[0].kind, 4);
    EXPECT_EQ(line.extData[0].stringValue, L"three");
    EXPECT_EQ(line.extData[0].stringList, (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST_F(ProxyExtDataTest, PendingEntitiesByPosition)
{
    const double coordinates[] = {0, 0, 1, 1};
    int id = 0;
    // Four numbers give a polyline of two points. Both calls leave a waiting entity, at positions
    // 0 and 1.
    addPolylineExt(coordinates, 4, id, 0);
    addPolylineExt(coordinates, 4, id, 0);
    addTempObjectExtDataDouble(1, L"Length", 1.5, false);
    addTempObjectExtDataInt(0, L"First", 7, false);
    addTempObjectExtDataLong(0, L"Wide", 8, false);
    addTempObjectExtDataString(0, L"Note", L"n", false);
    // Only positions 0 and 1 exist, so 2 and -1 must be ignored.
    addTempObjectExtDataInt(2, L"Past the end", 1, false);
    addTempObjectExtDataInt(-1, L"Before the start", 1, false);
    // Position 0 got the int, the long and the string; position 1 got only the double.
    EXPECT_EQ(drawing.pendingModuleGraphics[0]->extData.size(), 3u);
    ASSERT_EQ(drawing.pendingModuleGraphics[1]->extData.size(), 1u);
    EXPECT_EQ(drawing.pendingModuleGraphics[1]->extData[0].doubleValue, 1.5);

    flushGraphics();
    ASSERT_EQ(drawing.model.entities.size(), 2u);
    // The flush keeps the order and the records, so the second waiting entity is still the one
    // with Length.
    const mmObject* flushed = entity(drawing.model.entities[1]->id);
    ASSERT_NE(flushed, nullptr);
    ASSERT_EQ(flushed->extData.size(), 1u);
    EXPECT_EQ(flushed->extData[0].name, L"Length");
    addTempObjectExtDataInt(0, L"After the flush", 1, false); // the list is empty again
    // Position 0 now refers to nothing, and the entity that once stood there keeps its three
    // records.
    EXPECT_EQ(drawing.model.entities[0]->extData.size(), 3u);
}

} // namespace
