/*
 * Checks how control codes in a string turn into shown characters, underline and overline runs and
 * stacks, without any font or layout. The results of shownText are flattened by describe into one
 * marked-up string, so that a table row can state characters, runs and stacks together. Further
 * tables cover the first shown character and the cleaning of multi-line strings, where an
 * unchanged string has to be told apart from a changed one.
 */
#include "text_codes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The shown text with its runs and stacks marked: <u>..</u> underline,
// <o>..</o> overline, {upper<style>lower} a stack.
std::wstring describe(const ShownText& shown)
{
    const std::wstring& c = shown.characters;
    std::wstring out;
    std::size_t i = 0;
    for (;;) {
        // Ends are written before beginnings, and overlines close before underlines but open after
        // them, so runs that share an end nest: underline 0 to 2 with overline 1 to 2 over "AB"
        // gives <u>A<o>B</o></u>.
        for (const ShownSpan& s : shown.overlines)
            out += s.end == i ? L"</o>" : L"";
        for (const ShownSpan& s : shown.underlines)
            out += s.end == i ? L"</u>" : L"";
        for (const ShownSpan& s : shown.underlines)
            out += s.begin == i ? L"<u>" : L"";
        for (const ShownSpan& s : shown.overlines)
            out += s.begin == i ? L"<o>" : L"";
        const ShownStack* stack = nullptr;
        for (const ShownStack& s : shown.stacks)
            stack = s.begin == i ? &s : stack;
        if (stack) {
            out += L"{" + c.substr(i, stack->split - i);
            // A style of zero means the stack had no separator, so "12" is written as {12} with
            // nothing between the parts.
            if (stack->style != 0)
                out += stack->style;
            out += c.substr(stack->split, stack->end - stack->split) + L"}";
            // Jumping to the stack's end returns to the top of the loop, where runs that start or
            // stop there are marked. An empty stack must not jump, or the index would stay put and
            // the loop would never end.
            if (stack->end > i) {
                i = stack->end;
                continue;
            }
        }
        // The end is tested after the marks are written; tested first, a run reaching the end of
        // the string would lose its closing mark.
        if (i >= c.size())
            return out;
        out += c[i++];
    }
}

struct Case {
    const wchar_t* input;
    TextCodes codes;
    const wchar_t* shown;
};

constexpr TextCodes Single = TextCodes::Percent;
constexpr TextCodes Multi = TextCodes::MText;

} // namespace

TEST(TextCodes, ShownCharactersRunsAndStacks)
{
    const Case cases[] = {
        // Percent codes, in either case, in every text.
        {L"%%uBEDROOM 2", Single, L"<u>BEDROOM 2</u>"},
        {L"45%%d TO 60%%D", Single, L"45\u00B0 TO 60\u00B0"},
        {L"%%c25 %%C25", Single, L"\u00D825 \u00D825"},
        {L"31.83%%p0.1 %%P", Single, L"31.83\u00B10.1 \u00B1"},
        {L"100%%%", Single, L"100%"},
        {L"%%%%%d", Single, L"%\u00B0"},      // a percent sign, then a degree
        {L"%%065%%66x%%0654", Single, L"ABxA4"}, // one to three digits
        {L"%%176", Single, L"\u00B0"},
        {L"%%uA%%uB%%oC", Single, L"<u>A</u>B<o>C</o>"}, // toggles; an open run reaches the end
        {L"%%UA%%OB%%u%%o", Single, L"<u>A<o>B</o></u>"},
        {L"%%u%%u", Single, L""},
        {L"%%u%%", Single, L"<u>%%</u>"},
        // What is no code is shown as it stands.
        {L"50% %%x %% %", Single, L"50% %%x %% %"},
        {L"%", Single, L"%"},
        {L"a\\Sb/c;\\P\\\\", Single, L"a\\Sb/c;\\P\\\\"}, // single-line text has no backslash codes
        // Multi-line codes.
        {L"75\\S0^ -0.05;", Multi, L"75{0^ -0.05}"},
        {L"B\\S^ 1;", Multi, L"B{^ 1}"},
        {L"1\\S1/2;\"", Multi, L"1{1/2}\""},
        {L"\\S1#2;x", Multi, L"{1#2}x"},
        {L"1\\S1/2", Multi, L"1{1/2}"}, // a stack without ";" runs to the end
        {L"\\S12;3", Multi, L"{12}3"},  // no separator: one part
        {L"\\S1/;", Multi, L"{1/}"},
        {L"\\S%%p0.1^0;", Multi, L"{\u00B10.1^0}"},
        {L"\\S1^2^3;", Multi, L"{1^2^3}"}, // the first separator splits
        {L"a\\\\Sb\\\\P", Multi, L"a\\Sb\\P"},
        {L"C:\\temp", Multi, L"C:\\temp"},
        {L"%%uA\\PB%%u C", Multi, L"<u>A</u>\n<u>B</u> C"},
        {L"45%%d\\P%%c10", Multi, L"45\u00B0\n\u00D810"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.input)));
        EXPECT_EQ(describe(shownText(c.input, c.codes)), c.shown);
    }
}

TEST(TextCodes, FirstShownCharacterSkipsTheCodes)
{
    EXPECT_EQ(firstShownCharacter(L"%%uBEDROOM", Single), L'B');
    // A character made by a code counts as shown, whereas toggles and, in multi-line text, line
    // breaks are passed over. A string that shows nothing gives the null character.
    EXPECT_EQ(firstShownCharacter(L"%%dX", Single), L'\u00B0');
    EXPECT_EQ(firstShownCharacter(L"\\S1/2;", Multi), L'1');
    EXPECT_EQ(firstShownCharacter(L"\\PZ", Multi), L'Z');
    EXPECT_EQ(firstShownCharacter(L"\\PZ", Single), L'\\');
    EXPECT_EQ(firstShownCharacter(L"%%u%%o", Single), L'\0');
    EXPECT_EQ(firstShownCharacter(L"", Single), L'\0');
}

TEST(TextCodes, CleaningTellsWhetherItChangedTheString)
{
    struct Row {
        const wchar_t* input;
        const wchar_t* cleaned; // null: left as it is
    };
    const Row rows[] = {
        {L"plain words", nullptr},
        {L"", nullptr},
        {L"a\\Pb", nullptr},
        {L"\\S1/2; and \\\\ kept", nullptr},
        {L"an unknown \\Z escape", nullptr},
        {L"ends in a backslash\\", nullptr},
        {L"{grouped}", L"grouped"},
        {L"line\\P;next", L"line\\Pnext"},
        {L"x\\~y", L"x y"},
        {L"\\A1;aligned", L"aligned"},
        {L"tail \\L", L"tail "},
        {L"\\{brace\\}", L"{brace}"},
        {L"a\\fArial|b0;b", L"ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.input)));
        const std::optional<std::wstring> cleaned = cleanedMTextCodes(row.input);
        // The placeholder stands for an empty optional, so a row with null fails if the function
        // returns an equal copy instead of reporting no change. cleanMTextCodes must give the full
        // string in both cases.
        EXPECT_EQ(cleaned.value_or(L"(as it is)"), row.cleaned ? row.cleaned : L"(as it is)");
        EXPECT_EQ(cleanMTextCodes(row.input), row.cleaned ? row.cleaned : row.input);
    }
}
