#include "block_from_selection.h"

#include "block.h"
#include "dimension.h"
#include "entity_types.h"
#include "my_view.h"
#include "object.h"
#include "selected_entities.h"

void copySelectionToBlock(CMyView& view, mmBlock& block)
{
    EntitySpace* space = view.activeSpace();
    if (space) {
        // The count is read again after every entity: nothing here may
        // change it, but a module event could.
        for (int32_t i = 0; i < view.getSelectedCount(); ++i) {
            const mmObject* entity = FindEntity(*space, view.getSelectedId(i));
            if (!entity || entity->extensionCreated)
                continue;
            EntityPtr copy = cloneForView(view, *entity);
            if (!copy)
                continue;
            copy->selected = false;
            // addObject moves dimensions and images by their own points.
            block.addObject(copy);
            if (copy->typeCode == EntityTypeDimension) {
                auto& dimension = static_cast<mmDimension&>(*copy);
                dimension.build(view.glyphTable, view.greyLevel, 0.0, 0.0);
                dimension.dimText.updateExtent();
            }
        }
    }
    view.clearSelectionAndInput(true);
}
