#include "drawing_view_widget.h"

#include "command_box_widget.h"
#include "dynamic_input_boxes.h"
#include "key_codes.h"
#include "my_view.h"
#include "navigation_events.h"
#include "view_surface_format.h"
#include "view_keys.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

bool drawingViewsUseGL()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QWidget* createDrawingViewWidget(CMyView* view, QWidget* parent)
{
    if (drawingViewsUseGL())
        return new DrawingViewWidget(view, parent);
    return new DrawingViewStandIn(view, parent);
}

CMyView* drawingViewOf(const QWidget* widget)
{
    if (auto* gl = qobject_cast<const DrawingViewWidget*>(widget))
        return const_cast<DrawingViewWidget*>(gl)->link().view();
    if (auto* standIn = qobject_cast<const DrawingViewStandIn*>(widget))
        return const_cast<DrawingViewStandIn*>(standIn)->link().view();
    return nullptr;
}

bool insideDrawingView(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (drawingViewOf(widget))
            return true;
    }
    return false;
}

void detachDrawingView(QWidget* widget)
{
    if (auto* gl = qobject_cast<DrawingViewWidget*>(widget))
        gl->detachView();
    else if (auto* standIn = qobject_cast<DrawingViewStandIn*>(widget))
        standIn->detachView();
}

void catchUpDrawingViewResize(QWidget* widget)
{
    if (auto* gl = qobject_cast<DrawingViewWidget*>(widget))
        gl->catchUpResize();
}

void resizeDrawingView(QWidget* widget, const QSize& size)
{
    widget->resize(size);
    const qreal ratio = widget->devicePixelRatioF();
    const int w = static_cast<int>(std::lround(size.width() * ratio));
    const int h = static_cast<int>(std::lround(size.height() * ratio));
    if (auto* gl = qobject_cast<DrawingViewWidget*>(widget))
        gl->link().resized(w, h);
    else if (auto* standIn = qobject_cast<DrawingViewStandIn*>(widget))
        standIn->link().resized(w, h);
}

// ---- ViewTimers ------------------------------------------------------------

void ViewTimers::startTimer(int id, int intervalMs)
{
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(&owner_);
        QObject::connect(timer, &QTimer::timeout, &owner_, [this, id] {
            if (view_)
                view_->timerFired(id);
        });
    }
    timer->start(intervalMs);
}

void ViewTimers::killTimer(int id)
{
    auto it = timers_.find(id);
    if (it != timers_.end())
        it->second->stop();
}

int ViewTimers::interval(int id) const
{
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second->isActive())
        return -1;
    return it->second->interval();
}

// ---- DrawingViewLink -------------------------------------------------------

namespace {

int devicePixels(const QWidget& widget, int logical)
{
    return static_cast<int>(std::lround(logical * widget.devicePixelRatioF()));
}

// True while another drawing window is in front of the widget's.
bool behindAnotherDrawingWindow(const QWidget& widget)
{
    for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget()) {
        if (const auto* window = qobject_cast<const QMdiSubWindow*>(w)) {
            const QMdiSubWindow* front = window->mdiArea() ? window->mdiArea()->currentSubWindow() : nullptr;
            return front && front != window;
        }
    }
    return false;
}

} // namespace

DrawingViewLink::DrawingViewLink(QWidget& widget, QOpenGLWidget* gl, ViewHost& host, CMyView* view)
    : widget_(widget), gl_(gl), view_(view), timers_(widget)
{
    timers_.setView(view);
    if (view_) {
        view_->host = &host;
        view_->window = this;
        view_->timers = &timers_;
    }
    widget_.setMouseTracking(true);
    widget_.setFocusPolicy(Qt::StrongFocus);
    NavigationEvents::install(widget_);
    if (view_)
        DynamicInputBoxes::install(widget_, *view_);
}

void DrawingViewLink::detach()
{
    timers_.setView(nullptr);
    if (DynamicInputBoxes* boxes = dynamicInputBoxesOf(widget_))
        boxes->detach();
    if (view_) {
        view_->host = nullptr;
        view_->window = &silentWindow();
        view_->timers = &silentTimers();
    }
    view_ = nullptr;
}

void DrawingViewLink::resized(int width, int height)
{
    if (!view_ || width < 1 || height < 1)
        return;
    // Without GL the view only learns its size; the GL widget resizes the
    // view through its context.
    view_->clientWidth = width;
    view_->clientHeight = height;
    view_->aspectRatio = static_cast<double>(width) / static_cast<double>(height);
    // Picking follows the new size before the next scene pass.
    view_->updateTransforms();
}

bool DrawingViewLink::mouseDoubleClicked(Qt::MouseButton button)
{
    if (!view_ || button != Qt::LeftButton)
        return false;
    return view_->onLButtonDblClk();
}

bool DrawingViewLink::mousePressed(Qt::MouseButton button, QPointF position)
{
    if (!view_ || button != Qt::LeftButton)
        return false;
    const qreal ratio = widget_.devicePixelRatioF();
    const QPoint at(static_cast<int>(std::lround(position.x() * ratio)),
                    static_cast<int>(std::lround(position.y() * ratio)));
    if (at != lastMove_)
        mouseMoved(position);
    view_->onLButtonDown();
    if (commandBox_)
        syncCommandBox();
    return true;
}

bool DrawingViewLink::mouseReleased(Qt::MouseButton button)
{
    if (!view_ || button != Qt::LeftButton)
        return false;
    view_->onLButtonUp();
    return true;
}

void DrawingViewLink::mouseMoved(QPointF position)
{
    if (!view_)
        return;
    const qreal ratio = widget_.devicePixelRatioF();
    const int x = static_cast<int>(std::lround(position.x() * ratio));
    const int y = static_cast<int>(std::lround(position.y() * ratio));
    lastMove_ = QPoint(x, y);
    // Showing the command box makes the window system repeat the pointer's
    // position; only a real move closes the box.
    if (view_->commandBoxShown && x == view_->cursorPixel.x && y == view_->cursorPixel.y)
        return;
    view_->onMouseMove(x, y);
    // A move over the view takes the focus back and hides the command box.
    if (commandBox_)
        syncCommandBox();
}

void DrawingViewLink::mouseEntered()
{
    if (view_)
        view_->onSetCursor();
}

void DrawingViewLink::mouseLeft()
{
    if (view_)
        view_->onMouseLeave();
}

bool DrawingViewLink::keyPressed(const QKeyEvent& event)
{
    const int code = keyCodeOf(event);
    const wchar_t ch = typedCharOf(event);
    if (!view_ || (code == 0 && ch == 0))
        return false;
    // A modifier released while another widget had the keyboard never
    // reached the view: the key's own modifiers say what is held.
    view_->shiftDown = event.modifiers().testFlag(Qt::ShiftModifier) || code == keys::Shift;
    view_->ctrlDown = event.modifiers().testFlag(Qt::ControlModifier) || code == keys::Ctrl;
    view_->dispatchKey(code, ch, event.modifiers().testFlag(Qt::ControlModifier));
    syncCommandBox();
    return true;
}

void DrawingViewLink::keyReleased()
{
    if (view_)
        view_->OnKeyUp(0);
}

void DrawingViewLink::syncCommandBox()
{
    if (!commandBox_) {
        commandBox_ = new CommandBoxWidget(view_, &widget_);
    }
    commandBox_->setView(view_);
    commandBox_->sync();
}

bool DrawingViewLink::makeCurrent()
{
    if (!gl_ || !gl_->context())
        return false;
    gl_->makeCurrent();
    return true;
}

void DrawingViewLink::doneCurrent()
{
    if (gl_ && gl_->context())
        gl_->doneCurrent();
}

void DrawingViewLink::takeFocus()
{
    // Only the drawing window in front takes the keyboard: the focus would
    // bring a window behind it forward, a switch the user never asked for.
    if (!behindAnotherDrawingWindow(widget_))
        widget_.setFocus(Qt::OtherFocusReason);
}

void DrawingViewLink::setCursorHidden(bool hidden)
{
    // Asked on every repaint: only a change goes to the window system.
    const Qt::CursorShape shape = hidden ? Qt::BlankCursor : Qt::ArrowCursor;
    if (widget_.cursor().shape() != shape)
        widget_.setCursor(shape);
}

bool DrawingViewLink::cursorPosition(PixelPoint& position)
{
    const QPoint local = widget_.mapFromGlobal(QCursor::pos());
    position.x = devicePixels(widget_, local.x());
    position.y = devicePixels(widget_, local.y());
    return true;
}

void DrawingViewLink::postMouseMove(PixelPoint position)
{
    const qreal ratio = widget_.devicePixelRatioF();
    const QPointF local(position.x / ratio, position.y / ratio);
    auto* event = new QMouseEvent(QEvent::MouseMove, local, widget_.mapToGlobal(local), Qt::NoButton,
                                  Qt::NoButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::postEvent(&widget_, event);
}

void DrawingViewLink::repaintNow()
{
    widget_.repaint();
}

// ---- DrawingViewWidget -----------------------------------------------------

DrawingViewWidget::DrawingViewWidget(CMyView* view, QWidget* parent)
    : QOpenGLWidget(parent), link_(*this, this, *this, view)
{
    setFormat(viewSurfaceFormat());
    // Without a texture cache the overlay draws over the last frame.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

DrawingViewWidget::~DrawingViewWidget()
{
    detachView();
}

void DrawingViewWidget::detachView()
{
    CMyView* view = link_.view();
    if (!view)
        return;
    if (context()) {
        makeCurrent();
        view->beforeReleaseGL();
        view->releaseGL();
        doneCurrent();
    }
    link_.detach();
}

unsigned int DrawingViewWidget::defaultFramebufferObject() const
{
    return QOpenGLWidget::defaultFramebufferObject();
}

void DrawingViewWidget::requestRepaint()
{
    update();
}

bool DrawingViewWidget::makeContextCurrent()
{
    if (!context())
        return false;
    makeCurrent();
    return true;
}

void DrawingViewWidget::doneContextCurrent()
{
    doneCurrent();
}

void DrawingViewWidget::initializeGL()
{
    CMyView* view = link_.view();
    if (!view)
        return;
    // The workspace was set up before this context existed (the window was
    // still hidden): its GL objects are made now.
    if (view->frame && view->pickBoxList == 0)
        view->makeWorkspaceGLObjects();
}

void DrawingViewWidget::resizeGL(int width, int height)
{
    CMyView* view = link_.view();
    if (!view)
        return;
    // The view starts GL on its framebuffer, which exists from the first
    // resize on (not yet in initializeGL): its multisample probe reads it.
    if (!viewStarted_)
        viewStarted_ = view->initGL();
    const int w = static_cast<int>(std::lround(width * devicePixelRatioF()));
    const int h = static_cast<int>(std::lround(height * devicePixelRatioF()));
    view->OnSize(w, h);
}

void DrawingViewWidget::paintGL()
{
    if (CMyView* view = link_.view())
        view->OnDraw();
}

void DrawingViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base would turn the second press into a press: never for the left
    // button, whose double click is one click for points and picks.
    if (!link_.mouseDoubleClicked(event->button()) && event->button() != Qt::LeftButton)
        QOpenGLWidget::mouseDoubleClickEvent(event);
}

void DrawingViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (!link_.mousePressed(event->button(), event->position()))
        QOpenGLWidget::mousePressEvent(event);
}

void DrawingViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!link_.mouseReleased(event->button()))
        QOpenGLWidget::mouseReleaseEvent(event);
}

void DrawingViewWidget::resizeEvent(QResizeEvent* event)
{
    // The view knows its size before its context exists (a tab not shown
    // yet); resizeGL follows once GL runs.
    link_.resized(devicePixels(*this, width()), devicePixels(*this, height()));
    // The frame gives its hidden tabs the size of the tab shown, mostly the
    // size they have: the base would still rebuild the framebuffer, and one
    // rebuilt while hidden showed black on screen until a real resize.
    if (context() && event->size() == resizedTo_)
        return;
    // Behind the drawing window in front, the framebuffer waits for the
    // window to come forward: each step of a resize of the main window or a
    // pane would otherwise make it anew and draw the whole drawing unseen.
    if (context() && behindAnotherDrawingWindow(*this))
        return;
    resizedTo_ = event->size();
    QOpenGLWidget::resizeEvent(event);
}

void DrawingViewWidget::catchUpResize()
{
    if (!context() || size() == resizedTo_)
        return;
    QResizeEvent event(size(), resizedTo_);
    resizedTo_ = size();
    QOpenGLWidget::resizeEvent(&event);
}

void DrawingViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    link_.mouseEntered();
    link_.mouseMoved(event->position());
    QOpenGLWidget::mouseMoveEvent(event);
}

void DrawingViewWidget::enterEvent(QEnterEvent* event)
{
    link_.mouseEntered();
    QOpenGLWidget::enterEvent(event);
}

void DrawingViewWidget::leaveEvent(QEvent* event)
{
    link_.mouseLeft();
    QOpenGLWidget::leaveEvent(event);
}

void DrawingViewWidget::keyPressEvent(QKeyEvent* event)
{
    if (!link_.keyPressed(*event))
        QOpenGLWidget::keyPressEvent(event);
}

void DrawingViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    link_.keyReleased();
    QOpenGLWidget::keyReleaseEvent(event);
}

// ---- DrawingViewStandIn ----------------------------------------------------

DrawingViewStandIn::DrawingViewStandIn(CMyView* view, QWidget* parent)
    : QWidget(parent), link_(*this, nullptr, *this, view)
{
}

DrawingViewStandIn::~DrawingViewStandIn()
{
    detachView();
}

void DrawingViewStandIn::detachView()
{
    link_.detach();
}

void DrawingViewStandIn::requestRepaint()
{
    ++repaintRequests_;
    update();
}

void DrawingViewStandIn::resizeEvent(QResizeEvent* event)
{
    link_.resized(devicePixels(*this, width()), devicePixels(*this, height()));
    QWidget::resizeEvent(event);
}

void DrawingViewStandIn::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base would turn the second press into a press: never for the left
    // button, whose double click is one click for points and picks.
    if (!link_.mouseDoubleClicked(event->button()) && event->button() != Qt::LeftButton)
        QWidget::mouseDoubleClickEvent(event);
}

void DrawingViewStandIn::mousePressEvent(QMouseEvent* event)
{
    if (!link_.mousePressed(event->button(), event->position()))
        QWidget::mousePressEvent(event);
}

void DrawingViewStandIn::mouseReleaseEvent(QMouseEvent* event)
{
    if (!link_.mouseReleased(event->button()))
        QWidget::mouseReleaseEvent(event);
}

void DrawingViewStandIn::mouseMoveEvent(QMouseEvent* event)
{
    link_.mouseEntered();
    link_.mouseMoved(event->position());
    QWidget::mouseMoveEvent(event);
}

void DrawingViewStandIn::enterEvent(QEnterEvent* event)
{
    link_.mouseEntered();
    QWidget::enterEvent(event);
}

void DrawingViewStandIn::leaveEvent(QEvent* event)
{
    link_.mouseLeft();
    QWidget::leaveEvent(event);
}

void DrawingViewStandIn::keyPressEvent(QKeyEvent* event)
{
    if (!link_.keyPressed(*event))
        QWidget::keyPressEvent(event);
}

void DrawingViewStandIn::keyReleaseEvent(QKeyEvent* event)
{
    link_.keyReleased();
    QWidget::keyReleaseEvent(event);
}
