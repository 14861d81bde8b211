#pragma once

struct OverlayFrame;
class CMyView;

// Command state ids the overlays tell apart.
namespace command_state {
inline constexpr int Point = 4511;
inline constexpr int Pline = 4531;
inline constexpr int Line = 4541;
inline constexpr int Poly3D = 4551;
inline constexpr int Circle = 4561;
inline constexpr int Ellipse = 4566;
inline constexpr int Arc = 4571;
inline constexpr int Rectangle = 4581;
inline constexpr int Viewport = 4591;
inline constexpr int Block = 5121;
inline constexpr int Insert = 5131;
inline constexpr int Hatch = 5141;
inline constexpr int Text = 5151;
inline constexpr int DimLinear = 5152;
inline constexpr int DimAligned = 5153;
inline constexpr int DimRadius = 5154;
inline constexpr int DimDiameter = 5155;
inline constexpr int DimAngular = 5156;
inline constexpr int Spline = 5171;
inline constexpr int GripEdit = 6121;
inline constexpr int Zoom = 6221;
inline constexpr int Mirror = 7131;
inline constexpr int Move = 7211;
inline constexpr int Rotate = 7221;
inline constexpr int Scale = 7231;
inline constexpr int AreaSplit = 8001;
inline constexpr int FirstModuleCommand = 100000;
} // namespace command_state

// GL. What the next input of the running command would make, over the cached
// scene, in the opposite grey of the background.
void drawCommandPreview(CMyView& view, const OverlayFrame& frame);
// GL. The reduced preview table of the uncached overlay, in the current
// colour and logic operation (white XOR).
void drawUncachedCommandPreview(CMyView& view, const OverlayFrame& frame);
