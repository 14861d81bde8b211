/*
 * Implements the proxy classes through which modules read and edit entities. Each constructor
 * stamps its type code, which cast() later checks, and each close() hands closeCommon the
 * write-back that fits the class. Apart from raster tiles, edits stay in the proxy until close(),
 * which deletes the object, so a proxy must come from new and must not be used afterwards. Copies
 * are made member by member except for hatches, whose loops hold shared pointers and are
 * duplicated in depth. The copyFrom overloads forward to TvDbObject and so take the members common
 * to all proxies.
 */
#include "tarvex_db.h"

#include "entity_types.h"
#include "proxy_context.h"
#include "proxy_write_back.h"

#include <cstring>

namespace {

// The type code alone decides, and static_cast does no check of its own, so type must name the
// real class of the object. Null in gives null out, as does any other code.
template <class T>
T* castTo(TvDbObject* object, int code)
{
    return object != nullptr && object->type == code ? static_cast<T*>(object) : nullptr;
}

// A copy of an edge proxy of its own class; null for a class hatch loops
// never hold.
std::shared_ptr<TvDbObject> copyEdge(const TvDbObject& edge)
{
    // Copying through the base class would slice off radius and angles, so each case builds the
    // derived class named by type.
    switch (edge.type) {
    case EntityTypeLine:
        return std::make_shared<TvDbLine>(static_cast<const TvDbLine&>(edge));
    case EntityTypeArc:
        return std::make_shared<TvDbArc>(static_cast<const TvDbArc&>(edge));
    case EntityTypeCircle:
        return std::make_shared<TvDbCircle>(static_cast<const TvDbCircle&>(edge));
    default:
        return nullptr;
    }
}

// Loops with their own copies of the polylines and edges.
std::vector<TvDbHatchLoop> copyLoops(const std::vector<TvDbHatchLoop>& loops)
{
    // Copying the vector alone would share the polylines and edges between both hatches, and an
    // edit of one would show in the other.
    std::vector<TvDbHatchLoop> copies;
    copies.reserve(loops.size());
    for (const TvDbHatchLoop& loop : loops) {
        TvDbHatchLoop copy;
        copy.isPolyline = loop.isPolyline;
        if (loop.polyline)
            copy.polyline = std::make_shared<TvDb2DPolyline>(*loop.polyline);
        // A missing edge list stays missing, while an empty one becomes a new empty list.
        if (loop.edges) {
            copy.edges = std::make_shared<std::vector<std::shared_ptr<TvDbObject>>>();
            // Null edges keep their slot, as does an edge of an unsupported class, which turns
            // null; three edges in give three out.
            for (const auto& edge : *loop.edges)
                copy.edges->push_back(edge ? copyEdge(*edge) : nullptr);
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

} // namespace

// ---- TvDb2DPolyline --------------------------------------------------------

TvDb2DPolyline::TvDb2DPolyline() : closed(false)
{
    // Set after the base constructor has put 0 there; addPoint flattens points to z 0 on this
    // code.
    type = EntityTypePolyline;
}

TvDb2DPolyline::TvDb2DPolyline(const TvDb2DPolyline& other) = default;
TvDb2DPolyline& TvDb2DPolyline::operator=(const TvDb2DPolyline& other) = default;
TvDb2DPolyline::~TvDb2DPolyline() = default;

void TvDb2DPolyline::close()
{
    // The 2D and 3D polylines share one write-back, which tells them apart by type.
    closeCommon(writeBackPolyline);
}

void TvDb2DPolyline::copyFrom(TvDbObject* other)
{
    // type and objectId are among the members taken, so other should be a proxy of the same class;
    // cast() would otherwise go by a wrong code.
    TvDbObject::copyFrom(other);
}

// Appends without looking at the number of points; close() replaces the entity's whole bulge list
// with this one.
void TvDb2DPolyline::addBulge(double bulge)
{
    bulges.push_back(bulge);
}

// A 3D polyline has a code of its own, so it gives null here and has to go through
// TvDbPolyline::cast.
TvDb2DPolyline* TvDb2DPolyline::cast(TvDbObject* object)
{
    return castTo<TvDb2DPolyline>(object, EntityTypePolyline);
}

// ---- TvDbCircle ------------------------------------------------------------

TvDbCircle::TvDbCircle() : radius(0.0)
{
    type = EntityTypeCircle;
}

TvDbCircle::TvDbCircle(const TvDbCircle& other) = default;
TvDbCircle& TvDbCircle::operator=(const TvDbCircle& other) = default;
TvDbCircle::~TvDbCircle() = default;

void TvDbCircle::copyFrom(const TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

void TvDbCircle::close()
{
    closeCommon(writeBackCircle);
}

TvDbCircle* TvDbCircle::cast(TvDbObject* object)
{
    return castTo<TvDbCircle>(object, EntityTypeCircle);
}

// ---- TvDbArc ---------------------------------------------------------------

TvDbArc::TvDbArc() : radius(0.0), startAngle(0.0), endAngle(0.0), direction(0)
{
    type = EntityTypeArc;
}

TvDbArc::TvDbArc(const TvDbArc& other) = default;
TvDbArc& TvDbArc::operator=(const TvDbArc& other) = default;
TvDbArc::~TvDbArc() = default;

void TvDbArc::copyFrom(const TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

void TvDbArc::close()
{
    closeCommon(writeBackArc);
}

void TvDbArc::updateFrom3Points(double, double, double, double, double, double, double, double) {}

TvDbArc* TvDbArc::cast(TvDbObject* object)
{
    return castTo<TvDbArc>(object, EntityTypeArc);
}

// ---- TvDbPoint -------------------------------------------------------------

TvDbPoint::TvDbPoint()
{
    type = EntityTypePoint;
}

TvDbPoint::TvDbPoint(const TvDbPoint& other) = default;
TvDbPoint& TvDbPoint::operator=(const TvDbPoint& other) = default;
TvDbPoint::~TvDbPoint() = default;

void TvDbPoint::close()
{
    // The shared write-back moves the point list and compares the entity's type code with the
    // proxy's own, which is how one function serves points, lines, splines, hatches and viewports.
    closeCommon(writeBackPointsOnly);
}

void TvDbPoint::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

TvDbPoint* TvDbPoint::cast(TvDbObject* object)
{
    return castTo<TvDbPoint>(object, EntityTypePoint);
}

// ---- TvDbLine --------------------------------------------------------------

TvDbLine::TvDbLine()
{
    type = EntityTypeLine;
}

TvDbLine::TvDbLine(const TvDbLine& other) = default;
TvDbLine& TvDbLine::operator=(const TvDbLine& other) = default;
TvDbLine::~TvDbLine() = default;

void TvDbLine::close()
{
    closeCommon(writeBackPointsOnly);
}

void TvDbLine::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

TvDbLine* TvDbLine::cast(TvDbObject* object)
{
    return castTo<TvDbLine>(object, EntityTypeLine);
}

// ---- TvDbSpline ------------------------------------------------------------

TvDbSpline::TvDbSpline()
{
    type = EntityTypeSpline;
}

TvDbSpline::TvDbSpline(const TvDbSpline& other) = default;
TvDbSpline& TvDbSpline::operator=(const TvDbSpline& other) = default;
TvDbSpline::~TvDbSpline() = default;

void TvDbSpline::close()
{
    closeCommon(writeBackPointsOnly);
}

void TvDbSpline::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

TvDbSpline* TvDbSpline::cast(TvDbObject* object)
{
    return castTo<TvDbSpline>(object, EntityTypeSpline);
}

// ---- TvDbPolyline (3D) -----------------------------------------------------

TvDbPolyline::TvDbPolyline() : closed(false)
{
    // Unlike the 2D type code, this one makes addPoint keep the z coordinate.
    type = EntityType3DPolyline;
}

TvDbPolyline::TvDbPolyline(const TvDbPolyline& other) = default;
TvDbPolyline& TvDbPolyline::operator=(const TvDbPolyline& other) = default;
TvDbPolyline::~TvDbPolyline() = default;

void TvDbPolyline::close()
{
    closeCommon(writeBackPolyline);
}

void TvDbPolyline::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

void TvDbPolyline::addBulge(double bulge)
{
    bulges.push_back(bulge);
}

TvDbPolyline* TvDbPolyline::cast(TvDbObject* object)
{
    return castTo<TvDbPolyline>(object, EntityType3DPolyline);
}

// ---- TvDbRasterImage -------------------------------------------------------

TvDbRasterImage::TvDbRasterImage()
    : fileName{}, width(0), height(0), tileSize(0), originX(0.0), originY(0.0), pixelSizeX(0.0), pixelSizeY(0.0),
      offsetX(0), offsetY(0), tilesPerRow(0), tileCount(0), tiles(nullptr)
{
    type = EntityTypeRasterImage;
}

TvDbRasterImage::TvDbRasterImage(const TvDbRasterImage& other) = default;
TvDbRasterImage& TvDbRasterImage::operator=(const TvDbRasterImage& other) = default;
TvDbRasterImage::~TvDbRasterImage() = default;

void TvDbRasterImage::close()
{
    // The write-back passes width, height and tileSize on and refills the textures from the
    // image's own buffers; new pixel data comes in through Load.
    closeCommon(writeBackRasterImage);
}

void TvDbRasterImage::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

void TvDbRasterImage::Load(unsigned char** buffers, int size, int imageWidth, int imageHeight, bool)
{
    // Acts on the entity right away and not at close(). Capturing the arguments by reference holds
    // because runOnUiThread returns only after the work is done or dropped.
    runOnUiThread([&] { loadRasterTiles(*this, buffers, size, imageWidth, imageHeight); });
}

TvDbRasterImage* TvDbRasterImage::cast(TvDbObject* object)
{
    return castTo<TvDbRasterImage>(object, EntityTypeRasterImage);
}

// ---- TvDbBlockRef ----------------------------------------------------------

TvDbBlockRef::TvDbBlockRef() : blockId(0), blockName{}, scaleX(0.0), scaleY(0.0), rotation(0.0)
{
    type = EntityTypeBlockRef;
}

TvDbBlockRef::TvDbBlockRef(const TvDbBlockRef& other) = default;
TvDbBlockRef& TvDbBlockRef::operator=(const TvDbBlockRef& other) = default;
TvDbBlockRef::~TvDbBlockRef() = default;

void TvDbBlockRef::close()
{
    closeCommon(writeBackBlockRef);
}

void TvDbBlockRef::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

void TvDbBlockRef::setBlockDef(std::int32_t id)
{
    blockId = id;
}

// The insertion point is the first of the proxy's points. Calling this twice on a new reference
// leaves one point holding the second position, not two.
void TvDbBlockRef::setInsertPoint(double x, double y, double z)
{
    if (points.points.empty()) {
        // Goes through addPoint because points keeps a count beside its vector, and both have to
        // grow together.
        addPoint(mmPoint(x, y, z));
        return;
    }
    points.points[0] = mmPoint(x, y, z);
}

TvDbBlockRef* TvDbBlockRef::cast(TvDbObject* object)
{
    return castTo<TvDbBlockRef>(object, EntityTypeBlockRef);
}

// ---- TvDbHatch -------------------------------------------------------------

TvDbHatch::TvDbHatch() : extraText{}
{
    type = EntityTypeHatch;
}

// The default copy would copy the shared pointers inside loops, so the loops are built anew.
// extraText is copied by its full size, whatever the length of its text.
TvDbHatch::TvDbHatch(const TvDbHatch& other) : TvDbObject(other), loops(copyLoops(other.loops))
{
    std::memcpy(extraText, other.extraText, sizeof extraText);
}

TvDbHatch& TvDbHatch::operator=(const TvDbHatch& other)
{
    // Self-assignment would make memcpy copy a buffer onto itself, which it does not allow.
    if (this != &other) {
        TvDbObject::operator=(other);
        // copyLoops finishes its new list before the old one is let go, so an exception while
        // copying leaves loops as they were.
        loops = copyLoops(other.loops);
        std::memcpy(extraText, other.extraText, sizeof extraText);
    }
    return *this;
}
TvDbHatch::~TvDbHatch() = default;

void TvDbHatch::close()
{
    // Writes back the point list and the common members; loops and extraText are not part of it.
    closeCommon(writeBackPointsOnly);
}

void TvDbHatch::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

TvDbHatch* TvDbHatch::cast(TvDbObject* object)
{
    return castTo<TvDbHatch>(object, EntityTypeHatch);
}

// ---- TvDbText --------------------------------------------------------------

TvDbText::TvDbText() : text{}, height(0.0), auxText{}, rotation(0.0), textLength(0.0)
{
    type = EntityTypeText;
}

TvDbText::TvDbText(const TvDbText& other) = default;
TvDbText& TvDbText::operator=(const TvDbText& other) = default;
TvDbText::~TvDbText() = default;

void TvDbText::close()
{
    closeCommon(writeBackText);
}

void TvDbText::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

double TvDbText::getTextLength()
{
    // The value stored in the proxy, which does not follow later edits of text or height; the free
    // function getTextLength reads the entity itself.
    return textLength;
}

TvDbText* TvDbText::cast(TvDbObject* object)
{
    return castTo<TvDbText>(object, EntityTypeText);
}

// ---- TvDbMText -------------------------------------------------------------

TvDbMText::TvDbMText() : text{}, height(0.0), auxText{}, rotation(0.0), attachment(0)
{
    type = EntityTypeMText;
}

TvDbMText::TvDbMText(const TvDbMText& other) = default;
TvDbMText& TvDbMText::operator=(const TvDbMText& other) = default;
TvDbMText::~TvDbMText() = default;

void TvDbMText::close()
{
    closeCommon(writeBackMText);
}

void TvDbMText::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

TvDbMText* TvDbMText::cast(TvDbObject* object)
{
    return castTo<TvDbMText>(object, EntityTypeMText);
}

// ---- TvDbViewport ----------------------------------------------------------

TvDbViewport::TvDbViewport() : viewInt(0), viewData{0.0, 0.0, 0.0, 0.0}
{
    type = EntityTypeViewport;
}

TvDbViewport::TvDbViewport(const TvDbViewport& other) = default;
TvDbViewport& TvDbViewport::operator=(const TvDbViewport& other) = default;
TvDbViewport::~TvDbViewport() = default;

void TvDbViewport::close()
{
    // viewInt and viewData are not written back, just the points and the common members.
    closeCommon(writeBackPointsOnly);
}

void TvDbViewport::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

TvDbViewport* TvDbViewport::cast(TvDbObject* object)
{
    return castTo<TvDbViewport>(object, EntityTypeViewport);
}

// ---- TvDbDimension ---------------------------------------------------------

TvDbDimension::TvDbDimension() : dimValue(0.0), kind(0), option(0), flag(0), styleId(0)
{
    type = EntityTypeDimension;
}

TvDbDimension::TvDbDimension(const TvDbDimension& other) = default;
TvDbDimension& TvDbDimension::operator=(const TvDbDimension& other) = default;
TvDbDimension::~TvDbDimension() = default;

void TvDbDimension::close()
{
    // Sends the seven definition points along with the point list; dimValue, styleId and the other
    // numbers are not written back.
    closeCommon(writeBackDimension);
}

void TvDbDimension::copyFrom(TvDbObject* other)
{
    TvDbObject::copyFrom(other);
}

void TvDbDimension::getMeasurementValue(char*&) {}

TvDbDimension* TvDbDimension::cast(TvDbObject* object)
{
    return castTo<TvDbDimension>(object, EntityTypeDimension);
}
