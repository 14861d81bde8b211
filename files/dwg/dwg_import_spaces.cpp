#include "dwg_import_spaces.h"

#include "dxf_parts_not_read.h"

#include "dwg_carry.h"
#include "dwg_carry_objects.h"
#include "dwg_chain.h"
#include "dwg_convert.h"
#include "dwg_parts_not_read.h"
#include "dwg_plot_settings.h"

#include "drawing_data.h"
#include "dxf_layout_blocks.h"

#include <algorithm>
#include <limits>

namespace {

// One layout of the file: its block and, when a LAYOUT names the block, its
// name and tab.
struct FileLayout {
    DwgHandle blockHeader = 0;
    const DwgLayout* layout = nullptr;
    const DwgObject* record = nullptr; // the LAYOUT

    int64_t tab() const { return layout ? layout->tabOrder : std::numeric_limits<int64_t>::max(); }
};

// Converts the entities of one layout into it; the first viewport is the
// sheet's own, carried for the save.
void importSheet(const std::vector<const DwgObject*>& entities, DwgConvertContext& c, LayoutSpace& layout,
                 SkippedKinds& notRead)
{
    LayoutSpace* const before = c.layout;
    c.layout = &layout;
    bool sheetViewportSeen = false;
    for (const DwgObject* object : entities) {
        if (object->type == DwgTypeViewport && !sheetViewportSeen) {
            sheetViewportSeen = true;
            carryDwgSheetViewport(*object, c);
            continue;
        }
        importDwgEntityCounted(*object, c, nullptr, notRead);
    }
    c.layout = before;
}

// A LAYOUT's page set-up, with other applications' data of the record
// (the printer it names ...); one whose values do not read is named.
LayoutPlotSettings takeLayoutSettings(const DwgDrawing& dwg, const DwgObject& record, const DwgLayout& layout,
                                      SkippedKinds& notRead)
{
    if (!layout.settingsRead)
        notRead.add("LAYOUT page set-up (damaged)");
    return dwgLayoutPlotSettings(dwg, record, layout);
}

// The layout keeps its LAYOUT's page set-up; another layout's sheet record
// finds it again, so that the record's own data and dictionary go with it.
void keepLayoutRecords(const FileLayout& file, DwgConvertContext& c, LayoutSpace& layout, bool active,
                       SkippedKinds& notRead)
{
    if (!c.keepsFileObjects)
        return;
    if (file.record)
        layout.plotSettings = takeLayoutSettings(c.dwg, *file.record, *file.layout, notRead);
    if (!active)
        c.drawing.carried.fileObjects.blockRecords[static_cast<std::uint32_t>(file.blockHeader)] = {
            &layout, CarriedRecords::kSpaceItself};
}

// What an entity the drawing took still leaves out: a curve its file fits
// within a tolerance of its fit points (drawn through them here), the
// overrides of a dimension whose extended data does not read.
void notePartsNotRead(const DwgObject& object, SkippedKinds& notRead)
{
    if (const DwgSpline* spline = object.as<DwgSpline>())
        if (!spline->fitPoints.empty() && spline->knots.empty() && spline->fitTolerance > 1e-9)
            notRead.add("SPLINE fit tolerance");
    if (const DwgDimension* dimension = object.as<DwgDimension>())
        if (dimension->extendedDataDamaged)
            notRead.add("DIMENSION overrides (damaged)");
}

} // namespace

void importDwgEntityCounted(const DwgObject& object, DwgConvertContext& c, mmBlock* block, SkippedKinds& notRead)
{
    // ATTRIBs come with their INSERT.
    if (!object.isEntity() || isDwgFramingRecord(object.type) || object.type == DwgTypeAttrib)
        return;
    const bool insert = object.type == DwgTypeInsert;
    // An INSERT cut by the block budget is named by the budget's own report.
    if (const DwgInsert* reference = insert ? object.as<DwgInsert>() : nullptr)
        if (!admitDwgInsert(*reference, c, block)) {
            c.entitiesNotRead.insert(object.handle);
            return;
        }
    if (importDwgEntity(object, c, block)) {
        noteDwgEntityFileData(object, c, block);
        if (insert)
            carryDwgAttributes(object, c, block, notRead);
        notePartsNotRead(object, notRead);
        notePointStyleNotDrawn(object.type == DwgTypePoint, c.drawing.fileVariables.pdMode, notRead);
        noteDwgPartsNotRead(c.dwg, object, dwgEntityKindName(c.dwg, object), notRead);
        return;
    }
    if (carryDwgEntity(object, c, block)) {
        noteCarriedNotDrawn(dwgEntityKindName(c.dwg, object), block != nullptr, notRead);
        return;
    }
    notRead.add(dwgEntityKindName(c.dwg, object));
    c.entitiesNotRead.insert(object.handle);
    if (insert)
        countDwgAttributes(object, c.dwg, notRead);
}

void importDwgLayouts(DwgConvertContext& c, LayoutSpace& active, SkippedKinds& notRead)
{
    const DwgDrawing& dwg = c.dwg;
    const DwgHandle activeBlock = dwg.blockControl.paperSpace;

    // LAYOUT objects by the block of their paper space (the first one wins),
    // and the active layout's entities, in one walk.
    std::unordered_map<DwgHandle, const DwgObject*> layoutOfBlock;
    std::vector<const DwgObject*> sheet;
    for (const DwgObject& object : dwg.objects) {
        if (object.isEntity() && object.entity.entityMode == 1)
            sheet.push_back(&object);
        else if (const DwgLayout* layout = object.type == DwgTypeLayout ? object.as<DwgLayout>() : nullptr)
            layoutOfBlock.emplace(layout->blockHeader, &object);
    }
    const auto layoutOf = [&](DwgHandle block) -> FileLayout {
        const auto found = layoutOfBlock.find(block);
        if (found == layoutOfBlock.end())
            return {block, nullptr, nullptr};
        return {block, found->second->as<DwgLayout>(), found->second};
    };

    // The other layouts' blocks: those a LAYOUT names (in the file they are
    // all called "*Paper_Space"), or without LAYOUT objects the blocks
    // "*Paper_Space0", "*Paper_Space1" ...
    std::vector<FileLayout> others;
    for (const DwgHandle handle : dwg.blockControl.entries) {
        const DwgBlockHeader* header = dwg.findAs<DwgBlockHeader>(handle);
        if (handle == activeBlock || handle == dwg.blockControl.modelSpace || !header)
            continue;
        const FileLayout layout = layoutOf(handle);
        if (layout.layout || (layoutOfBlock.empty() && isDxfLayoutBlockName(header->entry.name)))
            others.push_back(layout);
    }
    std::stable_sort(others.begin(), others.end(),
                     [](const FileLayout& a, const FileLayout& b) { return a.tab() < b.tab(); });

    // Model space's page set-up.
    if (const FileLayout model = layoutOf(dwg.blockControl.modelSpace); model.layout && c.keepsFileObjects)
        c.drawing.modelPlotSettings = takeLayoutSettings(dwg, *model.record, *model.layout, notRead);

    const FileLayout activeLayout = layoutOf(activeBlock);
    if (activeLayout.layout)
        active.name = activeLayout.layout->name;
    keepLayoutRecords(activeLayout, c, active, true, notRead);
    importSheet(sheet, c, active, notRead);

    const int32_t first = indexOfLayout(c.drawing, active);
    int32_t index = first;
    int32_t before = 0;
    for (const FileLayout& other : others) {
        if (activeLayout.layout && other.tab() < activeLayout.tab())
            ++before;
        ++index;
        while (c.drawing.layoutCount() <= index)
            c.drawing.addLayout();
        LayoutSpace& layout = *c.drawing.layout(index);
        if (other.layout)
            layout.name = other.layout->name;
        keepLayoutRecords(other, c, layout, false, notRead);
        const DwgBlockHeader* header = dwg.findAs<DwgBlockHeader>(other.blockHeader);
        importSheet(dwgOwnedEntities(dwg, header->firstEntity, header->lastEntity, header->ownedEntities), c,
                    layout, notRead);
    }
    if (first >= 0)
        c.drawing.moveLayout(first, first + before);
}
