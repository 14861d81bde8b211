// Polyfaces and polygon meshes: which edges show, what the transforms keep,
// and the pixels their edges light.
#include "poly_mesh.h"

#include "entity_factory.h"
#include "gl_view.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Edge = std::array<int, 2>;

// Face corners count vertices from 1, with 0 for no corner and a minus sign hiding the edge that
// starts there. updateEdges comes after points and faces because the edges depend on both.
mmPolyMesh polyface(const std::vector<mmPoint>& points, const std::vector<MeshFace>& faces)
{
    mmPolyMesh mesh;
    mesh.meshFlags = mmPolyMesh::FlagPolyface;
    for (const mmPoint& p : points)
        mesh.addPoint(p);
    mesh.faces = faces;
    mesh.updateEdges();
    mesh.updateGrips();
    mesh.updateExtent();
    return mesh;
}

// Vertices run row by row, n to a row, 10 apart, with the vertex number as z: in a 3 x 4 grid,
// vertex 11 is (30, 20, 11). A vertexCount of 0 or more replaces m * n, which gives grids whose
// sizes and vertices disagree.
mmPolyMesh grid(int m, int n, int closedFlags, int vertexCount = -1)
{
    mmPolyMesh mesh;
    mesh.meshFlags = mmPolyMesh::FlagGrid | closedFlags;
    mesh.mCount = m;
    mesh.nCount = n;
    // The product is formed only when no count is given; for the sizes of 2000000000 used below it
    // would overflow int.
    const int count = vertexCount < 0 ? m * n : vertexCount;
    for (int k = 0; k < count; ++k)
        mesh.addPoint(mmPoint(k % n * 10.0, k / n * 10.0, k * 1.0));
    mesh.updateEdges();
    mesh.updateGrips();
    mesh.updateExtent();
    return mesh;
}

// The unit square's corners 1..4 counter-clockwise, and a fifth vertex above it.
const std::vector<mmPoint> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 8}};

} // namespace

TEST(PolyMesh, VisibleEdgesOfFacesAndGrids)
{
    struct Case {
        std::string name;
        mmPolyMesh mesh;
        // Pairs of vertex numbers counted from 0, the lower one first and the pairs in ascending
        // order. The whole list is compared, so a wrong order or a repeated edge fails too.
        std::vector<Edge> edges;
    };
    // Corner n of a face is vertex n - 1 in the edges. In {1, 2, -3, 0} the edge from corner 3
    // back to corner 1 is hidden, and {-1, 3, 4, 0} hides the same diagonal from its side, so {0,
    // 2} is missing; if either face shows it, it appears. A 2 x 3 grid closed in M would join
    // vertex 3 back to 0, an edge it already has, so nothing is added. Short grids get only edges
    // whose two ends exist.
    const Case cases[] = {
        {"a quad face", polyface(square, {{{1, 2, 3, 4}}}), {{0, 1}, {0, 3}, {1, 2}, {2, 3}}},
        {"a triangle ends at its zero corner", polyface(square, {{{1, 2, 3, 0}}}), {{0, 1}, {0, 2}, {1, 2}}},
        {"two triangles share their diagonal once", polyface(square, {{{1, 2, 3, 0}}, {{1, 3, 4, 0}}}),
         {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 3}}},
        {"a negative corner hides the edge that starts there", polyface(square, {{{1, 2, -3, 0}}, {{-1, 3, 4, 0}}}),
         {{0, 1}, {0, 3}, {1, 2}, {2, 3}}},
        {"an edge hidden by one face shows when its neighbour shows it",
         polyface(square, {{{1, 2, -3, 0}}, {{1, 3, 4, 0}}}), {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 3}}},
        {"a pyramid: four sides meet at the apex", polyface(square, {{{1, 2, 5}}, {{2, 3, 5}}, {{3, 4, 5}}, {{4, 1, 5}}}),
         {{0, 1}, {0, 3}, {0, 4}, {1, 2}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}},
        {"corners beyond the vertices give no edge", polyface(square, {{{1, 2, 9, 0}}}), {{0, 1}}},
        {"a face without corners", polyface(square, {{{0, 1, 2, 3}}}), {}},
        {"open 2 x 3 grid: rows and columns", grid(2, 3, 0), {{0, 1}, {0, 3}, {1, 2}, {1, 4}, {2, 5}, {3, 4}, {4, 5}}},
        {"2 x 3 closed in N: each row closes", grid(2, 3, mmPolyMesh::FlagClosedN),
         {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}}},
        {"2 x 3 closed in M: a column closes on itself once", grid(2, 3, mmPolyMesh::FlagClosedM),
         {{0, 1}, {0, 3}, {1, 2}, {1, 4}, {2, 5}, {3, 4}, {4, 5}}},
        {"3 x 2 closed in M: each column closes", grid(3, 2, mmPolyMesh::FlagClosedM),
         {{0, 1}, {0, 2}, {0, 4}, {1, 3}, {1, 5}, {2, 3}, {2, 4}, {3, 5}, {4, 5}}},
        {"a grid short of vertices draws what it has", grid(2, 3, 0, 4), {{0, 1}, {0, 3}, {1, 2}}},
        {"a short grid closed in M does not close its missing row", grid(3, 2, mmPolyMesh::FlagClosedM, 3),
         {{0, 1}, {0, 2}}},
        {"rows longer than the vertices: one open row", grid(2, 40000, mmPolyMesh::FlagClosedN, 3), {{0, 1}, {1, 2}}},
        {"a grid of huge size and few vertices", grid(2000000000, 2000000000, 33, 2), {{0, 1}}},
        {"negative sizes give no edge", grid(-2, 3, 0, 6), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mesh.edges(), c.edges) << c.name;
}

// The steps build on one another, so each expected value starts from the previous result. Vertex
// 4, the apex at (5, 5, 8), is the one with a height and serves for the z checks.
TEST(PolyMesh, TransformsKeepEveryVertexZ)
{
    const ViewContext view = planView();
    mmPolyMesh mesh = polyface(square, {{{1, 2, 5}}});
    mesh.move(100, 50, view);
    EXPECT_DOUBLE_EQ(mesh.vertices[4].x, 105);
    EXPECT_DOUBLE_EQ(mesh.vertices[4].y, 55);
    EXPECT_DOUBLE_EQ(mesh.vertices[4].z, 8);
    EXPECT_DOUBLE_EQ(mesh.grips[4].z, 8) << "grips follow the vertices";

    // Vertex 1 stood at (110, 50) after the move, 10 to the right of the centre, so a quarter turn
    // puts it 10 above, at (100, 60).
    mesh.rotate(mmPoint(100, 50, 0), 90, view);
    EXPECT_NEAR(mesh.vertices[1].x, 100, 1e-9);
    EXPECT_NEAR(mesh.vertices[1].y, 60, 1e-9);
    EXPECT_DOUBLE_EQ(mesh.vertices[4].z, 8);

    // The two points span the y axis, so x changes sign and y stays.
    mesh.mirror(mmPoint(0, 0, 0), mmPoint(0, 1, 0), view);
    EXPECT_NEAR(mesh.vertices[1].x, -100, 1e-9);
    EXPECT_DOUBLE_EQ(mesh.vertices[4].z, 8);

    mesh.scale(mmPoint(0, 0, 0), 2, 2, view);
    EXPECT_NEAR(mesh.vertices[1].x, -200, 1e-9);
    EXPECT_DOUBLE_EQ(mesh.vertices[4].z, 16) << "a uniform scale scales z";
    mesh.scale(mmPoint(0, 0, 0), 2, 1, view);
    EXPECT_DOUBLE_EQ(mesh.vertices[4].z, 16) << "an uneven one keeps it";
    // One triangle over corners 1, 2 and 5 has three edges, and no transform may drop or add one.
    EXPECT_EQ(mesh.edges().size(), 3u) << "the faces stay";
}

// Covers both ways of copying: cloneEntity fills an empty pointer, while copyEntity writes into an
// entity that exists already. Each has to bring along the data that only a mesh has.
TEST(PolyMesh, CloneAndCopyKeepFacesAndGrid)
{
    const mmPolyMesh face = polyface(square, {{{1, 2, -3, 4}}});
    EntityPtr copy;
    cloneEntity(face, copy, nullptr, 1.0f);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->typeCode, EntityTypePolyMesh);
    const auto& faceCopy = static_cast<const mmPolyMesh&>(*copy);
    ASSERT_EQ(faceCopy.faces.size(), 1u);
    // The sign of the third corner must survive, since it holds which edge is hidden.
    EXPECT_EQ(faceCopy.faces[0].corners, (std::array<int, 4>{1, 2, -3, 4}));
    EXPECT_EQ(faceCopy.edges(), face.edges());
    EXPECT_EQ(faceCopy.vertices.count, 5);

    const mmPolyMesh mesh = grid(3, 4, mmPolyMesh::FlagClosedM | mmPolyMesh::FlagClosedN);
    auto target = EntityPtr(createEntity(EntityTypePolyMesh));
    ASSERT_TRUE(copyEntity(target, mesh, nullptr, 1.0f));
    const auto& meshCopy = static_cast<const mmPolyMesh&>(*target);
    EXPECT_EQ(meshCopy.mCount, 3);
    EXPECT_EQ(meshCopy.nCount, 4);
    EXPECT_TRUE(meshCopy.closedInM());
    EXPECT_TRUE(meshCopy.closedInN());
    // Closed both ways, each of the 12 vertices starts one edge along its row and one along its
    // column: 12 * 2 = 24.
    EXPECT_EQ(meshCopy.edges().size(), 24u);
    EXPECT_DOUBLE_EQ(meshCopy.vertices[11].z, 11.0);
}

// A mesh is picked by its visible edges, not by its area. Screen y falls as drawing y rises, so
// (128 + 50, 128 - 30) is the drawing point (50, 30).
TEST(PolyMesh, PickedAndCrossedOnItsEdgesOnly)
{
    const ViewContext view = planView();
    // Two triangles over the square (0, 0)-(50, 50) whose diagonal is hidden.
    mmPolyMesh mesh = polyface({{0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {0, 50, 0}}, {{{1, 2, -3, 0}}, {{-1, 3, 4, 0}}});
    mesh.shown = true; // as the scene leaves what it drew
    EXPECT_TRUE(mesh.hitTest(128 + 25, 128, view, true)) << "the bottom edge";
    EXPECT_TRUE(mesh.hitTest(128 + 50, 128 - 30, view, true)) << "the right edge";
    EXPECT_FALSE(mesh.hitTest(128 + 25, 128 - 25, view, true)) << "the hidden diagonal";
    // This window lies wholly inside the square, where it meets nothing but the hidden diagonal;
    // the next one straddles the right edge at x 50.
    EXPECT_FALSE(mesh.crossesRect({20, 20, 30, 30}, view, false)) << "a window on the diagonal alone";
    EXPECT_TRUE(mesh.crossesRect({45, 20, 55, 30}, view, false));
}

using PolyMeshDraw = GLDrawTest;

TEST_F(PolyMeshDraw, LightsTheVisibleEdgesAndNothingElse)
{
    // Square (-50, -50)-(50, 50) of two triangles with a hidden diagonal,
    // a fifth vertex far outside that no face uses.
    mmPolyMesh mesh = polyface({{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}, {120, 120, 0}},
                               {{{1, 2, -3, 0}}, {{-1, 3, 4, 0}}});
    beginFrame(gl_, view_);
    mesh.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    // Three samples a side, all at least 20 units from the corners, so that a neighbouring side
    // cannot light them.
    for (int d : {-30, 0, 30}) {
        EXPECT_TRUE(litNear(frame, screenX(view_, d), screenY(view_, -50))) << "bottom " << d;
        EXPECT_TRUE(litNear(frame, screenX(view_, d), screenY(view_, 50))) << "top " << d;
        EXPECT_TRUE(litNear(frame, screenX(view_, -50), screenY(view_, d))) << "left " << d;
        EXPECT_TRUE(litNear(frame, screenX(view_, 50), screenY(view_, d))) << "right " << d;
    }
    // The box stays 5 units inside the square to keep clear of the sides. Its top left corner
    // comes first, which on screen means the larger drawing y.
    EXPECT_EQ(litIn(frame, screenX(view_, -45), screenY(view_, 45), screenX(view_, 45), screenY(view_, -45)), 0)
        << "no diagonal and no chain through the vertices inside";
    // This box holds the fifth vertex at (120, 120); a line drawn to it from the square would
    // light pixels here.
    EXPECT_EQ(litIn(frame, screenX(view_, 55), screenY(view_, 127), 255, screenY(view_, 55)), 0)
        << "the unused vertex joins nothing";
}

TEST_F(PolyMeshDraw, GridLightsRowsAndColumns)
{
    // 3 x 3 vertices 40 apart, centred on the origin.
    mmPolyMesh mesh;
    // Filled by hand because grid() starts at the origin, spaces its vertices 10 apart and raises
    // them in z.
    mesh.meshFlags = mmPolyMesh::FlagGrid;
    mesh.mCount = 3;
    mesh.nCount = 3;
    // i steps through the rows and j along each row, the order in which a grid numbers its
    // vertices: row i, column j is vertex i * 3 + j.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            mesh.addPoint(mmPoint(j * 40.0 - 40.0, i * 40.0 - 40.0, 0.0));
    mesh.updateEdges();
    beginFrame(gl_, view_);
    mesh.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    // The samples at -20 and 20 are the midpoints between neighbouring vertices, so they show
    // edges and not just vertices. Two on each of three rows and three columns cover all 12 edges.
    for (int at : {-40, 0, 40}) {
        EXPECT_TRUE(litNear(frame, screenX(view_, -20), screenY(view_, at))) << "row " << at;
        EXPECT_TRUE(litNear(frame, screenX(view_, 20), screenY(view_, at))) << "row " << at;
        EXPECT_TRUE(litNear(frame, screenX(view_, at), screenY(view_, -20))) << "column " << at;
        EXPECT_TRUE(litNear(frame, screenX(view_, at), screenY(view_, 20))) << "column " << at;
    }
    // The middle of a cell is 20 units from its sides; a diagonal across the cell would light it.
    EXPECT_FALSE(litNear(frame, screenX(view_, 20), screenY(view_, 20))) << "a cell's middle";
    EXPECT_FALSE(litNear(frame, screenX(view_, -20), screenY(view_, -20))) << "a cell's middle";
}
