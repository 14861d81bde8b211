#pragma once

#include "number_reader.h"
#include "pixel_geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// Colours of the dynamic-input boxes, 0xBBGGRR.
inline constexpr std::uint32_t BoxWhite = 0xFFFFFF;
inline constexpr std::uint32_t BoxGrey = 0x808080;
inline constexpr std::uint32_t BoxBlack = 0x000000;

// One dynamic-input box (distance or angle) as the view keeps it; the widget
// that shows it follows this record.
struct CDynEdit {
    int controlId = 0;
    PixelRect rect;       // client pixels
    PixelRect formatRect; // where the text goes, inside the box
    std::wstring text;
    std::uint32_t backgroundColour = BoxWhite;
    std::uint32_t textColour = BoxBlack;
    bool framed = true;  // command input: black frame; clear while a grip is shown
    bool active = false; // takes the typed keys
    bool edited = false; // a value was typed since the box became active
    bool shown = false;
    bool typed = false;  // a digit went to the box since the last Tab
    bool locked = false; // keeps a typed value
    bool signPending = false;   // angle box: the side of a fresh lock is still open
    bool negativeAngle = false; // angle box: the locked angle runs clockwise
    bool textSelected = false;  // the whole text is selected (else the caret is at the end)
    int framedWidth = 0;
    int gripWidth = 0;
    int height = 0;
    int side = 1; // +1 or -1: the side of the segment a box without frame goes to

    // Colours and frame, as the grip display sets them.
    void setColors(std::uint32_t background, std::uint32_t text, bool framed);
    // Framed, white when on else grey; off puts the caret at the end.
    // Active and edited become on.
    void setActive(bool on);
    // The same colours; on selects the whole text, off puts the caret at the
    // end. Active becomes on, edited false.
    void setActiveSelectAll(bool on);
    // Framed width (with the padlock's 16 pixels while locked) by height,
    // the box's left and top kept.
    void fitWidth();
    // Places the box beside the segment from (x2, y2) to (x1, y1), window
    // pixels, showing value with three decimals; hidden on a segment
    // shorter than 50 pixels.
    void placeDistance(int x1, int y1, int x2, int y2, double value, int clientWidth, int clientHeight);
    // Places the box on the bisector of the angle the cursor end (x1, y1)
    // makes at the base (x2, y2) with the horizontal, showing it in whole
    // degrees; hidden when the segment or its arc is too short.
    void placeAngle(int x1, int y1, int x2, int y2, int clientWidth, int clientHeight);
    // The text read whole as a typed number is (blanks around it allowed);
    // not ok for anything else or a value beyond the drawing's reach.
    NumberRead number() const;
    // The same with one degree sign allowed after the number.
    NumberRead degrees() const;
    // The edit's own handling of a character reaching the box: it replaces
    // a selected text or goes to the end; Backspace (8) deletes the
    // selection or the last character.
    void typeChar(wchar_t ch);
    // The Delete key: removes a selected text (the caret sits at the end).
    void deleteKey();

private:
    void moveClamped(double left, double top, int width, int clientWidth, int clientHeight);
};

// The floating command box: a drop-down of command names the user can type
// into. Whether it is shown is the view's commandBoxShown.
// The drop list narrows to the names that begin with the typed text and the
// edit completes it with the first of them, the completed part selected.
struct CAutoCombo {
    int controlId = 0;
    PixelRect rect; // client pixels
    std::vector<std::wstring> items; // every name added, in the order added
    std::wstring text;
    std::vector<int> rowToItem; // item index of each row of the drop list
    int selectedRow = -1;       // -1 none
    int typedLength = 0;        // length of the typed text at the last change
    int chosenItem = 0;
    int selectionStart = 0;     // the edit's selection, [start, end)
    int selectionEnd = 0;
    bool dropped = false;

    void addItem(const std::wstring& name);
    // Name and typed text equal ignoring case up to the typed text's length.
    static bool startsWithNoCase(const std::wstring& name, const std::wstring& typed);
    // The box takes the focus: every item listed, the chosen one selected
    // with the whole edit text.
    void onSetFocus();
    // A character typed into the edit replaces its selection; Backspace
    // (character 8) deletes the selection or the character before the caret.
    void typeChar(wchar_t ch);
    // The edit text changed: rebuild or narrow the list, then complete.
    void onEditChange();
    void onKillFocus();
    void onCloseUp();
    // The name of a row of the drop list.
    const std::wstring& rowText(int row) const { return items[static_cast<std::size_t>(rowToItem[static_cast<std::size_t>(row)])]; }
    int rowCount() const { return static_cast<int>(rowToItem.size()); }

private:
    void listAllItems();
    void selectRow(int row);
};
