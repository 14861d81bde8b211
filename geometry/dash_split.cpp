#include "dash_split.h"

#include <cmath>
#include <cstddef>

namespace {

// Bounds the work on a tiny pattern over a long segment; the rest of the
// segment is then covered by the closing piece.
constexpr int kMaxVisits = 9999;

void appendPiece(std::vector<DashPiece>& pieces, const mmPoint& from, const mmPoint& to, bool dot)
{
    pieces.push_back(DashPiece{from, to, dot});
}

mmPoint advanced(const mmPoint& p, const Vector3D& u, double d)
{
    mmPoint r = p;
    r.x = p.x + u.x * d;
    r.y = p.y + u.y * d;
    r.z = p.z + u.z * d;
    return r;
}

// The pattern walk over a length, centred so that both ends fall on a dash
// or a dot. The position type carries where the walk stands: start and end
// are the two ends, advance moves a position on by a distance, and piece
// receives each dash (from, to) or dot (from == to) in order; ended
// receives the position where an entry ends and its index, for every entry
// walked in full (and the opening dash). Every class that dashes a length
// goes through here, so all cut it alike.
template <class Position, class Advance, class Piece, class Ended>
void walkDashes(double len, const std::vector<double>& dashes, double patternLength, Position a, const Position& b,
                Advance advance, Piece piece, Ended ended)
{
    double sum = 0.0;
    for (double e : dashes)
        sum += std::fabs(e);

    // A short length, a pattern without length (which would never advance)
    // or a non-finite length is drawn solid.
    if (!(len > patternLength) || !std::isfinite(len) || !(sum > 0.0) || !std::isfinite(sum)) {
        piece(a, b, false);
        return;
    }

    const std::size_t n = dashes.size();

    std::size_t first = n; // first entry that is drawn (dash or dot)
    double tail = 0.0;     // lengths of the entries after it
    for (std::size_t i = 0; i < n; ++i) {
        if (first == n) {
            if (dashes[i] >= 0.0)
                first = i;
        } else {
            tail += std::fabs(dashes[i]);
        }
    }
    const bool dotFirst = first < n && dashes[first] == 0.0;
    const bool dashFirst = first < n && dashes[first] > 0.0;

    // Kept in double: a huge length over a tiny pattern gives more repeats
    // than an int holds.
    const double reps = std::floor(len / sum);
    double rem = len - reps * sum;
    double dotLimit = tail;
    double dashLimit = tail;

    std::size_t start = 0;
    if (dotFirst) {
        piece(a, a, true);
        if (sum > rem) {
            rem = rem + 2.0 * sum;
            dotLimit = tail + sum;
        }
        a = advance(a, rem / 2.0);
    } else if (dashFirst) {
        if (tail > rem) {
            rem = rem + sum;
        } else if (2.0 * dashes[first] > rem - tail) {
            rem = rem + sum;
            dashLimit = tail + sum;
        }
        const Position end = advance(a, (rem - tail) / 2.0);
        piece(a, end, false);
        a = end;
        ended(a, first);
        start = first + 1 < n ? first + 1 : 0;
    }

    bool closedByDash = false;
    double walked = 0.0;
    std::size_t i = start;
    for (int visit = 0; visit < kMaxVisits; ++visit) {
        const double e = dashes[i];
        if (e == 0.0) {
            if (len - dotLimit < walked)
                break;
            piece(a, a, true);
            ended(a, i);
        } else if (e > 0.0) {
            walked += e;
            if (len - dashLimit < walked) {
                piece(a, b, false);
                closedByDash = true;
                break;
            }
            const Position end = advance(a, e);
            piece(a, end, false);
            a = end;
            ended(a, i);
        } else {
            walked += std::fabs(e);
            if (len < walked)
                break;
            a = advance(a, std::fabs(e));
            ended(a, i);
        }
        i = i + 1 < n ? i + 1 : 0;
    }

    if (dotFirst)
        piece(b, b, true);
    else if (dashFirst && !closedByDash)
        piece(a, b, false);
}

// A distance along a length with its fraction of it; the ends carry exactly
// 0 and 1.
struct Along {
    double distance;
    double fraction;
};

} // namespace

void splitSegmentIntoDashes(mmPoint a, const mmPoint& b, const std::vector<double>& dashes,
                            double patternLength, std::vector<DashPiece>& pieces)
{
    const Vector3D dir(b.x - a.x, b.y - a.y, b.z - a.z);
    const Vector3D u = dir.normalized();
    walkDashes(
        dir.length(), dashes, patternLength, a, b,
        [&u](const mmPoint& p, double d) { return advanced(p, u, d); },
        [&pieces](const mmPoint& from, const mmPoint& to, bool dot) { appendPiece(pieces, from, to, dot); },
        [](const mmPoint&, std::size_t) {});
}

void splitLengthIntoDashes(double length, const std::vector<double>& dashes, double patternLength,
                           std::vector<DashSpan>& spans)
{
    walkDashes(
        length, dashes, patternLength, Along{0.0, 0.0}, Along{length, 1.0},
        [length](const Along& p, double d) { return Along{p.distance + d, (p.distance + d) / length}; },
        [&spans](const Along& from, const Along& to, bool dot) { spans.push_back({from.fraction, to.fraction, dot}); },
        [](const Along&, std::size_t) {});
}

void dashEntryEnds(double length, const std::vector<double>& dashes, double patternLength,
                   const std::vector<bool>& wanted, std::vector<DashEntryEnd>& ends)
{
    walkDashes(
        length, dashes, patternLength, 0.0, length, [](double p, double d) { return p + d; },
        [](double, double, bool) {},
        [&](double at, std::size_t entry) {
            if (entry < wanted.size() && wanted[entry])
                ends.push_back({at, entry});
        });
}

void splitPolylineIntoDashes(const mmPointList& points, const std::vector<double>& dashes,
                             double patternLength, std::vector<DashPiece>& pieces)
{
    for (std::size_t i = 0; i + 1 < points.points.size(); ++i)
        splitSegmentIntoDashes(points.points[i], points.points[i + 1], dashes, patternLength, pieces);
}
