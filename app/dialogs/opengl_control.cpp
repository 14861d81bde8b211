/*
 * Provides an OpenGL area that others draw into, with a projection that follows the widget's size.
 * Timers are kept by id; the tick of PresentTimer clears the framebuffer and asks for a repaint,
 * while paintGL leaves the content alone. On destruction the control makes another context current
 * if its owner has set both the context and the surface.
 */
#include "opengl_control.h"

#include "message_box.h"
#include "view_surface_format.h"

#include <QOpenGLContext>
#include <QTimer>

#include <GL/gl.h>

COpenGLControl::COpenGLControl(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(viewSurfaceFormat());
    // What an owner draws stays until timer 1 clears it; a paint adds nothing.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

COpenGLControl::~COpenGLControl()
{
    // The control's own context goes with the widget.
    if (restoreContext && restoreSurface && !restoreContext->makeCurrent(restoreSurface))
        showMessageBox(QStringLiteral("wglMakeCurrent failed."));
}

void COpenGLControl::setTimer(int id, int intervalMs)
{
    // The reference is to the map's own slot, so the new timer is stored by the assignment below.
    // Later calls with the same id restart or stop that one timer, which the widget owns.
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    if (intervalMs > 0)
        timer->start(intervalMs);
    else
        timer->stop();
}

void COpenGLControl::OnTimer(int id)
{
    // There is no context until the widget has been initialised, so early ticks do nothing.
    if (id != PresentTimer || !context())
        return;
    // Outside paintGL Qt does not make the context current, and the clear needs it.
    makeCurrent();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    doneCurrent();
    update(); // presents the framebuffer; the paint itself adds nothing
}

void COpenGLControl::initializeGL()
{
    if (!context() || !context()->isValid())
        showMessageBox(QStringLiteral("wglMakeCurrent failed."));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    clientWidth = width();
    clientHeight = height();
    setProjection(clientWidth, clientHeight);
    glDisable(GL_DEPTH_TEST);
    // The half-unit shift goes into the modelview matrix, so later calls of setProjection leave it
    // in place.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.0, 0.5, 0.0);
}

void COpenGLControl::resizeGL(int width, int height)
{
    // A minimised window reports no useful size: keep the projection.
    if (width < 1 || height < 1 || (window() && window()->isMinimized()))
        return;
    clientWidth = width;
    clientHeight = height;
    setProjection(width, height);
}

void COpenGLControl::paintGL() {}

void COpenGLControl::setProjection(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The origin lies in the middle: a width of 200 spans -100 to 100. Dividing by 2.0 keeps the
    // half for odd sizes, so 201 spans -100.5 to 100.5.
    glOrtho(-width / 2.0, width / 2.0, -height / 2.0, height / 2.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}
