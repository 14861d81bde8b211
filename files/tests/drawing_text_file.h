#pragma once

// A drawing given as DXF text: written to a file of a temporary folder,
// read as File Open reads it, saved, and the save read back by ezdxf.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

class DrawingTextFile {
public:
    // Reads the text into drawing as File Open does (with a layout for
    // paper space).
    void read(const std::string& text, DrawingData& drawing)
    {
        std::ofstream(dir.file("drawing.dxf"), std::ios::binary) << text;
        LayoutSpace& layout = drawing.addLayout();
        ASSERT_EQ(readDxfDrawing(dir.file("drawing.dxf"), drawing, defaultDxfHost(), &layout).status,
                  DxfReadStatus::Ok);
    }

    // Saves the drawing and gives what the ezdxf script prints of the save
    // (the saved file's path is its first argument).
    std::vector<std::string> savedAsEzdxfReads(DrawingData& drawing, const char* script)
    {
        const std::string saved = dir.file("saved.dxf");
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error)) << std::string(error.begin(), error.end());
        int exitCode = -1;
        std::vector<std::string> lines = runEzdxfScript(dir.path(), script, saved, exitCode);
        EXPECT_EQ(exitCode, 0) << testing::PrintToString(lines);
        return lines;
    }

    ScopedTempDir dir;
};
