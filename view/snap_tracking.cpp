// Object-snap tracking: grips the cursor rests on are acquired (or released
// when rested on again), and the cursor is pulled onto horizontal, vertical,
// extension and perpendicular lines through the acquired points, or onto
// the crossing of two of them.
#include "my_view.h"

#include "db_segment.h"
#include "distance.h"
#include "screen_conversion.h"

#include <cmath>
#include <cstddef>

namespace {

// New points are appended, so when the list grows past this the oldest are dropped first.
constexpr std::size_t MaxAcquired = 6;
constexpr double AlignPixels = 10.0;
// Ends the horizontal and vertical lines for drawing, and is their second point when two lines are
// crossed.
constexpr double FarCoordinate = 99999.0;
// Two lines that each pass within 10 pixels of the cursor then cross at most about 200 pixels from
// it. Closer to parallel, the crossing could lie arbitrarily far away.
constexpr double MinCrossingSine = 0.1; // about 5.7 degrees
constexpr int SplineCommand = 5171;

// One line a tracking point offers, with the cursor's distance from it.
struct AlignmentLine {
    // Starts huge, so the first line considered always replaces it.
    double pixels = 9999999.0;
    mmPoint aligned;            // the cursor moved onto the line
    mmPoint far;                // a second point of the line
    mmPoint drawStart, drawEnd; // the line as the overlay draws it
    // The direction has no fixed length; sineBetween divides the lengths out.
    double dirX = 0.0, dirY = 0.0;
};

// The line through a and b, extended off the window: its distance from the
// cursor (cx, cy) in pixels, and the cursor's foot on it.
bool throughTwoPoints(const mmPoint& a, const mmPoint& b, double cx, double cy, double scale, AlignmentLine& line)
{
    mmPoint p1, p2;
    if (!TvDbSegment(a, b).CalculateInfExtension(p1, p2, scale))
        return false;
    Vector3D foot;
    const double d = distancePointToLineWithFoot(Vector3D(cx, cy, 0.0), Vector3D(p1.x, p1.y, 0.0),
                                                 Vector3D(p2.x, p2.y, 0.0), foot);
    // The distance comes in world units; the scale turns it into pixels, to compare with
    // AlignPixels.
    line.pixels = d * scale;
    line.aligned = mmPoint(foot.x, foot.y, 0.0);
    line.far = p2;
    line.drawStart = p1;
    line.drawEnd = p2;
    line.dirX = b.x - a.x;
    line.dirY = b.y - a.y;
    return true;
}

// The nearest line within reach of the cursor that the acquired point offers
// (x and y the cursor as moved so far); false when none is.
bool nearestLine(const TrackingPoint& point, double x, double y, double cx, double cy, double scale, bool straightOnly,
                 AlignmentLine& best)
{
    const mmPoint& a = point.point;
    best = AlignmentLine{};
    // The comparison is strict, so on a tie the line considered first stays: horizontal, then
    // vertical, then extension, then perpendicular.
    const auto consider = [&best](const AlignmentLine& line) {
        if (line.pixels < best.pixels)
            best = line;
    };

    AlignmentLine horizontal;
    horizontal.pixels = std::fabs(cy - a.y) * scale;
    // The distance is measured from the real cursor, but the free coordinate comes from x as moved
    // so far. If an earlier point has pulled x onto its vertical, this keeps it there.
    horizontal.aligned = mmPoint(x, a.y, 0.0);
    horizontal.far = mmPoint(FarCoordinate, a.y, 0.0);
    horizontal.drawStart = mmPoint(-FarCoordinate, a.y, 0.0);
    horizontal.drawEnd = mmPoint(FarCoordinate, a.y, 0.0);
    horizontal.dirX = 1.0;
    consider(horizontal);

    AlignmentLine vertical;
    vertical.pixels = std::fabs(cx - a.x) * scale;
    vertical.aligned = mmPoint(a.x, y, 0.0);
    vertical.far = mmPoint(a.x, FarCoordinate, 0.0);
    vertical.drawStart = mmPoint(a.x, -FarCoordinate, 0.0);
    vertical.drawEnd = mmPoint(a.x, FarCoordinate, 0.0);
    vertical.dirY = 1.0;
    consider(vertical);

    if (!straightOnly) {
        // In alignA and alignB the selected flag says whether the neighbour exists, as
        // offerTrackingCandidate sets it.
        const bool valid[2] = {point.alignA.selected, point.alignB.selected};
        const mmPoint* neighbours[2] = {&point.alignA, &point.alignB};
        for (int family = 0; family < 2; ++family) {
            for (int k = 0; k < 2; ++k) {
                if (!valid[k])
                    continue;
                const mmPoint& b = *neighbours[k];
                mmPoint other = b;
                // With a at (2, 3) and b at (5, 3), the second point becomes (2, 6), straight
                // above a.
                if (family == 1) // perpendicular: AB turned by +90 degrees
                    other = mmPoint(a.x - (b.y - a.y), a.y + (b.x - a.x), 0.0);
                AlignmentLine line;
                if (throughTwoPoints(a, other, cx, cy, scale, line))
                    consider(line);
            }
        }
    }
    return best.pixels < AlignPixels;
}

// The cross product over both lengths, without its sign. A zero-length direction gives 0 and so
// counts as parallel.
double sineBetween(double ax, double ay, double bx, double by)
{
    const double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
    return lengths > 0.0 ? std::fabs(ax * by - ay * bx) / lengths : 0.0;
}

} // namespace

// A timer tick that comes right after this changes no list: with noTrackMatch false and a match
// count of 0, trackingTick erases nothing.
void CMyView::resetTracking()
{
    tracking.firstFound = false;
    tracking.secondFound = false;
    snapInfo.noTrackMatch = false;
    snapInfo.acquireArmed = false;
    snapInfo.trackMatchCount = 0;
    trackingCandidates.clear();
    tracking.acquired.clear();
}

// Called for each grip hit of a snap pass until the acquisition is armed. A grip already acquired
// is counted as a match, to be released; otherwise it becomes a candidate.
void CMyView::offerTrackingCandidate()
{
    const mmPoint result(snapInfo.x, snapInfo.y, snapInfo.z);
    bool matched = false;
    for (std::size_t i = 0; i < tracking.acquired.size(); ++i) {
        const TrackingPoint& point = tracking.acquired[i];
        if (point.point == result && point.entityId == snapInfo.entityId) {
            // Keeps the last match only, while the count adds up over all calls; trackingTick
            // works back from this index.
            snapInfo.trackMatchIndex = static_cast<int>(i);
            ++snapInfo.trackMatchCount;
            matched = true;
        }
    }
    if (matched)
        return;
    TrackingPoint candidate;
    candidate.kind = snapInfo.kind;
    candidate.entityId = snapInfo.entityId;
    candidate.point = result;
    // The first flag of a neighbour marks it valid.
    candidate.alignA = snapInfo.prevVertex;
    // Must follow the copy, which brings the vertex's own flag along.
    candidate.alignA.selected = snapInfo.prevVertexValid;
    candidate.alignB = snapInfo.nextVertex;
    candidate.alignB.selected = snapInfo.nextVertexValid;
    trackingCandidates.push_back(candidate);
}

// One match is enough to make the coming tick a release instead of an acquisition. While
// acquireArmed is set, runSnapPass offers nothing more, so further moves on the grip do not
// restart the timer.
void CMyView::armTrackingAcquisition()
{
    snapInfo.noTrackMatch = snapInfo.trackMatchCount == 0;
    snapInfo.acquireArmed = true;
    timers->startTimer(TrackingTimer, TrackingIntervalMs);
}

void CMyView::trackingTick()
{
    std::vector<TrackingPoint>& acquired = tracking.acquired;
    if (snapInfo.noTrackMatch) {
        acquired.insert(acquired.end(), trackingCandidates.begin(), trackingCandidates.end());
        // With 5 acquired and 3 candidates, the first 2 of the 8 go.
        if (acquired.size() > MaxAcquired)
            acquired.erase(acquired.begin(), acquired.end() - static_cast<std::ptrdiff_t>(MaxAcquired));
        trackingCandidates.clear();
    } else {
        const int n = std::min(snapInfo.trackMatchCount, static_cast<int>(MaxAcquired));
        // The run to erase ends at the last match: index 4 with 2 matches gives 3, so entries 3
        // and 4 go. A run that would start below 0 erases nothing.
        const int first = snapInfo.trackMatchIndex - n + 1;
        if (snapInfo.trackMatchCount > 0 && first >= 0 && snapInfo.trackMatchIndex < static_cast<int>(acquired.size()))
            acquired.erase(acquired.begin() + first, acquired.begin() + first + n);
    }
    // Each arming gives a single tick.
    timers->killTimer(TrackingTimer);
}

// Moves x and y in place. They stay as passed in when no line is within reach or the cursor cannot
// be converted.
void CMyView::alignToTrackingPoints(double& x, double& y)
{
    tracking.firstFound = false;
    tracking.secondFound = false;
    const double scale = workingScale();
    const bool paper = isLayout && paperSpaceActive;
    double cx = 0.0, cy = 0.0;
    if (!pixelToWorld(cursorPixel.x, cursorPixel.y, cx, cy, paper))
        return;
    const bool straightOnly = commandId == SplineCommand;

    double firstDirX = 0.0, firstDirY = 0.0;
    // Newest first, so the points acquired last have first claim on the two lines.
    for (auto it = tracking.acquired.rbegin(); it != tracking.acquired.rend(); ++it) {
        if (it->kind <= 0)
            continue;
        AlignmentLine line;
        if (!nearestLine(*it, x, y, cx, cy, scale, straightOnly, line))
            continue;
        if (!tracking.firstFound) {
            tracking.firstFound = true;
            tracking.firstSource = it->point;
            tracking.firstFar = line.far;
            tracking.firstDrawStart = line.drawStart;
            tracking.firstDrawEnd = line.drawEnd;
            firstDirX = line.dirX;
            firstDirY = line.dirY;
        } else if (!tracking.secondFound && sineBetween(firstDirX, firstDirY, line.dirX, line.dirY) > MinCrossingSine) {
            tracking.secondFound = true;
            tracking.secondSource = it->point;
            tracking.secondFar = line.far;
            tracking.secondDrawStart = line.drawStart;
            tracking.secondDrawEnd = line.drawEnd;
        } else {
            // Skips the move below, so a line nearly parallel to the first, or a third one, does
            // not shift the point.
            continue;
        }
        // The next point's nearestLine starts from this moved position.
        x = line.aligned.x;
        y = line.aligned.y;
    }

    if (!tracking.firstFound || !tracking.secondFound)
        return;
    const mmPoint& f1s = tracking.firstSource;
    const mmPoint& f1f = tracking.firstFar;
    const mmPoint& s2s = tracking.secondSource;
    // Both lines start from the same place, such as a corner shared by two entities, so x and y
    // stay as the second line left them.
    if (std::fabs(f1s.x - s2s.x) < 0.001 && std::fabs(f1s.y - s2s.y) < 0.001)
        return;
    const double s2fx = tracking.secondFar.x - s2s.x;
    const double s2fy = tracking.secondFar.y - s2s.y;
    // The cross product of the two directions; it is 0 for parallel lines and would then be
    // divided by.
    const double denominator = s2fy * (f1f.x - f1s.x) - s2fx * (f1f.y - f1s.y);
    if (denominator == 0.0)
        return;
    // The position along the first line, not limited to 0..1, so the crossing may lie on either
    // side of the source. A horizontal through (0, 5) and a vertical through (8, 0) give t = 8 /
    // 99999, hence (8, 5).
    const double t = (s2fx * (f1s.y - s2s.y) - s2fy * (f1s.x - s2s.x)) / denominator;
    x = f1s.x + t * (f1f.x - f1s.x);
    y = f1s.y + t * (f1f.y - f1s.y);
}
