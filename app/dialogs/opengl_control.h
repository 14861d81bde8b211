#pragma once

#include <QOpenGLWidget>

#include <map>

class QOpenGLContext;
class QSurface;
class QTimer;

// A small preview area with a GL context of its own: black, a centred
// orthographic projection of one unit per pixel kept in step with its size,
// and nothing drawn on its own. Whoever uses it draws into its context
// between ticks of timer 1, which clears and presents the picture.
class COpenGLControl : public QOpenGLWidget {
public:
    static constexpr int PresentTimer = 1;

    explicit COpenGLControl(QWidget* parent = nullptr);
    ~COpenGLControl() override;

    // The context (and its surface) made current again when the control
    // goes; none when not set.
    QOpenGLContext* restoreContext = nullptr;
    QSurface* restoreSurface = nullptr;

    int clientWidth = 0;
    int clientHeight = 0;

    // Runs the timer with the id every interval milliseconds (0 stops it).
    void setTimer(int id, int intervalMs);
    // A timer is due: timer 1 clears colour and depth and presents.
    void OnTimer(int id);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void setProjection(int width, int height);

    std::map<int, QTimer*> timers_;
};
