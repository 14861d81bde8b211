#pragma once

#include "property_grid_model.h"

#include <string>

class HatchPattern;
class mmHatch;

// Gives a hatch a pattern from the pattern table: copies it, and unless it
// is the solid fill turns its lines into drawing coordinates for the
// hatch's own angle (degrees) and scale.
void applyHatchPattern(mmHatch& hatch, const HatchPattern& pattern, double angle, double scale);

// The value cell of the hatch "Name" row: shows the pattern name and picks
// another pattern through its "..." button.
class HatchPatternItem final : public ICustomItem {
public:
    std::wstring patternName;
    double patternAngle = 0.0;
    double patternScale = 1.0;
    int hatchId = -1;

    // Applies the chosen pattern; true when the dialog ended with OK. Set
    // by the palette.
    std::function<bool()> choosePattern;

    void setPattern(const std::wstring& name, double angle, double scale);

    int getEditStyle() override { return EditButton; }
    void drawItem(QPainter& painter, const GridRect& valueRect, bool selected) override;
    bool onButtonClicked() override { return choosePattern ? choosePattern() : false; }
};
