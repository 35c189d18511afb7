#pragma once
#include <QRect>

namespace fenlor {

// Window layouts are given in twips; this platform draws 15 twips to a pixel.
constexpr int TwipsPerScreenPixel = 15;

// The nearest whole pixel of a length in twips.
constexpr int TwipsToPixels(int twips) { return (twips + TwipsPerScreenPixel / 2) / TwipsPerScreenPixel; }

// A control's place and size given in twips.
inline QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

}  // namespace fenlor
