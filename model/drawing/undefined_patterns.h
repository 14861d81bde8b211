#pragma once

#include <string>

class DrawingData;

// The history line naming the patterns that hatches of the drawing use (in
// model space, paper space or blocks) but neither the file nor anything else
// defines: such a hatch draws nothing, and the user hears why once, after
// the open. Empty when every hatch is solid or has its pattern lines.
std::wstring undefinedPatternsNotice(const DrawingData& drawing);
