/*
 * Checks the system variables against a settings store that lives in a temporary XDG directory.
 * Each test calls InitSystemVariables, which loads the backed variables from the store and writes
 * defaults for missing ones, and then works through the lookup, set, format and tip functions.
 * Values are compared on both sides, in memory through GetSysVar and on disk through the settings
 * functions or the raw ini text, because the two may differ on purpose. Stored values must
 * therefore be written before InitSystemVariables runs.
 */
#include "system_variables.h"

#include "settings_store.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <sstream>

namespace {

// Returns the whole ini file as raw text, so that key spelling and order can be checked too. A
// file that cannot be opened gives an empty string, not an error.
std::string iniText(const ScopedTempXdg& xdg)
{
    std::ifstream in(xdg.configHome() + "/Tarvex/Tarvex.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture for each test, so the temporary directory is set up before the
// test body and no test sees another's stored settings.
class SystemVariables : public ::testing::Test {
protected:
    ScopedTempXdg xdg;
};

TEST_F(SystemVariables, MissingSettingsGiveDefaultsAndAreWritten)
{
    InitSystemVariables();

    struct Expected {
        const wchar_t* name;
        int value;
        bool backed;
    };
    const Expected ints[] = {
        {L"CMDECHO", 1, false},   {L"EXTCMDACTIVE", 0, false},    {L"LISPLOADED", 0, false},
        {L"BLKEXPLOUT", 0, false}, {L"RASTERNUMC", 3, true},       {L"RASTERRQ", 2, true},
        {L"BKGCOLOR", 0, true},    {L"AUTOSAVEINTERVAL", 5, true}, {L"SHOWLTYPEMSG", 1, true},
    };
    for (const Expected& e : ints) {
        // Narrows the name one character at a time, which is fine only because these names are
        // plain ASCII.
        SCOPED_TRACE(std::string(e.name, e.name + std::wcslen(e.name)));
        const SysVar var = GetSysVar(e.name);
        EXPECT_FALSE(var.notFound);
        EXPECT_EQ(var.kind, SysVarKind::Int);
        EXPECT_EQ(var.intValue, e.value);
        EXPECT_EQ(var.settingsBacked, e.backed);
    }
    const SysVar layer = GetSysVar(L"CLAYER");
    EXPECT_EQ(layer.kind, SysVarKind::String);
    EXPECT_EQ(layer.text, L"0");
    EXPECT_FALSE(layer.settingsBacked);

    // Each default is stored once, as a number, under its one spelling.
    EXPECT_EQ(iniText(xdg), "[General]\nRASTERNUMC=3\nRASTERRQ=2\nautoSaveInterval=5\nbkgColor=0\nshowLTypeMsg=1\n");
}

TEST_F(SystemVariables, StoredValuesPassTheirReadingRules)
{
    struct Case {
        const char* setting;
        int stored;
        const wchar_t* name;
        int expected;
    };
    // Out-of-range numbers are replaced, not clamped to the nearest bound: RASTERNUMC keeps 0 and
    // 1, but 2 and -1 both become 3. For autoSaveInterval, 0 and -5 give 60, not the default of 5
    // used when the setting is missing. The bkgColor and showLTypeMsg values come through
    // unchanged.
    const Case cases[] = {
        {"RASTERNUMC", 2, L"RASTERNUMC", 3},
        {"RASTERNUMC", 1, L"RASTERNUMC", 1},
        {"RASTERNUMC", 0, L"RASTERNUMC", 0},
        {"RASTERNUMC", -1, L"RASTERNUMC", 3},
        {"RASTERRQ", 3, L"RASTERRQ", 2},
        {"RASTERRQ", -1, L"RASTERRQ", 2},
        {"RASTERRQ", 0, L"RASTERRQ", 0},
        {"bkgColor", 1, L"BKGCOLOR", 1},
        {"bkgColor", 17, L"BKGCOLOR", 17},
        {"autoSaveInterval", 0, L"AUTOSAVEINTERVAL", 60},
        {"autoSaveInterval", -5, L"AUTOSAVEINTERVAL", 60},
        {"autoSaveInterval", 1, L"AUTOSAVEINTERVAL", 1},
        {"showLTypeMsg", 0, L"SHOWLTYPEMSG", 0},
        {"showLTypeMsg", 2, L"SHOWLTYPEMSG", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "=" + std::to_string(c.stored));
        ASSERT_TRUE(settings::writeInt(c.setting, c.stored));
        InitSystemVariables();
        EXPECT_EQ(GetSysVar(c.name).intValue, c.expected);
        // The stored value is kept as it was.
        EXPECT_EQ(settings::readInt(c.setting), c.stored);
    }
}

TEST_F(SystemVariables, StoredTextIsReadAsItsNumber)
{
    // A hint flag once stored as the text "0" must not count as 1.
    ASSERT_TRUE(settings::writeString("showLTypeMsg", "0"));
    // Text that is no number counts as missing: the default is used and stored.
    ASSERT_TRUE(settings::writeString("autoSaveInterval", "soon"));
    InitSystemVariables();
    EXPECT_EQ(GetSysVar(L"SHOWLTYPEMSG").intValue, 0);
    // 5 rather than 60 shows that "soon" took the path for a missing setting, not the one for a
    // number out of range.
    EXPECT_EQ(GetSysVar(L"AUTOSAVEINTERVAL").intValue, 5);
    EXPECT_EQ(settings::readInt("autoSaveInterval"), 5);
}

TEST_F(SystemVariables, NamesAreCaseSensitive)
{
    InitSystemVariables();
    EXPECT_TRUE(GetSysVar(L"cmdecho").notFound);
    EXPECT_TRUE(GetSysVar(L"CmdEcho").notFound);
    EXPECT_TRUE(GetSysVar(L"").notFound);
    EXPECT_FALSE(GetSysVar(L"CMDECHO").notFound);
    // Starts with a marker value to show that a failed format leaves the caller's string
    // untouched.
    std::wstring text = L"unchanged";
    EXPECT_FALSE(FormatSysVar(L"clayer", text));
    EXPECT_EQ(text, L"unchanged");
}

TEST_F(SystemVariables, SettersRefuseUnknownNamesAndOtherKinds)
{
    InitSystemVariables();
    // No conversion between kinds is made, even where the value would fit, as 1.0 would here.
    EXPECT_FALSE(SetSysVarReal(L"CMDECHO", 1.0));
    EXPECT_FALSE(SetSysVarString(L"CMDECHO", L"1"));
    EXPECT_FALSE(SetSysVarInt(L"CLAYER", 1));
    EXPECT_FALSE(SetSysVarReal(L"CLAYER", 1.0));
    EXPECT_FALSE(SetSysVarInt(L"cmdecho", 0));
    EXPECT_FALSE(SetSysVarInt(L"NOSUCHVAR", 0));
    EXPECT_FALSE(SetSysVarString(L"NOSUCHVAR", L"x"));
    EXPECT_EQ(GetSysVar(L"CMDECHO").intValue, 1);
    EXPECT_EQ(GetSysVar(L"CLAYER").text, L"0");
    EXPECT_TRUE(GetSysVar(L"NOSUCHVAR").notFound);

    EXPECT_TRUE(SetSysVarInt(L"CMDECHO", 0));
    EXPECT_TRUE(SetSysVarString(L"CLAYER", L"Walls"));
    EXPECT_EQ(GetSysVar(L"CMDECHO").intValue, 0);
    EXPECT_EQ(GetSysVar(L"CLAYER").text, L"Walls");
}

TEST_F(SystemVariables, SettersLeaveTheSettingsAlone)
{
    InitSystemVariables();
    EXPECT_TRUE(SetSysVarInt(L"AUTOSAVEINTERVAL", 9));
    EXPECT_EQ(GetSysVar(L"AUTOSAVEINTERVAL").intValue, 9);
    // The store still has the default that InitSystemVariables wrote, so the 9 lives in memory
    // only.
    EXPECT_EQ(settings::readInt("autoSaveInterval"), 5);
}

TEST_F(SystemVariables, FormatsByKind)
{
    InitSystemVariables();
    std::wstring text;
    ASSERT_TRUE(FormatSysVar(L"CLAYER", text));
    EXPECT_EQ(text, L"\"0\"");
    EXPECT_EQ(text.size(), 3u);
    ASSERT_TRUE(SetSysVarInt(L"BKGCOLOR", -12));
    ASSERT_TRUE(FormatSysVar(L"BKGCOLOR", text));
    EXPECT_EQ(text, L"-12");
}

TEST_F(SystemVariables, LongTextIsCut)
{
    InitSystemVariables();
    const std::wstring longText(400, L'x');
    ASSERT_TRUE(SetSysVarString(L"CLAYER", longText));
    // The setter reports success even when it cuts the text; the first 299 characters stay.
    EXPECT_EQ(GetSysVar(L"CLAYER").text, longText.substr(0, 299));
    std::wstring text;
    ASSERT_TRUE(FormatSysVar(L"CLAYER", text));
    // 299 kept characters plus the two quotes that formatting adds make 301.
    EXPECT_EQ(text.size(), 301u);
}

TEST_F(SystemVariables, LineTypeTipIsTakenOnceAndStoredAsANumber)
{
    InitSystemVariables();
    EXPECT_TRUE(ConsumeLineTypeTip());
    EXPECT_EQ(GetSysVar(L"SHOWLTYPEMSG").intValue, 0);
    // Unlike SetSysVarInt, taking the tip also writes the store, or it would come back after the
    // next InitSystemVariables.
    EXPECT_EQ(settings::readInt("showLTypeMsg"), 0);
    EXPECT_FALSE(ConsumeLineTypeTip());

    // The next start reads the stored 0 and keeps quiet.
    InitSystemVariables();
    EXPECT_FALSE(ConsumeLineTypeTip());
    EXPECT_NE(iniText(xdg).find("showLTypeMsg=0\n"), std::string::npos);
    // The setting's key differs from the variable's name in case, so a write under the variable's
    // name would leave a second entry.
    EXPECT_EQ(iniText(xdg).find("SHOWLTYPEMSG"), std::string::npos);
}

TEST_F(SystemVariables, LineTypeTipNeedsExactlyOne)
{
    ASSERT_TRUE(settings::writeInt("showLTypeMsg", 2));
    InitSystemVariables();
    // 2 is nonzero but not 1, so the tip is refused and neither copy is reset to 0.
    EXPECT_FALSE(ConsumeLineTypeTip());
    EXPECT_EQ(GetSysVar(L"SHOWLTYPEMSG").intValue, 2);
    EXPECT_EQ(settings::readInt("showLTypeMsg"), 2);
}

} // namespace
