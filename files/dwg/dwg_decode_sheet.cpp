/*
 * Fills four structs from an object's bit stream, reading the fields in the order they are stored.
 * Nothing labels a field, so values the structs do not keep are still read, to bring the stream to
 * the next one. Only the image also takes a handle, and only once its data has read well.
 */
#include "dwg_decode_entities.h"

bool decodeDwgViewport(DwgObjectStreams& streams, DwgViewport& viewport)
{
    DwgBitReader& d = streams.data;
    viewport.centre = d.read3BD();
    viewport.width = d.readBD();
    viewport.height = d.readBD();
    // For a file before R2000 reading stops here, and hasView, twist, viewHeight and viewCentre
    // stay as the caller set them.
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
    definition.classVersion = d.readBL();
    definition.size = d.read2RD();
    definition.path = d.readTV();
    definition.loaded = d.readBit() == 1;
    definition.resolutionUnits = d.readRC();
    definition.pixelSize = d.read2RD();
    return d.ok();
}

bool decodeDwgBookColor(DwgObjectStreams& streams, DwgBookColor& color)
{
    const DwgColor value = streams.data.readCMC();
    color.hasRgb = value.hasRgb;
    // Keeps the low 24 bits: 0xC2FF8000 becomes 0xFF8000.
    color.rgb = value.rgb & 0xFFFFFF;
    return streams.data.ok();
}
