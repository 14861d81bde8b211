// A layer frozen in one layout viewport, with the real mouse: working in
// model space through that viewport, the hover, a click and a crossing
// window find nothing on that layer (nor a block's line on it, nor a
// reference whose block is all on it), while the
// viewport beside it, which freezes nothing, finds them. The model lies at
// site coordinates.
#include "a3_sheet_drawing.h"
#include "entity_types.h"
#include "first_view.h"
#include "mouse_on_screen.h"
#include "my_view.h"
#include "running_program.h"
#include "screen_conversion.h"
#include "shown_drawing.h"

#include <QCursor>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

constexpr double Site = 1e6;

// Model, from the site's corner: a line on "L" at y 30, one on "K" at y 50,
// an INSERT on "K" at y 70 of a block whose line on "L" lies there and whose
// layer "0" line lies 15 above; an INSERT on "K" at y 10 of a block whose
// only line is on "L"; each runs x 10..90. Layout "Sheet" (297 x
// 210 mm): two frames of 120 x 150 mm centred at (75, 105) and (222, 105),
// each showing 120 units of height about (50, 55); the left one freezes "L".
const char* const TwoViewportsScript =
    "import ezdxf, sys\n"
    "S = 1e6\n"
    "doc = ezdxf.new('R2000', units=4)\n"
    "doc.header[chr(36) + 'MEASUREMENT'] = 1\n"
    "doc.layers.add('L')\n"
    "doc.layers.add('K')\n"
    "wall = doc.blocks.new('Wall')\n"
    "wall.add_line((0, 0), (80, 0), dxfattribs={'layer': 'L'})\n"
    "wall.add_line((0, 15), (80, 15), dxfattribs={'layer': '0'})\n"
    "doc.blocks.new('Desk').add_line((0, 0), (80, 0), dxfattribs={'layer': 'L'})\n"
    "msp = doc.modelspace()\n"
    "msp.add_blockref('Desk', (S + 10, S + 10), dxfattribs={'layer': 'K'})\n"
    "msp.add_line((S + 10, S + 30), (S + 90, S + 30), dxfattribs={'layer': 'L'})\n"
    "msp.add_line((S + 10, S + 50), (S + 90, S + 50), dxfattribs={'layer': 'K'})\n"
    "msp.add_blockref('Wall', (S + 10, S + 70), dxfattribs={'layer': 'K'})\n"
    "sheet = doc.layouts.new('Sheet')\n"
    "sheet.page_setup(size=(297, 210), margins=(0, 0, 0, 0), units='mm')\n"
    "left = sheet.add_viewport(center=(75, 105), size=(120, 150), view_center_point=(S + 50, S + 55),"
    " view_height=120)\n"
    "left.frozen_layers = ['L']\n"
    "sheet.add_viewport(center=(222, 105), size=(120, 150), view_center_point=(S + 50, S + 55), view_height=120)\n"
    "doc.saveas(sys.argv[1])\n"
    "print('written')";

class ViewportFrozenPick : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TARVEX_HAVE_EZDXF)
            GTEST_SKIP() << "ezdxf is missing";
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        const std::string path = run.files.file("frozen_pick.dxf");
        ASSERT_EQ(ezdxfPrints(TwoViewportsScript, path), "written");
        FirstView first;
        ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
        child = first.child;
        QCursor::setPos(frame->mapToGlobal(QPoint(2, 2)));
        tab = tabNamed(child, QStringLiteral("Sheet"));
        ASSERT_GT(tab, 0);
        ASSERT_FALSE(clickDrawingTab(frame, child, tab).isNull());
        sheet = child->getViewOfTab(tab);
        ASSERT_NE(sheet, nullptr);
        widget = qobject_cast<DrawingViewWidget*>(child->widgetOfView(sheet));
        ASSERT_NE(widget, nullptr);
        mouse = std::make_unique<MouseOnScreen>(frame, widget, sheet);
        findEntities();
    }

    void findEntities()
    {
        const int32_t layerL = sheet->drawing->findLayerIdByName(L"L");
        const int32_t layerK = sheet->drawing->findLayerIdByName(L"K");
        for (const EntityPtr& entity : sheet->drawing->model.entities) {
            if (entity->typeCode == EntityTypeBlockRef)
                (entity->vertices[0].y > Site + 40 ? reference : desk) = entity->id;
            else if (entity->layerId == layerL)
                lineL = entity->id;
            else if (entity->layerId == layerK)
                lineK = entity->id;
        }
        ASSERT_GE(lineL, 0);
        ASSERT_GE(lineK, 0);
        ASSERT_GE(reference, 0);
        ASSERT_GE(desk, 0);
    }

    // A sheet point (millimetres) as a widget point.
    QPoint onSheet(double x, double y) const
    {
        int px = 0, py = 0;
        worldToScreen(x, y, px, py, sheet->paperTransform);
        const qreal ratio = widget->devicePixelRatioF();
        return QPoint(static_cast<int>(px / ratio), static_cast<int>(py / ratio));
    }

    // A model point from the site's corner, two pixels off, as a widget point.
    QPoint onModel(double x, double y) const { return mouse->pixelOf(Site + x, Site + y) + QPoint(2, -1); }

    // A double click into the frame centred at (x, 105) on the sheet, from
    // paper space, and the scene drawn through it.
    void workThrough(double frameCentreX)
    {
        ASSERT_TRUE(sheet->paperSpaceActive);
        ASSERT_TRUE(mouse->doubleClick(onSheet(frameCentreX, 105.0)));
        ASSERT_TRUE(waitFor([&] { return !sheet->paperSpaceActive; }));
        ASSERT_FALSE(drawingTabPicture(child, tab).isNull());
    }

    // A double click on the sheet clear of both frames.
    void backToPaper()
    {
        ASSERT_TRUE(mouse->doubleClick(onSheet(148.0, 195.0)));
        ASSERT_TRUE(waitFor([&] { return sheet->paperSpaceActive; }));
    }

    std::set<int32_t> selected() const
    {
        const IdSet& ids = sheet->drawing->model.selection.ids();
        return {ids.begin(), ids.end()};
    }

    void clearSelection()
    {
        pressKey(frame, Qt::Key_Escape);
        ASSERT_TRUE(selected().empty());
    }

    // The hover timer's pick at a model point: the entity, or -1 when none
    // shows up within a few hover periods. The pointer rests between the
    // lines first, so that no earlier hover is left.
    int32_t hoverAt(double x, double y)
    {
        if (!mouse->moveTo(onModel(50, 40)) || !waitFor([&] { return sheet->hoverId < 0; }, 3000))
            return -2;
        if (!mouse->moveTo(onModel(x, y)))
            return -2;
        waitFor([&] { return sheet->hoverId >= 0; }, 1000);
        return sheet->hoverId;
    }

    struct Expected {
        std::set<int32_t> lineL, blockLineL, desk, crossing;
    };

    // The hover, clicks and a crossing window through the viewport worked in.
    void expectFound(const Expected& expected, const char* through)
    {
        EXPECT_EQ(hoverAt(50, 50), lineK) << through << ": hover on the line on K";
        const int32_t onL = hoverAt(50, 30);
        EXPECT_EQ(onL, expected.lineL.empty() ? -1 : lineL) << through << ": hover on the line on L";

        ASSERT_TRUE(mouse->click(onModel(50, 50)));
        EXPECT_EQ(selected(), std::set<int32_t>{lineK}) << through << ": a click on the line on K";
        ASSERT_NO_FATAL_FAILURE(clearSelection());
        ASSERT_TRUE(mouse->click(onModel(50, 30)));
        EXPECT_EQ(selected(), expected.lineL) << through << ": a click on the line on L";
        sheet->selectionWindowOpen = false; // a click on nothing opened a window
        ASSERT_NO_FATAL_FAILURE(clearSelection());
        ASSERT_TRUE(mouse->click(onModel(50, 70)));
        EXPECT_EQ(selected(), expected.blockLineL) << through << ": a click on the block's line on L";
        sheet->selectionWindowOpen = false;
        ASSERT_NO_FATAL_FAILURE(clearSelection());
        ASSERT_TRUE(mouse->click(onModel(50, 10)));
        EXPECT_EQ(selected(), expected.desk) << through << ": a click on the block all on L";
        sheet->selectionWindowOpen = false;
        ASSERT_NO_FATAL_FAILURE(clearSelection());

        // Right to left across the line on L and the block's line on L only.
        ASSERT_TRUE(mouse->click(onModel(60, 78)));
        ASSERT_TRUE(sheet->selectionWindowOpen) << through;
        ASSERT_TRUE(mouse->click(onModel(40, 62)));
        ASSERT_FALSE(sheet->selectionWindowOpen) << through;
        ASSERT_TRUE(mouse->click(onModel(60, 38)));
        ASSERT_TRUE(sheet->selectionWindowOpen) << through;
        ASSERT_TRUE(mouse->click(onModel(40, 22)));
        EXPECT_EQ(selected(), expected.crossing) << through << ": crossing windows over what lies on L";
        ASSERT_NO_FATAL_FAILURE(clearSelection());
    }

    AppFixture run;
    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    CMyView* sheet = nullptr;
    DrawingViewWidget* widget = nullptr;
    std::unique_ptr<MouseOnScreen> mouse;
    int tab = -1;
    int32_t lineL = -1, lineK = -1, reference = -1, desk = -1;
};

TEST_F(ViewportFrozenPick, TheMouseFindsALayerFrozenInAViewportThroughTheOtherOnly)
{
    ASSERT_NO_FATAL_FAILURE(workThrough(75.0));
    ASSERT_NO_FATAL_FAILURE(expectFound({{}, {}, {}, {}}, "the freezing viewport"));
    ASSERT_NO_FATAL_FAILURE(backToPaper());
    ASSERT_NO_FATAL_FAILURE(workThrough(222.0));
    ASSERT_NO_FATAL_FAILURE(
        expectFound({{lineL}, {reference}, {desk}, {lineL, reference}}, "the viewport that freezes nothing"));
}

} // namespace
