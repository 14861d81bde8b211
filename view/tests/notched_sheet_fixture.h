#pragma once

#include "overlay_fixture.h"
#include "pooled_entity.h"

#include "polyline.h"
#include "viewport.h"

#include <memory>

// A 125 x 125 mm sheet at 2 pixels per millimetre, the frame's lower left
// corner at the sheet point under window pixel (28, 188); notchedViewport()
// adds a 100 x 60 mm viewport there clipped by a polyline that lacks a notch
// x 30..70 above y 30 (frame millimetres).
class NotchedSheetTest : public OverlayTest {
protected:
    static constexpr double Notched[][2] = {{0, 0},   {100, 0}, {100, 60}, {70, 60},
                                            {70, 30}, {30, 30}, {30, 60},  {0, 60}};
    // The frame's corners among them.
    static constexpr int FrameCorners[] = {0, 1, 2, 7};

    void SetUp() override
    {
        OverlayTest::SetUp();
        if (IsSkipped())
            return;
        layout_ = &makeSheetView(view_, 250, 250, 2.0);
        view_.updateTransforms();
        view_.onMouseMove(28, 188);
        x0_ = view_.paperCursor.x;
        y0_ = view_.paperCursor.y;
    }

    EntityHandle<mmViewport> notchedViewport()
    {
        auto boundary = makePooledEntity<mmPolyline>();
        for (const auto& c : Notched)
            boundary->addPoint(mmPoint(x0_ + c[0], y0_ + c[1], 0));
        boundary->closed = true;
        const int32_t boundaryId = add(boundary);
        auto viewport = makePooledEntity<mmViewport>();
        for (int i : FrameCorners)
            viewport->addPoint(mmPoint(x0_ + Notched[i][0], y0_ + Notched[i][1], 0));
        viewport->clipBoundaryId = boundaryId;
        viewport->viewportIndex = layout_->appendViewport(add(viewport));
        return viewport;
    }

    int32_t add(const EntityPtr& entity)
    {
        entity->id = layout_->nextEntityId();
        entity->shown = true;
        entity->colorSetting = 7;
        entity->lineWeight = 1;
        entity->updateGrips();
        entity->updateExtent();
        AddEntity(*layout_, entity);
        return entity->id;
    }

    LayoutSpace* layout_ = nullptr;
    double x0_ = 0.0, y0_ = 0.0; // the frame's lower left corner
};
