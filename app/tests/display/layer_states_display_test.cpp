// Frozen and locked layers in the running program: a frozen layer's lines
// are not drawn, nothing on a frozen or locked layer is selected by a click,
// a window, Ctrl+A or a grip, and MOVE after Ctrl+A leaves the locked line
// where it was in the saved file.
#include "../app_fixture.h"
#include "ctrl_s_save.h"
#include "layer_line_records.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"

#include "app_state.h"
#include "child_frame.h"
#include "drawing_data.h"
#include "panes_command_window.h"
#include "settings_store.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// A line 100 long on each of a normal, a locked and a frozen layer, 20 apart.
std::string layerStatesDxf()
{
    // DXF alternates a group code line with a value line. In a layer record, flag bit 1 means
    // frozen and bit 4 locked, hence the 0, 4 and 1 passed here. The entities stand in the order
    // normal, locked, frozen, and the fixture's ids_ and the test rows index them by that order.
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n4\n" +
           layerRecord("0", 0) + layerRecord("normal", 0) + layerRecord("locked", 4) + layerRecord("frozen", 1) +
           "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + lineRecord("normal", 0, 0, 100, 0) +
           lineRecord("locked", 0, 20, 100, 20) + lineRecord("frozen", 0, 40, 100, 40) +
           "  0\nENDSEC\n  0\nEOF\n";
}

bool isYellow(QRgb p)
{
    // The limit on blue keeps white and grey pixels out of the count.
    return qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) < 90;
}

bool isGreen(QRgb p)
{
    // The limit on red keeps yellow (255, 255, 0) out, so no pixel counts as both colours.
    return qGreen(p) > 180 && qRed(p) < 90 && qBlue(p) < 90;
}

TEST(LayerStatesOnScreen, AFrozenLayersLinesAreNotDrawn)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    // Its yellow layer "construction" is frozen; its hatch is green.
    const std::filesystem::path sample = std::filesystem::path(TARVEX_TESTDATA_DIR) / "qcad" / "example01.dxf";
    FirstView first;
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, sample.string(), frame, first));
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    enterLine(frame, widget, QStringLiteral("ZOOM"));
    enterLine(frame, widget, QStringLiteral("E"));
    // A picture grabbed before the command has ended and the scene is redrawn could still show the
    // view from before the zoom.
    ASSERT_TRUE(waitFor([&] { return first.view->commandId == 0 && !first.view->sceneDirty; }));
    const QImage picture = widget->grabFramebuffer();
    int yellow = 0;
    int green = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            yellow += isYellow(picture.pixel(x, y));
            green += isGreen(picture.pixel(x, y));
        }
    // One yellow pixel is enough to fail. An empty picture would pass this check too, which is why
    // green is counted as well.
    EXPECT_EQ(yellow, 0);
    EXPECT_GT(green, 50); // the drawing is there
}

class LayerStatesSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        settings::writeInt("dynInput", 0);
        ASSERT_TRUE(shown_.open(run_, "states.dxf", layerStatesDxf()));
        // This view holds every point the tests point at: x from -5 to 105 and y from -5 to 45.
        shown_.zoomTo(-20, -40, 120, 80);
        mouse_ = std::make_unique<MouseOnScreen>(shown_.frame, shown_.widget, shown_.view);
        // Relies on the model keeping the file's entity order, so that ids_[1] is the locked line.
        for (int i = 0; i < 3; ++i)
            ids_[i] = shown_.child->drawing.model.entities[static_cast<std::size_t>(i)]->id;
    }

    std::set<int32_t> selected() const
    {
        const IdSet& ids = shown_.child->drawing.model.selection.ids();
        return {ids.begin(), ids.end()};
    }

    // Brings the view back to no selection and no open selection window. A window left open by one
    // way of selecting would take the next click as its second corner. The ASSERT leaves only this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void escape()
    {
        shown_.widget->setFocus(Qt::OtherFocusReason);
        pressKey(shown_.frame, Qt::Key_Escape);
        shown_.view->deselectAll();
        ASSERT_TRUE(waitFor([&] { return selected().empty() && !shown_.view->selectionWindowOpen; }));
    }

    // Members are destroyed in reverse order, so the mouse and the shown drawing go before the
    // running program.
    AppFixture run_;
    ShownDrawing shown_;
    std::unique_ptr<MouseOnScreen> mouse_;
    int32_t ids_[3] = {};
};

TEST_F(LayerStatesSelection, OnlyTheNormalLayersLineIsSelectedByClickWindowCtrlAOrGrip)
{
    enum Way { Click, Window, CtrlA, Grip };
    struct Row {
        int line; // 0 normal, 1 locked, 2 frozen
        const char* state;
        bool selected;
    };
    const Row rows[] = {{0, "normal", true}, {1, "locked", false}, {2, "frozen", false}};
    for (const Row& row : rows) {
        // Gives the line's height in the drawing: row 2, the frozen one, lies at y = 40.
        const double y = 20.0 * row.line;
        for (Way way : {Click, Window, CtrlA, Grip}) {
            // The way appears as its enum number: "locked 2" is Ctrl+A on the locked line.
            SCOPED_TRACE(std::string(row.state) + " " + std::to_string(way));
            ASSERT_NO_FATAL_FAILURE(escape());
            switch (way) {
            case Click:
                ASSERT_TRUE(mouse_->click(mouse_->pixelOf(50, y)));
                EXPECT_EQ(selected().count(ids_[row.line]), row.selected ? 1u : 0u);
                break;
            case Window:
                // The corners enclose the whole line and no neighbour: for the locked line, y runs
                // from 15 to 25.
                ASSERT_TRUE(mouse_->click(mouse_->pixelOf(-5, y - 5)));
                ASSERT_TRUE(mouse_->click(mouse_->pixelOf(105, y + 5)));
                EXPECT_EQ(selected().count(ids_[row.line]), row.selected ? 1u : 0u);
                break;
            case CtrlA:
                shown_.widget->setFocus(Qt::OtherFocusReason);
                pressKey(shown_.frame, Qt::Key_A, Qt::ControlModifier);
                // Ctrl+A selects the normal line in each row, so only this row's id is checked,
                // not the size of the selection.
                EXPECT_EQ(selected().count(ids_[row.line]), row.selected ? 1u : 0u);
                break;
            case Grip:
                // After Ctrl+A the line's end offers a grip only where it is selected.
                shown_.widget->setFocus(Qt::OtherFocusReason);
                pressKey(shown_.frame, Qt::Key_A, Qt::ControlModifier);
                mouse_->moveTo(mouse_->pixelOf(100, y) + QPoint(1, 1));
                // The wait ends as soon as a grip turns hot, so the long limit costs little where
                // one is expected. Where none may appear the full time is spent, so it is short.
                EXPECT_EQ(waitFor([&] { return appState().gripHot; }, row.selected ? 5000 : 500), row.selected);
                break;
            }
        }
    }
}

TEST_F(LayerStatesSelection, MoveAfterCtrlALeavesTheLockedAndFrozenLinesInPlace)
{
    CCustomEdit2& line = shown_.frame->commandDialog->model();
    const auto enter = [&](const char* text) { mouse_->enter(QString::fromLatin1(text)); };
    enter("MOVE");
    shown_.widget->setFocus(Qt::OtherFocusReason);
    pressKey(shown_.frame, Qt::Key_A, Qt::ControlModifier);
    // The empty entry ends the selection; the two points then move it by (10, 5).
    for (const char* text : {"", "0,0", "10,5"})
        enter(text);
    ASSERT_EQ(shown_.view->commandId, 0) << QString::fromStdWString(line.history).toStdString();
    // The count covers the locked line only, though the frozen one stays behind too.
    EXPECT_NE(line.history.find(L"1 object on a locked layer left out."), std::wstring::npos)
        << QString::fromStdWString(line.history).toStdString();

    saveWithCtrlS(run_, shown_.frame, shown_.widget, shown_.child->document());
    // Skipping only here lets the command and its message be checked even without ezdxf.
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "print(sorted('%s %g,%g flags %d' % (e.dxf.layer, e.dxf.start.x, e.dxf.start.y, "
                               "d.layers.get(e.dxf.layer).dxf.flags) for e in d.modelspace()))\n";
    // The normal line's start went from 0,0 to 10,5; the others keep their starts, and the layer
    // flags 1 and 4 survive the save.
    EXPECT_EQ(ezdxfPrints(script, run_.files.file("states.dxf")),
              "['frozen 0,40 flags 1', 'locked 0,20 flags 4', 'normal 10,5 flags 0']");
}

} // namespace
