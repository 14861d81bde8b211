#pragma once

#include "view_transform.h"

// GL. Fills the transform with the model-view matrix given and the
// projection and viewport current in GL.
void storeTransform(ViewTransform& transform, const double modelView[16]);
