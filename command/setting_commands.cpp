// CURSYCORR and POINTSIZE: a display setting typed in and kept in the
// user's settings as the text typed.
#include "app_state.h"
#include "command_line.h"
#include "command_registry.h"
#include "edit_command_support.h"
#include "frame_services.h"
#include "my_view.h"
#include "number_reader.h"
#include "settings_store.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

// Checks a value typed for the cursor Y correction or the point size, then puts it in the running
// program's state and writes the typed text to the settings. Both steps have one shape: empty text
// or a refused value changes nothing, and the command ends in either case without a second prompt.
// Characters beyond ASCII become '?' on the way to the settings.
std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

void cursorCorrectionStep(CommandContext& ctx, std::wstring& text, bool)
{
    if (!text.empty()) {
        const NumberRead read = readNumber(text);
        // A read that succeeds but gives an infinity or NaN is refused with the same message.
        if (!read.ok || !std::isfinite(read.value)) {
            ctx.message(L"Cursor Y correction must be a number! Value not changed.");
        } else {
            appState().cursorYCorrection = static_cast<float>(read.value);
            settings::writeString("CursYCorr", narrow(text));
        }
    }
    endEditCommand(ctx, text);
}

void pointSizeStep(CommandContext& ctx, std::wstring& text, bool)
{
    if (!text.empty()) {
        const IntegerRead read = readInteger(text);
        // The upper bound has to be tested before the cast to int below: 2147483648 is refused
        // here instead of being converted.
        if (!read.ok || read.value <= 0 || read.value > INT_MAX) {
            ctx.message(L"Point size must be a whole number above 0! Size not changed.");
        } else {
            displaySettings().pointSize = static_cast<int>(read.value);
            settings::writeString("PointSize", narrow(text));
            ctx.view.regenDisplayLists = true;
        }
    }
    endEditCommand(ctx, text);
}

} // namespace

void registerSettingCommands(CommandRegistry& registry)
{
    registry.setSteps(7901, cursorCorrectionStep);
    registry.setSteps(7911, pointSizeStep);
}
