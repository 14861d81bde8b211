// TEXT and MTEXT records opened and saved: a text's two points and its
// alignment, a multi-line text's string with its formatting codes, widths,
// heights, line spacing, flow and direction come back as the file gave them
// in ezdxf's eyes; after an edit the model makes, what is written follows it.
#include "drawing_data.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "glyph_table.h"
#include "mtext.h"
#include "opened_drawing.h"
#include "temp_environment.h"
#include "text.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One record a row.
const char* const kRecords[] = {
    // left on the baseline, no second point
    "0\nTEXT\n8\n0\n10\n1.5\n20\n2.5\n30\n0.75\n40\n2.5\n1\nLeft\n50\n0\n41\n1\n51\n0\n7\nStandard\n",
    // left, with a second point some programs write all the same
    "0\nTEXT\n8\n0\n10\n1\n20\n2\n30\n0\n40\n1\n1\nLeft too\n50\n10\n41\n1\n51\n0\n7\nStandard\n"
    "11\n7.25\n21\n8.5\n31\n0\n",
    // centred: the file's first point is its program's, not this one's
    "0\nTEXT\n8\n0\n10\n3.125\n20\n4\n30\n0\n40\n2\n1\nCentred\n50\n0\n41\n1\n51\n0\n7\nStandard\n72\n1\n"
    "11\n10\n21\n4\n31\n0\n",
    // right and top, turned and stretched
    "0\nTEXT\n8\n0\n10\n-20\n20\n5\n30\n0\n40\n1.5\n1\nRight top\n50\n30\n41\n0.8\n51\n12\n7\nStandard\n72\n2\n"
    "11\n-3\n21\n9\n31\n0\n73\n3\n",
    // middle
    "0\nTEXT\n8\n0\n10\n40\n20\n40\n30\n0\n40\n3\n1\nMiddle\n50\n0\n41\n1\n51\n0\n7\nStandard\n72\n4\n"
    "11\n50\n21\n41.5\n31\n0\n73\n0\n",
    // aligned: squeezed between two points far from its own length
    "0\nTEXT\n8\n0\n10\n0\n20\n-10\n30\n0\n40\n1\n1\nAligned\n50\n0\n41\n1\n51\n0\n7\nStandard\n72\n3\n"
    "11\n50\n21\n-10\n31\n0\n",
    // fitted, turned
    "0\nTEXT\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2\n1\nFit\n50\n45\n41\n1\n51\n0\n7\nStandard\n72\n5\n"
    "11\n19.142136\n21\n19.142136\n31\n0\n",
    // formatting codes the layout does not draw, a direction for the angle,
    // every spacing and flow group
    "0\nMTEXT\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n100\n20\n50\n30\n0\n40\n2.5\n41\n80\n46\n12.5\n71\n5\n72\n5\n"
    "1\n{\\fArial|b1|i0|c0|p34;Bold} \\H1.5x;big\\Pnext \\C1;red \\Lunder\\l \\S1/2;\n7\nStandard\n"
    "11\n0.6\n21\n0.8\n31\n0\n73\n2\n44\n1.5\n",
    // an angle, no width, right below
    "0\nMTEXT\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n-5\n20\n-5\n30\n0\n40\n1\n41\n0\n71\n9\n72\n1\n1\nplain\\Ptwo lines\n7\nStandard\n"
    "50\n30\n73\n1\n44\n1\n",
};

// A long formatted string in chunks of 250 (groups 3, then 1).
std::string chunkedMText()
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "{\\H0.7x;word" + std::to_string(i) + "} \\Ooverlined\\o ";
    std::string record = "0\nMTEXT\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n0\n20\n0\n30\n0\n40\n1\n41\n30\n71\n1\n72\n1\n";
    for (std::size_t at = 0; at < text.size(); at += 250)
        record += (at + 250 < text.size() ? "3\n" : "1\n") + text.substr(at, 250) + "\n";
    return record + "7\nStandard\n50\n0\n73\n1\n44\n1\n";
}

std::string drawingOf(const std::string& records)
{
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + records +
           "0\nENDSEC\n0\nEOF\n";
}

// Every group of a text as ezdxf reads it, one line an entity: an absent
// group as its default, as readers take it, else as None.
const char* const kShow = R"PY(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def r(v):
    if isinstance(v, (int, float)):
        return round(float(v), 6) + 0.0
    if v is not None and not isinstance(v, (str, int)):
        return tuple(r(x) for x in v)
    return v
def get(e, k):
    v = e.dxf.get(k)
    if v is None:
        try:
            v = e.dxf.get_default(k)
        except Exception:
            pass
    return v
keys = {'TEXT': ('insert', 'align_point', 'halign', 'valign', 'height', 'rotation', 'width', 'oblique', 'text'),
        'MTEXT': ('insert', 'char_height', 'width', 'defined_height', 'attachment_point', 'flow_direction',
                  'line_spacing_style', 'line_spacing_factor', 'text_direction', 'rotation')}
for e in doc.modelspace():
    values = [(k, r(get(e, k))) for k in keys[e.dxftype()]]
    if e.dxftype() == 'MTEXT':
        values.append(('text', e.text))
    print(e.dxftype(), values)
print('audit', len(doc.audit().errors))
)PY";

class DxfTextKeptGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
    }

    // Reads the records into `drawing`.
    void open(const std::string& records)
    {
        std::ofstream(input) << drawingOf(records);
        ASSERT_TRUE(readDxfDrawing(input, drawing, defaultDxfHost(), nullptr).opened());
    }

    std::vector<std::string> saveAndShow()
    {
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
        return show(saved);
    }

    std::vector<std::string> show(const std::filesystem::path& path)
    {
        int exitCode = 0;
        const auto lines = runEzdxfScript(env.path(), kShow, path, exitCode);
        EXPECT_EQ(exitCode, 0) << (lines.empty() ? "" : lines.back());
        return lines;
    }

    template <class Kind>
    Kind& nth(std::size_t index)
    {
        auto* entity = dynamic_cast<Kind*>(drawing.model.entities.at(index).get());
        EXPECT_NE(entity, nullptr) << index;
        return *entity;
    }

    ScopedTempDir env;
    SavedLineTypes lineTypes;
    const std::filesystem::path input = env.file("texts.dxf");
    const std::filesystem::path saved = env.file("saved.dxf");
    DrawingData drawing;
};

} // namespace

TEST_F(DxfTextKeptGroups, EveryRecordComesBackAsRead)
{
    std::string records = chunkedMText();
    for (const char* record : kRecords)
        records += record;
    ASSERT_NO_FATAL_FAILURE(open(records));
    ASSERT_EQ(drawing.model.entities.size(), std::size(kRecords) + 1);
    const std::vector<std::string> before = show(input);
    const std::vector<std::string> after = saveAndShow();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
    EXPECT_EQ(after.back(), "audit 0");
}

TEST_F(DxfTextKeptGroups, WhatAnEditChangesIsWrittenAsShown)
{
    // centred, aligned, formatted multi-line with a direction, formatted
    // multi-line whose string changes
    ASSERT_NO_FATAL_FAILURE(open(std::string(kRecords[2]) + kRecords[5] + kRecords[7] + kRecords[7]));
    const ViewContext view;
    nth<mmText>(0).move(10.0, -1.0, view);
    nth<mmText>(1).rotate(mmPoint(0.0, 0.0, 0.0), 90.0, view);
    nth<mmMText>(2).rotate(mmPoint(100.0, 50.0, 0.0), 90.0, view);
    nth<mmMText>(3).setText(L"new words\\Pbelow", &glyphTable(), 0.0f);
    const std::vector<std::string> after = saveAndShow();
    ASSERT_EQ(after.size(), 5u);
    // Both points move alike.
    EXPECT_NE(after[0].find("('insert', (13.125, 3.0, 0.0)), ('align_point', (20.0, 3.0, 0.0))"), std::string::npos)
        << after[0];
    // The second point turns with the text.
    EXPECT_NE(after[1].find("('insert', (10.0, 0.0, 0.0)), ('align_point', (10.0, 50.0, 0.0)), ('halign', 3.0)"),
              std::string::npos)
        << after[1];
    EXPECT_NE(after[2].find("('text_direction', (-0.8, 0.6, 0.0))"), std::string::npos) << after[2];
    EXPECT_NE(after[2].find("('text', '{\\\\fArial|b1|i0|c0|p34;Bold}"), std::string::npos) << after[2];
    // A new string has no codes of the old one; the other groups stay.
    EXPECT_NE(after[3].find("('text', 'new words\\\\Pbelow')"), std::string::npos) << after[3];
    EXPECT_NE(after[3].find("('width', 80.0), ('defined_height', 12.5)"), std::string::npos) << after[3];
    EXPECT_EQ(after[4], "audit 0");
}
