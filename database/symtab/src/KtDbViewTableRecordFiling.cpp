// View records on file: DWG of every version, DXF and R12 DXF, and the audit.

#include "KtDbAuditInfo.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbImpXrecord.h"
#include "KtDbObject.h"
#include "KtDbViewTableRecordImp.h"
#include "KtDbXrecord.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cstdlib>
#include <cwchar>

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbViewTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    // Fields are read in the order dwgOutFields() writes them, the base's first. A change on one
    // side must be made on the other, or later values would be read from the wrong place.
    Tavo::ErrorStatus es = KtDbAbstractViewTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    const int version = filerVersion(filer);
    bool paperspace = false;
    if ((es = filer->readBool(&paperspace)) != Tavo::eOk)
        return es;
    // Replaces just the paper space bit, so the flags the base has read are kept.
    const std::uint16_t current = flags();
    (void)setFlags(static_cast<std::uint16_t>(paperspace ? (current | kPaperspaceView)
                                                         : (current & ~kPaperspaceView)));
    // The UCS block exists in the file above version 21, and its fields follow only when the
    // leading bool is true. At version 21 nothing of it may be read.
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
    // Versions 22 to 25 end after the UCS; plottable and live section are there from 26 on.
    if (version >= 26) {
        bool plottable = false;
        KtDbSoftPointerId liveSection;
        (void)filer->readBool(&plottable);
        (void)filer->readSoftPointerId(&liveSection);
        m_cameraPlottable = plottable;
        m_liveSectionId = liveSection;
    }
    // Many single reads above are not checked, so this status is where a failure among them shows
    // up.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbViewTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAbstractViewTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    (void)filer->writeBool(isPaperspaceView());
    if (version > 21) {
        (void)filer->writeBool(ucsPresent());
        // The field group is left out without a UCS, which is why the bool goes ahead of it.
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
} // namespace

Tavo::ErrorStatus KtDbViewTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // Records that depend on an external reference are refused when writing to a file; other filer
    // types go on.
    if (isDependent() && filer->filerType() == KtDb::kFileFiler)
        return Tavo::eXRefDependent;
    // Calls the symbol table record and not the abstract view record in between, because the view
    // groups are written here by this class itself.
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    const KtDbViewInfo &info = viewInfo();
    // Paper space views are written with lens length 50 in group 42 whatever is stored, the value
    // audit() enforces for them.
    viewRecordDxfOutCommon(filer, info, isPaperspaceView());
    if (version >= 28 && dxfWritesId(filer, info.m_sunId))
        (void)filer->writeObjectId(361, info.m_sunId);
    (void)filer->writeInt16(71, dxfViewMode(info));
    // Version 21 stops here after group 71; 24 goes on with 281, 72 and the UCS groups; 26 adds 73
    // and the ids 332, 334 and 348 between them.
    if (version < 22)
        return filer->filerStatus();
    (void)filer->writeUInt8(281, static_cast<unsigned char>(info.m_renderMode));
    (void)filer->writeInt16(72, ucsPresent() ? 1 : 0);
    if (version >= 26) {
        (void)filer->writeInt16(73, m_cameraPlottable ? 1 : 0);
        if (dxfWritesId(filer, info.m_backgroundId))
            (void)filer->writeObjectId(332, info.m_backgroundId);
        if (dxfWritesId(filer, m_liveSectionId))
            (void)filer->writeObjectId(334, m_liveSectionId);
        if (dxfWritesId(filer, info.m_visualStyleId))
            (void)filer->writeObjectId(348, info.m_visualStyleId);
    }
    // These groups are left out when 72 was written as 0. Group 79 gets the absolute value, so an
    // orthoType of -3 is written as 3 and the sign does not reach the file.
    if (ucsPresent()) {
        const KtDbViewUcsPart &ucs = info.m_ucs;
        (void)filer->writePoint3d(110, ucs.origin, 16);
        (void)filer->writeVector3d(111, ucs.xAxis, 16);
        (void)filer->writeVector3d(112, ucs.yAxis, 16);
        (void)filer->writeInt16(79, static_cast<short>(std::abs(ucs.orthoType)));
        (void)filer->writeDouble(146, ucs.elevation);
        if (dxfWritesId(filer, ucs.namedUcsId))
            (void)filer->writeObjectId(345, ucs.namedUcsId);
        if (dxfWritesId(filer, ucs.baseUcsId))
            (void)filer->writeObjectId(346, ucs.baseUcsId);
    }
    return filer->filerStatus();
}

// R12 gets the shared groups and 71, with nothing about UCS, render mode or object ids.
Tavo::ErrorStatus KtDbViewTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    viewRecordDxfOutCommon(filer, viewInfo(), isPaperspaceView());
    (void)filer->writeInt16(71, dxfViewMode(viewInfo()));
    return filer->filerStatus();
}

// Returns true when the group was consumed, so dxfInFields() can try its own groups on false. The
// R12 reader drops what is not handled here.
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
        info.setDirFromTarget(dxfVector(rb));
        return true;
    case 12:
        info.setTarget(dxfPoint(rb));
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
    // Keeps the low byte of the group: 0x141 becomes 0x41.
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
    // Without the subclass marker there is no view data to read; this is not treated as an error,
    // and the view keeps its values.
    if (!filer->atSubclassData(L"AcDbViewTableRecord"))
        return Tavo::eOk;
    KtDbViewInfo &info = viewInfo();
    // The filer keeps what the items it hands out hold.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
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
                info.m_ucs.origin = dxfPoint(rb);
                break;
            case 111:
                info.m_ucs.xAxis = dxfVector(rb);
                break;
            case 112:
                info.m_ucs.yAxis = dxfVector(rb);
                break;
            case 146:
                info.m_ucs.elevation = rb.resval.rreal;
                break;
            case 281:
                setRenderMode(rb.resval.rint);
                break;
            case 332:
                info.m_backgroundId = dxfId(rb);
                break;
            case 334:
                m_liveSectionId = dxfId(rb);
                break;
            case 345:
                info.m_ucs.namedUcsId = dxfId(rb);
                break;
            case 346:
                info.m_ucs.baseUcsId = dxfId(rb);
                break;
            case 348:
                info.m_visualStyleId = dxfId(rb);
                break;
            case 361:
                info.m_sunId = dxfId(rb);
                break;
            default:
                break;
            }
        }
    }
    // A failed read is what ends the loop, at the end of the data too, so the filer's own status
    // decides the result.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbViewTableRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    resbuf rb{};
    // Both ends are tested before reading, so the loop does not consume the extended data that
    // follows the record. No subclass marker is looked for in this form.
    while (!filer->atExtendedData() && !filer->atEndOfObject()
           && filer->readResBuf(&rb) == Tavo::eOk) {
        (void)readCommonDxfGroup(rb);
    }
    return filer->filerStatus();
}

// ---- Older versions -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbViewTableRecordImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                           KtDbObject *&replaceObj,
                                                           KtDbObjectId &replaceId,
                                                           bool &exchangeXData)
{
    (void)KtDbAbstractViewTableRecordImp::decomposeForSave(version, replaceObj, replaceId,
                                                           exchangeXData);
    // The limits mirror dwgOutFields(): from 26 on the camera and live section fields have a place
    // in the record, so nothing needs saving here. At 22 to 25 the marker entries are written; at
    // 21 and below the UCS and render mode join them.
    const int target = static_cast<int>(version);
    if (target > 25)
        return Tavo::eOk;
    const KtDbViewInfo &info = viewInfo();
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    // An entry is a marker text followed by its value, the pair that composeForLoad() looks for.
    // The names and codes have to agree on both sides.
    appendRoundTripMarker(head, tail, L"CAMERAPLOTTABLE");
    appendRoundTripShort(head, tail, 70, m_cameraPlottable ? 1 : 0);
    if (!m_liveSectionId.isNull()) {
        appendRoundTripMarker(head, tail, L"LIVESECTIONID");
        appendRoundTripId(head, tail, 330, m_liveSectionId);
    }
    if (!info.m_backgroundId.isNull()) {
        appendRoundTripMarker(head, tail, L"BACKGROUND");
        appendRoundTripId(head, tail, 330, info.m_backgroundId);
    }
    if (!info.m_visualStyleId.isNull()) {
        appendRoundTripMarker(head, tail, L"VISUALSTYLE");
        appendRoundTripId(head, tail, 340, info.m_visualStyleId);
    }
    if (!info.m_sunId.isNull()) {
        appendRoundTripMarker(head, tail, L"SUNID");
        appendRoundTripId(head, tail, 360, info.m_sunId);
    }
    // 72, three points, 146, an optional 340 and 79 must come in this order, since
    // composeForLoad() checks them by position.
    if (target <= 21) {
        const KtDbViewUcsPart &ucs = info.m_ucs;
        appendRoundTripMarker(head, tail, L"UCS");
        appendRoundTripShort(head, tail, 72, ucsPresent() ? 1 : 0);
        appendRoundTripPoint(head, tail, ucs.origin.x, ucs.origin.y, ucs.origin.z);
        appendRoundTripPoint(head, tail, ucs.xAxis.x, ucs.xAxis.y, ucs.xAxis.z);
        appendRoundTripPoint(head, tail, ucs.yAxis.x, ucs.yAxis.y, ucs.yAxis.z);
        appendRoundTripReal(head, tail, 146, ucs.elevation);
        // The one optional item of the group: for a null base UCS it is left out, and the reader
        // notices by meeting 79 instead of 340.
        if (!ucs.baseUcsId.isNull())
            appendRoundTripId(head, tail, 340, ucs.baseUcsId);
        KtDb::OrthographicView view = KtDb::kNonOrthoView;
        (void)isUcsOrthographic(view);
        appendRoundTripShort(head, tail, 79, static_cast<short>(view));
        appendRoundTripMarker(head, tail, L"VIEW");
        appendRoundTripShort(head, tail, 281, static_cast<short>(info.m_renderMode));
    }
    KtDbXrecord *xrecord = createXrecord(facade(), KtDbSymbolTableRecordImp::kRoundTripKey);
    // A missing xrecord does not stop the save: the entries are released and the older file goes
    // without them.
    if (xrecord == nullptr) {
        (void)ktutRelRb(head);
        return Tavo::eOk;
    }
    // head is handed over: unlike in the branch above, nothing releases it here afterwards.
    mergeRoundTripEntries(xrecord, head, database());
    (void)xrecord->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewTableRecordImp::composeForLoad(KtDbObject *object, int fileType,
                                                         KtDb::KtDbDwgVersion version)
{
    (void)KtDbAbstractViewTableRecordImp::composeForLoad(object, fileType, version);
    // Undoes decomposeForSave(): recognised entries are moved from the round-trip xrecord into the
    // record and the rest is written back. No extension dictionary means no round-trip data,
    // answered with eKeyNotFound.
    const KtDbObjectId dictionaryId = getXDictionaryId();
    if (dictionaryId.isNull())
        return Tavo::eKeyNotFound;
    KtDbObject *dictionaryObject = nullptr;
    // Opened for writing, since the xrecord may be dropped from it at the end.
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(dictionaryObject, dictionaryId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *dictionary = KtDbDictionary::cast(dictionaryObject);
    KtDbObject *entry = nullptr;
    es = dictionary != nullptr ? dictionary->getAt(KtDbSymbolTableRecordImp::kRoundTripKey, entry,
                                                   KtDb::kForWrite)
                               : Tavo::eNotThatKindOfClass;
    KtDbXrecord *xrecord = es == Tavo::eOk ? KtDbXrecord::cast(entry) : nullptr;
    if (xrecord == nullptr) {
        if (entry != nullptr)
            (void)entry->close();
        (void)dictionaryObject->close();
        return es != Tavo::eOk ? es : Tavo::eNotThatKindOfClass;
    }
    (void)assertWriteEnabled(true, true);
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, database());
    KtDbViewInfo &info = viewInfo();
    // Collects the items that no branch recognises, in their old order, so that they survive the
    // rewrite.
    resbuf *kept = nullptr;
    resbuf *keptTail = nullptr;
    es = Tavo::eOk;
    resbuf *rb = chain;
    while (rb != nullptr && es == Tavo::eOk) {
        resbuf *value = rb->rbnext;
        // An item that is no marker gets an empty key, matches no entry and goes to the kept list
        // by itself.
        const wchar_t *key =
                KtDbSymbolTableRecordImp::isRoundTripMarker(rb) ? rb->resval.rstring : L"";
        resbuf *after = nullptr;
        // The value's code is checked as well as the name, so a marker followed by something
        // unexpected is kept rather than misread.
        auto is = [&](const wchar_t *name, short code) {
            return std::wcscmp(key, name) == 0 && value != nullptr && value->restype == code;
        };
        if (is(L"BACKGROUND", 330)) {
            info.m_backgroundId = dxfId(*value);
        } else if (is(L"CAMERAPLOTTABLE", 70)) {
            m_cameraPlottable = value->resval.rint != 0;
        } else if (is(L"LIVESECTIONID", 330)) {
            m_liveSectionId = dxfId(*value);
        } else if (is(L"SUNID", 360)) {
            info.m_sunId = dxfId(*value);
        } else if (is(L"VISUALSTYLE", 340)) {
            info.m_visualStyleId = dxfId(*value);
        } else if (is(L"VIEW", 281)) {
            setRenderMode(value->resval.rint);
        } else if (std::wcscmp(key, L"UCS") == 0) {
            // 72, 10, 10, 10, 146, optional 340, 79.
            resbuf *items[7] = {};
            const short codes[] = {72, 10, 10, 10, 146};
            resbuf *cursor = value;
            bool valid = true;
            // Checks the five required items and remembers them. With 72, 10, 10, 10, 146, 79 the
            // cursor ends on 79 and items[5] stays null; with 340 in between, that slot is filled
            // too.
            for (int i = 0; i < 5 && valid; ++i) {
                valid = cursor != nullptr && cursor->restype == codes[i];
                items[i] = cursor;
                cursor = valid ? cursor->rbnext : nullptr;
            }
            if (valid && cursor != nullptr && cursor->restype == 340) {
                items[5] = cursor;
                cursor = cursor->rbnext;
            }
            valid = valid && cursor != nullptr && cursor->restype == 79;
            // rb still points at the UCS marker and nothing of this group has been assigned yet;
            // leaving the loop takes the failure path below.
            if (!valid) {
                es = Tavo::eInvalidResBuf;
                break;
            }
            items[6] = cursor;
            KtDbViewUcsPart &ucs = info.m_ucs;
            setUcsPresent(items[0]->resval.rint != 0);
            ucs.origin = dxfPoint(*items[1]);
            ucs.xAxis = dxfVector(*items[2]);
            ucs.yAxis = dxfVector(*items[3]);
            ucs.elevation = items[4]->resval.rreal;
            // The writer leaves out a null base UCS, so absence means null and replaces an earlier
            // value.
            ucs.baseUcsId = items[5] != nullptr ? dxfId(*items[5]) : KtDbObjectId();
            ucs.orthoType = items[6]->resval.rint;
            // Cuts the chain behind 79. With the marker unlinked too, there are two separate
            // pieces, the marker and its values, which are released one after the other without
            // touching the rest.
            after = cursor->rbnext;
            cursor->rbnext = nullptr;
            rb->rbnext = nullptr;
            (void)ktutRelRb(rb);
            (void)ktutRelRb(value);
            rb = after;
            continue;
        } else {
            // Unlinked before it is appended to kept, or it would pull the rest of the chain
            // along. The next pass starts at value, which may be a marker itself.
            rb->rbnext = nullptr;
            KtDbSymbolTableRecordImp::appendRoundTrip(kept, keptTail, rb);
            rb = value;
            continue;
        }
        // A known entry: both items go.
        after = value->rbnext;
        value->rbnext = nullptr;
        rb->rbnext = nullptr;
        (void)ktutRelRb(rb);
        (void)ktutRelRb(value);
        rb = after;
    }
    // Reached by a malformed UCS group. The kept items and the unread rest are joined so that one
    // call releases both. Entries read before the bad one have already been taken into the record.
    if (es != Tavo::eOk) {
        // Nothing is written back: the xrecord keeps what it held.
        if (keptTail != nullptr)
            keptTail->rbnext = rb;
        else
            kept = rb;
        (void)ktutRelRb(kept);
        (void)xrecord->close();
        (void)dictionaryObject->close();
        return es;
    }
    // The kept items replace the old content, so the entries taken over are gone from the xrecord
    // and are not applied again.
    if (kept != nullptr) {
        (void)xrecord->setFromRbChain(*kept, database());
        (void)ktutRelRb(kept);
        (void)xrecord->close();
    } else {
        // Nothing is left to keep, so the xrecord is dropped; this call takes it over, and no
        // close() follows here.
        dropRoundTrip(dictionaryObject, xrecord);
    }
    (void)dictionaryObject->close();
    // Runs after the loop, so that a render mode from a VIEW entry is already set.
    info.composeForLoadRenderMode(facade(), fileType, static_cast<int>(version));
    return Tavo::eOk;
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbViewTableRecordImp::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus result = KtDbAbstractViewTableRecordImp::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return result;
    // The rule checked here: a paper space view has lens length 50. Model views pass with whatever
    // length they have.
    if (!isPaperspaceView() || viewInfo().lensLength() == 50.0)
        return result;
    KtDbObject *record = facade();
    // Built before the repair, so the message shows the old value: a length of 35 is reported as
    // LensLength 35, Not 50, Set to 50.
    const KtString item = ktdbFormatErrMessage(L"LensLength %g", viewInfo().lensLength());
    const KtString validation = ktdbFormatErrMessage(L"Not %g", 50.0);
    const KtString fix = ktdbFormatErrMessage(L"Set to %g", 50.0);
    auditInfo->printError(record, item.kwszPtr(), validation.kwszPtr(), fix.kwszPtr());
    auditInfo->errorsFound(1);
    if (!auditInfo->fixErrors())
        return Tavo::eLeftErrorsUnfixed;
    // Remembers whether this method raised the open mode, so that it lowers it again at the end
    // and leaves a record that was already open for write as it was.
    const bool upgraded = !isWriteEnabled() && record->upgradeOpen() == Tavo::eOk;
    if (isWriteEnabled())
        (void)assertWriteEnabled(true, true);
    viewInfo().setLensLength(50.0);
    if (upgraded)
        (void)record->downgradeOpen();
    auditInfo->errorsFixed(1);
    // Raises a lower status to eFixedAllErrors and passes a higher one from the base audit
    // through.
    return result < Tavo::eFixedAllErrors ? Tavo::eFixedAllErrors : result;
}
