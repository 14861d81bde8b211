#include "input_boxes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int ClientWidth = 1000;
constexpr int ClientHeight = 800;

// A distance box as the view creates it: framed, active, 50 x 20.
CDynEdit distanceBox()
{
    CDynEdit box;
    box.framedWidth = 50;
    box.gripWidth = 50;
    box.height = 20;
    box.active = true;
    return box;
}

CDynEdit angleBox()
{
    CDynEdit box;
    box.framedWidth = 30;
    box.gripWidth = 50;
    box.height = 20;
    return box;
}

int width(const CDynEdit& box)
{
    return box.rect.right - box.rect.left;
}

TEST(DynamicInputBoxPlacement, DistanceBoxFollowsTheSegment)
{
    struct Row {
        int x1, y1, x2, y2;
        double value;
        bool locked;
        bool shown;
        int width;
        int left, top; // -1: not checked
        const wchar_t* text;
    };
    const Row rows[] = {
        // Shorter than 50 pixels: hidden.
        {540, 400, 500, 400, 40.0, false, false, 50, -1, -1, L"40.000"},
        // 60 pixels straight right: centre 50 pixels above the middle.
        {560, 400, 500, 400, 60.0, false, true, 50, 505, 340, L"60.000"},
        // Going down (y grows): the box goes to the other side.
        {500, 460, 500, 400, 60.0, false, true, 50, 425, 420, L"60.000"},
        // Wider values widen the box.
        {560, 400, 500, 400, 12345.5, false, true, 80, 490, 340, L"12345.500"},
        {560, 400, 500, 400, 1234.5, false, true, 70, 495, 340, L"1234.500"},
        {560, 400, 500, 400, 123.5, false, true, 60, 500, 340, L"123.500"},
        {560, 400, 500, 400, 99.5, false, true, 50, 505, 340, L"99.500"},
        // A locked box keeps its typed text and shows the padlock.
        {560, 400, 500, 400, 60.0, true, true, 66, 497, 340, L"10"},
        // Pulled back inside the client area, 3 pixels from the edge.
        {30, 20, 30, 90, 70.0, false, true, 50, 3, 45, L"70.000"},
        {990, 400, 1050, 400, 60.0, false, true, 50, 947, 440, L"60.000"},
        {900, 790, 990, 790, 90.0, false, true, 50, 920, 777, L"90.000"},
    };
    for (const Row& row : rows) {
        CDynEdit box = distanceBox();
        box.text = L"10";
        box.locked = row.locked;
        box.placeDistance(row.x1, row.y1, row.x2, row.y2, row.value, ClientWidth, ClientHeight);
        SCOPED_TRACE(testing::Message() << row.x1 << "," << row.y1 << " value " << row.value);
        EXPECT_EQ(box.shown, row.shown);
        EXPECT_EQ(width(box), row.width);
        EXPECT_EQ(box.rect.bottom - box.rect.top, 20);
        if (row.left >= 0) {
            EXPECT_EQ(box.rect.left, row.left);
            EXPECT_EQ(box.rect.top, row.top);
        }
        EXPECT_EQ(box.text, row.text);
        // The text keeps clear of the padlock.
        EXPECT_EQ(box.formatRect.right, row.width - (row.locked ? 16 : 0) - 3);
    }
}

TEST(DynamicInputBoxPlacement, AngleBoxShowsTheDirectionAboveOrBelowAlike)
{
    struct Row {
        int x1, y1, x2, y2;
        bool shown;
        const wchar_t* text;
        int width;
    };
    const Row rows[] = {
        {440, 340, 500, 400, true, L"135\u00B0", 37},  // up-left
        {440, 460, 500, 400, true, L"135\u00B0", 37},  // down-left, same slope
        {500, 340, 500, 400, true, L"90\u00B0", 30},   // straight up
        {560, 400, 500, 400, false, L"0\u00B0", 30},   // along the horizontal: no arc
        {530, 370, 500, 400, false, L"45\u00B0", 30},  // 42 pixels: too short
        {600, 390, 500, 400, false, L"5\u00B0", 30},   // arc of 10 pixels
    };
    for (const Row& row : rows) {
        CDynEdit box = angleBox();
        box.placeAngle(row.x1, row.y1, row.x2, row.y2, ClientWidth, ClientHeight);
        SCOPED_TRACE(testing::Message() << row.x1 << "," << row.y1);
        EXPECT_EQ(box.shown, row.shown);
        EXPECT_EQ(box.text, row.text);
        EXPECT_EQ(width(box), row.width);
    }
    // On the bisector, at the segment's length from the base.
    CDynEdit box = angleBox();
    box.placeAngle(500, 300, 500, 400, ClientWidth, ClientHeight);
    EXPECT_EQ(box.rect.left, 555); // centre (570.7, 329.3)
    EXPECT_EQ(box.rect.top, 319);
}

// A box's text is taken whole, as the command line takes a typed number:
// what follows the number makes it none, never its leading digits.
TEST(DynamicInputBoxText, TheTextIsReadWholeOrRefused)
{
    struct Row {
        const wchar_t* text;
        bool distance; // number(): the distance box
        bool angle;    // degrees(): the angle box, a degree sign allowed
        double value;
    };
    const Row rows[] = {
        {L"10", true, true, 10.0},
        {L" 12.5 ", true, true, 12.5},
        {L"-5", true, true, -5.0},
        {L"1.", true, true, 1.0},
        {L"1e3", true, true, 1000.0},
        {L"30\u00B0", false, true, 30.0},
        {L"30\u00B0 ", false, true, 30.0},
        {L"7,5", false, false, 0.0},
        {L"30'", false, false, 0.0},
        {L"30\u00B0\u00B0", false, false, 0.0},
        {L"45x", false, false, 0.0},
        {L"1.2.3", false, false, 0.0},
        {L"5-", false, false, 0.0},
        {L"-", false, false, 0.0},
        {L".", false, false, 0.0},
        {L"", false, false, 0.0},
        {L"\u00B0", false, false, 0.0},
        {L"abc", false, false, 0.0},
        {L"1e400", false, false, 0.0}, // beyond the drawing's reach
        {L"2e15", false, false, 0.0},
    };
    for (const Row& row : rows) {
        CDynEdit box;
        box.text = row.text;
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.text)));
        const NumberRead distance = box.number();
        const NumberRead angle = box.degrees();
        EXPECT_EQ(distance.ok, row.distance);
        EXPECT_EQ(angle.ok, row.angle);
        // A refused text reads as no value at all.
        EXPECT_DOUBLE_EQ(distance.value, row.distance ? row.value : 0.0);
        EXPECT_DOUBLE_EQ(angle.value, row.angle ? row.value : 0.0);
        EXPECT_EQ(box.text, row.text); // reading changes nothing
    }
}

TEST(DynamicInputBoxText, TypingReplacesASelectionElseAppends)
{
    CDynEdit box;
    box.text = L"60.000";
    box.textSelected = true;
    box.typeChar(L'1');
    box.typeChar(L'2');
    box.typeChar(L'.');
    box.typeChar(L'5');
    EXPECT_EQ(box.text, L"12.5");
    box.typeChar(8);
    EXPECT_EQ(box.text, L"12.");
    box.typeChar(L'\r'); // control characters are not text
    EXPECT_EQ(box.text, L"12.");
    box.deleteKey(); // caret at the end: nothing to delete
    EXPECT_EQ(box.text, L"12.");
    box.textSelected = true;
    box.deleteKey();
    EXPECT_EQ(box.text, L"");
}

TEST(DynamicInputBoxState, ActivationAndWidthFollowTheFlags)
{
    CDynEdit box = distanceBox();
    box.rect = {100, 100, 150, 120};
    box.setActive(false);
    EXPECT_EQ(box.backgroundColour, BoxGrey);
    EXPECT_FALSE(box.active);
    EXPECT_FALSE(box.edited);
    box.setActive(true);
    EXPECT_EQ(box.backgroundColour, BoxWhite);
    EXPECT_TRUE(box.edited);
    box.setActiveSelectAll(true);
    EXPECT_TRUE(box.textSelected);
    EXPECT_FALSE(box.edited);

    box.locked = true;
    box.fitWidth();
    EXPECT_EQ(box.rect.left, 100);
    EXPECT_EQ(width(box), 66);
    box.locked = false;
    box.fitWidth();
    EXPECT_EQ(width(box), 50);
}

} // namespace
