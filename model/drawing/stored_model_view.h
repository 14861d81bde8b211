#pragma once

#include "carried_records.h"

#include <vector>

// The model view a save stores as the file's active viewport (VPORT
// "*Active"), for other programs to open the drawing on: the file's own
// record while the view has not moved since the drawing was read, else the
// view shown when the drawing was last saved from a window.
struct StoredModelView {
    // The file's record after its name, as read, without references to
    // other records; empty when the file had none.
    std::vector<CarriedPair> filePairs;
    // Set once the view shown differs from the file's: then the centre,
    // height (drawing units) and width over height below are written.
    bool moved = false;
    double centreX = 0.0;
    double centreY = 0.0;
    double height = 0.0;
    double aspect = 1.0;
};
