/*
 * Builds the ribbon out of the category, panel and element tables and fits it to the window's
 * width. build makes a page per category, panels on it and a control per shown element, then the
 * corner buttons and key tips. The actions and check boxes made from the tables are kept by
 * command id, so enabling or checking a command reaches each copy; a trigger leaves as
 * commandTriggered. A resized page measures its panels and picks full, compact or collapsed for
 * each. The painting widgets share the ribbon's hooks pointer and use Qt's painting while it is
 * null.
 */
#include "ribbon.h"

#include "ribbon_icons.h"
#include "visual_style.h"

#include <QAction>
#include <QCheckBox>
#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

constexpr int ComboWidth = 165;

// The layer box, "Layer Properties" and the current-layer button: a user
// reaches for them between commands all the time, so their panels stay open
// longest.
bool isLayerTool(int id)
{
    return id == 32772 || id == 32780 || id == 32781;
}
constexpr int SmallRows = 3; // small elements stack three to a column
constexpr int PanelGap = 2;  // the page's spacing between panels

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The tooltip of a command: its name (the string resource's, else the button
// text) over its description when it has one.
QString tooltipFor(int id, const QString& text)
{
    const CommandStrings strings = commandStrings(id);
    const QString name = strings.tooltip.empty() ? text : QString::fromStdWString(strings.tooltip);
    const QString description = QString::fromStdWString(strings.description).trimmed();
    if (description.isEmpty() || description == name)
        return name;
    return name.isEmpty() ? description : name + QLatin1Char('\n') + description;
}

// A large button's label on two lines, broken at the space nearest its
// middle, so the button is no wider than its picture needs.
QString twoLines(const QString& label)
{
    // Spaces are compared by their distance from half the length, and a tie keeps the earlier one.
    // "Save As Copy" has 12 characters and spaces at 4 and 7; 7 is nearer to 6, so it becomes
    // "Save As" over "Copy". A label without a space stays on one line.
    int best = -1;
    for (int i = label.indexOf(QLatin1Char(' ')); i >= 0; i = label.indexOf(QLatin1Char(' '), i + 1))
        if (best < 0 || std::abs(i - label.size() / 2) < std::abs(best - label.size() / 2))
            best = i;
    if (best < 0)
        return label;
    return label.left(best) + QLatin1Char('\n') + label.mid(best + 1);
}

QToolButton* makeToolButton(QAction* action, bool large, bool withImage, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    // The default action supplies the text, icon, tooltip and the enabled and checked state, and a
    // click triggers it. A state set on the action therefore shows on the button without further
    // code.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    if (!withImage)
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else if (large)
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    else
        button->setToolButtonStyle(action->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    if (large)
        button->setMinimumWidth(48);
    return button;
}

// A column for small elements within a panel.
QWidget* newColumn(QWidget* parent)
{
    // A column is one widget to the tool bar. showLabels tells small buttons from large ones by
    // this extra parent, so a small button must not be put straight into the bar.
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    return column;
}

} // namespace

// ---- Tab row ----------------------------------------------------------------

RibbonTabBar::RibbonTabBar(RibbonPaintHooks*& hooks, QWidget* parent) : QTabBar(parent), hooks_(hooks)
{
    setDrawBase(false);
    setExpanding(false);
}

void RibbonTabBar::paintEvent(QPaintEvent* event)
{
    if (!hooks_) {
        QTabBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The row is drawn first, since the tabs lie on it; its return value is the text colour for a
    // tab whose own call gives none.
    const QColor rowText = hooks_->drawTabsFrame(painter, rect());
    for (int i = 0; i < count(); ++i) {
        RibbonPaintHooks::TabState state;
        state.active = i == currentIndex();
        state.highlighted = tabRect(i).contains(mapFromGlobal(QCursor::pos())) && underMouse();
        state.focused = hasFocus() && state.active;
        const QRect tab = tabRect(i);
        QColor text = hooks_->drawCategoryTab(painter, tab, state);
        if (!text.isValid())
            text = rowText;
        painter.setPen(text);
        painter.drawText(tab, Qt::AlignCenter, tabText(i));
    }
}

// ---- Panels -----------------------------------------------------------------

RibbonPanelWidget::RibbonPanelWidget(const RibbonPanel& panel, RibbonPaintHooks*& hooks, QWidget* parent)
    : QWidget(parent), caption_(fromUtf8(panel.name)), keyTips_(fromUtf8(panel.keyTips)), hooks_(hooks),
      toolBar_(new QToolBar(this)), collapsedButton_(new QToolButton(this)), captionStrip_(new QWidget(this))
{
    setObjectName(caption_);
    toolBar_->setIconSize(QSize(32, 32));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"));
    // Every panel of a page as tall as the tallest, captions in one line.
    toolBar_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The button stands in for the bar and the caption while the panel is collapsed. The panel
    // shows one or the other, so both take the same stretch in the layout.
    collapsedButton_->setText(caption_);
    collapsedButton_->setIcon(ribbonPanelIcon(panel.icon));
    collapsedButton_->setIconSize(QSize(16, 16));
    collapsedButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    collapsedButton_->setAutoRaise(true);
    collapsedButton_->hide();
    connect(collapsedButton_, &QToolButton::clicked, this, &RibbonPanelWidget::showDropDown);
    // The strip is an empty widget that only holds room; paintEvent draws the caption at its
    // geometry.
    captionStrip_->setFixedHeight(fontMetrics().height() + 4);
    captionStrip_->setMinimumWidth(captionWidth());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 1);
    layout->setSpacing(0);
    layout->addWidget(toolBar_, 1);
    layout->addWidget(collapsedButton_, 1);
    layout->addWidget(captionStrip_);
}

RibbonPanelWidget::~RibbonPanelWidget()
{
    // An open drop-down holds the bar; the window is going, so the bar goes
    // with the drop-down instead of coming home.
    if (dropDown_) {
        // Deleting the popup would otherwise run the destroyed handler of showDropDown, which puts
        // the bar into this panel while the panel itself is being torn down.
        QObject::disconnect(dropDown_, nullptr, this, nullptr);
        delete dropDown_;
    }
}

void RibbonPanelWidget::showLabels(bool shown)
{
    QList<QWidget*> columns;
    for (QToolButton* button : toolBar_->findChildren<QToolButton*>()) {
        // Only the small buttons stacked in columns have labels to spare.
        QWidget* column = button->parentWidget();
        if (column == toolBar_ || button->text().isEmpty() || button->icon().isNull() ||
            button->toolButtonStyle() == Qt::ToolButtonTextOnly)
            continue;
        button->setToolButtonStyle(shown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        if (!columns.contains(column))
            columns.append(column);
    }
    for (QWidget* column : columns) {
        // Layouts cache their size hints. They are renewed from the columns outward so that
        // measure can read the bar's new hint at once, without waiting for the event loop.
        column->layout()->invalidate();
        column->updateGeometry();
    }
    toolBar_->layout()->invalidate();
    toolBar_->updateGeometry();
}

// Takes both widths by really switching the labels off and on, and ends with the state that
// collapsed_ and compact_ ask for, so the panel looks as before. A collapsed panel keeps its
// labels, since they belong to the drop-down.
void RibbonPanelWidget::measure()
{
    // Style sheets and fonts take hold when the widgets are polished.
    ensurePolished();
    captionStrip_->setMinimumWidth(captionWidth());
    const auto width = [this] { return std::max(toolBar_->sizeHint().width(), captionWidth()) + 8; };
    showLabels(false);
    compactWidth_ = width();
    showLabels(true);
    fullWidth_ = width();
    showLabels(collapsed_ || !compact_);
}

int RibbonPanelWidget::captionWidth() const
{
    return fontMetrics().horizontalAdvance(caption_) + 6;
}

int RibbonPanelWidget::fullWidth()
{
    // 0 means not measured yet. A real width cannot be 0, since the caption's allowance of 6 and
    // the margin of 8 already make 14.
    if (fullWidth_ == 0)
        measure();
    return fullWidth_;
}

int RibbonPanelWidget::compactWidth()
{
    if (compactWidth_ == 0)
        measure();
    return compactWidth_;
}

int RibbonPanelWidget::collapsedWidth() const
{
    return collapsedButton_->sizeHint().width() + 8;
}

int RibbonPanelWidget::currentWidth()
{
    if (collapsed_)
        return collapsedWidth();
    return compact_ ? compactWidth() : fullWidth();
}

void RibbonPanelWidget::setCompact(bool compact)
{
    if (compact == compact_)
        return;
    // Recorded even while collapsed, so that setCollapsed(false) can bring back the right labels
    // later.
    compact_ = compact;
    // A collapsed panel's drop-down keeps every label.
    if (collapsed_)
        return;
    showLabels(!compact);
    setMinimumWidth(currentWidth());
    updateGeometry();
}

void RibbonPanelWidget::setCollapsed(bool collapsed)
{
    if (collapsed == collapsed_)
        return;
    collapsed_ = collapsed;
    if (collapsed) {
        toolBar_->hide();
        captionStrip_->hide();
        // The open panel's minimum would keep the collapsed one as wide as before.
        setMinimumWidth(0);
        showLabels(true);
        collapsedButton_->show();
    } else {
        captionStrip_->show();
        collapsedButton_->hide();
        // Back from a drop-down: the bar lives in the panel again.
        if (toolBar_->parentWidget() != this) {
            // The drop-down can still be open when the panel gets room again. setParent hides a
            // widget, which is why show follows below; index 0 puts the bar back above the button
            // and the caption strip.
            toolBar_->setParent(this);
            static_cast<QVBoxLayout*>(layout())->insertWidget(0, toolBar_, 1);
        }
        showLabels(!compact_);
        toolBar_->show();
        // A panel shown open is never squeezed into its overflow arrow.
        setMinimumWidth(currentWidth());
    }
    updateGeometry();
}

void RibbonPanelWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fullWidth_ = compactWidth_ = 0;
    QWidget::changeEvent(event);
}

void RibbonPanelWidget::showDropDown()
{
    // The bar itself moves into the popup, so its buttons, their state and their actions are the
    // same ones as in the open panel, and no second set has to be kept in step.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    dropDown_ = popup;
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(2, 2, 2, 2);
    toolBar_->setParent(popup);
    layout->addWidget(toolBar_);
    toolBar_->show();
    // The bar comes home when the drop-down closes.
    connect(popup, &QObject::destroyed, this, [this] {
        // destroyed is emitted before a QObject's children are deleted, so the bar can still be
        // taken out here. If the panel was opened meanwhile, setCollapsed already has the bar and
        // nothing is left to do.
        if (toolBar_->parentWidget() != this) {
            toolBar_->setParent(this);
            static_cast<QVBoxLayout*>(this->layout())->insertWidget(0, toolBar_, 1);
            toolBar_->setVisible(!collapsed_);
        }
    });
    // Actions close the drop-down after they ran (and with it its hold on
    // the keyboard). They belong to the ribbon: the bar's buttons name them.
    for (QToolButton* button : toolBar_->findChildren<QToolButton*>()) {
        QList<QAction*> actions = button->menu() ? button->menu()->actions() : QList<QAction*>();
        actions.append(button->defaultAction());
        // A button without a default action adds null to the list, hence the test. makeAction
        // connected its own handler earlier, so the command goes out before the popup closes. The
        // connections end with the popup.
        for (QAction* action : actions)
            if (action)
                connect(action, &QAction::triggered, popup, &QWidget::close, Qt::UniqueConnection);
    }
    // Below the button, moved left and up as far as it takes to stay on the
    // screen.
    const QSize size = popup->sizeHint();
    const QRect room = collapsedButton_->screen()->availableGeometry();
    const QPoint buttonTop = collapsedButton_->mapToGlobal(QPoint(0, 0));
    QPoint at(buttonTop.x(), buttonTop.y() + collapsedButton_->height());
    // QRect::right() is the last column inside, so the edge is right() + 1. On a screen from 0 to
    // 1919 a popup 300 wide at x 1700 would end at 2000 and moves to 1620. One too tall for the
    // room below is flipped above the button instead of shifted.
    if (at.x() + size.width() > room.right() + 1)
        at.setX(room.right() + 1 - size.width());
    if (at.y() + size.height() > room.bottom() + 1)
        at.setY(buttonTop.y() - size.height());
    at.setX(std::max(at.x(), room.left()));
    at.setY(std::max(at.y(), room.top()));
    popup->move(at);
    popup->show();
}

void RibbonPanelWidget::paintEvent(QPaintEvent* event)
{
    if (!hooks_) {
        QWidget::paintEvent(event);
        // The caption strip paints nothing itself, so the plain look needs the caption here; a
        // collapsed panel shows it on its button.
        if (!collapsed_) {
            QPainter painter(this);
            painter.drawText(captionStrip_->geometry(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
        }
        return;
    }
    QPainter painter(this);
    hooks_->drawPanel(painter, rect(), collapsed_, highlighted_);
    if (!collapsed_)
        hooks_->drawPanelCaption(painter, captionStrip_->geometry(), caption_, highlighted_);
}

void RibbonPanelWidget::enterEvent(QEnterEvent* event)
{
    highlighted_ = true;
    update();
    QWidget::enterEvent(event);
}

void RibbonPanelWidget::leaveEvent(QEvent* event)
{
    highlighted_ = false;
    update();
    QWidget::leaveEvent(event);
}

// ---- Category pages ---------------------------------------------------------

RibbonCategoryPage::RibbonCategoryPage(const QString& name, QWidget* parent) : QWidget(parent), name_(name)
{
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(PanelGap);
    // The stretch takes the spare width, so the panels stay together at the left. addPanel relies
    // on it being the last item.
    layout->addStretch(1);
}

void RibbonCategoryPage::addPanel(RibbonPanelWidget* panel)
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Inserted before the closing stretch. panels_ thus runs from left to right, which the order
    // of the loops in fitPanels depends on.
    row->insertWidget(row->count() - 1, panel);
    panels_.append(panel);
}

// The plan is worked out on numbers first and applied at the end, so a panel goes to its final
// form in one step. Three equal panels of 200 full, 120 compact and 60 collapsed need 606 with
// gaps. At width 450 the right two go compact, 446, and the left keeps its labels. At width 300
// compact alone reaches 366, so the right two also collapse, 246; opening one again would take
// 306, so they stay.
void RibbonCategoryPage::fitPanels(int width)
{
    enum class Shown { Full, Compact, Collapsed };
    const int count = static_cast<int>(panels_.size());
    QList<Shown> plan(count, Shown::Full);
    const auto widthOf = [this](int i, Shown shown) {
        RibbonPanelWidget* panel = panels_[i];
        switch (shown) {
        case Shown::Full: return panel->fullWidth();
        case Shown::Compact: return panel->compactWidth();
        case Shown::Collapsed: return panel->collapsedWidth();
        }
        return 0;
    };
    // Moves panel i to shown when that saves room, while room is short.
    int needed = 0;
    for (int i = 0; i < count; ++i)
        needed += widthOf(i, Shown::Full) + PanelGap;
    const auto narrow = [&](int i, Shown shown) {
        // Measured from the planned form and not from full, so collapsing a compact panel counts
        // just the difference. A panel that would not get narrower keeps its form.
        const int saved = widthOf(i, plan[i]) - widthOf(i, shown);
        if (needed > width && saved > 0) {
            plan[i] = shown;
            needed -= saved;
        }
    };
    const auto widen = [&](int i, Shown shown) {
        const int extra = widthOf(i, shown) - widthOf(i, plan[i]);
        if (needed + extra <= width) {
            plan[i] = shown;
            needed += extra;
        }
    };
    // Labels go before panels do; both from the right.
    for (int i = count - 1; i >= 0; --i)
        narrow(i, Shown::Compact);
    // The first pass collapses the panels without layer tools; those with them follow only if room
    // is still short.
    for (bool last : {false, true})
        for (int i = count - 1; i >= 0; --i)
            if (panels_[i]->collapsesLast() == last)
                narrow(i, Shown::Collapsed);
    // Room the last collapse freed opens panels again, the layer tools
    // first, and then gives labels back from the left.
    for (bool last : {true, false})
        for (int i = 0; i < count; ++i)
            if (panels_[i]->collapsesLast() == last && plan[i] == Shown::Collapsed)
                widen(i, Shown::Compact);
    for (int i = 0; i < count; ++i)
        if (plan[i] == Shown::Compact)
            widen(i, Shown::Full);

    for (int i = 0; i < count; ++i) {
        // Both setters return at once when nothing changes, so a resize that keeps the plan alters
        // no panel. A collapsed panel is also marked not compact, which setCompact records without
        // touching the labels.
        panels_[i]->setCollapsed(plan[i] == Shown::Collapsed);
        panels_[i]->setCompact(plan[i] == Shown::Compact);
    }
    // The panels take their new widths now, not in a later pass that would
    // first squeeze the bars into their overflow menus.
    layout()->activate();
}

void RibbonCategoryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The 4 is the page's own margins, 2 on each side.
    fitPanels(width() - 4);
}

RibbonCategories::RibbonCategories(RibbonPaintHooks*& hooks, QWidget* parent) : QTabWidget(parent), hooks_(hooks)
{
    // QTabWidget needs its tab bar replaced before the first tab is added.
    setTabBar(new RibbonTabBar(hooks, this));
    setDocumentMode(true);
}

void RibbonCategories::paintEvent(QPaintEvent* event)
{
    if (!hooks_) {
        QTabWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QRect area = rect();
    area.setTop(tabBar()->geometry().bottom() + 1);
    const QRect activeTab = tabBar()->tabRect(currentIndex()).translated(tabBar()->pos());
    hooks_->drawCategory(painter, area, activeTab);
}

// ---- The ribbon -------------------------------------------------------------

TarvexRibbon::TarvexRibbon(QWidget* parent)
    : QWidget(parent), categories_(new RibbonCategories(hooks_, this)), applicationButton_(new QToolButton(this)),
      quickAccess_(new QToolBar(this))
{
    setObjectName(QStringLiteral("ribbonBar"));
    // The application button stands left of both the tab row and the
    // category below it.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(applicationButton_, 0, Qt::AlignTop);
    layout->addWidget(categories_, 1);
}

void TarvexRibbon::setPaintHooks(RibbonPaintHooks* hooks)
{
    // The widgets below see the change through their reference, so a repaint is enough. The hooks
    // object is read at each paint and must live as long as it is set.
    hooks_ = hooks;
    update();
    categories_->update();
}

// Makes a new action on each call, even for an id that has one already: a command can sit in a
// panel, the quick access bar and a menu at once. Appending it to actions_ is what lets
// setCommandEnabled, setCommandChecked and installKeyTips find it.
QAction* TarvexRibbon::makeAction(int id, const QString& text, bool withIcon)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    if (withIcon)
        action->setIcon(ribbonIcon(id));
    action->setToolTip(tooltipFor(id, text));
    action->setStatusTip(QString::fromStdWString(commandStrings(id).description));
    connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    actions_[id].append(action);
    return action;
}

// To be called once; a second call would add the pages again. Elements go into the panel of their
// category and caption, compared as text, in table order. Either combo may be null, and
// makeElement then puts a blank widget in its place; without an application menu the button simply
// has none.
void TarvexRibbon::build(QWidget* layerCombo, QWidget* lineTypeCombo, QMenu* applicationMenu)
{
    applicationButton_->setIcon(applicationButtonIcon());
    applicationButton_->setIconSize(QSize(24, 24));
    applicationButton_->setFixedSize(45, 45);
    applicationButton_->setToolTip(QStringLiteral("Tarvex 2017"));
    applicationButton_->setStatusTip(QStringLiteral("Professional CAD software."));
    applicationButton_->setPopupMode(QToolButton::InstantPopup);
    applicationButton_->setAutoRaise(true);
    applicationButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    applicationButton_->setProperty("commandId", RibbonIds::ApplicationButton);
    applicationButton_->setProperty("keyTip", QStringLiteral("f"));
    if (applicationMenu)
        applicationButton_->setMenu(applicationMenu);

    for (const RibbonCategory& category : ribbonCategories()) {
        const QString name = fromUtf8(category.name);
        auto* page = new RibbonCategoryPage(name, categories_);
        for (const RibbonPanel& panelInfo : ribbonPanels()) {
            if (fromUtf8(panelInfo.category) != name)
                continue;
            auto* panel = new RibbonPanelWidget(panelInfo, hooks_, page);
            QWidget* column = nullptr;
            int inColumn = 0;
            for (const RibbonElement& element : ribbonElements()) {
                if (fromUtf8(element.category) != name || fromUtf8(element.panel) != panel->caption() ||
                    element.kind == RibbonElementKind::SubItem || element.kind == RibbonElementKind::Hidden)
                    continue;
                QWidget* widget = makeElement(element, *panel, layerCombo, lineTypeCombo);
                if (isLayerTool(element.id))
                    panel->setCollapsesLast(true);
                const bool large = element.kind == RibbonElementKind::Button && element.largeImage >= 0;
                // A large button ends the column, so later small elements go to its right. Two
                // small elements, a large one and one more small give a column of two, the button,
                // and a column of one.
                if (large) {
                    panel->toolBar()->addWidget(widget);
                    column = nullptr;
                    continue;
                }
                if (!column || inColumn == SmallRows) {
                    column = newColumn(panel->toolBar());
                    panel->toolBar()->addWidget(column);
                    inColumn = 0;
                }
                column->layout()->addWidget(widget);
                ++inColumn;
            }
            page->addPanel(panel);
        }
        // Hidden elements and sub-items get their actions too.
        for (const RibbonElement& element : ribbonElements()) {
            if (fromUtf8(element.category) != name)
                continue;
            // Sub-items already have their actions from makeElement. A hidden element gets an
            // action without a button, so that its state and key tips are still kept.
            if (element.kind == RibbonElementKind::Hidden)
                makeAction(element.id, fromUtf8(element.text), true);
        }
        categories_->addTab(page, name);
    }
    buildQuickAccess();
    buildTabRowButtons();
    // Last, because it writes to the actions in actions_, which the steps before it fill.
    installKeyTips();
}

QWidget* TarvexRibbon::makeElement(const RibbonElement& element, RibbonPanelWidget& panel, QWidget* layerCombo,
                                   QWidget* lineTypeCombo)
{
    const QString text = fromUtf8(element.text);
    const QString category = fromUtf8(element.category);
    switch (element.kind) {
    case RibbonElementKind::Combo: {
        QWidget* combo = element.id == 32772 ? layerCombo : lineTypeCombo;
        if (!combo)
            combo = new QWidget(panel.toolBar());
        combo->setParent(panel.toolBar());
        combo->setFixedWidth(ComboWidth);
        combo->setProperty("commandId", element.id);
        return combo;
    }
    case RibbonElementKind::CheckBox: {
        auto* box = new QCheckBox(text, panel.toolBar());
        box->setProperty("commandId", element.id);
        box->setToolTip(tooltipFor(element.id, text));
        const int id = element.id;
        // The frame's update decides the check mark, not the click.
        connect(box, &QCheckBox::clicked, this, [this, box, id](bool checked) {
            // The click has toggled the box already, so it is set back. setChecked does not emit
            // clicked, so neither this line nor a later setCommandChecked sends the command again.
            box->setChecked(!checked);
            emit commandTriggered(id);
        });
        // A check box has no action, so it is kept apart; setCommandEnabled and setCommandChecked
        // go through both collections.
        checkBoxes_[id].append(box);
        buttons_[category].insert(id, box);
        return box;
    }
    default:
        break;
    }
    const bool withImage = element.smallImage >= 0 || element.largeImage >= 0;
    QAction* action = makeAction(element.id, text, withImage);
    const bool large = element.largeImage >= 0;
    // The broken label goes in as icon text, which the button shows; the action's own text stays
    // on one line.
    if (large)
        action->setIconText(twoLines(text));
    QToolButton* button = makeToolButton(action, large, withImage, panel.toolBar());
    button->setProperty("commandId", element.id);
    // Drop-down entries of this button.
    QMenu* menu = nullptr;
    for (const RibbonElement& sub : ribbonElements()) {
        if (sub.kind != RibbonElementKind::SubItem || sub.parentId != element.id || fromUtf8(sub.category) != category)
            continue;
        if (!menu)
            menu = new QMenu(button);
        menu->addAction(makeAction(sub.id, fromUtf8(sub.text), true));
    }
    if (menu) {
        button->setMenu(menu);
        // A click on the button still runs its own command; only the arrow part opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    buttons_[category].insert(element.id, button);
    return button;
}

QList<QAction*> TarvexRibbon::addModuleCategory(const QString& name, const QList<RibbonModuleButton>& buttons)
{
    // info holds a bare pointer to these bytes, so caption must live until the panel's constructor
    // has copied the name.
    const QByteArray caption = name.toUtf8();
    const RibbonPanel info{"", caption.constData(), "", 0};
    auto* page = new RibbonCategoryPage(name, categories_);
    auto* panel = new RibbonPanelWidget(info, hooks_, page);
    QList<QAction*> made;
    QWidget* column = nullptr;
    int inColumn = 0;
    for (const RibbonModuleButton& entry : buttons) {
        // These actions are not in actions_ and do not emit commandTriggered: the caller gets them
        // back in the order of buttons to connect them, and setCommandEnabled does not reach them.
        // The empty text makes the buttons icon only.
        auto* action = new QAction(entry.icon, QString(), panel);
        action->setData(entry.id);
        action->setToolTip(entry.tooltip);
        QToolButton* button = makeToolButton(action, false, true, panel->toolBar());
        button->setProperty("commandId", entry.id);
        if (!column || inColumn == SmallRows) {
            column = newColumn(panel->toolBar());
            panel->toolBar()->addWidget(column);
            inColumn = 0;
        }
        column->layout()->addWidget(button);
        ++inColumn;
        buttons_[name].insert(entry.id, button);
        made.append(action);
    }
    page->addPanel(panel);
    categories_->addTab(page, name);
    return made;
}

void TarvexRibbon::buildQuickAccess()
{
    quickAccess_->setObjectName(QStringLiteral("quickAccess"));
    quickAccess_->setIconSize(QSize(16, 16));
    quickAccess_->setMovable(false);
    const std::pair<int, const char*> entries[] = {
        {RibbonIds::FileNew, "New"},          {RibbonIds::FileOpen, "Open"},
        {RibbonIds::FileSave, "Save"},        {RibbonIds::FilePrintDirect, "Quick Print"},
        {RibbonIds::FilePrintPreview, "Print Preview"}, {RibbonIds::EditUndo, "Undo"},
        {RibbonIds::EditRedo, "Redo"},
    };
    for (const auto& [id, text] : entries) {
        QAction* action = makeAction(id, QString::fromLatin1(text), true);
        // Made but not shown: the hidden action still follows the state of its command.
        action->setVisible(id != RibbonIds::FilePrintPreview);
        quickAccess_->addAction(action);
    }
    auto* corner = new QWidget(categories_);
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(2);
    row->addWidget(quickAccess_);
    categories_->setCornerWidget(corner, Qt::TopLeftCorner);
}

void TarvexRibbon::buildTabRowButtons()
{
    auto* corner = new QWidget(categories_);
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    helpButton_ = new QToolButton(corner);
    helpButton_->setText(QStringLiteral("Help"));
    helpButton_->setToolTip(QStringLiteral("Help"));
    helpButton_->setStatusTip(QStringLiteral("Open help window or \r\nvisit Tarvex internet pages"));
    helpButton_->setProperty("commandId", RibbonIds::Help);
    helpButton_->setPopupMode(QToolButton::InstantPopup);
    helpButton_->setAutoRaise(true);
    auto* helpMenu = new QMenu(helpButton_);
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    const std::pair<int, const char*> items[] = {
        {RibbonIds::Help, "View &Help"}, {RibbonIds::HomePage, "Visit &Tarvex homepage"}, {0, nullptr},
        {RibbonIds::AppAbout, "&About Tarvex"}};
    for (const auto& [id, text] : items) {
        if (!text)
            helpMenu->addSeparator();
        else
            helpMenu->addAction(makeAction(id, QString::fromLatin1(text), false));
    }
    helpButton_->setMenu(helpMenu);
    // The menu opens to the left of the button's right edge.
    connect(helpMenu, &QMenu::aboutToShow, helpMenu, [this, helpMenu] {
        const QPoint right = helpButton_->mapToGlobal(QPoint(helpButton_->width(), helpButton_->height()));
        helpMenu->move(right.x() - helpMenu->sizeHint().width(), right.y());
    });

    aboutButton_ = new QToolButton(corner);
    // A second action for the same id beside the menu entry, so setCommandEnabled changes both
    // together. Without text the button shows just the picture.
    QAction* about = makeAction(RibbonIds::AppAbout, QString(), false);
    about->setIcon(ribbonIcon(RibbonIds::AppAbout));
    about->setToolTip(QStringLiteral("About"));
    aboutButton_->setDefaultAction(about);
    aboutButton_->setAutoRaise(true);
    aboutButton_->setProperty("commandId", RibbonIds::AppAbout);

    row->addWidget(helpButton_);
    row->addWidget(aboutButton_);
    categories_->setCornerWidget(corner, Qt::TopRightCorner);
}

void TarvexRibbon::installKeyTips()
{
    // Key tips become Alt mnemonics: Alt+F opens the application menu, the
    // category letters switch the category.
    auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, applicationButton_, &QToolButton::showMenu);
    for (int i = 0; i < static_cast<int>(ribbonCategories().size()); ++i) {
        // The tab index equals the category's place in the table, because build adds one tab for
        // each in that order; pages from a later addModuleCategory come after them. A key tip of h
        // becomes Alt+H.
        const char key = ribbonCategories()[static_cast<std::size_t>(i)].keyTip;
        auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+%1").arg(QChar(key).toUpper())), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, categories_, [this, i] { categories_->setCurrentIndex(i); });
    }
    for (const RibbonKeyTip& tip : ribbonKeyTips()) {
        for (QAction* action : actions_.value(tip.id)) {
            action->setProperty("keyTip", QString::fromStdString(tip.keys));
            action->setProperty("menuKeyTip", QString::fromStdString(tip.menuKeys));
        }
    }
}

RibbonCategoryPage* TarvexRibbon::page(const QString& category) const
{
    for (int i = 0; i < categories_->count(); ++i) {
        auto* page = qobject_cast<RibbonCategoryPage*>(categories_->widget(i));
        if (page && page->name() == category)
            return page;
    }
    return nullptr;
}

RibbonPanelWidget* TarvexRibbon::panel(const QString& category, const QString& name) const
{
    RibbonCategoryPage* p = page(category);
    if (!p)
        return nullptr;
    for (RibbonPanelWidget* panel : p->panels())
        if (panel->caption() == name)
            return panel;
    return nullptr;
}

QAbstractButton* TarvexRibbon::button(const QString& category, int id) const
{
    // Finds check boxes and module buttons as well as tool buttons, but not the combos; an unknown
    // category or id gives null.
    return buttons_.value(category).value(id, nullptr);
}

void TarvexRibbon::setCommandEnabled(int id, bool enabled)
{
    for (QAction* action : actions_.value(id))
        action->setEnabled(enabled);
    for (QCheckBox* box : checkBoxes_.value(id))
        box->setEnabled(enabled);
}

void TarvexRibbon::setCommandChecked(int id, bool checked)
{
    for (QAction* action : actions_.value(id)) {
        // setChecked has no effect on an action that is not checkable. It does not emit triggered,
        // so no command goes out. From the first call on, a click also toggles the action itself,
        // until the next call sets it.
        action->setCheckable(true);
        action->setChecked(checked);
    }
    for (QCheckBox* box : checkBoxes_.value(id))
        box->setChecked(checked);
}

QList<int> TarvexRibbon::commandIds() const
{
    // An id is listed once however many controls it has. Module buttons add none, since their
    // actions are not recorded.
    QList<int> ids = actions_.keys();
    for (int id : checkBoxes_.keys())
        if (!ids.contains(id))
            ids.append(id);
    return ids;
}
