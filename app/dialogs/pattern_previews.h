#pragma once

#include "hatch_dialogs.h"
#include "entity_handle.h"
#include "hatch_pattern.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FrameServices;
class mmHatch;
class mmObject;

// A pattern's preview picture; the model carries it as an opaque handle.
class PatternPreview {
public:
    explicit PatternPreview(QImage picture) : image(std::move(picture)) {}
    QImage image;
};

// The sample hatches of a pattern (lines in hatch form, angle 0, scale 1):
// the strip bounded by 14d x 3d and the tile by 7d x 7d, d being the
// pattern's largest offset (4 when that is 0). Black, width 1, centred on
// their boundaries. Null for a pattern without lines.
EntityHandle<mmHatch> makeStripPreviewHatch(const HatchPattern& pattern);
EntityHandle<mmHatch> makeTilePreviewHatch(const mmHatch& strip);

// Renders one entity off screen; init must succeed before any picture.
class PreviewRenderer {
public:
    virtual ~PreviewRenderer() = default;
    virtual bool init(int width, int height) = 0;
    // A null image when the picture cannot be made.
    virtual QImage renderObject(const EntityPtr& entity, const std::string& options) = 0;
};
using PreviewRendererFactory = std::function<std::unique_ptr<PreviewRenderer>()>;

// Timer 1021's work: once the pattern reader is done, one pattern's sample
// hatches per tick, then every strip and tile picture in the last tick, with
// the progress bar going 0..50, 50..75 and 75..100.
class PatternPreviewBuilder : public PatternPictures {
public:
    static constexpr int TimerId = 1021;
    static constexpr int PeriodMs = 50;

    // One tick; true when the timer is to stop (everything prepared and the
    // rendering tried).
    bool tick(const HatchPatternTable& table, FrameServices& frame, const PreviewRendererFactory& renderers);

    // The patterns with lines, in table order, with their pictures once
    // rendered; the hatch dialogs index this list.
    const std::vector<HatchPattern>& previewPatterns() const { return patterns_; }
    const std::vector<EntityHandle<mmHatch>>& stripHatches() const { return strips_; }
    const std::vector<EntityHandle<mmHatch>>& tileHatches() const { return tiles_; }

    QImage strip(int index) const override;
    QImage tile(int index) const override;

private:
    void render(FrameServices& frame, const PreviewRendererFactory& renderers);

    std::size_t next_ = 0;
    std::vector<HatchPattern> patterns_;
    std::vector<EntityHandle<mmHatch>> strips_;
    std::vector<EntityHandle<mmHatch>> tiles_;
};
