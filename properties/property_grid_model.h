#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

// A rectangle in grid client pixels; right and bottom are exclusive.
struct GridRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

enum PropertyItemKind : int {
    ItemCustom = 0,
    ItemString = 1,
    ItemInteger = 3,
    ItemInt64 = 4,
    ItemDouble = 5,
    ItemCombo = 6,
    ItemFile = 10,
    ItemColorList = 14,
};

// Edit styles: how a row's value is edited.
enum GridEditStyle : int {
    EditByMouse = 0,
    EditInPlaceText = 1,
    EditDropDown = 2,
    EditButton = 3,
};

struct ColorListEntry {
    std::uint32_t color = 0; // packed RGB, red in the low byte
    std::wstring name;
};

class PropertyGridModel;

// A row whose value the grid does not hold itself. The grid never owns it.
class ICustomItem {
public:
    PropertyGridModel* grid = nullptr;

    virtual int getEditStyle() = 0;
    virtual void drawItem(QPainter& painter, const GridRect& valueRect, bool selected) = 0;
    virtual void onSnapshot() {}
    virtual bool onLButtonDown(const GridRect&, int, int) { return false; }
    virtual void onMouseMove(const GridRect&, int, int) {}
    virtual void onLButtonUp(const GridRect&, int, int) {}
    virtual std::wstring getStringValue() { return {}; }
    virtual bool setStringValue(const std::wstring&) { return false; }
    virtual void showDropDown(const GridRect&) {}
    virtual bool onButtonClicked() { return false; }

protected:
    ~ICustomItem() = default;
};

struct PropertyGridItem {
    int id = 0;
    bool editable = false;
    int kind = ItemString;
    std::wstring name;
    std::vector<std::wstring> options; // combo choices; format or filter as option 0
    std::vector<ColorListEntry> colors;
    int intValue = 0;
    std::int64_t int64Value = 0;
    double doubleValue = 0.0;
    std::wstring stringValue;
    // The selection's entities differ here: the row shows variesText, not
    // its value, until a value is set.
    bool varies = false;
    std::wstring variesText;
    bool customColorChosen = false;
    std::uint32_t customColor = 0;
    ICustomItem* custom = nullptr;
    GridRect nameRect;
    GridRect valueRect;

    int editStyle() const;
};

struct PropertyGridSection {
    int id = 0;
    std::wstring name;
    bool collapsed = false;
    std::vector<PropertyGridItem> items;
    GridRect expandBoxRect;
    GridRect titleRect;
};

// The content of the property grid: sections of typed rows, addressed by
// ids from two counters. Adds and resets tell the owner to lay out again,
// value setters to repaint; neither counts as a user's edit.
class PropertyGridModel {
public:
    std::vector<PropertyGridSection> sections;

    // Called with true when rows were added or removed, false when only
    // values changed.
    std::function<void(bool layout)> changed;

    int AddSection(const std::wstring& name);
    int AddCustomItem(int sectionId, const std::wstring& name, ICustomItem* item);
    int AddStringItem(int sectionId, const std::wstring& name, const std::wstring& value, bool editable);
    int AddIntegerItem(int sectionId, const std::wstring& name, int value, const std::wstring& format,
                       bool editable);
    int AddInt64Item(int sectionId, const std::wstring& name, std::int64_t value, const std::wstring& format,
                     bool editable);
    int AddDoubleItem(int sectionId, const std::wstring& name, double value, const std::wstring& format,
                      bool editable);
    int AddComboItem(int sectionId, const std::wstring& name, const std::vector<std::wstring>& options, int index,
                     bool editable);
    int AddColorListItem(int sectionId, const std::wstring& name, const std::vector<ColorListEntry>& entries);
    int AddFileItem(int sectionId, const std::wstring& name, const std::wstring& path, const std::wstring& filter);
    // The entry becomes index 6; the later ones move down. An item with
    // fewer than six entries gets it appended.
    void InsertColorEntry(int itemId, const ColorListEntry& entry);
    void ResetContents();

    PropertyGridItem* FindItem(int itemId);
    const PropertyGridItem* FindItem(int itemId) const;
    PropertyGridSection* FindSection(int sectionId);

    bool GetItemText(int itemId, std::wstring& text) const;
    bool GetItemInt(int itemId, int& value) const;
    bool GetItemInt64(int itemId, std::int64_t& value) const;
    bool GetItemDouble(int itemId, double& value) const;
    bool GetItemColor(int itemId, std::uint32_t& color) const;

    bool SetItemText(int itemId, const std::wstring& text);
    bool SetItemInt(int itemId, int value);
    bool SetItemInt64(int itemId, std::int64_t value);
    bool SetItemDouble(int itemId, double value);
    // The text a combo or colour list shows while its index selects no option.
    bool SetComboText(int itemId, const std::wstring& text);
    // The row shows text in place of its value until a value is set.
    bool SetItemVaries(int itemId, const std::wstring& text);

    // Header plus, for an expanded section, one row per item.
    int rowCount() const;
    int contentHeight(int rowHeight) const { return rowCount() * rowHeight; }

private:
    int addItem(int sectionId, PropertyGridItem item);
    void notify(bool layout);

    int nextSectionId_ = 0;
    int nextItemId_ = 0;
};

// The value text of a row as the grid paints it (not custom or colour rows).
std::wstring formatItemValue(const PropertyGridItem& item);
// A printf format applied to one number, under the "C" numeric locale.
std::wstring formatNumber(const std::wstring& format, double value);
std::wstring formatNumber(const std::wstring& format, std::int64_t value, bool wide);

// The leading base-10 number of a text (white space skipped, stops at the
// first character that cannot continue it). False when the text starts
// with no number at all.
bool parseLeadingInteger(const std::wstring& text, std::int64_t& value);
bool parseLeadingDouble(const std::wstring& text, double& value);
