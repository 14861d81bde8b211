#pragma once
// What the viewport worked through leaves out of model space, so that picks,
// selections and snaps there find only what it shows.
#include "viewport.h"

class CMyView;

// The current viewport's frozen layers while a layout works in its model
// space; nothing in paper space or in a model tab.
ViewportFrozenLayers frozenInWorkingViewport(const CMyView& view);
