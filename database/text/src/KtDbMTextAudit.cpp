// Multiline text: the audit of its enumerated properties, style and round-trip record, its
// extents and its listing.

#include "KtDbAuditInfo.h"
#include "KtDbDictionary.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbListOutput.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectPointer.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "TavoMemory.h"

namespace {

// Key of the entry in the text's extension dictionary that the audit expects to be an xrecord.
const wchar_t *const kMTextAuditRoundTripKey = L"ACAD_MTEXT_RT";

} // namespace

// Runs the base audit first, then tests one property after another, passing most findings through
// report. Without fixing, the findings are printed and counted and the text stays unchanged.
Tavo::ErrorStatus KtDbMTextImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbEntityImp::audit(auditInfo);
    // A text the base audit gave up on is not examined further, and without an audit info there is
    // nowhere to print findings.
    if (base == Tavo::eUnrecoverableErrors || !auditInfo)
        return base;
    const bool fix = auditInfo->fixErrors();
    KtDbObject *object = facade();
    int status = base;
    int found = 0;
    int fixed = 0;
    // Moves the status upwards and not back down, so a later repaired finding cannot hide an
    // earlier unfixed one. This relies on the numeric order of the status codes.
    const auto raise = [&](int to) {
        if (status < to)
            status = to;
    };
    // Prints one finding and, when fixing, repairs the text with write access. A repair that
    // gets no write access changes nothing, so it counts as left unfixed.
    const auto report = [&](const KtString &item, const KtString &valid, const KtString &repairText,
                            const auto &repair) {
        auditInfo->printError(object, item.kwszPtr(), valid.kwszPtr(), repairText.kwszPtr());
        ++found;
        if (!fix) {
            status = Tavo::eLeftErrorsUnfixed;
            return;
        }
        // Write access lasts until this lambda returns, so the repair has to finish inside it. It
        // is requested for each finding separately.
        KtDbAuditRepairAccess access(object);
        if (!access.writable()) {
            raise(Tavo::eLeftErrorsUnfixed);
            return;
        }
        repair();
        ++fixed;
        raise(Tavo::eFixedAllErrors);
    };

    if (m_lineSpacingStyle != 1 && m_lineSpacingStyle != 2)
        report(ktdbFormatErrMessage(L"Line spacing style (%d)",
                                    static_cast<int>(m_lineSpacingStyle)),
               ktdbFormatErrMessage(L"Not %d or %d", 1, 2), ktdbFormatErrMessage(L"Set to %d", 1),
               [&]() { m_lineSpacingStyle = 1; });
    if (m_attachment < 1 || m_attachment > 9)
        report(ktdbFormatErrMessage(L"Attachment point (%d)", static_cast<int>(m_attachment)),
               ktdbFormatErrMessage(L"Not %d..%d", 1, 9), ktdbFormatErrMessage(L"Set to %d", 1),
               [&]() {
                   m_attachment = 1;
                   // The cached fragments were positioned with the old attachment; without the
                   // drop they would go on being drawn there.
                   dropFragments();
               });
    if (m_flowDirection < 1 || m_flowDirection > 5)
        report(ktdbFormatErrMessage(L"Drawing direction (%d)", static_cast<int>(m_flowDirection)),
               ktdbFormatErrMessage(L"Not %d..%d", 1, 5), ktdbFormatErrMessage(L"Set to %d", 1),
               [&]() {
                   m_flowDirection = 1;
                   dropFragments();
               });
    bool styleValid = false;
    {
        // The inner block closes the style before a repair runs. A null or unopenable id fails
        // here, and so does a record that describes a shape file instead of a text font.
        KtDbObjectPointer<KtDbTextStyleTableRecord> style(m_textStyleId, KtDb::kForRead);
        styleValid = style.openStatus() == Tavo::eOk && style.object() && !style->isShapeFile();
    }
    if (!styleValid)
        report(ktdbFormatErrMessage(L"Text Style (%ls)",
                                    ktdbGetObjectHNameI(m_textStyleId).kwszPtr()),
               KtString(L"Invalid"), KtString(L"Set to Default"), [&]() {
                   setDefaultTextStyle();
                   dropFragments();
               });

    const KtDbObjectId dictionaryId = extensionDictionary();
    if (!dictionaryId.isNull()) {
        bool releaseDictionary = false;
        {
            // Dictionary and entry are open within this block alone. Releasing the dictionary has
            // to wait until both are closed, so the block just records the wish in
            // releaseDictionary.
            KtDbObjectPointer<KtDbDictionary> dictionary(dictionaryId, KtDb::kForRead);
            KtDbObjectId entryId;
            if (dictionary.openStatus() == Tavo::eOk && dictionary.object()
                && dictionary->getAt(kMTextAuditRoundTripKey, entryId) == Tavo::eOk) {
                KtDbObjectPointer<KtDbObject> entry(entryId, KtDb::kForRead);
                // The class must match exactly: isA is compared with the xrecord class itself, so
                // an object of a derived class would be reported too.
                if (entry.openStatus() == Tavo::eOk && entry.object()
                    && entry->isA() != KtDbXrecord::desc()) {
                    const KtString name = ktdbGetObjectHName(entry.object());
                    auditInfo->printError(
                            object,
                            ktdbFormatErrMessage(L"Extension dictionary entry \"%ls\" %ls",
                                                 kMTextAuditRoundTripKey, name.kwszPtr())
                                    .kwszPtr(),
                            L"Invalid", L"Removed");
                    ++found;
                    if (!fix) {
                        status = Tavo::eLeftErrorsUnfixed;
                    } else {
                        bool erased = false;
                        // The entry was opened for read; the upgrade is tried just when it is not
                        // writable already. If it fails, nothing is erased and the finding counts
                        // as unfixed.
                        if (entry->isWriteEnabled() || entry->upgradeOpen() == Tavo::eOk)
                            erased = entry->erase(true) == Tavo::eOk;
                        // The dictionary keeps erased entries: the key goes too, so that an
                        // emptied dictionary can be released.
                        if (erased && dictionary->upgradeOpen() == Tavo::eOk)
                            (void)dictionary->remove(kMTextAuditRoundTripKey);
                        if (erased) {
                            ++fixed;
                            if (status < Tavo::eLeftErrorsUnfixed)
                                status = Tavo::eFixedAllErrors;
                            releaseDictionary = dictionary->numEntries() == 0;
                        } else {
                            raise(Tavo::eLeftErrorsUnfixed);
                        }
                    }
                }
            }
        }
        if (releaseDictionary) {
            KtDbAuditRepairAccess access(object);
            if (access.writable())
                (void)releaseExtensionDictionary();
        }
    }

    // What the load refused stays refused; a repair only lets the finding go.
    const KtArray<KtDbObjectId> refused = m_refusedAtLoad;
    // Walks a copy, because a repair removes entries from m_refusedAtLoad. The removal searches by
    // id instead of using i: after the first of three is removed, the second stands at index 0.
    for (int i = 0; i < refused.length(); ++i)
        report(ktdbFormatErrMessage(L"Round-trip reference %ls",
                                    ktdbGetObjectHNameI(refused[i]).kwszPtr()),
               KtString(L"Not of this text's block"), KtString(L"Ignored"), [&]() {
                   int at = 0;
                   if (m_refusedAtLoad.find(refused[i], at))
                       m_refusedAtLoad.removeAt(at);
               });

    // With no finding of its own, the audit passes the base status on and leaves the counters
    // alone.
    if (found == 0)
        return base;
    auditInfo->errorsFound(found);
    if (!fix)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(fixed);
    // Catches repairs that got no write access: 3 found and 2 fixed still ends as errors left
    // unfixed.
    if (fixed < found)
        raise(Tavo::eLeftErrorsUnfixed);
    return status >= Tavo::eLeftErrorsUnfixed ? static_cast<Tavo::ErrorStatus>(status)
                                              : Tavo::eFixedAllErrors;
}

// Adds the four box corners to the caller's extents without resetting them, so existing contents
// are kept. A defined width or height counts in full, even if the text fills less of it.
Tavo::ErrorStatus KtDbMTextImp::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    if (!hasFragments())
        (void)makeFragments();
    KtArray<KtGePoint3d> corners;
    (void)getBoundingPoints(corners);
    for (int i = 0; i < corners.length(); ++i)
        extents.addPoint(corners[i]);
    return Tavo::eOk;
}

void KtDbMTextImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    wchar_t *styleName = nullptr;
    (void)textStyleName(styleName);
    list_printfStr(styleName ? styleName : L"", 11241);
    // The name arrives in an allocated buffer that this method must release, after printing it. A
    // null name prints as an empty string and needs no release.
    if (styleName) {
        void *buffer = styleName;
        ktutDelBuffer(buffer);
    }
    list_printfPoint3d(m_location, 11242);
    list_printfReal(m_width, 11243);
    list_printfReal(rotation(), 11244);
    list_printfReal(m_textHeight, 11245);
    // The property may be out of range before an audit, so such a value is listed as 1. The
    // message numbers are consecutive: attachment 5 gives 10026, attachment 9 gives 10030, and the
    // flow directions follow from 10031.
    const int attachment = m_attachment >= 1 && m_attachment <= 9 ? m_attachment : 1;
    list_printfStr(static_cast<unsigned>(10022 + attachment - 1), 11246);
    const int flow = m_flowDirection >= 1 && m_flowDirection <= 5 ? m_flowDirection : 1;
    list_printfStr(static_cast<unsigned>(10031 + flow - 1), 11247);
    list_printfStr(m_contents.kwszPtr() ? m_contents.kwszPtr() : L"", 11248);
}
