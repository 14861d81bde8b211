/*
 * Turns the paper-space layouts of a DXF file into the drawing's layouts, in tab order. DxfLayouts
 * is the shared state: its blocks are noted while BLOCKS is read, and each LAYOUT object adds a
 * tab, a name and plot settings keyed by its block record's handle. Once the file is walked,
 * resolveDxfLayoutRecords must fill in absent handles before the take functions and
 * readDxfLayoutBlocks look anything up by them. The last of these jumps back to each block's
 * entities, so it saves and restores the reader's state around the work.
 */
#include "dxf_layout_blocks.h"

#include "block.h"
#include "drawing_data.h"
#include "dxf_carry_objects_read.h"
#include "dxf_carry_read.h"
#include "dxf_pair_check.h"
#include "dxf_pairs.h"
#include "dxf_table_record_names.h"
#include "dxf_records_to_entities.h"
#include "name_case.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

// Tabs are 32-bit, so this value lies above any tab a file can give: a layout at the highest
// possible tab still sorts before one without a tab.
constexpr int64_t unordered = std::numeric_limits<int64_t>::max();

// The tab order of the layout of a block record; unordered when no LAYOUT
// names the record.
int64_t tabOf(const DxfLayouts& layouts, std::uint32_t record)
{
    const auto found = layouts.tabs.find(record);
    return record != 0 && found != layouts.tabs.end() ? found->second : unordered;
}

// The blocks in the order their layouts' tabs stand.
std::vector<const DxfLayoutBlock*> inTabOrder(const DxfLayouts& layouts)
{
    // The lambda hides the function of the same name, so the :: is needed to reach the outer one.
    auto tabOf = [&](const DxfLayoutBlock* block) { return ::tabOf(layouts, block->recordHandle); };
    std::vector<const DxfLayoutBlock*> order;
    order.reserve(layouts.blocks.size());
    // The pointers refer into layouts.blocks and hold as long as that vector is not changed.
    for (const DxfLayoutBlock& block : layouts.blocks)
        order.push_back(&block);
    // Stability keeps file order among equal tabs and among blocks without one: tabs 3, none, 1,
    // none come out as 1, 3, none, none.
    std::stable_sort(order.begin(), order.end(),
                     [&](const DxfLayoutBlock* a, const DxfLayoutBlock* b) { return tabOf(a) < tabOf(b); });
    return order;
}

// A group the settings do not model, kept to be written back as read;
// references to other records and extended data cannot be.
void keepGroup(const DxfFileContext& c, std::vector<CarriedPair>& groups)
{
    if (c.pairCode == 102 || c.pairCode >= 1000 || dxfIsPointerCode(c.pairCode))
        return;
    CarriedPair pair{static_cast<std::int16_t>(c.pairCode), dxfValueText(c)};
    if (dxfPairWritable(pair.code, pair.value))
        groups.push_back(std::move(pair));
}

// One group of the AcDbPlotSettings part of a LAYOUT.
void readPlotSetting(const DxfFileContext& c, LayoutPlotSettings& plot)
{
    // The same codes mean other things after the AcDbLayout marker (1 is the layout's name there,
    // 70 its own flags), so the caller must pass groups of the plot settings part alone. A
    // repeated code overwrites the earlier value.
    switch (c.pairCode) {
    case 1: dxfValueText(c, plot.pageSetupName); break;
    case 2: dxfValueText(c, plot.plotterName); break;
    case 4: dxfValueText(c, plot.paperName); break;
    case 6: dxfValueText(c, plot.plotViewName); break;
    case 7: dxfValueText(c, plot.styleSheet); break;
    case 40: plot.marginLeft = dxfValueReal(c); break;
    case 41: plot.marginBottom = dxfValueReal(c); break;
    case 42: plot.marginRight = dxfValueReal(c); break;
    case 43: plot.marginTop = dxfValueReal(c); break;
    case 44: plot.paperWidth = dxfValueReal(c); break;
    case 45: plot.paperHeight = dxfValueReal(c); break;
    case 46: plot.originX = dxfValueReal(c); break;
    case 47: plot.originY = dxfValueReal(c); break;
    case 48: plot.windowMinX = dxfValueReal(c); break;
    case 49: plot.windowMinY = dxfValueReal(c); break;
    case 140: plot.windowMaxX = dxfValueReal(c); break;
    case 141: plot.windowMaxY = dxfValueReal(c); break;
    case 142: plot.scaleNumerator = dxfValueReal(c); break;
    case 143: plot.scaleDenominator = dxfValueReal(c); break;
    case 70: plot.flags = dxfValueInt(c); break;
    case 72: plot.paperUnits = dxfValueInt(c); break;
    case 73: plot.rotation = dxfValueInt(c); break;
    case 74: plot.plotType = dxfValueInt(c); break;
    case 75: plot.standardScale = dxfValueInt(c); break;
    case 147: plot.scaleFactor = dxfValueReal(c); break;
    case 148: plot.imageOriginX = dxfValueReal(c); break;
    case 149: plot.imageOriginY = dxfValueReal(c); break;
    default: keepGroup(c, plot.filePlotGroups); break;
    }
}

} // namespace

int32_t indexOfLayout(const DrawingData& drawing, const LayoutSpace& layout)
{
    // Compares addresses, not contents: two layouts with equal settings are still told apart.
    for (int32_t i = 0; i < drawing.layoutCount(); ++i) {
        if (drawing.layout(i) == &layout)
            return i;
    }
    return -1;
}

bool isDxfLayoutBlockName(const std::wstring& name)
{
    // Must stay in lower case, since only the characters of name are folded before the comparison.
    static constexpr std::wstring_view prefix = L"*paper_space";
    // The prefix has 12 characters, so "*Paper_Space" itself, the active layout's block, is
    // refused here, while "*Paper_Space0" with 13 goes on.
    if (name.size() <= prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (asciiLower(name[i]) != prefix[i])
            return false;
    }
    return true;
}

void readDxfLayoutObject(DxfFileContext& c, DxfLayouts& layouts, CarriedFileObjects& kept)
{
    // The plot settings before the marker carry a 330 of their own (the
    // owner); the layout's block record and tab order come after it.
    bool plotGroups = false;
    // At most one of the two flags is true. Both are false before the first subclass marker and
    // again after a marker of some other subclass.
    bool layoutGroups = false;
    std::uint32_t record = 0;
    std::int32_t tab = 0;
    std::wstring name;
    LayoutPlotSettings plot;
    bool otherData = false;
    bool inDictionary = false;
    std::uint32_t dictionary = 0;
    // Cleared so that damage met in an earlier record does not cost this layout its page set-up.
    c.pairDamaged = false;
    // The group-0 pair that ends the loop is left in the context: readDxfObjects looks at it to
    // choose the next record's reader.
    while (dxfReadPair(c) && c.pairCode != 0) {
        if (dxfIsRealGroup(c.pairCode))
            dxfValueReal(c); // marks a malformed one
        // The head: the handle and the extension dictionary.
        const bool head = !plotGroups && !layoutGroups;
        if (head && c.pairCode == 5 && plot.fileHandle == 0) {
            plot.fileHandle = dxfValueHex(c);
        } else if (head && c.pairCode == 102) {
            // Each 102 sets this anew, so the closing brace of the group ends it and a 360 outside
            // the braces is not taken for the dictionary.
            inDictionary = c.pairValue == "{ACAD_XDICTIONARY";
        } else if (head && c.pairCode == 360) {
            if (inDictionary && dictionary == 0)
                dictionary = dxfValueHex(c);
        } else if (c.pairCode >= 1000) {
            // Each 1001 names the application whose data follows, and the answer holds until the
            // next 1001. It is updated before the test below, so the 1001 pair itself is kept
            // along with its data.
            if (c.pairCode == 1001)
                otherData = dxfIsOtherApplication(c.pairValue);
            if (otherData)
                plot.fileExtData.push_back({static_cast<std::int16_t>(c.pairCode), dxfValueText(c)});
        } else if (c.pairCode == 100) {
            plotGroups = c.pairValue == "AcDbPlotSettings";
            layoutGroups = c.pairValue == "AcDbLayout";
        } else if (layoutGroups) {
            if (c.pairCode == 71)
                tab = dxfValueInt(c);
            else if (c.pairCode == 1)
                dxfValueText(c, name);
            else if (c.pairCode == 330)
                record = dxfValueHex(c);
            else if (c.pairCode == 10)
                plot.limitsMinX = dxfValueReal(c);
            else if (c.pairCode == 20)
                plot.limitsMinY = dxfValueReal(c);
            else if (c.pairCode == 11)
                plot.limitsMaxX = dxfValueReal(c);
            else if (c.pairCode == 21)
                plot.limitsMaxY = dxfValueReal(c);
            else if (c.pairCode == 70)
                plot.layoutFlags = dxfValueInt(c);
            else
                keepGroup(c, plot.fileLayoutGroups);
        } else if (plotGroups) {
            readPlotSetting(c, plot);
        }
    }
    if (c.pairDamaged) {
        // The layout keeps its name, tab and entities; its page set-up
        // becomes the program's own.
        c.damaged.add("LAYOUT page set-up (damaged)");
        // This also drops the limits, the layout flags and the LAYOUT's handle; with the handle
        // back at 0, the extension dictionary is not noted below either.
        plot = LayoutPlotSettings();
        c.pairDamaged = false;
    }
    // Without a block record there is no key under which a layout could find these values.
    if (record != 0) {
        if (plot.fileHandle != 0 && dictionary != 0)
            kept.extensionDictionaries[plot.fileHandle] = dictionary;
        // emplace leaves an existing entry alone, which is what lets the first LAYOUT of a record
        // win. The three maps are filled together so that they hold the same keys.
        layouts.tabs.emplace(record, tab);
        layouts.names.emplace(record, name);
        layouts.plotSettings.emplace(record, std::move(plot));
    }
}

void resolveDxfLayoutRecords(DxfFileContext& c, DxfLayouts& layouts)
{
    const bool missing = (layouts.activeSeen && layouts.activeRecord == 0) ||
                         std::any_of(layouts.blocks.begin(), layouts.blocks.end(),
                                     [](const DxfLayoutBlock& block) { return block.recordHandle == 0; });
    // named accepts just handles that have a tab, so with no tabs the table need not be read.
    if (!missing || layouts.tabs.empty())
        return;
    const std::unordered_map<std::uint32_t, std::wstring> records = dxfTableRecordNames(c);
    const auto named = [&](const std::wstring& name) -> std::uint32_t {
        // A record of the right name that no LAYOUT refers to is passed over, because its handle
        // would lead to no tab, name or settings.
        for (const auto& [handle, record] : records)
            if (blockNamesEqualIgnoringCase(record, name) && layouts.tabs.count(handle))
                return handle;
        return 0;
    };
    // activeRecord stays 0 when the file has no "*Paper_Space" block, even if the table has a
    // record of that name.
    if (layouts.activeSeen && layouts.activeRecord == 0)
        layouts.activeRecord = named(L"*Paper_Space");
    for (DxfLayoutBlock& block : layouts.blocks)
        if (block.recordHandle == 0)
            block.recordHandle = named(block.name);
}

void takeDxfLayoutObject(LayoutSpace& layout, const DxfLayouts& layouts, std::uint32_t record)
{
    if (record == 0)
        return;
    if (const auto named = layouts.names.find(record); named != layouts.names.end())
        layout.name = named->second;
    if (const auto plot = layouts.plotSettings.find(record); plot != layouts.plotSettings.end())
        layout.plotSettings = plot->second;
}

void takeDxfModelPlotSettings(DrawingData& drawing, const DxfLayouts& layouts)
{
    // The map runs by ascending handle, so among several LAYOUTs named "Model" the lowest block
    // record handle decides, not file order.
    for (const auto& [record, name] : layouts.names) {
        // The length is checked first because the comparison steps through the five letters of the
        // literal alongside name.
        if (name.size() != 5 || !std::equal(name.begin(), name.end(), L"model",
                                            [](wchar_t a, wchar_t b) { return asciiLower(a) == b; }))
            continue;
        if (const auto plot = layouts.plotSettings.find(record); plot != layouts.plotSettings.end())
            drawing.modelPlotSettings = plot->second;
        return;
    }
}

void readDxfLayoutBlocks(DxfFileContext& c, DrawingData& drawing, DxfHost& host, const LayoutSpace& first,
                         const DxfLayouts& layouts,
                         const std::function<std::shared_ptr<const mmBlock>(const std::wstring&)>& dimensionBlock,
                         const std::function<bool(const std::wstring&)>& prepareBlock)
{
    if (layouts.blocks.empty())
        return;
    const DxfReadMark resume = DxfReadMark::of(c);

    // When first is not in the list this is -1, and the increment in the loop makes the first
    // block land at index 0.
    const int32_t firstIndex = indexOfLayout(drawing, first);
    int32_t index = firstIndex;
    // The active layout stands among the others where its tab does; without
    // a tab of its own it stays in front.
    const int64_t activeTab = tabOf(layouts, layouts.activeRecord);
    // Counts the blocks whose tab stands before the active one; an equal tab stays behind it. With
    // the active tab 2 and blocks at 1, 3 and 4 this becomes 1, so first moves one place and the
    // order is 1, 2, 3, 4.
    int32_t before = 0;
    const std::vector<const DxfLayoutBlock*> ordered = inTabOrder(layouts);
    for (const DxfLayoutBlock* block : ordered) {
        if (activeTab != unordered && tabOf(layouts, block->recordHandle) < activeTab)
            ++before;
    }
    for (const DxfLayoutBlock* block : ordered) {
        // Advances before the test for entities, so an empty block uses up an index as well.
        ++index;
        while (drawing.layoutCount() <= index)
            drawing.addLayout();
        takeDxfLayoutObject(*drawing.layout(index), layouts, block->recordHandle);
        // Its draw order and its record's dictionary find the layout again.
        if (block->recordHandle != 0)
            drawing.carried.fileObjects.blockRecords[block->recordHandle] = {drawing.layout(index),
                                                                            CarriedRecords::kSpaceItself};
        if (!block->hasEntities)
            continue;
        // The walk through the file has left the reader elsewhere, so position, mark and section
        // state are set as if it had just entered this block.
        c.position = block->firstEntity;
        c.markPosition = block->firstEntity;
        c.sectionKind = DxfSectionBlocks;
        c.inBlock = true;
        DxfEntityTarget target;
        target.layout = drawing.layout(index);
        target.layoutBlock = true;
        target.dimensionBlock = dimensionBlock;
        target.prepareBlock = prepareBlock;
        buildEntityFromDxf(c, drawing, host, target);
    }
    // Done after the loop, since moving first earlier would shift the indexes the blocks are read
    // into.
    if (firstIndex >= 0)
        drawing.moveLayout(firstIndex, firstIndex + before);

    resume.restore(c);
}
