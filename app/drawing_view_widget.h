#pragma once

#include "view_host.h"
#include "view_services.h"

#include <QOpenGLWidget>
#include <QPointer>
#include <QWidget>

#include <map>

class CMyView;
class CommandBoxWidget;
class QKeyEvent;
class QTimer;

// True when drawing views show through GL widgets. On the offscreen and
// minimal platforms QOpenGLWidget cannot work, so a plain stand-in is used.
bool drawingViewsUseGL();

// The widget of one tab: a DrawingViewWidget, or on a platform without GL a
// DrawingViewStandIn. The view is not owned: it must outlive the widget, or
// be detached first with detachDrawingView.
QWidget* createDrawingViewWidget(CMyView* view, QWidget* parent = nullptr);

// The view a widget made by createDrawingViewWidget shows; null for any
// other widget and after detaching.
CMyView* drawingViewOf(const QWidget* widget);

// True for a drawing view's widget and its children (the dynamic-input
// boxes, the floating command box).
bool insideDrawingView(const QWidget* widget);

// Releases the view's GL objects (with the widget's context current when it
// has one), unhooks the view from the widget and the widget from the view.
// The owner calls it before destroying the view.
void detachDrawingView(QWidget* widget);

// Gives a widget made by createDrawingViewWidget the size (logical pixels)
// and tells its view at once, also while the widget is hidden.
void resizeDrawingView(QWidget* widget, const QSize& size);

// Makes the framebuffer of a widget made by createDrawingViewWidget the
// widget's size when a resize left it waiting behind another drawing window.
void catchUpDrawingViewResize(QWidget* widget);

// The view's timers by id, on Qt timers that belong to the widget.
class ViewTimers : public ViewTimerService {
public:
    explicit ViewTimers(QObject& owner) : owner_(owner) {}

    void setView(CMyView* view) { view_ = view; }
    void startTimer(int id, int intervalMs) override;
    void killTimer(int id) override;
    // The interval the timer runs with, -1 when it does not run.
    int interval(int id) const;

private:
    QObject& owner_;
    CMyView* view_ = nullptr;
    std::map<int, QTimer*> timers_;
};

// What both widget kinds share: the hook-up to the view and the translation
// of Qt events into the view's handlers.
class DrawingViewLink : public ViewWindow {
public:
    // gl is the widget when it is a GL widget, else null.
    DrawingViewLink(QWidget& widget, QOpenGLWidget* gl, ViewHost& host, CMyView* view);

    CMyView* view() const { return view_; }
    ViewTimers& timers() { return timers_; }
    // Unhooks both sides; the view keeps its fields.
    void detach();

    // The client size in device pixels.
    void resized(int width, int height);
    // Event forwarding; each returns true when the view took the event.
    bool mouseDoubleClicked(Qt::MouseButton button);
    // The left button went down or up; other buttons are not the link's.
    // A double click's second press arrives as mouseDoubleClicked only.
    // A press where no move was seen first is such a move first: the click
    // takes the point under it.
    bool mousePressed(Qt::MouseButton button, QPointF position);
    bool mouseReleased(Qt::MouseButton button);
    // The mouse moved to the widget position (logical pixels).
    void mouseMoved(QPointF position);
    void mouseEntered();
    void mouseLeft();
    // Keys go to the view; false when the key means nothing to it.
    bool keyPressed(const QKeyEvent& event);
    void keyReleased();
    // The floating command box follows the view's model.
    void syncCommandBox();
    CommandBoxWidget* commandBox() const { return commandBox_; }

    // ViewWindow.
    bool makeCurrent() override;
    void doneCurrent() override;
    void takeFocus() override;
    void setCursorHidden(bool hidden) override;
    bool cursorPosition(PixelPoint& position) override;
    void postMouseMove(PixelPoint position) override;
    void repaintNow() override;

private:
    QWidget& widget_;
    QOpenGLWidget* gl_;
    CMyView* view_;
    ViewTimers timers_;
    CommandBoxWidget* commandBox_ = nullptr; // a child of the widget
    QPoint lastMove_{-1, -1};                 // device pixels of the last move seen
};

// The GL view of one tab. Qt makes the widget's context current around
// initializeGL, resizeGL and paintGL; the view draws into the widget's
// framebuffer.
class DrawingViewWidget : public QOpenGLWidget, public ViewHost {
    Q_OBJECT
public:
    explicit DrawingViewWidget(CMyView* view, QWidget* parent = nullptr);
    ~DrawingViewWidget() override;

    DrawingViewLink& link() { return link_; }
    void detachView();
    // The resize left waiting while the widget's drawing window was behind
    // another one, done now.
    void catchUpResize();

    // ViewHost.
    unsigned int defaultFramebufferObject() const override;
    void requestRepaint() override;
    bool makeContextCurrent() override;
    void doneContextCurrent() override;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    DrawingViewLink link_;
    bool viewStarted_ = false;
    // The size of the last resize the base handled.
    QSize resizedTo_;
};

// The stand-in for platforms without GL: the same hook-up and events, no
// drawing. The view learns the client size; GL operations are never called.
class DrawingViewStandIn : public QWidget, public ViewHost {
    Q_OBJECT
public:
    explicit DrawingViewStandIn(CMyView* view, QWidget* parent = nullptr);
    ~DrawingViewStandIn() override;

    DrawingViewLink& link() { return link_; }
    void detachView();

    // ViewHost.
    void requestRepaint() override;
    // Repaint requests since construction (tests read it).
    int repaintRequests() const { return repaintRequests_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    DrawingViewLink link_;
    int repaintRequests_ = 0;
};
