// What follows the cursor while a command waits for its last point: the
// dimension being placed and the block reference being inserted. The final
// pick takes what the last move left.
#include "my_view.h"

#include "app_state.h"
#include "block_ref.h"
#include "dimension.h"
#include "dimension_geometry.h"
#include "drawing_data.h"

void CMyView::placeCommandEntity()
{
    const bool paper = isLayout && paperSpaceActive;
    const double offX = paper ? 0.0 : coordOffset.x;
    const double offY = paper ? 0.0 : coordOffset.y;

    if (commandId == 5131) { // INSERT
        if (commandStep != 2 || !insertPreview || !drawing)
            return;
        insertPreview->setInsertionPoint(pickPoint.x + offX, pickPoint.y + offY, pickPoint.z);
        insertPreview->updateGrips();
        insertPreview->applyLayerProperties(*drawing);
        insertPreview->updateExtent();
        return;
    }

    auto* dimension = dynamic_cast<mmDimension*>(appState().tempEntity);
    if (!dimension)
        return;
    const DimensionFrame frame{glyphTable, greyLevel, offX, offY};
    switch (commandId) {
    case 5152: // DIMLINEAR and DIMALIGNED follow the cursor itself
    case 5153:
        if (commandStep == 3)
            updateDimensionGeometry(*dimension, 2, cursorPoint, frame, linearDimHorizontal);
        break;
    case 5154: // DIMRADIUS and DIMDIAMETER: the text point
    case 5155:
        if (commandStep == 2)
            updateDimensionGeometry(*dimension, 2, pickPoint, frame, linearDimHorizontal);
        break;
    case 5156: // DIMANGULAR: the arc line
        if (commandStep == 3 || commandStep == 14)
            placeDimensionArc(*dimension, pickPoint, frame);
        break;
    default:
        break;
    }
}
