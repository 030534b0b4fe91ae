// The leader's DWG record and DXF groups, and what it does around saving to and loading from
// older versions.

#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTake.h"
#include "KtDbDimVarAccess.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbFcf.h"
#include "KtDbLeader.h"
#include "KtDbLeaderImp.h"
#include "KtDbMText.h"
#include "KtDbObjectContextData.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDmUtil.h"
#include "KtGePlane.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoResBuf.h"

#include <algorithm>

namespace {

/// Room a vertex count may reserve ahead of the vertices (DXF 76, a DWG count whose filer cannot
/// tell what is left); the vertices themselves may bring more.
constexpr int kLeaderDxfReserveLimit = 4096;

/// A vertex count of a DWG record: refused when negative or beyond what the record has left
/// (three values a vertex).
bool leaderCountFits(const KtDbDwgFiler *filer, int count)
{
    if (count < 0)
        return false;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return left < 0 || static_cast<long long>(count) * 3 <= left;
}

/// The filer's version number as the record's conditions test it.
int leaderVersion(const KtDbDwgFiler *filer)
{
    return KtDbImpObject::filerVersion(filer);
}

} // namespace

// ---- per-scale data ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLeaderObjectContextDataImp::dwgInContextData(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgInContextData(filer);
    if (es != Tavo::eOk)
        return es;
    short count = 0;
    (void)filer->readInt16(&count);
    m_vertices.setLogicalLength(0);
    if (count > 0) {
        if (!leaderCountFits(filer, count))
            return Tavo::eInvalidInput;
        m_vertices.setPhysicalLength(count);
        for (int i = 0; i < count; ++i) {
            KtGePoint3d point;
            (void)filer->readPoint3d(&point);
            m_vertices.append(point);
        }
    }
    (void)filer->readVector3d(&m_horizontalDirection);
    (void)filer->readBool(&m_hookDirection);
    (void)filer->readVector3d(&m_blockOffset);
    (void)filer->readVector3d(&m_annotationOffset);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLeaderObjectContextDataImp::dwgOutContextData(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgOutContextData(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(static_cast<short>(m_vertices.length()));
    for (int i = 0; i < m_vertices.length(); ++i)
        (void)filer->writePoint3d(m_vertices[i]);
    (void)filer->writeVector3d(m_horizontalDirection);
    (void)filer->writeBool(m_hookDirection);
    (void)filer->writeVector3d(m_blockOffset);
    (void)filer->writeVector3d(m_annotationOffset);
    return filer->filerStatus();
}

// ---- DWG --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLeaderImp::dwgInFields(KtDbDwgFiler *filer)
{
    if (!isNewObject())
        (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = leaderVersion(filer);
    bool reserved = false;
    (void)filer->readBool(&reserved);
    short value = 0;
    (void)filer->readInt16(&value);
    m_annotationType = static_cast<std::uint8_t>(value & 0xFF);
    (void)filer->readInt16(&value);
    m_splined = value != 0;
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!leaderCountFits(filer, count))
        return Tavo::eInvalidInput;
    KtArray<KtGePoint3d> &vertices = m_context.m_vertices;
    vertices.setLogicalLength(0);
    vertices.setPhysicalLength(std::max(std::min(count, kLeaderDxfReserveLimit), 1));
    for (int i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
        KtGePoint3d point;
        (void)filer->readPoint3d(&point);
        vertices.append(point);
    }
    (void)filer->readPoint3d(&m_planeOrigin);
    (void)PvDbDwgFilerHelper::readR13Extrusion(filer, m_normal);
    (void)filer->readVector3d(&m_context.m_horizontalDirection);
    (void)filer->readVector3d(&m_context.m_blockOffset);
    if (version >= 20)
        (void)filer->readVector3d(&m_context.m_annotationOffset);
    double ignored = 0.0;
    if (version <= 21)
        (void)filer->readDouble(&ignored);
    if (version < 28 || filer->filerType() != KtDb::kFileFiler) {
        (void)filer->readDouble(&m_annoHeight);
        (void)filer->readDouble(&m_annoWidth);
    }
    (void)filer->readBool(&m_context.m_hookDirection);
    (void)filer->readBool(&m_arrowHead);
    (void)filer->readInt16(&value);
    if (version <= 21) {
        (void)filer->readDouble(&ignored);
        (void)filer->readBool(&reserved);
        (void)filer->readBool(&reserved);
        (void)filer->readInt16(&value);
        (void)filer->readInt16(&m_byBlockColor);
    }
    (void)filer->readBool(&reserved);
    (void)filer->readBool(&reserved);
    KtDbHardPointerId id;
    (void)filer->readHardPointerId(&id);
    m_annotationId = id;
    (void)filer->readHardPointerId(&id);
    m_dimStyleId = id;
    updateHookLine();
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = leaderVersion(filer);
    const KtArray<KtGePoint3d> &vertices = m_context.m_vertices;
    (void)filer->writeBool(false);
    (void)filer->writeInt16(m_annotationType);
    (void)filer->writeInt16(m_splined ? 1 : 0);
    (void)filer->writeInt32(vertices.length());
    for (int i = 0; i < vertices.length(); ++i)
        (void)filer->writePoint3d(vertices[i]);
    (void)filer->writePoint3d(m_planeOrigin);
    (void)PvDbDwgFilerHelper::writeR13Extrusion(filer, m_normal);
    (void)filer->writeVector3d(m_context.m_horizontalDirection);
    (void)filer->writeVector3d(m_context.m_blockOffset);
    if (version >= 20)
        (void)filer->writeVector3d(m_context.m_annotationOffset);
    // The gap and arrow size go out as the leader draws them: a DIMSCALE of zero, which an
    // annotative style holds, scales by 1, not to nothing.
    if (version <= 21)
        (void)filer->writeDouble(dimgap() * actualScale());
    if (version < 28 || filer->filerType() != KtDb::kFileFiler) {
        (void)filer->writeDouble(m_annoHeight);
        (void)filer->writeDouble(m_annoWidth);
    }
    (void)filer->writeBool(m_context.m_hookDirection);
    (void)filer->writeBool(m_arrowHead);
    short arrowType = 0;
    if (!dimldrblk().isNull())
        arrowType = version < 20 ? 4 : 8;
    (void)filer->writeInt16(arrowType);
    if (version <= 21) {
        (void)filer->writeDouble(dimasz() * actualScale());
        (void)filer->writeBool(false);
        (void)filer->writeBool(false);
        (void)filer->writeInt16(0);
        (void)filer->writeInt16(m_byBlockColor == -1 ? static_cast<short>(colorIndex())
                                                     : m_byBlockColor);
    }
    (void)filer->writeBool(false);
    (void)filer->writeBool(false);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_annotationId));
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_dimStyleId));
    return Tavo::eOk;
}

// ---- DXF --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLeaderImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(KtDbLeader::desc()->name()))
        return Tavo::eOk;
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    KtArray<KtGePoint3d> &vertices = m_context.m_vertices;
    vertices.setLogicalLength(0);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 3:
            ktdbTakeDimStyleNamed(filer->database(), rb.resval.rstring, m_dimStyleId);
            break;
        case 10:
            vertices.append(
                    KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
            break;
        case 40:
            m_annoHeight = rb.resval.rreal;
            break;
        case 41:
            m_annoWidth = rb.resval.rreal;
            break;
        case 71:
            m_arrowHead = rb.resval.rint != 0;
            break;
        case 72:
            m_splined = rb.resval.rint != 0;
            break;
        case 73:
            m_annotationType = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 74:
            m_context.m_hookDirection = rb.resval.rint != 0;
            break;
        case 75:
            m_hookLine = rb.resval.rint != 0;
            break;
        case 76:
            // Only room: the 10 groups that follow are the vertices, however many there are.
            if (rb.resval.rint > vertices.length())
                vertices.setPhysicalLength(
                        std::min(static_cast<int>(rb.resval.rint), kLeaderDxfReserveLimit));
            break;
        case 77:
            m_byBlockColor = rb.resval.rint;
            break;
        case 210:
            m_normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 211:
            m_context.m_horizontalDirection.set(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                                rb.resval.rpoint[2]);
            break;
        case 212:
            m_context.m_blockOffset.set(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                        rb.resval.rpoint[2]);
            break;
        case 213:
            m_context.m_annotationOffset.set(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                             rb.resval.rpoint[2]);
            break;
        case 340: {
            KtDbObjectId id;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            if (bag)
                setAnnotation(m_context, id);
            else
                m_annotationId = id;
            break;
        }
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    if (vertices.isEmpty())
        return Tavo::eDegenerateGeometry;
    // The point before the last is the hook's knee that output adds.
    if (vertices.length() > 2 && m_hookLine)
        vertices.removeAt(vertices.length() - 2);
    if (m_normal.isZeroLength())
        m_normal = KtGeVector3d::kZAxis;
    m_normal.normalize();
    m_planeOrigin = vertices[0];
    const KtGePlane plane(m_planeOrigin, m_normal);
    for (int i = 0; i < vertices.length(); ++i)
        vertices[i] = vertices[i].orthoProject(plane);
    markGraphicsModified();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLeaderImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const bool defaults = filer->includesDefaultValues();
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    const bool always = defaults || bag;
    (void)filer->writeString(100, KtDbLeader::desc()->name());
    if (!m_dimStyleId.isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_dimStyleId, KtDb::kForRead) == Tavo::eOk) {
            const wchar_t *name = nullptr;
            if (const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object)) {
                if (record->getName(name) == Tavo::eOk && name)
                    (void)filer->writeString(3, name);
            }
            (void)object->close();
        }
    }
    if (!m_arrowHead || always)
        (void)filer->writeInt16(71, m_arrowHead ? 1 : 0);
    if (m_splined || always)
        (void)filer->writeInt16(72, m_splined ? 1 : 0);
    if (m_annotationType != kNoAnnotation || always)
        (void)filer->writeInt16(73, m_annotationType);
    if (!m_context.m_hookDirection || always)
        (void)filer->writeInt16(74, m_context.m_hookDirection ? 1 : 0);
    if (m_hookLine || always)
        (void)filer->writeInt16(75, m_hookLine ? 1 : 0);
    double height = m_annoHeight;
    double width = m_annoWidth;
    if (!m_annotationId.isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_annotationId, KtDb::kForRead) == Tavo::eOk) {
            if (const KtDbMText *mtext = KtDbMText::cast(object)) {
                height = mtext->actualHeight();
                width = mtext->actualWidth();
            }
            (void)object->close();
        }
    }
    if (height != 0.0 || always)
        (void)filer->writeDouble(40, height);
    if (width != 0.0 || always)
        (void)filer->writeDouble(41, width);
    const KtArray<KtGePoint3d> &vertices = m_context.m_vertices;
    const bool knee = m_hookLine && !vertices.isEmpty();
    (void)filer->writeInt16(76, static_cast<short>(vertices.length() + (knee ? 1 : 0)));
    for (int i = 0; i < vertices.length(); ++i) {
        if (knee && i == vertices.length() - 1) {
            const double k = m_context.m_hookDirection ? 1.0 : -1.0;
            (void)filer->writePoint3d(10,
                                      vertices[i] + k * dimasz() * m_context.m_horizontalDirection);
        }
        (void)filer->writePoint3d(10, vertices[i]);
    }
    if (m_byBlockColor != -1 && dimclrd().isByBlock())
        (void)filer->writeInt16(77, m_byBlockColor);
    if (!m_annotationId.isNull() || always)
        (void)filer->writeObjectId(340, m_annotationId);
    if (!m_context.m_horizontalDirection.isEqualTo(KtGeVector3d::kXAxis) || always)
        (void)filer->writeVector3d(211, m_context.m_horizontalDirection);
    if (!m_normal.isEqualTo(KtGeVector3d::kZAxis) || always)
        (void)filer->writeVector3d(210, m_normal);
    if (!m_context.m_blockOffset.isZeroLength() || always)
        (void)filer->writeVector3d(212, m_context.m_blockOffset);
    if (!m_context.m_annotationOffset.isZeroLength() || always)
        (void)filer->writeVector3d(213, m_context.m_annotationOffset);
    return filer->filerStatus();
}

// ---- older versions ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLeaderImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                  KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                  bool &exchangeXData)
{
    KtDbObject *leader = facade();
    if (isAnnotative()) {
        if (KtDbObjectContextPE *pe = KtDbObjectContextPE::getObjectContextPE(leader)) {
            if (KtDbObjectContextData *data =
                        pe->getDefaultContextData(leader, L"ACDB_ANNOTATIONSCALES"))
                (void)data->copyFrom(leader);
        }
    }
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>::decomposeForSave(
            version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    const int number = static_cast<int>(version);
    if (number <= 18) {
        if (KtDbEntity *entity = KtDbEntity::cast(leader))
            (void)KtDbEntityImp::BreakToBlock(entity, version, true);
        return Tavo::eOk;
    }
    if (number <= 21) {
        const KtString name = KtDmUtil::arrowName(dimldrblk());
        resbuf *item = ktutBuildList(1000, name.kwszPtr(), RB_NONE);
        if (item && !setDimVar(leader, dimsah() ? 6 : 5, item))
            (void)ktutRelRb(item);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::composeForLoad(KtDbObject *object, int fileType,
                                                KtDb::KtDbDwgVersion version)
{
    (void)KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>::composeForLoad(object, fileType, version);
    KtDbObject *leader = facade();
    if (static_cast<int>(version) <= 21) {
        if (resbuf *override341 = getVarFromDbDimention(leader, 341)) {
            (void)ktutRelRb(override341);
            if (resbuf *name = getVarFromDbDimention(leader, dimsah() ? 6 : 5)) {
                // A block that is no built-in arrowhead is saved without a name: the leader
                // keeps the block its DIMLDRBLK names rather than losing it.
                KtDbObjectId id;
                if (name->resval.rstring
                    && KtDmUtil::getArrowId(name->resval.rstring, id, database()) == Tavo::eOk
                    && !id.isNull())
                    (void)setDimldrblk(id);
                (void)ktutRelRb(name);
            }
        }
    }
    if (m_annotationType == kToleranceFrame || m_annotationType == kMText) {
        KtDbObject *annotation = nullptr;
        if (ktdbOpenKtDbObject(annotation, m_annotationId, KtDb::kForRead) == Tavo::eOk) {
            if (const KtDbFcf *frame = KtDbFcf::cast(annotation)) {
                KtArray<KtGePoint3d> corners;
                frame->getBoundingPoints(corners);
                if (m_annotationType == kToleranceFrame && corners.length() >= 4) {
                    m_annoHeight = corners[0].distanceTo(corners[1]);
                    m_annoWidth = corners[0].distanceTo(corners[3]);
                }
            } else if (const KtDbMText *mtext = KtDbMText::cast(annotation)) {
                if (m_annotationType == kMText) {
                    m_annoHeight = mtext->actualHeight();
                    m_annoWidth = mtext->actualWidth();
                }
            }
            (void)annotation->close();
        }
    } else {
        m_annoHeight = 0.0;
        m_annoWidth = 0.0;
    }
    syncDefaultAnnotationContextData(leader, fileType);
    return Tavo::eOk;
}
