#include "dwg_carry_summary_info.h"

#include "dwg_pair_writer.h"
#include "name_case.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace {

constexpr std::size_t kNumberedCustomProperties = 10;

// The low 32 bits, as the carried records hold handles.
std::uint32_t summaryHandleOf(DwgHandle handle)
{
    return static_cast<std::uint32_t>(handle);
}

// Whether the root lists a DWGPROPS of its own: that one is the file's.
bool rootListsProperties(const DwgDictionary& root)
{
    return std::any_of(root.entries.begin(), root.entries.end(),
                       [](const auto& entry) { return namesEqual(entry.first, L"DWGPROPS"); });
}

// One above every handle in use; where that passes 32 bits, the first free
// one.
std::uint32_t freeHandle(const DwgDrawing& dwg, const CarriedFileObjects& kept)
{
    std::unordered_set<std::uint32_t> used;
    for (const DwgObject& object : dwg.objects)
        used.insert(summaryHandleOf(object.handle));
    for (const CarriedObject& object : kept.objects)
        used.insert(object.handle);
    const std::uint32_t highest = used.empty() ? 0 : *std::max_element(used.begin(), used.end());
    if (highest != UINT32_MAX)
        return highest + 1;
    std::uint32_t handle = 1;
    while (used.count(handle))
        ++handle;
    return handle;
}

// The record as a DXF file holds it: the texts by their codes, the first
// ten custom properties as "name=value" in 300 to 309 ("=" for none), the
// times in days, the hyperlink base, the count of custom properties and
// those past the tenth, each a 300.
CarriedObject summaryRecord(const DwgSummaryInfo& info, std::uint32_t handle, DwgHandle root)
{
    CarriedObject record;
    record.handle = handle;
    DwgPairWriter p(record.pairs);
    p.text(0, L"XRECORD");
    p.handle(5, handle);
    p.text(102, L"{ACAD_REACTORS");
    p.handle(330, root);
    p.text(102, L"}");
    p.handle(330, root);
    p.text(100, L"AcDbXrecord");
    p.integer(280, 1);
    p.text(1, L"DWGPROPS COOKIE");
    p.text(2, info.title);
    p.text(3, info.subject);
    p.text(4, info.author);
    p.text(6, info.comments);
    p.text(7, info.keywords);
    p.text(8, info.lastSavedBy);
    p.text(9, info.revision);
    for (std::size_t i = 0; i < kNumberedCustomProperties; ++i) {
        const bool given = i < info.custom.size();
        p.text(300 + static_cast<int>(i), given ? info.custom[i].first + L"=" + info.custom[i].second : L"=");
    }
    p.real(40, info.editingTime);
    p.real(41, info.created);
    p.real(42, info.modified);
    p.text(1, info.hyperlinkBase);
    p.integer(90, static_cast<long long>(info.custom.size()));
    for (std::size_t i = kNumberedCustomProperties; i < info.custom.size(); ++i)
        p.text(300, info.custom[i].first + L"=" + info.custom[i].second);
    return record;
}

} // namespace

void carryDwgSummaryInfo(const DwgDrawing& dwg, const DwgObject& root, CarriedFileObjects& kept)
{
    const DwgDictionary* dictionary = root.as<DwgDictionary>();
    if (!dwg.summaryInfo.holdsAnything() || !dictionary || rootListsProperties(*dictionary))
        return;
    const auto rootRecord = std::find_if(kept.objects.begin(), kept.objects.end(), [&](const CarriedObject& o) {
        return o.handle == summaryHandleOf(root.handle);
    });
    if (rootRecord == kept.objects.end())
        return;
    const std::uint32_t handle = freeHandle(dwg, kept);
    // The entry goes before the root's extended data, if any.
    std::vector<CarriedPair>& pairs = rootRecord->pairs;
    const auto data =
        std::find_if(pairs.begin(), pairs.end(), [](const CarriedPair& pair) { return pair.code == 1001; });
    std::vector<CarriedPair> entry;
    DwgPairWriter p(entry);
    p.text(3, L"DWGPROPS");
    p.handle(350, handle);
    pairs.insert(data, entry.begin(), entry.end());
    kept.objects.push_back(summaryRecord(dwg.summaryInfo, handle, root.handle));
}

bool dwgSummaryInfoNotKept(const DwgDrawing& dwg, const DwgObject* root)
{
    const DwgDictionary* dictionary = root ? root->as<DwgDictionary>() : nullptr;
    if (!dictionary)
        return dwg.summaryInfo.holdsAnything() || dwg.summaryInfoNotFound;
    return dwg.summaryInfoNotFound && !rootListsProperties(*dictionary);
}
