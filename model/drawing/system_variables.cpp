/*
 * Holds the process-wide table of system variables, each with a fixed kind. InitSystemVariables
 * creates the entries, and it must run first because the setters change existing ones but add
 * none. Some variables start from the settings store, yet the setters write to the table alone.
 * Readers get copies, so changes go through the setters.
 */
#include "system_variables.h"

#include "settings_store.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

SysVarMap g_sysVars;

SysVar makeInt(std::int32_t value)
{
    SysVar var;
    var.kind = SysVarKind::Int;
    var.intValue = value;
    return var;
}

SysVar makeReal(double value)
{
    SysVar var;
    var.kind = SysVarKind::Real;
    var.realValue = value;
    return var;
}

SysVar makeString(const std::wstring& text)
{
    SysVar var;
    var.kind = SysVarKind::String;
    var.text = text;
    return var;
}

// A settings-backed int: the stored value passed through its rule, or the
// default, which is then stored. A stored text that is not a number counts
// as missing.
template <typename Rule>
SysVar makeBacked(const std::string& settingName, std::int32_t fallback, Rule rule)
{
    SysVar var = makeInt(fallback);
    var.settingsBacked = true;
    // The rule changes the variable and not the stored setting: a stored RASTERNUMC of 7 gives 3
    // here and remains 7 in the store.
    if (const std::optional<int> stored = settings::readInt(settingName))
        var.intValue = rule(*stored);
    else
        settings::writeInt(settingName, fallback);
    return var;
}

// Casting NaN or an out-of-range double to an integer is undefined behaviour, so those cases are
// settled before the cast. NaN needs its own test because it fails both comparisons. 2.9 gives 2
// and -2.9 gives -2.
std::int32_t truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// A variable of another kind counts as missing, so SetSysVarInt on LTSCALE returns false and
// leaves its real value alone.
SysVar* findVar(const std::wstring& name, SysVarKind kind)
{
    auto it = g_sysVars.find(name);
    if (it == g_sysVars.end() || it->second.kind != kind)
        return nullptr;
    return &it->second;
}

std::wstring widen(const char* begin, const char* end)
{
    return std::wstring(begin, end);
}

} // namespace

void InitSystemVariables()
{
    // Starting from an empty table means a repeated call drops values set since and reads the
    // settings again.
    g_sysVars.clear();
    g_sysVars[L"CMDECHO"] = makeInt(1);
    g_sysVars[L"CLAYER"] = makeString(L"0");
    g_sysVars[L"EXTCMDACTIVE"] = makeInt(0);
    g_sysVars[L"LISPLOADED"] = makeInt(0);
    g_sysVars[L"BLKEXPLOUT"] = makeInt(0);
    // The open drawing's linetype scales (linetype_scale_variables.h).
    g_sysVars[L"LTSCALE"] = makeReal(1.0);
    g_sysVars[L"CELTSCALE"] = makeReal(1.0);
    g_sysVars[L"PSLTSCALE"] = makeInt(1);
    g_sysVars[L"RASTERNUMC"] = makeBacked("RASTERNUMC", 3, [](int v) { return v == 0 || v == 1 ? v : 3; });
    g_sysVars[L"RASTERRQ"] = makeBacked("RASTERRQ", 2, [](int v) { return v >= 0 && v <= 2 ? v : 2; });
    g_sysVars[L"BKGCOLOR"] = makeBacked("bkgColor", 0, [](int v) { return v; });
    // The stored interval stays as it is; only the variable takes 60.
    g_sysVars[L"AUTOSAVEINTERVAL"] = makeBacked("autoSaveInterval", 5, [](int v) { return v < 1 ? 60 : v; });
    g_sysVars[L"SHOWLTYPEMSG"] = makeBacked("showLTypeMsg", 1, [](int v) { return v; });
}

SysVar GetSysVar(const std::wstring& name)
{
    auto it = g_sysVars.find(name);
    if (it == g_sysVars.end()) {
        SysVar missing;
        missing.notFound = true;
        return missing;
    }
    SysVar copy = it->second;
    // Callers that read just intValue get a usable number for a real variable too; only the copy
    // is filled in.
    if (copy.kind == SysVarKind::Real)
        copy.intValue = truncateToInt(copy.realValue);
    return copy;
}

bool SetSysVarInt(const std::wstring& name, std::int32_t value)
{
    SysVar* var = findVar(name, SysVarKind::Int);
    if (!var)
        return false;
    var->intValue = value;
    return true;
}

bool SetSysVarReal(const std::wstring& name, double value)
{
    SysVar* var = findVar(name, SysVarKind::Real);
    if (!var)
        return false;
    var->realValue = value;
    return true;
}

bool SetSysVarString(const std::wstring& name, const std::wstring& text)
{
    SysVar* var = findVar(name, SysVarKind::String);
    if (!var)
        return false;
    // Longer text is cut without notice and the call still succeeds.
    var->text = text.substr(0, SysVar::maxTextLength);
    return true;
}

// Gives an integer as plain digits, a real with four decimals (1 becomes 1.0000) and a string in
// double quotes. For an unknown name the output is left untouched.
bool FormatSysVar(const std::wstring& name, std::wstring& out)
{
    auto it = g_sysVars.find(name);
    if (it == g_sysVars.end())
        return false;
    const SysVar& var = it->second;
    // Room for the widest double in fixed notation.
    char buffer[400];
    switch (var.kind) {
    case SysVarKind::Int: {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, var.intValue);
        out = widen(buffer, result.ptr);
        break;
    }
    case SysVarKind::Real: {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, var.realValue, std::chars_format::fixed, 4);
        out = widen(buffer, result.ptr);
        break;
    }
    case SysVarKind::String:
        out = L"\"" + var.text + L"\"";
        break;
    }
    return true;
}

// Returns true for one caller and uses the tip up by doing so. The setting keeps it off in later
// runs, and the variable, which was read from the store at start, has to be cleared as well for
// the current one.
bool ConsumeLineTypeTip()
{
    const SysVar var = GetSysVar(L"SHOWLTYPEMSG");
    if (var.notFound || var.intValue != 1)
        return false;
    settings::writeInt("showLTypeMsg", 0);
    SetSysVarInt(L"SHOWLTYPEMSG", 0);
    return true;
}
