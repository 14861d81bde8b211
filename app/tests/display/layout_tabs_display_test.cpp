// Layout tabs in the running program: a file's layouts in its tab order,
// each viewport showing the model through the view the file stored, and a
// layout added from the ribbon showing the model in its viewport.
#include "../app_fixture.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "entity_types.h"
#include "first_view.h"
#include "shown_drawing.h"
#include "layout_paper.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "running_program.h"
#include "ribbon.h"
#include "screen_conversion.h"
#include "viewport.h"
#include "wait_for.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

std::string pairs(std::initializer_list<std::pair<int, std::string>> list)
{
    std::string text;
    for (const auto& [code, value] : list)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// Model space: a red circle of radius 20 about (5000, 3000) and a blue one of
// radius 10 about (-800, 400). Layout "Front", the active one but second in
// tab order, has two viewports: one 80 x 60 about (60, 60) on the sheet whose
// record groups show 60 units about the red circle's centre (1 mm a unit),
// one 60 x 60 about (150, 60) whose extended data alone shows 30 units about
// the blue one's (2 mm a unit). Layout "Cover", first in tab order, is empty.
std::string twoLayoutFile()
{
    std::string text = pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}});
    text += pairs({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {2, "0"},
                   {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}, {0, "ENDTAB"}, {0, "ENDSEC"}});
    text += pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "*Paper_Space"}, {330, "1B"}, {10, "0"},
                   {20, "0"}, {0, "ENDBLK"}, {0, "BLOCK"}, {2, "*Paper_Space0"}, {330, "3E"}, {10, "0"}, {20, "0"},
                   {0, "ENDBLK"}, {0, "ENDSEC"}});
    text += pairs({{0, "SECTION"}, {2, "ENTITIES"}});
    text += pairs({{0, "CIRCLE"}, {8, "0"}, {62, "1"}, {10, "5000"}, {20, "3000"}, {40, "20"}});
    text += pairs({{0, "CIRCLE"}, {8, "0"}, {62, "5"}, {10, "-800"}, {20, "400"}, {40, "10"}});
    text += pairs({{0, "VIEWPORT"}, {8, "0"}, {67, "1"}, {10, "148"}, {20, "105"}, {40, "300"}, {41, "200"},
                   {69, "1"}});
    text += pairs({{0, "VIEWPORT"}, {8, "0"}, {67, "1"}, {10, "60"}, {20, "60"}, {40, "80"}, {41, "60"}, {69, "2"},
                   {12, "5000"}, {22, "3000"}, {45, "60"}});
    text += pairs({{0, "VIEWPORT"}, {8, "0"}, {67, "1"}, {10, "150"}, {20, "60"}, {40, "60"}, {41, "60"}, {69, "3"},
                   {1001, "ACAD"}, {1000, "MVIEW"}, {1002, "{"}, {1070, "16"}, {1010, "0"}, {1020, "0"}, {1030, "0"},
                   {1010, "0"}, {1020, "0"}, {1030, "1"}, {1040, "0"}, {1040, "30"}, {1040, "-800"}, {1040, "400"},
                   {1040, "50"}, {1040, "0"}, {1040, "0"}, {1070, "0"}, {1002, "}"}});
    text += pairs({{0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"}});
    text += pairs({{0, "LAYOUT"}, {5, "A1"}, {100, "AcDbPlotSettings"}, {100, "AcDbLayout"}, {1, "Front"}, {71, "2"},
                   {330, "1B"}});
    text += pairs({{0, "LAYOUT"}, {5, "A2"}, {100, "AcDbPlotSettings"}, {100, "AcDbLayout"}, {1, "Cover"}, {71, "1"},
                   {330, "3E"}});
    return text + pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

// Model space only: the red circle about (5000, 3000).
std::string modelOnlyFile()
{
    return pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
                  {2, "ENTITIES"}, {0, "CIRCLE"}, {8, "0"}, {62, "1"}, {10, "5000"}, {20, "3000"}, {40, "20"},
                  {0, "ENDSEC"}, {0, "EOF"}});
}

bool isRed(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
}

bool isBlue(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 110 && qGreen(p) < 110;
}

bool isWhite(QRgb p)
{
    return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
}

bool foundNear(const QImage& image, QPoint p, int reach, const std::function<bool(QRgb)>& test)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && test(image.pixel(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

// The pixels of a rectangle of the picture that pass the test.
int countIn(const QImage& image, const QRect& rect, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.valid(x, y) && test(image.pixel(x, y)))
                ++n;
    return n;
}

// The pixel of a point of the sheet, in millimetres.
QPoint sheetPixel(const CMyView& layout, double x, double y)
{
    int px = 0, py = 0;
    worldToScreen(x, y, px, py, layout.paperTransform);
    return {px, py};
}

// The pixels inside a viewport's frame, the frame itself left out.
QRect insideFrame(const CMyView& layout, const mmViewport& viewport)
{
    const QPoint a = sheetPixel(layout, viewport.extent.minX, viewport.extent.minY);
    const QPoint b = sheetPixel(layout, viewport.extent.maxX, viewport.extent.maxY);
    return QRect(a, b).normalized().adjusted(4, 4, -4, -4);
}

const mmViewport* viewportOf(const CMyView& layout, int32_t id)
{
    const auto* entity = layout.layout ? FindEntity(*layout.layout, id) : nullptr;
    return entity && entity->typeCode == EntityTypeViewport ? static_cast<const mmViewport*>(entity) : nullptr;
}

int tabNamed(QTabWidget* tabs, const QString& name)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == name)
            return i;
    return -1;
}

class LayoutTabsOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
    }

    // Starts the program with the drawing and waits for its model view.
    void open(const std::string& path)
    {
        FirstView first;
        ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
        child = first.child;
    }

    QImage clickTab(int tab) { return clickDrawingTab(frame, child, tab); }
    QImage pictureOf(int tab) { return drawingTabPicture(child, tab); }

    AppFixture run;
    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
};

TEST_F(LayoutTabsOnScreen, AFilesLayoutsShowTheModelThroughTheirStoredViews)
{
    const std::string path = run.files.file("two_layouts.dxf");
    std::ofstream(path) << twoLayoutFile();
    ASSERT_NO_FATAL_FAILURE(open(path));
    QTabWidget* tabs = child->tabView();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Cover"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Front"));

    const QImage picture = clickTab(2);
    ASSERT_FALSE(picture.isNull());
    const CMyView& front = *child->getViewOfTab(2);
    ASSERT_EQ(front.layout->viewportIds.size(), 2u);
    // On the sheet: the red circle 20 mm about (60, 60), the blue one 20 mm
    // about (150, 60); each point inside its viewport's frame.
    struct Expected {
        double x, y;
        bool (*colour)(QRgb);
    };
    const Expected expected[] = {
        {80, 60, isRed}, {40, 60, isRed}, {60, 80, isRed}, {60, 40, isRed},
        {170, 60, isBlue}, {130, 60, isBlue}, {150, 80, isBlue}, {150, 40, isBlue},
    };
    for (const Expected& e : expected) {
        const QPoint p = sheetPixel(front, e.x, e.y);
        EXPECT_TRUE(foundNear(picture, p, 2, e.colour)) << "sheet " << e.x << "," << e.y << " at pixel " << p.x()
                                                         << "," << p.y();
    }

    // The empty layout of the file gets no viewport it did not have.
    EXPECT_TRUE(child->getViewOfTab(1)->layout->viewportIds.empty());
}

TEST_F(LayoutTabsOnScreen, EachOfTheFourViewportsOfVP4ShowsContent)
{
    const std::filesystem::path path = std::filesystem::path(TARVEX_TESTDATA_DIR) / "ezdxf" / "VP4.dxf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    ASSERT_NO_FATAL_FAILURE(open(path.string()));
    QTabWidget* tabs = child->tabView();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Layout1"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Layout2"));

    const QImage picture = clickTab(1);
    ASSERT_FALSE(picture.isNull());
    const CMyView& layout = *child->getViewOfTab(1);
    ASSERT_EQ(layout.layout->viewportIds.size(), 4u);
    for (int32_t id : layout.layout->viewportIds) {
        const mmViewport* viewport = viewportOf(layout, id);
        ASSERT_NE(viewport, nullptr);
        const QRect inside = insideFrame(layout, *viewport);
        const int drawn = countIn(picture, inside, [](QRgb p) { return !isWhite(p); });
        EXPECT_GT(drawn, 20) << "viewport " << id << " at " << inside.x() << "," << inside.y() << " "
                             << inside.width() << "x" << inside.height();
    }
}

TEST_F(LayoutTabsOnScreen, AddLayoutShowsTheModelInItsViewport)
{
    const std::string path = run.files.file("circle.dxf");
    std::ofstream(path) << modelOnlyFile();
    ASSERT_NO_FATAL_FAILURE(open(path));
    QTabWidget* tabs = child->tabView();
    ASSERT_EQ(tabs->count(), 2);

    // The ribbon's View category, then its Add Layout button, as a user
    // clicks them.
    QTabBar* categories = frame->ribbonBar->categories()->tabBar();
    int view = -1;
    for (int i = 0; i < categories->count(); ++i)
        if (categories->tabText(i) == QStringLiteral("View"))
            view = i;
    ASSERT_GE(view, 0);
    QTest::mouseClick(categories, Qt::LeftButton, Qt::NoModifier, categories->tabRect(view).center());
    auto* add = qobject_cast<QToolButton*>(frame->ribbonBar->button("View", 32927));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(waitFor([&] { return add->isVisible(); }));
    // The command asks for the new layout's page set-up; the user confirms it.
    QTimer confirm;
    QObject::connect(&confirm, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    confirm.start(200);
    QTest::mouseClick(add, Qt::LeftButton, Qt::NoModifier, QPoint(add->width() / 3, add->height() / 2));
    confirm.stop();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Layout2"));

    const QImage picture = pictureOf(2);
    ASSERT_FALSE(picture.isNull());
    const CMyView& added = *child->getViewOfTab(2);
    ASSERT_EQ(added.layout->viewportIds.size(), 1u);
    const mmViewport* viewport = viewportOf(added, added.layout->viewportIds.front());
    ASSERT_NE(viewport, nullptr);
    // Like Layout1 of a new drawing: the frame from 10 % to 90 % of the sheet.
    const double sheetWidth = added.paperFrameWidth / added.pixelsPerMm;
    EXPECT_NEAR(viewport->extent.minX, sheetWidth * 0.1, 1e-6);
    EXPECT_NEAR(viewport->extent.maxX, sheetWidth * 0.9, 1e-6);
    // Its frame is drawn, and the model's circle inside it.
    const QRect inside = insideFrame(added, *viewport);
    const QPoint corner = sheetPixel(added, viewport->extent.minX, viewport->extent.maxY);
    EXPECT_TRUE(foundNear(picture, corner, 2, [](QRgb p) { return !isWhite(p); })) << "no frame at the corner";
    EXPECT_GT(countIn(picture, inside, isRed), 20) << "no circle in the viewport";
    // It keeps the view about the centre of what the Model tab shows, to
    // the last digits, not to the nearest pixel.
    double shown[4];
    child->getViewOfTab(0)->getVisibleWorldRect(shown);
    const DrawingRect& kept = viewport->viewWindow;
    const double tolerance = 1e-9 * (shown[3] - shown[1]);
    EXPECT_NEAR((kept.minX + kept.maxX) / 2.0, (shown[0] + shown[2]) / 2.0, tolerance);
    EXPECT_NEAR((kept.minY + kept.maxY) / 2.0, (shown[1] + shown[3]) / 2.0, tolerance);
}

// The whole sheet of a layout on screen, in window pixels (y down).
QRect sheetOnScreen(const CMyView& layout)
{
    const DrawingRect sheet = sheetRect(layout);
    return QRect(sheetPixel(layout, sheet.minX, sheet.maxY), sheetPixel(layout, sheet.maxX, sheet.minY)).normalized();
}

// A real layout shows its own sheet (flange's A4, turned to landscape in
// its plot settings) with every viewport of the file, the 2:1 detail at
// (240, 155) among them, showing the model inside its frame.
TEST_F(LayoutTabsOnScreen, ARealLayoutShowsItsOwnSheetWithEveryViewport)
{
    const std::filesystem::path path = std::filesystem::path(TARVEX_TESTDATA_DIR) / "qcad" / "flange.dxf";
    ASSERT_NO_FATAL_FAILURE(open(path.string()));
    const int tab = tabNamed(child->tabView(), QStringLiteral("Layout"));
    ASSERT_GE(tab, 1);
    const QImage picture = clickTab(tab);
    ASSERT_FALSE(picture.isNull());
    const CMyView& layout = *child->getViewOfTab(tab);
    const QRect sheet = sheetOnScreen(layout);
    EXPECT_GT(sheet.width(), sheet.height());
    EXPECT_NEAR(sheetRect(layout).maxX - sheetRect(layout).minX, 297.0, 1.0);
    EXPECT_TRUE(picture.rect().contains(sheet)) << "the sheet runs off the window";
    ASSERT_EQ(layout.layout->viewportIds.size(), 3u);
    bool detailSeen = false;
    for (int32_t id : layout.layout->viewportIds) {
        const mmViewport* viewport = viewportOf(layout, id);
        ASSERT_NE(viewport, nullptr);
        detailSeen |= std::abs((viewport->extent.minX + viewport->extent.maxX) / 2 - 240.0) < 0.01;
        const QRect inside = insideFrame(layout, *viewport);
        EXPECT_TRUE(sheet.contains(inside)) << "viewport " << id;
        const int drawn = countIn(picture, inside, [](QRgb p) { return !isWhite(p); });
        EXPECT_GT(drawn, 20) << "viewport " << id;
    }
    EXPECT_TRUE(detailSeen);
}

// The inch layout's 8.4 x 6.4 inch viewport stands at its size on the 11
// inch sheet.
TEST_F(LayoutTabsOnScreen, AnInchLayoutsViewportHasItsSizeOnTheSheet)
{
    const std::filesystem::path path =
        std::filesystem::path(TARVEX_TESTDATA_DIR) / "csharp-dwg-lib" / "sample_AC1015_ascii.dxf";
    ASSERT_NO_FATAL_FAILURE(open(path.string()));
    const int tab = tabNamed(child->tabView(), QStringLiteral("Layout1"));
    ASSERT_GE(tab, 1);
    clickTab(tab);
    const CMyView& layout = *child->getViewOfTab(tab);
    ASSERT_EQ(layout.layout->viewportIds.size(), 1u);
    const mmViewport* viewport = viewportOf(layout, layout.layout->viewportIds[0]);
    ASSERT_NE(viewport, nullptr);
    const QRect frame = QRect(sheetPixel(layout, viewport->extent.minX, viewport->extent.maxY),
                              sheetPixel(layout, viewport->extent.maxX, viewport->extent.minY))
                            .normalized();
    const QRect sheet = sheetOnScreen(layout);
    EXPECT_NEAR(double(frame.width()) / sheet.width(), 8.4 / 11.0, 0.02);
    EXPECT_NEAR(double(frame.height()) / sheet.height(), 6.4 / 8.5, 0.02);
}

// ZOOM E in paper space shows the whole 34 x 22 inch sheet, filling the
// view in one direction.
TEST_F(LayoutTabsOnScreen, ZoomExtentsInPaperSpaceFillsTheViewWithTheSheet)
{
    const std::filesystem::path path = std::filesystem::path(TARVEX_TESTDATA_DIR) / "ezdxf" / "viewports.dxf";
    ASSERT_NO_FATAL_FAILURE(open(path.string()));
    const int tab = tabNamed(child->tabView(), QStringLiteral("Layout1"));
    ASSERT_GE(tab, 1);
    clickTab(tab);
    CMyView& layout = *child->getViewOfTab(tab);
    QWidget* widget = child->widgetOfView(&layout);
    ASSERT_NE(widget, nullptr);
    enterLine(frame, widget, QStringLiteral("ZOOM"));
    enterLine(frame, widget, QStringLiteral("E"));
    const QImage picture = drawingTabPicture(child, tab);
    const QRect sheet = sheetOnScreen(layout);
    EXPECT_NEAR(sheetRect(layout).maxX - sheetRect(layout).minX, 34.0, 0.2);
    EXPECT_TRUE(picture.rect().contains(sheet));
    // 50 pixels clear of the window's edges on its tighter side.
    EXPECT_TRUE(std::abs(sheet.width() - (picture.width() - 100)) <= 2 ||
                std::abs(sheet.height() - (picture.height() - 100)) <= 2)
        << sheet.width() << " x " << sheet.height() << " in " << picture.width() << " x " << picture.height();
}

} // namespace
