#pragma once

#include <cstdint>
#include <functional>

class CMyView;
class DrawingData;
class GlyphTable;
class mmObject;
struct EntitySpace;

// What the entity functions of the API act on: the active view, its drawing
// and the space it works in (the shown layout's paper space while paper space
// is active, else model space).
struct ProxyTarget {
    CMyView* view = nullptr;
    DrawingData* drawing = nullptr;
    EntitySpace* space = nullptr;
    const GlyphTable* glyphs = nullptr;
    float greyLevel = 0.0f;
    bool outputMode = false;
};

// False, with target untouched, when no view with a drawing is active.
bool proxyTarget(ProxyTarget& target);

// Runs f on the UI thread and waits for it; at once when called there.
// From a module thread once the program is closing, f does not run.
void runOnUiThread(const std::function<void()>& f);

// The layer, colour, line weight and linetype attributes that modules' new
// polylines, block references and texts take.
void applyWorkingAttributes(mmObject& entity);
