// Dictionaries: DWG and DXF fields, audit and the entry iterator.

#include "KtDbAuditInfo.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbImpDictionary.h"
#include "KtRxClass.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgStreamFiler.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <vector>

KTRX_DEFINE_CLASS(KtDbDictionaryIterator, KtRxObject, L"AcDbDictionaryIterator", L"VuRuVuvuvu", 0,
                  0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbDictionaryIteratorImp, KtDbDictionaryIterator, L"KtDbDictionaryIteratorImp",
                  L"AcDbDictionaryIterator", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

constexpr auto kDictAC1500 = static_cast<KtDb::KtDbDwgVersion>(22);

// Keys whose entries are always written as hard-owned in DXF.
bool dictAlwaysHardKey(const wchar_t *key)
{
    return std::wcscmp(key, L"ACAD_SORTENTS") == 0 || std::wcscmp(key, L"SPATIAL") == 0
           || std::wcscmp(key, L"ACAD_FILTER") == 0;
}

bool dictIsUndoFiler(const KtDbDwgFiler *filer)
{
    return filer->filerType() == KtDb::kUndoFiler;
}

// The filer's position in bits where it knows them: an entry of an empty key and a null id
// takes a few bits of the data stream, less than a byte.
long long dictTellBit(KtDbDwgFiler *filer)
{
    if (PvDbDwgFilerHelper::IsDwgStreamFiler(filer))
        return static_cast<PvDwgStreamFiler *>(filer)->tellBit();
    return filer->tell() * 8;
}

} // namespace

KtString KtDbImpDictionary::renumberedFileKey(const wchar_t *key)
{
    if (key[0] != L'*')
        return KtString(key);
    ++m_anonymousCounter;
    KtString renumbered;
    renumbered.format(L"*A%d", static_cast<int>(m_anonymousCounter));
    return renumbered;
}

// DWG.

Tavo::ErrorStatus KtDbImpDictionary::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)const_cast<KtDbImpDictionary *>(this)->getObjectSaveVersion(filer, version, release);
    const bool fileFiler = filer->filerType() == KtDb::kFileFiler;
    // A file holds no erased object, nor one its version has no form for, so its entries leave
    // them out: an entry without key and id reads like the end of the entries in the files
    // whose keys are kept apart.
    const auto leftOut = [this, fileFiler](const KtDbObjectId &id) {
        return fileFiler && (id.isErased() || isLeftOutOfSave(id));
    };
    int count = m_entries.count();
    for (const auto &entry : m_entries)
        count -= leftOut(entry.second) ? 1 : 0;
    if ((es = filer->writeInt32(count)) != Tavo::eOk)
        return es;
    if (version >= kDictAC1500
        && (es = filer->writeInt16(static_cast<short>(m_mergeStyle))) != Tavo::eOk)
        return es;
    if (version >= KtDb::kDwgAC1013
        && (es = filer->writeUInt8(m_treatElementsAsHard ? 1 : 0)) != Tavo::eOk)
        return es;
    if (!fileFiler && (es = filer->writeInt32(static_cast<int>(m_anonymousCounter))) != Tavo::eOk)
        return es;
    const bool hard = !fileFiler && m_treatElementsAsHard;
    for (const auto &entry : m_entries) {
        if (leftOut(entry.second))
            continue;
        const bool hidden = entry.second.isErased() && !dictIsUndoFiler(filer);
        if ((es = filer->writeString(hidden ? L"" : entry.first.kwszPtr())) != Tavo::eOk)
            return es;
        const KtDbObjectId id = hidden ? KtDbObjectId() : entry.second;
        es = hard ? filer->writeHardOwnershipId(id) : filer->writeSoftOwnershipId(id);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

namespace {

// The value of the 1070 group that directly follows a 1000 group of text in data.
bool dictXDataValue(const resbuf *data, const wchar_t *text, short &value)
{
    for (const resbuf *rb = data; rb; rb = rb->rbnext) {
        if (rb->restype != 1000 || !rb->resval.rstring
            || std::wcscmp(rb->resval.rstring, text) != 0)
            continue;
        if (rb->rbnext && rb->rbnext->restype == 1070) {
            value = rb->rbnext->resval.rint;
            return true;
        }
    }
    return false;
}

} // namespace

Tavo::ErrorStatus KtDbImpDictionary::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus common = KtDbImpObject::dwgInFields(filer);
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)getObjectSaveVersion(filer, version, release);
    const bool fileFiler = filer->filerType() == KtDb::kFileFiler;
    int count = 0;
    (void)filer->readInt32(&count);
    if (version >= kDictAC1500) {
        short style = 1;
        if (filer->readInt16(&style) == Tavo::eOk)
            setMergeStyle(static_cast<KtDb::DuplicateRecordCloning>(style));
    }
    if (version > KtDb::kDwgAC1013 || (version == KtDb::kDwgAC1013 && release >= 5)) {
        unsigned char flag = 0;
        if (filer->readUInt8(&flag) == Tavo::eOk)
            setTreatElementsAsHard(flag != 0);
    }
    if (version <= KtDb::kDwgAC1015) {
        if (resbuf *acad = xData(L"ACAD")) {
            short value = 0;
            if (dictXDataValue(acad, L"MERGESTYLE", value))
                m_mergeStyle = static_cast<KtDb::DuplicateRecordCloning>(value);
            if (version == KtDb::kDwgAC1012 && dictXDataValue(acad, L"TREAT_AS_HARD", value))
                m_treatElementsAsHard = value != 0;
            (void)ktutRelRb(acad);
        }
    }
    m_entries.clear();
    const bool hard = !fileFiler && m_treatElementsAsHard;
    if (fileFiler) {
        m_anonymousCounter = 0;
    } else {
        int counter = 0;
        (void)filer->readInt32(&counter);
        m_anonymousCounter = static_cast<std::uint32_t>(counter);
    }
    if (common != Tavo::eOk)
        return common;
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    for (int i = 0; i < count; ++i) {
        // Every entry takes at least a byte; a stream that no longer moves has run out of data
        // (stream filers read past their end without a status), so a damaged count stops here.
        // Filers that keep texts and references in streams of their own do not move the data
        // stream for an entry: there an entry that read nothing, no key and no id, is the end.
        const long long before = dictTellBit(filer);
        KtString key;
        Tavo::ErrorStatus es = filer->readString(key);
        if (es != Tavo::eOk)
            return es;
        if (fileFiler)
            key = renumberedFileKey(key.kwszPtr());
        KtDbObjectId id;
        if (hard) {
            KtDbHardOwnershipId owned;
            es = filer->readHardOwnershipId(&owned);
            if (es == Tavo::eUnknownHandle) {
                filer->resetFilerStatus();
                es = Tavo::eOk;
                owned.setNull();
            }
            id = owned;
        } else {
            KtDbSoftOwnershipId owned;
            es = filer->readSoftOwnershipId(&owned);
            id = owned;
        }
        if (es != Tavo::eOk)
            return es;
        // In 2007 and later files the key and the id come from streams of their own, so the
        // data stream stays where it was: an entry that read something has not run out. An
        // entry with neither key nor id, as files keep for entries removed, still takes its
        // reference: the entries end where the references have run out.
        if (dictTellBit(filer) == before && key.isEmpty() && id.isNull()) {
            if (!PvDbDwgFilerHelper::IsDwgStreamFiler(filer)
                || !KtDbDwgFilerUtil::idsMayFollow(filer, 1))
                return Tavo::eEndOfFile;
            continue;
        }
        if (id.isNull() || key.isEmpty())
            continue;
        if (id.isErased() && !fileFiler && !dictIsUndoFiler(filer))
            continue;
        (void)m_entries.insert(key.kwszPtr(), id);
    }
    return filer->filerStatus();
}

// DXF.

Tavo::ErrorStatus KtDbImpDictionary::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)const_cast<KtDbImpDictionary *>(this)->getObjectSaveVersion(filer, version, release);
    (void)filer->writeString(100, L"AcDbDictionary");
    if (version >= KtDb::kDwgAC1013 && m_treatElementsAsHard)
        (void)filer->writeInt8(280, 1);
    if (version >= kDictAC1500 && (m_mergeStyle != 0 || filer->includesDefaultValues()))
        (void)filer->writeUInt8(281, static_cast<unsigned char>(m_mergeStyle));
    const bool fileFiler = filer->filerType() == KtDb::kFileFiler;
    for (const auto &entry : m_entries) {
        if (fileFiler && isLeftOutOfSave(entry.second))
            continue;
        (void)filer->writeString(3, entry.first);
        const bool hard = m_treatElementsAsHard || dictAlwaysHardKey(entry.first.kwszPtr());
        (void)filer->writeObjectId(hard ? 360 : 350, entry.second);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpDictionary::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbDictionary"))
        return Tavo::eOk;
    m_anonymousCounter = 0;
    KtString key;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 3:
            key = renumberedFileKey(rb.resval.rstring ? rb.resval.rstring : L"");
            break;
        case 280:
            setTreatElementsAsHard(rb.resval.rint != 0);
            break;
        case 281:
            setMergeStyle(static_cast<KtDb::DuplicateRecordCloning>(rb.resval.rint & 0xFF));
            break;
        case 350:
        case 360: {
            KtDbObjectId id;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            (void)m_entries.insert(key.kwszPtr(), id);
            break;
        }
        default:
            break;
        }
    }
    return Tavo::eOk;
}

// Audit.

Tavo::ErrorStatus KtDbImpDictionary::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus common = KtDbImpObject::audit(auditInfo);
    if (!auditInfo || common == Tavo::eUnrecoverableErrors)
        return common;
    const bool fixing = auditInfo->fixErrors();
    int errors = 0;

    auto write = [this](auto &&change) {
        const bool open = isWriteEnabled();
        if (!open && facade()->upgradeOpen() != Tavo::eOk)
            return;
        change();
        if (!open)
            (void)facade()->downgradeOpen();
    };

    if (static_cast<std::uint32_t>(m_mergeStyle) > 5) {
        ++errors;
        auditInfo->printError(facade(),
                              ktdbFormatErrMessage(L"Duplicate record cloning (merge) flag (%d)",
                                                   static_cast<int>(m_mergeStyle))
                                      .kwszPtr(),
                              ktdbFormatErrMessage(L"Not %d..%d", 0, 5).kwszPtr(),
                              ktdbFormatErrMessage(L"Set to %d", 1).kwszPtr());
        if (fixing)
            write([this] { m_mergeStyle = KtDb::kDrcIgnore; });
    }

    std::vector<KtDbObjectId> invalid;
    {
        KtDbDictionaryIteratorImp iterator(this);
        for (; !iterator.done(); iterator.next()) {
            KtDbObject *object = nullptr;
            if (iterator.getObject(object, KtDb::kForRead) == Tavo::eOk)
                (void)object->close();
            else
                invalid.push_back(iterator.objectId());
        }
    }
    for (const KtDbObjectId &id : invalid) {
        if (!m_entries.has(id))
            continue;
        ++errors;
        KtDbObject *object = nullptr;
        KtString name;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) == Tavo::eOk) {
            name = ktdbGetObjectHName(object);
            (void)object->close();
        } else {
            name = ktdbGetObjectHNameI(id);
        }
        auditInfo->printError(facade(),
                              ktdbFormatErrMessage(L"Entry object %ls", name.kwszPtr()).kwszPtr(),
                              L"Invalid", L"Removed");
        if (fixing)
            write([this, id] { (void)m_entries.removeAt(id); });
    }
    if (errors == 0)
        return common;
    auditInfo->errorsFound(errors);
    if (!fixing)
        return common > Tavo::eLeftErrorsUnfixed ? common : Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    return common > Tavo::eFixedAllErrors ? common : Tavo::eFixedAllErrors;
}

// The iterator.

KtDbDictionaryIteratorImp::KtDbDictionaryIteratorImp(KtDbImpDictionary *dictionary)
    : m_pDictionary(dictionary)
{
    m_position = dictionary->entries().begin();
    dictionary->_attachNewIterator(this);
}

KtDbDictionaryIteratorImp::~KtDbDictionaryIteratorImp()
{
    if (m_pDictionary)
        m_pDictionary->_detachIterator(this);
}

const wchar_t *KtDbDictionaryIteratorImp::name() const
{
    return done() ? nullptr : m_position->first.kwszPtr();
}

Tavo::ErrorStatus KtDbDictionaryIteratorImp::getObject(KtDbObject *&object, KtDb::OpenMode mode)
{
    if (!m_pDictionary)
        return Tavo::eIteratorDone;
    object = nullptr;
    if (done())
        return Tavo::eIteratorDone;
    return ktdbOpenKtDbObject(object, m_position->second, mode, false);
}

KtDbObjectId KtDbDictionaryIteratorImp::objectId() const
{
    return done() ? KtDbObjectId() : m_position->second;
}

bool KtDbDictionaryIteratorImp::done() const
{
    return !m_pDictionary || m_position == m_pDictionary->entries().end();
}

bool KtDbDictionaryIteratorImp::next()
{
    if (!m_pDictionary)
        return false;
    if (m_position != m_pDictionary->entries().end())
        ++m_position;
    return m_position != m_pDictionary->entries().end();
}

bool KtDbDictionaryIteratorImp::setPosition(KtDbObjectId id)
{
    if (id.isNull() || !m_pDictionary)
        return false;
    if (!done() && m_position->second == id)
        return true;
    m_position = m_pDictionary->entries().find(id);
    return m_position != m_pDictionary->entries().end();
}

void KtDbDictionaryIteratorImp::dictItemRemoveNotify(KtDbObjectId id)
{
    if (!done() && m_position->second == id)
        ++m_position;
}

void KtDbDictionaryIteratorImp::detachOwnerDict(const KtDbImpDictionary *dictionary)
{
    if (m_pDictionary == dictionary)
        m_pDictionary = nullptr;
}
