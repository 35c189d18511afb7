/*
 * Records what a QPainter draws as a placeable Windows metafile. WriteMetafile paints through a
 * MetafileDevice whose MetafileEngine turns each draw call into records. Words packs each record's
 * parameters, and Records appends them, keeping the object slot table and the largest record size.
 * Pen, brush and font objects are made lazily: state changes only mark them stale, and the next
 * draw that needs them creates, selects and replaces them. Clip changes restore and re-save the
 * device context, so begin must save one first. The headers and end record are added by file(),
 * which WriteMetafile calls once painting is over.
 */
#include "graphs/WmfWriter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/AnsiText.h"

namespace fenlor {

namespace {

// Logical units per inch, written into the placeable header and reported as the device resolution,
// so one painter pixel is one metafile unit.
constexpr int UnitsPerInch = 96;

// Record functions of the metafile format.
namespace Meta {
enum : quint16 {
    Eof = 0x0000,
    SaveDC = 0x001E,
    SetBkMode = 0x0102,
    SetPolyFillMode = 0x0106,
    RestoreDC = 0x0127,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DeleteObject = 0x01F0,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    ExtTextOut = 0x0A32,
};
}  // namespace Meta

constexpr quint16 Transparent = 1;
constexpr quint16 AlternateFill = 1;
constexpr quint16 WindingFill = 2;
constexpr quint16 TextAlignBaseline = 24;
constexpr quint16 PenNull = 5;
constexpr quint16 BrushSolid = 0;
constexpr quint16 BrushNull = 1;

// Rounds half away from zero, then clamps to the signed 16-bit range: 40000.6 becomes 32767 and
// -2.5 becomes -3.
qint16 Coordinate(double value) {
    return qint16(std::clamp(std::lround(value), long(SHRT_MIN), long(SHRT_MAX)));
}

// The parameters of one record, as 16-bit words.
class Words {
public:
    Words& operator<<(int value) {
        words_.push_back(quint16(qint16(value)));
        return *this;
    }
    Words& point(const QPointF& p) { return *this << Coordinate(p.x()) << Coordinate(p.y()); }
    // A COLORREF: red, green, blue, 0.
    Words& colour(const QColor& c) { return *this << (c.red() | c.green() << 8) << c.blue(); }
    // Bytes packed two to a word, low byte first, padded with a zero byte.
    Words& bytes(const QByteArray& text) {
        // Only an odd count gets the zero pad byte: bytes 0x41 0x42 0x43 become the words 0x4241
        // and 0x0043.
        for (qsizetype i = 0; i < text.size(); i += 2) {
            const quint8 low = quint8(text[i]);
            const quint8 high = i + 1 < text.size() ? quint8(text[i + 1]) : 0;
            words_.push_back(quint16(low | high << 8));
        }
        return *this;
    }
    const std::vector<quint16>& words() const { return words_; }

private:
    std::vector<quint16> words_;
};

// The records written so far and the object table they use. Objects take the
// lowest free slot, as the players that replay the file allocate them.
class Records {
public:
    // Size in words is 3 for the size dword and function word, plus one per parameter, so a
    // two-parameter record is 5 words; the largest size goes into the metafile header.
    void add(quint16 function, const Words& params = Words()) {
        const quint32 size = quint32(3 + params.words().size());
        appendDword(size);
        appendWord(function);
        for (quint16 w : params.words()) appendWord(w);
        largest_ = std::max(largest_, size);
    }

    // The create record goes out first, then the lowest unused slot is claimed: after slot 0 is
    // deleted the next object reuses it, and the table grows only when all slots are taken.
    int createObject(quint16 function, const Words& params) {
        add(function, params);
        const auto free = std::find(slots_.begin(), slots_.end(), false);
        const int slot = int(free - slots_.begin());
        if (free == slots_.end())
            slots_.push_back(true);
        else
            *free = true;
        return slot;
    }
    // A negative slot, meaning nothing was made yet, writes no record.
    void deleteObject(int slot) {
        if (slot < 0) return;
        add(Meta::DeleteObject, Words() << slot);
        slots_[std::size_t(slot)] = false;
    }

    QByteArray file(const QSize& size) const {
        QByteArray out;
        const auto word = [&out](quint16 w) { out.append(char(w & 0xFF)).append(char(w >> 8)); };
        const auto dword = [&word](quint32 d) {
            word(quint16(d & 0xFFFF));
            word(quint16(d >> 16));
        };
        // Placeable header: key, handle, bounding box, units per inch,
        // reserved, checksum of the ten words before it.
        const quint16 placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, quint16(size.width()), quint16(size.height()),
                                       UnitsPerInch, 0, 0};
        // The box runs from 0,0 to width,height in the units of the window extent set by begin;
        // the checksum XORs all ten words, key included.
        quint16 checksum = 0;
        for (quint16 w : placeable) {
            word(w);
            checksum ^= w;
        }
        word(checksum);
        // Metafile header: in memory, 9 words long, version 3.
        const quint32 headerWords = 9;
        const quint32 eofWords = 3;
        word(1);
        word(quint16(headerWords));
        word(0x0300);
        // Total words: header, body (held as bytes, hence halved) and the three-word end record.
        dword(headerWords + quint32(body_.size() / 2) + eofWords);
        word(quint16(slots_.size()));
        // Counting the end record keeps this at least 3 even with an empty body.
        dword(std::max(largest_, eofWords));
        word(0);
        out.append(body_);
        dword(eofWords);
        word(Meta::Eof);
        return out;
    }

private:
    void appendWord(quint16 w) { body_.append(char(w & 0xFF)).append(char(w >> 8)); }
    void appendDword(quint32 d) {
        appendWord(quint16(d & 0xFFFF));
        appendWord(quint16(d >> 16));
    }

    QByteArray body_;
    std::vector<bool> slots_;
    quint32 largest_ = 0;
};

// Any other style, solid and custom dashes included, is written as solid.
quint16 PenStyleOf(Qt::PenStyle style) {
    switch (style) {
    case Qt::NoPen: return PenNull;
    case Qt::DashLine: return 1;
    case Qt::DotLine: return 2;
    case Qt::DashDotLine: return 3;
    case Qt::DashDotDotLine: return 4;
    default: return 0;
    }
}

// How much the transform scales lengths, and the angle it turns text by in
// tenths of a degree, counter-clockwise as the format counts.
double ScaleOf(const QTransform& t) { return std::sqrt(std::fabs(t.determinant())); }
int EscapementOf(const QTransform& t) {
    // Qt's y axis points down, hence the negated m12: a painter rotated by -90 degrees, with text
    // reading upwards, gives 90 here.
    const double degrees = std::atan2(-t.m12(), t.m11()) * 180 / M_PI;
    // Adding 3600 before the remainder keeps the result in 0 to 3599: -90 degrees gives 2700 and
    // 180 gives 1800.
    return int(std::lround(degrees * 10 + 3600)) % 3600;
}

class MetafileEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating any of them, so the transform and each
    // primitive arrive here unchanged and the engine maps coordinates itself.
    MetafileEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // The extent is written height first, as records list their parameters in reverse. The final
    // SaveDC gives setClip an unclipped state to restore; without it the first RestoreDC would
    // find nothing saved.
    bool begin(QPaintDevice* device) override {
        const int width = device->width(), height = device->height();
        records_.add(Meta::SetWindowOrg, Words() << 0 << 0);
        records_.add(Meta::SetWindowExt, Words() << height << width);
        records_.add(Meta::SetBkMode, Words() << Transparent);
        records_.add(Meta::SetTextAlign, Words() << TextAlignBaseline);
        records_.add(Meta::SetPolyFillMode, Words() << AlternateFill);
        records_.add(Meta::SaveDC);
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Pen, brush and transform changes only mark objects stale, since pen width and font height
    // follow the transform; new objects are made at the next draw. Clips are reduced to their
    // bounding rectangle in device units and written at once, and a clip turned off becomes a null
    // rectangle.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform) transform_ = state.transform();
        if (dirty & DirtyPen) pen_ = state.pen();
        if (dirty & DirtyBrush) brush_ = state.brush();
        if (dirty & (DirtyPen | DirtyBrush | DirtyTransform)) objectsStale_ = true;
        if (dirty & DirtyClipEnabled && !state.isClipEnabled()) setClip(QRectF());
        if (dirty & DirtyClipRegion)
            setClip(state.clipOperation() == Qt::NoClip ? QRectF() : transform_.mapRect(QRectF(state.clipRegion().boundingRect())));
        if (dirty & DirtyClipPath)
            setClip(state.clipOperation() == Qt::NoClip ? QRectF() : transform_.map(state.clipPath()).boundingRect());
    }

    // A triangle gives the count plus six coordinates: 7 parameter words and a 10-word record. The
    // fill mode is rewritten before every filled polygon.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count < 1) return;
        selectObjects();
        if (mode != PolylineMode)
            records_.add(Meta::SetPolyFillMode, Words() << (mode == WindingMode ? WindingFill : AlternateFill));
        Words params;
        params << count;
        for (int i = 0; i < count; ++i) params.point(transform_.map(points[i]));
        records_.add(mode == PolylineMode ? Meta::Polyline : Meta::Polygon, params);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        std::vector<QPointF> real(points, points + count);
        drawPolygon(real.data(), count, mode);
    }

    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QPointF ends[2] = {lines[i].p1(), lines[i].p2()};
            drawPolygon(ends, 2, PolylineMode);
        }
    }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            // A rotated rectangle is no longer axis-aligned, so it is drawn from the first four
            // points of its polygon, which are its corners.
            if (transform_.isRotating()) {
                drawPolygon(QPolygonF(rects[i]).constData(), 4, OddEvenMode);
                continue;
            }
            selectObjects();
            records_.add(Meta::Rectangle, boxWords(transform_.mapRect(rects[i])));
        }
    }

    void drawEllipse(const QRectF& rect) override {
        selectObjects();
        // mapRect gives the bounding box of the mapped rectangle, so the ellipse is always written
        // axis-aligned.
        records_.add(Meta::Ellipse, boxWords(transform_.mapRect(rect)));
    }

    // Pixels take the pen colour directly, so no objects are selected for them.
    void drawPoints(const QPointF* points, int count) override {
        for (int i = 0; i < count; ++i)
            records_.add(Meta::SetPixel, Words().colour(pen_.color()).point(flip(transform_.map(points[i]))));
    }

    void drawPath(const QPainterPath& path) override {
        const bool filled = brush_.style() != Qt::NoBrush;
        // toSubpathPolygons flattens curves. A subpath is filled only when a brush is set and it
        // is closed with at least three points, so a two-point subpath is always a polyline.
        for (const QPolygonF& polygon : path.toSubpathPolygons()) {
            const bool closed = polygon.size() > 2 && polygon.isClosed();
            drawPolygon(polygon.constData(), int(polygon.size()),
                        filled && closed ? (path.fillRule() == Qt::WindingFill ? WindingMode : OddEvenMode)
                                         : PolylineMode);
        }
    }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QByteArray text = ToAnsi(item.text());
        if (text.isEmpty()) return;
        selectObjects();
        selectFont(item.font());
        // textColour_ starts invalid, so the first text always writes its colour and later text
        // writes one only when the pen colour changes.
        if (textColour_ != pen_.color()) {
            textColour_ = pen_.color();
            records_.add(Meta::SetTextColor, Words().colour(textColour_));
        }
        const QPointF p = transform_.map(at);
        Words params;
        // y comes before x, then the byte count and zero options; the point is the baseline start,
        // as begin set baseline alignment.
        params << Coordinate(p.y()) << Coordinate(p.x()) << int(text.size()) << 0;
        records_.add(Meta::ExtTextOut, params.bytes(text));
    }

    // Pictures have no place in the charts this writer serves.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    QByteArray file(const QSize& size) const { return records_.file(size); }

private:
    static Words boxWords(const QRectF& r) {
        return Words() << Coordinate(r.bottom()) << Coordinate(r.right()) << Coordinate(r.top())
                       << Coordinate(r.left());
    }
    // SetPixel takes y before x.
    static QPointF flip(const QPointF& p) { return {p.y(), p.x()}; }

    // A new clip rectangle replaces the old one; the saved state it returns
    // to has the old objects selected, so they are selected again.
    void setClip(const QRectF& clip) {
        // -1 restores the state saved last, by begin or the previous call, and SaveDC saves it
        // again for the next change; a null rectangle stays unclipped.
        records_.add(Meta::RestoreDC, Words() << -1);
        records_.add(Meta::SaveDC);
        if (!clip.isNull()) records_.add(Meta::IntersectClipRect, boxWords(clip));
        for (int slot : {penSlot_, brushSlot_, fontSlot_})
            if (slot >= 0) records_.add(Meta::SelectObject, Words() << slot);
    }

    // Runs only after a pen, brush or transform change, and then makes both a new pen and a new
    // brush. Brushes are written as null or solid, so any pattern becomes its plain colour.
    void selectObjects() {
        if (!objectsStale_) return;
        objectsStale_ = false;
        // ScaleOf is the square root of the determinant, so pen width 1.5 under scale(2, 8)
        // becomes 6; a style of no pen gets width 0.
        const int width = pen_.style() == Qt::NoPen ? 0 : int(std::lround(pen_.widthF() * ScaleOf(transform_)));
        Words pen;
        pen << PenStyleOf(pen_.style()) << width << 0;
        replace(penSlot_, records_.createObject(Meta::CreatePenIndirect, pen.colour(pen_.color())));
        Words brush;
        brush << (brush_.style() == Qt::NoBrush ? BrushNull : BrushSolid);
        brush.colour(brush_.color()) << 0;
        replace(brushSlot_, records_.createObject(Meta::CreateBrushIndirect, brush));
    }

    void selectFont(const QFont& font) {
        // Point sizes convert at 96 per inch, so a 9-point font is 12 units high.
        const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * UnitsPerInch / 72;
        // A negative height asks for the character height rather than the cell height.
        const int height = -int(std::lround(pixels * ScaleOf(transform_)));
        const int escapement = EscapementOf(transform_);
        // The key includes the scaled height and angle, so the same font under a new scale or
        // rotation is made again, while an unchanged one is reused.
        const QString key = font.key() + QString::number(height) + '/' + QString::number(escapement);
        if (key == fontKey_) return;
        fontKey_ = key;
        // The face name field holds 32 bytes, so the name is cut to 31 and ended with a zero byte.
        QByteArray face = ToAnsi(font.family()).left(31);
        face.append('\0');
        Words params;
        params << height << 0 << escapement << escapement << (font.bold() ? 700 : 400)
               << (font.italic() ? 1 : 0) << 0 << 0 << 0;  // italic and underline; strike-out and charset
        replace(fontSlot_, records_.createObject(Meta::CreateFontIndirect, params.bytes(face)));
    }

    // The new object is selected before the old one is deleted, so no object in use is ever
    // deleted.
    void replace(int& slot, int created) {
        records_.add(Meta::SelectObject, Words() << created);
        records_.deleteObject(slot);
        slot = created;
    }

    Records records_;
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    QColor textColour_;
    QString fontKey_;
    bool objectsStale_ = true;
    int penSlot_ = -1, brushSlot_ = -1, fontSlot_ = -1;
};

class MetafileDevice : public QPaintDevice {
public:
    explicit MetafileDevice(const QSize& size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    QByteArray file() const { return engine_.file(size_); }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / (UnitsPerInch * 10);
        case PdmHeightMM: return size_.height() * 254 / (UnitsPerInch * 10);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return UnitsPerInch;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize size_;
    mutable MetafileEngine engine_;
};

}  // namespace

// Sizes below 1 become 1 and sizes above 32767 become 32767, the limit of 16-bit coordinates.
QByteArray WriteMetafile(const QSize& size, const std::function<void(QPainter&)>& draw) {
    const QSize bounded(std::clamp(size.width(), 1, int(SHRT_MAX)), std::clamp(size.height(), 1, int(SHRT_MAX)));
    MetafileDevice device(bounded);
    {
        QPainter painter(&device);
        draw(painter);
    }
    return device.file();
}

}  // namespace fenlor
