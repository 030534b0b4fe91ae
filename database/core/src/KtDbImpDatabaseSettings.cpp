// Drawing-wide settings the database keeps as members: the preview, the security parameters
// and the summary information an R2000 file carries in the named-object dictionary.
#include "KtDbDatabase.h"
#include "KtDbDatabaseDsDataInfo.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbObjectId.h"
#include "KtDbXrecord.h"
#include "KtString.h"
#include "PvSecurityParams.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The preview header block that goes with a bitmap set by the caller.
constexpr std::size_t kSettingsPreviewHeaderSize = 80;
// The custom properties an R2000 file keeps.
constexpr int kSettingsCustomSlots = 10;

} // namespace

// The pointer leads into the database's own vector: the caller must not free it, and a later
// setThumbnailBitmap() call can make it stale.
const void *KtDbImpDatabase::thumbnailBitmap() const
{
    const std::vector<std::uint8_t> &bitmap = m_thumbnail.data[PvThumbnailImage::kBitmap];
    return bitmap.empty() ? nullptr : bitmap.data();
}

Tavo::ErrorStatus KtDbImpDatabase::setThumbnailBitmap(const void *)
{
    return Tavo::eNotImplementedYet;
}

// Keeps a copy of length bytes, so the caller's buffer may go away once the call returns. The
// length must match the buffer, as nothing here can check it.
Tavo::ErrorStatus KtDbImpDatabase::setThumbnailBitmap(const void *bitmap, std::size_t length)
{
    std::vector<std::uint8_t> &bytes = m_thumbnail.data[PvThumbnailImage::kBitmap];
    // Null removes the bitmap, after which thumbnailBitmap() returns null. clear() alone would
    // keep the capacity, so shrink_to_fit() asks for the memory back.
    if (bitmap == nullptr) {
        bytes.clear();
        bytes.shrink_to_fit();
        return Tavo::eOk;
    }
    const auto *first = static_cast<const std::uint8_t *>(bitmap);
    bytes.assign(first, first + length);
    // The header block is replaced by 80 zero bytes, so that the header of an earlier preview does
    // not stay beside the new bitmap.
    m_thumbnail.data[PvThumbnailImage::kHeader].assign(kSettingsPreviewHeaderSize, 0);
    return Tavo::eOk;
}

bool KtDbImpDatabase::setSecurityParams(const SecurityParams *params, bool)
{
    // Null changes nothing and counts as success; the stored parameters stay in force.
    if (params == nullptr)
        return true;
    SecurityParams *copy = nullptr;
    // The copy is made before the old parameters are disposed of. A failed copy therefore leaves
    // the database as it was, and passing in the stored object itself still works.
    if (!PvSecurityParamsUtil::copySecurityParams(params, copy))
        return false;
    PvSecurityParamsUtil::disposeSecurityParams(m_pSecurityParams);
    m_pSecurityParams = copy;
    return true;
}

// The caller owns the copy and gives it back through disposeSecurityParams(). Null means that no
// parameters are stored or that no copy could be made.
SecurityParams *KtDbImpDatabase::cloneSecurityParams() const
{
    if (m_pSecurityParams == nullptr)
        return nullptr;
    SecurityParams *copy = nullptr;
    (void)PvSecurityParamsUtil::copySecurityParams(m_pSecurityParams, copy);
    return copy;
}

void KtDbImpDatabase::disposeSecurityParams(const SecurityParams *params)
{
    PvSecurityParamsUtil::disposeSecurityParams(params);
}

// Flattens the summary information into one resbuf chain and stores it in the xrecord under
// DWGPROPS, reusing an existing record or adding a new one. removeSummaryInfoForR15() takes away
// just a record added here.
void KtDbImpDatabase::createSummaryInfoForR15()
{
    if (m_pSummaryInfo == nullptr)
        return;
    // The texts of the properties, unset ones empty.
    auto text = [](Tavo::ErrorStatus (KtDbImpDatabaseSummaryInfo::*getter)(wchar_t *&) const,
                   const KtDbImpDatabaseSummaryInfo *info) {
        // The getters hand out text that has to be freed here. It is copied into a KtString first,
        // and a null result becomes an empty string, so the list below always has a pointer to
        // take.
        wchar_t *value = nullptr;
        (void)(info->*getter)(value);
        KtString result(value ? value : L"");
        std::free(value);
        return result;
    };
    const KtDbImpDatabaseSummaryInfo *info = m_pSummaryInfo;
    // These strings must live until ktutBuildList() has run, because it is given their raw
    // character pointers.
    const KtString title = text(&KtDbImpDatabaseSummaryInfo::getTitle, info);
    const KtString subject = text(&KtDbImpDatabaseSummaryInfo::getSubject, info);
    const KtString author = text(&KtDbImpDatabaseSummaryInfo::getAuthor, info);
    const KtString comments = text(&KtDbImpDatabaseSummaryInfo::getComments, info);
    const KtString keywords = text(&KtDbImpDatabaseSummaryInfo::getKeywords, info);
    const KtString savedBy = text(&KtDbImpDatabaseSummaryInfo::getLastSavedBy, info);
    const KtString revision = text(&KtDbImpDatabaseSummaryInfo::getRevisionNumber, info);
    const KtString hyperlink = text(&KtDbImpDatabaseSummaryInfo::getHyperlinkBase, info);
    // Ten custom slots, each "name=value"; empty slots hold "=".
    const int customCount = std::min(info->numCustomInfo(), kSettingsCustomSlots);
    // With 3 properties, slots 0 to 2 hold "name=value" and slots 3 to 9 hold "=". With 12, the
    // first 10 are kept and customCount is 10.
    KtString custom[kSettingsCustomSlots];
    for (int i = 0; i < kSettingsCustomSlots; ++i) {
        // Both pointers start as null on every pass, so a slot past customCount yields "=" and the
        // two free() calls below do nothing.
        wchar_t *name = nullptr;
        wchar_t *value = nullptr;
        if (i < customCount)
            (void)info->getCustomSummaryInfo(i, name, value);
        custom[i] = name ? name : L"";
        custom[i].append(L"=");
        custom[i].append(value ? value : L"");
        std::free(name);
        std::free(value);
    }
    const KtDbDate created = m_headerVar.tducreate();
    const KtDbDate updated = m_headerVar.tduupdate();
    // The arguments are pairs of group code and value, ended by RB_NONE. A value's type has to
    // suit its code, which is why 40 is followed by 0.0 and not 0. The dates go in as day plus
    // fraction: day 2451545 and fraction 0.25 give 2451545.25.
    resbuf *chain = ktutBuildList(
            1, L"DWGPROPS COOKIE", 2, title.kwszPtr(), 3, subject.kwszPtr(), 4, author.kwszPtr(), 6,
            comments.kwszPtr(), 7, keywords.kwszPtr(), 8, savedBy.kwszPtr(), 9, revision.kwszPtr(),
            300, custom[0].kwszPtr(), 301, custom[1].kwszPtr(), 302, custom[2].kwszPtr(), 303,
            custom[3].kwszPtr(), 304, custom[4].kwszPtr(), 305, custom[5].kwszPtr(), 306,
            custom[6].kwszPtr(), 307, custom[7].kwszPtr(), 308, custom[8].kwszPtr(), 309,
            custom[9].kwszPtr(), 40, 0.0, 41, created.julianDay() + created.julianFraction(), 42,
            updated.julianDay() + updated.julianFraction(), 1, hyperlink.kwszPtr(), 90, customCount,
            RB_NONE);
    if (chain == nullptr)
        return;

    KtDbDictionary *named = nullptr;
    if (m_pOwner->getNamedObjectsDictionary(named, KtDb::kForRead) == Tavo::eOk) {
        KtDbObjectId id;
        KtDbXrecord *xrecord = nullptr;
        // A record that is already there is refilled without setting m_summaryInfoRecordMade, so
        // the later removal leaves it in the drawing.
        if (named->getAt(L"DWGPROPS", id) == Tavo::eOk) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) == Tavo::eOk) {
                xrecord = KtDbXrecord::cast(object);
                // An entry of another class is closed untouched, and nothing is written.
                if (xrecord == nullptr)
                    (void)object->close();
            }
        } else if (named->upgradeOpen() == Tavo::eOk) {
            xrecord = new KtDbXrecord;
            // When the dictionary refuses the record, it is still ours to delete.
            if (named->setAt(L"DWGPROPS", xrecord, id) != Tavo::eOk) {
                delete xrecord;
                xrecord = nullptr;
            } else {
                m_summaryInfoRecordMade = true;
            }
        }
        if (xrecord != nullptr) {
            (void)xrecord->setFromRbChain(*chain, m_pOwner);
            (void)xrecord->close();
        }
        (void)named->close();
    }
    (void)ktutRelRb(chain);
}

// Undoes what createSummaryInfoForR15() added. Without the flag the record belongs to the drawing
// and stays.
void KtDbImpDatabase::removeSummaryInfoForR15()
{
    if (!m_summaryInfoRecordMade)
        return;
    // The flag drops before the work starts, so a second call returns at once.
    m_summaryInfoRecordMade = false;
    KtDbDictionary *named = nullptr;
    if (m_pOwner->getNamedObjectsDictionary(named, KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbObject *entry = nullptr;
    // The record is opened for write so that it can be erased; it is closed again before its name
    // leaves the dictionary.
    if (named->getAt(L"DWGPROPS", entry, KtDb::kForWrite) == Tavo::eOk && entry) {
        (void)entry->erase();
        (void)entry->close();
        (void)named->remove(L"DWGPROPS");
    }
    (void)named->close();
}

Tavo::ErrorStatus KtDbImpDatabase::writeDsPrototypeInfo(KtDbDxfFiler *filer)
{
    KtDbDatabaseDsDataInfo info;
    info.setDatabase(m_pOwner);
    return info.dxfOut(filer);
}
