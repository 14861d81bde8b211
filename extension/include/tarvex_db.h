#pragma once

// The entity side of the extension API: the value classes that carry points,
// segments, id sets and rectangles, the entity proxies through which modules
// read, change and add entities, block proxies, and extended data.
//
// Modules compile against this header with this project's compiler and
// standard library: members are public and laid out in the documented order,
// and the standard containers in them must match the program's. Texts are
// wchar_t (4 bytes on Linux), zero-terminated, within the sizes given. Object
// ids are 32-bit.
//
// Functions that touch the drawing run on the program's UI thread: called
// from a module thread they wait there until it has run them. The value
// classes, the proxy constructors, addPoint, addBulge, setInsertPoint and
// cast run on the calling thread.

#include "db_segment.h"
#include "export.h"
#include "object_ext_data.h"
#include "point.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// ---- Value classes ---------------------------------------------------------

// A counted list of points: the vertex list of every proxy.
class TARVEX_EXPORT TvDbPointArr {
public:
    std::int32_t count;
    std::vector<mmPoint> points;

    TvDbPointArr();
    TvDbPointArr(const TvDbPointArr& other);
    ~TvDbPointArr();
    // The first count points of other, and its count.
    TvDbPointArr& operator=(const TvDbPointArr& other);

    void add(mmPoint point);
    // Indexes are not checked.
    mmPoint& getAt(int index);
    void updatePoint(int index, mmPoint& point);
    void clear();
};

// An ordered set of object ids read through a cursor: reading index 0, 1,
// 2 ... in turn costs one step each.
class TARVEX_EXPORT TvDbSelectionBagArray {
public:
    std::int32_t count;
    bool cleared;
    std::map<std::int32_t, std::int32_t> ids;
    std::int32_t sizeHint;
    std::map<std::int32_t, std::int32_t>::iterator cursor;
    std::int32_t cursorIndex; // ids before the cursor

    TvDbSelectionBagArray();
    // Copies start reading at index 0.
    TvDbSelectionBagArray(const TvDbSelectionBagArray& other);
    TvDbSelectionBagArray& operator=(const TvDbSelectionBagArray& other);
    ~TvDbSelectionBagArray();

    void add(std::int32_t id);
    // The id at the index in ascending order; -1 past the end. An index at
    // or below the cursor (other than 0) gives the id under the cursor.
    std::int32_t getAt(int index);
    // Removing the id under the cursor restarts reading at index 0.
    void remove(std::int32_t id);
    void clear();
};

// An axis-parallel rectangle.
class TARVEX_EXPORT TvDbRect {
public:
    double minX;
    double minY;
    double maxX;
    double maxY;

    TvDbRect();
    TvDbRect(double minX, double minY, double maxX, double maxY);
    ~TvDbRect();
    TvDbRect(const TvDbRect& other) = default;
    TvDbRect& operator=(const TvDbRect& other);

    double Width();
    double Height();
    // Edges included; x and y are rounded to single precision first.
    bool Contains(mmPoint point);
};

// The part of the drawing the active view shows; rect is left unchanged
// without a drawing.
TARVEX_EXPORT void GetScreenRect(TvDbRect& rect);

// ---- Entity proxies --------------------------------------------------------

// A proxy of one entity. Proxies the program opens are released by close(),
// which also writes them back when they were opened for write (openMode 1).
// A proxy a module builds stays the module's until it closes it; an add
// function leaves it opened for write on the new entity.
class TARVEX_EXPORT TvDbObject {
public:
    std::int32_t openMode;  // 1 opened for write
    std::int32_t objectId;  // -1 for no entity
    bool erased;
    TvDbPointArr points;
    TvDbPointArr extraPoints; // carried, never read by the program
    wchar_t layerName[200];
    std::int32_t color;      // 256 ByLayer, 0 ByBlock, 1..255 palette, else RGB
    std::int32_t lineWeight; // -1 ByLayer
    std::int32_t type;       // entity type code
    double extMinX;
    double extMinY;
    double extMaxX;
    double extMaxY;
    std::vector<ObjectExtData> extData;

    TvDbObject();
    TvDbObject(const TvDbObject& other);
    TvDbObject& operator=(const TvDbObject& other);

    virtual ~TvDbObject();
    // The common members of other (never a leaf class's own).
    virtual void copyFrom(const TvDbObject* other);
    // Writes back when opened for write, then releases the proxy.
    virtual void close();

    // A 2D polyline keeps x and y only, with cleared flags.
    void addPoint(mmPoint point);
    TvDbRect getExtent(double dx, double dy);

protected:
    // The write-back every class ends with, and the release.
    // writeOwn, when given, writes the class's own members first; both run
    // on the UI thread.
    void closeCommon(void (*writeOwn)(TvDbObject& proxy));
};

// 2D polyline with bulges.
class TARVEX_EXPORT TvDb2DPolyline : public TvDbObject {
public:
    bool closed;
    std::vector<double> bulges;

    TvDb2DPolyline();
    TvDb2DPolyline(const TvDb2DPolyline& other);
    TvDb2DPolyline& operator=(const TvDb2DPolyline& other);
    ~TvDb2DPolyline() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    void addBulge(double bulge);
    static TvDb2DPolyline* cast(TvDbObject* object);
};

class TARVEX_EXPORT TvDbCircle : public TvDbObject {
public:
    double radius;

    TvDbCircle();
    TvDbCircle(const TvDbCircle& other);
    TvDbCircle& operator=(const TvDbCircle& other);
    ~TvDbCircle() override;
    void copyFrom(const TvDbObject* other) override;
    void close() override;

    static TvDbCircle* cast(TvDbObject* object);
};

class TARVEX_EXPORT TvDbArc : public TvDbObject {
public:
    double radius;
    double startAngle; // degrees
    double endAngle;
    std::uint8_t direction;

    TvDbArc();
    TvDbArc(const TvDbArc& other);
    TvDbArc& operator=(const TvDbArc& other);
    ~TvDbArc() override;
    void copyFrom(const TvDbObject* other) override;
    void close() override;

    // Does nothing.
    void updateFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double offX,
                           double offY);
    static TvDbArc* cast(TvDbObject* object);
};

class TARVEX_EXPORT TvDbPoint : public TvDbObject {
public:
    TvDbPoint();
    TvDbPoint(const TvDbPoint& other);
    TvDbPoint& operator=(const TvDbPoint& other);
    ~TvDbPoint() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    static TvDbPoint* cast(TvDbObject* object);
};

class TARVEX_EXPORT TvDbLine : public TvDbObject {
public:
    TvDbLine();
    TvDbLine(const TvDbLine& other);
    TvDbLine& operator=(const TvDbLine& other);
    ~TvDbLine() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    static TvDbLine* cast(TvDbObject* object);
};

class TARVEX_EXPORT TvDbSpline : public TvDbObject {
public:
    std::vector<std::int32_t> controlValues; // carried, never read
    std::vector<std::int32_t> knotValues;

    TvDbSpline();
    TvDbSpline(const TvDbSpline& other);
    TvDbSpline& operator=(const TvDbSpline& other);
    ~TvDbSpline() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    static TvDbSpline* cast(TvDbObject* object);
};

// 3D polyline.
class TARVEX_EXPORT TvDbPolyline : public TvDbObject {
public:
    bool closed;
    std::vector<double> bulges;

    TvDbPolyline();
    TvDbPolyline(const TvDbPolyline& other);
    TvDbPolyline& operator=(const TvDbPolyline& other);
    ~TvDbPolyline() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    void addBulge(double bulge);
    static TvDbPolyline* cast(TvDbObject* object);
};

// A raster image of one-bit tiles (1 bit per pixel, most significant bit
// first, tileSize x tileSize / 8 bytes per tile).
class TARVEX_EXPORT TvDbRasterImage : public TvDbObject {
public:
    wchar_t fileName[256];
    std::int32_t width;
    std::int32_t height;
    std::int32_t tileSize;
    double originX;
    double originY;
    double pixelSizeX;
    double pixelSizeY;
    std::int32_t offsetX;
    std::int32_t offsetY;
    std::int32_t tilesPerRow;
    std::int32_t tileCount;
    unsigned char** tiles; // the module's buffers; never freed here

    TvDbRasterImage();
    TvDbRasterImage(const TvDbRasterImage& other);
    TvDbRasterImage& operator=(const TvDbRasterImage& other);
    ~TvDbRasterImage() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    // Has the image with objectId load the tiles; an image that holds tiles
    // already keeps them and only rebuilds its textures. flag is unused.
    void Load(unsigned char** tiles, int tileSize, int width, int height, bool flag);
    static TvDbRasterImage* cast(TvDbObject* object);
};

class TARVEX_EXPORT TvDbBlockRef : public TvDbObject {
public:
    std::vector<std::shared_ptr<TvDbObject>> members; // carried, never filled
    std::int32_t blockId;
    wchar_t blockName[255];
    double scaleX;
    double scaleY;
    double rotation; // degrees

    TvDbBlockRef();
    TvDbBlockRef(const TvDbBlockRef& other);
    TvDbBlockRef& operator=(const TvDbBlockRef& other);
    ~TvDbBlockRef() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    void setBlockDef(std::int32_t blockId);
    // Point 0: appended when there are no points, else moved with cleared flags.
    void setInsertPoint(double x, double y, double z);
    static TvDbBlockRef* cast(TvDbObject* object);
};

// One boundary loop of a hatch: a polyline, or a chain of edge proxies.
struct TARVEX_EXPORT TvDbHatchLoop {
    std::shared_ptr<std::vector<std::shared_ptr<TvDbObject>>> edges;
    std::shared_ptr<TvDb2DPolyline> polyline;
    bool isPolyline = false;
};

class TARVEX_EXPORT TvDbHatch : public TvDbObject {
public:
    std::vector<TvDbHatchLoop> loops;
    wchar_t extraText[100]; // carried, never read

    TvDbHatch();
    TvDbHatch(const TvDbHatch& other);
    TvDbHatch& operator=(const TvDbHatch& other);
    ~TvDbHatch() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    static TvDbHatch* cast(TvDbObject* object);
};

// Single-line text.
class TARVEX_EXPORT TvDbText : public TvDbObject {
public:
    wchar_t text[256];
    double height;
    wchar_t auxText[30];
    double rotation; // degrees
    double textLength;

    TvDbText();
    TvDbText(const TvDbText& other);
    TvDbText& operator=(const TvDbText& other);
    ~TvDbText() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    double getTextLength();
    static TvDbText* cast(TvDbObject* object);
};

// Multi-line text.
class TARVEX_EXPORT TvDbMText : public TvDbObject {
public:
    wchar_t text[512];
    double height;
    wchar_t auxText[30];
    double rotation; // degrees
    std::int16_t attachment; // 1..9; read only: close() does not write it

    TvDbMText();
    TvDbMText(const TvDbMText& other);
    TvDbMText& operator=(const TvDbMText& other);
    ~TvDbMText() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    static TvDbMText* cast(TvDbObject* object);
};

class TARVEX_EXPORT TvDbViewport : public TvDbObject {
public:
    std::int32_t viewInt; // carried, never read
    double viewData[4];

    TvDbViewport();
    TvDbViewport(const TvDbViewport& other);
    TvDbViewport& operator=(const TvDbViewport& other);
    ~TvDbViewport() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    static TvDbViewport* cast(TvDbObject* object);
};

class TARVEX_EXPORT TvDbDimension : public TvDbObject {
public:
    mmPoint defPoints[7];
    double dimValue;
    std::int16_t kind; // never filled
    std::int16_t option;
    std::uint8_t flag;
    std::int32_t styleId;

    TvDbDimension();
    TvDbDimension(const TvDbDimension& other);
    TvDbDimension& operator=(const TvDbDimension& other);
    ~TvDbDimension() override;
    using TvDbObject::copyFrom;
    void close() override;
    virtual void copyFrom(TvDbObject* other);

    // Does nothing; value stays as the caller set it.
    void getMeasurementValue(char*& value);
    static TvDbDimension* cast(TvDbObject* object);
};

// A block definition with a read-only proxy of each of its entities (an
// empty pointer for one no proxy class represents).
class TARVEX_EXPORT TvDbBlock {
public:
    std::int32_t spare;
    std::int32_t blockId;
    std::int32_t openMode;
    wchar_t name[255];
    std::vector<std::shared_ptr<TvDbObject>> members;
    mmPoint basePoint;
    std::int16_t tag;

    TvDbBlock();
    TvDbBlock(const TvDbBlock& other);
    TvDbBlock& operator=(const TvDbBlock& other);
    virtual ~TvDbBlock();

    // Opened for write: the definition takes the base point, name and tag.
    // Releases the proxy in every case.
    void close();
    // Takes ownership; the definition is not changed.
    void addObject(TvDbObject* object);
    // False, with name unchanged, when a block of the drawing has the name
    // in any letter case.
    bool setName(const wchar_t* newName);
    void setBasePoint(double x, double y, double z);
};

// ---- Opening entities and blocks -------------------------------------------
// They work on the active drawing: model space, or the current layout while
// the active view shows paper space. Out-parameters stay as the caller set
// them when nothing is found, unless said otherwise.

// Null for an entity open for write, an ellipse, a raster image or module
// graphics.
TARVEX_EXPORT void tvdbOpenObject(TvDbObject*& object, std::int32_t id, int mode);
TARVEX_EXPORT void tvdbOpenObjectByIndex(TvDbObject*& object, int index, int mode);
TARVEX_EXPORT void GetNumObjects(int& count);
// -1 when no entity has the id.
TARVEX_EXPORT void GetObjectIndex(std::int32_t id, int& index);
// -1 for anything but a single-line text.
TARVEX_EXPORT void getTextLength(std::int32_t id, double& length);
TARVEX_EXPORT void updateTextPos(std::int32_t id, double x, double y);

// Null when there is no such block.
TARVEX_EXPORT void tvdbOpenBlock(std::int32_t blockId, TvDbBlock*& block, int mode);
TARVEX_EXPORT void tvdbOpenBlockByName(const wchar_t* name, TvDbBlock*& block, int mode);
TARVEX_EXPORT void tvdbOpenBlockByIndex(int index, TvDbBlock*& block, int mode);
TARVEX_EXPORT void GetNumBlocks(int& count);
TARVEX_EXPORT void GetBlockIdFromName(const wchar_t* name, std::int32_t& id);
TARVEX_EXPORT void GetBlockIdFromIndex(int index, std::int32_t& id);

// ---- Adding entities -------------------------------------------------------
// pending: the entity goes to the pending graphics list (id -1 until
// flushGraphics); moduleGraphics: never saved, picked or opened.

// Fewer than two points add nothing.
TARVEX_EXPORT void addLine(TvDbLine* line);
TARVEX_EXPORT void addPoint(TvDbPoint* point);
TARVEX_EXPORT void addRasterImage(TvDbRasterImage* image);
TARVEX_EXPORT void addPolyline(TvDb2DPolyline* polyline, bool pending, bool moduleGraphics);
TARVEX_EXPORT void add3DPolyline(TvDbPolyline* polyline, bool pending, bool moduleGraphics);
// An unknown blockId adds nothing and leaves the proxy.
TARVEX_EXPORT void addBlockRef(TvDbBlockRef* ref, bool pending, bool moduleGraphics);
// A proxy without a point adds nothing.
TARVEX_EXPORT void addText(TvDbText* text, bool pending, bool moduleGraphics);
// count doubles as x, y pairs (an odd last one is ignored); a pending module
// graphics polyline; id receives -1.
TARVEX_EXPORT void addPolylineExt(const double* coordinates, int count, int& id, std::int32_t ignored);
// index outside the vertices appends (x, y) with bulge 0.
TARVEX_EXPORT void updatePolyline(int id, int index, double x, double y);
TARVEX_EXPORT void update3DPolyline(int id, int index, double x, double y, double z);

// ---- Extended data ---------------------------------------------------------
// Each appends one record to the entity with the object id, or to the entity
// at a position of the pending graphics list.

TARVEX_EXPORT void addObjectExtDataInt(int id, const wchar_t* name, int value, bool flag);
TARVEX_EXPORT void addObjectExtDataLong(int id, const wchar_t* name, long long value, bool flag);
TARVEX_EXPORT void addObjectExtDataDouble(int id, const wchar_t* name, double value, bool flag);
TARVEX_EXPORT void addObjectExtDataString(int id, const wchar_t* name, const wchar_t* value, bool flag);
TARVEX_EXPORT void addObjectExtDataList(int id, const wchar_t* name, const wchar_t* text,
                                        std::shared_ptr<std::list<std::wstring>> list, bool flag);
TARVEX_EXPORT void addTempObjectExtDataInt(int index, const wchar_t* name, int value, bool flag);
TARVEX_EXPORT void addTempObjectExtDataLong(int index, const wchar_t* name, long long value, bool flag);
TARVEX_EXPORT void addTempObjectExtDataDouble(int index, const wchar_t* name, double value, bool flag);
TARVEX_EXPORT void addTempObjectExtDataString(int index, const wchar_t* name, const wchar_t* value, bool flag);
