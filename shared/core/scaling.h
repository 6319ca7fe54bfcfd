// Design pixels (a 640 x 480 screen) to screen pixels: multiply first, then divide, truncating.
#pragma once

#include <QSize>
#include <cstdint>

class Scaler {
public:
    Scaler() = default;
    explicit Scaler(QSize screen) : w_(screen.width()), h_(screen.height()) {}

    // Lefts and widths set at run time: screen width / 640, except on a screen wider than 4:3,
    // where they follow the contents (screen height / 480) and the 4:3 area of the contents
    // lies in the middle of the screen (see PlaceOnStage): a position set later lands beside
    // the controls it belongs to.
    int ScaleX(int v) const { return Wide() ? ScaleY(v) : ScreenX(v); }
    // Tops and heights: screen height / 480.
    int ScaleY(int v) const { return static_cast<int>(int64_t{v} * h_ / 480); }
    // The contents' factor, for positions, sizes and fonts alike: screen height / 480. On a
    // screen narrower than 4:3 (1280 x 1024) that would push the right side of a window off
    // the screen, so there the width's factor is used instead.
    int ScaleContents(int v) const { return int64_t{w_} * 480 < int64_t{h_} * 640 ? ScreenX(v) : ScaleY(v); }
    // The screen's own width factor, screen width / 640, for what spans the screen (the width
    // of a setup window).
    int ScreenX(int v) const { return static_cast<int>(int64_t{v} * w_ / 640); }
    // Wider than 4:3 (1920 x 1080, 1366 x 768).
    bool Wide() const { return int64_t{w_} * 480 > int64_t{h_} * 640; }
    int Width() const { return w_; }
    int Height() const { return h_; }

private:
    int w_ = 640;
    int h_ = 480;
};
