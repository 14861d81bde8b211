#pragma once

class CMyView;

// The ids of the commands the view tells apart, as commandId holds them.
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
inline constexpr int Pan = 6231;
inline constexpr int Mirror = 7131;
inline constexpr int Move = 7211;
inline constexpr int Rotate = 7221;
inline constexpr int Scale = 7231;
inline constexpr int AreaSplit = 8001;
inline constexpr int Orbit = 9001;
inline constexpr int FirstModuleCommand = 100000;
} // namespace command_state

// Whether a command, built in or of a module, runs in the view.
bool commandRuns(const CMyView& view);
