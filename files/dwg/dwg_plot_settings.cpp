/*
 * Converts decoded DWG page set-ups into two shapes. A layout's becomes a struct of named fields
 * plus two lists of group pairs, while a named set-up becomes one record made wholly of pairs.
 * Both paths resolve the plot view's name and write the shade plot groups through the same
 * helpers, so the two shapes agree on them. Pairs go out in the order of the calls, so moving a
 * call moves its group in the record.
 */
#include "dwg_plot_settings.h"

#include "dwg_carry_dictionaries.h"
#include "dwg_carry_objects.h"
#include "dwg_pair_writer.h"

namespace {

// The plot view's name: given before R2004, then the named VIEW's.
std::wstring plotViewName(const DwgDrawing& dwg, const DwgPlotSettings& plot)
{
    if (plot.plotView == 0)
        return plot.plotViewName;
    // A handle that leads to no view gives an empty name; the name stored in the plot settings is
    // not used as a fallback.
    const DwgView* view = dwg.findAs<DwgView>(plot.plotView);
    return view ? view->entry.name : std::wstring();
}

void addShadePlot(DwgPairWriter& p, const DwgPlotSettings& plot)
{
    // Without shade plot values no groups are written at all, which keeps "not given" distinct
    // from a mode of 0.
    if (!plot.hasShadePlot)
        return;
    p.integer(76, plot.shadePlotMode);
    p.integer(77, plot.shadePlotResolution);
    p.integer(78, plot.shadePlotDpi);
}

} // namespace

LayoutPlotSettings dwgLayoutPlotSettings(const DwgDrawing& dwg, const DwgObject& record, const DwgLayout& layout)
{
    LayoutPlotSettings s;
    s.fileHandle = static_cast<std::uint32_t>(record.handle);
    // Taken before the test below, so the handle and this data are kept even when the layout's
    // values did not read.
    s.fileExtData = dwgOtherApplicationsData(dwg, record.extendedData);
    if (!layout.settingsRead)
        return s;
    const DwgPlotSettings& plot = layout.plot;
    s.pageSetupName = plot.pageSetupName;
    s.plotterName = plot.printerName;
    s.paperName = plot.paperName;
    s.plotViewName = plotViewName(dwg, plot);
    s.marginLeft = plot.marginLeft;
    s.marginBottom = plot.marginBottom;
    s.marginRight = plot.marginRight;
    s.marginTop = plot.marginTop;
    s.paperWidth = plot.paperWidth;
    s.paperHeight = plot.paperHeight;
    s.originX = plot.origin.x;
    s.originY = plot.origin.y;
    s.windowMinX = plot.windowMin.x;
    s.windowMinY = plot.windowMin.y;
    s.windowMaxX = plot.windowMax.x;
    s.windowMaxY = plot.windowMax.y;
    s.scaleNumerator = plot.realWorldUnits;
    s.scaleDenominator = plot.drawingUnits;
    s.flags = static_cast<std::uint16_t>(plot.flags);
    s.paperUnits = plot.paperUnits;
    s.rotation = plot.rotation;
    s.plotType = plot.plotType;
    s.styleSheet = plot.styleSheet;
    s.standardScale = plot.scaleType;
    s.scaleFactor = plot.scaleFactor;
    s.imageOriginX = plot.imageOrigin.x;
    s.imageOriginY = plot.imageOrigin.y;
    DwgPairWriter plotGroups(s.filePlotGroups);
    addShadePlot(plotGroups, plot);

    s.limitsMinX = layout.limitsMin.x;
    s.limitsMinY = layout.limitsMin.y;
    s.limitsMaxX = layout.limitsMax.x;
    s.limitsMaxY = layout.limitsMax.y;
    s.layoutFlags = layout.flags;
    // A list of its own, because group 76 is the orthographic type here but the shade plot mode in
    // filePlotGroups.
    DwgPairWriter p(s.fileLayoutGroups);
    // Each point writes three groups, the code stepping by 10: this one gives 12, 22 and 32.
    p.point(12, layout.insertionBase);
    p.point(14, layout.extentsMin);
    p.point(15, layout.extentsMax);
    p.real(146, layout.elevation);
    p.point(13, layout.ucsOrigin);
    p.point(16, layout.ucsXAxis);
    p.point(17, layout.ucsYAxis);
    p.integer(76, layout.orthographicType);
    return s;
}

CarriedObject dwgCarriedPlotSettings(const DwgDrawing& dwg, const DwgObject& object, const DwgPlotSettings& plot)
{
    CarriedObject record = dwgCarriedObjectStart(object, L"PLOTSETTINGS");
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbPlotSettings");
    p.text(1, plot.pageSetupName);
    p.text(2, plot.printerName);
    p.text(4, plot.paperName);
    p.text(6, plotViewName(dwg, plot));
    p.real(40, plot.marginLeft);
    p.real(41, plot.marginBottom);
    p.real(42, plot.marginRight);
    p.real(43, plot.marginTop);
    p.real(44, plot.paperWidth);
    p.real(45, plot.paperHeight);
    // Written as two single reals, since point() would put y under 56 instead of 47 and add a z.
    p.real(46, plot.origin.x);
    p.real(47, plot.origin.y);
    p.real(48, plot.windowMin.x);
    p.real(49, plot.windowMin.y);
    p.real(140, plot.windowMax.x);
    p.real(141, plot.windowMax.y);
    p.real(142, plot.realWorldUnits);
    p.real(143, plot.drawingUnits);
    // The cast keeps the low 16 bits as an unsigned number, so 0x8000 is written as 32768 and not
    // as -32768.
    p.integer(70, static_cast<std::uint16_t>(plot.flags));
    p.integer(72, plot.paperUnits);
    p.integer(73, plot.rotation);
    p.integer(74, plot.plotType);
    p.text(7, plot.styleSheet);
    p.integer(75, plot.scaleType);
    p.real(147, plot.scaleFactor);
    addShadePlot(p, plot);
    p.real(148, plot.imageOrigin.x);
    p.real(149, plot.imageOrigin.y);
    // Goes in last, as a DXF record holds extended data after its other groups.
    std::vector<CarriedPair> data = dwgOtherApplicationsData(dwg, object.extendedData);
    record.pairs.insert(record.pairs.end(), data.begin(), data.end());
    return record;
}
