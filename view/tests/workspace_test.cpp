/*
 * Checks what initWorkspace() leaves behind in a view: its links to the frame, the drawing and the
 * command line, its command, input and orbit state, and its GL objects. disturb() first writes
 * values that differ from the expected ones, so a correct value afterwards comes from the set-up
 * and not from a default. WorkspaceTest covers the part that needs no GL, and WorkspaceGLTest adds
 * a headless context and skips where none can be made. The last two tests also depend on order:
 * set-up first, then the client size, then activate().
 */
#include "fake_view_services.h"

#include "gl_extension.h"
#include "headless_gl.h"
#include "line.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

namespace {

// Starts each test with a null drawing pointer, so a bound one can be put down to initWorkspace().
class WorkspaceTest : public ViewTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first; a pointer cleared before it could be filled again by it.
        ViewTest::SetUp();
        view_.drawing = nullptr; // bound by the workspace set-up
    }

    // A closing view tells its command line, so the line outlives the
    // fixture's view, as the frame's line does in the program.
    static CommandLineLink& commandLine()
    {
        // Built at the first call and kept until the program ends, so tests that use it share one
        // object and anything written to it carries over.
        static CommandLineLink line;
        return line;
    }
};

// Dirties every value the set-up resets.
void disturb(CMyView& view)
{
    view.commandId = 4541;
    view.commandStep = 3;
    view.inputMode = 2;
    view.singlePick = true;
    // False here, and likewise reloadRasters below, because the set-up turns these flags on;
    // starting from true would hide a missing reset.
    view.showGrips = false;
    view.valueRequestKind = 5;
    view.moduleInputMode = 2;
    view.extensionCommandId = 31035;
    view.extensionStep = 4;
    view.moduleSubCommand = true;
    view.moduleInputPending = true;
    view.highlightCount = 12;
    view.commandBoxShown = true;
    view.wheelMovedAgain = true;
    view.wheelTimerRunning = true;
    view.topMost = true;
    view.regenDisplayLists = true;
    view.refitSplines = true;
    view.reloadRasters = false;
    view.leftButtonDown = true;
    view.panDragging = true;
    view.cursorPixel = {5, 6};
    view.cursorPoint = mmPoint(1, 2, 3);
    view.lastModifierKey = 16;
    view.viewHasFocus = true;
    view.selectionWindowOpen = true;
    view.paperPanX = 30;
    view.paperZoom = 4.0;
    view.viewPreset = 6;
    view.orbitAngles[0] = 20.0f;
    view.orbitCentre[1] = 7.0;
    view.orbitMatrix[1] = 0.5f;
    view.bakeOrbit = true;
    view.distanceBox.shown = true;
    view.angleBox.active = true;
}

// The command id still 4541 and the drawing still null show that the set-up gives up before it
// binds or resets these. Comparing the whole vector also demands exactly one message.
TEST_F(WorkspaceTest, WithoutAFrameNothingIsSetUp)
{
    view_.frame = nullptr;
    disturb(view_);
    view_.initWorkspace();
    EXPECT_EQ(services_.messages, std::vector<std::wstring>{L"Error in initializing workspace!"});
    EXPECT_EQ(view_.commandId, 4541);
    EXPECT_EQ(view_.drawing, nullptr);
}

TEST_F(WorkspaceTest, BindsToTheFrameAndResetsTheCommandState)
{
    frame_.commandLine = &commandLine();
    disturb(view_);
    // The application state gets a pointer to this local, which must not stay there after the
    // test; the set-up is expected to null it.
    mmLine temporary;
    appState().tempEntity = &temporary;
    appState().viewPlaneNormal = Vector3D(1, 0, 0);

    view_.initWorkspace();

    EXPECT_TRUE(services_.messages.empty());
    EXPECT_EQ(view_.drawing, &drawing_);
    EXPECT_EQ(view_.imageDefs, &drawing_.imageDefs);
    EXPECT_EQ(view_.commandWindow, &commandLine());
    EXPECT_EQ(drawing_.model.selection.palette(), &frame_.palette);

    EXPECT_EQ(view_.commandId, 0);
    EXPECT_EQ(view_.commandStep, 0);
    EXPECT_EQ(view_.inputMode, 0);
    EXPECT_FALSE(view_.singlePick);
    EXPECT_TRUE(view_.showGrips);
    EXPECT_EQ(view_.valueRequestKind, 0);
    EXPECT_EQ(view_.moduleInputMode, 0);
    EXPECT_EQ(view_.extensionCommandId, 0);
    EXPECT_EQ(view_.extensionStep, 0);
    EXPECT_FALSE(view_.moduleSubCommand);
    EXPECT_FALSE(view_.moduleInputPending);
    // Cleared although it belongs to the application state and not to the view, as does
    // viewPlaneNormal below.
    EXPECT_EQ(appState().tempEntity, nullptr);
    EXPECT_EQ(view_.highlightCount, 0);
    EXPECT_FALSE(view_.wheelMovedAgain);
    EXPECT_FALSE(view_.wheelTimerRunning);
    EXPECT_FALSE(view_.topMost);
    EXPECT_TRUE(view_.reloadRasters);
    EXPECT_FALSE(view_.regenDisplayLists);
    EXPECT_FALSE(view_.refitSplines);
    EXPECT_FALSE(view_.leftButtonDown);
    EXPECT_FALSE(view_.panDragging);
    EXPECT_EQ(view_.cursorPixel.x, 0);
    EXPECT_EQ(view_.cursorPoint.z, 0.0);
    EXPECT_EQ(view_.lastModifierKey, 0);
    EXPECT_FALSE(view_.viewHasFocus);
    EXPECT_FALSE(view_.selectionWindowOpen);
    EXPECT_EQ(view_.paperPanX, 0);
    EXPECT_EQ(view_.paperZoom, 1.0);

    EXPECT_EQ(view_.viewPreset, 0);
    EXPECT_EQ(view_.orbitAngles[0], 0.0f);
    EXPECT_EQ(view_.orbitCentre[1], 0.0);
    // disturb() put 0.5 into this off-diagonal element; 0 here and 1 in the last element fit an
    // identity matrix.
    EXPECT_EQ(view_.orbitMatrix[1], 0.0f);
    EXPECT_EQ(view_.orbitMatrix[15], 1.0f);
    EXPECT_FALSE(view_.bakeOrbit);
    EXPECT_EQ(view_.viewAxes[0].x, 1.0);
    EXPECT_EQ(view_.viewAxes[2].z, 1.0);
    EXPECT_EQ(appState().viewPlaneNormal.x, 0.0);
    EXPECT_EQ(appState().viewPlaneNormal.z, 1.0);
}

TEST_F(WorkspaceTest, TheInputAidsExistHiddenFromTheStart)
{
    disturb(view_);
    view_.initWorkspace();

    EXPECT_EQ(view_.distanceBox.controlId, 145);
    EXPECT_EQ(view_.angleBox.controlId, 146);
    EXPECT_EQ(view_.commandBox.controlId, 147);
    EXPECT_FALSE(view_.distanceBox.shown);
    EXPECT_FALSE(view_.angleBox.shown);
    EXPECT_FALSE(view_.commandBoxShown);

    // The distance box runs from 100 to 160, so it is 60 wide and ends 20 before the angle box at
    // 180.
    EXPECT_EQ(view_.distanceBox.rect.left, 100);
    EXPECT_EQ(view_.distanceBox.rect.right, 160);
    EXPECT_EQ(view_.angleBox.rect.left, 180);
    EXPECT_EQ(view_.commandBox.rect.left, 300);
    EXPECT_EQ(view_.distanceBox.formatRect.right, 47);
    EXPECT_EQ(view_.angleBox.formatRect.right, 27);

    // disturb() made the angle box the active one, so the set-up has to hand the role back: one
    // box is active and white, the other inactive and grey.
    EXPECT_TRUE(view_.distanceBoxActive);
    EXPECT_TRUE(view_.distanceBox.active);
    EXPECT_EQ(view_.distanceBox.backgroundColour, BoxWhite);
    EXPECT_FALSE(view_.angleBox.active);
    EXPECT_EQ(view_.angleBox.backgroundColour, BoxGrey);
}

// Binding the drawing must not depend on GL. The names stay 0, which GL does not give out for a
// list or a buffer, so 0 can stand for "not created yet".
TEST_F(WorkspaceTest, WithoutAContextTheGLPartsWait)
{
    window_.glAvailable = false;
    view_.initWorkspace();
    EXPECT_EQ(view_.drawing, &drawing_);
    EXPECT_EQ(drawing_.rasterTileSize, 0);
    EXPECT_EQ(view_.pickBoxList, 0u);
    EXPECT_EQ(view_.overlayBuffer, 0u);
}

class WorkspaceGLTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        // A skip returns from SetUp() and leaves out the test body, but GoogleTest still calls
        // TearDown().
        if (!gl_.valid())
            GTEST_SKIP() << "no headless GL: " << gl_.error();
        gl_.makeCurrent();
        gl_.bindFramebuffer();
        // The framebuffer name is read back after the bind, so the host gets the one really in
        // use, which need not be 0.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        host_.framebuffer = static_cast<unsigned int>(bound);
        window_.glAvailable = true;
    }

    void TearDown() override
    {
        // Checked again because this also runs after a skip. The release has to come before the
        // base tear-down and while the context still exists.
        if (gl_.valid())
            view_.releaseGL();
        WorkspaceTest::TearDown();
    }

    // As a member of the derived class this is destroyed before the fixture's base members, so GL
    // objects left to a later clean-up would have lost their context.
    HeadlessGLContext gl_;
};

TEST_F(WorkspaceGLTest, SetsTheRasterTilesAndTheGLObjects)
{
    view_.initWorkspace();

    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // A limit of 16384 gives tiles of 2048; a limit of exactly 2048 is not above the bound and
    // gives 1024.
    EXPECT_EQ(drawing_.rasterTileSize, maxTextureSize > 2048 ? 2048 : maxTextureSize / 2);
    EXPECT_EQ(drawing_.autoMipmaps, isGLExtensionSupported("GL_SGIS_generate_mipmap"));
    EXPECT_TRUE(view_.textureCaching); // Mesa offers more than OpenGL 1.1
    EXPECT_NE(view_.glyphTable, nullptr);
    ASSERT_NE(view_.pickBoxList, 0u);
    EXPECT_TRUE(glIsList(view_.pickBoxList));
    ASSERT_NE(view_.overlayBuffer, 0u);
    // A generated buffer name is reserved; glIsBuffer answers only once it is bound.
    glBindBuffer(GL_ARRAY_BUFFER, view_.overlayBuffer);
    EXPECT_TRUE(glIsBuffer(view_.overlayBuffer));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Names that change at the second set-up would mean the first objects were replaced. After the
// release glIsList() asks GL itself, since a zeroed member alone does not prove the list was
// deleted.
TEST_F(WorkspaceGLTest, ASecondSetUpKeepsItsGLObjectsAndReleaseFreesThem)
{
    view_.initWorkspace();
    const unsigned int list = view_.pickBoxList;
    const unsigned int buffer = view_.overlayBuffer;
    view_.initWorkspace();
    EXPECT_EQ(view_.pickBoxList, list);
    EXPECT_EQ(view_.overlayBuffer, buffer);

    view_.releaseGL();
    EXPECT_EQ(view_.pickBoxList, 0u);
    EXPECT_EQ(view_.overlayBuffer, 0u);
    EXPECT_FALSE(glIsList(list));
}

TEST_F(WorkspaceGLTest, ActivationLoadsTheWindowProjection)
{
    view_.initWorkspace();
    // Set before activate(), which passes these sizes on to OnSize().
    view_.clientWidth = 200;
    view_.clientHeight = 100;
    view_.activate();

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Elements 0 and 5 are the x and y scales. Clip space is 2 wide, so 2 / 200 = 0.01 and 2 / 100
    // = 0.02 make one unit one pixel.
    EXPECT_NEAR(projection[0], 2.0 / 200, 1e-9);
    EXPECT_NEAR(projection[5], 2.0 / 100, 1e-9);
    EXPECT_TRUE(view_.glReady);
}

TEST_F(WorkspaceGLTest, RenderingForOutputKeepsTheMatrixStack)
{
    view_.initWorkspace();
    view_.clientWidth = 256;
    view_.clientHeight = 256;
    view_.activate();
    GLint depthBefore = 0;
    // Equal depths before and after mean that each matrix pushed while rendering was popped again.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);

    view_.renderForOutput(true);

    EXPECT_TRUE(view_.outputMode);
    GLint depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    // GL keeps an error until it is read, so one raised earlier, in the set-up or the activation,
    // can fail this line too.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
