// The parameters of a view as one record: its camera and, when asked for, its viewport's UCS.
#pragma once

#include "KtDbDwgFiler.h"
#include "KtDbUCSInfo.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "TavoErrorStatus.h"

#include <cmath>

/// The camera of a view (up vector, DCS origin, target, position, lens length, field height,
/// render mode) and optionally the UCS of its application viewport, as the view's undo records
/// and its saved-view history keep them. A plain value; the default record is the world UCS, no
/// camera, field height 1 and no UCS.
///
/// The filing is defined here so that the application's undo handlers, which reach the graphics
/// module only through its interfaces, read and write the very same form.
class TavoViewParam
{
public:
    /// The viewport's UCS; applied only when m_hasUcs is set.
    KtDbUCSInfo m_ucs;
    /// Normalised.
    KtGeVector3d m_upVector{0.0, 0.0, 0.0};
    KtGePoint3d m_dcsOrigin;
    KtGePoint3d m_target;
    KtGePoint3d m_position;
    double m_lensLength = 0.0;
    double m_fieldHeight = 1.0;
    int m_renderMode = 0;
    /// Always 0; kept in the form for its readers.
    short m_reserved = 0;
    bool m_hasUcs = false;

    /// Whether a view can take the record's camera: finite points and lengths, the position
    /// away from the target, a field height above zero and an up vector that is neither zero
    /// nor within a millionth of a radian of the direction of view. A damaged record fails it
    /// and is not applied.
    bool hasUsableCamera() const
    {
        const double values[] = {m_upVector.x,  m_upVector.y,  m_upVector.z, m_dcsOrigin.x,
                                 m_dcsOrigin.y, m_dcsOrigin.z, m_target.x,   m_target.y,
                                 m_target.z,    m_position.x,  m_position.y, m_position.z,
                                 m_lensLength,  m_fieldHeight};
        for (double value : values)
            if (!std::isfinite(value))
                return false;
        const KtGeVector3d direction = m_position - m_target;
        if (!(m_fieldHeight > 0.0) || direction.isZeroLength() || m_upVector.isZeroLength())
            return false;
        // The up vector must stand clearly across the direction of view, or the view's x axis
        // (their cross product) has no direction to speak of.
        const KtGeVector3d across = m_upVector.normal().crossProduct(direction.normal());
        return across.length() >= 1e-6;
    }

    /// Writes up vector, DCS origin, target, position, lens length, field height, render mode,
    /// the reserved 0 and the UCS flag one after the other, then the UCS when the flag is set and
    /// the filer is still sound. The filer's status when it failed or without UCS, else the
    /// UCS's (eNullPtr for a null filer).
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const
    {
        if (!filer)
            return Tavo::eNullPtr;
        (void)filer->writeVector3d(m_upVector);
        (void)filer->writePoint3d(m_dcsOrigin);
        (void)filer->writePoint3d(m_target);
        (void)filer->writePoint3d(m_position);
        (void)filer->writeDouble(m_lensLength);
        (void)filer->writeDouble(m_fieldHeight);
        (void)filer->writeInt32(m_renderMode);
        (void)filer->writeInt16(m_reserved);
        (void)filer->writeBool(m_hasUcs);
        const Tavo::ErrorStatus es = filer->filerStatus();
        if (es != Tavo::eOk || !m_hasUcs)
            return es;
        return m_ucs.dwgBackup(filer);
    }

    /// Reads what dwgOut writes, with the same result. On failure the fields read so far stay
    /// in the record: a caller applies the record only on eOk.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer)
    {
        if (!filer)
            return Tavo::eNullPtr;
        (void)filer->readVector3d(&m_upVector);
        (void)filer->readPoint3d(&m_dcsOrigin);
        (void)filer->readPoint3d(&m_target);
        (void)filer->readPoint3d(&m_position);
        (void)filer->readDouble(&m_lensLength);
        (void)filer->readDouble(&m_fieldHeight);
        (void)filer->readInt32(&m_renderMode);
        (void)filer->readInt16(&m_reserved);
        (void)filer->readBool(&m_hasUcs);
        const Tavo::ErrorStatus es = filer->filerStatus();
        if (es != Tavo::eOk || !m_hasUcs)
            return es;
        return m_ucs.dwgRestore(filer);
    }
};
