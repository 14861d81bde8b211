#pragma once

#include "ribbon_elements.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

class QAbstractButton;
class QAction;
class QCheckBox;
class QFrame;
class QMenu;
class QToolBar;
class QToolButton;
class RibbonPaintHooks;

// The tab row of the categories, painted through the visual style's hooks.
class RibbonTabBar : public QTabBar {
    Q_OBJECT
public:
    RibbonTabBar(RibbonPaintHooks*& hooks, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RibbonPaintHooks*& hooks_;
};

// One panel: its elements in a tool bar with the caption below. A narrow
// ribbon first shows a panel compact (its small buttons without their
// labels); a collapsed panel shows one button with the panel's picture that
// opens the elements, labels and all, as a drop-down kept on the screen.
class RibbonPanelWidget : public QWidget {
    Q_OBJECT
public:
    RibbonPanelWidget(const RibbonPanel& panel, RibbonPaintHooks*& hooks, QWidget* parent = nullptr);
    ~RibbonPanelWidget() override;

    QString caption() const { return caption_; }
    QString keyTips() const { return keyTips_; }
    QToolBar* toolBar() const { return toolBar_; }
    QToolButton* collapsedButton() const { return collapsedButton_; }
    bool isCollapsed() const { return collapsed_; }
    void setCollapsed(bool collapsed);
    bool isCompact() const { return compact_; }
    void setCompact(bool compact);
    // The panel holds layer tools, which collapse after every other panel.
    bool collapsesLast() const { return collapsesLast_; }
    void setCollapsesLast(bool last) { collapsesLast_ = last; }
    // The widths the panel needs: open with every label, compact, collapsed;
    // and in its present state.
    int fullWidth();
    int compactWidth();
    int collapsedWidth() const;
    int currentWidth();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showDropDown();
    void showLabels(bool shown);
    void measure();
    // The caption's width with a little air, so it is never cut short.
    int captionWidth() const;

    QString caption_;
    QString keyTips_;
    RibbonPaintHooks*& hooks_;
    QToolBar* toolBar_;
    QToolButton* collapsedButton_;
    // Keeps the caption's room below the bar; the panel paints the caption.
    QWidget* captionStrip_;
    QPointer<QFrame> dropDown_;
    bool collapsed_ = false;
    bool compact_ = false;
    bool collapsesLast_ = false;
    bool highlighted_ = false;
    // Measured once per font and style: 0 until then.
    int fullWidth_ = 0;
    int compactWidth_ = 0;
};

// A category's page: its panels in a row. When the page is too narrow for
// all of them, panels turn compact from the right, then collapse from the
// right, those with layer tools last; what room is left goes back to them.
class RibbonCategoryPage : public QWidget {
    Q_OBJECT
public:
    RibbonCategoryPage(const QString& name, QWidget* parent = nullptr);
    QString name() const { return name_; }
    QList<RibbonPanelWidget*> panels() const { return panels_; }
    void addPanel(RibbonPanelWidget* panel);
    // Makes the panels fit into width, collapsing as few as it can; the
    // layer tools are collapsed only when collapsing the others is not
    // enough.
    void fitPanels(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString name_;
    QList<RibbonPanelWidget*> panels_;
};

// The categories' tab widget, whose area the hooks paint.
class RibbonCategories : public QTabWidget {
    Q_OBJECT
public:
    RibbonCategories(RibbonPaintHooks*& hooks, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RibbonPaintHooks*& hooks_;
};

// A module's toolbar button: its command id, its 16 x 16 picture and the
// command's description as the tooltip.
struct RibbonModuleButton {
    int id = 0;
    QIcon icon;
    QString tooltip;
};

// The main frame's ribbon: the application button and the quick-access bar
// left of the tab row, the categories, and the Help and About buttons at the
// right. Every button, sub-item and check box of its own reports its command
// id through commandTriggered; none acts by itself. A module's buttons act
// through the actions addModuleCategory returns, as their ids are the
// module's and may clash with the frame's. The states the frame's update table
// computes are shown through setCommandEnabled and setCommandChecked.
class TarvexRibbon : public QWidget {
    Q_OBJECT
public:
    explicit TarvexRibbon(QWidget* parent = nullptr);

    // The visual style's hooks; null paints nothing of its own.
    void setPaintHooks(RibbonPaintHooks* hooks);

    // Builds the categories from the element table; the two combos fill
    // their slots (32772 and 32774), 165 pixels wide each. applicationMenu
    // becomes the application button's menu.
    void build(QWidget* layerCombo, QWidget* lineTypeCombo, QMenu* applicationMenu);

    RibbonCategories* categories() const { return categories_; }
    RibbonCategoryPage* page(const QString& category) const;
    RibbonPanelWidget* panel(const QString& category, const QString& name) const;
    QToolButton* applicationButton() const { return applicationButton_; }
    QToolBar* quickAccessBar() const { return quickAccess_; }
    QToolButton* helpButton() const { return helpButton_; }
    QToolButton* aboutButton() const { return aboutButton_; }

    // A category after the existing ones with one panel of the same name,
    // holding a small button without text per entry, in order. Returns the
    // buttons' actions in the same order.
    QList<QAction*> addModuleCategory(const QString& name, const QList<RibbonModuleButton>& buttons);

    // The button (or check box) of a command in a category; null when the
    // category has none.
    QAbstractButton* button(const QString& category, int id) const;
    // Every action of a command: buttons, sub-items, quick-access entries.
    QList<QAction*> actions(int id) const { return actions_.value(id); }
    QList<QCheckBox*> checkBoxes(int id) const { return checkBoxes_.value(id); }

    void setCommandEnabled(int id, bool enabled);
    void setCommandChecked(int id, bool checked);
    // The ids that show a state: the update table's rows.
    QList<int> commandIds() const;

signals:
    void commandTriggered(int id);

private:
    QAction* makeAction(int id, const QString& text, bool withIcon);
    QWidget* makeElement(const RibbonElement& element, RibbonPanelWidget& panel, QWidget* layerCombo,
                         QWidget* lineTypeCombo);
    void buildQuickAccess();
    void buildTabRowButtons();
    void installKeyTips();

    RibbonPaintHooks* hooks_ = nullptr;
    RibbonCategories* categories_;
    QToolButton* applicationButton_;
    QToolBar* quickAccess_;
    QToolButton* helpButton_ = nullptr;
    QToolButton* aboutButton_ = nullptr;
    QHash<int, QList<QAction*>> actions_;
    QHash<int, QList<QCheckBox*>> checkBoxes_;
    QHash<QString, QHash<int, QAbstractButton*>> buttons_;
};
