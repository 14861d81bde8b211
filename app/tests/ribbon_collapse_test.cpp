// How ribbon panels make room as the window narrows: labels go before
// panels collapse, a panel collapses only where nothing less helps, and the
// panels with the layer tools only after all the others.
#include "dialog_fixture.h"
#include "ribbon.h"

#include <QComboBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using RibbonCollapse = DialogTest;

TEST_F(RibbonCollapse, PanelsCollapseAsLittleAsTheWidthAllowsLayerToolsLast)
{
    TarvexRibbon ribbon;
    QComboBox layerBox;
    QComboBox lineTypeBox;
    ribbon.build(&layerBox, &lineTypeBox, nullptr);

    for (const char* category : {"Home", "View"}) {
        SCOPED_TRACE(category);
        RibbonCategoryPage* page = ribbon.page(QString::fromLatin1(category));
        ASSERT_NE(page, nullptr);
        const QList<RibbonPanelWidget*> panels = page->panels();
        int full = 0;
        for (RibbonPanelWidget* panel : panels)
            full += panel->fullWidth() + 2;
        // The width with every ordinary panel collapsed where that helps.
        int ordinaryCollapsed = 0;
        for (RibbonPanelWidget* panel : panels)
            ordinaryCollapsed += (panel->collapsesLast() ? panel->compactWidth()
                                                         : std::min(panel->compactWidth(), panel->collapsedWidth())) + 2;
        int least = 0;
        for (RibbonPanelWidget* panel : panels)
            least += std::min(panel->compactWidth(), panel->collapsedWidth()) + 2;

        for (int width = full + 20; width >= 0; width -= 10) {
            SCOPED_TRACE(width);
            page->fitPanels(width);
            int shown = 0;
            for (RibbonPanelWidget* panel : panels)
                shown += panel->currentWidth() + 2;
            if (width >= least) {
                EXPECT_LE(shown, width);
            }
            for (RibbonPanelWidget* panel : panels) {
                SCOPED_TRACE(panel->caption().toStdString());
                if (width >= full) {
                    EXPECT_FALSE(panel->isCollapsed() || panel->isCompact());
                }
                if (panel->isCollapsed()) {
                    // Opened without labels it would not fit.
                    EXPECT_GT(shown - panel->collapsedWidth() + panel->compactWidth(), width);
                    // The layer tools go only when the others' going is not enough.
                    if (panel->collapsesLast()) {
                        EXPECT_GT(ordinaryCollapsed, width);
                    }
                }
                if (panel->isCompact()) {
                    EXPECT_GT(shown - panel->compactWidth() + panel->fullWidth(), width);
                }
                // What a panel shows is what its state says.
                EXPECT_EQ(panel->collapsedButton()->isVisibleTo(panel), panel->isCollapsed());
            }
        }
    }

    // The layer box's and "Layer Properties"' panels are the ones kept.
    QStringList kept;
    for (RibbonPanelWidget* panel : ribbon.page(QStringLiteral("Home"))->panels())
        if (panel->collapsesLast())
            kept << panel->caption();
    EXPECT_EQ(kept, (QStringList{"Layers", "Properties"}));
    EXPECT_TRUE(ribbon.panel(QStringLiteral("Home"), QStringLiteral("Properties"))->isAncestorOf(&layerBox));
}

TEST_F(RibbonCollapse, CompactPanelsHideTheSmallButtonsLabelsOnlyAndGiveThemBack)
{
    TarvexRibbon ribbon;
    ribbon.build(nullptr, nullptr, nullptr);
    RibbonPanelWidget* modify = ribbon.panel(QStringLiteral("Home"), QStringLiteral("Modify"));
    RibbonPanelWidget* draw = ribbon.panel(QStringLiteral("Home"), QStringLiteral("Draw"));
    ASSERT_NE(modify, nullptr);
    ASSERT_NE(draw, nullptr);
    EXPECT_LT(modify->compactWidth(), modify->fullWidth());
    auto* move = qobject_cast<QToolButton*>(ribbon.button(QStringLiteral("Home"), 32877));
    auto* line = qobject_cast<QToolButton*>(ribbon.button(QStringLiteral("Home"), 32813));
    auto* hatch = qobject_cast<QToolButton*>(ribbon.button(QStringLiteral("Home"), 32822));
    ASSERT_TRUE(move && line && hatch);

    draw->setCompact(true);
    modify->setCompact(true);
    EXPECT_EQ(move->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(hatch->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(line->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << "a large button keeps its label";
    EXPECT_FALSE(move->toolTip().isEmpty());
    // Collapsed, its drop-down shows every label.
    modify->setCollapsed(true);
    EXPECT_EQ(move->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    modify->setCollapsed(false);
    EXPECT_EQ(move->toolButtonStyle(), Qt::ToolButtonIconOnly);
    modify->setCompact(false);
    EXPECT_EQ(move->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

} // namespace
