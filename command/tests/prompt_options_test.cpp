// Every option a prompt lists is taken, typed as its key letter in either
// case or as its whole word: each does what the key letter in capitals does,
// and that is no refusal (the prompt moves on or the command ends).
#include "command_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PromptRow {
    std::vector<const wchar_t*> before; // lines that reach the prompt
    const wchar_t* prompt;
    std::vector<const wchar_t*> options; // each as listed in the prompt
};

// What a session shows after the lines: the prompt, the command and its
// step, the view's direction preset and zoom.
std::wstring stateAfter(const PromptRow& row, const std::wstring& typed, std::wstring* promptSeen = nullptr)
{
    CommandSession s;
    for (const wchar_t* line : row.before)
        s.type(line);
    if (promptSeen)
        *promptSeen = s.line.prompt;
    s.type(typed);
    return s.line.prompt + L" | " + std::to_wstring(s.view.commandId) + L" " + std::to_wstring(s.view.commandStep) +
           L" | " + std::to_wstring(s.view.viewPreset) + L" | " +
           std::to_wstring(s.view.viewports().viewportZoom[0]);
}

// The option's key: its first capital ("leNgth" is N).
std::wstring keyOf(const std::wstring& option)
{
    for (wchar_t c : option) {
        if (std::iswupper(static_cast<wint_t>(c)))
            return std::wstring(1, c);
    }
    return {};
}

std::wstring lowerCased(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

TEST(PromptOptions, EveryListedOptionIsTakenByItsKeyAndItsWord)
{
    const PromptRow rows[] = {
        {{L"ZOOM"},
         L"Specify corner of window or [All/Extents/Real time/Window/Center/Scale]: <real time> ",
         {L"All", L"Extents", L"Real time", L"Window", L"Center", L"Scale"}},
        {{L"PLINE", L"0,0", L"10,0"},
         L"Specify next point or [Arc/Close/leNgth/Exit]: ",
         {L"Arc", L"Close", L"leNgth", L"Exit"}},
        {{L"PLINE", L"0,0", L"10,0", L"A"},
         L"Specify endpoint of arc or [Second pt/Line/Close/Exit]: ",
         {L"Second pt", L"Line", L"Close", L"Exit"}},
        {{L"3DPOLY", L"0,0", L"10,0"}, L"Specify next point or [Close/Length/Exit]: ", {L"Close", L"Length", L"Exit"}},
        {{L"ELLIPSE"}, L"Specify endpoint of the first axis or [Arc/Center]: ", {L"Arc", L"Center"}},
        {{L"ARC"}, L"Specify start point or [Center]: ", {L"Center"}},
        {{L"HELIX", L"0,0", L"5,0"},
         L"Specify helix length or [Revolutions/End radius] <Length>: ",
         {L"Revolutions", L"End radius"}},
        {{L"OFFSET"}, L"Specify offset distance or [Through]: ", {L"Through"}},
        {{L"VIEW"},
         L"Specify view [Top/Bottom/Front/bAck/Left/Right/Isometric]: <I> ",
         {L"Top", L"Bottom", L"Front", L"bAck", L"Left", L"Right", L"Isometric"}},
    };
    for (const PromptRow& row : rows) {
        for (const wchar_t* option : row.options) {
            const std::wstring key = keyOf(option);
            ASSERT_FALSE(key.empty()) << testing::PrintToString(std::wstring(option));
            std::wstring seen;
            const std::wstring byKey = stateAfter(row, key, &seen);
            ASSERT_EQ(seen, row.prompt);
            EXPECT_FALSE(byKey.starts_with(std::wstring(row.prompt) + L" | "))
                << "refused: " << testing::PrintToString(std::wstring(option)) << " at "
                << testing::PrintToString(std::wstring(row.prompt));
            for (const std::wstring& typed : {lowerCased(key), std::wstring(option), lowerCased(option)})
                EXPECT_EQ(stateAfter(row, typed), byKey)
                    << testing::PrintToString(typed) << " at " << testing::PrintToString(std::wstring(row.prompt));
        }
    }
}

} // namespace
