#pragma once

#include "extension_host.h"

#include <string>

class CCustomEdit2;
class CMyView;
class DrawingData;
struct EntitySpace;

// Upper case by the wide-character conversion.
std::wstring upperCase(std::wstring text);
// Equal ignoring case (wide characters).
bool equalsIgnoringCase(const std::wstring& a, const std::wstring& b);

// What the next input of the view is (the module input modes).
void applyUserInputMode(CMyView& view, CCustomEdit2* line, int mode, bool withBase, double x, double y, double z);
// Asks the view's window to repaint.
void invalidateView(CMyView& view);

// The state an API call works on, found on the UI thread. Null members when
// there is no host, no view or no drawing.
struct ApiTarget {
    ExtensionHost* host = nullptr;
    CMyView* view = nullptr;
    CCustomEdit2* line = nullptr;
    DrawingData* drawing = nullptr;
    EntitySpace* space = nullptr; // the space the view works on
};
ApiTarget apiTarget();
