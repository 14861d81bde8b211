/*
 * Builds DXF drawings around one enormous text record, TEXT or MTEXT, and checks that opening each
 * stays within bounds on time and memory. A record builder fills its text from a repeated
 * sentence, and the result is wrapped in an ENTITIES section and written to a temporary folder.
 * Only the read is timed, and memory is judged by how far the process's peak rises across it.
 */
#include "dxf_open.h"

#include "drawing_data.h"
#include "dxf_context.h"
#include "mtext.h"
#include "opened_drawing.h"
#include "temp_environment.h"
#include "text.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Words of letters and spaces, as a pasted document gives them.
std::string prose(std::size_t length)
{
    static const std::string words = "The quick brown fox jumps over the lazy dog near the river bank. ";
    std::string text;
    text.reserve(length);
    // The last append is cut to fit, so the length is exact: for 100, 65 characters and then 35.
    while (text.size() < length)
        text.append(words, 0, std::min(words.size(), length - text.size()));
    return text;
}

// The entity must end in a newline, or its last value would run into the LINE's group code. The
// LINE after it shows that reading went on past the long text.
std::string withEntity(const std::string& entity)
{
    return "0\nSECTION\n2\nENTITIES\n" + entity +
           "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n0\nENDSEC\n0\nEOF\n";
}

std::string textRecord(std::size_t length)
{
    return "0\nTEXT\n8\n0\n10\n0.0\n20\n0.0\n40\n2.5\n1\n" + prose(length) + "\n";
}

// MTEXT comes in chunks of 250 characters (group 3) with the last in group 1,
// every 1,000 characters a paragraph break.
std::string mtextRecord(std::size_t length)
{
    std::string record = "0\nMTEXT\n8\n0\n10\n0.0\n20\n0.0\n40\n2.5\n41\n200.0\n";
    const std::string text = prose(length);
    std::size_t at = 0;
    // Each chunk is 248 characters of prose plus two of break or padding, so offsets stay in step
    // with the text; the chunk at 750 ends the first 1,000. The strict comparison leaves 1 to 250
    // characters for group 1 when the text isn't empty.
    for (; at + 250 < text.size(); at += 250)
        record += "3\n" + text.substr(at, 248) + (at % 1000 == 750 ? "\\P" : "  ") + "\n";
    record += "1\n" + text.substr(at) + "\n";
    return record;
}

// A high-water mark that never falls, so a difference of two calls is growth of the peak, not
// memory still held.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Case {
    const char* kind;
    std::string (*record)(std::size_t);
};

} // namespace

TEST(LongText, TenMegabytesOfTextOrMultiLineTextOpenInSeconds)
{
    const Case cases[] = {{"TEXT", textRecord}, {"MTEXT", mtextRecord}};
    ScopedTempDir dir;
    SavedLineTypes keepLineTypes;
    constexpr std::size_t length = 10'000'000;
    for (const Case& c : cases) {
        const fs::path path = fs::path(dir.path()) / (std::string(c.kind) + ".dxf");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read.
        std::ofstream(path) << withEntity(c.record(length));

        const long before = peakKilobytes();
        const auto start = std::chrono::steady_clock::now();
        DrawingData drawing;
        const DxfReadResult result = readDxfDrawing(path, drawing, defaultDxfHost(), nullptr);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(result.opened()) << c.kind;
        ASSERT_EQ(drawing.model.entities.size(), 2u) << c.kind;
        EXPECT_LT(seconds, 30.0) << c.kind;
        // Outlines of every glyph took some 800 bytes a character.
        EXPECT_LT(peakKilobytes() - before, 1024L * 1024L) << c.kind;
    }
}
