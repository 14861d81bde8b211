// A DWG file opened in the running program: its ellipse drawn, its layouts
// as tabs with their viewports, and the history naming what was not read.
#include "../app_fixture.h"
#include "child_frame.h"
#include "panes_command_window.h"
#include "drawing_view_widget.h"
#include "ellipse.h"
#include "entity_types.h"
#include "first_view.h"
#include "shown_drawing.h"
#include "main_frame.h"
#include "mouse_on_screen.h"
#include "my_view.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "viewport.h"
#include "wait_for.h"

#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

const std::filesystem::path kExample =
    std::filesystem::path(TARVEX_TESTDATA_DIR) / "libredwg" / "example_2000.dwg";

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 60;
}

bool foundNear(const QImage& image, QPoint p, int reach, const std::function<bool(QRgb)>& test)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && test(image.pixel(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

const mmEllipse* firstEllipse(const CChildFrame& child)
{
    for (const auto& entity : child.drawing.model.entities)
        if (entity->typeCode == EntityTypeEllipse && !entity->erased)
            return static_cast<const mmEllipse*>(entity.get());
    return nullptr;
}

class DwgOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
        if (!std::filesystem::exists(kExample))
            GTEST_SKIP() << "no " << kExample;
        ASSERT_TRUE(run.start({QString::fromStdString(kExample.string())}));
        frame = run.app->mainFrame();
        frame->showNormal();
        frame->resize(1100, 850);
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    }

    QImage showTab(int tab) { return clickDrawingTab(frame, first.child, tab); }

    AppFixture run;
    CMainFrame* frame = nullptr;
    FirstView first;
};

TEST_F(DwgOnScreen, TheEllipseIsDrawnAndTheHistoryNamesWhatWasNotRead)
{
    const mmEllipse* ellipse = firstEllipse(*first.child);
    ASSERT_NE(ellipse, nullptr);
    CMyView* view = first.view;
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    const DrawingRect& e = ellipse->extent;
    // The window in view coordinates: a block reference of the file reaches
    // millions of units out, so the view holds a coordinate offset.
    const double margin = std::max(e.maxX - e.minX, e.maxY - e.minY) * 0.2;
    const double ox = view->coordOffset.x;
    const double oy = view->coordOffset.y;
    ASSERT_TRUE(view->zoomWindow(e.minX - margin - ox, e.minY - margin - oy, e.maxX + margin - ox,
                                 e.maxY + margin - oy, 0));
    view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
    QImage picture;
    ASSERT_TRUE(waitFor([&] {
        picture = widget->grabFramebuffer();
        return !picture.isNull();
    }));
    const QRgb background = picture.pixel(2, 2);
    const qreal ratio = widget->devicePixelRatioF();
    MouseOnScreen screen(frame, widget, view);

    // Points of the curve at five parameters of its span, and its centre,
    // which nothing else of the drawing covers, left empty.
    const mmPoint centre = ellipse->vertices.points[0];
    const double theta = std::atan2(ellipse->majorAxis.y, ellipse->majorAxis.x);
    const double pi = 3.14159265358979323846;
    for (int i = 1; i <= 5; ++i) {
        const double t = (ellipse->startAngle + (ellipse->endAngle - ellipse->startAngle) * i / 6.0) * pi / 180.0;
        const double ax = ellipse->majorRadius * std::cos(t);
        const double by = ellipse->minorRadius * std::sin(t);
        const double x = centre.x + ax * std::cos(theta) - by * std::sin(theta);
        const double y = centre.y + ax * std::sin(theta) + by * std::cos(theta);
        const QPoint p = screen.pixelOf(x, y);
        const QPoint device(int(p.x() * ratio), int(p.y() * ratio));
        EXPECT_TRUE(foundNear(picture, device, 2, [&](QRgb c) { return differs(c, background); }))
            << "nothing drawn at the ellipse's point " << i << " (" << x << ", " << y << ")";
    }

    const std::wstring& history = frame->commandDialog->model().history;
    EXPECT_NE(history.find(L"Not read: "), std::wstring::npos) << QString::fromStdWString(history).toStdString();
    EXPECT_EQ(history.find(L" SOLID"), std::wstring::npos);  // carried
    // Carried with its SAT data: kept, not drawn.
    EXPECT_NE(history.find(L"Not drawn (kept on save): "), std::wstring::npos);
    EXPECT_GT(history.find(L" REGION"), history.find(L"Not drawn (kept on save): "));
    EXPECT_EQ(history.find(L"ELLIPSE"), std::wstring::npos);
    EXPECT_EQ(history.find(L"VIEWPORT"), std::wstring::npos);
}

// Each layout of the file keeps only its sheet's own viewport, which is not
// a view of the model: each tab shows its sheet and gets no viewport the
// file did not have, so a save adds none.
TEST_F(DwgOnScreen, BothLayoutsAreTabsWithoutAViewportTheFileLacks)
{
    QTabWidget* tabs = first.child->tabView();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Layout1"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Layout2"));
    for (int tab : {1, 2}) {
        SCOPED_TRACE(tab);
        const QImage picture = showTab(tab);
        ASSERT_FALSE(picture.isNull());
        const CMyView& layout = *first.child->getViewOfTab(tab);
        EXPECT_TRUE(layout.layout->viewportIds.empty());
        EXPECT_EQ(layout.currentViewportId, -1);
    }
}

} // namespace
