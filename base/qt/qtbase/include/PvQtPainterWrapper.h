// A device-context style drawing interface over one QPainter.
#pragma once

#include "PvQtBaseExport.h"
#include "PvWin32Types.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QRegion>

class QImage;
class QPaintDevice;
class QPainter;

// The Win32 records the drawing code hands to the wrapper. PvWin32Types.h knows the point as
// POINT; the guards let a later owner define these once.
#ifndef PV_WIN32_TAGPOINT_DEFINED
#define PV_WIN32_TAGPOINT_DEFINED
typedef POINT tagPOINT;
#endif

#ifndef PV_WIN32_CRECT_DEFINED
#define PV_WIN32_CRECT_DEFINED

/// A Win32-style rectangle of four 32-bit edges.
struct CRect
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
#endif

/// Device-context operations (pens of a style, width and COLORREF, solid brushes, ROP2 modes,
/// logical fonts, polygon clip regions, paths) mapped onto one QPainter that paints on a
/// QPaintDevice. The device is not owned; the painter and the open path are.
/// Every COLORREF holds red in its low byte and always becomes an opaque colour.
class PVQTBASE_EXPORT PvQtPainterWrapper
{
public:
    PvQtPainterWrapper();
    explicit PvQtPainterWrapper(QPaintDevice *device);
    ~PvQtPainterWrapper();

    PvQtPainterWrapper(const PvQtPainterWrapper &) = delete;
    PvQtPainterWrapper &operator=(const PvQtPainterWrapper &) = delete;

    /// Change the device only while no drawing pass is running.
    void setWrappedDevice(QPaintDevice *device);
    QPaintDevice *wrappedDevice() const;
    QPainter *wrappedPainter() const;

    /// Begins the painter on the device, saves its state, sets the default pen (solid black,
    /// cosmetic) and brush (solid black) and applies the clip region. False without a device or
    /// when the painter could not begin on it.
    bool beginDraw();
    /// Restores the state saved by beginDraw and ends the painter; false without a device or
    /// when ending fails.
    bool endDraw();
    void save();
    void restore();

    /// A GDI pen: style (low four bits), width (0 = cosmetic) and COLORREF.
    void setPen(int style, int width, unsigned color);
    void setPen(const QPen &pen);
    QPen getPen() const;
    void setPenColor(unsigned color);

    void setBrush(const QBrush &brush);
    QBrush getBrush() const;
    /// A black brush of the given Qt brush style; a value that is no Qt brush style is ignored.
    /// A plain int literal picks this overload: pass a COLORREF as unsigned.
    void setBrush(int style);
    /// A solid brush of the COLORREF.
    void setBrush(unsigned color);

    /// 2 (opaque) paints backgrounds; 1 (transparent) and every other value leave them unpainted.
    void setBkMode(int mode);
    /// Qt's background mode: 0 transparent, 1 opaque.
    int getBkMode() const;
    void setBackground(unsigned color);
    QColor getBkColor() const;
    /// A QPainter::CompositionMode value (0 source-over, 26 XOR); others are ignored.
    void setROP2(int mode);
    int getROP2() const;
    /// Applies the face name, italic, weight, height and fixed pitch of `font`.
    void setFontIndirect(const tagLOGFONTW *font);
    /// Translates by (x, y), then rotates by `angle` degrees; only restore() undoes it.
    void Rotate(double angle, int x, int y);

    /// Sets the painter's clip; the wrapper's clip region stays as it is.
    void setClipRect(const QRect &rect, Qt::ClipOperation operation);
    /// The odd-even union of `polygonCount` polygons, `counts[i]` points each, taken in order from
    /// `points`; no points or no polygons switch clipping off. Applied at once to an active
    /// painter, otherwise at the next beginDraw.
    void setClipRegion(tagPOINT *points, unsigned *counts, unsigned polygonCount);

    /// Opens an empty path (true when one is open already); false without a device.
    bool beginPath();
    /// Destroys the open path; false without a device.
    bool endPath();
    QPainterPath *getPainterPath() const;
    /// The wrapper owns `path` from now on; a path open before is left to the caller.
    void setPainterPath(QPainterPath *path);
    void strokeAndFillPath(QPainterPath *path);
    void fillPath(QPainterPath path);
    void strokePath(QPainterPath path);

    void drawPoint(int x, int y);
    /// With an open path the points become a closed subpath of it; otherwise an open polyline.
    void drawPolyline(const tagPOINT *points, int count);
    /// Odd-even fill.
    void drawPolygon(const tagPOINT *points, int count);
    /// `length` UTF-32 characters (a negative length: up to the NUL) with the baseline at (x, y).
    void drawText(int x, int y, const wchar_t *text, int length);
    /// A rectangle of inclusive corners in the current pen, filled with the COLORREF at `alpha`
    /// (0 to 255); the brush stays that colour.
    void drawAlphaRect(const CRect &rect, unsigned color, int alpha);
    /// The whole image scaled into `target`.
    void drawImage(QRect &target, QImage &image);
    void fillRect(const QRect &rect, Qt::GlobalColor color);

protected:
    void setDefaultPenAndBrush();

private:
    void applyClipRegion();

    QPaintDevice *m_pDevice;
    QPainter *m_pPainter;
    QPainterPath *m_pPath;
    QRegion m_clipRegion;
};
