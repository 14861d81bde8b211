/*
 * Builds the status bar's panes, toggles and snap menu and gives access to them by position or id.
 * User choices go out as commandTriggered with an id, and the displayed state comes back through
 * setToggleChecked and setSnapItemChecked, so the widgets hold no decision of their own.
 * createElements fills elements_ and extended_, and its order of calls fixes the positions. Before
 * it runs the lists are empty and the pointers null, which the lookups and setters allow for.
 */
#include "status_bar.h"

#include <QAction>
#include <QEvent>
#include <QStatusTipEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

MyPane::MyPane(int id, const QString& text, QWidget* parent) : QLabel(text, parent), id_(id)
{
    // A label does not paint its own background by default; without this the fill colour set below
    // would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    // fromRgb ignores the alpha byte, which is zero in FillColour, and gives an opaque colour.
    pal.setColor(QPalette::Window, QColor::fromRgb(FillColour));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setContentsMargins(4, 0, 4, 0);
    // Long coordinate texts must not widen the window.
    setMinimumWidth(40);
}

void MyPane::setWidthSizingText(int characters)
{
    // Measured once in the current font, so call this again after a font change. If "#" is 8
    // pixels wide, 44 characters and the two margins of 4 ask for 360 pixels. updateGeometry then
    // makes the layout read sizeHint anew.
    const int text = fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('#')));
    const QMargins m = contentsMargins();
    sizingWidth_ = text + m.left() + m.right();
    updateGeometry();
}

QSize MyPane::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    // A longer text still gets its own width; sizingWidth_ is only a lower bound, and 0 has no
    // effect.
    size.setWidth(std::max(size.width(), sizingWidth_));
    return size;
}

TarvexStatusBar::TarvexStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    // A main window shows status tips as a temporary message, which hides the
    // coordinates and toggles: take the tips before it does.
    if (parent)
        parent->installEventFilter(this);
}

bool TarvexStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed in the constructor, so a tip can arrive before tipPane_ exists; it
    // is then dropped. Returning true keeps the event from the main window in either case. An
    // empty tip clears the pane.
    if (event->type() == QEvent::StatusTip && watched == parent()) {
        if (tipPane_)
            tipPane_->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QStatusBar::eventFilter(watched, event);
}

QToolButton* TarvexStatusBar::addToggle(int id, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button only sends its command; the frame sets the pressed state.
    connect(button, &QToolButton::clicked, this, [this, button, id](bool checked) {
        // Qt flips a checkable button before it emits clicked, so checked is already the new state
        // and its opposite restores the old one. This must come before the emit: a state that a
        // directly connected receiver sets through setToggleChecked would otherwise be
        // overwritten.
        button->setChecked(!checked);
        emit commandTriggered(id);
    });
    addWidget(button);
    elements_.push_back({id, button});
    return button;
}

void TarvexStatusBar::createElements()
{
    if (hasElements())
        return;

    coords_ = new MyPane(CoordsId, QStringLiteral("COORDS"), this);
    coords_->setToolTip(QStringLiteral("World coordinates"));
    addWidget(coords_);
    elements_.push_back({CoordsId, coords_});

    QToolButton* osnap = addToggle(OsnapId, QStringLiteral("OSNAP"), QStringLiteral("Object snap"));
    addToggle(OtrackId, QStringLiteral("OTRACK"), QStringLiteral("Object tracking lines"));
    addToggle(SpaceId, QStringLiteral("MODEL"), QStringLiteral("Model/Paper"));
    addToggle(DynId, QStringLiteral("DYN"), QStringLiteral("Dynamic input"));
    addToggle(LwtId, QStringLiteral("LWT"), QStringLiteral("Line weight"));
    addToggle(GridId, QStringLiteral("GRID"), QStringLiteral("Grid lines"));

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    addWidget(separator);
    // The separator takes a position too, index 7, but its id matches no command.
    elements_.push_back({-1, separator});

    tipPane_ = new QLabel(this);
    tipPane_->setContentsMargins(4, 0, 4, 0);
    tipPane_->setMinimumWidth(0);
    // The stretch of 1 gives this pane the spare width. It goes into neither list, so only
    // tipPane() reaches it.
    addWidget(tipPane_, 1);

    textPane_ = new MyPane(TextPaneId, QString(), this);
    textPane_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addPermanentWidget(textPane_);
    extended_.push_back(textPane_);

    progress_ = new QProgressBar(this);
    progress_->setFixedSize(200, 22);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    addPermanentWidget(progress_);
    extended_.push_back(progress_);

    coords_->setWidthSizingText(44);
    textPane_->setWidthSizingText(47);
    // Hidden at first, yet still extended element 1; it can be shown through progressBar().
    progress_->hide();

    // Menu 139: the button itself stays a command, the arrow opens the menu.
    snapMenu_ = new QMenu(osnap);
    const struct {
        int id;
        const char* text;
    } items[] = {{SnapEndPointId, "End-Point"},
                 {SnapPerpendicularId, "Perpendicular"},
                 {SnapIntersectionId, "Intersection"},
                 {SnapNearestId, "Nearest"}};
    for (const auto& item : items) {
        QAction* action = snapMenu_->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        action->setCheckable(true);
        // Copied because the lambda runs long after the items array is gone.
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, action, id](bool checked) {
            // As with the toggles, the tick has already changed when triggered arrives and is put
            // back before the command goes out.
            action->setChecked(!checked);
            emit commandTriggered(id);
        });
    }
    // setMenu does not take ownership; the menu is freed with the button because osnap was given
    // as its parent.
    osnap->setMenu(snapMenu_);
    osnap->setPopupMode(QToolButton::MenuButtonPopup);
}

int TarvexStatusBar::elementId(int index) const
{
    // The -1 for a bad index is also the separator's id, so the result alone does not tell the two
    // apart.
    if (index < 0 || index >= elementCount())
        return -1;
    return elements_[static_cast<size_t>(index)].id;
}

QWidget* TarvexStatusBar::element(int index) const
{
    if (index < 0 || index >= elementCount())
        return nullptr;
    return elements_[static_cast<size_t>(index)].widget;
}

QWidget* TarvexStatusBar::extendedElement(int index) const
{
    if (index < 0 || index >= static_cast<int>(extended_.size()))
        return nullptr;
    return extended_[static_cast<size_t>(index)];
}

QString TarvexStatusBar::elementText(int index) const
{
    // element gives null for a bad index, and both casts pass null through, so the result is an
    // empty string. The separator is a plain QFrame and ends the same way.
    QWidget* widget = element(index);
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QToolButton*>(widget))
        return button->text();
    return QString();
}

void TarvexStatusBar::setElementText(int index, const QString& text)
{
    QWidget* widget = element(index);
    // The same text again repaints nothing: the states are brought up to
    // date on a timer, and an idle window must not be drawn anew.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text() == text)
            return;
        label->setText(text);
    } else if (auto* button = qobject_cast<QToolButton*>(widget)) {
        if (button->text() == text)
            return;
        button->setText(text);
    } else {
        return;
    }
    widget->update();
}

QString TarvexStatusBar::extendedText() const
{
    return textPane_ ? textPane_->text() : QString();
}

void TarvexStatusBar::setExtendedText(const QString& text)
{
    // Text set before createElements is dropped, not kept for later.
    if (textPane_)
        textPane_->setText(text);
}

QToolButton* TarvexStatusBar::toggle(int id) const
{
    for (const Element& e : elements_)
        if (e.id == id)
            return qobject_cast<QToolButton*>(e.widget);
    return nullptr;
}

void TarvexStatusBar::setToggleChecked(int id, bool checked)
{
    if (QToolButton* button = toggle(id))
        button->setChecked(checked);
}

void TarvexStatusBar::setSnapItemChecked(int id, bool checked)
{
    if (!snapMenu_)
        return;
    // Items are matched by the id stored in their data; an unknown id changes nothing, and
    // setChecked does not emit triggered.
    for (QAction* action : snapMenu_->actions())
        if (action->data().toInt() == id)
            action->setChecked(checked);
}
