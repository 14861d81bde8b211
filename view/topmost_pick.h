#pragma once
// The entity a pick finds: the one drawn on top whose outline is under the
// cursor. A hatch found only through its fill counts when no outline is, so
// that whatever lies inside a hatched area stays pickable.
#include "hatch.h"
#include "object.h"

#include <cstdint>

class TopmostPick {
public:
    // Offers the next entity, from the top of the drawing down, tested on
    // its outline (the entity itself, or what stands for it: a clipped
    // viewport's boundary); true when the search ends with it.
    bool offer(const mmObject& entity, const mmObject& outline, int cursorX, int cursorY, const ViewContext& view,
               bool clip)
    {
        if (outline.typeCode == EntityTypeHatch) {
            const mmHatch::Hit hit = static_cast<const mmHatch&>(outline).hitAt(cursorX, cursorY, view, clip);
            if (hit == mmHatch::Hit::None)
                return false;
            if (hit == mmHatch::Hit::Fill) {
                if (fill_ < 0)
                    fill_ = entity.id;
                return false;
            }
        } else if (!outline.hitTest(cursorX, cursorY, view, clip)) {
            return false;
        }
        id_ = entity.id;
        return true;
    }

    // The outline found, else the topmost fill, else -1.
    int32_t id() const { return id_ >= 0 ? id_ : fill_; }

private:
    int32_t id_ = -1;
    int32_t fill_ = -1;
};
