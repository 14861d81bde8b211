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

} // namespace

void splitSegmentIntoDashes(mmPoint a, const mmPoint& b, const std::vector<double>& dashes,
                            double patternLength, std::vector<DashPiece>& pieces)
{
    const Vector3D dir(b.x - a.x, b.y - a.y, b.z - a.z);
    const double len = dir.length();

    double sum = 0.0;
    for (double e : dashes)
        sum += std::fabs(e);

    // A short segment, a pattern without length (which would never advance)
    // or a non-finite segment is drawn solid.
    if (!(len > patternLength) || !std::isfinite(len) || !(sum > 0.0) || !std::isfinite(sum)) {
        appendPiece(pieces, a, b, false);
        return;
    }

    const Vector3D u = dir.normalized();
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

    // Kept in double: a huge segment over a tiny pattern gives more repeats
    // than an int holds.
    const double reps = std::floor(len / sum);
    double rem = len - reps * sum;
    double dotLimit = tail;
    double dashLimit = tail;

    std::size_t start = 0;
    if (dotFirst) {
        appendPiece(pieces, a, a, true);
        if (sum > rem) {
            rem = rem + 2.0 * sum;
            dotLimit = tail + sum;
        }
        a = advanced(a, u, rem / 2.0);
    } else if (dashFirst) {
        if (tail > rem) {
            rem = rem + sum;
        } else if (2.0 * dashes[first] > rem - tail) {
            rem = rem + sum;
            dashLimit = tail + sum;
        }
        const mmPoint end = advanced(a, u, (rem - tail) / 2.0);
        appendPiece(pieces, a, end, false);
        a = end;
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
            appendPiece(pieces, a, a, true);
        } else if (e > 0.0) {
            walked += e;
            if (len - dashLimit < walked) {
                appendPiece(pieces, a, b, false);
                closedByDash = true;
                break;
            }
            const mmPoint end = advanced(a, u, e);
            appendPiece(pieces, a, end, false);
            a = end;
        } else {
            walked += std::fabs(e);
            if (len < walked)
                break;
            a = advanced(a, u, std::fabs(e));
        }
        i = i + 1 < n ? i + 1 : 0;
    }

    if (dotFirst)
        appendPiece(pieces, b, b, true);
    else if (dashFirst && !closedByDash)
        appendPiece(pieces, a, b, false);
}

void splitPolylineIntoDashes(const mmPointList& points, const std::vector<double>& dashes,
                             double patternLength, std::vector<DashPiece>& pieces)
{
    for (std::size_t i = 0; i + 1 < points.points.size(); ++i)
        splitSegmentIntoDashes(points.points[i], points.points[i + 1], dashes, patternLength, pieces);
}
