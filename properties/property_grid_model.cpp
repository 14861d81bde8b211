/*
 * Stores sections and their rows in nested vectors and turns row values into text and back. The
 * Add functions fill the fields their kind uses and hand the row to addItem, which checks it and
 * gives it an id. Getters and setters look the row up by id on each call and return false for an
 * unknown id or an unsuitable kind. Changes to rows and values end in notify(), which runs the
 * owner's callback before the call returns. The free functions at the end do the formatting and
 * parsing.
 */
#include "property_grid_model.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

// Depends on the kind alone; the editable flag is not considered, so callers have to test it
// themselves. A custom row without an object falls back to EditByMouse.
int PropertyGridItem::editStyle() const
{
    switch (kind) {
    case ItemCustom:
        return custom ? custom->getEditStyle() : EditByMouse;
    case ItemString:
    case ItemInteger:
    case ItemInt64:
    case ItemDouble:
        return EditInPlaceText;
    case ItemCombo:
    case ItemColorList:
        return EditDropDown;
    case ItemFile:
        return EditButton;
    default:
        return EditByMouse;
    }
}

// layout is true when sections or rows were added or cleared, and false when just a value or its
// display text changed. The callback is optional.
void PropertyGridModel::notify(bool layout)
{
    if (changed)
        changed(layout);
}

int PropertyGridModel::AddSection(const std::wstring& name)
{
    PropertyGridSection section;
    section.id = nextSectionId_;
    section.name = name;
    sections.push_back(std::move(section));
    notify(true);
    return nextSectionId_++;
}

// The pointer aims into the vector, so adding a section or resetting the model can invalidate it.
// Keep the id instead.
PropertyGridSection* PropertyGridModel::FindSection(int sectionId)
{
    for (auto& section : sections)
        if (section.id == sectionId)
            return &section;
    return nullptr;
}

// Returns -1 for an unknown section or a name already used in that section; the same name in
// another section is accepted. The id is taken after these checks, so a refused row uses up no
// number.
int PropertyGridModel::addItem(int sectionId, PropertyGridItem item)
{
    PropertyGridSection* section = FindSection(sectionId);
    if (!section)
        return -1;
    for (const auto& existing : section->items)
        if (existing.name == item.name)
            return -1;
    item.id = nextItemId_++;
    // The custom object is told before the row is stored, so FindItem can't find the new id at
    // that moment.
    if (item.kind == ItemCustom && item.custom)
        item.custom->onSnapshot();
    section->items.push_back(std::move(item));
    notify(true);
    return section->items.back().id;
}

int PropertyGridModel::AddCustomItem(int sectionId, const std::wstring& name, ICustomItem* custom)
{
    // The back pointer must be set before addItem, which calls onSnapshot() on the object. It is
    // set even if the row is then refused.
    if (custom)
        custom->grid = this;
    PropertyGridItem item;
    item.kind = ItemCustom;
    item.editable = true;
    item.name = name;
    item.custom = custom;
    return addItem(sectionId, std::move(item));
}

int PropertyGridModel::AddStringItem(int sectionId, const std::wstring& name, const std::wstring& value,
                                     bool editable)
{
    PropertyGridItem item;
    item.kind = ItemString;
    item.editable = editable;
    item.name = name;
    item.stringValue = value;
    return addItem(sectionId, std::move(item));
}

int PropertyGridModel::AddIntegerItem(int sectionId, const std::wstring& name, int value,
                                      const std::wstring& format, bool editable)
{
    PropertyGridItem item;
    item.kind = ItemInteger;
    item.editable = editable;
    item.name = name;
    item.intValue = value;
    // Number rows keep their printf format in options[0], where formatItemValue reads it. An empty
    // format selects the default.
    item.options.push_back(format);
    return addItem(sectionId, std::move(item));
}

int PropertyGridModel::AddInt64Item(int sectionId, const std::wstring& name, std::int64_t value,
                                    const std::wstring& format, bool editable)
{
    PropertyGridItem item;
    item.kind = ItemInt64;
    item.editable = editable;
    item.name = name;
    item.int64Value = value;
    item.options.push_back(format);
    return addItem(sectionId, std::move(item));
}

int PropertyGridModel::AddDoubleItem(int sectionId, const std::wstring& name, double value,
                                     const std::wstring& format, bool editable)
{
    PropertyGridItem item;
    item.kind = ItemDouble;
    item.editable = editable;
    item.name = name;
    item.doubleValue = value;
    item.options.push_back(format);
    return addItem(sectionId, std::move(item));
}

int PropertyGridModel::AddComboItem(int sectionId, const std::wstring& name, const std::vector<std::wstring>& options,
                                    int index, bool editable)
{
    PropertyGridItem item;
    item.kind = ItemCombo;
    item.editable = editable;
    item.name = name;
    // The index is not checked. While it lies outside the options, GetItemText fails and
    // formatItemValue shows stringValue instead.
    item.intValue = index;
    item.options = options;
    return addItem(sectionId, std::move(item));
}

int PropertyGridModel::AddColorListItem(int sectionId, const std::wstring& name,
                                        const std::vector<ColorListEntry>& entries)
{
    PropertyGridItem item;
    item.kind = ItemColorList;
    item.editable = true;
    item.name = name;
    item.colors = entries;
    return addItem(sectionId, std::move(item));
}

int PropertyGridModel::AddFileItem(int sectionId, const std::wstring& name, const std::wstring& path,
                                   const std::wstring& filter)
{
    PropertyGridItem item;
    item.kind = ItemFile;
    item.editable = true;
    item.name = name;
    item.stringValue = path;
    // For a file row options[0] holds the dialog filter, not a format; the path itself is in
    // stringValue.
    item.options.push_back(filter);
    return addItem(sectionId, std::move(item));
}

void PropertyGridModel::InsertColorEntry(int itemId, const ColorListEntry& entry)
{
    PropertyGridItem* item = FindItem(itemId);
    if (!item)
        return;
    // The first six entries keep their places. With five entries the new one is appended as index
    // 5; with eight it becomes index 6 and the old 6 and 7 move to 7 and 8. intValue is not
    // adjusted and notify() is not called.
    if (item->colors.size() < 6)
        item->colors.push_back(entry);
    else
        item->colors.insert(item->colors.begin() + 6, entry);
}

// Ids start at 0 again, so an id kept from before the reset may later name a different row.
// Holders of ids must drop them here.
void PropertyGridModel::ResetContents()
{
    sections.clear();
    nextSectionId_ = 0;
    nextItemId_ = 0;
    notify(true);
}

// Searches the sections in order, collapsed ones included. The pointer is good until rows or
// sections are added or cleared.
PropertyGridItem* PropertyGridModel::FindItem(int itemId)
{
    for (auto& section : sections)
        for (auto& item : section.items)
            if (item.id == itemId)
                return &item;
    return nullptr;
}

const PropertyGridItem* PropertyGridModel::FindItem(int itemId) const
{
    // The cast lets both versions share one search. It changes nothing, and the result is const
    // again.
    return const_cast<PropertyGridModel*>(this)->FindItem(itemId);
}

// Gives the stored value even while the row is marked as varying. Number kinds return false here;
// formatItemValue produces their text. On false the output is left as it was.
bool PropertyGridModel::GetItemText(int itemId, std::wstring& text) const
{
    const PropertyGridItem* item = FindItem(itemId);
    if (!item)
        return false;
    switch (item->kind) {
    case ItemString:
    case ItemFile:
        text = item->stringValue;
        return true;
    case ItemCombo:
        if (item->intValue < 0 || item->intValue >= static_cast<int>(item->options.size()))
            return false;
        text = item->options[item->intValue];
        return true;
    case ItemColorList:
        if (item->intValue < 0 || item->intValue >= static_cast<int>(item->colors.size()))
            return false;
        text = item->colors[item->intValue].name;
        return true;
    default:
        return false;
    }
}

bool PropertyGridModel::GetItemInt(int itemId, int& value) const
{
    const PropertyGridItem* item = FindItem(itemId);
    if (!item)
        return false;
    switch (item->kind) {
    case ItemInteger:
    case ItemCombo:
        value = item->intValue;
        return true;
    case ItemColorList:
        // -1 stands for a custom colour, which has no place in the list; GetItemColor then
        // supplies it.
        value = item->customColorChosen ? -1 : item->intValue;
        return true;
    default:
        return false;
    }
}

bool PropertyGridModel::GetItemInt64(int itemId, std::int64_t& value) const
{
    const PropertyGridItem* item = FindItem(itemId);
    if (!item || item->kind != ItemInt64)
        return false;
    value = item->int64Value;
    return true;
}

bool PropertyGridModel::GetItemDouble(int itemId, double& value) const
{
    const PropertyGridItem* item = FindItem(itemId);
    if (!item || item->kind != ItemDouble)
        return false;
    value = item->doubleValue;
    return true;
}

// Returns customColor whether or not customColorChosen is set. GetItemInt tells the two cases
// apart.
bool PropertyGridModel::GetItemColor(int itemId, std::uint32_t& color) const
{
    const PropertyGridItem* item = FindItem(itemId);
    if (!item || item->kind != ItemColorList)
        return false;
    color = item->customColor;
    return true;
}

bool PropertyGridModel::SetItemText(int itemId, const std::wstring& text)
{
    PropertyGridItem* item = FindItem(itemId);
    if (!item || (item->kind != ItemString && item->kind != ItemFile))
        return false;
    item->stringValue = text;
    // A definite value ends the varying state; otherwise formatItemValue would go on showing
    // variesText.
    item->varies = false;
    notify(false);
    return true;
}

bool PropertyGridModel::SetItemInt(int itemId, int value)
{
    PropertyGridItem* item = FindItem(itemId);
    if (!item || (item->kind != ItemInteger && item->kind != ItemCombo && item->kind != ItemColorList))
        return false;
    // For combo and colour rows this is an index and is stored without a range check.
    item->intValue = value;
    item->varies = false;
    notify(false);
    return true;
}

bool PropertyGridModel::SetItemInt64(int itemId, std::int64_t value)
{
    PropertyGridItem* item = FindItem(itemId);
    if (!item || item->kind != ItemInt64)
        return false;
    item->int64Value = value;
    item->varies = false;
    notify(false);
    return true;
}

bool PropertyGridModel::SetItemDouble(int itemId, double value)
{
    PropertyGridItem* item = FindItem(itemId);
    if (!item || item->kind != ItemDouble)
        return false;
    item->doubleValue = value;
    item->varies = false;
    notify(false);
    return true;
}

// Changes the display and not the value: the getters still return what was stored, and the next
// value setter clears the mark. Custom and colour rows are refused.
bool PropertyGridModel::SetItemVaries(int itemId, const std::wstring& text)
{
    PropertyGridItem* item = FindItem(itemId);
    if (!item || item->kind == ItemCustom || item->kind == ItemColorList)
        return false;
    item->varies = true;
    item->variesText = text;
    notify(false);
    return true;
}

bool PropertyGridModel::SetComboText(int itemId, const std::wstring& text)
{
    PropertyGridItem* item = FindItem(itemId);
    if (!item || (item->kind != ItemCombo && item->kind != ItemColorList))
        return false;
    // This text shows while the index points at no entry, for example -1. With a valid index the
    // entry's own name wins.
    item->stringValue = text;
    notify(false);
    return true;
}

int PropertyGridModel::rowCount() const
{
    int rows = 0;
    for (const auto& section : sections) {
        // The header takes a row even when its section is collapsed. Sections with 3 and 4 items,
        // the second collapsed, make 1 + 3 + 1 = 5 rows.
        ++rows;
        if (!section.collapsed)
            rows += static_cast<int>(section.items.size());
    }
    return rows;
}

namespace {

std::string narrow(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    // Characters beyond ASCII become question marks, one for one, so accented units in a format do
    // not survive.
    for (wchar_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

std::wstring widen(const char* text)
{
    std::wstring out;
    // The cast stops bytes above 127 from being sign-extended where char is signed. The text must
    // end in a zero byte.
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<unsigned char>(*p));
    return out;
}

// The format must hold exactly one conversion of the expected kind, so a
// stray "%s" can never read a missing argument.
bool formatTakes(const std::string& format, const char* conversions)
{
    int count = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // "%%" prints a percent sign and takes no argument, so both characters are skipped
        // uncounted.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // Steps over flags, width, precision and length letters. "*" is left out on purpose of the
        // check: "%*d" would need a second argument and so fails the next test.
        while (j < format.size() && std::strchr("-+ #0123456789.lh", format[j]))
            ++j;
        if (j >= format.size() || !std::strchr(conversions, format[j]))
            return false;
        ++count;
        i = j;
    }
    // "%5.2f mm" and "%d%%" hold one conversion and pass when the kind fits. "%d/%d" holds two and
    // plain text none, so both are refused.
    return count == 1;
}

} // namespace

std::wstring formatNumber(const std::wstring& format, double value)
{
    std::string f = format.empty() ? std::string("%g") : narrow(format);
    // An unsuitable format is replaced as a whole, including its surrounding text. With "%.2f mm"
    // the value 2.5 gives "2.50 mm".
    if (!formatTakes(f, "eEfFgG"))
        f = "%g";
    char buffer[512];
    // snprintf cuts the result to the buffer and still ends it with a zero byte, so a huge width
    // or precision can't overrun it.
    std::snprintf(buffer, sizeof buffer, f.c_str(), value);
    return widen(buffer);
}

std::wstring formatNumber(const std::wstring& format, std::int64_t value, bool wide)
{
    std::string f = format.empty() ? std::string(wide ? "%lld" : "%d") : narrow(format);
    const bool hasLong = f.find("ll") != std::string::npos;
    // printf takes the argument's size from the format, so "ll" must be present exactly when a
    // 64-bit value is passed. A plain "%d" on a 64-bit row is therefore replaced by "%lld".
    if (!formatTakes(f, "di") || hasLong != wide)
        f = wide ? "%lld" : "%d";
    char buffer[512];
    if (wide)
        std::snprintf(buffer, sizeof buffer, f.c_str(), static_cast<long long>(value));
    else
        std::snprintf(buffer, sizeof buffer, f.c_str(), static_cast<int>(value));
    return widen(buffer);
}

std::wstring formatItemValue(const PropertyGridItem& item)
{
    // The varying text comes before the value for each kind that can carry the mark.
    if (item.varies)
        return item.variesText;
    // Just the number kinds use this as a format; in a combo row the same slot is the first
    // option. The test covers rows without options.
    const std::wstring format = item.options.empty() ? std::wstring() : item.options[0];
    switch (item.kind) {
    case ItemString:
    case ItemFile:
        return item.stringValue;
    case ItemInteger:
        return formatNumber(format, static_cast<std::int64_t>(item.intValue), false);
    case ItemInt64:
        return formatNumber(format, item.int64Value, true);
    case ItemDouble:
        return formatNumber(format, item.doubleValue);
    case ItemCombo:
        if (item.intValue >= 0 && item.intValue < static_cast<int>(item.options.size()))
            return item.options[item.intValue];
        return item.stringValue;
    case ItemColorList:
        if (item.intValue >= 0 && item.intValue < static_cast<int>(item.colors.size()))
            return item.colors[item.intValue].name;
        return item.stringValue;
    default:
        return {};
    }
}

// Reads the number at the start and ignores what follows: "42 mm" gives 42 and "0x1F" gives 0.
// Text without a leading number returns false and leaves value alone. A number beyond 64 bits
// comes back as the nearest limit, with true.
bool parseLeadingInteger(const std::wstring& text, std::int64_t& value)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long long parsed = std::wcstoll(begin, &end, 10);
    if (end == begin)
        return false;
    value = parsed;
    return true;
}

// Exponents count, so "1.5e3 rpm" gives 1500. The decimal separator follows the current C locale:
// where that is a point, "1,5" gives 1. Without a leading number, value stays unchanged.
bool parseLeadingDouble(const std::wstring& text, double& value)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(begin, &end);
    if (end == begin)
        return false;
    value = parsed;
    return true;
}
