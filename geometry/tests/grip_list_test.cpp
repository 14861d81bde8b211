// A grip list keeps its points in a shared store by slot; it must behave as
// the point list it stands in for, own its points alone, and hold no storage
// once emptied the way a line lets its grips go.
#include "grip_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// All three coordinates follow from x with different factors, so a swapped or lost coordinate
// shows up.
mmPoint at(double x)
{
    return mmPoint(x, -x, 0.5 * x);
}

// Reads up to count rather than points.size(), because the two are separate and can differ once
// count is set by hand.
std::vector<double> xs(const GripList& list)
{
    std::vector<double> out;
    for (int i = 0; i < list.count; ++i)
        out.push_back(list[i].x);
    return out;
}

std::vector<double> xs(const mmPointList& list)
{
    std::vector<double> out;
    for (int i = 0; i < list.count; ++i)
        out.push_back(list[i].x);
    return out;
}

// One edit in two forms, so that the same change can be made to a GripList and to the mmPointList
// it is compared with.
struct Step {
    std::string name;
    std::function<void(GripList&)> onGrips;
    std::function<void(mmPointList&)> onPoints;
};

TEST(GripList, EditsGiveWhatAPointListGives)
{
    // The steps run in this order on the same two lists and build on each other: removing and
    // writing need the points put in earlier, and the last append starts from a list that has just
    // been emptied.
    const std::vector<Step> steps = {
        {"append", [](GripList& g) { g.append(at(1)); }, [](mmPointList& p) { p.append(at(1)); }},
        {"append more",
         [](GripList& g) {
             for (double x : {2.0, 3.0, 4.0})
                 g.append(at(x));
         },
         [](mmPointList& p) {
             for (double x : {2.0, 3.0, 4.0})
                 p.append(at(x));
         }},
        {"insert first", [](GripList& g) { g.insertAt(at(9), 0); }, [](mmPointList& p) { p.insertAt(at(9), 0); }},
        {"insert last", [](GripList& g) { g.insertAt(at(8), g.count); },
         [](mmPointList& p) { p.insertAt(at(8), p.count); }},
        {"remove two", [](GripList& g) { g.removeAt(1, 2); }, [](mmPointList& p) { p.removeAt(1, 2); }},
        {"write one", [](GripList& g) { g[1] = at(7); }, [](mmPointList& p) { p[1] = at(7); }},
        {"count cut, points kept", [](GripList& g) { g.count = 2; }, [](mmPointList& p) { p.count = 2; }},
        {"truncate", [](GripList& g) { g.truncate(1); }, [](mmPointList& p) { p.truncate(1); }},
        {"truncate to none", [](GripList& g) { g.truncate(0); }, [](mmPointList& p) { p.truncate(0); }},
        {"append after empty", [](GripList& g) { g.append(at(5)); }, [](mmPointList& p) { p.append(at(5)); }},
    };
    GripList grips;
    mmPointList points;
    for (const Step& step : steps) {
        step.onGrips(grips);
        step.onPoints(points);
        EXPECT_EQ(xs(grips), xs(points)) << step.name;
        // Compared apart from count: lowering count directly leaves the stored points in place,
        // and both types must agree on that as well.
        EXPECT_EQ(grips.points.size(), points.points.size()) << step.name;
        for (int i = 0; i < grips.count; ++i) {
            EXPECT_EQ(grips[i].y, points[i].y) << step.name;
            EXPECT_EQ(grips[i].z, points[i].z) << step.name;
        }
    }
}

TEST(GripList, CopiesOwnTheirPointsAndMovesTakeThem)
{
    GripList original;
    for (double x : {1.0, 2.0, 3.0})
        original.append(at(x));

    GripList copy = original;
    copy[0] = at(10);
    copy.append(at(11));
    EXPECT_EQ(xs(original), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(xs(copy), (std::vector<double>{10, 2, 3, 11}));

    GripList assigned;
    // Holds a point already, so the assignment has to replace contents and not just fill an empty
    // list.
    assigned.append(at(20));
    assigned = original;
    // Changed after the assignment; if the two lists shared a slot, the 3 in assigned would turn
    // into 30.
    original[2] = at(30);
    EXPECT_EQ(xs(assigned), (std::vector<double>{1, 2, 3}));

    GripList moved = std::move(copy);
    EXPECT_EQ(xs(moved), (std::vector<double>{10, 2, 3, 11}));
    // The moved-from list is read on purpose: a capacity of 0 shows that its storage was handed
    // over rather than copied.
    EXPECT_EQ(copy.points.capacity(), 0u);

    mmPointList list;
    list.append(at(40));
    // Assigning from a plain point list must drop the four points held so far, not add to them.
    moved = list;
    EXPECT_EQ(xs(moved), (std::vector<double>{40}));

    // An empty list copies without taking storage.
    const GripList empty;
    const GripList emptyCopy = empty;
    EXPECT_EQ(emptyCopy.points.capacity(), 0u);
    EXPECT_EQ(emptyCopy.points.begin(), emptyCopy.points.end());
}

TEST(GripList, LettingGoOfThePointsFreesTheStorage)
{
    GripList grips;
    grips.points.reserve(3);
    EXPECT_EQ(grips.points.capacity(), 3u);
    grips.append(at(1));
    // Replacing the points releases the storage, and count is a field of its own, so it is reset
    // along with them.
    grips.points = mmPointVector();
    grips.count = 0;
    EXPECT_EQ(grips.points.capacity(), 0u);
    EXPECT_EQ(grips.points.data(), nullptr);

    // Reserving nothing or erasing from nothing takes no storage either.
    grips.points.reserve(0);
    grips.points.resize(0);
    // A null range is an empty range here and must be accepted without claiming storage.
    grips.points.assign(nullptr, nullptr);
    grips.points.erase(grips.points.begin(), grips.points.end());
    EXPECT_EQ(grips.points.capacity(), 0u);

    // A freed slot serves the next list with no points of the old one.
    GripList next;
    next.append(at(2));
    EXPECT_EQ(xs(next), (std::vector<double>{2}));
}

// Four threads free and refill lists at the same time. Every point carries the number of its
// thread, so storage given to two lists at once shows up as a foreign or broken pair.
TEST(GripList, ListsMadeAndFreedOnSeveralThreadsKeepTheirOwnPoints)
{
    constexpr int Threads = 4;
    constexpr int Rounds = 2000;
    // Each thread writes just its own element, so no lock is needed, and the vector is read after
    // all threads have been joined.
    std::vector<int> faults(Threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([t, &faults] {
            std::vector<GripList> lists(16);
            for (int round = 0; round < Rounds; ++round) {
                GripList& list = lists[static_cast<std::size_t>(round % 16)];
                // Thread 2 in round 37 refills list 5 with 2000037 and 2000037.5. Dividing by 1e6
                // and cutting the fraction gives the thread back, which works as long as Rounds
                // stays below 1e6.
                const double mark = t * 1e6 + round;
                list.points = mmPointVector();
                list.count = 0;
                list.append(at(mark));
                list.append(at(mark + 0.5));
                // All sixteen lists are checked after each refill, since a wrongly shared slot
                // would damage a list other than the one just written. Lists not yet filled have
                // count 0 and are passed over.
                for (const GripList& other : lists)
                    if (other.count == 2 &&
                        (other[1].x != other[0].x + 0.5 || static_cast<int>(other[0].x / 1e6) != t))
                        ++faults[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(faults, std::vector<int>(Threads, 0));
}

} // namespace
