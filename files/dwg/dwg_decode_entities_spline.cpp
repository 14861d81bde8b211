/*
 * Decodes a spline, which is stored either by control points and knots or by the points it is
 * fitted through. The scenario picks the header to read, and one shared run of loops then reads
 * whichever lists the header counted.
 */
#include "dwg_decode_entities.h"

bool decodeDwgSpline(DwgObjectStreams& streams, DwgSpline& spline)
{
    DwgBitReader& d = streams.data;
    spline.scenario = d.readBL();
    spline.degree = d.readBL();
    // Counts the chosen scenario does not set stay 0, so the loops for the other form's lists read
    // nothing.
    int32_t knotCount = 0;
    int32_t controlCount = 0;
    int32_t fitCount = 0;
    bool weighted = false;
    // Scenario 2 is the fitted form, 1 the one with knots and control points. The layout of
    // another value is unknown, so it is refused.
    if (spline.scenario == 2) {
        spline.fitTolerance = d.readBD();
        spline.beginTangent = d.read3BD();
        spline.endTangent = d.read3BD();
        fitCount = d.readBL();
    } else if (spline.scenario == 1) {
        spline.rational = d.readBit() == 1;
        spline.closed = d.readBit() == 1;
        spline.periodic = d.readBit() == 1;
        spline.knotTolerance = d.readBD();
        spline.controlTolerance = d.readBD();
        knotCount = d.readBL();
        controlCount = d.readBL();
        weighted = d.readBit() == 1;
    } else {
        return false;
    }
    // A BD takes at least 2 bits, a 3BD 6.
    if (!d.ok() || !dwgCountFits(d, knotCount, 2) || !dwgCountFits(d, controlCount, 6)
        || !dwgCountFits(d, fitCount, 6))
        return false;

    spline.knots.reserve(static_cast<std::size_t>(knotCount));
    for (int32_t i = 0; i < knotCount && d.ok(); ++i)
        spline.knots.push_back(d.readBD());
    spline.controlPoints.reserve(static_cast<std::size_t>(controlCount));
    for (int32_t i = 0; i < controlCount && d.ok(); ++i) {
        spline.controlPoints.push_back(d.read3BD());
        // Each weight directly follows its control point. The weighted bit decides this, not
        // spline.rational.
        if (weighted)
            spline.weights.push_back(d.readBD());
    }
    spline.fitPoints.reserve(static_cast<std::size_t>(fitCount));
    for (int32_t i = 0; i < fitCount && d.ok(); ++i)
        spline.fitPoints.push_back(d.read3BD());
    return d.ok();
}
