#pragma once

// Confines a stencil fill to the window box of a rectangle given in the
// current model-view's coordinates: the box is a pixel wider on every side,
// clamped to the viewport and to a scissor box already in force; the whole
// viewport when a corner lies behind the eye. While the scope lives the
// scissor test is on with that box; the destructor restores the previous
// scissor state. Needs a current context.
class StencilScissor {
public:
    StencilScissor(double minX, double minY, double maxX, double maxY);
    ~StencilScissor();
    StencilScissor(const StencilScissor&) = delete;
    StencilScissor& operator=(const StencilScissor&) = delete;

    // No pixel of the rectangle is visible: nothing was changed.
    bool empty() const { return empty_; }
    // Sets the stencil to 0 within the box (and a pixel around it).
    void clearStencil() const;

private:
    bool empty_ = true;
    bool wasEnabled_ = false;
    int previous_[4] = {0, 0, 0, 0}; // the scissor box in force before, x, y, w, h
    int limit_[4] = {0, 0, 0, 0};    // viewport and previous box: x0, y0, x1, y1
    int box_[4] = {0, 0, 0, 0};      // the box in force: x0, y0, x1, y1
};
