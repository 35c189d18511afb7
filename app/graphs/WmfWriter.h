#pragma once
#include <QByteArray>
#include <QSize>
#include <functional>

class QPainter;

namespace fenlor {

// A placeable Windows metafile of a drawing: `draw` paints into a device of
// `size` pixels at 96 per inch, and every line, polygon, rectangle, ellipse
// and text it paints becomes the matching metafile record (pens, brushes and
// fonts as objects, rectangular clipping as clip rectangles). Pictures drawn
// into it are left out. Coordinates are 16-bit, so the size is at most
// 32767 pixels each way.
QByteArray WriteMetafile(const QSize& size, const std::function<void(QPainter&)>& draw);

}  // namespace fenlor
