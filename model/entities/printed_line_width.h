#pragma once

#include <cstdint>
#include <map>

class mmObject;
struct Layer;

// The lineweight the default setting prints with: 0.25 mm.
inline constexpr int DefaultLineweight = 25;

// The drawing's layers while a page is drawn, whose lineweights the
// by-layer entities print with; null when none are known.
void setPrintedLayers(const std::map<int32_t, Layer>* layers);

// An entity's lineweight in hundredths of a millimetre: its own setting when
// it has one; by layer its layer's (see setPrintedLayers); the default
// setting, by block, and a layer of the default weight give
// DefaultLineweight (a block reference draws its children by block with its
// own width).
int lineweightHundredths(const mmObject& entity);

// The width in device dots of a line of that lineweight on paper of the
// given dots per millimetre, never thinner than one dot.
int printedLineDots(int hundredthsMm, double dotsPerMm);

// The width an entity is drawn with: on paper (renderFlags().paperDotsPerMm
// set) its lineweight in dots, else its width in pixels.
int drawnLineWidth(const mmObject& entity);
