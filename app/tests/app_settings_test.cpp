/*
 * Checks how settings are read, written and given defaults, covering text, toggles, numbers and
 * the recovery path. Each test first makes its own ScopedTempXdg, so it starts from an empty store
 * and nothing carries over between tests. Values go in through one function and are often read
 * back through another, which pins down what is really stored as well as what a reader returns.
 */
#include "app_settings.h"
#include "settings_store.h"
#include "system_variables.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AppSettings, TextValuesUpTo259CharactersReadBackWhole)
{
    ScopedTempXdg xdg;
    struct Case {
        std::size_t length;
        bool fits;
    };
    // 259 and 260 sit on either side of the limit. A longer text makes the read fail and leaves
    // the result untouched rather than cut short.
    for (const Case& c : {Case{0, true}, Case{259, true}, Case{260, false}, Case{400, false}}) {
        // A character outside ASCII shows that the limit counts characters, not encoded bytes: 259
        // of these would take 518 bytes in UTF-8.
        const std::wstring stored(c.length, L'\u00e9');
        writeRegistryString(L"recoverFile", stored);
        std::wstring result = L"unchanged";
        EXPECT_EQ(readRegistryString(L"recoverFile", result), c.fits) << c.length;
        EXPECT_EQ(result, c.fits ? stored : L"unchanged") << c.length;
    }
}

TEST(AppSettings, MissingTextLeavesResultAlone)
{
    ScopedTempXdg xdg;
    std::wstring result = L"kept";
    EXPECT_FALSE(readRegistryString(L"recoverFile", result));
    EXPECT_EQ(result, L"kept");
    EXPECT_EQ(readRecoverFile(), L"");
}

TEST(AppSettings, RecoverFileReadsPathsOfAnyLength)
{
    ScopedTempXdg xdg;
    // 314 characters, more than readRegistryString accepts, so readRecoverFile must not share that
    // limit.
    const std::wstring path = L"/" + std::wstring(300, L'd') + L"/Drawing1.bak";
    writeRegistryString(L"recoverFile", path);
    EXPECT_EQ(readRecoverFile(), path);
}

TEST(AppSettings, TogglesDefaultOnAndStoreTheDefault)
{
    ScopedTempXdg xdg;
    EXPECT_TRUE(readRegistryToggle("dynInput"));
    EXPECT_EQ(settings::readInt("dynInput"), 1);

    // Any nonzero number counts as on.
    settings::writeInt("dispLineWeight", 7);
    EXPECT_TRUE(readRegistryToggle("dispLineWeight"));
    settings::writeInt("dispGridLines", 0);
    EXPECT_FALSE(readRegistryToggle("dispGridLines"));
    EXPECT_EQ(settings::readInt("dispGridLines"), 0);

    // Text that is no number counts as missing: the toggle reads as on and 1 replaces the text.
    settings::writeString("dynInput", "on");
    EXPECT_TRUE(readRegistryToggle("dynInput"));
    EXPECT_EQ(settings::readInt("dynInput"), 1);
}

TEST(AppSettings, PointSizeAndCursorCorrectionParseTheirText)
{
    ScopedTempXdg xdg;
    EXPECT_EQ(readPointSize(), 4);
    EXPECT_FLOAT_EQ(readCursorYCorrection(0.0f), 0.0f);

    struct Case {
        const char* text;
        int pointSize;
        float correction;
    };
    // Parsing skips leading blanks and stops at the first character that does not fit, so
    // "+1.5e-1" gives 1 as an integer but 0.15 as a float.
    for (const Case& c : {Case{"7", 7, 7.0f}, Case{" 12px", 12, 12.0f}, Case{"-3", -3, -3.0f},
                          Case{"0.25", 0, 0.25f}, Case{"abc", 0, 0.0f}, Case{"+1.5e-1", 1, 0.15f}}) {
        settings::writeString("PointSize", c.text);
        settings::writeString("CursYCorr", c.text);
        // The 9 passed in never comes back: stored text without a number, such as "abc", gives 0,
        // not the fallback.
        EXPECT_EQ(readPointSize(), c.pointSize) << c.text;
        EXPECT_FLOAT_EQ(readCursorYCorrection(9.0f), c.correction) << c.text;
    }
}

TEST(AppSettings, EmptyStoreGetsEveryDefaultOnStart)
{
    ScopedTempXdg xdg;
    InitSystemVariables();
    // Reading a missing toggle stores its default, which the table below then finds.
    for (const char* name : {"dynInput", "dispLineWeight", "dispGridLines"})
        readRegistryToggle(name);
    struct Case {
        const char* name;
        int value;
    };
    for (const Case& c : {Case{"bkgColor", 0}, Case{"autoSaveInterval", 5}, Case{"showLTypeMsg", 1},
                          Case{"RASTERNUMC", 3}, Case{"RASTERRQ", 2}, Case{"dynInput", 1},
                          Case{"dispLineWeight", 1}, Case{"dispGridLines", 1}})
        EXPECT_EQ(settings::readInt(c.name), c.value) << c.name;
    EXPECT_EQ(readPointSize(), 4);
}

TEST(AppSettings, DwordWriteReportsSuccess)
{
    ScopedTempXdg xdg;
    // Zero means success. The name is written in capitals and read back in mixed case, so case
    // does not matter in names.
    EXPECT_EQ(writeRegistryDword("AUTOSAVEINTERVAL", 12), 0);
    EXPECT_EQ(settings::readInt("autoSaveInterval"), 12);
}

} // namespace
