/*
 * Provides the default answers of the KtGeFiler base and two links that sit between geometry
 * filing and a database filer. The DWG link passes each value operation to the filer it holds and
 * returns that filer's status unchanged. The DXF link refuses the same operations with
 * eNotApplicable. The base answers describe a filer with no database filer behind it and an
 * unknown amount of data left.
 */
#include "KtGeFiler.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "PvGeBinaryFields.h"

KtGeFiler::~KtGeFiler() = default;

// KtGeFileIO asks this when the DWG version is requested. A filer that keeps this null answer gets
// eInvalidInput there.
KtDbDwgFiler *KtGeFiler::dwgFiler() const
{
    return nullptr;
}

// Counterpart of dwgFiler() for the DXF version, with the same outcome for a null answer.
KtDbDxfFiler *KtGeFiler::dxfFiler() const
{
    return nullptr;
}

long long KtGeFiler::itemsLeft() const
{
    // A negative number stands for "not known". The count checks in PvGeBinaryFields read it that
    // way, while 0 would mean that no item is left and would refuse every count above zero.
    return -1;
}

Tavo::ErrorStatus KtGeDwgFilerLink::readBoolean(bool *value)
{
    return m_filer->readBoolean(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::writeBoolean(bool value)
{
    return m_filer->writeBoolean(value);
}

// Bool and Boolean are separate filer operations and stay apart here. A value written with one has
// to be read with the same one, as the NURBS and interval sequences do.
Tavo::ErrorStatus KtGeDwgFilerLink::readBool(bool *value)
{
    return m_filer->readBool(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::writeBool(bool value)
{
    return m_filer->writeBool(value);
}

// "Long" is a 32-bit value in this interface, so it maps to the filer's Int32 operation.
Tavo::ErrorStatus KtGeDwgFilerLink::readLong(int *value)
{
    return m_filer->readInt32(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::writeLong(int value)
{
    return m_filer->writeInt32(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::readUInt8(unsigned char *value)
{
    return m_filer->readUInt8(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::writeUInt8(unsigned char value)
{
    return m_filer->writeUInt8(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::readDouble(double *value)
{
    return m_filer->readDouble(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::writeDouble(double value)
{
    return m_filer->writeDouble(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::readPoint2d(KtGePoint2d *value)
{
    return m_filer->readPoint2d(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::writePoint2d(const KtGePoint2d &value)
{
    return m_filer->writePoint2d(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::readPoint3d(KtGePoint3d *value)
{
    return m_filer->readPoint3d(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::writePoint3d(const KtGePoint3d &value)
{
    return m_filer->writePoint3d(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::readVector2d(KtGeVector2d *value)
{
    return m_filer->readVector2d(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::writeVector2d(const KtGeVector2d &value)
{
    return m_filer->writeVector2d(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::readVector3d(KtGeVector3d *value)
{
    return m_filer->readVector3d(value);
}

Tavo::ErrorStatus KtGeDwgFilerLink::writeVector3d(const KtGeVector3d &value)
{
    return m_filer->writeVector3d(value);
}

// The figure limits the counts that a block read accepts, so it must describe what is still unread
// at the moment of the call.
long long KtGeDwgFilerLink::itemsLeft() const
{
    return KtDbDwgFilerUtil::valuesLeft(m_filer);
}

// DXF values need a group code, which these operations do not carry.
#define KTGE_DXF_LINK_REFUSE(NAME, ARG)                                                            \
    Tavo::ErrorStatus KtGeDxfFilerLink::NAME(ARG)                                                  \
    {                                                                                              \
        return Tavo::eNotApplicable;                                                               \
    }
// These return before the argument is used, so a read leaves its target unchanged. The DXF form of
// KtGeFileIO does not depend on them: it takes the filer from dxfFiler() and files through
// KtGeDxfIO.
KTGE_DXF_LINK_REFUSE(readBoolean, bool *)
KTGE_DXF_LINK_REFUSE(writeBoolean, bool)
KTGE_DXF_LINK_REFUSE(readBool, bool *)
KTGE_DXF_LINK_REFUSE(writeBool, bool)
KTGE_DXF_LINK_REFUSE(readLong, int *)
KTGE_DXF_LINK_REFUSE(writeLong, int)
KTGE_DXF_LINK_REFUSE(readUInt8, unsigned char *)
KTGE_DXF_LINK_REFUSE(writeUInt8, unsigned char)
KTGE_DXF_LINK_REFUSE(readDouble, double *)
KTGE_DXF_LINK_REFUSE(writeDouble, double)
KTGE_DXF_LINK_REFUSE(readPoint2d, KtGePoint2d *)
KTGE_DXF_LINK_REFUSE(writePoint2d, const KtGePoint2d &)
KTGE_DXF_LINK_REFUSE(readPoint3d, KtGePoint3d *)
KTGE_DXF_LINK_REFUSE(writePoint3d, const KtGePoint3d &)
KTGE_DXF_LINK_REFUSE(readVector2d, KtGeVector2d *)
KTGE_DXF_LINK_REFUSE(writeVector2d, const KtGeVector2d &)
KTGE_DXF_LINK_REFUSE(readVector3d, KtGeVector3d *)
KTGE_DXF_LINK_REFUSE(writeVector3d, const KtGeVector3d &)
#undef KTGE_DXF_LINK_REFUSE
