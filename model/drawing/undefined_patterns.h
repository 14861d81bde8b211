#pragma once

#include <functional>
#include <string>
#include <vector>

class DrawingData;
class HatchPattern;

// Hatches of the drawing (in model space, paper space, blocks and the
// references' copies of them) whose pattern the file names without its lines
// take the lines of the program's own pattern of that name (ignoring case,
// in millimetres for a metric drawing), turned and scaled by the hatch's
// pattern angle and scale; a save then writes them. Returns the history
// line naming what was taken, and the patterns the program lacks too, whose
// hatches show no lines. Empty when every hatch is solid or has its lines.
// ownPatterns is asked for the program's patterns only when a hatch lacks
// its lines.
using OwnPatterns = std::function<const std::vector<HatchPattern>&()>;
std::wstring takeOwnPatternsForUndefined(DrawingData& drawing, const OwnPatterns& ownPatterns);
