/*
 * Checks how the program registers itself as the handler for DXF and DWG files on a desktop that
 * uses .desktop entries and mimeapps.list. Each registration test sets up a temporary XDG
 * environment, may seed the list, calls registerFileTypes and then compares the resulting files as
 * text. The environment object must exist before the registration, because the paths read back
 * come from it.
 */
#include "file_associations.h"
#include "temp_environment.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison in the calling test.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream closes on return, so the text is on disk before registerFileTypes reads it.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

TEST(FileAssociations, DesktopEntryStartsTheExecutableWithTheFile)
{
    ScopedTempXdg xdg;
    registerFileTypes("/opt/tarvex/bin/Tarvex");
    const std::string entry = readFile(xdg.dataHome() + "/applications/tarvex.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(entry.find("Type=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("Exec=\"/opt/tarvex/bin/Tarvex\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=image/vnd.dxf;image/vnd.dwg;\n"), std::string::npos);
}

TEST(FileAssociations, ExecQuotingFollowsTheDesktopEntryRules)
{
    struct Case {
        const char* path;
        const char* quoted;
    };
    // Two layers of escaping add up here. A quote, dollar or backtick gets a backslash for the
    // quoted argument, and that backslash is doubled for the entry's string value, giving two. A
    // backslash itself becomes two and then four. A percent sign is doubled because a single one
    // starts a field code such as %f, and a space needs only the surrounding quotes.
    const Case cases[] = {
        {"/a b/Tarvex", "\"/a b/Tarvex\""},
        {"/a\"b/Tarvex", "\"/a\\\\\"b/Tarvex\""},
        {"/a$b`c/T", "\"/a\\\\$b\\\\`c/T\""},
        {"/a\\b/T", "\"/a\\\\\\\\b/T\""},
        {"/100%/T", "\"/100%%/T\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoteExecArgument(QString::fromUtf8(c.path)).toStdString(), c.quoted) << c.path;
}

TEST(FileAssociations, BecomesDefaultForDxfAndDwgKeepingOtherEntries)
{
    ScopedTempXdg xdg;
    const std::string list = xdg.configHome() + "/mimeapps.list";
    // The DXF type stands in two sections on purpose: only the line under Default Applications may
    // change.
    writeFile(list, "[Added Associations]\n"
                    "image/vnd.dxf=other.desktop;\n"
                    "\n"
                    "[Default Applications]\n"
                    "text/plain=editor.desktop;\n"
                    "image/vnd.dxf=other.desktop;viewer.desktop;\n"
                    "\n"
                    "[Removed Associations]\n"
                    "image/png=x.desktop;\n");
    registerFileTypes("/opt/tarvex/bin/Tarvex");
    EXPECT_EQ(currentDefaultApplication(DxfMimeType), "tarvex.desktop");
    EXPECT_EQ(currentDefaultApplication(DwgMimeType), "tarvex.desktop");
    EXPECT_EQ(currentDefaultApplication("text/plain"), "editor.desktop");
    // The program goes in front of the earlier DXF handlers, which stay in their order. DWG had no
    // line, so one is added at the end of the section, before the blank line that closes it.
    EXPECT_EQ(readFile(list), "[Added Associations]\n"
                              "image/vnd.dxf=other.desktop;\n"
                              "\n"
                              "[Default Applications]\n"
                              "text/plain=editor.desktop;\n"
                              "image/vnd.dxf=tarvex.desktop;other.desktop;viewer.desktop;\n"
                              "image/vnd.dwg=tarvex.desktop;\n"
                              "\n"
                              "[Removed Associations]\n"
                              "image/png=x.desktop;\n");
}

TEST(FileAssociations, AlreadyDefaultLeavesTheListAsItWas)
{
    ScopedTempXdg xdg;
    const std::string list = xdg.configHome() + "/mimeapps.list";
    // The spaces around the equals sign and the missing final semicolon would vanish if the list
    // were rewritten, so the exact comparison below shows that it was left alone.
    const std::string before = "[Default Applications]\n"
                               "image/vnd.dxf = tarvex.desktop;x.desktop\n"
                               "image/vnd.dwg=tarvex.desktop;\n";
    writeFile(list, before);
    registerFileTypes("/opt/tarvex/bin/Tarvex");
    EXPECT_EQ(readFile(list), before);
}

TEST(FileAssociations, MissingListIsCreated)
{
    ScopedTempXdg xdg;
    registerFileTypes("/opt/tarvex/bin/Tarvex");
    EXPECT_EQ(readFile(xdg.configHome() + "/mimeapps.list"), "[Default Applications]\n"
                                                              "image/vnd.dxf=tarvex.desktop;\n"
                                                              "image/vnd.dwg=tarvex.desktop;\n");
}

} // namespace
