// A name typed at a prompt that asks for one (a block, a layer) is the whole
// line, blanks included; no word of it runs as the next input or as a
// command, whether the command was started with Enter or with Space.
#include "block.h"
#include "block_ref.h"
#include "command_session.h"
#include "layer.h"
#include "line.h"
#include "object.h"
#include "pooled_entity.h"
#include "system_variables.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t WorkArea = 5;

struct NameRow {
    const wchar_t* command;
    bool spaceStarts; // the command word ended by Space instead of Enter
    std::vector<const wchar_t*> lines;
    const wchar_t* name; // what the result is named afterwards
};

// The name the command gave its result: the block the last reference
// shows, the newest block, or the current layer.
std::wstring namedResult(const CommandSession& s, const std::wstring& command)
{
    if (command == L"INSERT") {
        const auto* reference = dynamic_cast<const mmBlockRef*>(s.drawing.model.entities.back().get());
        const auto block = reference ? s.drawing.model.blocks.find(reference->blockId) : s.drawing.model.blocks.end();
        return block == s.drawing.model.blocks.end() ? std::wstring() : block->second->name;
    }
    if (command == L"BLOCK")
        return s.drawing.model.blocks.empty() ? std::wstring() : s.drawing.model.blocks.rbegin()->second->name;
    return s.drawing.layers.at(s.drawing.currentLayer).name;
}

TEST(NamePrompt, ANameWithBlanksIsTheWholeTypedLine)
{
    const NameRow rows[] = {
        {L"INSERT", false, {L"Front Door", L"5,5"}, L"Front Door"},
        {L"INSERT", true, {L"Front Door", L"5,5"}, L"Front Door"},
        {L"BLOCK", false, {L"5,0", L"", L"0,0", L"Two Words"}, L"Two Words"},
        {L"BLOCK", true, {L"5,0", L"", L"0,0", L"Two Words"}, L"Two Words"},
        {L"CLAYER", false, {L"Work Area"}, L"Work Area"},
        {L"CLAYER", true, {L"Work Area"}, L"Work Area"},
    };
    for (const NameRow& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.command)) + (row.spaceStarts ? " with Space" : ""));
        CommandSession s;
        s.drawing.layers[WorkArea] = Layer::makeDefault(WorkArea, L"Work Area");
        SetSysVarString(L"CLAYER", L"0");
        auto block = std::make_shared<mmBlock>(L"Front Door", s.drawing.nextBlockId++, 0.0, 0.0, 0.0);
        auto part = makePooledEntity<mmLine>();
        part->addPoint(mmPoint(0, 0, 0));
        part->addPoint(mmPoint(1, 0, 0));
        block->addObject(part);
        addBlock(s.drawing.model, block);
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0, 0, 0));
        line->addPoint(mmPoint(10, 0, 0));
        s.add(line);

        s.typeChars(row.command);
        s.key(row.spaceStarts ? keys::Space : keys::Enter, row.spaceStarts ? L' ' : L'\r');
        for (const wchar_t* text : row.lines)
            s.type(text);
        EXPECT_EQ(s.view.commandId, 0);
        EXPECT_EQ(namedResult(s, row.command), row.name) << s.historyTail(600);
        EXPECT_EQ(s.line.history.find(L"Wrong command"), std::wstring::npos) << s.historyTail(600);
        EXPECT_EQ(s.line.history.find(L"not found"), std::wstring::npos) << s.historyTail(600);
    }
}

} // namespace
