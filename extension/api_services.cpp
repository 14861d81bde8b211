// The view's top-most flag, block pictures, linework lengths and the
// nearest object.
#include "api_support.h"
#include "block.h"
#include "drawing_data.h"
#include "exp_to_img.h"
#include "line_length.h"
#include "my_view.h"
#include "object.h"
#include "screen_conversion.h"
#include "snap_info.h"
#include "text_buffers.h"
#include "ui_thread.h"

#include <QFile>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <map>

void AllowTopMost(bool allow)
{
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (t.view)
            t.view->topMost = allow;
    });
}

// Draws the named block offscreen and writes it as PNG, whatever the file name's extension.
// Nothing is reported back: an unknown block, an empty path or a size of zero or less just writes
// no file.
void ExportBlockToImage(const wchar_t* blockName, const wchar_t* fileName, int width, int height)
{
    const std::wstring name = textOf(blockName);
    const QString path = QString::fromStdWString(textOf(fileName));
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (!t.drawing || path.isEmpty() || width <= 0 || height <= 0)
            return;
        const mmBlock* block = t.drawing->findBlockByName(name);
        if (!block)
            return;
        ExpToImg renderer;
        // The framebuffer must exist before anything is drawn into it.
        if (!renderer.initFBO(width, height))
            return;
        char options[128];
        // The size goes to the renderer a second time as text, and must match the framebuffer made
        // above. Two ten-digit numbers and the fixed text take 55 characters, well within the
        // buffer.
        std::snprintf(options, sizeof options, "w=%d;h=%d;prop=0;blackbg=0;margini=0.1;", width, height);
        std::string text = options;
        // A copy of the list, so the block's own list keeps its entries and order whatever the
        // renderer does with this one.
        EntityList entities = block->entities;
        const QImage image = renderer.imageFromBlock(entities, text);
        // Leaving before the writer is made keeps a file that already exists at the path.
        if (image.isNull())
            return;
        QImageWriter writer(path, "png");
        if (!writer.write(image))
            QFile::remove(path); // no partial file
    });
}

// The caller provides sums with room for count values. Lengths are measured in plan, without z,
// and only inside the boundary entity's vertices when boundaryId names one; otherwise they count
// in full.
void LineLengthSum(const std::int32_t* layerIds, double*& sums, int count, std::int32_t boundaryId)
{
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (!t.space || !layerIds || !sums || count <= 0)
            return;
        // The first place of each layer id holds its sum.
        std::map<int32_t, int> place;
        for (int i = 0; i < count; ++i) {
            // emplace keeps the first place of a repeated id: for layers 3, 5, 3 the sums of 3 go
            // to place 0 and place 2 stays 0.
            place.emplace(layerIds[i], i);
            sums[i] = 0.0;
        }
        const mmObject* boundaryEntity = FindEntity(*t.space, boundaryId);
        const mmPointList* boundary = boundaryEntity ? &boundaryEntity->vertices : nullptr;
        for (const EntityPtr& entity : t.space->entities) {
            if (!entity || entity->vertices.count < 2)
                continue;
            const mmPointList& v = entity->vertices;
            double total = 0.0;
            // Adds up neighbouring vertices: (0,0), (3,4), (3,10) without a boundary give 5 + 6 =
            // 11.
            for (int k = 0; k + 1 < v.count; ++k) {
                total += boundary ? lengthInside(v[k], v[k + 1], *boundary)
                                  : std::hypot(v[k + 1].x - v[k].x, v[k + 1].y - v[k].y);
            }
            const auto slot = place.find(entity->layerId);
            if (total > 0.0 && !entity->erased && entity->shown && slot != place.end())
                sums[slot->second] += total;
        }
    });
}

void getObjectNearPoint(mmPoint point, std::int32_t& id, mmPoint& nearPoint, const int* typeCodes, int count)
{
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (!t.view || !t.space)
            return;
        // Stays -1 when nothing is hit, and nearPoint then keeps its old value.
        id = -1;
        const ViewContext context = t.view->entityContext(t.view->paperSpaceActive);
        int winX = 0, winY = 0;
        // Drawing coordinates are kept less the view's offset: x 1005 with offset 1000 goes in as
        // 5. The snap result comes back in the same reduced form, so the offset is added again
        // below.
        worldToScreen(point.x - context.offX, point.y - context.offY, winX, winY, context.transform);
        for (const EntityPtr& entity : t.space->entities) {
            if (!entity || entity->erased || !entity->shown)
                continue;
            if (count > 0 && typeCodes && std::find(typeCodes, typeCodes + count, entity->typeCode) == typeCodes + count)
                continue;
            // A fresh SnapInfo for each entity, so that no result carries over from the one
            // before. The first entity in list order that reports a nearest point ends the search.
            SnapInfo snap;
            snap.modeMask = SnapModeNearest;
            entity->snapPoint(0, false, winX, winY, snap, context, true);
            if (snap.kind == SnapKindNearest) {
                id = entity->id;
                nearPoint.x = snap.x + context.offX;
                nearPoint.y = snap.y + context.offY;
                return;
            }
        }
    });
}
