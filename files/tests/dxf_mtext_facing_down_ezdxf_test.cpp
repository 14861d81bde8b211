// MTEXT facing down (extrusion (0, 0, -1)), on its own and inside mirrored
// block references, made by ezdxf: drawn in the frame ezdxf's own object
// coordinate math gives it (mirrored as seen from above), and saved with its
// extrusion, point and direction or angle as read, a second save giving the
// same bytes.

#include "ezdxf_runner.h"
#include "opened_drawing.h"

#include "block_ref.h"
#include "entity_types.h"
#include "mtext.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layers name the rows; a reference's row is its own layer, its MTEXT lies
// on layer "0" of the block.
const char* const fixtureScript = R"PY(
import sys, ezdxf
d = ezdxf.new('R2000')
m = d.modelspace()
down = (0, 0, -1)
rows = [
    ('ANGLE0', 'WXYZ', {'rotation': 0}),
    ('ANGLE30', 'WXYZ', {'rotation': 30.1}),
    ('DIRECTION', 'WXYZ', {'text_direction': (0.6, 0.8, 0)}),
    ('LINES', 'AB\\PCD\\PEF', {'rotation': 0, 'attachment_point': 1}),
    ('UP', 'WXYZ', {'rotation': 0, 'extrusion': (0, 0, 1)}),
]
for i, (layer, text, extra) in enumerate(rows):
    a = {'layer': layer, 'extrusion': down, 'insert': (30 * i + 5.5, 7.25, 0), 'char_height': 2,
         'attachment_point': 7}
    a.update(extra)
    m.add_mtext(text, dxfattribs=a)
up = d.blocks.new('UPTEXT')
up.add_mtext('WXYZ', dxfattribs={'insert': (1, 0), 'char_height': 2, 'attachment_point': 7})
dn = d.blocks.new('DOWNTEXT')
dn.add_mtext('WXYZ', dxfattribs={'insert': (1, 0), 'char_height': 2, 'attachment_point': 7, 'extrusion': down})
# Mirrored references as other programs write them: facing down, or by a
# negative x scale.
m.add_blockref('UPTEXT', (-20, 40), dxfattribs={'layer': 'REF_DOWN', 'extrusion': down})
m.add_blockref('UPTEXT', (20, 40), dxfattribs={'layer': 'REF_NEGATIVE', 'xscale': -1})
m.add_blockref('DOWNTEXT', (60, 40), dxfattribs={'layer': 'REF_TWICE', 'xscale': -1, 'rotation': 30})
m.add_blockref('DOWNTEXT', (100, 40), dxfattribs={'layer': 'REF_PLAIN'})
d.saveas(sys.argv[1])
)PY";

// Each MTEXT's frame by ezdxf (its own and those its references make):
// origin, x axis, y axis.
const char* const frameScript = R"PY(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
def frame(key, e):
    u = e.ucs()
    print(key, *('%.9f' % v for v in (u.origin.x, u.origin.y, u.ux.x, u.ux.y, u.uy.x, u.uy.y)))
for e in d.modelspace():
    if e.dxftype() == 'MTEXT':
        frame(e.dxf.layer, e)
    elif e.dxftype() == 'INSERT':
        for v in e.virtual_entities():
            frame(e.dxf.layer, v)
)PY";

// What a save must keep of each MTEXT as read.
const char* const keptScript = R"PY(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace().query('MTEXT'):
    x = e.dxf
    print(x.layer, x.extrusion, x.insert, x.get('text_direction'), float(x.get('rotation', 0)), x.attachment_point)
for b in ('UPTEXT', 'DOWNTEXT'):
    for e in d.blocks[b].query('MTEXT'):
        x = e.dxf
        print(b, x.extrusion, x.insert, x.get('text_direction'), float(x.get('rotation', 0)))
)PY";

struct Frame {
    double ox, oy, xx, xy, yx, yy;
};

std::map<std::string, Frame> framesOf(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    std::map<std::string, Frame> frames;
    for (const std::string& line : runEzdxfScript(folder, frameScript, dxf, exitCode)) {
        std::istringstream in(line);
        std::string key;
        Frame f{};
        in >> key >> f.ox >> f.oy >> f.xx >> f.xy >> f.yx >> f.yy;
        frames[key] = f;
    }
    EXPECT_EQ(exitCode, 0);
    return frames;
}

std::string layerName(const DrawingData& drawing, int32_t id)
{
    const auto found = drawing.layers.find(id);
    return found == drawing.layers.end() ? std::string() : QString::fromStdWString(found->second.name).toStdString();
}

// The world box of the glyphs of every MTEXT drawn, by row: its own layer,
// or its reference's.
std::map<std::string, DrawingRect> drawnBoxes(const DrawingData& drawing)
{
    std::map<std::string, DrawingRect> boxes;
    for (const EntityPtr& entity : drawing.model.entities) {
        if (entity->typeCode == EntityTypeMText) {
            boxes[layerName(drawing, entity->layerId)] = entity->extent;
        } else if (entity->typeCode == EntityTypeBlockRef) {
            const auto& reference = static_cast<const mmBlockRef&>(*entity);
            for (const EntityPtr& child : reference.children) {
                if (child->typeCode != EntityTypeMText)
                    continue;
                const mmPoint& at = reference.vertices[0];
                const DrawingRect& e = child->extent;
                boxes[layerName(drawing, reference.layerId)] = {e.minX + at.x, e.minY + at.y, e.maxX + at.x,
                                                                e.maxY + at.y};
            }
        }
    }
    return boxes;
}

class MTextFacingDown : public EzdxfSaveTest {};

TEST_F(MTextFacingDown, IsDrawnInTheFrameItsExtrusionGivesIt)
{
    const fs::path folder = env.path();
    const fs::path fixture = folder / "down.dxf";
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(folder, fixtureScript, fixture));
    OpenedDrawing opened(fixture);
    ASSERT_TRUE(opened.opened);
    const std::map<std::string, DrawingRect> boxes = drawnBoxes(opened.drawing);

    // Where the glyphs' middle lies in the text's own frame (x along its
    // baseline, y across it), in heights of 2: bottom-left attached rows
    // stand above their baseline right of the point, the top-left attached
    // lines hang below it.
    const struct {
        const char* row;
        double minAlong, maxAlong, minAcross, maxAcross;
    } rows[] = {
        {"ANGLE0", 1.0, 7.0, 0.3, 1.7},       {"ANGLE30", 1.0, 7.0, 0.3, 1.7},
        {"DIRECTION", 1.0, 7.0, 0.3, 1.7},    {"LINES", 0.5, 4.0, -6.0, -1.5},
        {"UP", 1.0, 7.0, 0.3, 1.7},           {"REF_DOWN", 1.0, 7.0, 0.3, 1.7},
        {"REF_NEGATIVE", 1.0, 7.0, 0.3, 1.7}, {"REF_TWICE", 1.0, 7.0, 0.3, 1.7},
        {"REF_PLAIN", 1.0, 7.0, 0.3, 1.7},
    };
    const std::map<std::string, Frame> frames = framesOf(folder, fixture);
    ASSERT_EQ(frames.size(), std::size(rows));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        ASSERT_EQ(boxes.count(row.row), 1u);
        ASSERT_EQ(frames.count(row.row), 1u);
        const DrawingRect& box = boxes.at(row.row);
        const Frame& f = frames.at(row.row);
        const double cx = 0.5 * (box.minX + box.maxX) - f.ox;
        const double cy = 0.5 * (box.minY + box.maxY) - f.oy;
        const double along = cx * f.xx + cy * f.xy;
        const double across = cx * f.yx + cy * f.yy;
        EXPECT_GT(along, row.minAlong);
        EXPECT_LT(along, row.maxAlong);
        EXPECT_GT(across, row.minAcross);
        EXPECT_LT(across, row.maxAcross);
    }
}

TEST_F(MTextFacingDown, IsSavedAsReadAndASecondSaveGivesTheSameBytes)
{
    const fs::path folder = env.path();
    const fs::path fixture = folder / "down.dxf";
    const fs::path once = folder / "once.dxf";
    const fs::path twice = folder / "twice.dxf";
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(folder, fixtureScript, fixture));
    ASSERT_NO_FATAL_FAILURE(saveTwice(fixture, once, twice));

    int exitCode = 0;
    const std::vector<std::string> read = runEzdxfScript(folder, keptScript, fixture, exitCode);
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(read.size(), 7u);
    EXPECT_EQ(runEzdxfScript(folder, keptScript, once, exitCode), read);
    EXPECT_EQ(savedText(once), savedText(twice));
}

} // namespace
