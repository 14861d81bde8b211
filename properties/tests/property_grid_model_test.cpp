/*
 * Checks the grid model without any window: how sections and rows get their ids, which kinds each
 * getter and setter accepts, how colour lists grow, when the owner is called back, and how values
 * become text and typed text becomes numbers. A row is made in a section and from then on is
 * reached by its id alone. Refused calls matter as much as accepted ones, since they must leave
 * ids, values and callbacks untouched.
 */
#include "property_grid_model.h"

#include <gtest/gtest.h>

namespace {

// The values have red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. ByBlock and the
// last entry are both 0, so entries can be told apart only by position.
std::vector<ColorListEntry> sevenColours()
{
    return {{256, L"ByLayer"}, {0, L"ByBlock"},      {0x0000FF, L"Red"}, {0xFF0000, L"Blue"},
            {0x00FF00, L"Green"}, {0x00FFFF, L"Yellow"}, {0, L"Select..."}};
}

// Sections count 0, 1 and rows count 0, 1, 2 across both sections, with two refused adds in
// between that leave no gap.
TEST(PropertyGridModel, IdsComeFromTwoCountersAndRefusedAddsUseNone)
{
    PropertyGridModel grid;
    const int general = grid.AddSection(L"General");
    const int misc = grid.AddSection(L"Misc");
    EXPECT_EQ(general, 0);
    EXPECT_EQ(misc, 1);
    EXPECT_EQ(grid.AddColorListItem(general, L"Color", sevenColours()), 0);
    // The same name twice in one section is refused; in another section it is a new row.
    EXPECT_EQ(grid.AddStringItem(general, L"Color", L"x", true), -1);
    EXPECT_EQ(grid.sections[0].items.size(), 1u);
    EXPECT_EQ(grid.AddStringItem(misc, L"Color", L"x", true), 1);
    // An unknown section takes no id.
    EXPECT_EQ(grid.AddIntegerItem(7, L"Width", 1, L"", true), -1);
    EXPECT_EQ(grid.AddIntegerItem(misc, L"Width", 1, L"", true), 2);

    // Clearing restarts both counters, so ids kept from before may then name other rows.
    grid.ResetContents();
    EXPECT_TRUE(grid.sections.empty());
    EXPECT_EQ(grid.AddSection(L"General"), 0);
    EXPECT_EQ(grid.AddDoubleItem(0, L"X", 1.0, L"%.4f", true), 0);
}

TEST(PropertyGridModel, GettersAnswerByKind)
{
    PropertyGridModel grid;
    const int s = grid.AddSection(L"S");
    const int combo = grid.AddComboItem(s, L"Layer", {L"0", L"Walls"}, -1, true);
    const int number = grid.AddIntegerItem(s, L"Width", 3, L"", true);
    const int real = grid.AddDoubleItem(s, L"X", 2.5, L"%.4f", true);
    const int file = grid.AddFileItem(s, L"File path", L"/a/b.tif", L"Images|*.tif||");

    // Starting values that no getter would give, to show whether a call wrote to them.
    std::wstring text = L"kept";
    int value = 99;
    EXPECT_FALSE(grid.GetItemText(combo, text));
    EXPECT_EQ(text, L"kept");
    // With no option chosen a combo still answers as a number, -1, but has no text to give; once
    // index 1 is set, the text is that option's.
    EXPECT_TRUE(grid.GetItemInt(combo, value));
    EXPECT_EQ(value, -1);
    grid.SetItemInt(combo, 1);
    EXPECT_TRUE(grid.GetItemText(combo, text));
    EXPECT_EQ(text, L"Walls");

    double real_value = 0;
    EXPECT_FALSE(grid.GetItemDouble(number, real_value)); // wrong kind
    EXPECT_FALSE(grid.SetItemDouble(number, 1.0));
    EXPECT_TRUE(grid.GetItemDouble(real, real_value));
    EXPECT_EQ(real_value, 2.5);
    EXPECT_FALSE(grid.SetItemText(real, L"x"));
    EXPECT_FALSE(grid.SetItemInt(99, 1)); // unknown id
    EXPECT_TRUE(grid.GetItemText(file, text));
    EXPECT_EQ(text, L"/a/b.tif");
    // A file row keeps its filter as option 0, the place where a number row keeps its format.
    EXPECT_EQ(grid.FindItem(file)->options[0], L"Images|*.tif||");
    EXPECT_EQ(grid.FindItem(number)->options.size(), 1u); // the empty format is option 0
}

TEST(PropertyGridModel, ColourListsKeepCustomColoursAndInsertAtSix)
{
    PropertyGridModel grid;
    const int s = grid.AddSection(L"General");
    const int color = grid.AddColorListItem(s, L"Color", sevenColours());
    PropertyGridItem* item = grid.FindItem(color);
    // Puts the row in the state it has after a colour was picked through the last entry, at
    // position 6.
    item->intValue = 6;
    item->customColorChosen = true;
    item->customColor = 0x123456;

    int value = 0;
    // A custom colour outranks the list position: even after 2 is set, the number reads -1 and the
    // colour is still the custom one.
    grid.SetItemInt(color, 2);
    EXPECT_TRUE(grid.GetItemInt(color, value));
    EXPECT_EQ(value, -1);
    std::uint32_t rgb = 0;
    EXPECT_TRUE(grid.GetItemColor(color, rgb));
    EXPECT_EQ(rgb, 0x123456u);

    // Each new entry goes in at position 6, so the latest comes first and the last entry is pushed
    // from 6 to 8. The call with an unknown id adds nothing, which leaves 7 + 2 = 9.
    grid.InsertColorEntry(color, {0x111111, L"17,17,17"});
    grid.InsertColorEntry(color, {0x222222, L"34,34,34"});
    grid.InsertColorEntry(99, {0, L"nobody"});
    const auto& colors = grid.FindItem(color)->colors;
    ASSERT_EQ(colors.size(), 9u);
    EXPECT_EQ(colors[5].name, L"Yellow");
    EXPECT_EQ(colors[6].name, L"34,34,34");
    EXPECT_EQ(colors[7].name, L"17,17,17");
    EXPECT_EQ(colors[8].name, L"Select...");
}

TEST(PropertyGridModel, ChangesTellTheOwnerWhetherToLayOut)
{
    PropertyGridModel grid;
    std::vector<bool> calls;
    // True means rows or sections were added and the owner must lay out again, false that only a
    // value changed. The calls are the section, the row and the set value; the refused add makes
    // none.
    grid.changed = [&](bool layout) { calls.push_back(layout); };
    const int s = grid.AddSection(L"S");
    const int id = grid.AddIntegerItem(s, L"N", 1, L"", true);
    grid.SetItemInt(id, 2);
    grid.AddIntegerItem(9, L"N", 1, L"", true);
    EXPECT_EQ(calls, (std::vector<bool>{true, true, false}));
}

struct FormatCase {
    int kind;
    std::wstring format;
    double value;
    std::wstring shown;
};

TEST(PropertyGridModel, ValuesArePaintedInTheirFormat)
{
    // The result for -0.125 with two decimals is -0.12, as the value is exact in binary and the
    // tie goes to the even digit. An empty format falls back to a plain one for the kind.
    const FormatCase cases[] = {
        {ItemDouble, L"%.4f", 1.5, L"1.5000"},
        {ItemDouble, L"", 1.5, L"1.5"},
        {ItemDouble, L"%.2f", -0.125, L"-0.12"},
        {ItemInteger, L"", 12, L"12"},
        {ItemInteger, L"%d mm", 12, L"12 mm"},
        {ItemInteger, L"%s", 12, L"12"}, // a format that would read a string falls back
        {ItemInt64, L"%lld", 5e12, L"5000000000000"},
        {ItemInt64, L"", -3, L"-3"},
    };
    for (const auto& c : cases) {
        PropertyGridItem item;
        item.kind = c.kind;
        item.options = {c.format};
        item.doubleValue = c.value;
        item.intValue = static_cast<int>(c.value);
        item.int64Value = static_cast<std::int64_t>(c.value);
        EXPECT_EQ(formatItemValue(item), c.shown) << std::wstring(c.format).size();
    }
    // With no valid index the combo shows its own string, which is how a selection with differing
    // values is displayed.
    PropertyGridItem combo;
    combo.kind = ItemCombo;
    combo.options = {L"0"};
    combo.intValue = -1;
    combo.stringValue = L"***VARIES***";
    EXPECT_EQ(formatItemValue(combo), L"***VARIES***");
}

TEST(PropertyGridModel, NumbersAreReadFromTheirLeadingDigits)
{
    struct Case {
        std::wstring text;
        bool ok;
        double value;
    };
    // Leading blanks are skipped and reading stops at the first character that can't belong to a
    // number, so "12abc" is 12. A sign with no digit is refused, while an exponent counts as part
    // of the number.
    const Case cases[] = {
        {L"12abc", true, 12}, {L"  -7", true, -7}, {L"abc", false, 0}, {L"", false, 0},
        {L"2.5000", true, 2.5}, {L"+", false, 0}, {L"1e3", true, 1000},
    };
    for (const auto& c : cases) {
        double d = -1;
        EXPECT_EQ(parseLeadingDouble(c.text, d), c.ok) << c.text.size();
        if (c.ok) {
            EXPECT_EQ(d, c.value);
        }
    }
    std::int64_t n = 0;
    EXPECT_TRUE(parseLeadingInteger(L"12abc", n));
    EXPECT_EQ(n, 12);
    // The integer reader stops at the point, so "2.9" is cut to 2 and not rounded to 3.
    EXPECT_TRUE(parseLeadingInteger(L"2.9", n));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(parseLeadingInteger(L"x1", n));
}

} // namespace
