/*
 * Reads the pairs of the file's active model view and writes them back into the same record on
 * saving. Reading goes through the VPORT table record by record, collects the pairs that can be
 * written again and stores those of the first sound active record. Writing picks one of three
 * sources: the file's pairs while the view has not moved, the view's current values once it has,
 * or fixed values when there is neither.
 */
#include "dxf_active_view.h"

#include "dxf_carry_read.h"
#include "dxf_pair_check.h"
#include "dxf_pairs.h"
#include "dxf_sections.h"

#include <string_view>

namespace {

// Folds just the letters A to Z by adding 32, so "*ACTIVE" and "*Active" both match whatever the
// locale.
bool isActiveName(const std::wstring& name)
{
    static constexpr std::wstring_view active = L"*active";
    if (name.size() != active.size())
        return false;
    for (std::size_t i = 0; i < active.size(); ++i) {
        const wchar_t ch = name[i] >= L'A' && name[i] <= L'Z' ? static_cast<wchar_t>(name[i] + 32) : name[i];
        if (ch != active[i])
            return false;
    }
    return true;
}

// Written anew (handle, owner, markers, name) or naming records the file
// written has not (UCS, visual style, background, sun).
bool writtenAnew(int code)
{
    return code == 2 || code == 5 || code == 100 || code == 102 || code == 105 || dxfIsPointerCode(code);
}

} // namespace

void readDxfActiveView(DxfFileContext& c, StoredModelView& view)
{
    // Pairs already stored count as the first active record, so a further VPORT table does not
    // replace them.
    bool kept = !view.filePairs.empty();
    // The table's own groups up to its first record.
    while (dxfReadPair(c) && c.pairCode != 0) {
    }
    while (c.pairCode == 0 && c.pairValue == "VPORT") {
        std::wstring name;
        std::vector<CarriedPair> pairs;
        bool ownGroup = false;
        c.pairDamaged = false;
        while (dxfReadPair(c) && c.pairCode != 0) {
            // A 102 pair opens an application's group and one with "}" closes it; the closing pair
            // itself is dropped by writtenAnew.
            if (c.pairCode == 102)
                ownGroup = c.pairValue != "}";
            if (c.pairCode == 2)
                dxfValueText(c, name);
            if (dxfIsRealGroup(c.pairCode))
                dxfValueReal(c); // marks a malformed one
            // Codes from 1000 up are extended data, which has no place among these pairs.
            if (ownGroup || c.pairCode >= 1000 || writtenAnew(c.pairCode))
                continue;
            CarriedPair pair{static_cast<std::int16_t>(c.pairCode), dxfValueText(c)};
            if (dxfPairWritable(pair.code, pair.value))
                pairs.push_back(std::move(pair));
        }
        if (dxfEntryDamaged(c)) {
            // The program's own view is written instead.
            c.damaged.add("VPORT (damaged)");
        } else if (!kept && isActiveName(name)) {
            view.filePairs = std::move(pairs);
            kept = true;
        }
        // At the end of the file there is no group-0 pair to give back.
        if (dxfAtEnd(c))
            return;
    }
    dxfRestorePosition(&c);
}

void writeDxfActiveViewPairs(TablePairs& p, const StoredModelView& view)
{
    // The stored pairs hold the old centre and height, so a moved view must not use them.
    if (!view.moved && !view.filePairs.empty()) {
        for (const CarriedPair& pair : view.filePairs)
            p.text(pair.code, pair.value);
        return;
    }
    // A new drawing's view: the one shown, else a fixed one.
    const double centreX = view.moved ? view.centreX : 1663.945964;
    const double centreY = view.moved ? view.centreY : 1668.418681;
    const double height = view.moved ? view.height : 1964.470957;
    const double aspect = view.moved ? view.aspect : 2.755382;
    // From here on just centre, height and aspect depend on the view; the other values are the
    // same for each drawing.
    p.integer(70, 0);
    p.real(10, 0.0).real(20, 0.0).real(11, 1.0).real(21, 1.0).real(12, centreX).real(22, centreY);
    p.real(13, 0.0).real(23, 0.0).real(14, 10.0).real(24, 10.0).real(15, 10.0).real(25, 10.0);
    p.real(16, 0.0).real(26, 0.0).real(36, 1.0).real(17, 0.0).real(27, 1.0).real(37, 0.0);
    p.real(40, height).real(41, aspect).real(42, 50.0).real(43, 0.0).real(44, 0.0);
    p.real(50, 0.0).real(51, 0.0);
    p.integer(71, 0).integer(72, 1000).integer(73, 1).integer(74, 3).integer(75, 0).integer(76, 0);
    p.integer(77, 0).integer(78, 0).integer(281, 0).integer(65, 1);
    p.real(110, 0.0).real(120, 0.0).real(130, 0.0).real(111, 1.0).real(121, 0.0).real(131, 0.0);
    p.real(112, 0.0).real(122, 1.0).real(132, 0.0).integer(79, 0).real(146, 0.0);
}
