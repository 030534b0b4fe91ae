#include "KtDbDatabaseSummaryInfo.h"

#include "KtDbDxfFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <cstdlib>
#include <cwchar>

KTRX_DEFINE_CLASS(KtDbDatabaseSummaryInfo, KtRxObject, L"AcDbDatabaseSummaryInfo", L"VuRuVuvuvu", 0,
                  0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbImpDatabaseSummaryInfo, KtDbDatabaseSummaryInfo,
                  L"KtDbImpDatabaseSummaryInfo", L"AcDbDatabaseSummaryInfo", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {

wchar_t *summaryTextCopy(const wchar_t *text)
{
    return text ? wcsdup(text) : nullptr;
}

// The HEADER labels of the seven properties, in property order.
const wchar_t *const kSummaryPropertyLabels[] = {L"$TITLE",         L"$SUBJECT",  L"$AUTHOR",
                                                 L"$KEYWORDS",      L"$COMMENTS", L"$LASTSAVEDBY",
                                                 L"$REVISIONNUMBER"};
const wchar_t kSummaryCustomTag[] = L"$CUSTOMPROPERTYTAG";
const wchar_t kSummaryCustomValue[] = L"$CUSTOMPROPERTY";

bool summaryTextEmpty(const wchar_t *text)
{
    return !text || !*text;
}

// A text group of the given code, or eInvalidResBuf; read errors pass through.
Tavo::ErrorStatus readSummaryText(KtDbDxfFiler *filer, short code, resbuf &rb)
{
    const Tavo::ErrorStatus es = filer->readResBuf(&rb);
    if (es != Tavo::eOk)
        return es;
    if (rb.restype != code)
        return Tavo::eInvalidResBuf;
    return Tavo::eOk;
}

} // namespace

KtDbDatabaseSummaryInfo::KtDbDatabaseSummaryInfo() = default;

KtDbDatabaseSummaryInfo::~KtDbDatabaseSummaryInfo() = default;

KtDbImpDatabaseSummaryInfo::KtDbImpDatabaseSummaryInfo(KtDbDatabase *db) : m_pDatabase(db) {}

KtDbImpDatabaseSummaryInfo::~KtDbImpDatabaseSummaryInfo()
{
    for (wchar_t *&text : m_properties) {
        std::free(text);
        text = nullptr;
    }
    clearCustom();
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::copyFrom(const KtRxObject *other)
{
    const KtDbImpDatabaseSummaryInfo *source = KtDbImpDatabaseSummaryInfo::cast(other);
    if (!source)
        return Tavo::eInvalidInput;
    if (source == this)
        return Tavo::eOk;
    for (int i = 0; i < kPropertyCount; ++i)
        (void)setProperty(Property(i), source->m_properties[i]);

    // Database to database: either side without one leaves the header alone.
    wchar_t *link = nullptr;
    if (source->getHyperlinkBase(link) == Tavo::eOk)
        (void)setHyperlinkBase(link);
    std::free(link);

    clearCustom();
    for (const CustomPair &pair : source->m_custom)
        (void)addCustomSummaryInfo(pair.name, pair.value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getProperty(Property which, wchar_t *&text) const
{
    text = summaryTextCopy(m_properties[which]);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setProperty(Property which, const wchar_t *text)
{
    wchar_t *copy = summaryTextCopy(text);
    std::free(m_properties[which]);
    m_properties[which] = copy;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getTitle(wchar_t *&text) const
{
    return getProperty(kTitle, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setTitle(const wchar_t *text)
{
    return setProperty(kTitle, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getSubject(wchar_t *&text) const
{
    return getProperty(kSubject, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setSubject(const wchar_t *text)
{
    return setProperty(kSubject, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getAuthor(wchar_t *&text) const
{
    return getProperty(kAuthor, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setAuthor(const wchar_t *text)
{
    return setProperty(kAuthor, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getKeywords(wchar_t *&text) const
{
    return getProperty(kKeywords, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setKeywords(const wchar_t *text)
{
    return setProperty(kKeywords, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getComments(wchar_t *&text) const
{
    return getProperty(kComments, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setComments(const wchar_t *text)
{
    return setProperty(kComments, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getLastSavedBy(wchar_t *&text) const
{
    return getProperty(kLastSavedBy, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setLastSavedBy(const wchar_t *text)
{
    return setProperty(kLastSavedBy, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getRevisionNumber(wchar_t *&text) const
{
    return getProperty(kRevision, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setRevisionNumber(const wchar_t *text)
{
    return setProperty(kRevision, text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getHyperlinkBase(wchar_t *&text) const
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    if (!imp)
        return Tavo::eNullObjectPointer;
    return imp->headerVar().getHyperlinkBase(text);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setHyperlinkBase(const wchar_t *text)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    if (!imp)
        return Tavo::eNullObjectPointer;
    return imp->headerVar().setHyperlinkBase(text);
}

int KtDbImpDatabaseSummaryInfo::numCustomInfo() const
{
    return m_custom.length();
}

int KtDbImpDatabaseSummaryInfo::findCustom(const wchar_t *name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < m_custom.length(); ++i) {
        if (m_custom[i].name && std::wcscmp(m_custom[i].name, name) == 0)
            return i;
    }
    return -1;
}

void KtDbImpDatabaseSummaryInfo::clearCustom()
{
    for (CustomPair &pair : m_custom) {
        std::free(pair.name);
        std::free(pair.value);
    }
    m_custom.removeAll();
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::addCustomSummaryInfo(const wchar_t *name,
                                                                   const wchar_t *value)
{
    m_custom.append(CustomPair{summaryTextCopy(name), summaryTextCopy(value)});
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::deleteCustomSummaryInfo(int index)
{
    if (index < 0 || index >= m_custom.length())
        return Tavo::eOutOfRange;
    std::free(m_custom[index].name);
    std::free(m_custom[index].value);
    m_custom.removeAt(index);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::deleteCustomSummaryInfo(const wchar_t *name)
{
    const int index = findCustom(name);
    if (index < 0)
        return Tavo::eKeyNotFound;
    return deleteCustomSummaryInfo(index);
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getCustomSummaryInfo(int index, wchar_t *&name,
                                                                   wchar_t *&value) const
{
    if (index < 0 || index >= m_custom.length())
        return Tavo::eOutOfRange;
    name = summaryTextCopy(m_custom[index].name);
    value = summaryTextCopy(m_custom[index].value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setCustomSummaryInfo(int index, const wchar_t *name,
                                                                   const wchar_t *value)
{
    if (index < 0 || index >= m_custom.length())
        return Tavo::eOutOfRange;
    CustomPair &pair = m_custom[index];
    wchar_t *newName = summaryTextCopy(name);
    wchar_t *newValue = summaryTextCopy(value);
    std::free(pair.name);
    std::free(pair.value);
    pair.name = newName;
    pair.value = newValue;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::getCustomSummaryInfo(const wchar_t *name,
                                                                   wchar_t *&value) const
{
    const int index = findCustom(name);
    if (index < 0)
        return Tavo::eKeyNotFound;
    value = summaryTextCopy(m_custom[index].value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::setCustomSummaryInfo(const wchar_t *name,
                                                                   const wchar_t *value)
{
    const int index = findCustom(name);
    if (index < 0)
        return Tavo::eKeyNotFound;
    wchar_t *copy = summaryTextCopy(value);
    std::free(m_custom[index].value);
    m_custom[index].value = copy;
    return Tavo::eOk;
}

KtDbDatabase *KtDbImpDatabaseSummaryInfo::database() const
{
    return m_pDatabase;
}

void KtDbImpDatabaseSummaryInfo::setDatabase(KtDbDatabase *db)
{
    m_pDatabase = db;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::writeSummInfo(PvDwgSummaryInfoSink &out) const
{
    Tavo::ErrorStatus es = Tavo::eOk;
    auto text = [&](const wchar_t *value) {
        if (es == Tavo::eOk)
            es = out.writeString(value ? value : L"");
    };
    auto word32 = [&](std::uint32_t value) {
        const unsigned char bytes[4] = {
                static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
        if (es == Tavo::eOk)
            es = out.writeBytes(bytes, 4);
    };

    for (const wchar_t *property : m_properties)
        text(property);
    wchar_t *link = nullptr;
    if (getHyperlinkBase(link) != Tavo::eOk)
        link = nullptr;
    text(link);
    std::free(link);

    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    KtDbDate times[3];
    if (imp) {
        times[0] = imp->headerVar().tdindwg();
        times[1] = imp->headerVar().tducreate();
        times[2] = imp->headerVar().tduupdate();
    }
    for (const KtDbDate &time : times) {
        word32(imp ? static_cast<std::uint32_t>(time.julianDay()) : 0);
        word32(imp ? static_cast<std::uint32_t>(time.msecsPastMidnight()) : 0);
    }

    const std::uint16_t count = static_cast<std::uint16_t>(m_custom.length());
    const unsigned char countBytes[2] = {static_cast<unsigned char>(count),
                                         static_cast<unsigned char>(count >> 8)};
    if (es == Tavo::eOk)
        es = out.writeBytes(countBytes, 2);
    for (int i = 0; i < int(count); ++i) {
        text(m_custom[i].name);
        text(m_custom[i].value);
    }
    word32(0);
    word32(0);
    return es;
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::dxfout(KtDbDxfFiler *filer) const
{
    for (int i = 0; i < kPropertyCount; ++i) {
        if (summaryTextEmpty(m_properties[i]))
            continue;
        (void)filer->writeString(9, kSummaryPropertyLabels[i]);
        (void)filer->writeString(1, m_properties[i]);
    }
    for (const CustomPair &pair : m_custom) {
        if (summaryTextEmpty(pair.name) && summaryTextEmpty(pair.value))
            continue;
        (void)filer->writeString(9, kSummaryCustomTag);
        (void)filer->writeString(1, pair.name ? pair.name : L"");
        (void)filer->writeString(9, kSummaryCustomValue);
        (void)filer->writeString(1, pair.value ? pair.value : L"");
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpDatabaseSummaryInfo::dxfin(KtDbDxfFiler *filer)
{
    resbuf rb = {};
    Tavo::ErrorStatus es = filer->readResBuf(&rb);
    if (es != Tavo::eOk)
        return es;
    for (;;) {
        if (rb.restype != 9 || !rb.resval.rstring) {
            (void)filer->pushBackItem();
            return Tavo::eOk;
        }
        const wchar_t *label = rb.resval.rstring;
        int property = -1;
        for (int i = 0; i < kPropertyCount; ++i) {
            if (std::wcscmp(label, kSummaryPropertyLabels[i]) == 0)
                property = i;
        }
        if (property >= 0) {
            es = readSummaryText(filer, 1, rb);
            if (es != Tavo::eOk)
                return es;
            (void)setProperty(Property(property), rb.resval.rstring ? rb.resval.rstring : L"");
        } else if (std::wcscmp(label, kSummaryCustomTag) == 0) {
            es = readSummaryText(filer, 1, rb);
            if (es != Tavo::eOk)
                return es;
            // The filer keeps a text only until the next read.
            wchar_t *name = summaryTextCopy(rb.resval.rstring ? rb.resval.rstring : L"");
            es = readSummaryText(filer, 9, rb);
            if (es == Tavo::eOk
                && (!rb.resval.rstring || std::wcscmp(rb.resval.rstring, kSummaryCustomValue) != 0))
                es = Tavo::eInvalidResBuf;
            if (es == Tavo::eOk)
                es = readSummaryText(filer, 1, rb);
            if (es != Tavo::eOk) {
                std::free(name);
                return es;
            }
            m_custom.append(
                    CustomPair{name, summaryTextCopy(rb.resval.rstring ? rb.resval.rstring : L"")});
        } else {
            (void)filer->pushBackItem();
            return Tavo::eOk;
        }
        es = filer->readResBuf(&rb);
        if (es != Tavo::eOk)
            return es;
    }
}

Tavo::ErrorStatus ktdbGetSummaryInfo(KtDbDatabase *db, KtDbDatabaseSummaryInfo *&info)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return Tavo::eNullObjectPointer;
    info = nullptr;
    const KtDbImpDatabaseSummaryInfo *own = imp->summaryInfo();
    if (!own)
        return Tavo::eOk;
    auto *copy = new KtDbImpDatabaseSummaryInfo(db);
    (void)copy->copyFrom(own);
    info = copy;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktdbPutSummaryInfo(const KtDbDatabaseSummaryInfo *info, KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return Tavo::eNullObjectPointer;
    if (!imp->summaryInfo())
        imp->setSummaryInfo(new KtDbImpDatabaseSummaryInfo(db));
    // A source of a foreign class is refused, not silently dropped.
    return imp->summaryInfo()->copyFrom(info);
}
