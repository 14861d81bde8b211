/*
 * Builds sample hatches for each pattern and renders them to small pictures. Each tick prepares
 * one pattern as a strip and a tile; the tick after the last pattern renders them all in two
 * passes. The lists of patterns, strips and tiles grow together, so one index fits all three. The
 * pictures are stored in the builder's own pattern copies, where strip() and tile() find them.
 */
#include "pattern_previews.h"

#include "frame_services.h"
#include "hatch.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "renderer_failed.h"

#include <cstdio>

namespace {

double previewUnit(const mmHatch& hatch)
{
    // The fallback keeps the boundary from shrinking to nothing: with an offset of 0 the strip is
    // 56 x 12 and the tile 28 x 28.
    const double d = hatch.maxPatternOffset();
    return d == 0.0 ? 4.0 : d;
}

// A closed black rectangle from (0, 0) to (w, h) as the boundary polyline.
mmPolyline boundary(double w, double h)
{
    mmPolyline polyline;
    // The first corner is repeated at the end to close the outline.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}, {0.0, 0.0}})
        polyline.vertices.append(mmPoint(x, y, 0.0));
    polyline.updateGrips();
    polyline.updateExtent();
    polyline.lineWeight = 1;
    polyline.color = 0;
    polyline.erased = false;
    polyline.shown = true;
    return polyline;
}

void setBoundary(mmHatch& hatch, const mmPolyline& polyline)
{
    hatch.lineWeight = 1;
    hatch.color = 0;
    hatch.erased = false;
    hatch.shown = true;
    hatch.addPolylineLoop();
    // The loop just added is the last one, hence size minus 1. The hatch is recentred only once it
    // has this boundary.
    hatch.setLoopPolyline(polyline, static_cast<int>(hatch.loops.size()) - 1);
    hatch.recenter();
    hatch.updateGrips();
    hatch.updateExtent();
}

std::string previewOptions(int w, int h, double margin)
{
    char text[64];
    // For a strip with unit 4 the text is "w=140;h=30;prop=0;blackbg=0;marginw=-4.0000;", as
    // render passes the unit negated.
    std::snprintf(text, sizeof text, "w=%d;h=%d;prop=0;blackbg=0;marginw=%.4f;", w, h, margin);
    return text;
}

} // namespace

EntityHandle<mmHatch> makeStripPreviewHatch(const HatchPattern& pattern)
{
    if (pattern.lines.empty())
        return nullptr;
    auto hatch = makePooledEntity<mmHatch>();
    hatch->solid = isSolidPattern(pattern);
    hatch->pattern = hatchFormPattern(pattern, 0.0, 1.0);
    const double d = previewUnit(*hatch);
    setBoundary(*hatch, boundary(14 * d, 3 * d));
    return hatch;
}

EntityHandle<mmHatch> makeTilePreviewHatch(const mmHatch& strip)
{
    auto hatch = makePooledEntity<mmHatch>();
    mmHatch::assign(*hatch, strip);
    // The copy brings the strip's 14d x 3d loop along; without this the tile would have two
    // boundaries.
    hatch->loops.clear();
    const double d = previewUnit(strip);
    setBoundary(*hatch, boundary(7 * d, 7 * d));
    return hatch;
}

bool PatternPreviewBuilder::tick(const HatchPatternTable& table, FrameServices& frame,
                                 const PreviewRendererFactory& renderers)
{
    if (!table.loaded())
        return false;
    const std::vector<HatchPattern>& all = table.patterns();
    if (next_ < all.size()) {
        // The index advances before any return, so a pattern without lines is passed over once and
        // not tried again on the next tick.
        const std::size_t i = next_++;
        // Preparing fills the first half of the bar: pattern 50 of 200 gives 12.5, shown as 12.
        frame.setProgressPos(static_cast<int>(static_cast<double>(i + 1) / all.size() * 50));
        const HatchPattern& pattern = all[i];
        EntityHandle<mmHatch> strip = makeStripPreviewHatch(pattern);
        // A skipped pattern enters none of the lists, so indices here can be lower than those in
        // the table.
        if (!strip)
            return false;
        // The tile is made from the strip, so this must come before the strip is moved away.
        tiles_.push_back(makeTilePreviewHatch(*strip));
        strips_.push_back(std::move(strip));
        patterns_.push_back(pattern);
        return false;
    }
    render(frame, renderers);
    return true;
}

void PatternPreviewBuilder::render(FrameServices& frame, const PreviewRendererFactory& renderers)
{
    const std::size_t m = patterns_.size();
    struct Pass {
        int w;
        int h;
        int progressBase;
        const std::vector<EntityHandle<mmHatch>>* hatches;
        // A pointer to member lets the same loop fill stripPreview in one pass and tilePreview in
        // the other.
        std::shared_ptr<const PatternPreview> HatchPattern::*picture;
    };
    const Pass passes[] = {{140, 30, 50, &strips_, &HatchPattern::stripPreview},
                           {70, 70, 75, &tiles_, &HatchPattern::tilePreview}};
    for (const Pass& pass : passes) {
        // The size is fixed by init, so each pass gets a renderer of its own.
        std::unique_ptr<PreviewRenderer> renderer = renderers ? renderers() : nullptr;
        if (!renderer || !renderer->init(pass.w, pass.h)) {
            // A failure ends the whole rendering, but pictures stored by an earlier pass remain.
            frame.messageBox(rendererFailedMessage);
            return;
        }
        for (std::size_t k = 0; k < m; ++k) {
            // Each pass covers 25 points: the last strip gives 25 + 50 = 75, the last tile 25 + 75
            // = 100.
            frame.setProgressPos(static_cast<int>(static_cast<double>(k + 1) / m * 25) + pass.progressBase);
            const EntityHandle<mmHatch>& hatch = (*pass.hatches)[k];
            const QImage image = renderer->renderObject(hatch, previewOptions(pass.w, pass.h, -previewUnit(*hatch)));
            // A failed picture leaves the handle empty, and the getters below then return a null
            // image.
            if (!image.isNull())
                patterns_[k].*pass.picture = std::make_shared<const PatternPreview>(image);
        }
    }
    frame.hideProgress();
}

QImage PatternPreviewBuilder::strip(int index) const
{
    if (index < 0 || index >= static_cast<int>(patterns_.size()) || !patterns_[index].stripPreview)
        return {};
    return patterns_[index].stripPreview->image;
}

QImage PatternPreviewBuilder::tile(int index) const
{
    if (index < 0 || index >= static_cast<int>(patterns_.size()) || !patterns_[index].tilePreview)
        return {};
    return patterns_[index].tilePreview->image;
}
