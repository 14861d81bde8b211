#pragma once

// DXF group 370 takes only the standard lineweights (hundredths of a
// millimetre) and -1 by layer, -2 by block, -3 default; readers reject or
// "repair" anything else, so every value goes through these.

inline constexpr int DxfLineweightByLayer = -1;
inline constexpr int DxfLineweightByBlock = -2;
inline constexpr int DxfLineweightDefault = -3;

// An entity's lineweight setting as group 370: -1, -2 and -3 stay, any other
// negative value becomes -3, anything else the nearest standard value (the
// smaller one on a tie; above 211 gives 211).
int dxfLineweight(int value);

// A layer's group 370 from ten times its line width: the nearest standard
// value; a negative value gives -3 (by layer and by block mean nothing on a
// layer).
int dxfLayerLineweight(int value);
