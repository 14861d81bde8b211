#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A gradient fill as the file gives it (groups 450 to 470). Drawn as a
// linear blend of its colours along its angle (a single colour blends into
// its tint); kept for the file.
struct HatchGradient {
    struct Colour {
        double value = 0.0;   // 463
        std::int32_t aci = -1; // 63; -1 when the file gives none
        std::uint32_t rgb = 0; // 421, as the file packs it (red highest)
    };
    std::int32_t kind = 1;         // 450: 1 gradient
    std::int32_t singleColour = 0; // 452
    double angle = 0.0;            // 460, radians
    double shift = 0.0;            // 461: 0 centred, 1 shifted
    double tint = 0.0;             // 462
    std::vector<Colour> colours;   // 453 of them: 463, 63, 421 each
    std::wstring name;             // 470: LINEAR, CYLINDER ...
};

// Colour i (0 or 1) of the blend as red, green, blue in [0, 1]: the file's
// colours, the second of a single-colour gradient its tint grey; black
// where the file gives none.
std::array<float, 3> gradientColour(const HatchGradient& gradient, int i);
