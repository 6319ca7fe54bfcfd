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
    // The contents' factor: screen height / 480, for positions, sizes and fonts alike.
    int ScaleContents(int v) const { return ScaleY(v); }
    int Width() const { return w_; }
    int Height() const { return h_; }

private:
    int w_ = 640;
    int h_ = 480;
};
