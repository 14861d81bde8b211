// Multi-line texts made by ezdxf at site coordinates, every attachment with
// no width, a zero width, one narrower than the words and one wider, turned
// and not: the glyphs stand in the box the attachment puts at the insertion
// point, and a save writes the attachment and the width back as read.
#include "ezdxf_runner.h"
#include "mtext.h"
#include "text_layout.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double X = 1e6;
constexpr double Y = 2e6;
constexpr double Height = 2.5;
constexpr double Narrow = 1.0; // narrower than any word: a line per word
constexpr double Wide = 50.0;
const double Rotations[] = {0.0, 30.0, 210.0};

// Width kinds in the order the script writes them.
enum Width { LeftOut, Zero, NarrowWidth, WideWidth };

// The texts in the order of the loops below: attachment, width, rotation.
const char* const MakeScript = R"PY(
import sys, ezdxf
doc = ezdxf.new()
msp = doc.modelspace()
for a in range(1, 10):
    for w in (None, 0.0, 1.0, 50.0):
        for r in (0.0, 30.0, 210.0):
            attribs = {"insert": (1e6, 2e6), "char_height": 2.5, "attachment_point": a, "rotation": r}
            if w is not None:
                attribs["width"] = w
            msp.add_mtext("HHH HHH\\PHHH HHH", dxfattribs=attribs)
doc.saveas(sys.argv[1])
)PY";

// Per MTEXT: its attachment and its width, "-" where it has none.
const char* const ReadScript = R"PY(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("MTEXT"):
    print(e.dxf.attachment_point, repr(e.dxf.width) if e.dxf.hasattr("width") else "-")
)PY";

struct Box {
    double minX, minY, maxX, maxY;
};

// The box of the block's glyphs, corners turned about the insertion point:
// the longest line's advance starts at, is centred on or ends at it by the
// attachment's column (its ink starts where the advance does and is short of
// its end by the capitals' side bearings); first cap height to last baseline
// has its top, middle or bottom there by the attachment's row.
Box expectedBox(int attachment, double longest, double lines, double spacing, double rotation)
{
    const GlyphOutline& h = glyphOf(glyphTable(), L'H');
    const double ink = longest - textScale(glyphTable(), Height) * (h.advanceX - h.blackBoxWidth);
    const int column = (attachment - 1) % 3;
    const int row = (attachment - 1) / 3;
    const double tall = Height + (lines - 1) * spacing;
    const double left = -0.5 * column * longest;
    const double top = 0.5 * row * tall;
    const double c = std::cos(rotation * std::numbers::pi / 180.0);
    const double s = std::sin(rotation * std::numbers::pi / 180.0);
    Box box{1e300, 1e300, -1e300, -1e300};
    for (const double u : {left, left + ink})
        for (const double v : {top - tall, top}) {
            const double x = X + c * u - s * v;
            const double y = Y + s * u + c * v;
            box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x), std::max(box.maxY, y)};
        }
    return box;
}

} // namespace

TEST(DxfMTextAttachment, GlyphsStandWhereTheAttachmentPutsTheBox)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes lineTypes;
    ScopedTempDir folder;
    const std::filesystem::path made = folder.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(folder.path(), MakeScript, made));
    OpenedDrawing opened(made);
    ASSERT_TRUE(opened.opened);

    std::vector<const mmMText*> texts;
    for (const EntityPtr& entity : opened.drawing.model.entities)
        if (const auto* text = dynamic_cast<const mmMText*>(entity.get()))
            texts.push_back(text);
    ASSERT_EQ(texts.size(), 9u * 4u * 3u);

    const double tolerance = 0.02 * Height;
    std::size_t i = 0;
    for (int attachment = 1; attachment <= 9; ++attachment) {
        for (const Width width : {LeftOut, Zero, NarrowWidth, WideWidth}) {
            for (const double rotation : Rotations) {
                const mmMText& text = *texts[i++];
                SCOPED_TRACE(testing::Message() << "attachment " << attachment << ", width " << width << ", rotation "
                                                << rotation);
                ASSERT_EQ(text.attachment, attachment);
                ASSERT_EQ(text.rotation, rotation);
                ASSERT_EQ(text.vertices[0].x, X);
                ASSERT_EQ(text.vertices[0].y, Y);
                const double lines = width == NarrowWidth ? 4 : 2;
                // The longest line: "HHH HHH", or one word where each word
                // takes a line of its own.
                const Box e = expectedBox(attachment, text.blockWidth, lines, text.lineSpacing(), rotation);
                EXPECT_NEAR(text.extent.minX, e.minX, tolerance);
                EXPECT_NEAR(text.extent.minY, e.minY, tolerance);
                EXPECT_NEAR(text.extent.maxX, e.maxX, tolerance);
                EXPECT_NEAR(text.extent.maxY, e.maxY, tolerance);
            }
        }
    }

    // Saved: each text with the attachment it was read with and its width as
    // the file had it (none where it gave none).
    const std::filesystem::path saved = folder.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    int exitCode = -1;
    const std::vector<std::string> read = runEzdxfScript(folder.path(), ReadScript, saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(read);
    ASSERT_EQ(read.size(), texts.size());
    i = 0;
    for (int attachment = 1; attachment <= 9; ++attachment) {
        for (const char* width : {"-", "0.0", "1.0", "50.0"}) {
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(read[i++], std::to_string(attachment) + " " + width);
        }
    }
}
