#pragma once

#include "view_transform.h"

// Conversions between drawing coordinates and window pixels through a view's
// matrices. They give exactly what gluProject and gluUnProject give for the
// same matrices, without needing a current GL context.
//
// Window pixels count x to the right and y down from the top edge of the
// viewport; the flip uses the viewport's height only (its y origin is taken
// as 0). Window positions pass through single precision on purpose.

// Projects (x, y, 0). When the point cannot be projected (clip w of 0) it
// lands on the window origin of GL, i.e. pixel (0, viewport height).
void worldToScreen(double x, double y, int& winX, int& winY, const ViewTransform& view);
void worldToScreen3D(double x, double y, double z, int& winX, int& winY, const ViewTransform& view);

// Unprojects a pixel at window depth 1. Returns non-zero on success; on
// failure x and y are left as they were.
int screenToWorld(int winX, int winY, double& x, double& y, const ViewTransform& view);
// The same with the unprojected point's z.
int screenToWorld3D(int winX, int winY, double& x, double& y, double& z, const ViewTransform& view);

// pixelRect is x1, y1, x2, y2 (truncated to whole pixels). worldRect receives
// the two converted corners in that order, unsorted. Returns the success of
// the second corner's conversion.
int screenRectToWorld(const double pixelRect[4], double worldRect[4], const ViewTransform& view);

// Intersects the pick ray through a pixel with the plane N.X = d (N given as
// nx, ny, nz; unit length for that reading) and returns the hit in the plane's
// own axes as (u, v). A ray parallel to the plane gives infinite or NaN
// values. Returns non-zero when both ends of the pick ray could be
// unprojected; otherwise u and v are left as they were.
int screenPointOnPlane(double nx, double ny, double nz, double d, int winX, int winY, double& u, double& v,
                       const ViewTransform& view);
