/*
 * Puts one set of put, get and count calls over two filer types, so that code templated on the
 * channel can file the same field sequence through either. The calls forward to the filer and hand
 * back its status unchanged, which leaves error checks to the caller. The two classes share no
 * base and match by member names alone, so a call that shared code needs must exist in both. They
 * differ in the reserved double, which DwgChannel settles from the drawing version when
 * constructed, and in where the remaining count comes from.
 */
#pragma once

// The channels of the binary field sequences: the DWG filer and the abstract geometry filer.

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtGeFiler.h"
#include "PvGeBinaryFields.h"

namespace PvGeBinaryFields {

/// Values through a DWG filer; 3D arcs carry the reserved double from version code 30 on.
class DwgChannel
{
public:
    explicit DwgChannel(KtDbDwgFiler *filer) : m_filer(filer)
    {
        // Both start at the current values because the status of dwgVersion is dropped: if the
        // call leaves them alone, the test below works on kDwgCurrent.
        KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
        KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
        (void)filer->dwgVersion(version, release);
        // Fixed for the life of the channel: code 30 gives true, 29 gives false. Writer and reader
        // must agree on it, or the fields after an arc shift by one double.
        m_reserved = static_cast<int>(version) >= 30;
    }

    bool reservedDouble() const { return m_reserved; }

    long long itemsLeft() const { return KtDbDwgFilerUtil::valuesLeft(m_filer); }

    Tavo::ErrorStatus putInt(int v) { return m_filer->writeInt32(v); }

    Tavo::ErrorStatus getInt(int *v) { return m_filer->readInt32(v); }

    Tavo::ErrorStatus putDouble(double v) { return m_filer->writeDouble(v); }

    Tavo::ErrorStatus getDouble(double *v) { return m_filer->readDouble(v); }

    Tavo::ErrorStatus putBoolean(bool v) { return m_filer->writeBoolean(v); }

    Tavo::ErrorStatus getBoolean(bool *v) { return m_filer->readBoolean(v); }

    // Separate from putBoolean because the filer has two calls; a field put with one is to be read
    // with its namesake.
    Tavo::ErrorStatus putBool(bool v) { return m_filer->writeBool(v); }

    Tavo::ErrorStatus getBool(bool *v) { return m_filer->readBool(v); }

    Tavo::ErrorStatus putPoint2d(const KtGePoint2d &v) { return m_filer->writePoint2d(v); }

    Tavo::ErrorStatus getPoint2d(KtGePoint2d *v) { return m_filer->readPoint2d(v); }

    Tavo::ErrorStatus putPoint3d(const KtGePoint3d &v) { return m_filer->writePoint3d(v); }

    Tavo::ErrorStatus getPoint3d(KtGePoint3d *v) { return m_filer->readPoint3d(v); }

    Tavo::ErrorStatus putVector2d(const KtGeVector2d &v) { return m_filer->writeVector2d(v); }

    Tavo::ErrorStatus getVector2d(KtGeVector2d *v) { return m_filer->readVector2d(v); }

    Tavo::ErrorStatus putVector3d(const KtGeVector3d &v) { return m_filer->writeVector3d(v); }

    Tavo::ErrorStatus getVector3d(KtGeVector3d *v) { return m_filer->readVector3d(v); }

private:
    // Not owned. The constructor already calls through it, so it must be non-null from the start
    // and outlive the channel.
    KtDbDwgFiler *m_filer;
    bool m_reserved = false;
};

/// Values through the abstract geometry filer; no reserved double.
class GenericChannel
{
public:
    explicit GenericChannel(KtGeFiler *filer) : m_filer(filer) {}

    bool reservedDouble() const { return false; }

    long long itemsLeft() const { return m_filer->itemsLeft(); }

    Tavo::ErrorStatus putInt(int v) { return m_filer->writeLong(v); }

    // The int pointer reaches readLong unconverted, so "long" in the filer's name stands for an
    // int here.
    Tavo::ErrorStatus getInt(int *v) { return m_filer->readLong(v); }

    Tavo::ErrorStatus putDouble(double v) { return m_filer->writeDouble(v); }

    Tavo::ErrorStatus getDouble(double *v) { return m_filer->readDouble(v); }

    Tavo::ErrorStatus putBoolean(bool v) { return m_filer->writeBoolean(v); }

    Tavo::ErrorStatus getBoolean(bool *v) { return m_filer->readBoolean(v); }

    Tavo::ErrorStatus putBool(bool v) { return m_filer->writeBool(v); }

    Tavo::ErrorStatus getBool(bool *v) { return m_filer->readBool(v); }

    Tavo::ErrorStatus putPoint2d(const KtGePoint2d &v) { return m_filer->writePoint2d(v); }

    Tavo::ErrorStatus getPoint2d(KtGePoint2d *v) { return m_filer->readPoint2d(v); }

    Tavo::ErrorStatus putPoint3d(const KtGePoint3d &v) { return m_filer->writePoint3d(v); }

    Tavo::ErrorStatus getPoint3d(KtGePoint3d *v) { return m_filer->readPoint3d(v); }

    Tavo::ErrorStatus putVector2d(const KtGeVector2d &v) { return m_filer->writeVector2d(v); }

    Tavo::ErrorStatus getVector2d(KtGeVector2d *v) { return m_filer->readVector2d(v); }

    Tavo::ErrorStatus putVector3d(const KtGeVector3d &v) { return m_filer->writeVector3d(v); }

    Tavo::ErrorStatus getVector3d(KtGeVector3d *v) { return m_filer->readVector3d(v); }

private:
    KtGeFiler *m_filer;
};

} // namespace PvGeBinaryFields
