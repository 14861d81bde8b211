// Layer colours as the user sees them: the Layers dialog, opened by LAYER,
// names a standard colour, numbers the rest of the palette and gives a true
// colour its RGB, each beside a swatch of that colour; the ribbon's layer
// box paints the same swatches.
#include "layer_combo.h"
#include "layers_dialog.h"
#include "modal_dialog_watch.h"
#include "running_program.h"
#include "shown_drawing.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

struct LayerRow {
    const char* name;
    const char* groups; // colour groups of the LAYER record
    const char* shown;  // the dialog's Color text
    QRgb rgb;
};

const LayerRow Rows[] = {
    {"Red", " 62\n1\n", "Red", qRgb(255, 0, 0)},
    {"Orange", " 62\n30\n", "30", qRgb(255, 127, 0)},
    {"Dark", " 62\n250\n", "250", qRgb(51, 51, 51)},
    {"Teal", " 62\n3\n420\n706710\n", "10,200,150", qRgb(10, 200, 150)},
};

std::string dxfWithColouredLayers()
{
    std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n5\n"
                       "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n";
    for (const LayerRow& row : Rows)
        text += std::string("  0\nLAYER\n  2\n") + row.name + "\n 70\n0\n" + row.groups + "  6\nCONTINUOUS\n";
    return text + "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
}

int rowNamed(CExtListCtrl* list, const char* name)
{
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->item(row, CExtListCtrl::ColName)->text() == QLatin1String(name))
            return row;
    return -1;
}

TEST(LayerColoursOnScreen, DialogAndRibbonShowEachLayerColourByNameOrNumberWithItsSwatch)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "colours.dxf", dxfWithColouredLayers()));

    // What the dialog shows of each layer: its Color text and the colour in
    // the middle of the swatch at the cell's left.
    std::vector<QString> texts;
    std::vector<QRgb> swatches;
    ModalDialogWatch<CLayersDlg> watch([&](CLayersDlg* dialog) {
        CExtListCtrl* list = dialog->list();
        const QImage cells = list->viewport()->grab().toImage();
        for (const LayerRow& layer : Rows) {
            const int row = rowNamed(list, layer.name);
            const QRect cell = list->visualRect(list->model()->index(row, CExtListCtrl::ColColor));
            const QPoint swatch(cell.left() + 12, cell.center().y());
            texts.push_back(row < 0 ? QString() : list->item(row, CExtListCtrl::ColColor)->text());
            swatches.push_back(row < 0 ? 0 : cells.pixel(swatch * cells.devicePixelRatio()) & 0xFFFFFF);
        }
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    enterLine(shown.frame, shown.widget, QStringLiteral("LAYER"));
    ASSERT_TRUE(waitFor([&] { return watch.seen() && !QApplication::activeModalWidget(); }));
    ASSERT_EQ(texts.size(), std::size(Rows));
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        EXPECT_EQ(texts[i], QLatin1String(Rows[i].shown)) << Rows[i].name;
        EXPECT_EQ(swatches[i], Rows[i].rgb & 0xFFFFFF) << Rows[i].name;
    }

    // The ribbon's layer box, opened as a click opens it.
    CExtRibbonComboBox* combo = shown.frame->layerCombo;
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* popup = combo->view();
    ASSERT_TRUE(waitFor([&] { return popup->isVisible(); }));
    const QImage entries = popup->viewport()->grab().toImage();
    for (const LayerRow& layer : Rows) {
        const int row = combo->findText(QLatin1String(layer.name));
        ASSERT_GE(row, 0) << layer.name;
        const QRect entry = popup->visualRect(combo->model()->index(row, 0));
        const QPoint swatch(entry.left() + 7, entry.center().y());
        EXPECT_EQ(entries.pixel(swatch * entries.devicePixelRatio()) & 0xFFFFFF, layer.rgb & 0xFFFFFF) << layer.name;
    }
    combo->hidePopup();
}

} // namespace
