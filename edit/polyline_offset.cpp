/*
 * Offsets a polyline's outline to one side and gives vertices, bulges and the source index of each
 * vertex. The constructor splits the source into segments and arcs, finds the side and distance
 * from the side point, and moves each piece on its own. run() then joins neighbouring pieces where
 * their lines or circles cross, dropping arcs that the joints have used up and joining again until
 * the set is stable. Only then is the result written, so a failed offset leaves the output
 * untouched.
 */
#include "polyline_offset.h"

#include "polyline.h"
#include "trim_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Live pieces take part in the joints. A piece with no length has no direction to offset and
// leaves just a vertex, and a collapsed arc leaves nothing.
enum class PieceState { Live, NoLength, Collapsed };

// Where the offset of one piece hands over to the next: the end of the
// first and the start of the second, apart only where a bridge joins them.
struct Joint {
    mmPoint end;
    mmPoint start;
    bool bridged = false;
};

double distanceBetween(const mmPoint& a, const mmPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Positive when the second vector points to the left of the first, which is how the side is
// decided.
double crossOf(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// Rounding-level closeness at the scale of p.
double sameSpot(const mmPoint& p, double size)
{
    return 1e-9 * (1.0 + std::fabs(p.x) + std::fabs(p.y) + size);
}

// Brings an angle into the range from -pi up to but not including pi: 3pi/2 becomes -pi/2. fmod
// keeps the sign of its input, hence the correction for negative remainders.
double wrapHalfTurn(double a)
{
    a = std::fmod(a + std::numbers::pi, 2.0 * std::numbers::pi);
    if (a < 0.0)
        a += 2.0 * std::numbers::pi;
    return a - std::numbers::pi;
}

// The crossings of the whole lines and circles the two pieces lie on.
std::vector<mmPoint> carrierCrossings(const CurvePiece& a, const CurvePiece& b)
{
    using Kind = CurvePiece::Kind;
    if (a.kind == Kind::Segment && b.kind == Kind::Segment) {
        const double rx = a.b.x - a.a.x, ry = a.b.y - a.a.y;
        const double sx = b.b.x - b.a.x, sy = b.b.y - b.a.y;
        const double den = crossOf(rx, ry, sx, sy);
        // The cross product is the two lengths times the sine of the angle, so this limit tests
        // the angle alone, however long the segments are.
        if (std::fabs(den) <= 1e-12 * std::hypot(rx, ry) * std::hypot(sx, sy))
            return {};
        // The factor t is not held to 0..1, since an offset piece may have to grow to reach its
        // neighbour. From (0, 0)-(4, 0) and (6, 1)-(6, 5), t is 24 / 16 = 1.5 and the crossing is
        // (6, 0).
        const double t = crossOf(b.a.x - a.a.x, b.a.y - a.a.y, sx, sy) / den;
        return {mmPoint(a.a.x + t * rx, a.a.y + t * ry, 0.0)};
    }
    if (a.kind == Kind::Segment)
        return lineMeetsCircle(a.a, a.b, b.centre, b.radius);
    if (b.kind == Kind::Segment)
        return lineMeetsCircle(b.a, b.b, a.centre, a.radius);
    return circlesMeet(a.centre, a.radius, b.centre, b.radius);
}

Joint jointOf(const CurvePiece& a, const CurvePiece& b, double distance)
{
    const mmPoint end = a.pointAt(1.0);
    const mmPoint start = b.pointAt(0.0);
    // Pieces that ran smoothly into each other still touch after the offset. Taking the shared end
    // avoids intersecting carriers that are parallel or tangent there.
    if (distanceBetween(end, start) <= sameSpot(end, distance))
        return {end, end, false};
    const std::vector<mmPoint> crossings = carrierCrossings(a, b);
    if (crossings.empty()) {
        // Straight back: the second segment starts where the first ends.
        if (a.kind == CurvePiece::Kind::Segment && b.kind == CurvePiece::Kind::Segment)
            return {end, end, false};
        // With an arc involved and no crossing, the ends stay where they are and a straight
        // segment is put between them.
        return {end, start, true};
    }
    const mmPoint middle((end.x + start.x) / 2, (end.y + start.y) / 2, 0.0);
    // A line and a circle, or two circles, can cross twice; the crossing nearest the middle of the
    // gap belongs to this corner.
    const mmPoint best = *std::min_element(crossings.begin(), crossings.end(), [&](const mmPoint& p, const mmPoint& q) {
        return distanceBetween(p, middle) < distanceBetween(q, middle);
    });
    return {best, best, false};
}

// Holds the working state of one offset. pieces_ and state_ run parallel, indexed by source
// segment, and keep collapsed entries so that the indexes stay valid. live_ lists the live indexes
// in ascending order, and before_ runs parallel to live_; both are rebuilt by joinPieces() and go
// stale once a state changes.
class ShapeOffset {
public:
    ShapeOffset(const mmPolyline& source, double distance, const mmPoint& sidePoint)
    {
        if (!entityChain(source, chain_) || chain_.pieces.empty())
            return;
        const int n = source.vertices.count;
        // An open polyline that ends on its first vertex also gets a joint there, but closed_
        // stays false so that the end vertex is written out again.
        wrap_ = source.closed || (n > 2 && source.vertices[n - 1] == source.vertices[0]);
        closed_ = source.closed;
        if (!placeSide(distance, sidePoint))
            return;
        offsetPieces();
        valid_ = true;
    }

    bool run(PolylineOffsetResult& out)
    {
        if (!valid_)
            return false;
        // An arc whose ends pass each other is used up: drop it and join
        // its neighbours instead, until none is.
        for (std::size_t round = 0; round <= pieces_.size(); ++round) {
            // Each repeated round has dropped at least one arc, so one round more than there are
            // pieces is enough.
            joinPieces();
            bool dropped = false;
            for (std::size_t i = 0; i < pieces_.size(); ++i) {
                if (state_[i] != PieceState::Live || pieces_[i].kind != CurvePiece::Kind::Arc)
                    continue;
                // A usable arc still turns the same way as its sweep, which makes the product
                // positive. Negating the test also catches a turn of zero or one that is not a
                // number. All arcs in a round are judged by the same joints, since live_ does not
                // change until the next round.
                if (!(turnOf(i) * pieces_[i].sweep > 0.0)) {
                    state_[i] = PieceState::Collapsed;
                    dropped = true;
                }
            }
            if (!dropped)
                break;
        }
        if (live_.empty())
            return false;
        emit(out);
        return true;
    }

private:
    // The side (+1 left of the direction of travel at the nearest point) and
    // the distance of the through option.
    bool placeSide(double distance, const mmPoint& sidePoint)
    {
        const int m = static_cast<int>(chain_.pieces.size());
        const double position = chain_.nearestPosition(sidePoint);
        // The whole part of the position is the piece and the rest the fraction along it. The very
        // end of 3 pieces is position 3, which becomes piece 2 at fraction 1.
        const int k = std::min(static_cast<int>(std::floor(position)), m - 1);
        const mmPoint nearest = chain_.pointAt(position);
        mmPoint tangent = chain_.pieces[static_cast<std::size_t>(k)].tangentAt(position - k);
        // On a piece without length: the direction of the nearest one that has.
        for (int step = 1; tangent.x == 0.0 && tangent.y == 0.0 && step < 2 * m; ++step) {
            // Searches outwards, k - 1, k + 1, k - 2, k + 2 and so on. An earlier piece gives its
            // direction at its end and a later one at its start, the places closest to piece k.
            const int j = step % 2 ? k - (step + 1) / 2 : k + step / 2;
            if (j >= 0 && j < m)
                tangent = chain_.pieces[static_cast<std::size_t>(j)].tangentAt(j < k ? 1.0 : 0.0);
        }
        if (tangent.x == 0.0 && tangent.y == 0.0)
            return false;
        const double dx = sidePoint.x - nearest.x, dy = sidePoint.y - nearest.y;
        // A side point exactly on the curve counts as left.
        side_ = crossOf(tangent.x, tangent.y, dx, dy) >= 0.0 ? 1.0 : -1.0;
        distance_ = distance < 0.0 ? std::hypot(dx, dy) : distance;
        return true;
    }

    void offsetPieces()
    {
        for (CurvePiece piece : chain_.pieces) {
            PieceState state = PieceState::Live;
            if (piece.kind == CurvePiece::Kind::Segment) {
                const double dx = piece.b.x - piece.a.x, dy = piece.b.y - piece.a.y;
                const double length = std::hypot(dx, dy);
                if (length > 0.0) {
                    // Scales the segment's vector to the offset length: for (0, 0)-(10, 0),
                    // distance 2 and the left side, k is 0.2 and both ends move by (0, 2).
                    const double k = distance_ * side_ / length;
                    piece.a = mmPoint(piece.a.x - dy * k, piece.a.y + dx * k, 0.0);
                    piece.b = mmPoint(piece.b.x - dy * k, piece.b.y + dx * k, 0.0);
                } else {
                    state = PieceState::NoLength;
                }
            } else {
                // Left of a counter-clockwise arc is towards its centre.
                const double radius = piece.radius - (piece.sweep > 0.0 ? 1.0 : -1.0) * side_ * distance_;
                // A counter-clockwise arc of radius 5 offset by 2 becomes 3 on the left and 7 on
                // the right. By 5 to the left nothing remains, and the arc collapses.
                if (radius > sameSpot(piece.centre, piece.radius))
                    piece.radius = radius;
                else
                    state = PieceState::Collapsed;
                piece.centre.z = 0.0;
            }
            pieces_.push_back(piece);
            state_.push_back(state);
        }
    }

    // The joint before each live piece (in live_ order); on an open
    // polyline the first starts where its own offset does.
    void joinPieces()
    {
        live_.clear();
        for (std::size_t i = 0; i < pieces_.size(); ++i)
            if (state_[i] == PieceState::Live)
                live_.push_back(i);
        before_.assign(live_.size(), Joint());
        for (std::size_t j = 0; j < live_.size(); ++j) {
            const CurvePiece& piece = pieces_[live_[j]];
            if (j == 0 && !wrap_) {
                const mmPoint start = piece.pointAt(0.0);
                before_[j] = {start, start, false};
            } else {
                // The index wraps, so the first piece of a closed shape is joined to the last live
                // one.
                const CurvePiece& previous = pieces_[live_[(j + live_.size() - 1) % live_.size()]];
                before_[j] = jointOf(previous, piece, distance_);
            }
        }
    }

    std::size_t liveIndex(std::size_t piece) const
    {
        // For a piece that is not live this gives the next live one, or live_.size() when none
        // follows; callers must handle that. The binary search depends on live_ being ascending.
        return static_cast<std::size_t>(std::lower_bound(live_.begin(), live_.end(), piece) - live_.begin());
    }

    // The joint after the live piece at live index j.
    Joint after(std::size_t j) const
    {
        // The joint after a piece is the one before its successor, so neighbours agree on the
        // shared point. Only the last piece of an open polyline ends at its own offset end.
        if (j + 1 < live_.size() || wrap_)
            return before_[(j + 1) % live_.size()];
        const mmPoint end = pieces_[live_[j]].pointAt(1.0);
        return {end, end, false};
    }

    // The turn of an offset arc between its joints, in its own direction.
    double turnOf(std::size_t i) const
    {
        const std::size_t j = liveIndex(i);
        const CurvePiece& arc = pieces_[i];
        const mmPoint from = before_[j].start;
        const mmPoint to = after(j).end;
        const double a0 = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
        const double a1 = std::atan2(to.y - arc.centre.y, to.x - arc.centre.x);
        // Adjusts the original sweep by how far each joint moved, rather than subtracting the two
        // angles, so arcs over half a turn and arcs that are used up keep a meaningful sign. A
        // quarter turn of 1.57 whose start moves on by 0.1 and whose end moves back by 0.2 leaves
        // 1.27.
        return arc.sweep - wrapHalfTurn(a0 - arc.start) + wrapHalfTurn(a1 - (arc.start + arc.sweep));
    }

    void emit(PolylineOffsetResult& out) const
    {
        out.vertices.clear();
        out.bulges.clear();
        out.sources.clear();
        auto put = [&](const mmPoint& p, double bulge, int source) {
            out.vertices.push_back(mmPoint(p.x, p.y, 0.0));
            out.bulges.push_back(bulge);
            out.sources.push_back(source);
        };
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            if (state_[i] == PieceState::Collapsed)
                continue;
            const int source = static_cast<int>(i);
            // The joint this piece starts at: that of the next live piece.
            const std::size_t j = liveIndex(i);
            // A piece without length after the last live one takes the first joint of a wrapped
            // shape or the end of an open one.
            const Joint joint = j < live_.size() ? before_[j] : (wrap_ ? before_[0] : after(live_.size() - 1));
            if (state_[i] == PieceState::NoLength) {
                put(joint.end, 0.0, source);
                continue;
            }
            // The bridge needs a vertex of its own, with bulge 0 for a straight segment. Source -1
            // marks that no source vertex stands behind it.
            if (joint.bridged)
                put(joint.end, 0.0, -1);
            // The bulge comes from the trimmed turn, not the original sweep: a remaining half turn
            // gives tan(pi / 4) = 1.
            const double bulge = pieces_[i].kind == CurvePiece::Kind::Arc ? std::tan(turnOf(i) / 4.0) : 0.0;
            put(joint.start, bulge, source);
        }
        const int last = static_cast<int>(pieces_.size());
        // Pieces write only their start vertex, so an open shape still needs its end, with the
        // index after the last piece as its source. A closed one needs none, as its last segment
        // returns to the first vertex.
        if (!wrap_)
            put(after(live_.size() - 1).end, 0.0, last);
        else if (!closed_)
            put(out.vertices.front(), 0.0, last);
    }

    CurveChain chain_;
    std::vector<CurvePiece> pieces_;
    std::vector<PieceState> state_;
    std::vector<std::size_t> live_;
    std::vector<Joint> before_;
    double side_ = 1.0;
    double distance_ = 0.0;
    bool wrap_ = false;
    bool closed_ = false;
    bool valid_ = false;
};

} // namespace

bool offsetPolylineShape(const mmPolyline& source, double distance, const mmPoint& sidePoint,
                         PolylineOffsetResult& result)
{
    ShapeOffset offset(source, distance, sidePoint);
    return offset.run(result);
}
