/*
 * Types one session of each drawing command into a single drawing, saves it as DXF and compares
 * the result with the stored file. The entity order follows the typing order.
 */
#include "command_session.h"
#include "golden_dxf.h"

#include <gtest/gtest.h>

namespace {

// The drawing commands' sessions typed into one drawing and saved.
TEST(GoldenDxf, TypedDrawingCommandsSaveAsStored)
{
    CommandSession s;
    for (const wchar_t* text :
         {L"LINE", L"0,0", L"10,0", L"@0,10", L"", L"PLINE", L"0,0", L"10,0", L"A"})
        s.type(text);
    // This vertex comes by a direct call while A keeps the polyline in arc mode; the E that
    // follows ends it.
    s.view.addPolylineVertex(20, 10);
    for (const wchar_t* text :
         {L"E", L"PLINE", L"0,0", L"10,0", L"10,10", L"C", L"RECTANG", L"0,0", L"4,3", L"3DPOLY", L"0,0,0",
          L"1,1,1", L"", L"CIRCLE", L"0,0", L"2.5", L"ARC", L"", L"0,0", L"1", L"0", L"90", L"ARC", L"1,0",
          L"0,1", L"-1,0", L"ELLIPSE", L"C", L"0,0", L"4", L"2", L"ELLIPSE", L"0,0", L"10,0", L"3", L"SPLINE",
          L"0,0", L"5,5", L"10,0", L"", L"HELIX", L"0,0", L"10,0", L"R", L"2", L"E", L"5", L"20"})
        s.type(text);
    ScopedTempDir dir;
    std::string message;
    EXPECT_TRUE(matchesGoldenDxf(s.drawing, dir.file("saved.dxf"), TARVEX_TEST_DATA_DIR "/drawing_commands.dxf",
                                 message))
        << message;
}

} // namespace
