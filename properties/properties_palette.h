#pragma once

#include "hatch_pattern_item.h"
#include "palette_host.h"
#include "property_grid_model.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class mmObject;
struct LayoutSpace;

// The rows the palette fills and applies, by section and label. Rows of
// different entity types never show together, so types share a label's id.
enum PaletteRow : int {
    RowColor, RowLayer, RowLineType, RowLineWidth,
    RowVertex, RowVertexX, RowVertexY, RowVertexZ,
    RowCenterX, RowCenterY, RowRadius, RowRadiusMajor, RowRadiusMinor, RowStartAngle, RowEndAngle,
    RowStartX, RowStartY, RowStartZ, RowEndX, RowEndY, RowEndZ,
    RowLength, RowArea, RowIsClosed, RowPolynomialOrder, RowDescription,
    RowPositionX, RowPositionY, RowPositionZ, RowWidth, RowHeight, RowScale, RowScaleX, RowScaleY,
    RowName, RowFilePath, RowRotation, RowAnnotative,
    RowPattern, RowPatternDescription, RowAngle,
    RowContents, RowDimStyle, RowDef1X, RowDef1Y, RowDef2X, RowDef2Y, RowMeasurement,
    RowViewCenterX, RowViewCenterY, RowViewHeight, RowPlotScale,
    PaletteRowCount
};

// The properties palette without its window: builds the grid's rows from the
// active selection and writes the user's edits into every selected entity.
// Nothing of the selection is cached: every refresh rebuilds the rows.
class PropertiesPalette {
public:
    PropertiesPalette(PropertyGridModel& grid, PaletteHost& host);
    PropertiesPalette(const PropertiesPalette&) = delete;
    PropertiesPalette& operator=(const PropertiesPalette&) = delete;

    // Index of the vertex the Vertex rows show; the drawing view writes it.
    int currentVertex = 0;
    // The single entry of the type combo above the grid.
    std::wstring typeText;
    // The entity when exactly one is selected, else null.
    mmObject* shownEntity = nullptr;
    // Several entities of one kind are selected: the rows of that kind show
    // the value they share, or that it varies.
    bool groupShown = false;
    HatchPatternItem patternItem;
    // ByLayer, ByBlock, Red, Blue, Green, Yellow (red in the low byte).
    std::array<std::uint32_t, 6> colorEntryValues{256, 0, 0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF};
    std::array<int, PaletteRowCount> rowIds{};

    // Called after every build with the new type text.
    std::function<void(const std::wstring&)> typeTextChanged;

    int rowId(PaletteRow row) const { return rowIds[row]; }

    // Rebuilds the rows for the selection and fills the shown entity's values.
    void refreshValues();
    // The build step: rows for the selection; gives the Color entry and the
    // Layer position the shown entity needs.
    void buildGrid(int& colorIndex, int& layerIndex);
    // The user changed the row with this id.
    void onGridItemChanged(int id);

    // The ids of the selection in ascending order that resolve to entities.
    std::vector<mmObject*> selectedEntities() const;

private:
    void addTypeSections(const mmObject& group);
    void addExtensionData(mmObject& group);
    void fillValues(mmObject& entity, int colorIndex, int layerIndex);
    void fillVertexRows(const mmObject& entity, int index);
    // The layout whose paper space is active; null in model space.
    LayoutSpace* activeLayout();
    // The plot scale of a viewport of the active layout; 0 when unknown.
    double viewportPlotScale(const mmObject& viewport);
    // The values of a group: each row shows the first entity's value where
    // every entity has it, else that it varies.
    void fillCommonValues(const std::vector<mmObject*>& entities);
    // Color, Layer, LineType and LineWidth of several entities: the value
    // they share, or that it varies.
    void fillSharedGeneralRows(const std::vector<mmObject*>& entities);
    void showValuesAfterEdit();
    PaletteRow rowOf(int id) const;
    // False, after the message where there is one, when the row's value is
    // refused before anything changes.
    bool accepts(PaletteRow row, const std::vector<mmObject*>& entities);
    void applyGeneral(PaletteRow row, const std::vector<mmObject*>& entities);
    void applyTypeRow(PaletteRow row, const std::vector<mmObject*>& entities);
    void applyVertexRow(const std::vector<mmObject*>& entities);
    void applyFilePath(const std::vector<mmObject*>& entities);
    void applyExtensionData(int id, const std::vector<mmObject*>& entities);
    bool choosePatternForSelection();

    PropertyGridModel& grid_;
    PaletteHost& host_;
};

// The colour setting of an RGB value: the first palette index with the same
// red, green and blue, else the packed value itself.
int paletteColorSetting(std::uint32_t rgb);
