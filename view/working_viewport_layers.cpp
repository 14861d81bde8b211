/*
 * Looks up the layout's current viewport by id; each failed check returns a value-initialized
 * result.
 */
#include "working_viewport_layers.h"

#include "entity_types.h"
#include "my_view.h"

ViewportFrozenLayers frozenInWorkingViewport(const CMyView& view)
{
    if (!view.isLayout || view.paperSpaceActive || !view.layout)
        return {};
    const mmObject* entity = FindEntity(*view.layout, view.currentViewportId);
    // The static_cast below checks nothing at run time, so the type code must match first.
    if (!entity || entity->typeCode != EntityTypeViewport)
        return {};
    return ViewportFrozenLayers(static_cast<const mmViewport*>(entity), view.drawing);
}
