#pragma once

// A typed edit of a drawing ezdxf makes, in a command session: the drawing is
// read as an open reads it, shown whole and saved before the edit, so that
// the edited save and the saves after UNDO and REDO can be held against it.
#include "../../files/tests/ezdxf_runner.h"

#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "system_variables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

// Where the made drawing lies: near the origin, or far from it.
struct EditSite {
    const char* name;
    double x, y;
};

inline void PrintTo(const EditSite& site, std::ostream* os)
{
    *os << site.name;
}

// The test's name: the row's, then the site's.
template <class Row>
std::string rowAtSiteName(const ::testing::TestParamInfo<std::tuple<Row, EditSite>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// A point typed in full precision.
inline std::wstring typedPoint(double x, double y)
{
    wchar_t text[96];
    std::swprintf(text, 96, L"%.17g,%.17g", x, y);
    return text;
}

inline std::string savedBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class Row>
class MadeDrawingEdit : public ::testing::TestWithParam<std::tuple<Row, EditSite>> {
protected:
    // Makes the drawing with the ezdxf script, reads it, zooms to its extents,
    // saves it to first and selects everything; run it under
    // ASSERT_NO_FATAL_FAILURE.
    void openMadeDrawing(const std::string& script)
    {
        const std::filesystem::path made = dir.file("made.dxf");
        ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), script, made));
        ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs,
                                   &s.drawing.imageHandles)
                        .opened());
        std::wstring message;
        s.view.zoomExtents(message);
        ASSERT_NO_FATAL_FAILURE(save(first));
        // Without the echo a command takes the selection made before it.
        SetSysVarInt(L"CMDECHO", 0);
        s.view.selectAll();
    }

    void save(const std::filesystem::path& path)
    {
        std::wstring error;
        ASSERT_TRUE(s.saveDxf(path, error)) << testing::PrintToString(error);
    }

    // Types the command count times and saves to name: the file must be the
    // one at same, byte for byte.
    void expectTypedGivesBack(const wchar_t* command, int count, const char* name, const std::filesystem::path& same)
    {
        for (int i = 0; i < count; ++i)
            s.type(command);
        const std::filesystem::path path = dir.file(name);
        ASSERT_NO_FATAL_FAILURE(save(path));
        EXPECT_TRUE(savedBytes(path) == savedBytes(same))
            << testing::PrintToString(command) << " must give back " << same.filename();
    }

    CommandSession s;
    ScopedTempDir dir;
    const std::filesystem::path first = dir.file("first.dxf");
};
