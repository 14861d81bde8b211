#pragma once

#include "point.h"

#include <cstdint>
#include <vector>

// A curve-fit or spline-fit polyline as the file gave it. The drawn vertices
// are the fitted curve's; the frame it was fitted to is kept for the file
// and follows the outline through moves, turns, scales and mirrors.
struct PolylineFit {
    std::int16_t flags = 0;     // 2 curve-fit, 4 spline-fit (70 of the POLYLINE)
    std::int16_t curveType = 0; // 75: 5 quadratic, 6 cubic, 8 Bezier
    std::vector<mmPoint> frame; // spline-fit: the control points (vertices flagged 16)
    // Curve-fit: 70 of each drawn vertex (1: added by the fit); empty when
    // none has a flag.
    std::vector<std::uint8_t> vertexFlags;
};

// What a file gives a polyline beyond its outline, kept for the file: the
// widths of a 2D polyline (one for every segment, and a start and an end
// width per vertex where the file has them; the outline is drawn as thin as
// ever) and the curve fitting of a POLYLINE.
struct PolylineWidths {
    double constant = 0.0;
    std::vector<double> start; // empty, or one per vertex
    std::vector<double> end;   // as start
    PolylineFit fit;

    bool empty() const;
};

// A polyline's handle on its widths. Few polylines have any, so a polyline
// holds only a 4-byte key (0 for none) into a process-wide store; copies hold
// copies of the widths, and the last owner hands them back.
class PolylineWidthsRef {
public:
    PolylineWidthsRef() noexcept = default;
    PolylineWidthsRef(const PolylineWidthsRef& other);
    PolylineWidthsRef& operator=(const PolylineWidthsRef& other);
    ~PolylineWidthsRef();

    // Null when the polyline has no widths.
    const PolylineWidths* get() const;
    // Empty widths release the entry.
    void set(const PolylineWidths& widths);

private:
    std::uint32_t key_ = 0;
};
