// Which ribbon panels collapse as the window narrows: from the right, the
// panels with the layer tools only after all the others.
#include "dialog_fixture.h"
#include "ribbon.h"

#include <QComboBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using RibbonCollapse = DialogTest;

TEST_F(RibbonCollapse, LayerToolsStayOpenUntilEveryOtherPanelIsCollapsed)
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

        for (int width = full; width >= 0; width -= 10) {
            SCOPED_TRACE(width);
            page->fitPanels(width);
            bool laterOpen = false;    // an ordinary panel right of this one is open
            bool ordinaryOpen = false; // any ordinary panel is open
            for (auto it = panels.crbegin(); it != panels.crend(); ++it) {
                if ((*it)->collapsesLast())
                    continue;
                if ((*it)->isCollapsed()) {
                    EXPECT_FALSE(laterOpen) << (*it)->caption().toStdString() << " collapsed before a panel right of it";
                } else {
                    laterOpen = ordinaryOpen = true;
                }
            }
            for (RibbonPanelWidget* panel : panels) {
                if (panel->collapsesLast() && panel->isCollapsed()) {
                    EXPECT_FALSE(ordinaryOpen) << panel->caption().toStdString() << " collapsed first";
                }
                if (width == full) {
                    EXPECT_FALSE(panel->isCollapsed()) << panel->caption().toStdString();
                }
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

} // namespace
