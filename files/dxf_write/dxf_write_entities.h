#pragma once

// Entity records of a DXF file being written: the walk that writes one
// entity (in the ENTITIES section or inside a block), the shared record head
// and the record writer of every entity class.

#include "dxf_writer.h"

#include <cstdint>
#include <string>
#include <string_view>

class mmObject;
class mmLine;
class mmPolyline;
class mm3DPolyline;
class mmPolyMesh;
class mmSpline;
class mmCircle;
class mmArc;
class mmEllipse;
class mmPointObj;
class mmText;
class mmMText;
class mmBlockRef;
class mmDimension;
class mmHatch;
class mmViewport;
class GLTexture;

// writeDxfEntities (declared in dxf_writer.h) writes one entity: it sets the
// context's per-entity values (layer, linetype, colour, lineweight,
// paper-space flag) and writes the record of its class. Entities made
// through the extension API and classes without a record are passed over.

// Whether the entity is of a class writeDxfEntities writes a record for.
bool dxfEntityWritten(const mmObject& entity);

// The linetype table index that the entity's record names in group 6, so
// that the LTYPE table can hold it; -1 for entities that are not saved.
int dxfEntityLineType(const mmObject& entity);

// Pairs of one record; remembers whether every pair was written.
class DxfPairSink {
public:
    explicit DxfPairSink(DxfFileContext& file) : file_(&file) {}

    void text(int32_t code, std::string_view ascii) { ok_ &= dxfWriteText(file_, code, ascii); }
    void text(int32_t code, std::wstring_view text) { ok_ &= dxfWriteText(file_, code, text); }
    void text(int32_t code, const char* ascii) { text(code, std::string_view(ascii)); }
    void integer(int32_t code, int32_t value) { ok_ &= dxfWriteInt(file_, code, value); }
    void real(int32_t code, double value) { ok_ &= dxfWriteReal(file_, code, value); }
    void handleLower(int32_t code, uint32_t handle) { text(code, formatHandleLower(handle).view()); }
    void handleUpper(int32_t code, uint32_t handle) { text(code, formatHandleUpper(handle).view()); }
    // The 102 group naming a record's extension dictionary; nothing for 0.
    void extensionDictionary(uint32_t handle)
    {
        if (handle == 0)
            return;
        text(102, "{ACAD_XDICTIONARY");
        handleLower(360, handle);
        text(102, "}");
    }
    // 10/20/30-style triples: code, code + 10, code + 20.
    void point(int32_t code, double x, double y, double z)
    {
        real(code, x);
        real(code + 10, y);
        real(code + 20, z);
    }
    void point2(int32_t code, double x, double y)
    {
        real(code, x);
        real(code + 10, y);
    }

    bool ok() const { return ok_; }

private:
    DxfFileContext* file_;
    bool ok_ = true;
};

// 0 / name, 5 / a new handle, the extension dictionary the file gave the
// entity (context.entityFileHandle), 330 / owner, 100 / AcDbEntity and the
// context's per-entity values: 8, 370, 67, 62, 420 and 6. Returns the
// record's handle; 0, with nothing written, when no entity may be written now.
uint32_t writeDxfEntityHead(DxfWriteContext& context, DxfPairSink& pairs, const char* recordName);

// A point the writer works out from the entity, given as the file's x and y
// (readX, readY) while it lies there up to rounding (against the coordinates
// and size, the entity's extent); z as worked out. A value computed back
// through its reading is never quite the one read, and a save of a save would
// drift.
mmPoint dxfPointAsRead(const mmPoint& computed, double readX, double readY, double size);

// Record writers: the head from the context's per-entity values, then the
// record's own pairs. Each returns true when every pair was written.
bool writeDxfLine(DxfWriteContext& context, const mmLine& line);
bool writeDxfLwPolyline(DxfWriteContext& context, const mmPolyline& polyline);
bool writeDxf3dPolyline(DxfWriteContext& context, const mm3DPolyline& polyline);
// A 2D polyline as a POLYLINE record, as a curve-fit or spline-fit one is.
bool writeDxf2dPolyline(DxfWriteContext& context, const mmPolyline& polyline);
// A polyface or polygon mesh as the POLYLINE it was read from.
bool writeDxfPolyMesh(DxfWriteContext& context, const mmPolyMesh& mesh);
bool writeDxfSpline(DxfWriteContext& context, const mmSpline& spline);
bool writeDxfCircle(DxfWriteContext& context, const mmCircle& circle);
bool writeDxfArc(DxfWriteContext& context, const mmArc& arc);
bool writeDxfEllipse(DxfWriteContext& context, const mmEllipse& ellipse);
bool writeDxfPoint(DxfWriteContext& context, const mmPointObj& point);
bool writeDxfTextEntity(DxfWriteContext& context, const mmText& text);
bool writeDxfMTextEntity(DxfWriteContext& context, const mmMText& text);
// A reference to a block the file does not hold is not written (false).
bool writeDxfInsert(DxfWriteContext& context, const mmBlockRef& reference);
bool writeDxfDimension(DxfWriteContext& context, const mmDimension& dimension);
bool writeDxfHatch(DxfWriteContext& context, const mmHatch& hatch);
// A viewport without its two frame corners is not written (false).
bool writeDxfViewport(DxfWriteContext& context, const mmViewport& viewport);
// Images of one-bit module tiles are not written (true, nothing written).
bool writeDxfImage(DxfWriteContext& context, const GLTexture& image);

// The ellipse as DXF takes it: the major axis as a vector of the major
// radius's length and a ratio in (0, 1]; when the minor radius is the larger
// the axes swap and the parameters move by a quarter turn. Angles in degrees.
struct DxfEllipseAxes {
    double majorX = 0.0;
    double majorY = 0.0;
    double ratio = 1.0;
    double startAngle = 0.0;
    double endAngle = 360.0;
};
DxfEllipseAxes dxfEllipseAxes(const mmEllipse& ellipse);
