/*
 * Checks that named values written through the settings functions come back as int, double or text
 * and land in an ini file under the user's configuration folder. Each test first creates a
 * ScopedTempXdg, and iniText reads the raw file under its configHome() to compare the stored
 * spelling. The number readers return an optional, so a missing name or unsuitable text shows as
 * an empty result and not as 0.
 */
#include "settings_store.h"

#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Gives an empty text when the file cannot be opened, so a missing file shows up as a failed
// comparison in the caller.
std::string iniText(const ScopedTempXdg& xdg)
{
    std::ifstream in(xdg.configHome() + "/Tarvex/Tarvex.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SettingsStore, WritesTheGeneralGroupOfTheUserFile)
{
    ScopedTempXdg xdg;
    EXPECT_FALSE(settings::contains("bkgColor"));
    EXPECT_FALSE(settings::readInt("bkgColor").has_value());

    ASSERT_TRUE(settings::writeInt("bkgColor", 1));
    EXPECT_TRUE(settings::contains("bkgColor"));
    EXPECT_EQ(settings::readInt("bkgColor"), 1);
    EXPECT_EQ(iniText(xdg), "[General]\nbkgColor=1\n");
}

TEST(SettingsStore, FollowsTheConfigFolderOfTheMoment)
{
    {
        ScopedTempXdg first;
        ASSERT_TRUE(settings::writeInt("dynInput", 0));
        EXPECT_EQ(settings::readInt("dynInput"), 0);
    }
    // The first folder's scope has ended, so the 0 written there must not show here: the lookup
    // has to follow the current folder and keep no old value.
    ScopedTempXdg second;
    EXPECT_FALSE(settings::contains("dynInput"));
    ASSERT_TRUE(settings::writeInt("dynInput", 1));
    EXPECT_NE(iniText(second).find("dynInput=1"), std::string::npos);
}

TEST(SettingsStore, KnownValuesKeepOneSpellingInAnyCase)
{
    ScopedTempXdg xdg;
    // Written in capitals, the name is stored as autoSaveInterval, so one setting cannot end up on
    // two lines of the file.
    ASSERT_TRUE(settings::writeInt("AUTOSAVEINTERVAL", 7));
    ASSERT_TRUE(settings::writeInt("showltypemsg", 0));
    EXPECT_EQ(settings::readInt("autoSaveInterval"), 7);
    EXPECT_EQ(settings::readInt("ShowLTypeMsg"), 0);
    EXPECT_EQ(iniText(xdg), "[General]\nautoSaveInterval=7\nshowLTypeMsg=0\n");

    // Names the program does not know are kept as given.
    ASSERT_TRUE(settings::writeInt("someOtherValue", 3));
    EXPECT_FALSE(settings::contains("SOMEOTHERVALUE"));
}

TEST(SettingsStore, NumbersRoundTripWithoutLocale)
{
    ScopedTempXdg xdg;
    ASSERT_TRUE(settings::writeDouble("CursYCorr", 0.25));
    ASSERT_TRUE(settings::writeInt("RASTERRQ", -2));
    EXPECT_EQ(settings::readDouble("CursYCorr"), 0.25);
    EXPECT_EQ(settings::readInt("RASTERRQ"), -2);
    EXPECT_NE(iniText(xdg).find("CursYCorr=0.25\n"), std::string::npos);
    // An int reads as a double, and a text holding a number as either.
    EXPECT_EQ(settings::readDouble("RASTERRQ"), -2.0);
    ASSERT_TRUE(settings::writeString("PointSize", "6"));
    EXPECT_EQ(settings::readInt("PointSize"), 6);
    EXPECT_EQ(settings::readString("PointSize"), "6");
}

TEST(SettingsStore, TextThatIsNoNumberReadsAsMissingNumber)
{
    ScopedTempXdg xdg;
    ASSERT_TRUE(settings::writeString("RASTERNUMC", "three"));
    // 1.5 is a number but not a whole one: readInt must give nothing rather than a truncated 1.
    ASSERT_TRUE(settings::writeDouble("bkgColor", 1.5));
    EXPECT_FALSE(settings::readInt("RASTERNUMC").has_value());
    EXPECT_FALSE(settings::readDouble("RASTERNUMC").has_value());
    EXPECT_FALSE(settings::readInt("bkgColor").has_value());
    EXPECT_EQ(settings::readString("RASTERNUMC"), "three");
}

TEST(SettingsStore, TextsRoundTripWhole)
{
    ScopedTempXdg xdg;
    // The space, the comma and the non-ASCII letter must come back unchanged, without the text
    // being split or cut.
    const std::string path = "/home/user/Zeichnungen/Straße, Plan 2.bak";
    ASSERT_TRUE(settings::writeString("recoverFile", path));
    EXPECT_EQ(settings::readString("recoverFile"), path);
    ASSERT_TRUE(settings::writeString("recoverFile", ""));
    EXPECT_EQ(settings::readString("recoverFile"), "");
    EXPECT_TRUE(settings::contains("recoverFile"));
}

} // namespace
