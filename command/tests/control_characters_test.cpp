// Keys that carry a control character (Esc, Enter, Delete, Ctrl+letters)
// never become text of the input line, whichever way they reach it.
#include "command_session.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Apart from the history's own line breaks ("\r\n").
bool holdsControlCharacter(std::wstring text)
{
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at))
        text.erase(at, 2);
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7f; });
}

// Shift held in the view during LINE leaves letters and keys alike to the
// character handler, which appends to the line.
TEST(ControlCharacters, KeysWithShiftHeldInTheViewAddNoCharacter)
{
    const struct {
        const char* name;
        int code;
        wchar_t ch;
    } rows[] = {{"Esc", keys::Esc, 27}, {"Enter", keys::Enter, L'\r'}, {"Delete", keys::Delete, 0x7f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CommandSession s;
        s.typeAll({L"LINE", L"0,0"});
        const std::wstring before = s.line.line;
        s.focus = SessionFocus::View;
        s.view.dispatchKey(keys::Shift, 0, false);
        s.view.dispatchKey(row.code, row.ch, false);
        s.view.OnKeyUp(row.code);
        EXPECT_EQ(s.line.line, before);
        s.focus = SessionFocus::InputLine;
        s.key(keys::Enter);
        EXPECT_FALSE(holdsControlCharacter(s.line.history)) << std::string(s.line.history.begin(), s.line.history.end());
    }
}

// Typing into the history goes to the line, but its Ctrl keys do not.
TEST(ControlCharacters, CtrlKeysInTheHistoryAddNoCharacter)
{
    CommandSession s;
    for (const auto& [code, ch] : {std::pair{int('Q'), wchar_t(0x11)}, {keys::Z, wchar_t(0x1a)}, {keys::Esc, wchar_t(27)},
                                   {keys::A, L'a'}}) {
        s.line.historyKeyDown(code);
        s.line.historyChar(ch);
    }
    EXPECT_EQ(s.line.line, L"> a");
}

} // namespace
