// Device-context operations mapped onto a QPainter.

#include "PvQtPainterWrapper.h"

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <algorithm>

namespace {

QColor colorOf(unsigned colorRef)
{
    // COLORREF: red in the low byte; the top byte is not an alpha.
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

QVector<QPoint> pointsOf(const tagPOINT *points, int count)
{
    QVector<QPoint> result;
    if (!points || count <= 0)
        return result;
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(QPoint(points[i].x, points[i].y));
    return result;
}

Qt::PenStyle penStyleOf(int style)
{
    switch (style & 0x0F) {
    case 0:
        return Qt::SolidLine;
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    // Inside frame: the outline lies within the shape, which a cosmetic Qt pen draws solid.
    case 6:
        return Qt::SolidLine;
    case 7:
        return Qt::CustomDashLine;
    // The renderers' "no outline" pen.
    case 8:
        return Qt::NoPen;
    // The unnamed styles go through as Qt numbers.
    default:
        return static_cast<Qt::PenStyle>(style & 0x0F);
    }
}

} // namespace

PvQtPainterWrapper::PvQtPainterWrapper() : PvQtPainterWrapper(nullptr) {}

PvQtPainterWrapper::PvQtPainterWrapper(QPaintDevice *device)
    : m_pDevice(device), m_pPainter(new QPainter), m_pPath(nullptr)
{}

PvQtPainterWrapper::~PvQtPainterWrapper()
{
    m_pDevice = nullptr;
    delete m_pPath;
    delete m_pPainter;
}

void PvQtPainterWrapper::setWrappedDevice(QPaintDevice *device)
{
    m_pDevice = device;
}

QPaintDevice *PvQtPainterWrapper::wrappedDevice() const
{
    return m_pDevice;
}

QPainter *PvQtPainterWrapper::wrappedPainter() const
{
    return m_pPainter;
}

bool PvQtPainterWrapper::beginDraw()
{
    if (!m_pDevice)
        return false;
    // begin() also fails when the painter is already active on the device; only a painter that
    // is still inactive afterwards means the pass cannot draw.
    m_pPainter->begin(m_pDevice);
    if (!m_pPainter->isActive())
        return false;
    m_pPainter->save();
    setDefaultPenAndBrush();
    applyClipRegion();
    return true;
}

bool PvQtPainterWrapper::endDraw()
{
    if (!m_pDevice)
        return false;
    m_pPainter->restore();
    return m_pPainter->end();
}

void PvQtPainterWrapper::save()
{
    m_pPainter->save();
}

void PvQtPainterWrapper::restore()
{
    m_pPainter->restore();
}

void PvQtPainterWrapper::setDefaultPenAndBrush()
{
    m_pPainter->setPen(QPen(QBrush(Qt::black), 0, Qt::SolidLine));
    m_pPainter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
}

void PvQtPainterWrapper::applyClipRegion()
{
    if (m_clipRegion.isEmpty())
        m_pPainter->setClipping(false);
    else
        m_pPainter->setClipRegion(m_clipRegion, Qt::ReplaceClip);
}

void PvQtPainterWrapper::setPen(int style, int width, unsigned color)
{
    QPen pen(penStyleOf(style));
    if (pen.style() == Qt::DashLine || pen.style() == Qt::CustomDashLine)
        pen.setDashPattern({12, 4});
    pen.setWidth(width);
    pen.setColor(colorOf(color));
    m_pPainter->setPen(pen);
}

void PvQtPainterWrapper::setPen(const QPen &pen)
{
    m_pPainter->setPen(pen);
}

QPen PvQtPainterWrapper::getPen() const
{
    return m_pPainter->pen();
}

void PvQtPainterWrapper::setPenColor(unsigned color)
{
    QPen pen = m_pPainter->pen();
    pen.setColor(colorOf(color));
    m_pPainter->setPen(pen);
}

void PvQtPainterWrapper::setBrush(const QBrush &brush)
{
    m_pPainter->setBrush(brush);
}

QBrush PvQtPainterWrapper::getBrush() const
{
    return m_pPainter->brush();
}

void PvQtPainterWrapper::setBrush(int style)
{
    // Anything past the last Qt style would reach the paint engine as an unknown brush kind.
    if (style < Qt::NoBrush || style > Qt::TexturePattern)
        return;
    m_pPainter->setBrush(static_cast<Qt::BrushStyle>(style));
}

void PvQtPainterWrapper::setBrush(unsigned color)
{
    m_pPainter->setBrush(QBrush(colorOf(color), Qt::SolidPattern));
}

void PvQtPainterWrapper::setBkMode(int mode)
{
    // GDI counts from 1 (transparent, opaque); Qt from 0. The renderers also pass 0, which must
    // not become an out-of-range Qt mode.
    m_pPainter->setBackgroundMode(mode == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
}

int PvQtPainterWrapper::getBkMode() const
{
    return static_cast<int>(m_pPainter->backgroundMode());
}

void PvQtPainterWrapper::setBackground(unsigned color)
{
    m_pPainter->setBackground(QBrush(colorOf(color), Qt::SolidPattern));
}

QColor PvQtPainterWrapper::getBkColor() const
{
    return m_pPainter->background().color();
}

void PvQtPainterWrapper::setROP2(int mode)
{
    // The raster engine indexes its blend tables by the mode.
    if (mode < QPainter::CompositionMode_SourceOver || mode > QPainter::RasterOp_NotDestination)
        return;
    m_pPainter->setCompositionMode(static_cast<QPainter::CompositionMode>(mode));
}

int PvQtPainterWrapper::getROP2() const
{
    return static_cast<int>(m_pPainter->compositionMode());
}

void PvQtPainterWrapper::setFontIndirect(const tagLOGFONTW *font)
{
    if (!font || !m_pDevice)
        return;
    const WCHAR *face = font->lfFaceName;
    const int faceLength = static_cast<int>(std::find(face, face + 32, L'\0')
                                            - face); // the name need not be terminated
    QFont qfont(QString::fromWCharArray(face, faceLength));
    qfont.setItalic(font->lfItalic != 0);
    if (font->lfWeight != 0)
        qfont.setWeight(std::clamp(static_cast<int>(font->lfWeight / 10), 0, 99));
    // A negative height is the character height in GDI, 0 the default size.
    const long long height =
            font->lfHeight < 0 ? -static_cast<long long>(font->lfHeight) : font->lfHeight;
    if (height > 0) {
        const double pixels = m_pDevice->depth() * static_cast<double>(height) / 36.0;
        // Qt ignores a size below 1 and would keep its default, far larger than asked for.
        qfont.setPixelSize(static_cast<int>(std::clamp(pixels, 1.0, 1.0e6)));
    }
    if (font->lfPitchAndFamily == 1)
        qfont.setFixedPitch(true);
    m_pPainter->setFont(qfont);
}

void PvQtPainterWrapper::Rotate(double angle, int x, int y)
{
    m_pPainter->translate(x, y);
    m_pPainter->rotate(angle);
}

void PvQtPainterWrapper::setClipRect(const QRect &rect, Qt::ClipOperation operation)
{
    m_pPainter->setClipRect(rect, operation);
}

void PvQtPainterWrapper::setClipRegion(tagPOINT *points, unsigned *counts, unsigned polygonCount)
{
    m_clipRegion = QRegion();
    if (points && counts && polygonCount != 0) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        const tagPOINT *next = points;
        for (unsigned i = 0; i < polygonCount; ++i) {
            QPolygonF polygon;
            for (unsigned k = 0; k < counts[i]; ++k, ++next)
                polygon.append(QPointF(next->x, next->y));
            if (polygon.isEmpty())
                continue;
            path.addPolygon(polygon);
            path.closeSubpath();
        }
        m_clipRegion = QRegion(path.toFillPolygon(QTransform()).toPolygon(), Qt::OddEvenFill);
    }
    if (m_pPainter->isActive())
        applyClipRegion();
}

bool PvQtPainterWrapper::beginPath()
{
    if (!m_pDevice)
        return false;
    if (!m_pPath)
        m_pPath = new QPainterPath;
    return true;
}

bool PvQtPainterWrapper::endPath()
{
    if (!m_pDevice)
        return false;
    delete m_pPath;
    m_pPath = nullptr;
    return true;
}

QPainterPath *PvQtPainterWrapper::getPainterPath() const
{
    return m_pPath;
}

void PvQtPainterWrapper::setPainterPath(QPainterPath *path)
{
    m_pPath = path;
}

void PvQtPainterWrapper::strokeAndFillPath(QPainterPath *path)
{
    if (path)
        m_pPainter->drawPath(*path);
}

void PvQtPainterWrapper::fillPath(QPainterPath path)
{
    m_pPainter->fillPath(path, m_pPainter->brush());
}

void PvQtPainterWrapper::strokePath(QPainterPath path)
{
    m_pPainter->strokePath(path, m_pPainter->pen());
}

void PvQtPainterWrapper::drawPoint(int x, int y)
{
    m_pPainter->drawPoint(x, y);
}

void PvQtPainterWrapper::drawPolyline(const tagPOINT *points, int count)
{
    const QVector<QPoint> polyline = pointsOf(points, count);
    if (polyline.isEmpty())
        return;
    if (m_pPath) {
        // A polyline drawn into a path always comes out closed.
        m_pPath->moveTo(polyline.first());
        for (int i = 1; i < polyline.size(); ++i)
            m_pPath->lineTo(polyline[i]);
        m_pPath->closeSubpath();
        return;
    }
    m_pPainter->drawPolyline(polyline.constData(), polyline.size());
}

void PvQtPainterWrapper::drawPolygon(const tagPOINT *points, int count)
{
    const QVector<QPoint> polygon = pointsOf(points, count);
    if (!polygon.isEmpty())
        m_pPainter->drawPolygon(polygon.constData(), polygon.size(), Qt::OddEvenFill);
}

void PvQtPainterWrapper::drawText(int x, int y, const wchar_t *text, int length)
{
    if (!text || length == 0)
        return;
    m_pPainter->drawText(x, y, QString::fromWCharArray(text, length < 0 ? -1 : length));
}

void PvQtPainterWrapper::drawAlphaRect(const CRect &rect, unsigned color, int alpha)
{
    QColor fill = colorOf(color);
    fill.setAlpha(std::clamp(alpha, 0, 255));
    m_pPainter->setBrush(QBrush(fill, Qt::SolidPattern));
    // The corners swap when left > right, top and bottom travelling with them; the rectangle is
    // then spanned by those corners, both inclusive.
    const QPoint first(rect.left, rect.top);
    const QPoint second(rect.right, rect.bottom);
    const QPoint a = rect.left > rect.right ? second : first;
    const QPoint b = rect.left > rect.right ? first : second;
    m_pPainter->drawRect(
            QRect(QPoint(a.x(), std::min(a.y(), b.y())), QPoint(b.x(), std::max(a.y(), b.y()))));
}

void PvQtPainterWrapper::drawImage(QRect &target, QImage &image)
{
    m_pPainter->drawImage(QRect(target.topLeft(), target.size()), image, image.rect(),
                          Qt::AutoColor);
}

void PvQtPainterWrapper::fillRect(const QRect &rect, Qt::GlobalColor color)
{
    m_pPainter->fillRect(rect, color);
}
