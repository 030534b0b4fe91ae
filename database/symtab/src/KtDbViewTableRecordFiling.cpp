// View records on file: DWG of every version, DXF and R12 DXF, and the audit.

#include "KtDbAuditInfo.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtDbViewTableRecordImp.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cstdlib>

namespace {
int viewRecordDwgVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int viewRecordDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}
} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbViewTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbAbstractViewTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    const int version = viewRecordDwgVersion(filer);
    bool paperspace = false;
    if ((es = filer->readBool(&paperspace)) != Tavo::eOk)
        return es;
    const std::uint16_t current = flags();
    (void)setFlags(static_cast<std::uint16_t>(paperspace ? (current | kPaperspaceView)
                                                         : (current & ~kPaperspaceView)));
    if (version > 21) {
        bool associated = false;
        if ((es = filer->readBool(&associated)) != Tavo::eOk)
            return es;
        setUcsPresent(associated);
        if (associated) {
            KtDbViewUcsPart &ucs = viewInfo().m_ucs;
            short orthoType = 0;
            KtDbHardPointerId named;
            KtDbHardPointerId base;
            (void)filer->readPoint3d(&ucs.origin);
            (void)filer->readVector3d(&ucs.xAxis);
            (void)filer->readVector3d(&ucs.yAxis);
            (void)filer->readDouble(&ucs.elevation);
            (void)filer->readInt16(&orthoType);
            (void)filer->readHardPointerId(&named);
            (void)filer->readHardPointerId(&base);
            ucs.orthoType = orthoType;
            ucs.namedUcsId = named;
            ucs.baseUcsId = base;
        }
    }
    if (version >= 26) {
        bool plottable = false;
        KtDbSoftPointerId liveSection;
        (void)filer->readBool(&plottable);
        (void)filer->readSoftPointerId(&liveSection);
        m_cameraPlottable = plottable;
        m_liveSectionId = liveSection;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbViewTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAbstractViewTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = viewRecordDwgVersion(filer);
    (void)filer->writeBool(isPaperspaceView());
    if (version > 21) {
        (void)filer->writeBool(ucsPresent());
        if (ucsPresent()) {
            const KtDbViewUcsPart &ucs = viewInfo().m_ucs;
            (void)filer->writePoint3d(ucs.origin);
            (void)filer->writeVector3d(ucs.xAxis);
            (void)filer->writeVector3d(ucs.yAxis);
            (void)filer->writeDouble(ucs.elevation);
            (void)filer->writeInt16(ucs.orthoType);
            (void)filer->writeHardPointerId(KtDbHardPointerId(ucs.namedUcsId));
            (void)filer->writeHardPointerId(KtDbHardPointerId(ucs.baseUcsId));
        }
    }
    if (version >= 26) {
        (void)filer->writeBool(m_cameraPlottable);
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_liveSectionId));
    }
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

namespace {
/// The DXF view mode: the stored bits with front-clip-at-eye inverted, masked to 0x17.
short viewRecordDxfViewMode(const KtDbViewInfo &info)
{
    return static_cast<short>((info.m_viewMode ^ KtDbViewInfo::kFrontClipAtEye) & 0x17);
}

/// Writes the groups both DXF forms share (40 to 50).
void viewRecordDxfOutCommon(KtDbDxfFiler *filer, const KtDbViewInfo &info, bool paperspace)
{
    (void)filer->writeDouble(40, info.viewHeight());
    (void)filer->writePoint2d(10, info.viewCenter());
    (void)filer->writeDouble(41, info.viewWidth());
    (void)filer->writeVector3d(11, info.dirFromTarget());
    (void)filer->writePoint3d(12, info.target());
    (void)filer->writeDouble(42, paperspace ? 50.0 : info.lensLength());
    (void)filer->writeDouble(43, info.frontZ());
    (void)filer->writeDouble(44, info.backZ());
    (void)filer->writeDouble(50, info.twistAngle());
}

/// Whether an id group is written: defaults asked for, or the id set.
bool viewRecordWritesId(const KtDbDxfFiler *filer, const KtDbObjectId &id)
{
    return filer->includesDefaultValues() || !id.isNull();
}

KtGePoint3d viewRecordPoint(const resbuf &rb)
{
    return KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

KtGeVector3d viewRecordVector(const resbuf &rb)
{
    return KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

KtDbObjectId viewRecordId(const resbuf &rb)
{
    KtDbObjectId id;
    (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}
} // namespace

Tavo::ErrorStatus KtDbViewTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    if (isDependent() && filer->filerType() == KtDb::kFileFiler)
        return Tavo::eXRefDependent;
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = viewRecordDxfVersion(filer);
    const KtDbViewInfo &info = viewInfo();
    viewRecordDxfOutCommon(filer, info, isPaperspaceView());
    if (version >= 28 && viewRecordWritesId(filer, info.m_sunId))
        (void)filer->writeObjectId(361, info.m_sunId);
    (void)filer->writeInt16(71, viewRecordDxfViewMode(info));
    if (version < 22)
        return filer->filerStatus();
    (void)filer->writeUInt8(281, static_cast<unsigned char>(info.m_renderMode));
    (void)filer->writeInt16(72, ucsPresent() ? 1 : 0);
    if (version >= 26) {
        (void)filer->writeInt16(73, m_cameraPlottable ? 1 : 0);
        if (viewRecordWritesId(filer, info.m_backgroundId))
            (void)filer->writeObjectId(332, info.m_backgroundId);
        if (viewRecordWritesId(filer, m_liveSectionId))
            (void)filer->writeObjectId(334, m_liveSectionId);
        if (viewRecordWritesId(filer, info.m_visualStyleId))
            (void)filer->writeObjectId(348, info.m_visualStyleId);
    }
    if (ucsPresent()) {
        const KtDbViewUcsPart &ucs = info.m_ucs;
        (void)filer->writePoint3d(110, ucs.origin, 16);
        (void)filer->writeVector3d(111, ucs.xAxis, 16);
        (void)filer->writeVector3d(112, ucs.yAxis, 16);
        (void)filer->writeInt16(79, static_cast<short>(std::abs(ucs.orthoType)));
        (void)filer->writeDouble(146, ucs.elevation);
        if (viewRecordWritesId(filer, ucs.namedUcsId))
            (void)filer->writeObjectId(345, ucs.namedUcsId);
        if (viewRecordWritesId(filer, ucs.baseUcsId))
            (void)filer->writeObjectId(346, ucs.baseUcsId);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbViewTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    viewRecordDxfOutCommon(filer, viewInfo(), isPaperspaceView());
    (void)filer->writeInt16(71, viewRecordDxfViewMode(viewInfo()));
    return filer->filerStatus();
}

bool KtDbViewTableRecordImp::readCommonDxfGroup(const resbuf &rb)
{
    KtDbViewInfo &info = viewInfo();
    switch (rb.restype) {
    case 2:
        if (rb.resval.rstring != nullptr)
            (void)_rawSetName(rb.resval.rstring);
        return true;
    case 10:
        info.setViewCenter(KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]));
        return true;
    case 11:
        info.setDirFromTarget(viewRecordVector(rb));
        return true;
    case 12:
        info.setTarget(viewRecordPoint(rb));
        return true;
    case 40:
        info.setViewHeight(rb.resval.rreal);
        return true;
    case 41:
        info.setViewWidth(rb.resval.rreal);
        return true;
    case 42:
        setLensLength(rb.resval.rreal);
        return true;
    case 43:
        info.setFrontZ(rb.resval.rreal);
        return true;
    case 44:
        info.setBackZ(rb.resval.rreal);
        return true;
    case 50:
        info.setTwistAngle(rb.resval.rreal);
        return true;
    case 70:
        (void)setFlags(static_cast<std::uint16_t>(rb.resval.rint & 0xFF));
        return true;
    case 71:
        setViewMode(static_cast<std::uint16_t>(rb.resval.rint));
        return true;
    default:
        return false;
    }
}

Tavo::ErrorStatus KtDbViewTableRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbViewTableRecord"))
        return Tavo::eOk;
    KtDbViewInfo &info = viewInfo();
    resbuf rb{};
    while (!filer->atEndOfObject() && filer->readResBuf(&rb) == Tavo::eOk) {
        if (!readCommonDxfGroup(rb)) {
            switch (rb.restype) {
            case 72:
                setUcsPresent(rb.resval.rint != 0);
                break;
            case 73:
                m_cameraPlottable = rb.resval.rint != 0;
                break;
            case 79:
                info.m_ucs.orthoType = rb.resval.rint;
                break;
            case 110:
                info.m_ucs.origin = viewRecordPoint(rb);
                break;
            case 111:
                info.m_ucs.xAxis = viewRecordVector(rb);
                break;
            case 112:
                info.m_ucs.yAxis = viewRecordVector(rb);
                break;
            case 146:
                info.m_ucs.elevation = rb.resval.rreal;
                break;
            case 281:
                setRenderMode(rb.resval.rint);
                break;
            case 332:
                info.m_backgroundId = viewRecordId(rb);
                break;
            case 334:
                m_liveSectionId = viewRecordId(rb);
                break;
            case 345:
                info.m_ucs.namedUcsId = viewRecordId(rb);
                break;
            case 346:
                info.m_ucs.baseUcsId = viewRecordId(rb);
                break;
            case 348:
                info.m_visualStyleId = viewRecordId(rb);
                break;
            case 361:
                info.m_sunId = viewRecordId(rb);
                break;
            default:
                break;
            }
        }
        (void)ktutRelRbItemContent(rb);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbViewTableRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    resbuf rb{};
    while (!filer->atExtendedData() && !filer->atEndOfObject()
           && filer->readResBuf(&rb) == Tavo::eOk) {
        (void)readCommonDxfGroup(rb);
        (void)ktutRelRbItemContent(rb);
    }
    return filer->filerStatus();
}

// ---- Older versions -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbViewTableRecordImp::composeForLoad(KtDbObject *object, int fileType,
                                                         KtDb::KtDbDwgVersion version)
{
    return KtDbAbstractViewTableRecordImp::composeForLoad(object, fileType, version);
}

Tavo::ErrorStatus KtDbViewTableRecordImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                           KtDbObject *&replaceObj,
                                                           KtDbObjectId &replaceId,
                                                           bool &exchangeXData)
{
    return KtDbAbstractViewTableRecordImp::decomposeForSave(version, replaceObj, replaceId,
                                                            exchangeXData);
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbViewTableRecordImp::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus result = KtDbAbstractViewTableRecordImp::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return result;
    if (!isPaperspaceView() || viewInfo().lensLength() == 50.0)
        return result;
    KtDbObject *record = facade();
    const KtString item = ktdbFormatErrMessage(L"LensLength %g", viewInfo().lensLength());
    const KtString validation = ktdbFormatErrMessage(L"Not %g", 50.0);
    const KtString fix = ktdbFormatErrMessage(L"Set to %g", 50.0);
    auditInfo->printError(record, item.kwszPtr(), validation.kwszPtr(), fix.kwszPtr());
    auditInfo->errorsFound(1);
    if (!auditInfo->fixErrors())
        return Tavo::eLeftErrorsUnfixed;
    const bool upgraded = !isWriteEnabled() && record->upgradeOpen() == Tavo::eOk;
    if (isWriteEnabled())
        (void)assertWriteEnabled(true, true);
    viewInfo().setLensLength(50.0);
    if (upgraded)
        (void)record->downgradeOpen();
    auditInfo->errorsFixed(1);
    return result < Tavo::eFixedAllErrors ? Tavo::eFixedAllErrors : result;
}
