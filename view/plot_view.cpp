// Plotting the view to an image file as zoomed tiles.
#include "my_view.h"

#include "plot_tiles.h"

namespace {

// Lets the tile plotter drive the view through the PlotControl interface. It holds a reference, so
// the view must outlive it.
class ViewPlotControl : public PlotControl {
public:
    explicit ViewPlotControl(CMyView& view) : view_(view) {}
    void zoomToPixelRect(int x0, int y0, int x1, int y1, int margin) override
    {
        view_.zoomToPixelRect(x0, y0, x1, y1, margin);
    }
    void requestRegen() override { view_.requestRegen(); }
    void makeContextCurrent() override
    {
        if (view_.window)
            view_.window->makeCurrent();
    }

private:
    CMyView& view_;
};

} // namespace

// The control lives on the stack for this call alone, so the plotter must not keep it after
// returning.
bool CMyView::plotView(int width, int height, const std::wstring& path, const std::wstring& mimeType)
{
    ViewPlotControl control(*this);
    return plotViewToFile(*this, control, width, height, path, mimeType);
}
