#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

enum class SysVarKind : std::int32_t { Int = 0, Real = 1, String = 2 };

// One system variable. GetSysVar hands out copies; in a copy notFound tells
// that the name was not in the table.
struct SysVar {
    static constexpr std::size_t maxTextLength = 299;

    bool notFound = false;
    std::int32_t intValue = 0;
    double realValue = 0.0;
    std::wstring text;
    // The value mirrors the per-user setting of the same name.
    bool settingsBacked = false;
    SysVarKind kind = SysVarKind::Int;
};

// Names are upper case and compared exactly.
using SysVarMap = std::map<std::wstring, SysVar>;

// Builds the process-wide table. The settings-backed variables take their
// stored values, and a missing or unreadable value gets its default written.
void InitSystemVariables();

// A copy of the variable; notFound is set when the name is unknown. A real
// variable also carries its value truncated toward zero in intValue.
SysVar GetSysVar(const std::wstring& name);

// Set an existing variable of the matching kind; false, with nothing
// changed, for an unknown name or another kind. The settings are not written.
// Text longer than SysVar::maxTextLength characters is cut.
bool SetSysVarInt(const std::wstring& name, std::int32_t value);
bool SetSysVarReal(const std::wstring& name, double value);
bool SetSysVarString(const std::wstring& name, const std::wstring& text);

// The value as text: "%d", "%.4f", or the string in double quotation marks.
// False for an unknown name.
bool FormatSysVar(const std::wstring& name, std::wstring& out);

// The one-time linetype hint: when SHOWLTYPEMSG is exactly 1, stores 0 in the
// variable and its setting and returns true (the caller shows the hint).
bool ConsumeLineTypeTip();
