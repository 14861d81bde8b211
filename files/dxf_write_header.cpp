/*
 * Writes the fixed front of a DXF file, its HEADER and CLASSES sections, and keeps the section
 * state that the other writers begin and end their sections through. The header comes first in the
 * file but names things settled while the body is written, so writeDxfDrawing gathers a
 * DxfHeaderValues, completes it after the tables, and has the header written twice: once with a
 * guessed handle seed to measure it, once with the real one. HEADER and CLASSES write their own
 * SECTION and ENDSEC pairs and never set openSection. The remaining sections go through
 * dxfBeginSection and dxfEndSection, where openSection allows one at a time and sectionsWritten
 * keeps each from being begun again once ended.
 */
#include "dxf_write_header.h"

#include "object.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Matches one exact section code. A combination of section bits, or an unknown code, gives null,
// which dxfBeginSection takes as a refusal.
const char* sectionName(int32_t code)
{
    switch (code) {
    case DxfSectionHeader: return "HEADER";
    case DxfSectionTables: return "TABLES";
    case DxfSectionBlocks: return "BLOCKS";
    case DxfSectionEntities: return "ENTITIES";
    case DxfSectionObjects: return "OBJECTS";
    default: return nullptr;
    }
}

// One value pair of a header variable.
struct Value {
    // Says which of integer, real and text is meaningful; the other two keep their defaults and
    // are not read.
    enum Kind { Int, Real, Text } kind;
    int32_t code;
    int32_t integer = 0;
    double real = 0.0;
    // Not owned: the characters must outlive the vars call that writes them, as string literals
    // do.
    const char* text = nullptr;

    // The type of the literal picks the constructor and so how the pair is written: {70, 0} goes
    // out through dxfWriteInt, {40, 0.0} through dxfWriteReal. Writing {40, 0} for a real variable
    // would compile and send it out as an integer.
    Value(int32_t c, int v) : kind(Int), code(c), integer(v) {}
    Value(int32_t c, double v) : kind(Real), code(c), real(v) {}
    Value(int32_t c, const char* v) : kind(Text), code(c), text(v) {}
};

// Writes pairs to a borrowed file context and gathers their results in one flag, so the long run
// of header calls needs no check after each. A failure does not stop the pairs after it; ok()
// reports it at the end.
class HeaderWriter {
public:
    explicit HeaderWriter(DxfFileContext* file) : file_(file) {}

    // Every name gets the same value pairs.
    void vars(std::initializer_list<const char*> names, std::initializer_list<Value> values)
    {
        // A group expands into complete variables, each with its own 9 pair: vars({"$DIMTP",
        // "$DIMTM"}, {{40, 0.0}}) writes 9 $DIMTP, 40 0.0, 9 $DIMTM, 40 0.0.
        for (const char* name : names) {
            pair(9, name);
            for (const Value& v : values) {
                switch (v.kind) {
                case Value::Int: ok_ &= dxfWriteInt(file_, v.code, v.integer); break;
                case Value::Real: ok_ &= dxfWriteReal(file_, v.code, v.real); break;
                case Value::Text: pair(v.code, v.text); break;
                }
            }
        }
    }
    void point(std::initializer_list<const char*> names, double x, double y, double z)
    {
        vars(names, {{10, x}, {20, y}, {30, z}});
    }
    // For variables that hold a plane point, such as the limits: no 30 pair is written.
    void point2(std::initializer_list<const char*> names, double x, double y)
    {
        vars(names, {{10, x}, {20, y}});
    }
    void pair(int32_t code, const char* text) { ok_ &= dxfWriteText(file_, code, text); }
    void pair(int32_t code, std::string_view text) { ok_ &= dxfWriteText(file_, code, text); }
    void pair(int32_t code, const std::wstring& text) { ok_ &= dxfWriteText(file_, code, std::wstring_view(text)); }
    void pair(int32_t code, int32_t value) { ok_ &= dxfWriteInt(file_, code, value); }
    bool ok() const { return ok_; }

private:
    DxfFileContext* file_;
    // Once false it stays false, since results are only ever and-ed in. The &= also evaluates its
    // right side each time, so the write is still tried after a failure.
    bool ok_ = true;
};

// Writes the content of HEADER and its closing ENDSEC; the caller has already written the opening
// pairs. Most variables are constants, and the drawing shows only where values is read. Both
// header passes get the same values, so the seed is the one thing that can change the length
// between them.
void writeHeaderVariables(HeaderWriter& w, uint32_t handleSeed, const DxfHeaderValues& values)
{
    w.vars({"$ACADVER"}, {{1, "AC1015"}});
    w.vars({"$ACADMAINTVER"}, {{70, 20}});
    // Must name the code page that the text encoder writes.
    w.vars({"$DWGCODEPAGE"}, {{3, "ANSI_1250"}});
    w.point({"$INSBASE"}, 0.0, 0.0, 0.0);
    w.point({"$EXTMIN"}, values.extMin[0], values.extMin[1], values.extMin[2]);
    w.point({"$EXTMAX"}, values.extMax[0], values.extMax[1], values.extMax[2]);
    w.point2({"$LIMMIN"}, 0.0, 0.0);
    w.point2({"$LIMMAX"}, 420.0, 297.0);
    w.vars({"$ORTHOMODE"}, {{70, 0}});
    w.vars({"$REGENMODE", "$FILLMODE"}, {{70, 1}});
    w.vars({"$QTEXTMODE", "$MIRRTEXT"}, {{70, 0}});
    w.vars({"$LTSCALE"}, {{40, values.variables.ltScale}});
    w.vars({"$ATTMODE"}, {{70, 1}});
    w.vars({"$TEXTSIZE"}, {{40, 2.5}});
    w.vars({"$TRACEWID"}, {{40, 1.0}});
    w.vars({"$TEXTSTYLE"}, {{7, "Standard"}});
    w.pair(9, "$CLAYER");
    // The name the LAYER table was written with, which may differ from the drawing's own because
    // the table makes names unique. It is therefore known only after the tables section.
    w.pair(8, values.layerName);
    w.vars({"$CELTYPE"}, {{6, "ByLayer"}});
    w.vars({"$CECOLOR"}, {{62, 256}});
    w.vars({"$CELTSCALE"}, {{40, 1.0}});
    w.vars({"$DISPSILH"}, {{70, 0}});
    w.vars({"$DIMSCALE"}, {{40, 1.0}});
    w.vars({"$DIMASZ"}, {{40, 2.5}});
    w.vars({"$DIMEXO"}, {{40, 0.625}});
    w.vars({"$DIMDLI"}, {{40, 3.75}});
    w.vars({"$DIMRND", "$DIMDLE"}, {{40, 0.0}});
    w.vars({"$DIMEXE"}, {{40, 1.25}});
    w.vars({"$DIMTP", "$DIMTM"}, {{40, 0.0}});
    w.vars({"$DIMTXT", "$DIMCEN"}, {{40, 2.5}});
    w.vars({"$DIMTSZ"}, {{40, 0.0}});
    w.vars({"$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2"}, {{70, 0}});
    w.vars({"$DIMTAD"}, {{70, 1}});
    w.vars({"$DIMZIN"}, {{70, 8}});
    w.vars({"$DIMBLK"}, {{1, ""}});
    w.vars({"$DIMASO", "$DIMSHO"}, {{70, 1}});
    w.vars({"$DIMPOST", "$DIMAPOST"}, {{1, ""}});
    w.vars({"$DIMALT"}, {{70, 0}});
    w.vars({"$DIMALTD"}, {{70, 3}});
    w.vars({"$DIMALTF"}, {{40, 0.039370}});
    w.vars({"$DIMLFAC"}, {{40, 1.0}});
    w.vars({"$DIMTOFL"}, {{70, 1}});
    w.vars({"$DIMTVP"}, {{40, 0.0}});
    w.vars({"$DIMTIX", "$DIMSOXD", "$DIMSAH"}, {{70, 0}});
    w.vars({"$DIMBLK1", "$DIMBLK2"}, {{1, ""}});
    // A style the DIMSTYLE table holds, so readers can resolve it.
    w.pair(9, "$DIMSTYLE");
    w.pair(2, values.dimStyleName);
    w.vars({"$DIMCLRD", "$DIMCLRE", "$DIMCLRT"}, {{70, 0}});
    w.vars({"$DIMTFAC"}, {{40, 1.0}});
    w.vars({"$DIMGAP"}, {{40, 0.625}});
    w.vars({"$DIMJUST", "$DIMSD1", "$DIMSD2", "$DIMTOLJ"}, {{70, 0}});
    w.vars({"$DIMTZIN"}, {{70, 8}});
    w.vars({"$DIMALTZ", "$DIMALTTZ", "$DIMUPT"}, {{70, 0}});
    w.vars({"$DIMDEC", "$DIMTDEC", "$DIMALTU"}, {{70, 2}});
    w.vars({"$DIMALTTD"}, {{70, 3}});
    w.vars({"$DIMTXSTY"}, {{7, "Standard"}});
    w.vars({"$DIMAUNIT", "$DIMADEC"}, {{70, 0}});
    w.vars({"$DIMALTRND"}, {{40, 0.0}});
    w.vars({"$DIMAZIN"}, {{70, 0}});
    w.vars({"$DIMDSEP"}, {{70, 44}});
    w.vars({"$DIMATFIT"}, {{70, 3}});
    w.vars({"$DIMFRAC"}, {{70, 0}});
    w.vars({"$DIMLDRBLK"}, {{1, ""}});
    w.vars({"$DIMLUNIT"}, {{70, 2}});
    w.vars({"$DIMLWD", "$DIMLWE"}, {{70, -2}});
    w.vars({"$DIMTMOVE"}, {{70, 0}});
    w.vars({"$LUNITS"}, {{70, 2}});
    w.vars({"$LUPREC"}, {{70, 4}});
    w.vars({"$SKETCHINC"}, {{40, 1.0}});
    w.vars({"$FILLETRAD"}, {{40, 0.0}});
    w.vars({"$AUNITS", "$AUPREC"}, {{70, 0}});
    w.vars({"$MENU"}, {{1, "."}});
    w.vars({"$ELEVATION", "$PELEVATION", "$THICKNESS"}, {{40, 0.0}});
    w.vars({"$LIMCHECK"}, {{70, 0}});
    w.vars({"$CHAMFERA", "$CHAMFERB", "$CHAMFERC", "$CHAMFERD"}, {{40, 0.0}});
    w.vars({"$SKPOLY"}, {{70, 0}});
    // The times are constants and not clock readings, so the measuring pass and the final pass
    // cannot differ here.
    w.vars({"$TDCREATE"}, {{40, 2456415.913094}});
    w.vars({"$TDUCREATE"}, {{40, 2456415.829761}});
    w.vars({"$TDUPDATE"}, {{40, 2456415.915106}});
    w.vars({"$TDUUPDATE"}, {{40, 2456415.831772}});
    w.vars({"$TDINDWG", "$TDUSRTIMER"}, {{40, 0.002012}});
    w.vars({"$USRTIMER"}, {{70, 1}});
    w.vars({"$ANGBASE"}, {{50, 0.0}});
    w.vars({"$ANGDIR"}, {{70, 0}});
    w.vars({"$PDMODE"}, {{70, values.variables.pdMode}});
    w.vars({"$PDSIZE", "$PLINEWID"}, {{40, 0.0}});
    w.vars({"$SPLFRAME"}, {{70, 0}});
    w.vars({"$SPLINETYPE"}, {{70, 6}});
    w.vars({"$SPLINESEGS"}, {{70, 8}});
    // Handles are hexadecimal everywhere, the seed included; it is the next
    // free handle, so it lies above every handle of the file.
    w.pair(9, "$HANDSEED");
    // The first free handle 891 appears as 37B. A seed guessed as FFF that turns out to be 1000
    // makes the header one digit longer than the room measured for it. The view points into a
    // temporary that lasts until the end of this statement, so it must not be kept.
    w.pair(5, formatHandleUpper(handleSeed).view());
    w.vars({"$SURFTAB1", "$SURFTAB2", "$SURFTYPE", "$SURFU", "$SURFV"}, {{70, 6}});
    w.vars({"$UCSBASE", "$UCSNAME"}, {{2, ""}});
    w.point({"$UCSORG"}, 0.0, 0.0, 0.0);
    w.point({"$UCSXDIR"}, 1.0, 0.0, 0.0);
    w.point({"$UCSYDIR"}, 0.0, 1.0, 0.0);
    w.vars({"$UCSORTHOREF"}, {{2, ""}});
    w.vars({"$UCSORTHOVIEW"}, {{70, 0}});
    w.point({"$UCSORGTOP", "$UCSORGBOTTOM", "$UCSORGLEFT", "$UCSORGRIGHT", "$UCSORGFRONT", "$UCSORGBACK"}, 0.0, 0.0,
            0.0);
    w.vars({"$PUCSBASE", "$PUCSNAME"}, {{2, ""}});
    w.point({"$PUCSORG"}, 0.0, 0.0, 0.0);
    w.point({"$PUCSXDIR"}, 1.0, 0.0, 0.0);
    w.point({"$PUCSYDIR"}, 0.0, 1.0, 0.0);
    w.vars({"$PUCSORTHOREF"}, {{2, ""}});
    w.vars({"$PUCSORTHOVIEW"}, {{70, 0}});
    w.point({"$PUCSORGTOP", "$PUCSORGBOTTOM", "$PUCSORGLEFT", "$PUCSORGRIGHT", "$PUCSORGFRONT", "$PUCSORGBACK"}, 0.0,
            0.0, 0.0);
    w.vars({"$USERI1", "$USERI2", "$USERI3", "$USERI4", "$USERI5"}, {{70, 0}});
    w.vars({"$USERR1", "$USERR2", "$USERR3", "$USERR4", "$USERR5"}, {{40, 0.0}});
    w.vars({"$WORLDVIEW"}, {{70, 1}});
    w.vars({"$SHADEDGE"}, {{70, 3}});
    w.vars({"$SHADEDIF"}, {{70, 70}});
    w.vars({"$TILEMODE"}, {{70, 1}});
    w.vars({"$MAXACTVP"}, {{70, 64}});
    w.point({"$PINSBASE"}, 0.0, 0.0, 0.0);
    w.vars({"$PLIMCHECK"}, {{70, 0}});
    w.point({"$PEXTMIN", "$PEXTMAX"}, 0.0, 0.0, 0.0);
    w.point2({"$PLIMMIN"}, values.variables.paperLimitsMinX, values.variables.paperLimitsMinY);
    w.point2({"$PLIMMAX"}, values.variables.paperLimitsMaxX, values.variables.paperLimitsMaxY);
    w.vars({"$UNITMODE"}, {{70, 0}});
    w.vars({"$VISRETAIN"}, {{70, 1}});
    w.vars({"$PLINEGEN"}, {{70, 0}});
    w.vars({"$PSLTSCALE"}, {{70, 1}});
    w.vars({"$TREEDEPTH"}, {{70, 3020}});
    w.vars({"$CMLSTYLE"}, {{2, "Standard"}});
    w.vars({"$CMLJUST"}, {{70, 0}});
    w.vars({"$CMLSCALE"}, {{40, 20.0}});
    w.vars({"$PROXYGRAPHICS"}, {{70, 1}});
    w.vars({"$MEASUREMENT"}, {{70, values.variables.measurement}});
    w.vars({"$CELWEIGHT"}, {{370, -1}});
    w.vars({"$ENDCAPS", "$JOINSTYLE"}, {{280, 0}});
    w.vars({"$LWDISPLAY"}, {{290, 0}});
    w.vars({"$INSUNITS"}, {{70, values.variables.insUnits}});
    w.vars({"$HYPERLINKBASE", "$STYLESHEET"}, {{1, ""}});
    w.vars({"$XEDIT"}, {{290, 1}});
    w.vars({"$CEPSNTYPE"}, {{380, 0}});
    w.vars({"$PSTYLEMODE"}, {{290, 1}});
    w.vars({"$FINGERPRINTGUID"}, {{2, "{188B9718-6396-4887-A8FA-793CCB6B2D40}"}});
    w.vars({"$VERSIONGUID"}, {{2, "{B885F714-0ED4-40FB-ABF2-B6C35F6069FC}"}});
    w.vars({"$EXTNAMES"}, {{290, 1}});
    w.vars({"$PSVPSCALE"}, {{40, 0.0}});
    w.vars({"$OLESTARTUP"}, {{290, 0}});
    // Written as a plain pair because the header never sets openSection, and dxfEndSection refuses
    // when no section is open.
    w.pair(0, "ENDSEC");
}

// One CLASS record. The fields go out in this order under codes 1, 2, 3, 90 and 281.
struct ClassRow {
    const char* recordName;
    const char* className;
    const char* application;
    int32_t proxyFlags;
    // 1 for a class whose records are entities, 0 for one whose records are objects.
    int32_t isEntity;
};

// Declared in each file whether or not the drawing uses them, in this order. The aggregate rows
// depend on the field order of ClassRow: swapping the two integers would still compile.
constexpr ClassRow classes[] = {
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0, 0},
    {"ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes", 0, 0},
    {"LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0, 0},
    {"DICTIONARYVAR", "AcDbDictionaryVar", "ObjectDBX Classes", 0, 0},
    {"TABLESTYLE", "AcDbTableStyle", "ObjectDBX Classes", 4095, 0},
    {"MATERIAL", "AcDbMaterial", "ObjectDBX Classes", 1153, 0},
    {"VISUALSTYLE", "AcDbVisualStyle", "ObjectDBX Classes", 4095, 0},
    {"SCALE", "AcDbScale", "ObjectDBX Classes", 1153, 0},
    {"MLEADERSTYLE", "AcDbMLeaderStyle", "ACDB_MLEADERSTYLE_CLASS", 4095, 0},
    {"CELLSTYLEMAP", "AcDbCellStyleMap", "ObjectDBX Classes", 1152, 0},
    {"EXACXREFPANELOBJECT", "ExAcXREFPanelObject", "EXAC_ESW", 33793, 0},
    {"NPOCOLLECTION", "AcDbImpNonPersistentObjectsCollection", "ObjectDBX Classes", 33921, 0},
    {"LAYER_INDEX", "AcDbLayerIndex", "ObjectDBX Classes", 32768, 0},
    {"SPATIAL_INDEX", "AcDbSpatialIndex", "ObjectDBX Classes", 32768, 0},
    {"IDBUFFER", "AcDbIdBuffer", "ObjectDBX Classes", 32768, 0},
    {"RASTERVARIABLES", "AcDbRasterVariables", "ISM", 0, 0},
    {"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, 0},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", 1, 0},
    {"IMAGE", "AcDbRasterImage", "ISM", 127, 1},
};

// Writes CLASSES as a whole section, right after the ENDSEC of HEADER. The IMAGE row, for example,
// becomes 0 CLASS, 1 IMAGE, 2 AcDbRasterImage, 3 ISM, 90 127, 280 0, 281 1.
void writeClasses(HeaderWriter& w)
{
    w.pair(0, "SECTION");
    w.pair(2, "CLASSES");
    for (const ClassRow& c : classes) {
        w.pair(0, "CLASS");
        w.pair(1, c.recordName);
        w.pair(2, c.className);
        w.pair(3, c.application);
        w.pair(90, c.proxyFlags);
        w.pair(280, 0);
        w.pair(281, c.isEntity);
    }
    w.pair(0, "ENDSEC");
}

} // namespace

// Opens a section other than HEADER. It returns false and writes nothing when the file is not open
// for writing, another section is still open, the code is unknown, or that section was already
// written.
bool dxfBeginSection(DxfFileContext* file, int32_t code)
{
    if (!file || !file->forWriting || file->openSection != DxfSectionNone)
        return false;
    const char* name = sectionName(code);
    // HEADER has a name but is refused here, since dxfWriteHeaderSection writes it together with
    // CLASSES. The bit test works because each section code is a bit of its own in
    // sectionsWritten.
    if (!name || code == DxfSectionHeader || (file->sectionsWritten & static_cast<uint32_t>(code)) != 0)
        return false;
    // Set before the pairs are written: if one of them fails the call returns false, yet the
    // section counts as open until dxfEndSection closes it.
    file->openSection = code;
    bool ok = dxfWriteText(file, 0, "SECTION");
    ok &= dxfWriteText(file, 2, name);
    return ok;
}

// Closes whichever section is open and records it as written. False when none is open or when
// ENDSEC cannot be written.
bool dxfEndSection(DxfFileContext* file)
{
    if (!file || file->openSection == DxfSectionNone)
        return false;
    // On failure the state stays untouched, so the section is still open and not recorded as
    // written.
    if (!dxfWriteText(file, 0, "ENDSEC"))
        return false;
    // A block left open inside BLOCKS still ends the section as a whole.
    file->sectionsWritten |= static_cast<uint32_t>(file->openSection) & ~static_cast<uint32_t>(DxfSectionEntities);
    // An open block adds the entities bit to the BLOCKS code. The mask above drops that bit, so
    // ending BLOCKS in that state does not mark ENTITIES as written, which would make the later
    // dxfBeginSection for it fail. For the ENTITIES section itself the mask leaves nothing, so the
    // bit is set here.
    if (file->openSection == DxfSectionEntities)
        file->sectionsWritten |= DxfSectionEntities;
    file->openSection = DxfSectionNone;
    return true;
}

// Takes the file variables and measures the extents of model space; paper space does not count.
// The layer name, dimension style name and other table results are left for the caller to fill in
// after the tables are written.
DxfHeaderValues dxfHeaderValuesOf(const DrawingData& drawing)
{
    DxfHeaderValues values;
    values.variables = drawing.fileVariables;
    // The bounds start inverted, low above high, so the first measured entity replaces both.
    // Entities spanning x 0 to 10 and 5 to 20 end as low 0 and high 20.
    double low[3] = {ExtentMinSentinel, ExtentMinSentinel, ExtentMinSentinel};
    double high[3] = {ExtentMaxSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    bool any = false;
    for (const EntityPtr& entity : drawing.model.entities) {
        if (!entity || entity->erased)
            continue;
        const DrawingRect& e = entity->extent;
        // Phrased as a negation so that an extent holding a NaN is skipped as well as an inverted
        // one: both comparisons with NaN are false.
        if (!(e.minX <= e.maxX && e.minY <= e.maxY))
            continue; // nothing to measure
        low[0] = std::min(low[0], e.minX);
        low[1] = std::min(low[1], e.minY);
        high[0] = std::max(high[0], e.maxX);
        high[1] = std::max(high[1], e.maxY);
        // Height comes from the vertices, as only x and y are taken from the extent. An entity
        // without vertices widens x and y and leaves z alone.
        for (int i = 0; i < entity->vertices.count; ++i) {
            low[2] = std::min(low[2], entity->vertices[i].z);
            high[2] = std::max(high[2], entity->vertices[i].z);
        }
        any = true;
    }
    // With nothing measured, extMin and extMax keep the defaults of DxfHeaderValues, and the
    // sentinels never reach the file.
    if (any) {
        for (int i = 0; i < 3; ++i) {
            // Checked per axis, because z can still be inverted when no measured entity had
            // vertices. That axis then becomes 0.0 at both ends while x and y keep their measured
            // range.
            values.extMin[i] = low[i] <= high[i] ? low[i] : 0.0;
            values.extMax[i] = low[i] <= high[i] ? high[i] : 0.0;
        }
    }
    return values;
}

// Writes HEADER and CLASSES in one go, at most once per file context. writeDxfDrawing calls it on
// two separate memory outputs, so the measuring pass does not block the final one.
bool dxfWriteHeaderSection(DxfFileContext* file, uint32_t handleSeed, const DxfHeaderValues& values)
{
    if (!file || !file->forWriting || file->openSection != DxfSectionNone ||
        (file->sectionsWritten & DxfSectionHeader) != 0)
        return false;
    HeaderWriter w(file);
    w.pair(0, "SECTION");
    w.pair(2, "HEADER");
    writeHeaderVariables(w, handleSeed, values);
    writeClasses(w);
    // Marked even when a pair failed, so a second call on the same context is refused. The failure
    // itself is reported only by the return value.
    file->sectionsWritten |= DxfSectionHeader;
    return w.ok();
}
