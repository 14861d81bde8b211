#pragma once

// What a drawing view needs of the widget that shows it. The widget makes its
// GL context current before it calls any GL operation of the view; the view
// itself never creates or switches contexts. Without a host the view asks
// for nothing and draws into framebuffer 0.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    // The framebuffer object that stands for the window; the view binds this
    // whenever it returns to the window's picture.
    virtual unsigned int defaultFramebufferObject() const { return 0; }
    // Schedules a repaint of the whole view.
    virtual void requestRepaint() {}
    // Makes the widget's GL context current outside paint, for work that
    // builds GL objects at another time; false when there is none.
    virtual bool makeContextCurrent() { return false; }
    virtual void doneContextCurrent() {}
};
