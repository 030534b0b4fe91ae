// KtDbAbstractViewTableRecordImp: DWG filing, the sun's round trip and the audit.

#include "KtDbAbstractViewTableRecordImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtString.h"
#include "TavoResBuf.h"

// The front-clip-at-eye flag is flipped before the mask, so DXF receives it in the opposite sense
// to m_viewMode. The mask 0x17 lets bits 1, 2, 4 and 16 through and drops bit 8 and all above 16.
short KtDbAbstractViewTableRecordImp::dxfViewMode(const KtDbViewInfo &info)
{
    return static_cast<short>((info.m_viewMode ^ KtDbViewInfo::kFrontClipAtEye) & 0x17);
}

// A null id is written just when the filer asks for default values; otherwise the group is left
// out.
bool KtDbAbstractViewTableRecordImp::dxfWritesId(const KtDbDxfFiler *filer, const KtDbObjectId &id)
{
    return filer->includesDefaultValues() || !id.isNull();
}

KtGePoint3d KtDbAbstractViewTableRecordImp::dxfPoint(const resbuf &rb)
{
    return KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

KtGeVector3d KtDbAbstractViewTableRecordImp::dxfVector(const resbuf &rb)
{
    return KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

// The lookup status is dropped, so a caller learns nothing but the id and has to test that.
KtDbObjectId KtDbAbstractViewTableRecordImp::dxfId(const resbuf &rb)
{
    KtDbObjectId id;
    (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

// The base class fields precede the view fields in the stream, so both must be read in the order
// dwgOutFields writes them.
Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    // Reads through other filers change a record already in use, so view, direction and UCS are
    // flagged as changed. A load from file sets no flags.
    if (filer->filerType() != KtDb::kFileFiler)
        setChangeFlags(kViewChanged | kDirectionChanged | kUcsChanged);
    (void)m_viewInfo.dwgInFields(filer);
    // A failure while the view fields are read is reported through the filer's status, not through
    // the discarded return value.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)m_viewInfo.dwgOutFields(filer);
    return filer->filerStatus();
}

namespace {
/// Hands the sun of sunId its own compose or decompose step.
template <typename Step> void abstractViewSunStep(const KtDbObjectId &sunId, Step &&step)
{
    if (sunId.isNull())
        return;
    KtDbObject *sun = nullptr;
    // A sun that cannot be opened for write is passed over silently; the step runs while the sun
    // is open and it is closed afterwards.
    if (ktdbOpenKtDbObject(sun, sunId, KtDb::kForWrite) != Tavo::eOk || sun == nullptr)
        return;
    if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(sun))
        step(imp);
    (void)sun->close();
}
} // namespace

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::composeForLoad(KtDbObject *object, int fileType,
                                                                 KtDb::KtDbDwgVersion version)
{
    (void)KtDbSymbolTableRecordImp::composeForLoad(object, fileType, version);
    // The sun gets the same file type and version as the record, and its own facade as the object
    // to compose.
    abstractViewSunStep(m_viewInfo.m_sunId, [&](KtDbImpObject *sun) {
        (void)sun->composeForLoad(sun->facade(), fileType, version);
    });
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                                   KtDbObject *&replaceObj,
                                                                   KtDbObjectId &replaceId,
                                                                   bool &exchangeXData)
{
    (void)KtDbSymbolTableRecordImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    abstractViewSunStep(m_viewInfo.m_sunId, [&](KtDbImpObject *sun) {
        // The sun's replacement results go into locals, so replaceObj, replaceId and exchangeXData
        // keep describing this record alone.
        KtDbObject *sunReplace = nullptr;
        KtDbObjectId sunReplaceId;
        bool sunExchange = false;
        (void)sun->decomposeForSave(version, sunReplace, sunReplaceId, sunExchange);
    });
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus result = KtDbImpObject::audit(auditInfo);
    // Without an audit info there is nowhere to report to, so the base result stands and the view
    // fields are not checked.
    if (result == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return result;
    KtDbObject *record = facade();
    const bool fixing = auditInfo->fixErrors();

    // Repairs need write access: a record open for read is upgraded for them.
    const bool upgraded = fixing && !isWriteEnabled() && record->upgradeOpen() == Tavo::eOk;
    // Write access is tested again because the upgrade may have been refused.
    if (fixing && isWriteEnabled())
        (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus infoResult = m_viewInfo.audit(auditInfo, record);
    if (infoResult == Tavo::eUnrecoverableErrors) {
        // Each exit past the upgrade has to downgrade, or a record that came in open for read
        // would stay open for write.
        if (upgraded)
            (void)record->downgradeOpen();
        return infoResult;
    }
    // Statuses are compared as numbers, and the larger one is kept.
    if (infoResult > result)
        result = infoResult;
    // The limit is slightly below zero: a width of -2 is reported and, when fixing, becomes 1.0,
    // while 0 or -1e-12 passes unchanged.
    if (m_viewInfo.viewWidth() < -1e-10) {
        const KtString item = ktdbFormatErrMessage(L"ViewWidth %g", m_viewInfo.viewWidth());
        const KtString fix = ktdbFormatErrMessage(L"Set to %g", 1.0);
        auditInfo->errorsFound(1);
        auditInfo->printError(record, item.kwszPtr(), L"Not >0", fix.kwszPtr());
        if (fixing) {
            m_viewInfo.setViewWidth(1.0);
            setChangeFlags(kViewChanged);
            auditInfo->errorsFixed(1);
            // The status is only raised here, so a higher one from the earlier checks survives the
            // repair.
            if (result < Tavo::eFixedAllErrors)
                result = Tavo::eFixedAllErrors;
        } else {
            result = Tavo::eLeftErrorsUnfixed;
        }
    }
    if (upgraded)
        (void)record->downgradeOpen();
    return result;
}
