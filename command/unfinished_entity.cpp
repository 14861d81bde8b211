/*
 * Finds the entity a drawing command is still making and marks it erased for the lifetime of a
 * guard object.
 */
#include "unfinished_entity.h"

#include "app_state.h"
#include "my_view.h"
#include "object.h"

mmObject* unfinishedEntity(const CMyView& view)
{
    switch (view.commandId) {
    case 4511: // POINT
    case 4531: // PLINE
    case 4541: // LINE: the segment being drawn
    case 4551: // 3DPOLY
    case 4561: // CIRCLE
    case 4566: // ELLIPSE
    case 4571: // ARC
    case 4991: // RASTER
    case 5151: // TEXT
    case 5171: // SPLINE
    case 5174: // HELIX
        return appState().tempEntity;
    default:
        return nullptr;
    }
}

UnfinishedEntityHidden::UnfinishedEntityHidden(const CMyView* view)
{
    mmObject* entity = view ? unfinishedEntity(*view) : nullptr;
    // An entity that is already erased is not remembered, so the destructor cannot bring it back.
    // The remembered one must outlive the guard.
    if (entity && !entity->erased) {
        entity->erased = true;
        hidden_ = entity;
    }
}

UnfinishedEntityHidden::~UnfinishedEntityHidden()
{
    if (hidden_)
        hidden_->erased = false;
}
