// A hand-made decoded DWG file's page set-ups through an open and a save:
// model space's and a sheet's layout, a named page set-up (and one that
// does not decode), and a layer naming a plot style of its own. Read back
// by ezdxf.

#include "dwg/dwg_import_decoded.h"
#include "dwg_test_support.h"
#include "tests/opened_drawing.h"

#include "drawing_data.h"

#include <gtest/gtest.h>

#include <QString>

#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr DwgObjectKind O = DwgObjectKind::Object;
constexpr int kPlotSettingsClass = 500;

const char* kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
root = doc.rootdict
def show(head, o):
    d = o.dxf
    print(head, '|', d.page_setup_name, '|', d.plot_configuration_file, '|', d.paper_size, '|', d.plot_view_name,
          '| margins', d.left_margin, d.bottom_margin, d.right_margin, d.top_margin,
          '| paper', d.paper_width, d.paper_height, '| scale', d.scale_numerator, d.scale_denominator,
          d.standard_scale_type, d.unit_factor, '| flags', d.plot_layout_flags, d.plot_paper_units,
          d.plot_rotation, d.plot_type, '| style', d.current_style_sheet,
          '| shade', d.get('shade_plot_mode'), d.get('shade_plot_resolution_level'), d.get('shade_plot_custom_dpi'))
for name, layout in root['ACAD_LAYOUT'].items():
    show('layout ' + name, layout)
    d = layout.dxf
    print('layout', name, 'limits', tuple(d.limmin)[:2], tuple(d.limmax)[:2], 'base', tuple(d.insert_base),
          'ucs', tuple(d.ucs_xaxis), 'flags', d.layout_flags)
for name, setup in root['ACAD_PLOTSETTINGS'].items():
    show('page setup ' + name, setup)
names = {v.dxf.handle: k for k, v in root['ACAD_PLOTSTYLENAME'].items()}
for layer in doc.layers:
    print('layer', layer.dxf.name, 'plots with', names.get(layer.dxf.get('plotstyle_handle'), 'nothing'))
print('errors', len(doc.audit().errors))
)PY";

class DwgPageSetupsMade : public EzdxfSaveTest {
protected:
    DwgDrawing dwg;

    DwgObject& add(DwgHandle handle, int type, DwgHandle owner, DwgObjectData data)
    {
        addDwgObject(dwg, handle, type, O, std::move(data));
        dwg.objects.back().owner = owner;
        return dwg.objects.back();
    }

    void addDictionary(DwgHandle handle, DwgHandle owner, std::vector<std::pair<std::wstring, DwgHandle>> entries)
    {
        add(handle, DwgTypeDictionary, owner, DwgDictionary{1, false, std::move(entries)});
    }

    void addLayer(DwgHandle handle, const std::wstring& name, DwgHandle plotStyle)
    {
        DwgLayer layer;
        layer.entry.name = name;
        layer.plotStyle = plotStyle;
        add(handle, DwgTypeLayer, 0x2, layer);
        dwg.layerControl.entries.push_back(handle);
    }

    void addBlockHeader(DwgHandle handle, const std::wstring& name)
    {
        DwgBlockHeader header;
        header.entry.name = name;
        add(handle, DwgTypeBlockHeader, 0x1, header);
        dwg.blockControl.entries.push_back(handle);
    }
};

// A page set-up of an A3 sheet plotted to a file at 1:50.
DwgPlotSettings a3Sheet()
{
    DwgPlotSettings plot;
    plot.pageSetupName = L"A3 landscape";
    plot.printerName = L"DWG To PDF.pc3";
    plot.flags = 11952;
    plot.marginLeft = 5.0;
    plot.marginBottom = 6.0;
    plot.marginRight = 7.0;
    plot.marginTop = 8.0;
    plot.paperWidth = 420.0;
    plot.paperHeight = 297.0;
    plot.paperName = L"ISO_A3_(420.00_x_297.00_MM)";
    plot.paperUnits = 1;
    plot.rotation = 1;
    plot.plotType = 1;
    plot.realWorldUnits = 1.0;
    plot.drawingUnits = 50.0;
    plot.styleSheet = L"monochrome.ctb";
    plot.scaleType = 0;
    plot.scaleFactor = 0.02;
    plot.hasShadePlot = true;
    plot.shadePlotResolution = 2;
    plot.shadePlotDpi = 300;
    return plot;
}

TEST_F(DwgPageSetupsMade, LayoutsNamedPageSetupsAndLayersPlotStylesReachTheSave)
{
    dwg.version = DwgVersion::R2004;
    dwg.namedObjects = 0xC;
    dwg.classes = {{kPlotSettingsClass, 0, "", "", "PLOTSETTINGS"}};
    dwg.blockControl.modelSpace = 0x1F;
    dwg.blockControl.paperSpace = 0x1E;
    addBlockHeader(0x1F, L"*Model_Space");
    addBlockHeader(0x1E, L"*Paper_Space");
    addLayer(0x10, L"0", 0x20);
    addLayer(0x11, L"Pens", 0x21);

    addDictionary(0xC, 0, {{L"ACAD_LAYOUT", 0x1A}, {L"ACAD_PLOTSETTINGS", 0x30}, {L"ACAD_PLOTSTYLENAME", 0xE}});
    addDictionary(0xE, 0xC, {{L"Normal", 0x20}, {L"Thick", 0x21}});
    add(0x20, DwgTypePlaceholder, 0xE, {});
    add(0x21, DwgTypePlaceholder, 0xE, {});
    addDictionary(0x30, 0xC, {{L"A3 landscape", 0x31}, {L"Broken", 0x32}});
    add(0x31, kPlotSettingsClass, 0x30, a3Sheet());
    add(0x32, kPlotSettingsClass, 0x30, {}); // its data did not decode

    // Model space's layout plots the A3 sheet; the sheet's own did not read
    // whole.
    addDictionary(0x1A, 0xC, {{L"Model", 0x22}, {L"Sheet", 0x23}});
    DwgLayout model;
    model.plot = a3Sheet();
    model.plot.pageSetupName.clear();
    model.name = L"Model";
    model.blockHeader = 0x1F;
    model.settingsRead = true;
    model.flags = 1;
    model.limitsMin = {-10.0, -20.0};
    model.limitsMax = {400.0, 280.0};
    model.insertionBase = {1.0, 2.0, 3.0};
    model.ucsXAxis = {0.0, 1.0, 0.0};
    model.ucsYAxis = {-1.0, 0.0, 0.0};
    add(0x22, DwgTypeLayout, 0x1A, model);
    DwgLayout sheet;
    sheet.plot = a3Sheet();
    sheet.name = L"Sheet";
    sheet.tabOrder = 1;
    sheet.blockHeader = 0x1E;
    add(0x23, DwgTypeLayout, 0x1A, sheet);

    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    DwgImportRequest request;
    request.layout = &layout;
    SkippedKinds notKept;
    const SkippedKinds notRead = importDecodedDwg(dwg, drawing, defaultDxfHost(), request, &notKept);
    EXPECT_EQ(narrow(notRead.list()), "1 LAYOUT page set-up (damaged)");
    EXPECT_EQ(narrow(notKept.list()), "1 PLOTSETTINGS (damaged)");

    const fs::path saved = env.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, &drawing.imageDefs, error)) << QString::fromStdWString(error).toStdString();
    int exitCode = -1;
    const std::vector<std::string> lines = runEzdxfScript(env.path(), kReadScript, saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    const std::string a3 = "| DWG To PDF.pc3 | ISO_A3_(420.00_x_297.00_MM) |  | margins 5.0 6.0 7.0 8.0 | paper 420.0 "
                           "297.0 | scale 1.0 50.0 0 0.02 | flags 11952 1 1 1 | style monochrome.ctb | shade 0 2 300";
    const std::vector<std::string> expected = {
        "layout Model |  " + a3,
        "layout Model limits (-10.0, -20.0) (400.0, 280.0) base (1.0, 2.0, 3.0) ucs (0.0, 1.0, 0.0) flags 1",
        // The program's own page set-up and limits.
        "layout Sheet |  | none_device |  |  | margins 0.0 0.0 0.0 0.0 | paper 0.0 0.0 | scale 1.0 1.0 16 1.0 | "
        "flags 688 0 0 5 | style  | shade None None None",
        "layout Sheet limits (0.0, 0.0) (12.0, 9.0) base (0.0, 0.0, 0.0) ucs (1.0, 0.0, 0.0) flags 1",
        "page setup A3 landscape | A3 landscape " + a3,
        "layer 0 plots with Normal",
        "layer Pens plots with Thick",
        "errors 0",
    };
    const std::set<std::string> got(lines.begin(), lines.end());
    for (const std::string& line : expected)
        EXPECT_TRUE(got.count(line)) << line << "\n" << testing::PrintToString(lines);
}

} // namespace
