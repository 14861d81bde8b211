/*
 * Writes one small picture in several formats and reads it back with other decoders, Qt's reader
 * and giflib, to check size, orientation and colours. The path's extension gives the MIME type,
 * the type selects the encoder, and a type without one makes the write fail. Failures must report
 * the path and leave nothing on disk; each test writes into a temporary folder of its own.
 */
#include "image_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <string>

namespace {

struct MimeCase {
    const wchar_t* path;
    const wchar_t* mime;
};

TEST(ImageMimeType, ExtensionRuleIgnoresCase)
{
    // The subtype is the text after the last dot, in lower case, with jpg and tif written out as
    // jpeg and tiff. Without a dot the whole path is taken, and a dot in a folder name counts as
    // well: d.v2/plan gives v2/plan.
    const MimeCase cases[] = {
        {L"plan.png", L"image/png"},      {L"PLAN.PNG", L"image/png"},   {L"a.Jpg", L"image/jpeg"},
        {L"a.jpeg", L"image/jpeg"},       {L"x.TIF", L"image/tiff"},     {L"x.tiff", L"image/tiff"},
        {L"x.gif", L"image/gif"},         {L"x.BMP", L"image/bmp"},      {L"plan.xyz", L"image/xyz"},
        {L"plan", L"image/plan"},         {L"d.v2/plan", L"image/v2/plan"},
    };
    for (const MimeCase& c : cases)
        EXPECT_EQ(imageMimeType(c.path), c.mime) << std::wstring(c.path).size();
    EXPECT_GE(getEncoderClsid(L"image/png"), 0);
    EXPECT_EQ(getEncoderClsid(L"image/PNG"), -1); // the table is exact
    EXPECT_EQ(getEncoderClsid(L"image/xyz"), -1);
}

// A 40 x 30 white picture with a black band in its top four rows and a red
// block at the bottom right.
QImage samplePicture()
{
    // The picture differs from top to bottom and from left to right, so a flipped or mirrored file
    // fails the checks on its pixels.
    QImage image(40, 30, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, Qt::black);
    for (int y = 20; y < 30; ++y)
        for (int x = 30; x < 40; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

void expectSampleLook(const QImage& image, const std::string& what)
{
    // Stops only this helper on a wrong size, before pixels outside the image are read; the
    // calling test goes on with its next file.
    ASSERT_EQ(image.size(), QSize(40, 30)) << what;
    // The samples lie inside their areas and have wide limits, because JPEG does not keep exact
    // values and blurs edges.
    EXPECT_LT(qGray(image.pixel(20, 1)), 60) << what;
    EXPECT_GT(qGray(image.pixel(20, 15)), 200) << what;
    const QColor red = image.pixelColor(35, 25);
    EXPECT_GT(red.red(), 200) << what;
    EXPECT_LT(red.green(), 60) << what;
}

class ImageWriterTest : public ::testing::Test {
protected:
    std::wstring path(const char* name) const { return dir_.filePath(name).toStdWString(); }
    QTemporaryDir dir_;
};

TEST_F(ImageWriterTest, EveryFormatDecodesToTheSamePictureTheRightWayUp)
{
    const char* names[] = {"plan.bmp", "plan.jpg", "plan.tif", "plan.png", "plan.gif", "PLAN.PNG", "p.JPEG"};
    const QImage picture = samplePicture();
    for (const char* name : names) {
        std::wstring error;
        const std::wstring file = path(name);
        ASSERT_TRUE(writeImageFile(picture, file, imageMimeType(file), error)) << name;
        EXPECT_TRUE(error.empty());
        QImageReader reader(QString::fromStdWString(file));
        // The reader goes by the bytes and not by the name, so the extension cannot steer the
        // decoding.
        reader.setDecideFormatFromContent(true);
        expectSampleLook(reader.read(), name);
    }
    // A successful read does not tell which format was found, so one file with an upper-case
    // extension is asked for it.
    QImageReader png(QString::fromStdWString(path("PLAN.PNG")));
    png.setDecideFormatFromContent(true);
    EXPECT_EQ(png.format(), "png");
}

TEST_F(ImageWriterTest, GifIsReadableByGiflib)
{
    std::wstring error;
    ASSERT_TRUE(writeImageFile(samplePicture(), path("plan.gif"), L"image/gif", error));
    int status = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(dir_.filePath("plan.gif")).constData(), &status);
    ASSERT_NE(gif, nullptr);
    // Decodes the whole file into SavedImages; before this call there are no pixels to look at.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 1);
    EXPECT_EQ(gif->SWidth, 40);
    EXPECT_EQ(gif->SHeight, 30);
    const ColorMapObject* map = gif->SColorMap;
    ASSERT_NE(map, nullptr);
    const GifByteType* bits = gif->SavedImages[0].RasterBits;
    // The raster holds one palette index per pixel, row by row: 1 * 40 + 20 is column 20 of row 1,
    // inside the black band, and 15 * 40 + 20 is white ground.
    const GifColorType top = map->Colors[bits[1 * 40 + 20]];
    const GifColorType middle = map->Colors[bits[15 * 40 + 20]];
    EXPECT_LT(top.Red + top.Green + top.Blue, 100);
    EXPECT_GT(middle.Red + middle.Green + middle.Blue, 600);
    DGifCloseFile(gif, &status);
}

TEST_F(ImageWriterTest, FailuresNameTheFileAndLeaveNoFile)
{
    // Two types without an encoder, and a good type in a folder that does not exist.
    const std::wstring files[] = {path("plan.xyz"), path("plan"), path("missing/plan.png")};
    for (const std::wstring& file : files) {
        std::wstring error;
        EXPECT_FALSE(writeImageFile(samplePicture(), file, imageMimeType(file), error));
        // A find from the back limited to position 0 gives 0 only if the text starts with the
        // prefix.
        EXPECT_EQ(error.rfind(L"Error: ", 0), 0u);
        EXPECT_NE(error.find(file), std::wstring::npos);
        EXPECT_FALSE(QFile::exists(QString::fromStdWString(file)));
    }
    // Looks at the whole folder, so a leftover under another name would be found too.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(ImageWriterTest, NullPictureWritesNothing)
{
    std::wstring error;
    // Path and type are both good here, so the null picture is the only reason to fail.
    EXPECT_FALSE(writeImageFile(QImage(), path("plan.png"), L"image/png", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(QFile::exists(dir_.filePath("plan.png")));
}

} // namespace
