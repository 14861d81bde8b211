/*
 * Keeps two line edits over a drawing view as mirrors of the view's box records. A key pressed in
 * a box is caught by the event filter and handed to the view, which edits its record; follow()
 * then copies the record back into the widget, so a box never changes its own text from the
 * keyboard. The records are also copied whenever the view's widget paints. install() has to hook
 * up the display pointer and the filters before this works, and after detach() the null view
 * pointer turns boxesChanged() and the filter into no-ops.
 */
#include "dynamic_input_boxes.h"

#include "command_box_widget.h"
#include "input_boxes.h"
#include "key_codes.h"
#include "my_view.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int PadlockSize = 16;

// Colours of the records are 0xBBGGRR.
QColor colourOf(std::uint32_t bgr)
{
    // Red is in the lowest byte: 0x0000FF gives QColor(255, 0, 0).
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// An orange padlock on a transparent 16 x 16 ground.
QPixmap padlockPicture()
{
    QPixmap picture(PadlockSize, PadlockSize);
    // A new QPixmap holds undefined pixels until it is filled.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange(255, 140, 0);
    const QColor edge(170, 85, 0);
    p.setPen(QPen(edge, 2.0));
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, so this is the upper half of the ellipse. Its centre
    // is at y = 1.5 + 4.5 = 6, where the two straight legs take over.
    p.drawArc(QRectF(4.5, 1.5, 7.0, 9.0), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6.0), QPointF(4.5, 8.0));
    p.drawLine(QPointF(11.5, 6.0), QPointF(11.5, 8.0));
    p.setPen(QPen(edge, 1.0));
    p.setBrush(orange);
    // Drawn after the legs, so that the filled body covers their lower ends at y = 8.
    p.drawRect(QRectF(2.5, 7.5, 11.0, 7.0));
    p.setBrush(edge);
    p.drawEllipse(QRectF(7.0, 9.5, 2.0, 2.0));
    return picture;
}

// The constructor sets this object name and dynamicInputBoxesOf() searches for it.
const char* const BoxesName = "dynamicInputBoxes";

} // namespace

DynamicInputBox::DynamicInputBox(int controlId, QWidget* parent)
    : QLineEdit(parent), controlId_(controlId), padlock_(padlockPicture())
{
    setObjectName(controlId == CMyView::DistanceBoxId ? QStringLiteral("distanceBox") : QStringLiteral("angleBox"));
    setFrame(false);
    // The view hands the keyboard over; a click is the view's.
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass to the widget beneath. The NoFocus policy stops clicks and Tab only;
    // setFocus() still works, and focusBox() relies on that.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    // Stays hidden until follow() meets a record that is shown.
    hide();
}

// Runs on every paint of the view, so most properties are compared before they are set; setting
// them blindly would ask for new layout and painting each time.
void DynamicInputBox::follow(const CDynEdit& box, qreal ratio)
{
    // Records are in device pixels, widget geometry in logical ones. At a ratio of 1.5, left 301
    // and right 421 give x = 201 and a width of 80.
    const QRect area(static_cast<int>(std::lround(box.rect.left / ratio)),
                     static_cast<int>(std::lround(box.rect.top / ratio)),
                     static_cast<int>(std::lround((box.rect.right - box.rect.left) / ratio)),
                     static_cast<int>(std::lround((box.rect.bottom - box.rect.top) / ratio)));
    if (geometry() != area)
        setGeometry(area);
    const QString text = QString::fromStdWString(box.text);
    if (this->text() != text)
        setText(text);
    // The caret goes to the end on each call, so a position inside the text is not kept.
    if (box.textSelected)
        selectAll();
    else
        setCursorPosition(static_cast<int>(text.size()));

    const QColor background = colourOf(box.backgroundColour);
    const QColor textColour = colourOf(box.textColour);
    if (palette().color(QPalette::Base) != background || palette().color(QPalette::Text) != textColour) {
        QPalette colours = palette();
        colours.setColor(QPalette::Base, background);
        colours.setColor(QPalette::Text, textColour);
        setPalette(colours);
    }
    const int width = box.rect.right - box.rect.left;
    const QMargins margins(box.formatRect.left, 0, std::max(0, width - box.formatRect.right), 0);
    if (textMargins() != margins)
        setTextMargins(margins);
    // paintEvent() draws the frame in any case; in the background colour it cannot be seen.
    const QColor frame = box.framed ? QColor(Qt::black) : background;
    if (locked_ != box.locked || frameColour_ != frame) {
        locked_ = box.locked;
        frameColour_ = frame;
        // Only paintEvent() reads these two fields, so Qt would not repaint by itself when they
        // change.
        update();
    }
    // Comes last, so that the box appears with its new place, text and colours already set.
    if (isVisible() != box.shown)
        setVisible(box.shown);
}

void DynamicInputBox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter p(this);
    // In a box 80 wide the padlock covers x = 63 to 78 and leaves column 79 to the frame.
    if (locked_)
        p.drawPixmap(width() - 17, 1, PadlockSize, PadlockSize, padlock_);
    p.setPen(frameColour_);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the given size, hence the -1 at the right and
    // bottom.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

DynamicInputBoxes::DynamicInputBoxes(QWidget& viewWidget, CMyView& view)
    : QObject(&viewWidget), viewWidget_(viewWidget), view_(&view),
      distance_(new DynamicInputBox(CMyView::DistanceBoxId, &viewWidget)),
      angle_(new DynamicInputBox(CMyView::AngleBoxId, &viewWidget))
{
    setObjectName(QString::fromLatin1(BoxesName));
}

// The widget owns the result and deletes it with its other children. The closing boxesChanged()
// brings the boxes level with the records as they stand now.
DynamicInputBoxes* DynamicInputBoxes::install(QWidget& viewWidget, CMyView& view)
{
    auto* boxes = new DynamicInputBoxes(viewWidget, view);
    view.dynamicDisplay = boxes;
    viewWidget.installEventFilter(boxes);
    boxes->distance_->installEventFilter(boxes);
    boxes->angle_->installEventFilter(boxes);
    boxes->boxesChanged();
    return boxes;
}

DynamicInputBoxes* dynamicInputBoxesOf(const QWidget& viewWidget)
{
    return viewWidget.findChild<DynamicInputBoxes*>(QString::fromLatin1(BoxesName), Qt::FindDirectChildrenOnly);
}

void DynamicInputBoxes::detach()
{
    // A display that has replaced this one in the meantime is left alone. Otherwise the silent
    // display takes over, so that the view's pointer stays valid.
    if (view_ && view_->dynamicDisplay == this)
        view_->dynamicDisplay = &silentDynamicInputDisplay();
    view_ = nullptr;
    distance_->hide();
    angle_->hide();
}

void DynamicInputBoxes::focusBox(int controlId)
{
    // Every id other than AngleBoxId goes to the distance box.
    DynamicInputBox* box = controlId == CMyView::AngleBoxId ? angle_ : distance_;
    box->setFocus(Qt::OtherFocusReason);
}

void DynamicInputBoxes::boxesChanged()
{
    if (!view_)
        return;
    followBoxes();
    // The view closed its command box for a command started elsewhere: the
    // box's widget hides at once and gives the keyboard back to the view.
    auto* commandBox = viewWidget_.findChild<CommandBoxWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (commandBox && commandBox->isVisible() && !view_->commandBoxShown)
        commandBox->sync();
}

void DynamicInputBoxes::followBoxes()
{
    // Read afresh each time, as the ratio changes when the window moves to a screen with another
    // scale.
    const qreal ratio = viewWidget_.devicePixelRatioF();
    distance_->follow(view_->distanceBox, ratio);
    angle_->follow(view_->angleBox, ratio);
}

bool DynamicInputBoxes::eventFilter(QObject* watched, QEvent* event)
{
    if (!view_)
        return false;
    // Null when the event is for the view's widget; the cases below tell the two sources apart by
    // it.
    auto* box = qobject_cast<DynamicInputBox*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!box)
            return false;
        // The box edits its text through the view, so that the record
        // stays the one truth.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Set before dispatchKey(), so that the view sees the modifiers that belong to this key.
        view_->shiftDown = key->modifiers().testFlag(Qt::ShiftModifier);
        view_->ctrlDown = key->modifiers().testFlag(Qt::ControlModifier);
        view_->dispatchKey(keyCodeOf(*key), typedCharOf(*key), key->modifiers().testFlag(Qt::ControlModifier),
                           box->controlId());
        boxesChanged();
        // Keeps the event from QLineEdit, which would otherwise insert the character a second
        // time.
        return true;
    }
    case QEvent::KeyRelease:
        return box != nullptr;
    case QEvent::ShortcutOverride:
        // The window's shortcuts (Ctrl+Z, Ctrl+C ...) win over the edit's
        // own: the box's text is the view's record.
        if (box && static_cast<QKeyEvent*>(event)->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier)) {
            // An ignored override lets the matching shortcut fire. Returning true keeps QLineEdit
            // from accepting the key for its own undo or copy.
            event->ignore();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            view_->preTranslateLeftButtonDown();
        return false;
    case QEvent::Paint:
    case QEvent::UpdateRequest:
        // Runs ahead of the widget's own handling, as the filter sees the event first.
        if (watched == &viewWidget_)
            followBoxes();
        return false;
    default:
        return false;
    }
}
