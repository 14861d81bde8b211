#pragma once

class mmObject;

// An entity's lineweight in hundredths of a millimetre: its own setting when
// it has one; by layer (and the by-block and default settings) the width it
// took, which layers keep in tenths of a millimetre.
int lineweightHundredths(const mmObject& entity);

// The width in device dots of a line of that lineweight on paper of the
// given dots per millimetre, never thinner than one dot.
int printedLineDots(int hundredthsMm, double dotsPerMm);

// The width an entity is drawn with: on paper (renderFlags().paperDotsPerMm
// set) its lineweight in dots, else its width in pixels.
int drawnLineWidth(const mmObject& entity);
