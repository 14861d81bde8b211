#include "dwg_decode_entities.h"

bool decodeDwgViewport(DwgObjectStreams& streams, DwgViewport& viewport)
{
    DwgBitReader& d = streams.data;
    viewport.centre = d.read3BD();
    viewport.width = d.readBD();
    viewport.height = d.readBD();
    if (dwgIsR2000OrLater(streams.version)) {
        d.read3BD(); // view target
        d.read3BD(); // view direction
        viewport.twist = d.readBD();
        viewport.viewHeight = d.readBD();
        d.readBD(); // lens length
        d.readBD(); // front clip
        d.readBD(); // back clip
        d.readBD(); // snap angle
        viewport.viewCentre = d.read2RD();
        viewport.hasView = true;
    }
    return d.ok();
}

bool decodeDwgImage(DwgObjectStreams& streams, DwgImage& image)
{
    DwgBitReader& d = streams.data;
    d.readBL(); // class version
    image.insertion = d.read3BD();
    image.uVector = d.read3BD();
    image.vVector = d.read3BD();
    image.size = d.read2RD();
    image.displayFlags = d.readBS();
    if (!d.ok())
        return false;
    image.imageDef = streams.readHandle();
    return streams.ok();
}

bool decodeDwgImageDef(DwgObjectStreams& streams, DwgImageDef& definition)
{
    DwgBitReader& d = streams.data;
    d.readBL(); // class version
    definition.size = d.read2RD();
    definition.path = d.readTV();
    return d.ok();
}

bool decodeDwgLayout(DwgObjectStreams& streams, DwgLayout& layout)
{
    DwgBitReader& d = streams.data;
    const bool r2004 = dwgIsR2004OrLater(streams.version);
    // The plot settings come first.
    d.readTVBytes(); // page setup name
    d.readTVBytes(); // printer or configuration
    d.readBS();      // plot layout flags
    for (int i = 0; i < 6; ++i)
        d.readBD(); // margins, paper width and height
    d.readTVBytes(); // paper size
    d.read2BD();     // plot origin
    d.readBS();      // paper units
    d.readBS();      // plot rotation
    d.readBS();      // plot type
    d.read2BD();     // window min
    d.read2BD();     // window max
    if (!r2004)
        d.readTVBytes(); // plot view name
    d.readBD();      // real world units
    d.readBD();      // drawing units
    d.readTVBytes(); // style sheet
    d.readBS();      // scale type
    d.readBD();      // scale factor
    d.read2BD();     // paper image origin
    if (r2004) {
        d.readBS(); // shade plot mode
        d.readBS(); // shade plot resolution
        d.readBS(); // shade plot dpi
    }
    layout.name = d.readTV();
    layout.tabOrder = d.readBS();
    if (!d.ok())
        return false;
    if (r2004)
        streams.readHandle(); // plot view
    layout.blockHeader = streams.readHandle();
    return streams.ok();
}

bool decodeDwgBookColor(DwgObjectStreams& streams, DwgBookColor& color)
{
    const DwgColor value = streams.data.readCMC();
    color.hasRgb = value.hasRgb;
    color.rgb = value.rgb & 0xFFFFFF;
    return streams.data.ok();
}
