/*
 * Runs the image export commands from the command line with the file dialog answered in advance,
 * then checks the file on disk and the message boxes raised. A recorder installed as the global
 * frame services collects the messages. One test uses a session without a GL context, where no
 * file may appear; the fixture gives the view a headless framebuffer, and the saved images are
 * read back through Qt.
 */
#include "command_session.h"
#include "frame_services.h"
#include "framebuffer_host.h"
#include "headless_gl.h"
#include "line.h"
#include "pooled_entity.h"
#include "render_state.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

class RecordingMessages : public FrameServices {
public:
    std::vector<std::wstring> messages;
    void messageBox(const std::wstring& text) override { messages.push_back(text); }
};

// The destructor body runs before the recorder is destroyed, so the global pointer is cleared
// while its target still exists.
class ScopedMessages {
public:
    ScopedMessages() { setFrameServices(&recorder); }
    ~ScopedMessages() { setFrameServices(nullptr); }
    RecordingMessages recorder;
};

TEST(ImageExportCommands, ACancelledDialogOrAMissingContextWritesNothing)
{
    QTemporaryDir dir;
    for (const wchar_t* command : {L"EXPTOIMG", L"PLOTVIEW"}) {
        for (const bool answered : {false, true}) {
            CommandSession s;
            ScopedMessages messages;
            const std::wstring file = dir.filePath("plan.png").toStdWString();
            s.dialogs.exportImageFile = answered ? file : std::wstring();
            s.type(command);
            SCOPED_TRACE(testing::Message() << (answered ? "answered" : "cancelled"));
            EXPECT_EQ(s.view.commandId, 0);
            EXPECT_EQ(s.line.line, L"> ");
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("plan.png")));
            // The session's view has no GL context to render with.
            ASSERT_EQ(messages.recorder.messages.size(), answered ? 1u : 0u);
            if (answered) {
                EXPECT_NE(messages.recorder.messages[0].find(file), std::wstring::npos);
            }
        }
    }
}

// The session's view drawn on the headless context.
class CurrentWindow : public ViewWindow {
public:
    // Reports success without switching contexts, so the view draws on whichever context is
    // current; the fixture's gl_ has to provide it.
    bool makeCurrent() override { return true; }
};

class ImageExportOnContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gl_.valid())
            GTEST_SKIP() << "no headless GL: " << gl_.error();
        gl_.bindFramebuffer();
        // The framebuffer must be bound before this query, since the id read here is the one the
        // host hands to the view.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        host_.framebuffer = static_cast<unsigned int>(bound);
        s.view.window = &window_;
        s.view.host = &host_;
        s.view.greyLevel = 1.0f;
        s.view.OnSize(CommandSession::Width, CommandSession::Height);
        s.refreshTransforms();
        auto line = makePooledEntity<mmLine>();
        // The line lies in the upper half only, so an image saved upside down shows it at the
        // wrong height.
        line->addPoint(mmPoint(-200, 300, 0));
        line->addPoint(mmPoint(200, 300, 0));
        line->lineWeight = 1;
        s.add(line);
    }

    // Declared first and so destroyed last: the context outlives the session and the view that
    // draws on it.
    HeadlessGLContext gl_{CommandSession::Width, CommandSession::Height};
    CommandSession s;
    CurrentWindow window_;
    FramebufferHost host_;
    ScopedMessages messages_;
    QTemporaryDir dir_;
};

TEST_F(ImageExportOnContext, TheViewIsSavedInTheTypeOfItsExtension)
{
    struct Row {
        const wchar_t* command;
        const char* file;
        const char* format; // nullptr: refused
        // Image pixels per window pixel in each direction.
        int scale;
    };
    const Row rows[] = {
        {L"EXPTOIMG", "plan.JPG", "jpeg", 1},
        {L"EXPTOIMG", "PLAN.PNG", "png", 1},
        {L"EXPTOIMG", "plan.tif", "tiff", 1},
        {L"PLOTVIEW", "plot.png", "png", 4},
        {L"EXPTOIMG", "plan.xyz", nullptr, 1},
        {L"EXPTOIMG", "plan", nullptr, 1},
    };
    for (const Row& row : rows) {
        const QString path = dir_.filePath(QString::fromLatin1(row.file));
        s.dialogs.exportImageFile = path.toStdWString();
        // The recorder lives as long as the fixture, so one row's message would otherwise be
        // counted in the next.
        messages_.recorder.messages.clear();
        s.type(row.command);
        SCOPED_TRACE(row.file);
        EXPECT_EQ(s.view.commandId, 0);
        if (!row.format) {
            EXPECT_FALSE(QFileInfo::exists(path));
            ASSERT_EQ(messages_.recorder.messages.size(), 1u);
            // Searching backwards from position 0 gives 0 only when the text begins with the
            // prefix.
            EXPECT_EQ(messages_.recorder.messages[0].rfind(L"Error: ", 0), 0u);
            continue;
        }
        EXPECT_TRUE(messages_.recorder.messages.empty());
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(row.format));
        const QImage image = reader.read();
        ASSERT_EQ(image.size(), QSize(CommandSession::Width * row.scale, CommandSession::Height * row.scale));
        // The line 100 pixels below the top edge, the right way up.
        const PixelPoint at = s.pixelOf(0, 300);
        ASSERT_EQ(at.y, 100);
        int dark = 0;
        // The stroke may land slightly off the scaled row, so two window pixels either way are
        // searched and one dark pixel is enough. For PLOTVIEW the centre is 100 * 4 = 400 and rows
        // 392 to 408 are read.
        for (int dy = -2 * row.scale; dy <= 2 * row.scale; ++dy)
            dark += qGray(image.pixel(at.x * row.scale, at.y * row.scale + dy)) < 128 ? 1 : 0;
        EXPECT_GE(dark, 1);
        // The same distance from the bottom edge must be light, which fails if the image is
        // flipped.
        EXPECT_GT(qGray(image.pixel(at.x * row.scale, (CommandSession::Height - at.y) * row.scale)), 128);
    }
}

} // namespace
