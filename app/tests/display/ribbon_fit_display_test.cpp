// The Home ribbon at the window widths users work at: every panel open at
// 1600 pixels, as few collapsed as can be at 1280, a collapsed panel's
// drop-down on the screen, and the linetype box showing its whole name with
// a list as wide as its entries.
#include "../app_fixture.h"
#include "first_view.h"
#include "layer_combo.h"
#include "light_pixels.h"
#include "linetype_combo.h"
#include "main_frame.h"
#include "ribbon.h"
#include "wait_for.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class RibbonFitOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        const std::string path = run.files.file("empty.dxf");
        std::ofstream(path) << EmptyDxf;
        ASSERT_TRUE(run.start({QString::fromStdString(path)}));
        frame = run.app->mainFrame();
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
        frame->showNormal();
        home = frame->ribbonBar->page(QStringLiteral("Home"));
        ASSERT_NE(home, nullptr);
    }

    // Gives the main window this size and waits for the ribbon to lay out.
    bool showAtSize(int width, int height)
    {
        frame->resize(width, height);
        return waitFor([&] {
            QCoreApplication::processEvents();
            return frame->width() == width && home->width() > width - 100 && home->isVisible();
        });
    }

    // The panel a widget of the Home page sits in.
    RibbonPanelWidget* panelOf(QWidget* widget) const
    {
        for (RibbonPanelWidget* panel : home->panels())
            if (panel->isAncestorOf(widget))
                return panel;
        return nullptr;
    }

    AppFixture run;
    CMainFrame* frame = nullptr;
    FirstView shown;
    RibbonCategoryPage* home = nullptr;
};

TEST_F(RibbonFitOnScreen, HomePanelsAreOpenAt1600AndCollapseOnlyWhereNothingElseHelps)
{
    for (int width : {1600, 1280}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(showAtSize(width, 1000));
        int shownWidth = 0;
        for (RibbonPanelWidget* panel : home->panels()) {
            SCOPED_TRACE(panel->caption().toStdString());
            if (width == 1600) {
                EXPECT_FALSE(panel->isCollapsed());
            }
            // What is shown lies on the page, none of it under the next panel.
            EXPECT_LE(panel->geometry().right(), home->width());
            EXPECT_GE(panel->width(), panel->currentWidth() - 2);
            shownWidth += panel->currentWidth() + 2;
        }
        for (RibbonPanelWidget* panel : home->panels()) {
            SCOPED_TRACE(panel->caption().toStdString());
            // Opened without its labels, a collapsed panel would not fit.
            if (panel->isCollapsed()) {
                EXPECT_GT(shownWidth - panel->collapsedWidth() + panel->compactWidth(), home->width() - 4);
            }
            // A panel without its labels would not fit with them.
            if (panel->isCompact()) {
                EXPECT_GT(shownWidth - panel->compactWidth() + panel->fullWidth(), home->width() - 4);
            }
        }
        for (QWidget* combo : {static_cast<QWidget*>(frame->layerCombo), static_cast<QWidget*>(frame->lineTypeCombo)}) {
            RibbonPanelWidget* panel = panelOf(combo);
            ASSERT_NE(panel, nullptr);
            EXPECT_FALSE(panel->isCollapsed());
            EXPECT_TRUE(combo->isVisible());
            EXPECT_TRUE(frame->rect().contains(QRect(combo->mapTo(frame, QPoint(0, 0)), combo->size())));
        }
    }
}

TEST_F(RibbonFitOnScreen, CollapsedPanelsDropDownStaysOnTheScreen)
{
    // A narrow window (as narrow as the ribbon lets it be) at the screen's
    // right edge: the Properties panel is collapsed, and its drop-down would
    // run off to the right.
    const QRect screen = frame->screen()->availableGeometry();
    frame->resize(640, 600);
    frame->move(screen.right() + 1 - frame->frameGeometry().width(), screen.top());
    ASSERT_TRUE(waitFor([&] { return frame->frameGeometry().right() >= screen.right() - 1; }));
    RibbonPanelWidget* panel = panelOf(frame->lineTypeCombo);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitFor([&] { return panel->isCollapsed() && panel->collapsedButton()->isVisible(); }));

    QToolButton* button = panel->collapsedButton();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QWidget* popup = nullptr;
    ASSERT_TRUE(waitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return frame->lineTypeCombo->isVisible(); }));
    EXPECT_TRUE(screen.contains(popup->frameGeometry()))
        << popup->frameGeometry().x() << "," << popup->frameGeometry().y() << " " << popup->width() << "x"
        << popup->height() << " on " << screen.width() << "x" << screen.height();
    const QRect combo(frame->lineTypeCombo->mapToGlobal(QPoint(0, 0)), frame->lineTypeCombo->size());
    EXPECT_TRUE(screen.contains(combo));
    popup->close();
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

TEST_F(RibbonFitOnScreen, LinetypeBoxShowsItsWholeNameAndItsListFitsTheLongestEntry)
{
    ASSERT_TRUE(showAtSize(1280, 1000));
    CLTypeRibbonComboBox* box = frame->lineTypeCombo;
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(box->currentText().trimmed(), QStringLiteral("ByLayer"));

    // The name is the last run of light columns in the closed box: it is as
    // wide as the name's letters, not cut by the arrow.
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const QImage image = box->grab().toImage();
    const auto lightColumn = [&](int x) {
        for (int y = field.top(); y <= field.bottom(); ++y)
            if (isLight(image.pixel(x, y)))
                return true;
        return false;
    };
    int last = field.right();
    while (last > field.left() && !lightColumn(last))
        --last;
    // Letters stand less than four columns apart.
    int first = last;
    for (int dark = 0; dark < 4 && first - dark - 1 >= field.left();) {
        if (lightColumn(first - dark - 1)) {
            first -= dark + 1;
            dark = 0;
        } else {
            ++dark;
        }
    }
    const int nameWidth = box->fontMetrics().boundingRect(QStringLiteral("ByLayer")).width();
    EXPECT_GE(last - first + 1, nameWidth - 3) << "name drawn from " << first << " to " << last;
    EXPECT_LT(last, field.right() - 1);

    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
    int widest = 0;
    for (int row = 0; row < box->count(); ++row)
        widest = std::max(widest, list->sizeHintForIndex(list->model()->index(row, 0)).width());
    EXPECT_GT(widest, box->width()) << "no entry is wider than the box: the check proves nothing";
    EXPECT_GE(list->viewport()->width(), widest);
    const QRect shownList(list->mapToGlobal(QPoint(0, 0)), list->size());
    EXPECT_TRUE(frame->screen()->availableGeometry().contains(shownList));
    box->hidePopup();
}

} // namespace
