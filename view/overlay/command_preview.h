#pragma once

#include "command_states.h"

struct OverlayFrame;
class CMyView;

// GL. What the next input of the running command would make, over the cached
// scene, in the opposite grey of the background.
void drawCommandPreview(CMyView& view, const OverlayFrame& frame);
// GL. The reduced preview table of the uncached overlay, in the current
// colour and logic operation (white XOR).
void drawUncachedCommandPreview(CMyView& view, const OverlayFrame& frame);
