// A polyface in typed edit sessions: the transforms move it whole with its
// faces and z, UNDO brings it back, MIRROR adds a mirrored mesh, and the
// commands made for plain polylines refuse it and leave it as it was.
#include "command_session.h"

#include "poly_mesh.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class PolyMeshCommandsTest : public ::testing::Test {
protected:
    CommandSession s;

    // The square (0, 0)-(10, 10) of two triangles with a hidden diagonal;
    // one corner at z 3.
    mmPolyMesh& addSquare()
    {
        auto mesh = makePooledEntity<mmPolyMesh>();
        for (const mmPoint& p : {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 3), mmPoint(0, 10, 0)})
            mesh->addPoint(p);
        // Face entries are vertex numbers counted from 1, and a 0 fills the unused fourth corner.
        // A minus hides the edge that starts at that corner: -3 hides 3 to 1 in the first triangle
        // and -1 hides 1 to 3 in the second. Both are the diagonal, which leaves the four sides as
        // edges.
        mesh->faces = {MeshFace{{1, 2, -3, 0}}, MeshFace{{-1, 3, 4, 0}}};
        mesh->updateEdges();
        return s.add(mesh);
    }

    // Finds the mesh by id again after an edit or undo, so a check does not rest on a pointer
    // taken earlier. Erased entities can still stand in the list and are passed over; the type
    // check makes the cast valid.
    const mmPolyMesh* live(int32_t id) const
    {
        for (const auto& e : s.drawing.model.entities)
            if (e->id == id && !e->erased && e->typeCode == EntityTypePolyMesh)
                return static_cast<const mmPolyMesh*>(e.get());
        return nullptr;
    }

    // Flattens the vertices to x, y, z triples for exact comparison. Rotation leaves tiny
    // remainders where 0 is expected, so x and y are rounded to six decimals; z is compared as it
    // is.
    static std::vector<double> coordinates(const mmObject& e)
    {
        std::vector<double> out;
        for (int i = 0; i < e.vertices.count; ++i)
            out.insert(out.end(), {std::round(e.vertices[i].x * 1e6) / 1e6, std::round(e.vertices[i].y * 1e6) / 1e6,
                                   e.vertices[i].z});
        return out;
    }

    int liveCount() const
    {
        int n = 0;
        for (const auto& e : s.drawing.model.entities)
            n += e->erased ? 0 : 1;
        return n;
    }
};

} // namespace

TEST_F(PolyMeshCommandsTest, TransformsMoveTheWholeMeshAndUndoBringsItBack)
{
    // The lines are typed after the mesh is selected, so they hold only the command, its base
    // point and its value. In the scale case z doubles too, from 3 to 6, while move and rotate
    // keep it.
    struct Case {
        const char* name;
        std::vector<const wchar_t*> lines;
        std::vector<double> moved;
    };
    const Case cases[] = {
        {"move", {L"MOVE", L"0,0", L"20,5"}, {20, 5, 0, 30, 5, 0, 30, 15, 3, 20, 15, 0}},
        {"rotate", {L"ROTATE", L"0,0", L"90"}, {0, 0, 0, 0, 10, 0, -10, 10, 3, -10, 0, 0}},
        {"scale", {L"SCALE", L"0,0", L"2"}, {0, 0, 0, 20, 0, 0, 20, 20, 6, 0, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the mesh of the previous case, so that selectAll picks up just the new one.
        s.drawing.model.clear();
        const mmPolyMesh& mesh = addSquare();
        const int32_t id = mesh.id;
        s.view.selectAll();
        for (const wchar_t* line : c.lines)
            s.type(line);
        ASSERT_NE(live(id), nullptr);
        EXPECT_EQ(coordinates(*live(id)), c.moved);
        EXPECT_EQ(live(id)->faces.size(), 2u);
        EXPECT_EQ(live(id)->edges().size(), 4u);
        // A single UNDO has to restore the coordinates and the edges together.
        s.type(L"UNDO");
        ASSERT_NE(live(id), nullptr);
        EXPECT_EQ(coordinates(*live(id)), (std::vector<double>{0, 0, 0, 10, 0, 0, 10, 10, 3, 0, 10, 0}));
        EXPECT_EQ(live(id)->edges().size(), 4u);
    }
}

TEST_F(PolyMeshCommandsTest, MirrorAddsAMirroredMesh)
{
    addSquare();
    s.view.selectAll();
    // The mirror line is the y axis, so x changes sign and y and z stay: (10, 10, 3) becomes (-10,
    // 10, 3). The count of two shows that the source mesh is kept.
    for (const wchar_t* line : {L"MIRROR", L"0,0", L"0,10"})
        s.type(line);
    ASSERT_EQ(liveCount(), 2);
    const auto* image = dynamic_cast<const mmPolyMesh*>(s.drawing.model.entities[1].get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(coordinates(*image), (std::vector<double>{0, 0, 0, -10, 0, 0, -10, 10, 3, 0, 10, 0}));
    EXPECT_EQ(image->faces.size(), 2u);
}

TEST_F(PolyMeshCommandsTest, PolylineCommandsRefuseItAndLeaveItAsItWas)
{
    struct Case {
        const wchar_t* command;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"BREAK", L"Error: You must select polyline object!"},
        {L"PVERTEXADD", L"Error: You must select polyline/spline object!"},
        {L"PVERTEXDEL", L"Error: You must select polyline object!"},
        {L"PLINEJOIN", L"Error: You must select polyline object!"},
    };
    const mmPolyMesh& mesh = addSquare();
    const std::vector<double> before = coordinates(mesh);
    for (const Case& c : cases) {
        const std::wstring name = c.command;
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        s.type(c.command);
        s.view.addToSelection(mesh.id, true);
        // The middle of the side from (0, 0) to (10, 0), so the pick lies on the mesh's outline.
        s.view.inputPoint = mmPoint(5, 0, 0);
        s.line.runLine(L"", true);
        s.type(L"5,0");
        // Ends whatever the command may still be waiting for, so the next case starts at an idle
        // prompt.
        s.key(keys::Esc);
        EXPECT_NE(s.historyTail(400).find(c.message), std::wstring::npos);
        ASSERT_NE(live(mesh.id), nullptr);
        EXPECT_EQ(coordinates(mesh), before);
        EXPECT_EQ(mesh.edges().size(), 4u);
        EXPECT_EQ(liveCount(), 1);
        // The selection is emptied because the next command would otherwise start with the mesh
        // already selected.
        s.view.deselectAll();
    }

    // Converting to a 3D polyline passes it by.
    s.view.selectAll();
    s.type(L"CONVTO3DPOLY");
    s.type(L"");
    // live() accepts only a poly mesh, so together the two checks rule out both an added polyline
    // and a mesh replaced by one.
    EXPECT_EQ(liveCount(), 1);
    EXPECT_NE(live(mesh.id), nullptr);
}
