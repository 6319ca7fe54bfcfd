// Design pixels (a 640 x 480 screen) to screen pixels: multiply first, then divide, truncating.
#pragma once

#include <QSize>
#include <cstdint>

class Scaler {
public:
    Scaler() = default;
    explicit Scaler(QSize screen) : w_(screen.width()), h_(screen.height()) {}

    int ScaleX(int v) const { return static_cast<int>(int64_t{v} * w_ / 640); }
    int ScaleY(int v) const { return static_cast<int>(int64_t{v} * h_ / 480); }
    // The contents' factor, for positions, sizes and fonts alike: screen height / 480. On a
    // screen narrower than 4:3 (1280 x 1024) that would push the right side of a window off
    // the screen, so there the width's factor is used instead.
    int ScaleContents(int v) const { return int64_t{w_} * 480 < int64_t{h_} * 640 ? ScaleX(v) : ScaleY(v); }
    int Width() const { return w_; }
    int Height() const { return h_; }

private:
    int w_ = 640;
    int h_ = 480;
};
