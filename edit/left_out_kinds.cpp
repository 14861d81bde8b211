/*
 * Words the warning about the parts of a selection that an edit leaves alone. leftOutWarning
 * counts the viewports among the ids and tallies, by kind, the carried records that
 * carriedRecordTakes refuses. Each tally goes to its own sentence builder, which gives an empty
 * string when it has nothing to say.
 */
#include "left_out_kinds.h"

#include "carried_selection.h"
#include "drawing_data.h"
#include "entity_types.h"
#include "my_view.h"
#include "object.h"

#include <map>

namespace {

std::wstring viewportWarning(int viewports, LeftOutEdit edit)
{
    if (viewports == 0)
        return {};
    const std::wstring count = std::to_wstring(viewports) + (viewports == 1 ? L" viewport is" : L" viewports are");
    switch (edit) {
    case LeftOutEdit::Rotate:
        return L"Warning: " + count + L" not rotated: a frame stays upright on its sheet.";
    case LeftOutEdit::Scale:
        return L"Warning: " + count + L" not scaled: a frame keeps its size.";
    case LeftOutEdit::Mirror:
    case LeftOutEdit::Array:
        return L"Warning: " + count + L" not copied: a copy would repeat its view.";
    // Move and Clipboard end here, so viewports in the selection give no sentence for them.
    default:
        return {};
    }
}

const wchar_t* verbOf(LeftOutEdit edit)
{
    switch (edit) {
    case LeftOutEdit::Move:
        return L"moved";
    case LeftOutEdit::Rotate:
        return L"rotated";
    case LeftOutEdit::Scale:
        return L"scaled";
    case LeftOutEdit::Mirror:
        return L"mirrored";
    // Array and Clipboard share this word, as both make copies.
    default:
        return L"copied";
    }
}

// "1 REGION and 2 MESH are not moved: ..." for the records the edit left.
std::wstring carriedWarning(const std::map<std::wstring, int>& kinds, LeftOutEdit edit)
{
    if (kinds.empty())
        return {};
    std::wstring list;
    int total = 0;
    std::size_t listed = 0;
    for (const auto& [kind, count] : kinds) {
        // The separator goes in front of each entry but the first, so three kinds read "1 A, 2 B
        // and 1 C".
        if (listed > 0)
            list += listed + 1 == kinds.size() ? L" and " : L", ";
        list += std::to_wstring(count) + L" " + kind;
        total += count;
        ++listed;
    }
    // The verb follows the number of records, not of kinds: a single kind counted twice still
    // reads "are not".
    return L"Warning: " + list + (total == 1 ? L" is not " : L" are not ") + verbOf(edit) +
           L": a record not drawn is kept as read.";
}

} // namespace

std::wstring leftOutWarning(CMyView& view, const std::vector<int32_t>& ids, LeftOutEdit edit)
{
    EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing)
        return {};
    int viewports = 0;
    for (int32_t id : ids) {
        const mmObject* entity = FindEntity(*space, id);
        viewports += entity && entity->typeCode == EntityTypeViewport ? 1 : 0;
    }
    // The map keeps the kinds sorted by name, whatever the order of the ids.
    std::map<std::wstring, int> kinds;
    for (const CarriedRecord* record : CarriedSelection(view, ids).records())
        if (!carriedRecordTakes(*record, edit == LeftOutEdit::Mirror))
            ++kinds[carriedKind(*record)];
    const std::wstring first = viewportWarning(viewports, edit);
    const std::wstring second = carriedWarning(kinds, edit);
    // With one sentence empty the sum is the other alone, without a stray line break.
    if (first.empty() || second.empty())
        return first + second;
    return first + L"\n" + second;
}
