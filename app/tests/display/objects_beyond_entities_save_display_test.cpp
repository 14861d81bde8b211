// What another program's drawing holds beyond its entities (groups, named
// views, other applications' data on entities, viewports, styles and block
// records, references between them, image names) comes back after an edit
// and Ctrl+S in the running program, told by ezdxf without handles.
#include "ctrl_s_save.h"
#include "ezdxf_drawing_on_screen.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const char* const kDrawing =
    "d.appids.new('OTHER_APP')\n"
    "a = m.add_line((0, 0), (10, 0))\n"
    "b = m.add_line((0, 5), (10, 5))\n"
    "a.set_xdata('OTHER_APP', [(1000, 'self'), (1005, a.dxf.handle)])\n"
    "b.set_xdata('OTHER_APP', [(1000, 'earlier'), (1005, a.dxf.handle), (1040, 2.5)])\n"
    "d.groups.new('PAIR').extend([a, b])\n"
    "d.views.new('NORTH', dxfattribs={'center': (5, 5), 'height': 20, 'width': 30})\n"
    "d.dimstyles.get('Standard').set_xdata('OTHER_APP', [(1000, 'dimension style data')])\n"
    "d.styles.get('Standard').set_xdata('OTHER_APP', [(1000, 'text style data')])\n"
    "tag = d.blocks.new('TAG')\n"
    "tag.add_circle((0, 0), 1)\n"
    "tag.block_record.set_xdata('OTHER_APP', [(1000, 'block data')])\n"
    "m.add_blockref('TAG', (20, 0))\n"
    "port = d.layout('Layout1').add_viewport(center=(100, 100), size=(80, 60), view_center_point=(5, 0),"
    " view_height=30)\n"
    "port.set_xdata('OTHER_APP', [(1000, 'viewport data')])\n"
    "photo = d.add_image_def(filename='photo.png', size_in_pixel=(64, 48), name='photo')\n"
    "m.add_image(photo, insert=(30, 0), size_in_units=(6.4, 4.8))\n";

} // namespace

class ObjectsBeyondEntitiesOnSave : public EzdxfDrawingOnScreen {};

TEST_F(ObjectsBeyondEntitiesOnSave, CtrlSKeepsThemOnTheirRecords)
{
    settings::writeInt("dynInput", 0);
    ASSERT_NO_FATAL_FAILURE(open("other.dxf", kDrawing));
    const std::string original = run.files.file("original.dxf");
    std::filesystem::copy_file(path, original);

    for (const char* text : {"POINT", "20,20"})
        enterLine(frame, first.widget, QString::fromLatin1(text));
    CTarvexDoc* document = first.child->document();
    ASSERT_TRUE(waitFor([&] { return document->isModified(); }));
    saveWithCtrlS(run, frame, first.widget, document);
    ASSERT_FALSE(document->isModified());

    // Each fact of the original the save lacks is a line before "done".
    const std::string script = std::string(TARVEX_FILES_TEST_DATA) + "/file_objects_facts.py";
    EXPECT_EQ(pythonScriptPrints(script, "'" + original + "' '" + path + "'"), "done");
}
