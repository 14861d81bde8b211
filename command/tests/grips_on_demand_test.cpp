// A large drawing of lines keeps grip lists only on the lines in use: read
// from a file, picked with the mouse, their grips hovered, moved, undone and
// deselected.
#include "app_state.h"
#include "command_session.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "line.h"
#include "selection_set.h"
#include "undo_ring.h"
#include "temp_environment.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double Zoom = 10.0; // pixels per drawing unit
constexpr int Columns = 400;
constexpr int Lines = 100000;

// Line k runs half a unit to the right from the grid point of column
// k % Columns, row k / Columns, the grid centred on the origin.
double startX(int k)
{
    return k % Columns - Columns / 2;
}

double startY(int k)
{
    return k / Columns - Lines / Columns / 2;
}

void writeGridOfLines(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "0\nSECTION\n2\nENTITIES\n";
    char record[160];
    for (int k = 0; k < Lines; ++k) {
        std::snprintf(record, sizeof record, "0\nLINE\n8\n0\n10\n%g\n20\n%g\n30\n0\n11\n%g\n21\n%g\n31\n0\n",
                      startX(k), startY(k), startX(k) + 0.5, startY(k));
        out << record;
    }
    out << "0\nENDSEC\n0\nEOF\n";
}

class GripsOnDemand : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeGridOfLines(dir.file("grid.dxf"));
        ASSERT_EQ(readDxfDrawing(dir.file("grid.dxf"), s.drawing, defaultDxfHost(), nullptr).status,
                  DxfReadStatus::Ok);
        ASSERT_EQ(s.drawing.model.entities.size(), static_cast<std::size_t>(Lines));
        s.view.modelViewports.viewportZoom[0] = static_cast<float>(Zoom);
        s.refreshTransforms();
    }

    mmObject& line(int k) { return *s.drawing.model.entities[static_cast<std::size_t>(k)]; }

    // The positions of the lines that hold a grip list (stored points or
    // storage kept for them).
    std::set<int> linesWithGrips()
    {
        std::set<int> found;
        for (int k = 0; k < Lines; ++k) {
            const mmObject& e = line(k);
            if (e.grips.count != 0 || e.grips.points.capacity() != 0)
                found.insert(k);
        }
        return found;
    }

    // A click on the middle of line k.
    void clickLine(int k)
    {
        s.pointAt(startX(k) + 0.25, startY(k));
        s.view.onLButtonDown();
        s.view.onLButtonUp();
    }

    ScopedTempDir dir;
    CommandSession s;
};

TEST_F(GripsOnDemand, TenPickedOfAHundredThousandLinesHoldGripsAndNoOthers)
{
    EXPECT_TRUE(linesWithGrips().empty()) << "a line read from a file holds no grips";

    const std::vector<int> picked = {200 + 120 * Columns, 205 + 121 * Columns, 210 + 122 * Columns,
                                     195 + 123 * Columns, 190 + 125 * Columns, 200 + 127 * Columns,
                                     198 + 128 * Columns, 202 + 130 * Columns, 207 + 124 * Columns,
                                     185 + 126 * Columns};
    for (int k : picked)
        clickLine(k);
    ASSERT_EQ(s.view.getSelectedCount(), 10);
    // The cursor on each picked line's middle grip makes it hot.
    for (int k : picked) {
        s.pointAt(startX(k) + 0.25, startY(k));
        EXPECT_TRUE(appState().gripHot) << k;
        EXPECT_EQ(appState().tempPointIndex, 1) << k;
    }
    EXPECT_EQ(linesWithGrips(), std::set<int>(picked.begin(), picked.end()));
    for (int k : picked) {
        const mmObject& e = line(k);
        EXPECT_TRUE(e.selected) << k;
        ASSERT_EQ(e.grips.count, 3) << k;
        EXPECT_DOUBLE_EQ(e.grips[0].x, startX(k));
        EXPECT_DOUBLE_EQ(e.grips[1].x, startX(k) + 0.25);
        EXPECT_DOUBLE_EQ(e.grips[2].x, startX(k) + 0.5);
    }

    // MOVE and UNDO keep grips on the vertices of the lines that hold
    // them, and on no other line; the undo step's snapshots hold none.
    const std::set<int> pickedSet(picked.begin(), picked.end());
    auto expectGripsOnVertices = [&](const char* when) {
        for (int k : linesWithGrips()) {
            EXPECT_TRUE(pickedSet.count(k)) << when << ": line " << k;
            const mmObject& e = line(k);
            ASSERT_EQ(e.grips.count, 3) << when;
            EXPECT_DOUBLE_EQ(e.grips[0].x, e.vertices[0].x) << when;
            EXPECT_DOUBLE_EQ(e.grips[1].x, e.vertices[0].x + 0.25) << when;
            EXPECT_DOUBLE_EQ(e.grips[1].y, e.vertices[0].y) << when;
        }
    };
    const int k = picked.front();
    s.type(L"MOVE");
    s.type(L"0,0");
    s.type(L"3,4");
    EXPECT_DOUBLE_EQ(line(k).vertices[0].x, startX(k) + 3);
    expectGripsOnVertices("after MOVE");
    s.type(L"UNDO");
    EXPECT_DOUBLE_EQ(line(k).vertices[0].x, startX(k));
    expectGripsOnVertices("after UNDO");
    const UndoRecord& redo = s.drawing.undo.slot(s.drawing.undo.position());
    ASSERT_TRUE(redo);
    EXPECT_EQ(redo->entityCount(), picked.size());
    for (const auto& snapshot : *redo)
        EXPECT_EQ(snapshot->grips.points.capacity(), 0u);

    // Deselecting frees every grip list.
    for (int p : picked)
        clickLine(p);
    s.key(keys::Esc);
    EXPECT_EQ(s.view.getSelectedCount(), 0);
    EXPECT_TRUE(linesWithGrips().empty());
}

TEST_F(GripsOnDemand, AnUnselectedLineSnapsToItsEndsWithoutKeepingGrips)
{
    appState().osnapOn = true;
    s.type(L"LINE");
    const int k = 200 + 125 * Columns;
    const PixelPoint end = s.pixelOf(startX(k) + 0.5, startY(k));
    s.view.onMouseMove(end.x + 2, end.y + 1);
    EXPECT_NE(s.view.snapInfo.kind & (SnapKindEndPoint | SnapKindEndPointTaken), 0);
    EXPECT_DOUBLE_EQ(s.view.snapInfo.x, startX(k) + 0.5);
    EXPECT_DOUBLE_EQ(s.view.snapInfo.y, startY(k));
    EXPECT_TRUE(linesWithGrips().empty());
}

} // namespace
