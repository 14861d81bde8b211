// State 7801: the new value of a system variable typed by its name.
#include "command_line.h"
#include "current_layer.h"
#include "command_registry.h"
#include "drawing_steps.h"
#include "linetype_scale_variables.h"
#include "my_view.h"
#include "number_reader.h"
#include "settings_store.h"
#include "system_variables.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Applies the text typed for a system variable whose name, kind and save flag are already in the
// view's command parameters; the count there selects whole number (0), real (1) or string (2). An
// unreadable number returns early without ending the command, while the other paths clear the
// text, end the command and ask for a regeneration. Empty text leaves the variable as it was. A
// flagged number also goes to the settings under the variable's name.
std::string narrowName(const std::wstring& name)
{
    std::string out;
    for (wchar_t c : name)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// The low 32 bits of a value truncated toward zero to 64 bits; 0 outside
// the 64-bit range.
int dwordOf(double value)
{
    // Written as a negated range test so that NaN, which fails both comparisons, gives 0 too; the
    // cast below is undefined outside this range.
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0))
        return 0;
    const auto whole = static_cast<std::int64_t>(value);
    // -1.9 gives -1, and 4294967298.0 gives 2.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

void systemVariableValue(CommandContext& ctx, std::wstring& text, bool)
{
    const CommandParams& params = ctx.view.commandParams;
    const std::wstring& name = params.text;
    if (!text.empty()) {
        switch (params.count) {
        case 0: {
            const IntegerRead read = readInteger(text);
            if (!read.ok) {
                refuseNumber(ctx, text);
                return;
            }
            // Keeps the low 32 bits: 4294967297 becomes 1.
            const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(read.value)));
            SetSysVarInt(name, value);
            if (params.flag)
                settings::writeInt(narrowName(name), value);
            // Runs after SetSysVarInt because the store call is handed the name and not the value.
            if (ctx.drawing && isLineTypeScaleVariable(name))
                storeLineTypeScaleVariable(*ctx.drawing, name);
            break;
        }
        case 1: {
            const NumberRead read = readNumber(text);
            if (!read.ok) {
                refuseNumber(ctx, text);
                return;
            }
            const double value = read.value;
            SetSysVarReal(name, value);
            if (params.flag)
                settings::writeInt(narrowName(name), dwordOf(value));
            if (ctx.drawing && isLineTypeScaleVariable(name) && !storeLineTypeScaleVariable(*ctx.drawing, name))
                ctx.message(L"Requires a number above 0.");
            break;
        }
        case 2:
            // CLAYER is the drawing's current layer: only a layer it has.
            if (name == L"CLAYER" && ctx.drawing) {
                if (!makeLayerCurrent(*ctx.drawing, text))
                    ctx.message(unknownLayerMessage(text));
            } else {
                SetSysVarString(name, text);
            }
            break;
        default:
            break;
        }
    }
    text.clear();
    ctx.view.endCommand();
    ctx.view.requestRegen();
}

} // namespace

void registerSystemVariableStep(CommandRegistry& registry)
{
    registry.setSteps(7801, systemVariableValue);
}
