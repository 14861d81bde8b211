// The first frame of a generated floor plan of some 115,000 entities made up
// as a real annotated plan is: walls of lines, polylines, a label (TEXT) in
// every room, aligned dimensions in most, arcs, circles, ANSI31 hatches and a
// note (MTEXT) now and then. Read once per process on the headless GL context;
// the counters give the resident memory after the read and after the first
// frame, so what the first frame adds to the model shows.

#include "dxf_context.h"
#include "dxf_open.h"
#include "headless_bench_view.h"
#include "linetype_table.h"
#include "process_memory.h"
#include "view_host.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int Width = 1280;
constexpr int Height = 900;
// A room has nine fixed entities and about 1.6 more on average from the cases in room(), so 10,816
// rooms give roughly 115,000.
constexpr int RoomsAcross = 104; // 104 x 104 rooms
constexpr double Room = 5000.0;  // millimetres

// Six decimals, as in 5000.000000. The decimal sign follows the C locale, and DXF needs a point.
std::string number(double v) { return std::to_string(v); }

// DXF text alternates a group code line and a value line: 8 is the layer, 10/20/30 the start and
// 11/21/31 the end.
std::string line(double x0, double y0, double x1, double y1)
{
    return "  0\nLINE\n  8\nWALLS\n 10\n" + number(x0) + "\n 20\n" + number(y0) + "\n 30\n0\n 11\n" + number(x1) +
           "\n 21\n" + number(y1) + "\n 31\n0\n";
}

std::string text(double x, double y, const std::string& s, double height)
{
    return "  0\nTEXT\n  8\nLABELS\n 10\n" + number(x) + "\n 20\n" + number(y) + "\n 30\n0\n 40\n" + number(height) +
           "\n  1\n" + s + "\n";
}

// Writes the entities of one room. Which extras it gets depends only on remainders of its number,
// so each run produces the same plan.
std::string room(int i, int j)
{
    // Room (1, 2) is number 106 with its corner at (5000, 10000). 106 % 10 is 6, so it gets a
    // dimension, and none of the other extras.
    const int n = i * RoomsAcross + j;
    const double x = i * Room;
    const double y = j * Room;
    std::string out;
    // Seven wall lines: the four sides and three of a cupboard.
    out += line(x, y, x + Room, y) + line(x + Room, y, x + Room, y + Room) + line(x + Room, y + Room, x, y + Room) +
           line(x, y + Room, x, y) + line(x + 200, y + 200, x + 1400, y + 200) +
           line(x + 1400, y + 200, x + 1400, y + 800) + line(x + 1400, y + 800, x + 200, y + 800);
    // Flag 70 = 1 closes the polyline, so four vertices make a full 1600 by 900 rectangle.
    out += "  0\nLWPOLYLINE\n  8\nFURNITURE\n 90\n4\n 70\n1\n 10\n" + number(x + 2000) + "\n 20\n" +
           number(y + 2000) + "\n 10\n" + number(x + 3600) + "\n 20\n" + number(y + 2000) + "\n 10\n" +
           number(x + 3600) + "\n 20\n" + number(y + 2900) + "\n 10\n" + number(x + 2000) + "\n 20\n" +
           number(y + 2900) + "\n";
    // Code 42 is the bulge, the tangent of a quarter of the arc's angle: 0.414 is a quarter
    // circle, here of radius 900.
    if (n % 3 == 0)
        out += "  0\nLWPOLYLINE\n  8\nDOORS\n 90\n2\n 70\n0\n 10\n" + number(x + 4000) + "\n 20\n" + number(y) +
               "\n 42\n0.414\n 10\n" + number(x + 4900) + "\n 20\n" + number(y + 900) + "\n";
    out += text(x + 1800, y + 3600, "BEDROOM " + std::to_string(n % 40), 250.0);
    // Type 1 is an aligned dimension and the text <> stands for the measured length, here the 5000
    // between points 13 and 14. The dimension line runs 600 below the wall.
    if (n % 10 < 7)
        out += "  0\nDIMENSION\n  8\nDIMS\n 10\n" + number(x) + "\n 20\n" + number(y - 600) + "\n 30\n0\n 11\n" +
               number(x + Room / 2) + "\n 21\n" + number(y - 500) + "\n 31\n0\n 70\n1\n  1\n<>\n 13\n" + number(x) +
               "\n 23\n" + number(y) + "\n 33\n0\n 14\n" + number(x + Room) + "\n 24\n" + number(y) + "\n 34\n0\n";
    if (n % 4 == 0)
        out += "  0\nARC\n  8\nDOORS\n 10\n" + number(x + 4000) + "\n 20\n" + number(y) + "\n 30\n0\n 40\n900\n 50\n0\n"
               " 51\n90\n";
    if (n % 10 == 0)
        out += "  0\nCIRCLE\n  8\nFIXTURES\n 10\n" + number(x + 3000) + "\n 20\n" + number(y + 4200) +
               "\n 30\n0\n 40\n300\n";
    // The boundary is one closed polyline of four vertices along the cupboard, from (200, 200) to
    // (1400, 800) within the room.
    if (n % 7 == 0)
        out += "  0\nHATCH\n  8\nHATCH\n100\nAcDbEntity\n100\nAcDbHatch\n 10\n0\n 20\n0\n 30\n0\n210\n0\n220\n0\n"
               "230\n1\n  2\nANSI31\n 70\n0\n 71\n0\n 91\n1\n 92\n7\n 72\n0\n 73\n1\n 93\n4\n 10\n" +
               number(x + 200) + "\n 20\n" + number(y + 200) + "\n 10\n" + number(x + 1400) + "\n 20\n" +
               number(y + 200) + "\n 10\n" + number(x + 1400) + "\n 20\n" + number(y + 800) + "\n 10\n" +
               number(x + 200) + "\n 20\n" + number(y + 800) + "\n 97\n0\n 75\n0\n 76\n1\n 52\n0\n 41\n3\n 77\n0\n"
               " 78\n1\n 53\n45\n 43\n0\n 44\n0\n 45\n-2.245\n 46\n2.245\n 79\n0\n 98\n0\n";
    // \P is the paragraph break of MTEXT, so the note has two lines. Remainder 5 also passes the
    // dimension test above, so a room with a note has a dimension too.
    if (n % 10 == 5)
        out += "  0\nMTEXT\n  8\nNOTES\n 10\n" + number(x + 300) + "\n 20\n" + number(y + 1600) +
               "\n 30\n0\n 40\n150\n 41\n2500\n 71\n1\n  1\nFloor finish to match\\Pexisting, see schedule\n";
    return out;
}

// There is no TABLES section: the layers are known only by the names the entities carry.
std::string planDxf()
{
    std::string out = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                      "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < RoomsAcross; ++i)
        for (int j = 0; j < RoomsAcross; ++j)
            out += room(i, j);
    return out + "  0\nENDSEC\n  0\nEOF\n";
}

// Generates, reads and attaches the plan in its constructor. A failure is left in error, which the
// benchmark has benchViewReady look at before it draws.
struct PlanSetup : HeadlessBenchView {
    double readRssMB = 0.0;

    PlanSetup() : HeadlessBenchView(Width, Height)
    {
        if (!error.empty())
            return;
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "tarvex_annotated_plan_bench.dxf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read, and the generated text is freed as well.
        std::ofstream(file) << planDxf();
        masterLineTypes().clear();
        LayoutSpace& layout = drawing.addLayout();
        const bool read = readDxfDrawing(file, drawing, defaultDxfHost(), &layout).opened();
        // Removed before the result is tested, so a failed read leaves no file behind.
        std::filesystem::remove(file);
        if (!read) {
            error = "the plan could not be read";
            return;
        }
        // Taken before attach(), so memory the view takes from there on shows only in the later
        // figures.
        readRssMB = processStatusMegabytes("VmRSS");
        view.textureCaching = true;
        attach(Width, Height);
    }
};

// Once per process: the first frame is only first once.
void BM_AnnotatedPlanFirstFrame(benchmark::State& state)
{
    // Static, so the plan is built on the first call and outside the timed loop.
    static PlanSetup setup;
    if (!benchViewReady(state, setup))
        return;
    for (auto _ : state)
        setup.drawOpenedFirstFrame();
    state.counters["entities"] = static_cast<double>(setup.drawing.model.entities.size());
    state.counters["read_rss_MB"] = setup.readRssMB;
    state.counters["rss_MB"] = processStatusMegabytes("VmRSS");
    // The peak counts from the start of the process, so generating and reading the plan may have
    // set it, not the frame.
    state.counters["peak_MB"] = processStatusMegabytes("VmHWM");
}
// A fixed single iteration keeps the library from repeating the loop to steady its timing, which
// would mix in later frames.
BENCHMARK(BM_AnnotatedPlanFirstFrame)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
