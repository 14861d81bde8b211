#pragma once

#include <QSurfaceFormat>

// The drawing views and preview controls draw multisampled into their own
// framebuffers; the top-level windows only compose those pictures, and a
// multisampled window surface would hold four colour and depth samples per
// pixel for nothing. The start sets the default format without samples and
// records the views' format here.
void setViewSurfaceFormat(const QSurfaceFormat& format);

// The recorded format, or the default format when none was recorded.
QSurfaceFormat viewSurfaceFormat();
