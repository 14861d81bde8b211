// PLOTSCALE: drawing units per paper millimetre of the current viewport, and
// the zoom that shows the page at that scale.
#include "command_line.h"
#include "command_registry.h"
#include "edit_command_support.h"
#include "my_view.h"
#include "number_reader.h"
#include "plot_scale.h"

#include <cmath>

namespace {

const wchar_t* const BadPlotScaleMessage = L"Plot scale must be a number above 0! Plot scale not changed.";

// A number of units per millimetre, or a ratio "paper:units" such as 1:50;
// 0 for anything else.
double typedPlotScale(const std::wstring& text)
{
    const std::size_t colon = text.find(L':');
    if (colon == std::wstring::npos) {
        const NumberRead read = readNumber(text);
        return read.ok ? read.value : 0.0;
    }
    const NumberRead paper = readNumber(std::wstring_view(text).substr(0, colon));
    const NumberRead units = readNumber(std::wstring_view(text).substr(colon + 1));
    return paper.ok && units.ok && paper.value > 0.0 ? units.value / paper.value : 0.0;
}

void plotScaleStep(CommandContext& ctx, std::wstring& text, bool)
{
    CMyView& view = ctx.view;
    if (view.commandStep > 1) {
        endEditCommand(ctx, text);
        return;
    }
    ViewportListsRef lists = view.viewports();
    // The index is checked before the cast below, as it is then used directly on the list of
    // scales.
    if (!lists.has(view.currentViewportIndex)) {
        endEditCommand(ctx, text);
        return;
    }
    const auto i = static_cast<std::size_t>(view.currentViewportIndex);
    double scale = lists.viewportScale[i];
    // An empty line keeps the viewport's present scale and zooms to it again.
    if (!text.empty())
        scale = typedPlotScale(text);
    const double zoom = zoomForPlotScale(view, scale);
    // Written as a negated "above 0" so that NaN is refused too. Text that gave no scale arrives
    // here as 0.
    if (!(std::isfinite(scale) && scale > 0.0) || !(std::isfinite(zoom) && zoom > 0.0)) {
        ctx.message(BadPlotScaleMessage);
        endEditCommand(ctx, text);
        return;
    }
    if (!view.zoomToScale(zoom)) {
        ctx.message(BadPlotScaleMessage);
        endEditCommand(ctx, text);
        return;
    }
    // Stored only after the zoom has succeeded, so each refusal above leaves the viewport's
    // earlier scale in place.
    lists.viewportScale[i] = scale;
    view.commandStep = 2;
    endEditCommand(ctx, text);
}

} // namespace

void registerPlotScaleCommand(CommandRegistry& registry)
{
    registry.setSteps(6331, plotScaleStep);
}
