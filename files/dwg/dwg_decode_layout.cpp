#include "dwg_decode_objects.h"

namespace {

// The page set-up's data; from R2004 on the handle of its plot view leads
// the handles, read by the caller.
void readPageSetup(DwgBitReader& d, bool r2004, DwgPlotSettings& plot)
{
    plot.pageSetupName = d.readTV();
    plot.printerName = d.readTV();
    plot.flags = d.readBS();
    plot.marginLeft = d.readBD();
    plot.marginBottom = d.readBD();
    plot.marginRight = d.readBD();
    plot.marginTop = d.readBD();
    plot.paperWidth = d.readBD();
    plot.paperHeight = d.readBD();
    plot.paperName = d.readTV();
    plot.origin = d.read2BD();
    plot.paperUnits = d.readBS();
    plot.rotation = d.readBS();
    plot.plotType = d.readBS();
    plot.windowMin = d.read2BD();
    plot.windowMax = d.read2BD();
    if (!r2004)
        plot.plotViewName = d.readTV();
    plot.realWorldUnits = d.readBD();
    plot.drawingUnits = d.readBD();
    plot.styleSheet = d.readTV();
    plot.scaleType = d.readBS();
    plot.scaleFactor = d.readBD();
    plot.imageOrigin = d.read2BD();
    plot.hasShadePlot = r2004;
    if (r2004) {
        plot.shadePlotMode = d.readBS();
        plot.shadePlotResolution = d.readBS();
        plot.shadePlotDpi = d.readBS();
    }
}

// A sound object's data ends where its handles begin, but for the bits
// that pad it to a byte.
bool pageSetupDataEnds(const DwgBitReader& d)
{
    return d.ok() && d.bitsLeft() < 8;
}

} // namespace

bool decodeDwgPlotSettings(DwgObjectStreams& streams, DwgPlotSettings& plot)
{
    const bool r2004 = dwgIsR2004OrLater(streams.version);
    readPageSetup(streams.data, r2004, plot);
    if (!pageSetupDataEnds(streams.data))
        return false;
    if (r2004)
        plot.plotView = streams.readHandle();
    return streams.ok();
}

bool decodeDwgLayout(DwgObjectStreams& streams, DwgLayout& layout)
{
    DwgBitReader& d = streams.data;
    const bool r2004 = dwgIsR2004OrLater(streams.version);
    readPageSetup(d, r2004, layout.plot);
    layout.name = d.readTV();
    layout.tabOrder = d.readBL();
    if (!d.ok())
        return false;
    layout.flags = d.readBS();
    layout.ucsOrigin = d.read3BD();
    layout.limitsMin = d.read2RD();
    layout.limitsMax = d.read2RD();
    layout.insertionBase = d.read3BD();
    layout.ucsXAxis = d.read3BD();
    layout.ucsYAxis = d.read3BD();
    layout.elevation = d.readBD();
    layout.orthographicType = d.readBS();
    layout.extentsMin = d.read3BD();
    layout.extentsMax = d.read3BD();
    if (r2004)
        d.readBL(); // the count of its viewports, whose handles come last
    layout.settingsRead = pageSetupDataEnds(d);
    if (r2004)
        layout.plot.plotView = streams.readHandle();
    layout.blockHeader = streams.readHandle();
    return streams.handles.ok();
}
