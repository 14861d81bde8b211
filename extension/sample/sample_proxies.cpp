// The sample module's tour of the entity proxies: it adds one entity of each
// kind a module can add, opens and changes every entity of the drawing,
// walks the blocks and attaches extended data.

#include "sample_proxies.h"
#include "tarvex_db.h"
#include "tarvex_extension.h"

#include <cwchar>
#include <initializer_list>
#include <list>
#include <utility>
#include <memory>

namespace {

// A 16 x 16 one-bit checker tile.
unsigned char g_checker[32] = {0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55,
                               0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
                               0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55};

// Each proxy is filled in before its add call, and what follows refers to the entity by the
// proxy's objectId, so the add has to come first.
void addEveryKind()
{
    // Polylines, texts and references take the working layer's attributes.
    setWorkingLayer(L"0");
    auto* line = new TvDbLine;
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(100, 100, 0));
    addLine(line);
    addObjectExtDataString(line->objectId, L"Made by", L"SampleModule", false);
    addObjectExtDataInt(line->objectId, L"Integer number", 45, true);
    // 1LL << 40 is 1,099,511,627,776, which does not fit in 32 bits. Cut to 32 bits it would
    // become 0, so a loss on the way would show.
    addObjectExtDataLong(line->objectId, L"Long number", 1LL << 40, true);
    addObjectExtDataDouble(line->objectId, L"Real number", 45.763, true);
    addObjectExtDataList(line->objectId, L"Tags", L"two",
                         std::make_shared<std::list<std::wstring>>(std::list<std::wstring>{L"a", L"b"}), false);
    line->close();

    TvDbPoint point;
    point.addPoint(mmPoint(50, 10, 0));
    addPoint(&point);

    TvDb2DPolyline polyline;
    for (auto [x, y] : std::initializer_list<std::pair<double, double>>{{0, 0}, {20, 0}, {20, 20}}) {
        polyline.addPoint(mmPoint(x, y, 0));
        // Each vertex gets a bulge of its own; 0 makes the segment straight.
        polyline.addBulge(0.0);
    }
    polyline.closed = true;
    addPolyline(&polyline, false, false);
    updatePolyline(polyline.objectId, -1, 0, 20);

    TvDbPolyline spatial;
    spatial.addPoint(mmPoint(30, 0, 0));
    spatial.addPoint(mmPoint(40, 10, 5));
    spatial.addBulge(0.0);
    spatial.addBulge(0.0);
    add3DPolyline(&spatial, false, false);
    // Index 1 is the second point, added above as (40, 10, 5); only its z changes, from 5 to 6.
    update3DPolyline(spatial.objectId, 1, 40, 10, 6);

    TvDbText text;
    std::wcscpy(text.text, L"Tarvex");
    text.height = 5;
    text.addPoint(mmPoint(10, 50, 0));
    addText(&text, false, false);
    double length = 0;
    getTextLength(text.objectId, length);
    updateTextPos(text.objectId, 10, 50);

    // Starts at -1, so a reference is added only if the lookup supplies a block id.
    std::int32_t blockId = -1;
    GetBlockIdFromIndex(0, blockId);
    if (blockId >= 0) {
        TvDbBlockRef ref;
        ref.setBlockDef(blockId);
        ref.setInsertPoint(60, 60, 0);
        ref.scaleX = 1;
        ref.scaleY = 1;
        addBlockRef(&ref, false, false);
    }

    // The image takes a table of tile pointers. This one has a single entry, since the whole 16 x
    // 16 picture fits in one tile.
    unsigned char* tiles[] = {g_checker};
    TvDbRasterImage image;
    std::wcscpy(image.fileName, L"checker");
    image.width = image.height = image.tileSize = 16;
    image.tilesPerRow = image.tileCount = 1;
    image.pixelSizeX = image.pixelSizeY = 1;
    image.originX = 120;
    // The frame is the picture's size at one unit per pixel: from 120 to 120 + 16 = 136 across and
    // from 0 to 16 up. The fifth point repeats the first to close it.
    for (auto [x, y] : std::initializer_list<std::pair<double, double>>{{120, 0}, {136, 0}, {136, 16}, {120, 16}, {120, 0}})
        image.addPoint(mmPoint(x, y, 0));
    image.tiles = tiles;
    addRasterImage(&image);
    image.Load(tiles, 16, 16, 16, false);
}

// Every entity opened for write, its first extended-data record kept and
// each kind's own members read or changed, then closed.
void changeEveryEntity()
{
    int count = 0;
    GetNumObjects(count);
    for (int i = 0; i < count; ++i) {
        TvDbObject* object = nullptr;
        tvdbOpenObjectByIndex(object, i, 1);
        // An index may yield no object; such an entry is skipped and needs no close.
        if (object == nullptr)
            continue;
        // The casts are tried in turn and the first that fits handles the object. Multiplying the
        // radius by 1.0 writes the member without changing the circle.
        if (TvDbCircle* circle = TvDbCircle::cast(object))
            circle->radius *= 1.0;
        else if (TvDbArc* arc = TvDbArc::cast(object))
            arc->updateFrom3Points(0, 0, 0, 0, 0, 0, 0, 0);
        else if (TvDbText* text = TvDbText::cast(object))
            text->textLength = text->getTextLength();
        else if (TvDbMText* mtext = TvDbMText::cast(object))
            mtext->attachment = 1;
        else if (TvDbDimension* dimension = TvDbDimension::cast(object)) {
            char* value = nullptr;
            dimension->getMeasurementValue(value);
        } else if (TvDbBlockRef* ref = TvDbBlockRef::cast(object))
            ref->setInsertPoint(ref->points.getAt(0).x, ref->points.getAt(0).y, 0);
        else if (TvDbHatch::cast(object) || TvDb2DPolyline::cast(object) || TvDbPolyline::cast(object) || TvDbLine::cast(object) ||
                 TvDbPoint::cast(object) || TvDbSpline::cast(object) || TvDbViewport::cast(object))
            object->color = 3;
        // Reached for every opened object, whichever branch ran and also when none did.
        object->close();
    }
}

// Module graphics: a pending outline with a record, moved in by the flush.
void addModuleGraphics()
{
    initGraphics();
    // Pairs of x and y. The 6 passed below counts numbers, not points, so the outline has three
    // points: (0, -10), (20, -10) and (20, -20).
    const double outline[] = {0, -10, 20, -10, 20, -20};
    int id = 0;
    addPolylineExt(outline, 6, id, 0);
    addTempObjectExtDataInt(0, L"Pending", 1, false);
    addTempObjectExtDataLong(0, L"Pending long", 2, false);
    addTempObjectExtDataDouble(0, L"Pending real", 3.5, false);
    addTempObjectExtDataString(0, L"Pending text", L"four", false);
    flushGraphics();
}

// The value classes: the visible rectangle, a bag of the entities' ids and
// each line's extents against it.
int countVisibleLines()
{
    TvDbRect screen;
    GetScreenRect(screen);
    // GetScreenRect leaves the rectangle empty when there is no view. An area of 1e9 each way then
    // stands in, so that lines are still counted.
    if (screen.Width() <= 0 || screen.Height() <= 0)
        screen = TvDbRect(-1e9, -1e9, 1e9, 1e9);
    TvDbSelectionBagArray bag;
    int count = 0;
    GetNumObjects(count);
    for (int i = 0; i < count; ++i) {
        TvDbObject* object = nullptr;
        tvdbOpenObjectByIndex(object, i, 0);
        if (object == nullptr)
            continue;
        int index = -1;
        GetObjectIndex(object->objectId, index);
        TvDbRect extent = object->getExtent(0, 0);
        // Only the extent's lower-left corner is tested. A line from (0, 0) to (100, 100) counts
        // when (0, 0) is in view, wherever its other end lies.
        if (TvDbLine::cast(object) && screen.Contains(mmPoint(extent.minX, extent.minY, 0))) {
            TvDbSegment segment(object->points.getAt(0), object->points.getAt(1));
            mmPoint before, beyond;
            segment.CalculateInfExtension(before, beyond, 1.0);
            // A vertical line has no single y for a given x, so the last condition leaves it out.
            if (segment.XMin() <= segment.XMax() && segment.YMin() <= segment.YMax() &&
                segment.XMax() > segment.XMin())
                segment.CalculateYForX(segment.XMin());
            // Adding, removing and adding again leaves the id in the bag once and takes both
            // methods through their paths.
            bag.add(object->objectId);
            bag.remove(object->objectId);
            bag.add(object->objectId);
        }
        TvDbPointArr copy(object->points);
        copy = object->points;
        // getAt needs a stored point, so an object without points is passed over.
        if (copy.count > 0)
            copy.updatePoint(0, copy.getAt(0));
        TvDbLine other;
        other.copyFrom(object);
        object->close();
    }
    int visible = 0;
    // Walks the bag from index 0 up by one until it answers -1. With ids 4 and 9 the calls give 4,
    // 9 and -1, so visible becomes 2. The walk has to begin at 0, because the last add left the
    // read position at the end.
    for (int i = 0; bag.getAt(i) >= 0; ++i)
        ++visible;
    TvDbSelectionBagArray copy;
    copy = bag;
    // The copy has its own ids, so clearing it leaves the bag as it was.
    copy.clear();
    return visible;
}

// Opens each block by index, by name and by id. These are separate opens of the same block, so
// each pointer that is not null gets its own close.
void walkBlocks()
{
    int count = 0;
    GetNumBlocks(count);
    for (int i = 0; i < count; ++i) {
        TvDbBlock* block = nullptr;
        tvdbOpenBlockByIndex(i, block, 0);
        if (block == nullptr)
            continue;
        std::int32_t id = -1;
        GetBlockIdFromName(block->name, id);
        TvDbBlock* same = nullptr;
        tvdbOpenBlockByName(block->name, same, 0);
        if (same != nullptr) {
            same->setName(block->name);
            same->setBasePoint(same->basePoint.x, same->basePoint.y, same->basePoint.z);
            // The drawing is changed here: each block found by name gains a point.
            same->addObject(new TvDbPoint);
            same->close();
        }
        TvDbBlock* byId = nullptr;
        tvdbOpenBlock(id, byId, 0);
        if (byId != nullptr)
            byId->close();
        block->close();
    }
    TvDbObject* first = nullptr;
    // Id 0 need not belong to any object, hence the check before closing.
    tvdbOpenObject(first, 0, 0);
    if (first != nullptr)
        first->close();
}

} // namespace

// The order matters: entities and module graphics are added first, so the later steps have
// something to open even in an empty drawing. Regen comes last, after all the changes.
extern "C" TARVEX_API int PROXYTOUR(int* step, unsigned int)
{
    addEveryKind();
    addModuleGraphics();
    changeEveryEntity();
    walkBlocks();
    countVisibleLines();
    Regen();
    (void)step;
    return 1;
}

// Called by the module's entry point.
void registerProxyTour()
{
    // The command has the same name as the exported function above. Its id is 0 because it has no
    // toolbar button.
    AddCommand(L"PROXYTOUR", L"", L"Adds, opens and changes every proxy type", L"SampleModule.tvx",
               TvModuleHandle(), 0);
}
