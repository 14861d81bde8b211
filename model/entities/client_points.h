#pragma once

// While it lives, client-side arrays can be drawn: no buffer object is bound
// (a bound one would turn the array pointers into offsets within it) and the
// client array state is saved; the binding and the state come back at the
// end. Needs a current context.
class ClientArrayScope {
public:
    ClientArrayScope();
    ~ClientArrayScope();
    ClientArrayScope(const ClientArrayScope&) = delete;
    ClientArrayScope& operator=(const ClientArrayScope&) = delete;

private:
    int arrayBuffer_ = 0;
};

// x, y float pairs as the vertex array while it lives.
class BoundClientPoints {
public:
    explicit BoundClientPoints(const float* xy);

private:
    ClientArrayScope scope_;
};
