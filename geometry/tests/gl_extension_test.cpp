/*
 * Checks the search for a name in a space-separated OpenGL extension list, first on fixed strings
 * and then on the list of a real headless context. The second test takes its names from the
 * driver's own list, so it does not depend on what a machine supports, and it is skipped where no
 * context can be made.
 */
#include "gl_extension.h"

#include "headless_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExtensionList, MatchesWholeWordsOnly)
{
    struct Case {
        const char* list;
        const char* name;
        bool expected;
    };
    // A hit needs a space or the string's end on both sides, so prefixes and suffixes fail. Empty
    // names and null arguments give false.
    const Case cases[] = {
        {"GL_ARB_multisample", "GL_ARB_multi", false},
        {"GL_ARB_multisample GL_EXT_x", "GL_ARB_multisample", true},
        {"GL_A GL_SGIS_generate_mipmap", "GL_SGIS_generate_mipmap", true},
        {"GL_A GL_SGIS_generate_mipmap ", "GL_SGIS_generate_mipmap", true},
        {"GL_ARB_texture_non_power_of_two_x", "GL_ARB_texture_non_power_of_two", false},
        {"XGL_A", "GL_A", false},
        {"", "GL_A", false},
        {"GL_A  GL_B", "", false},
        {nullptr, "GL_A", false},
        {"GL_A", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionListContains(c.list, c.name), c.expected)
            << (c.list ? c.list : "(null)") << " / " << (c.name ? c.name : "(null)");
}

TEST(ExtensionList, AsksTheCurrentContext)
{
    HeadlessGLContext gl;
    if (!gl.valid())
        GTEST_SKIP() << gl.error();
    gl.makeCurrent();
    const auto* raw = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(raw, nullptr);
    std::string list = raw;
    // Without this a trailing space would make the last name empty.
    while (!list.empty() && list.back() == ' ')
        list.pop_back();
    ASSERT_FALSE(list.empty());
    const std::string first = list.substr(0, list.find(' '));
    const std::string last = list.substr(list.rfind(' ') + 1);
    EXPECT_TRUE(isGLExtensionSupported(first.c_str()));
    EXPECT_TRUE(isGLExtensionSupported(last.c_str()));
    EXPECT_FALSE(isGLExtensionSupported(first.substr(0, first.size() - 1).c_str()));
    EXPECT_FALSE(isGLExtensionSupported("GL_TARVEX_no_such_extension"));
}

} // namespace
