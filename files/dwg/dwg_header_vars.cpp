#include "dwg_sections.h"

#include "dwg_bit_reader.h"

// The header variables come in a fixed order that differs by release. The
// handles and the few values a drawing keeps are taken; every other value is
// read to get past it.

namespace {

struct HeaderWalk {
    DwgBitReader& r;
    bool r13r14;
    bool r2000Plus;
    bool r2004Plus;

    void bits(int count) { for (int i = 0; i < count; ++i) r.readBit(); }
    void shorts(int count) { for (int i = 0; i < count; ++i) r.readBS(); }
    void longs(int count) { for (int i = 0; i < count; ++i) r.readBL(); }
    void doubles(int count) { for (int i = 0; i < count; ++i) r.readBD(); }
    void points3(int count) { for (int i = 0; i < count; ++i) r.read3BD(); }
    void texts(int count) { for (int i = 0; i < count; ++i) r.readTVBytes(); }
    void handles(int count) { for (int i = 0; i < count; ++i) r.readHandle(); }
    void rawChars(int count) { for (int i = 0; i < count; ++i) r.readRC(); }
    uint64_t handle() { return r.readHandle().value; }

    void flagsAndModes(DwgHeaderHandles& out)
    {
        bits(2);                 // DIMASO, DIMSHO
        if (r13r14)
            bits(1);             // DIMSAV
        bits(7);                 // PLINEGEN to LIMCHECK
        if (r13r14)
            bits(1);             // BLIPMODE
        if (r2004Plus)
            bits(1);
        bits(4);                 // USRTIMER, SKPOLY, ANGDIR, SPLFRAME
        if (r13r14)
            bits(2);             // ATTREQ, ATTDIA
        bits(2);                 // MIRRTEXT, WORLDVIEW
        if (r13r14)
            bits(1);             // WIREFRAME
        bits(3);                 // TILEMODE, PLIMCHECK, VISRETAIN
        if (r13r14)
            bits(1);             // DELOBJ
        bits(2);                 // DISPSILH, PELLIPSE
        shorts(1);               // PROXYGRAPHICS
        if (r13r14)
            shorts(1);           // DRAGMODE
        shorts(5);               // TREEDEPTH, LUNITS, LUPREC, AUNITS, AUPREC
        if (r13r14)
            shorts(1);           // OSMODE
        shorts(1);               // ATTMODE
        if (r13r14)
            shorts(1);           // COORDS
        out.pdMode = r.readBS(); // PDMODE
        if (r13r14)
            shorts(1);           // PICKSTYLE
        if (r2004Plus)
            longs(3);
        shorts(19);              // USERI1-5 to TEXTQLTY
        out.ltScale = r.readBD(); // LTSCALE
        doubles(20);             // TEXTSIZE to CELTSCALE
        texts(1);                // MENUNAME
        longs(4);                // TDCREATE, TDUPDATE
        if (r2004Plus)
            longs(3);
        longs(4);                // TDINDWG, TDUSRTIMER
        r.readCMC();             // CECOLOR
    }

    void spaceSettings(bool paperSpace)
    {
        if (paperSpace && r2000Plus)
            doubles(1);          // PSVPSCALE
        points3(3);              // INSBASE, EXTMIN, EXTMAX
        r.read2RD();             // LIMMIN
        r.read2RD();             // LIMMAX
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
            rawChars(3);         // DIMTOLJ, DIMJUST, DIMFIT
            bits(1);             // DIMUPT
            rawChars(4);         // DIMTZIN, DIMALTZ, DIMALTTZ, DIMTAD
            shorts(6);           // DIMUNIT to DIMALTTD
            handles(1);          // DIMTXSTY
        }
        doubles(9);              // DIMSCALE to DIMTM
        if (r2000Plus) {
            bits(6);             // DIMTOL to DIMSE2
            shorts(3);           // DIMTAD, DIMZIN, DIMAZIN
        }
        doubles(8);              // DIMTXT to DIMGAP
        if (r13r14)
            texts(5);            // DIMPOST, DIMAPOST, DIMBLK, DIMBLK1, DIMBLK2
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
            handles(5);          // DIMTXSTY, DIMLDRBLK, DIMBLK, DIMBLK1, DIMBLK2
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
    HeaderWalk walk{reader, v == DwgVersion::R13 || v == DwgVersion::R14,
        v == DwgVersion::R2000 || v == DwgVersion::R2004, v == DwgVersion::R2004};

    walk.doubles(4);
    walk.texts(4);
    walk.longs(2);
    if (walk.r13r14)
        walk.shorts(1);
    if (!walk.r2004Plus)
        walk.handles(1);         // current viewport entity header
    DwgHeaderHandles handles;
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
        walk.longs(1);           // CELWEIGHT and other flags
        handles.insUnits = reader.readBS(); // INSUNITS
        if (reader.readBS() == 3)
            walk.handles(1);     // CPSNID
        walk.texts(2);           // FINGERPRINTGUID, VERSIONGUID
        if (walk.r2004Plus) {
            walk.rawChars(6);    // SORTENTS to HALOGAP
            walk.shorts(2);      // OBSCUREDCOLOR, INTERSECTIONCOLOR
            walk.rawChars(2);    // OBSCUREDLTYPE, INTERSECTIONDISPLAY
            walk.texts(1);       // PROJECTNAME
        }
    }
    handles.paperSpaceBlock = walk.handle();
    handles.modelSpaceBlock = walk.handle();
    if (reader.error())
        return false;
    out = handles;
    return true;
}
