#pragma once

// The matrices and viewport a view last loaded into OpenGL, kept so that
// picking and snapping convert between drawing and window coordinates
// without a current context. Matrices are in OpenGL's column order.
struct ViewTransform {
    double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 1, 1};
};
