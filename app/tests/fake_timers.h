#pragma once

#include "picture_grid.h"

#include <map>
#include <vector>

// Timers by id on a fake clock: advance() fires each due timer at its period.
class FakeTimers : public GridTimers {
public:
    explicit FakeTimers(PictureGrid& grid) : grid_(grid) { grid.setTimers(this); }
    ~FakeTimers() override { grid_.setTimers(nullptr); }

    void startTimer(int id, int periodMs) override
    {
        periods[id] = periodMs;
        due_[id] = now + periodMs;
    }
    void killTimer(int id) override
    {
        periods.erase(id);
        due_.erase(id);
    }

    // Moves the clock on one millisecond at a time; fired ids are logged
    // with their time.
    void advance(int ms)
    {
        for (int i = 0; i < ms; ++i) {
            ++now;
            std::vector<int> ids;
            for (const auto& [id, at] : due_) {
                if (at == now)
                    ids.push_back(id);
            }
            for (int id : ids) {
                if (!due_.count(id))
                    continue;
                due_[id] = now + periods[id];
                fired.push_back({id, now});
                grid_.timerFired(id);
            }
        }
    }

    struct Fired {
        int id;
        int at;
    };
    int now = 0;
    std::map<int, int> periods;
    std::vector<Fired> fired;

private:
    PictureGrid& grid_;
    std::map<int, int> due_;
};
