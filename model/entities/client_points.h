#pragma once

// Binds x, y float pairs as the vertex array of client-side draws while the
// scope lives. Client arrays need no buffer bound: the caller's buffer
// binding and client array state come back at the end. Needs a current
// context.
class BoundClientPoints {
public:
    explicit BoundClientPoints(const float* xy);
    ~BoundClientPoints();
    BoundClientPoints(const BoundClientPoints&) = delete;
    BoundClientPoints& operator=(const BoundClientPoints&) = delete;

private:
    int arrayBuffer_ = 0;
};
