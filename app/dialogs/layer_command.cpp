/*
 * Runs the layer dialog and, after OK, writes its rows into the drawing and refills the layer box,
 * leaving out whatever the context holds as null.
 */
#include "layer_command.h"

#include "layer_combo.h"
#include "layer_write_back.h"
#include "layers_dialog.h"

bool runLayerDialog(const LayerCommandContext& context, QWidget* parent)
{
    static const std::vector<LineType> noLineTypes;
    CLayersDlg dialog(context.drawing, context.lineTypes ? *context.lineTypes : noLineTypes, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (context.drawing)
        applyLayerRows(dialog.rows(), dialog.deletedIds(), *context.drawing, context.currentLayout, context.glyphs,
                       context.greyLevel);
    // Comes after the write-back, so that the box is filled from the changed table.
    if (context.layerCombo)
        fillLayerCombo(*context.layerCombo, context.drawing);
    return true;
}
