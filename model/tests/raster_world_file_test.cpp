/*
 * Checks how world file text becomes a Georeference and which file is taken as an image's
 * companion. parseWorldFile runs on literal text, worldFilePath on plain path strings, and
 * readWorldFile on files in a temporary folder, where finding the path and parsing the text come
 * together. The outcome is seen in the returned WorldFileResult, in the fields of the Georeference
 * passed in and, for parsing, in the captured messages.
 */
#include "world_file.h"

#include "raster_fixtures.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

TEST(WorldFile, ParsesTheLinesItUses)
{
    struct Case {
        const char* name;
        const char* text;
        WorldFileResult result;
        double pixelX, pixelY, originX, originY;
        int messages;
    } cases[] = {
        {"six lines", "0.5\n0\n0\n-0.5\n1000\n2000\n", WorldFileResult::Placed, 0.5, 0.5, 1000, 2000, 0},
        {"no newline at the end", "0.5\n0\n0\n-0.5\n1000\n2000", WorldFileResult::Placed, 0.5, 0.5, 1000, 2000, 0},
        {"blank lines at the end do not count", "0.5\n0\n0\n-0.5\n1000\n2000\n\n  \n", WorldFileResult::Placed, 0.5,
         0.5, 1000, 2000, 0},
        {"a seventh line keeps the origin up", "0.5\n0\n0\n-0.5\n1000\n2000\n7\n", WorldFileResult::Read, 0.5, 0.5,
         1000, 2000, 0},
        {"spaces, tabs and CR around the numbers", "  0.25 \n0\n0\n\t-0.125\t\r\n +12.5\n-3e2  \r\n",
         WorldFileResult::Placed, 0.25, 0.125, 12.5, -300, 0},
        {"no number reads 0", "abc\n0\n0\n-1\nx\n5\n", WorldFileResult::Placed, 0, 1, 0, 5, 0},
        {"positive line 4 is kept and ends the reading", "0.5\n0\n0\n0.5\n1000\n2000\n", WorldFileResult::Read, 0.5,
         0.5, 0, 0, 1},
        {"fewer lines keep what they gave", "2\n0\n0\n-3\n", WorldFileResult::Read, 2, 3, 0, 0, 0},
        {"empty file", "", WorldFileResult::Read, 1, 1, 0, 0, 0},
    };
    // A new Georeference for each case lets a field the text never reaches show its default.
    for (const Case& c : cases) {
        CapturedMessages messages;
        Georeference geo;
        EXPECT_EQ(parseWorldFile(c.text, geo), c.result) << c.name;
        EXPECT_DOUBLE_EQ(geo.pixelSizeX, c.pixelX) << c.name;
        EXPECT_DOUBLE_EQ(geo.pixelSizeY, c.pixelY) << c.name;
        EXPECT_DOUBLE_EQ(geo.originX, c.originX) << c.name;
        EXPECT_DOUBLE_EQ(geo.originY, c.originY) << c.name;
        // Stops the test on a wrong count, since texts[0] is read next and must exist.
        ASSERT_EQ(static_cast<int>(messages.texts.size()), c.messages) << c.name;
        if (c.messages) {
            EXPECT_EQ(messages.texts[0], L"Bad GeoTIFF world file format! Georeference not applied.");
        }
    }
}

TEST(WorldFile, PathReplacesTheSuffixAtTheEnd)
{
    struct Case {
        const char* image;
        bool matchCase;
        const char* expected;
    } cases[] = {
        {"/maps/map.tiff", true, "/maps/map.tfw"},
        {"/maps/Map.TIF", true, "/maps/Map.TFW"},
        {"/maps/Map.TIF", false, "/maps/Map.tfw"},
        {"/maps/photo.Jpg", true, "/maps/photo.Jgw"},
        {"/maps/photo.bmp.jpg", true, "/maps/photo.bmp.jgw"},
        {"/maps.v2/scan", true, "/maps.v2/scan.tfw"},
        {"C:\\Maps.old\\Plan.TIF", true, "C:\\Maps.old\\Plan.TFW"},
    };
    for (const Case& c : cases) {
        // The suffix is passed in lower case, so the capitals in .TFW or .Jgw can only come from
        // the image's own suffix, letter by letter: Jpg turns jgw into Jgw.
        const std::string suffix = std::string(c.expected).substr(std::string(c.expected).size() - 4);
        std::string lower = suffix;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(worldFilePath(c.image, lower, c.matchCase), c.expected) << c.image;
    }
}

TEST(WorldFile, ReadsBesideTheImageInItsCaseThenInLowerCase)
{
    // One geo serves all three reads, and the pixel sizes 2 and 3 tell which file was taken.
    ScopedTempDir dir;
    Georeference geo;
    EXPECT_EQ(readWorldFile(dir.file("Plan.TIF"), ".tfw", geo), WorldFileResult::NotFound);
    EXPECT_DOUBLE_EQ(geo.pixelSizeX, 1.0);

    writeText(dir.file("Plan.tfw"), "2\n0\n0\n-2\n10\n20\n");
    EXPECT_EQ(readWorldFile(dir.file("Plan.TIF"), ".tfw", geo), WorldFileResult::Placed);
    EXPECT_DOUBLE_EQ(geo.pixelSizeX, 2.0);

    writeText(dir.file("Plan.TFW"), "3\n0\n0\n-3\n10\n20\n");
    EXPECT_EQ(readWorldFile(dir.file("Plan.TIF"), ".tfw", geo), WorldFileResult::Placed);
    EXPECT_DOUBLE_EQ(geo.pixelSizeX, 3.0) << "the image suffix's case comes first";
}

TEST(WorldFile, LongLinesAreReadByTheirStart)
{
    ScopedTempDir dir;
    // The first line is 304 characters long. If its tail were taken as a line of its own, the
    // later values would move down one and originY would come out as 1, not 2.
    std::string text = "0.5" + std::string(300, ' ') + "9\n0\n0\n-0.5\n1\n2\n";
    writeText(dir.file("a.tfw"), text);
    Georeference geo;
    EXPECT_EQ(readWorldFile(dir.file("a.tif"), ".tfw", geo), WorldFileResult::Placed);
    EXPECT_DOUBLE_EQ(geo.pixelSizeX, 0.5);
    EXPECT_DOUBLE_EQ(geo.originY, 2.0);
}
