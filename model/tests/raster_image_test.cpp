/*
 * Checks the raster image entity and its helper functions by arithmetic alone, with neither
 * picture files nor a GL context. Several tests start from one placed picture whose corners are
 * easy to work out by hand. The entity keeps a georeference (origin, pixel size, rotation) beside
 * an outline of five vertices, so the editing tests check that both change together. The picking
 * and snapping tests work in screen pixels of a plan view, where y runs downwards. The last test
 * changes global system variables and puts them back.
 */
#include "raster_image.h"

#include "drawing_data.h"
#include "entity_factory.h"
#include "hit_cases.h"
#include "plan_view.h"
#include "raster_readers.h"
#include "raster_tiles.h"
#include "system_variables.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 200 x 100 pixel image at (10, 20) with half-unit pixels: it covers
// x 10..110, y 20..70.
GLTexture placedImage()
{
    // The outline is computed from the fields at the time of the call, so size, origin and pixel
    // size have to be set before it: 10 + 200 * 0.5 = 110 and 20 + 100 * 0.5 = 70.
    GLTexture image;
    image.width = 200;
    image.height = 100;
    image.originX = 10;
    image.originY = 20;
    image.pixelSizeX = 0.5;
    image.pixelSizeY = 0.5;
    image.shown = true;
    image.setOutlineFromGeoreference();
    return image;
}

void expectCorner(const mmPoint& p, double x, double y)
{
    // x and y may carry rounding from rotation and scaling; z is compared exactly, because the
    // outline has to stay in the plane z = 0.
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_EQ(p.z, 0.0);
}

} // namespace

TEST(RasterImage, ConstructorState)
{
    GLTexture image;
    EXPECT_EQ(image.typeCode, EntityTypeRasterImage);
    // A new image counts as loaded although it has no textures, so this flag cannot be read as
    // "textures exist".
    EXPECT_TRUE(image.loaded);
    EXPECT_EQ(image.defHandle, -1);
    EXPECT_EQ(image.textures, nullptr);
    EXPECT_EQ(image.vertices.count, 0);
}

TEST(RasterImage, TileLayoutCoversTheImage)
{
    // The grid is rounded up in both directions and the padding is what the grid has too much. For
    // 5000 x 3000 in tiles of 2048 that is 3 columns by 2 rows, 3 * 2048 - 5000 = 1144 and 2 *
    // 2048 - 3000 = 1096. The 2049 x 1 case needs a second column for one single pixel.
    struct Case {
        int width, height, tileSize;
        int tilesPerRow, tileCount, padRight, padBottom;
    } cases[] = {
        {5000, 3000, 2048, 3, 6, 1144, 1096},
        {2048, 2048, 2048, 1, 1, 0, 0},
        {2049, 1, 2048, 2, 2, 2047, 2047},
        {3, 2, 4, 1, 1, 1, 2},
    };
    for (const auto& c : cases) {
        GLTexture image;
        ASSERT_TRUE(setTileLayout(image, c.width, c.height, c.tileSize));
        EXPECT_EQ(image.tilesPerRow, c.tilesPerRow) << c.width;
        EXPECT_EQ(image.tileCount, c.tileCount) << c.width;
        EXPECT_EQ(image.padRight, c.padRight) << c.width;
        EXPECT_EQ(image.padBottom, c.padBottom) << c.width;
        EXPECT_EQ(image.offsetLeft, 0);
        EXPECT_EQ(image.offsetTop, 0);
    }

    GLTexture image;
    ASSERT_TRUE(setTileLayout(image, 5000, 3000, 2048));
    // Tiles are numbered along the rows, so with three per row tile 5 is row 1, column 2. It
    // starts at 1 * 2048 and 2 * 2048 and holds just the part inside the image, 952 rows by 904
    // columns.
    const TileSpan last = tileSpan(image, 5);
    EXPECT_EQ(last.firstRow, 2048);
    EXPECT_EQ(last.firstColumn, 4096);
    EXPECT_EQ(last.rows, 3000 - 2048);
    EXPECT_EQ(last.columns, 5000 - 4096);

    EXPECT_FALSE(setTileLayout(image, 0, 10, 64));
    EXPECT_FALSE(setTileLayout(image, 10, 10, 0));
    // 2000000000 squared is far beyond what an int tile count can hold, so the layout has to be
    // refused and not wrapped round.
    EXPECT_FALSE(setTileLayout(image, 2000000000, 2000000000, 1)) << "a grid too large to count";
    // The image still carries the 5000 wide layout from above, so this shows that the three
    // refusals wrote nothing.
    EXPECT_EQ(image.width, 5000) << "a refused layout leaves the image alone";
}

TEST(RasterImage, DownsampleKeepsThinInk)
{
    // A lone 255 among zeros stays 255, where the mean would fade it to 63. The other rows give
    // the mean cut down to a whole number: 128 / 4 = 32, 511 / 4 = 127, 101 / 4 = 25.
    struct Case {
        unsigned char a, b, c, d, expected;
    } cases[] = {
        {255, 0, 0, 0, 255},
        {0, 0, 0, 0, 0},
        {128, 0, 0, 0, 32},
        {255, 255, 1, 0, 127},
        {10, 20, 30, 41, 25},
    };
    for (const Case& c : cases) {
        const unsigned char source[4] = {c.a, c.b, c.c, c.d}; // 2 x 2, one component
        // 7 is no expected result, so a target left unwritten would show.
        unsigned char target = 7;
        downsample2x2(2, 2, source, &target, 1);
        EXPECT_EQ(target, c.expected) << int(c.a) << "," << int(c.b) << "," << int(c.c) << "," << int(c.d);
    }

    // Three components: the first byte decides and fills all three; a 3 x 3
    // source gives one pixel and ignores its last row and column.
    unsigned char rgb[3 * 3 * 3] = {};
    // The 255 in the second byte would change the second output byte if the components were
    // reduced one by one; 128 / 4 = 32 in all three shows it is not looked at.
    rgb[0] = 128;
    rgb[1] = 255;
    unsigned char out[3] = {1, 1, 1};
    downsample2x2(3, 3, rgb, out, 3);
    EXPECT_EQ(out[0], 32);
    EXPECT_EQ(out[1], 32);
    EXPECT_EQ(out[2], 32);
}

TEST(RasterImage, BitsExpandMostSignificantFirst)
{
    // 0x80 sets pixel 0 and 0x41 sets pixels 9 and 15. Only 12 pixels are asked for, so the last
    // set bit lies beyond the count and must not be written.
    const unsigned char bits[2] = {0x80, 0x41};
    unsigned char pixels[12];
    expandBits(bits, 12, pixels);
    const unsigned char expected[12] = {255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pixels[i], expected[i]) << i;
}

TEST(RasterImage, OutlineGripsAndExtents)
{
    const GLTexture image = placedImage();
    // Four corners and a repeat of the first, which closes the outline. The order is
    // counter-clockwise from the origin, and other tests rely on these indexes.
    ASSERT_EQ(image.vertices.count, 5);
    expectCorner(image.vertices[0], 10, 20);
    expectCorner(image.vertices[1], 110, 20);
    expectCorner(image.vertices[2], 110, 70);
    expectCorner(image.vertices[3], 10, 70);
    expectCorner(image.vertices[4], 10, 20);
    ASSERT_EQ(image.grips.count, 5);
    expectCorner(image.grips[2], 110, 70);
    EXPECT_EQ(image.extent.minX, 10);
    EXPECT_EQ(image.extent.maxY, 70);
}

TEST(RasterImage, MoveAndScaleCarryTheGeoreference)
{
    const ViewContext view = planView();
    GLTexture moved = placedImage();
    // The georeference has to move with the outline, or a later rebuild of the outline from it
    // would put the picture back at its old place.
    moved.move(5, -5, view);
    EXPECT_EQ(moved.originX, 15);
    EXPECT_EQ(moved.originY, 15);
    expectCorner(moved.grips[2], 115, 65);

    GLTexture scaled = placedImage();
    // The base point is the image's own origin, so the origin stays while the pixel size doubles:
    // the width grows from 100 to 200 units and the far corner goes to (210, 120).
    scaled.scale(mmPoint(10, 20, 0), 2, 2, view);
    EXPECT_EQ(scaled.pixelSizeX, 1.0);
    EXPECT_EQ(scaled.pixelSizeY, 1.0);
    EXPECT_EQ(scaled.originX, 10);
    EXPECT_EQ(scaled.originY, 20);
    expectCorner(scaled.vertices[2], 210, 120);

    // The base point is in view coordinates: the offset moves the centre.
    ViewContext offset = view;
    offset.offX = 10;
    offset.offY = 20;
    GLTexture shifted = placedImage();
    // Base x 0 with offset 10 means drawing x 10, which is the image's left edge, so originX
    // stays. Were the offset ignored, a factor of 3 would bring it to 30.
    shifted.scale(mmPoint(0, 0, 0), 3, 1, offset);
    EXPECT_EQ(shifted.originX, 10);
    EXPECT_EQ(shifted.pixelSizeX, 1.5);

    // A turn carries the georeference round with the outline.
    GLTexture turned = placedImage();
    // A quarter turn about zero takes (x, y) to (-y, x): corner 1 goes from (110, 20) to (-20,
    // 110) and the origin from (10, 20) to (-20, 10).
    turned.rotate(mmPoint(0, 0, 0), 90, view);
    expectCorner(turned.vertices[1], -20, 110);
    EXPECT_NEAR(turned.originX, -20, 1e-9);
    EXPECT_NEAR(turned.originY, 10, 1e-9);
    EXPECT_EQ(turned.rotation, 90.0);

    GLTexture tilted = placedImage();
    tilted.originX = 10;
    tilted.originY = 0;
    // An image that is already turned adds the new angle, 15 + 30 = 45. The origin (10, 0) turned
    // by 30 degrees is (10 cos 30, 10 sin 30) = (8.66, 5).
    tilted.rotation = 15;
    tilted.setOutlineFromGeoreference();
    tilted.rotate(mmPoint(0, 0, 0), 30, view);
    EXPECT_NEAR(tilted.originX, 8.660254037844387, 1e-12);
    EXPECT_NEAR(tilted.originY, 5, 1e-12);
    EXPECT_NEAR(tilted.rotation, 45, 1e-12);
    // Rebuilding from the georeference must give the corner again, which shows that outline and
    // georeference agree after the turn.
    tilted.setOutlineFromGeoreference();
    expectCorner(tilted.vertices[0], 8.660254037844387, 5);
}

TEST(RasterImage, MirrorFlipsThePictureWithTheOutline)
{
    const ViewContext view = planView();
    // A mirrored picture is expressed by a negative pixel size, not by a separate flag: the origin
    // is reflected and the size across the line changes its sign.
    struct Case {
        const char* name;
        mmPoint p1, p2;
        double originX, originY, pixelX, pixelY;
    } cases[] = {
        // Across x = 0: the picture runs leftwards from x = -10.
        {"vertical line", mmPoint(0, 0, 0), mmPoint(0, 1, 0), -10, 20, -0.5, 0.5},
        // Across y = 0: the picture runs downwards from y = -20.
        {"horizontal line", mmPoint(0, 0, 0), mmPoint(5, 0, 0), 10, -20, 0.5, -0.5},
    };
    for (const Case& c : cases) {
        GLTexture image = placedImage();
        image.mirror(c.p1, c.p2, view);
        EXPECT_DOUBLE_EQ(image.originX, c.originX) << c.name;
        EXPECT_DOUBLE_EQ(image.originY, c.originY) << c.name;
        EXPECT_DOUBLE_EQ(image.pixelSizeX, c.pixelX) << c.name;
        EXPECT_DOUBLE_EQ(image.pixelSizeY, c.pixelY) << c.name;
        // The picture's far corner lands on the mirrored outline's far corner.
        expectCorner(image.vertices[0], image.originX, image.originY);
        // For the vertical line this is -10 + 200 * -0.5 = -110, the reflection of the old right
        // edge at 110.
        expectCorner(image.vertices[2], image.originX + 200 * image.pixelSizeX, image.originY + 100 * image.pixelSizeY);
    }

    // Mirrored twice, the image is back as it was.
    GLTexture twice = placedImage();
    twice.mirror(mmPoint(0, 0, 0), mmPoint(0, 1, 0), view);
    twice.mirror(mmPoint(0, 0, 0), mmPoint(0, 1, 0), view);
    EXPECT_DOUBLE_EQ(twice.originX, 10);
    EXPECT_DOUBLE_EQ(twice.pixelSizeX, 0.5);
}

TEST(RasterImage, CopiesShareTexturesAndTilesButNotTheLoadState)
{
    // Fields get values unlike those the copy should reset, so both carrying over and resetting
    // can be seen.
    GLTexture source = placedImage();
    source.id = 12;
    source.selected = true;
    source.erased = true;
    source.openMode = 1;
    source.extensionCreated = true;
    source.lineType = 7;
    source.lineTypeSetting = 7;
    source.fileName = L"Plan.TIF";
    source.tileCount = 6;
    source.tilesPerRow = 3;
    source.tileSize = 2048;
    source.padRight = 1144;
    source.padBottom = 1096;
    source.imageKind = RasterKindTopDown;
    source.defHandle = 77;
    source.loaded = false;
    // Held through a shared pointer; the comparison further down is of pointers, so the copy has
    // to refer to the same buffers.
    source.tileBits = std::make_shared<BilevelTileBuffers>(6);

    std::unique_ptr<mmObject> clone = source.clone(nullptr, 0.0f);
    auto* copy = dynamic_cast<GLTexture*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, 12);
    EXPECT_TRUE(copy->selected);
    EXPECT_TRUE(copy->erased);
    // The open mode, the extension flag and the load state start afresh in the copy, while id,
    // selection and erased flag are carried over.
    EXPECT_EQ(copy->openMode, 0);
    EXPECT_FALSE(copy->extensionCreated);
    EXPECT_EQ(copy->lineType, source.lineType);
    EXPECT_EQ(copy->lineTypeSetting, source.lineTypeSetting);
    EXPECT_EQ(copy->fileName, L"Plan.TIF");
    EXPECT_EQ(copy->tileCount, 6);
    EXPECT_EQ(copy->padBottom, 1096);
    EXPECT_EQ(copy->imageKind, RasterKindTopDown);
    EXPECT_EQ(copy->pixelSizeX, 0.5);
    EXPECT_EQ(copy->tileBits, source.tileBits);
    EXPECT_EQ(copy->defHandle, 77); // the copy names the same definition
    EXPECT_TRUE(copy->loaded);
    ASSERT_EQ(copy->vertices.count, 5);
    EXPECT_EQ(copy->extent.maxX, 110);

    // Through the factory as undo and the clipboard copy it.
    EntityPtr snapshot;
    cloneEntity(source, snapshot, nullptr, 0.0f);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->typeCode, EntityTypeRasterImage);
    // The cast relies on the type code checked just before.
    EXPECT_EQ(static_cast<GLTexture&>(*snapshot).fileName, L"Plan.TIF");
    EXPECT_NE(createEntity(EntityTypeRasterImage), nullptr);
}

TEST(RasterImage, HitOnTheOutlineOnly)
{
    const ViewContext view = planView(); // 1 pixel per unit, origin at (128, 128)
    const GLTexture image = placedImage(); // screen x 138..238, y 58..108
    // The left edge is at screen x 138, so 134 is 4 pixels away and hits while 133 is 5 away and
    // misses. The point (180, 80) is 22 pixels from the nearest edge, so the picture's inside does
    // not count.
    expectHits(image, view, {
        {"on the bottom edge", 180, 108, true},
        {"4 px outside the left edge", 134, 80, true},
        {"5 px outside the left edge", 133, 80, false},
        {"inside the picture", 180, 80, false},
    });
}

TEST(RasterImage, CrossingTestsTheClosedOutline)
{
    const ViewContext view = planView();
    const GLTexture image = placedImage();
    // The left edge x = 10 runs from vertex 3 to vertex 4. It is found only if the closing repeat
    // is tested as an edge too.
    EXPECT_TRUE(image.crossesRect({5, 30, 15, 40}, view, true)) << "cuts the closing edge only";
    EXPECT_TRUE(image.crossesRect({100, 60, 120, 80}, view, true)) << "cuts a corner";
    EXPECT_FALSE(image.crossesRect({30, 30, 40, 40}, view, true)) << "inside without touching an edge";
    EXPECT_FALSE(image.crossesRect({200, 200, 210, 210}, view, true));

    // With the offsets the outline is presented elsewhere.
    ViewContext shifted = view;
    shifted.offX = 100;
    // An offset of 100 presents the left edge at 10 - 100 = -90, inside the rectangle's -95..-85.
    EXPECT_TRUE(image.crossesRect({-95, 30, -85, 40}, shifted, true));
}

TEST(RasterImage, SnapsToTheCornersOnly)
{
    const ViewContext view = planView();
    // On the screen corner 0 is at (138, 108), corner 1 at (238, 108) and corner 2 at (238, 58),
    // so the cursors of the found cases lie within 2 pixels of their corner. Corner 4 repeats
    // corner 0, and the lower index has to win.
    struct Case {
        const char* name;
        std::uint16_t mode;
        bool wantGrips;
        int x, y;
        bool found;
        int vertex;
    } cases[] = {
        {"corner 2 with End-Point", SnapModeEndPoint, false, 240, 60, true, 2},
        {"corner 1 when selected", 0, true, 236, 106, true, 1},
        {"corner 0, not its closing repeat", SnapModeEndPoint, false, 139, 107, true, 0},
        {"an edge is no candidate", SnapModeNearest | SnapModeEndPoint, false, 180, 108, false, 0},
        {"nothing without End-Point", SnapModeNearest, false, 240, 60, false, 0},
    };
    for (const Case& c : cases) {
        GLTexture image = placedImage();
        image.id = 5;
        // Set by hand to show that a snap call clears an old hover mark, also when it finds
        // nothing.
        image.grips[3].hover = true;
        SnapInfo snap;
        snap.beginPass(c.mode, 0, 0);
        EXPECT_EQ(image.snapPoint(0, c.wantGrips, c.x, c.y, snap, view, true), c.found) << c.name;
        EXPECT_FALSE(image.grips[3].hover) << c.name;
        if (!c.found) {
            EXPECT_EQ(snap.kind, SnapKindNone) << c.name;
            continue;
        }
        EXPECT_EQ(snap.kind, SnapKindEndPoint) << c.name;
        EXPECT_EQ(snap.vertexIndex, c.vertex) << c.name;
        // Two vertices share a segment number: corner 2 gives 1, corners 0 and 1 give 0.
        EXPECT_EQ(snap.segmentIndex, c.vertex / 2) << c.name;
        EXPECT_EQ(snap.entityId, 5) << c.name;
        EXPECT_DOUBLE_EQ(snap.x, image.grips[c.vertex].x) << c.name;
        EXPECT_DOUBLE_EQ(snap.y, image.grips[c.vertex].y) << c.name;
    }
}

TEST(RasterImage, DefinitionShowsNotFoundButKeepsItsPath)
{
    RasterImageDef def;
    def.path = L"/maps/photo.jpg";
    EXPECT_EQ(def.shownPath(L"photo.jpg"), L"/maps/photo.jpg");
    // The mark for a missing file is put on when the path is shown. The stored path stays real, so
    // it can be saved and tried again.
    def.missing = true;
    EXPECT_EQ(def.shownPath(L"photo.jpg"), L"*NOT FOUND*\\photo.jpg");
    EXPECT_EQ(def.path, L"/maps/photo.jpg");
}

TEST(RasterImage, KeyIsTheNameAfterTheLastSeparator)
{
    // Both kinds of separator count, also mixed in one path. The folder is dropped, so the first
    // two paths share one key, while upper and lower case are kept.
    EXPECT_EQ(imageFileKey(L"C:\\Maps\\Plan.TIF"), L"Plan.TIF");
    EXPECT_EQ(imageFileKey(L"D:\\Other\\Plan.TIF"), L"Plan.TIF");
    EXPECT_EQ(imageFileKey(L"/home/u/maps/plan.tif"), L"plan.tif");
    EXPECT_EQ(imageFileKey(L"/mixed\\dir/name.bmp"), L"name.bmp");
    EXPECT_EQ(imageFileKey(L"bare.jpg"), L"bare.jpg");
}

TEST(RasterImage, SettingsComeFromTheViewTheDrawingAndTheVariables)
{
    InitSystemVariables();
    DrawingData drawing;
    drawing.rasterTileSize = 1024;
    drawing.autoMipmaps = true;
    ImageDefMap defs;
    defs[L"a.bmp"].path = L"/x/a.bmp";

    RasterSettings settings;
    // Both flags start true so that the call has to clear them; left as they were, a call without
    // a view would go on with stale settings.
    settings.outputRender = true;
    settings.valid = true;
    readRasterSettings(settings, nullptr, drawing, defs);
    EXPECT_FALSE(settings.valid);
    EXPECT_FALSE(settings.outputRender);
    EXPECT_TRUE(settings.imageDefs.empty()) << "nothing else is filled without a view";

    // System variables outlive this test, so the old values are kept and set again further down.
    const int savedComponents = GetSysVar(L"RASTERNUMC").intValue;
    const int savedQuality = GetSysVar(L"RASTERRQ").intValue;
    ASSERT_TRUE(SetSysVarInt(L"RASTERNUMC", 1));
    ASSERT_TRUE(SetSysVarInt(L"RASTERRQ", 0));
    const RasterViewFlags flags{false, true};
    readRasterSettings(settings, &flags, drawing, defs);
    EXPECT_TRUE(settings.valid);
    EXPECT_FALSE(settings.outputRender);
    EXPECT_TRUE(settings.paperSpace);
    EXPECT_TRUE(settings.autoMipmaps);
    EXPECT_EQ(settings.tileSize, 1024);
    EXPECT_EQ(settings.numComponents, 1);
    EXPECT_EQ(settings.quality, 0);
    EXPECT_EQ(settings.imageDefs.at(L"a.bmp").path, L"/x/a.bmp");
    EXPECT_TRUE(mipmapFallback(settings)) << "a paper-space view builds mipmaps with GLU";
    SetSysVarInt(L"RASTERNUMC", savedComponents);
    SetSysVarInt(L"RASTERRQ", savedQuality);

    // 0 and 1 give one byte per texel; the other two values give three, so 2 is rounded up to full
    // colour.
    struct Case {
        int numComponents, bytes;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {2, 3}};
    for (const Case& c : cases) {
        RasterSettings s;
        s.numComponents = c.numComponents;
        EXPECT_EQ(rasterComponents(s), c.bytes) << c.numComponents;
    }
}
