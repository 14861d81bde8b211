#pragma once

#include <cstdint>
#include <vector>

// The widths a file gives a 2D polyline: one for every segment, and a start
// and an end width per vertex where the file has them. They are kept for the
// file; the outline is drawn as thin as ever.
struct PolylineWidths {
    double constant = 0.0;
    std::vector<double> start; // empty, or one per vertex
    std::vector<double> end;   // as start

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
