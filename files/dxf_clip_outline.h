#pragma once

#include <vector>

struct DxfEntityRecord;
struct DxfGeometry;

// The outline of a record that can bound a viewport (a polyline with its
// arcs, a circle, an ellipse, a spline through its control points) as
// x, y pairs; empty for other kinds or fewer than three points.
std::vector<double> dxfClipOutline(const DxfEntityRecord& record, const DxfGeometry& geometry);
