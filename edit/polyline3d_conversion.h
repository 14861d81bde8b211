#pragma once

#include <string>

class CMyView;

struct Polyline3DConversion {
    int converted = 0; // sources replaced
    int count = 0;     // objects selected
};

// CONVTO3DPOLY: every selected 2D polyline and line is replaced by a 3D
// polyline through the same vertices (open, straight segments) with the
// source's layer, colour, line weight and linetype and a new id
// (OnObjectCreated); the source is erased (OnObjectDeleted). One undo step
// brings the sources back and erases the new polylines. Other objects are
// left alone. Drops the selection.
Polyline3DConversion convertSelectionTo3DPolylines(CMyView& view);

// "2 of 3 objects converted to 3D polyline."
std::wstring conversionMessage(const Polyline3DConversion& result);
