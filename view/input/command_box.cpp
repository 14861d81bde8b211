// The floating command box's filtering and completion.
#include "input_boxes.h"

#include <algorithm>
#include <cwctype>

void CAutoCombo::addItem(const std::wstring& name)
{
    items.push_back(name);
    rowToItem.push_back(static_cast<int>(items.size()) - 1);
}

bool CAutoCombo::startsWithNoCase(const std::wstring& name, const std::wstring& typed)
{
    // Also keeps name[i] in range below; an empty typed text matches every name.
    if (typed.size() > name.size())
        return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(name[i])) != std::towlower(static_cast<wint_t>(typed[i])))
            return false;
    }
    return true;
}

void CAutoCombo::listAllItems()
{
    rowToItem.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        rowToItem.push_back(static_cast<int>(i));
}

// Selecting a row shows its name in the edit, as a combo box does.
void CAutoCombo::selectRow(int row)
{
    selectedRow = row;
    if (row >= 0 && row < rowCount())
        text = rowText(row);
}

void CAutoCombo::onSetFocus()
{
    listAllItems();
    if (!items.empty()) {
        // After listAllItems rows and items correspond one to one, so the item index serves as a
        // row.
        selectRow(chosenItem < rowCount() ? chosenItem : 0);
        // With everything selected, the first typed character replaces the old name.
        selectionStart = 0;
        selectionEnd = static_cast<int>(text.size());
    }
    typedLength = 0;
}

void CAutoCombo::typeChar(wchar_t ch)
{
    int start = std::min(selectionStart, selectionEnd);
    int end = std::max(selectionStart, selectionEnd);
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    end = std::clamp(end, start, static_cast<int>(text.size()));
    if (ch == 8) {
        if (start == end && start > 0)
            --start;
        text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        selectionStart = selectionEnd = start;
    } else {
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), 1, ch);
        selectionStart = selectionEnd = start + 1;
    }
    onEditChange();
}

void CAutoCombo::onEditChange()
{
    const std::wstring typed = text;
    const int n = static_cast<int>(typed.size());
    if (n == 0)
        return;
    bool rebuilt = false;
    // Text no longer than before may match names already filtered out, so the rows start again
    // from all items; longer text only narrows them.
    if (n <= typedLength) {
        rowToItem.clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (startsWithNoCase(items[i], typed))
                rowToItem.push_back(static_cast<int>(i));
        }
        rebuilt = true;
    }
    typedLength = n;
    const bool wasEmpty = rowToItem.empty();
    std::erase_if(rowToItem, [&](int item) { return !startsWithNoCase(items[static_cast<std::size_t>(item)], typed); });
    selectedRow = -1;
    // Completing after a deletion would put the removed letters back, so the text stays as typed.
    if (rebuilt || wasEmpty || rowToItem.empty()) {
        text = typed;
        selectionStart = selectionEnd = n;
    } else {
        selectRow(0);
        // The completed tail is selected for the next character to replace: "l" completed to LINE
        // selects 1 to 4, and "i" then gives Li.
        selectionStart = n;
        selectionEnd = static_cast<int>(text.size());
    }
    dropped = true;
}

void CAutoCombo::onKillFocus()
{
    // Kept as an item index, since row numbers change with the filter; without a selected row it
    // becomes 0.
    chosenItem = selectedRow >= 0 && selectedRow < rowCount() ? rowToItem[static_cast<std::size_t>(selectedRow)] : 0;
}

void CAutoCombo::onCloseUp()
{
    // Must come before the list is refilled: if filtered row 0 stands for item 5, this stores 5,
    // which is then also its row.
    onKillFocus();
    listAllItems();
    selectedRow = chosenItem < rowCount() ? chosenItem : -1;
    dropped = false;
}
