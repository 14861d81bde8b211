/*
 * Joins a real palette and grid model to a drawing in memory and to a host that writes down what
 * the palette asks of it. A test adds entities, selects them, which also refreshes the rows, and
 * then edits a row: the value goes into the grid first and the palette is told the row's id after
 * that. The effects are read from the drawing, from the host's lists and counters, or as the text
 * the rows show.
 */
#pragma once

#include "drawing_data.h"
#include "hatch_pattern.h"
#include "linetype_table.h"
#include "object.h"
#include "properties_palette.h"
#include "property_grid_model.h"

#include <memory>
#include <string>
#include <vector>

// The program around the palette, recorded.
class RecordingHost : public PaletteHost {
public:
    // Not owned. While it is null the host reports neither a drawing nor an active space.
    DrawingData* bound = nullptr;
    std::vector<int32_t> modified;
    std::vector<std::wstring> messages;
    int modifiedMarks = 0;
    int regens = 0;
    int layerReapplies = 0;
    int rasterReloads = 0;
    // The answer the pattern dialog gives: false acts as a cancel and leaves the caller's pattern
    // as it was, though the call is still counted.
    bool patternChosen = false;
    HatchPattern pattern;
    int patternDialogs = 0;

    DrawingData* drawing() override { return bound; }
    EntitySpace* activeSpace() override { return bound ? &bound->model : nullptr; }
    void markModified() override { ++modifiedMarks; }
    void requestRegen() override { ++regens; }
    void reapplyLayerProperties() override { ++layerReapplies; }
    void reloadRasters() override { ++rasterReloads; }
    void objectModified(int32_t id) override { modified.push_back(id); }
    void showMessage(const std::wstring& text) override { messages.push_back(text); }
    bool chooseHatchPattern(HatchPattern& chosen) override
    {
        ++patternDialogs;
        if (patternChosen)
            chosen = pattern;
        return patternChosen;
    }
};

struct PaletteFixture {
    DrawingData drawing;
    RecordingHost host;
    PropertyGridModel grid;
    // Built from grid and host, so it must be declared after them: members are constructed in this
    // order and destroyed in reverse.
    PropertiesPalette palette{grid, host};

    PaletteFixture()
    {
        drawing.reset();
        host.bound = &drawing;
        // The table lives outside the fixture, so it is emptied first; otherwise each new fixture
        // would add the same four types again.
        auto& types = masterLineTypes();
        types.clear();
        for (const wchar_t* name : {L"ByLayer", L"ByBlock", L"Continuous", L"DASHED"})
            types.push_back(LineType{name, L"", {}, 0.0});
        publishLineTypes();
    }

    // Gives the entity a fresh id and the ByLayer colour, 256, before it joins the drawing. The
    // returned reference is good only as long as the drawing keeps the entity.
    template <class T>
    T& add(EntityHandle<T> entity)
    {
        entity->id = drawing.model.nextEntityId();
        entity->colorSetting = 256;
        T& ref = *entity;
        AddEntity(drawing.model, entity);
        return ref;
    }

    void select(std::initializer_list<const mmObject*> entities)
    {
        // Adds to what is already selected, so a second call widens the selection.
        for (const mmObject* e : entities)
            drawing.model.selection.add(e->id, false);
        palette.refreshValues();
    }

    int row(PaletteRow r) const { return palette.rowIds[r]; }

    std::wstring shown(PaletteRow r) const
    {
        // A missing row gives a text of its own, so it can't be mistaken for a row with an empty
        // value.
        const PropertyGridItem* item = grid.FindItem(palette.rowIds[r]);
        return item ? formatItemValue(*item) : L"<absent>";
    }

    // Stores a value as the user's edit would and tells the palette.
    void editDouble(PaletteRow r, double value)
    {
        grid.SetItemDouble(row(r), value);
        palette.onGridItemChanged(row(r));
    }
    void editInt(PaletteRow r, int value)
    {
        grid.SetItemInt(row(r), value);
        palette.onGridItemChanged(row(r));
    }
    void editText(PaletteRow r, const std::wstring& value)
    {
        grid.SetItemText(row(r), value);
        palette.onGridItemChanged(row(r));
    }

    // Every row as "Section/Name=value", in display order.
    std::vector<std::wstring> rows() const
    {
        std::vector<std::wstring> out;
        for (const auto& section : grid.sections)
            for (const auto& item : section.items)
                out.push_back(section.name + L"/" + item.name + L"=" +
                              (item.kind == ItemCustom ? palette.patternItem.patternName : formatItemValue(item)));
        return out;
    }
};
