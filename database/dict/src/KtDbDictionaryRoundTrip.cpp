// Dictionaries in files of older versions: keys an older file cannot hold are written short,
// upper case and without spaces, the full keys kept in the key record of the extension
// dictionary; files from AC1010 to AC1012 keep the hard-ownership flag in extended data.

#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDictionary.h"
#include "KtDbImpXrecord.h"
#include "KtDbProxyConversion.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "TavoFlatUtil.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwchar>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr const wchar_t *kDictKeyRecord = L"ACAD_XREC_ROUNDTRIP";
constexpr const wchar_t *kDictNamesMarker = L"EXTNAMES";
constexpr const wchar_t *kDictHardMarker = L"TREAT_AS_HARD";

bool dictRtIsText(const resbuf *rb, int code, const wchar_t *text)
{
    return rb && rb->restype == code && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

// The key an older file holds for key, different from every name in chosen.
KtString dictRtShortKey(const KtString &key, const std::set<std::wstring> &chosen)
{
    std::wstring name(key.kwszPtr());
    if (name.size() >= 32)
        name.resize(26);
    for (wchar_t &c : name) {
        c = static_cast<wchar_t>(ktutToUpper(c));
        if (c == L' ')
            c = L'_';
    }
    for (int counter = 0; chosen.count(name) != 0; ++counter) {
        const std::wstring digits = std::to_wstring(counter);
        name.replace(name.size() > digits.size() ? name.size() - digits.size() : 0,
                     std::wstring::npos, digits);
    }
    return KtString(name.c_str());
}

} // namespace

Tavo::ErrorStatus KtDbImpDictionary::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                      KtDbObject *&replaceObj,
                                                      KtDbObjectId &replaceId, bool &exchangeXData)
{
    if (version < KtDb::kDwgAC1010)
        return Tavo::eUnsupportedFileFormat;
    replaceObj = nullptr;
    replaceId.setNull();
    Tavo::ErrorStatus es =
            KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;

    // The entries convert themselves; what one would put in its place is none of the
    // dictionary's business, and the save's restore step composes each one again.
    KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    m_leftOutOfSave.clear();
    std::vector<KtDbObjectId> ids;
    for (const auto &entry : m_entries)
        ids.push_back(entry.second);
    for (const KtDbObjectId &id : ids) {
        KtDbObject *object = nullptr;
        if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        KtDbObject *entryReplacement = nullptr;
        KtDbObjectId entryReplacementId;
        bool entryExchange = false;
        // An entry the file has no form for is left out of it, not erased: the drawing keeps it.
        if (object->decomposeForSave(version, entryReplacement, entryReplacementId, entryExchange)
            == Tavo::eNotHandled)
            m_leftOutOfSave.push_back(id);
        // A placeholder hands itself to the restore step when it attached anything.
        if (db != nullptr && pvDbProxyInfoOf(object) == nullptr)
            db->addToRecompose(id);
        (void)object->close();
    }

    bool changed = false;
    if (version <= KtDb::kDwgAC1014) {
        std::vector<std::pair<KtString, KtString>> renamed;
        std::set<std::wstring> chosen;
        for (const auto &entry : m_entries) {
            const KtString name = dictRtShortKey(entry.first, chosen);
            chosen.insert(name.kwszPtr());
            if (name.compare(entry.first) != 0)
                renamed.emplace_back(name, entry.first);
        }
        if (!renamed.empty()) {
            if (KtDbXrecord *xrecord = createXrecord(facade(), kDictKeyRecord)) {
                resbuf *previous = nullptr;
                (void)xrecord->rbChain(&previous, database());
                resbuf *chain = ktutBuildList(102, kDictNamesMarker, RB_NONE);
                resbuf *tail = chain;
                for (const auto &pair : renamed) {
                    tail->rbnext = ktutBuildList(1, pair.first.kwszPtr(), 2, pair.second.kwszPtr(),
                                                 RB_NONE);
                    while (tail->rbnext)
                        tail = tail->rbnext;
                }
                tail->rbnext = previous;
                (void)xrecord->setFromRbChain(*chain, database());
                (void)ktutRelRb(chain);
                (void)xrecord->close();
                changed = true;
            }
            for (const auto &pair : renamed)
                (void)setName(pair.second.kwszPtr(), pair.first.kwszPtr());
        }
    }

    if (version >= KtDb::kDwgAC1010 && version <= KtDb::kDwgAC1012) {
        resbuf *acad = xData(L"ACAD");
        if (acad == nullptr)
            acad = ktutBuildList(1001, L"ACAD", RB_NONE);
        // An earlier flag is replaced together with what follows it.
        resbuf *last = acad;
        while (last->rbnext != nullptr && !dictRtIsText(last->rbnext, 1000, kDictHardMarker))
            last = last->rbnext;
        (void)ktutRelRb(last->rbnext);
        last->rbnext = ktutBuildList(1000, kDictHardMarker, 1070,
                                     static_cast<short>(m_treatElementsAsHard ? 1 : 0), RB_NONE);
        (void)setXData(acad, false);
        (void)ktutRelRb(acad);
        changed = true;
    }
    // The live drawing gets its keys, extended data and left-out entries back once the file is
    // written.
    if (changed || !m_leftOutOfSave.empty())
        takeBackAfterSave();
    return Tavo::eOk;
}

bool KtDbImpDictionary::isLeftOutOfSave(KtDbObjectId id) const
{
    return std::find(m_leftOutOfSave.begin(), m_leftOutOfSave.end(), id) != m_leftOutOfSave.end();
}

Tavo::ErrorStatus KtDbImpDictionary::composeForLoad(KtDbObject *object, int fileType,
                                                    KtDb::KtDbDwgVersion version)
{
    m_leftOutOfSave.clear();
    Tavo::ErrorStatus es = KtDbImpObject::composeForLoad(nullptr, fileType, version);
    if (es != Tavo::eOk)
        return es;

    std::vector<std::pair<KtString, KtString>> names;
    const KtDbObjectId dictionaryId = getXDictionaryId();
    KtDbObject *opened = nullptr;
    if (!dictionaryId.isNull() && !dictionaryId.isErased()
        && ktdbOpenKtDbObject(opened, dictionaryId, KtDb::kForWrite) == Tavo::eOk) {
        KtDbDictionary *extension = KtDbDictionary::cast(opened);
        KtDbObject *entry = nullptr;
        if (extension != nullptr
            && extension->getAt(kDictKeyRecord, entry, KtDb::kForWrite) == Tavo::eOk) {
            KtDbObjectId entryId = entry->objectId();
            if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry)) {
                resbuf *chain = nullptr;
                (void)xrecord->rbChain(&chain, database());
                resbuf *marker = chain;
                while (marker && !dictRtIsText(marker, 102, kDictNamesMarker))
                    marker = marker->rbnext;
                if (marker != nullptr) {
                    resbuf *rb = marker->rbnext;
                    for (; rb && rb->restype == 1; rb = rb->rbnext->rbnext) {
                        if (rb->rbnext == nullptr || rb->rbnext->restype != 2) {
                            (void)ktutRelRb(chain);
                            (void)entry->close();
                            (void)opened->close();
                            return Tavo::eInvalidResBuf;
                        }
                        names.emplace_back(KtString(rb->resval.rstring ? rb->resval.rstring : L""),
                                           KtString(rb->rbnext->resval.rstring
                                                            ? rb->rbnext->resval.rstring
                                                            : L""));
                    }
                    // What the xrecord held besides the block stays in it.
                    resbuf *after = rb;
                    resbuf *front = chain;
                    while (front != marker && front->rbnext != marker)
                        front = front->rbnext;
                    resbuf *blockLast = marker;
                    while (blockLast->rbnext != after)
                        blockLast = blockLast->rbnext;
                    blockLast->rbnext = nullptr;
                    if (front == marker)
                        chain = after;
                    else
                        front->rbnext = after;
                    (void)ktutRelRb(marker);
                    if (chain != nullptr)
                        (void)xrecord->setFromRbChain(*chain, database());
                    else
                        (void)xrecord->erase(true);
                }
                (void)ktutRelRb(chain);
            }
            (void)entry->close();
            KtDbObject *again = nullptr;
            if (ktdbOpenKtDbObject(again, entryId, KtDb::kForWrite) == Tavo::eOk)
                (void)again->close();
            else
                (void)extension->remove(kDictKeyRecord);
        }
        const bool empty = extension != nullptr && extension->numEntries() == 0;
        (void)opened->close();
        if (empty)
            (void)releaseExtensionDictionary();
    }
    for (const auto &pair : names)
        (void)setName(pair.first.kwszPtr(), pair.second.kwszPtr());

    if (version >= KtDb::kDwgAC1010 && version <= KtDb::kDwgAC1012) {
        if (resbuf *acad = xData(L"ACAD")) {
            resbuf *before = acad;
            while (before->rbnext && !dictRtIsText(before->rbnext, 1000, kDictHardMarker))
                before = before->rbnext;
            if (resbuf *marker = before->rbnext) {
                resbuf *value = marker->rbnext;
                if (value == nullptr || value->restype != 1070) {
                    (void)ktutRelRb(acad);
                    return Tavo::eInvalidResBuf;
                }
                setTreatElementsAsHard(value->resval.rint != 0);
                before->rbnext = value->rbnext;
                value->rbnext = nullptr;
                (void)ktutRelRb(marker);
                (void)setXData(acad, false);
            }
            (void)ktutRelRb(acad);
        }
    }

    // Objects converted as they are read, and those a save's restore step takes back one by
    // one, are composed already.
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    if (db == nullptr || (!db->isPerObjectConverting() && !db->isTakingBackSave())) {
        std::vector<KtDbObjectId> ids;
        for (const auto &entry : m_entries)
            ids.push_back(entry.second);
        for (const KtDbObjectId &id : ids) {
            KtDbObject *member = nullptr;
            if (id.isNull() || ktdbOpenKtDbObject(member, id, KtDb::kForWrite) != Tavo::eOk)
                continue;
            if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(member))
                (void)imp->composeForLoad(member, fileType, version);
            (void)member->close();
        }
    }
    (void)object;
    return Tavo::eOk;
}
