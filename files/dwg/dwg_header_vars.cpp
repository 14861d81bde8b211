#include "dwg_sections.h"

#include "dwg_bit_reader.h"
#include "dwg_common_entity.h"

#include <algorithm>
#include <iterator>
#include <string_view>

// The header variables come in a fixed order that differs by release. The
// handles and the values a save writes back are taken; every other value is
// read to get past it.

namespace {

// The variables taken, in the order a DXF file's HEADER lists them: those a
// save does not write itself follow the others in this order.
constexpr std::string_view kTakenInDxfOrder[] = {
    "$INSBASE", "$LIMMIN", "$LIMMAX", "$MIRRTEXT", "$DRAGMODE", "$OSMODE", "$TEXTSIZE", "$TRACEWID", "$CELTSCALE", "$DELOBJ",
    "$DIMSCALE", "$DIMALTF", "$DIMFIT", "$DIMUNIT", "$SKETCHINC", "$FILLETRAD", "$CHAMFERA", "$CHAMFERB",
    "$CHAMFERC", "$COORDS", "$ATTREQ", "$HANDLING", "$MAXACTVP", "$PEXTMIN", "$PEXTMAX", "$PLIMMIN", "$PLIMMAX",
    "$PSLTSCALE",
    "$PICKSTYLE", "$CMLSCALE", "$LWDISPLAY", "$SORTENTS", "$INDEXCTL", "$HIDETEXT", "$HALOGAP",
    "$OBSCOLOR", "$OBSLTYPE", "$INTERSECTIONDISPLAY", "$INTERSECTIONCOLOR", "$DIMASSOC", "$PROJECTNAME",
};

std::size_t dxfPlace(const std::string& name)
{
    return static_cast<std::size_t>(
        std::find(std::begin(kTakenInDxfOrder), std::end(kTakenInDxfOrder), name) - std::begin(kTakenInDxfOrder));
}

struct HeaderWalk {
    DwgBitReader& r;
    bool r13r14;
    bool r2000Plus;
    bool r2004Plus;
    std::vector<DwgHeaderVariable>& taken;

    void bits(int count) { for (int i = 0; i < count; ++i) r.readBit(); }
    void shorts(int count) { for (int i = 0; i < count; ++i) r.readBS(); }
    void longs(int count) { for (int i = 0; i < count; ++i) r.readBL(); }
    void doubles(int count) { for (int i = 0; i < count; ++i) r.readBD(); }
    void points3(int count) { for (int i = 0; i < count; ++i) r.read3BD(); }
    void texts(int count) { for (int i = 0; i < count; ++i) r.readTVBytes(); }
    void handles(int count) { for (int i = 0; i < count; ++i) r.readHandle(); }
    void rawChars(int count) { for (int i = 0; i < count; ++i) r.readRC(); }
    uint64_t handle() { return r.readHandle().value; }

    void keep(const char* name, std::vector<DwgHeaderPair> pairs) { taken.push_back({name, std::move(pairs)}); }
    void number(const char* name, int16_t code, double value) { keep(name, {{code, value, {}}}); }
    void bitAs(const char* name) { number(name, 70, r.readBit()); }
    void shortAs(const char* name, int16_t code = 70) { number(name, code, r.readBS()); }
    void charAs(const char* name, int16_t code = 280) { number(name, code, r.readRC()); }
    void realAs(const char* name) { number(name, 40, r.readBD()); }
    void textAs(const char* name) { keep(name, {{1, 0.0, r.readTV()}}); }
    // An arrow named by its block: the name is made on import.
    void arrowAs(const char* name) { keep(name, {{1, 0.0, {}, handle()}}); }
    void point2As(const char* name)
    {
        const DwgPoint2 p = r.read2RD();
        keep(name, {{10, p.x, {}}, {20, p.y, {}}});
    }
    void point3As(const char* name)
    {
        const DwgPoint3 p = r.read3BD();
        keep(name, {{10, p.x, {}}, {20, p.y, {}}, {30, p.z, {}}});
    }

    void flagsAndModes(DwgHeaderHandles& out)
    {
        bits(2);                 // DIMASO, DIMSHO
        if (r13r14)
            bits(1);             // DIMSAV
        bits(5);                 // PLINEGEN to QTEXTMODE
        bitAs("$PSLTSCALE");
        bits(1);                 // LIMCHECK
        if (r13r14)
            bits(1);             // BLIPMODE
        if (r2004Plus)
            bits(1);
        bits(4);                 // USRTIMER, SKPOLY, ANGDIR, SPLFRAME
        if (r13r14) {
            bitAs("$ATTREQ");
            bits(1);             // ATTDIA
        }
        bitAs("$MIRRTEXT");
        bits(1);                 // WORLDVIEW
        if (r13r14)
            bits(1);             // WIREFRAME
        bits(3);                 // TILEMODE, PLIMCHECK, VISRETAIN
        if (r13r14)
            bitAs("$DELOBJ");
        bits(2);                 // DISPSILH, PELLIPSE
        shorts(1);               // PROXYGRAPHICS
        if (r13r14)
            shortAs("$DRAGMODE");
        shorts(5);               // TREEDEPTH, LUNITS, LUPREC, AUNITS, AUPREC
        if (r13r14)
            shortAs("$OSMODE");
        shorts(1);               // ATTMODE
        if (r13r14)
            shortAs("$COORDS");
        out.pdMode = r.readBS(); // PDMODE
        if (r13r14)
            shortAs("$PICKSTYLE");
        if (r2004Plus)
            longs(3);
        shorts(15);              // USERI1-5 to UNITMODE
        shortAs("$MAXACTVP");
        shorts(3);               // ISOLINES, CMLJUST, TEXTQLTY
        out.ltScale = r.readBD(); // LTSCALE
        realAs("$TEXTSIZE");
        realAs("$TRACEWID");
        realAs("$SKETCHINC");
        realAs("$FILLETRAD");
        doubles(2);              // THICKNESS, ANGBASE
        realAs("$PDSIZE");
        doubles(6);              // PLINEWID, USERR1-5
        realAs("$CHAMFERA");
        realAs("$CHAMFERB");
        realAs("$CHAMFERC");
        doubles(2);              // CHAMFERD, FACETRES
        realAs("$CMLSCALE");
        realAs("$CELTSCALE");
        texts(1);                // MENUNAME
        longs(4);                // TDCREATE, TDUPDATE
        if (r2004Plus)
            longs(3);
        longs(4);                // TDINDWG, TDUSRTIMER
        number("$CECOLOR", 62, dwgColorIndex(r.readCMC(), r.version()));
    }

    void spaceSettings(bool paperSpace)
    {
        if (paperSpace && r2000Plus)
            doubles(1);          // PSVPSCALE
        if (paperSpace)
            points3(1);          // PINSBASE
        else
            point3As("$INSBASE");
        if (paperSpace) {
            point3As("$PEXTMIN");
            point3As("$PEXTMAX");
        } else {
            points3(2);          // EXTMIN, EXTMAX
        }
        point2As(paperSpace ? "$PLIMMIN" : "$LIMMIN");
        point2As(paperSpace ? "$PLIMMAX" : "$LIMMAX");
        doubles(1);              // ELEVATION
        points3(3);              // UCSORG, UCSXDIR, UCSYDIR
        handles(1);              // UCSNAME
        if (r2000Plus) {
            handles(1);          // UCSORTHOREF
            shorts(1);           // UCSORTHOVIEW
            handles(1);          // UCSBASE
            points3(6);          // UCSORGTOP to UCSORGBACK
        }
    }

    void dimensionVariables()
    {
        if (r2000Plus)
            texts(2);            // DIMPOST, DIMAPOST
        if (r13r14) {
            bits(11);            // DIMTOL to DIMSOXD
            rawChars(2);         // DIMALTD, DIMZIN
            bits(2);             // DIMSD1, DIMSD2
            rawChars(2);         // DIMTOLJ, DIMJUST
            charAs("$DIMFIT", 70);
            bits(1);             // DIMUPT
            rawChars(4);         // DIMTZIN, DIMALTZ, DIMALTTZ, DIMTAD
            shortAs("$DIMUNIT");
            shorts(5);           // DIMAUNIT to DIMALTTD
            handles(1);          // DIMTXSTY
        }
        realAs("$DIMSCALE");
        doubles(8);              // DIMASZ to DIMTM
        if (r2000Plus) {
            bits(6);             // DIMTOL to DIMSE2
            shorts(3);           // DIMTAD, DIMZIN, DIMAZIN
        }
        doubles(3);              // DIMTXT, DIMCEN, DIMTSZ
        realAs("$DIMALTF");
        doubles(4);              // DIMLFAC to DIMGAP
        if (r13r14) {
            texts(2);            // DIMPOST, DIMAPOST
            textAs("$DIMBLK");
            textAs("$DIMBLK1");
            textAs("$DIMBLK2");
        }
        if (r2000Plus) {
            doubles(1);          // DIMALTRND
            bits(1);             // DIMALT
            shorts(1);           // DIMALTD
            bits(4);             // DIMTOFL, DIMSAH, DIMTIX, DIMSOXD
        }
        r.readCMC();             // DIMCLRD
        r.readCMC();             // DIMCLRE
        r.readCMC();             // DIMCLRT
        if (r2000Plus) {
            shorts(11);          // DIMADEC to DIMJUST
            bits(2);             // DIMSD1, DIMSD2
            shorts(4);           // DIMTOLJ, DIMTZIN, DIMALTZ, DIMALTTZ
            bits(1);             // DIMUPT
            shorts(1);           // DIMATFIT
            handles(2);          // DIMTXSTY, DIMLDRBLK
            arrowAs("$DIMBLK");
            arrowAs("$DIMBLK1");
            arrowAs("$DIMBLK2");
            shorts(2);           // DIMLWD, DIMLWE
        }
    }
};

} // namespace

bool readDwgHeaderHandles(const std::vector<uint8_t>& section, const DwgSectionContext& context,
    DwgHeaderHandles& out)
{
    out = {};
    std::size_t begin = 0;
    std::size_t size = 0;
    if (!dwgSectionData(section, kDwgHeaderSentinelStart, begin, size))
        return false;
    DwgBitReader reader(section.data() + begin, size, context.version);
    reader.setTextDecoder(context.decoder);

    const DwgVersion v = context.version;
    DwgHeaderHandles handles;
    HeaderWalk walk{reader, v == DwgVersion::R13 || v == DwgVersion::R14,
        v == DwgVersion::R2000 || v == DwgVersion::R2004, v == DwgVersion::R2004, handles.variables};

    walk.doubles(4);
    walk.texts(4);
    walk.longs(2);
    if (walk.r13r14)
        walk.shorts(1);
    if (!walk.r2004Plus)
        walk.handles(1);         // current viewport entity header
    walk.flagsAndModes(handles);

    walk.handles(1);             // HANDSEED
    handles.currentLayer = walk.handle();
    handles.currentTextStyle = walk.handle();
    handles.currentLinetype = walk.handle();
    handles.currentDimStyle = walk.handle();
    walk.handles(1);             // CMLSTYLE
    walk.spaceSettings(true);
    walk.spaceSettings(false);
    walk.dimensionVariables();

    handles.blockControl = walk.handle();
    handles.layerControl = walk.handle();
    handles.styleControl = walk.handle();
    handles.linetypeControl = walk.handle();
    handles.viewControl = walk.handle();
    handles.ucsControl = walk.handle();
    handles.vportControl = walk.handle();
    handles.appIdControl = walk.handle();
    handles.dimStyleControl = walk.handle();
    if (!walk.r2004Plus)
        walk.handles(1);         // viewport entity header control
    walk.handles(2);             // ACAD_GROUP and ACAD_MLINESTYLE dictionaries
    handles.namedObjectsDictionary = walk.handle();
    if (walk.r2000Plus) {
        walk.shorts(2);          // TSTACKALIGN, TSTACKSIZE
        walk.texts(2);           // HYPERLINKBASE, STYLESHEET
        walk.handles(3);         // layouts, plot settings, plot styles dictionaries
        if (walk.r2004Plus)
            walk.handles(2);     // materials, colours dictionaries
        // CELWEIGHT and other flags; a set 0x200 hides lineweights.
        walk.number("$LWDISPLAY", 290, (reader.readBL() & 0x200) != 0 ? 0 : 1);
        handles.insUnits = reader.readBS(); // INSUNITS
        if (reader.readBS() == 3)
            walk.handles(1);     // CPSNID
        walk.texts(2);           // FINGERPRINTGUID, VERSIONGUID
        if (walk.r2004Plus) {
            walk.charAs("$SORTENTS");
            walk.charAs("$INDEXCTL");
            walk.charAs("$HIDETEXT");
            walk.rawChars(1);    // XCLIPFRAME
            walk.charAs("$DIMASSOC");
            walk.charAs("$HALOGAP");
            walk.shortAs("$OBSCOLOR");
            walk.shortAs("$INTERSECTIONCOLOR");
            walk.charAs("$OBSLTYPE");
            walk.charAs("$INTERSECTIONDISPLAY");
            walk.keep("$PROJECTNAME", {{1, 0.0, reader.readTV()}});
        }
    }
    handles.paperSpaceBlock = walk.handle();
    handles.modelSpaceBlock = walk.handle();
    if (reader.error())
        return false;
    // Files of these releases always carry handles.
    if (walk.r13r14)
        walk.number("$HANDLING", 70, 1);
    std::stable_sort(handles.variables.begin(), handles.variables.end(),
        [](const DwgHeaderVariable& a, const DwgHeaderVariable& b) { return dxfPlace(a.name) < dxfPlace(b.name); });
    out = handles;
    return true;
}
