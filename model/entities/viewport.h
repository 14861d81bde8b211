#pragma once

#include "carried_records.h"
#include "object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DrawingData;
struct EntitySpace;
struct LayoutSpace;

// The frame of a paper-space viewport: its corners in sheet millimetres, in
// order along the frame, which is always closed (the last corner joins the
// first). The model space seen through it is drawn by the view; the entity
// draws, picks and snaps its frame only. Rotating, scaling and mirroring do
// nothing; moving moves every corner, and the file's frame numbers with them.
class mmViewport : public mmObject {
public:
    // Position of this viewport's entries in the layout's per-viewport
    // lists; -1 until the layout registers it.
    int viewportIndex = -1;
    // The model-space window shown in the frame.
    DrawingRect viewWindow;
    // Id of the entity in the same layout whose shape clips the model seen
    // through the frame; -1 when the frame alone clips.
    int32_t clipBoundaryId = -1;
    // Layers whose entities the frame does not show (frozen in it).
    std::vector<int32_t> frozenLayerIds;
    // The numbers a file gave the frame and view, with what they were built
    // into: while the extents and view window are still those, a save writes
    // the file's numbers, which rounding through corners would change.
    struct FileView {
        double centreX = 0.0, centreY = 0.0, width = 0.0, height = 0.0;
        double viewCentreX = 0.0, viewCentreY = 0.0, viewHeight = 0.0;
        DrawingRect frame;
        DrawingRect window;
    };
    std::optional<FileView> fileView;
    // The rest of the file's view as read, in its order: view direction and
    // target, twist, lens and clipping, UCS, snap and grid, status, render
    // and shade-plot modes. References to other records are left out. A
    // save writes them back; empty for a viewport the program made.
    std::vector<CarriedPair> fileSettings;

    mmViewport();

    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    // The corners as End-Point candidates only.
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    void updateExtent() override;
    void move(double dx, double dy, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // Copies the common attributes (not the open mode, the extension flag or
    // the extended data), the viewport index, the view window, the clip
    // boundary link, the frozen layers and the file's numbers and settings. The corners
    // and grips are taken over when this one has none, overwritten within
    // this one's counts when the other has at least as many corners, and kept
    // otherwise. Recomputes the extents only.
    void assign(const mmViewport& other);

private:
    // Every corner, then corner 0 again, at z 0.
    void emitFrame(const ViewContext& view) const;
};

// Enters the viewport into the entity factory.
void registerViewportEntity();

// The viewport a layout gets when it is first set up: a white frame from 10 %
// to 90 % of the sheet (width and height in millimetres), with the layout's
// next id, registered in the layout's per-viewport lists and added to the
// layout. Null, with nothing changed but the id counter, when the counter
// has run negative.
EntityHandle<mmViewport> createDefaultViewport(LayoutSpace& layout, double sheetWidth, double sheetHeight);

// Moves the layout's pan of the viewport with a move of its frame by (dx, dy),
// so that the frame shows the same part of model space. Nothing when the
// viewport is not registered in the layout.
void followFrame(LayoutSpace& layout, const mmViewport& viewport, double dx, double dy);

// Sets the layout's pan and zoom entries of the viewport so that its frame
// shows its view window: the window's centre at the frame's centre, the
// whole window inside the frame. False, with nothing changed, when the
// viewport is not registered in the layout or the window or frame is empty.
bool showViewWindow(LayoutSpace& layout, const mmViewport& viewport);

// The entity the viewport's clip boundary names in its layout, when it can
// clip: a closed polyline, a circle, a whole ellipse or a closed spline,
// neither erased nor without area, whose extents meet the frame's. Null
// otherwise: the frame clips.
mmObject* viewportClipBoundary(const EntitySpace& layout, const mmViewport& viewport);

// The entity a pick tests and the selected and hover looks draw for an
// entity of the space: a clipped viewport's boundary, as the viewport shows
// it; anything else itself.
mmObject& pickOutline(const EntitySpace& space, mmObject& entity);
const mmObject& pickOutline(const EntitySpace& space, const mmObject& entity);

// What a viewport leaves out of the model space seen through it: entities on
// the layers frozen in it, and block children and attribute texts on those
// layers too, but not on layer "0", whose children go with their reference.
// The draw and every pick, selection and snap through the viewport ask here.
class ViewportFrozenLayers {
public:
    // Leaves nothing out: paper space, a model tab.
    ViewportFrozenLayers() = default;
    ViewportFrozenLayers(const mmViewport* viewport, const DrawingData* drawing);

    // Whether an entity of model space is left out: on a frozen layer, or
    // a block reference whose content is all on frozen layers.
    bool hides(const mmObject& entity) const;
    // Hands the children's list to the entity operations; the context must
    // not outlive this.
    void applyTo(ViewContext& context) const;

private:
    std::vector<int32_t> layers_;
    std::vector<int32_t> childLayers_;
};

// The frame width of the current viewport: 1 while paper space is active, 3
// while model space is worked on through it.
void markCurrentViewport(mmViewport& current, bool paperSpaceActive);
