// A jig that draws a lightweight polyline of straight segments.
#pragma once

#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"

#include "UdEdJig.h"

class KtDbDatabase;
class KtDbEntity;
class KtDbPolyline;

/// Draws a polyline of straight segments from a first point, with the keywords Close and Undo.
/// The polyline is made by the constructor and is not deleted with the jig: whoever takes it
/// through pline() owns it.
class PVBICMDSEX_API_CXX UdEdLineOnlyPolylineJig : public UdEdJig
{
public:
    /// A new polyline with the defaults of db, closed when closed is set.
    UdEdLineOnlyPolylineJig(KtDbDatabase *db, bool closed);
    ~UdEdLineOnlyPolylineJig() override;

    /// Asks for the first point; the status of the request (0 with a point).
    int acquireFirstPoint();
    /// Takes point as the first point without asking; 0.
    int supplyFirstPoint(const KtGePoint3d &point);
    /// Drags the next points until Enter (-1), Close (the status of the keyword fetch) or Esc
    /// (kDragCancelled). The flag is not used.
    int dragIt(bool flag);

    KtDbPolyline *pline() const { return m_pline; }

    DragStatus sampler() override;
    bool update() override;
    KtDbEntity *entity() const override;

    bool isReadyKtEdJig() const override { return true; }

private:
    KtDbPolyline *m_pline = nullptr;
    KtGePoint3d m_firstPoint;
    KtGePoint3d m_currentPoint;
};
