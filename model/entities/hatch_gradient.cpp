/*
 * Turns a gradient's packed colours or tint into the float end colours that the hatch's gradient
 * quad blends between.
 */
#include "hatch_gradient.h"

std::array<float, 3> gradientColour(const HatchGradient& gradient, int i)
{
    const auto index = static_cast<std::size_t>(i);
    // Tested before the size check, so a list holding only one colour still yields the grey, not
    // black.
    if (i == 1 && gradient.singleColour != 0) {
        const auto grey = static_cast<float>(gradient.tint < 0.0 ? 0.0 : gradient.tint > 1.0 ? 1.0 : gradient.tint);
        return {grey, grey, grey};
    }
    if (index >= gradient.colours.size())
        return {0.0f, 0.0f, 0.0f};
    // For example, 0xFF8000 gives 1.0, about 0.502 and 0.0.
    const std::uint32_t rgb = gradient.colours[index].rgb;
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}
