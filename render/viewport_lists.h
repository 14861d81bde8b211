#pragma once

#include <cstdint>
#include <vector>

// The per-viewport view state, indexed alike by viewport index: a model view
// keeps its own lists with one entry (id 0); a layout view works on its
// layout record's lists, so the state lives where the layout lives.
struct ViewportLists {
    std::vector<int32_t> viewportIds;
    std::vector<double> viewportShiftX; // anchor, pixels
    std::vector<double> viewportShiftY;
    std::vector<double> viewportPanX;   // pixels
    std::vector<double> viewportPanY;
    std::vector<float> viewportZoom;    // pixels per drawing unit
    std::vector<double> viewportScale;  // drawing units per paper millimetre
};

// The lists a view works on, by reference: its own or its layout's.
struct ViewportListsRef {
    std::vector<int32_t>& viewportIds;
    std::vector<double>& viewportShiftX;
    std::vector<double>& viewportShiftY;
    std::vector<double>& viewportPanX;
    std::vector<double>& viewportPanY;
    std::vector<float>& viewportZoom;
    std::vector<double>& viewportScale;

    // True when every list has an entry at index i.
    bool has(int i) const
    {
        if (i < 0)
            return false;
        const auto n = static_cast<std::size_t>(i);
        return n < viewportIds.size() && n < viewportShiftX.size() && n < viewportShiftY.size() &&
               n < viewportPanX.size() && n < viewportPanY.size() && n < viewportZoom.size() &&
               n < viewportScale.size();
    }
};
