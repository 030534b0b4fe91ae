// Counts of proxy occurrences per application.

#include "KtDbKrxProxyArray.h"

#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbProxyClass.h"
#include "KtRxModuleGlobal.h"

#include <cstdlib>
#include <cwchar>

namespace {

wchar_t *kpiDup(const wchar_t *text)
{
    return text ? wcsdup(text) : nullptr;
}

} // namespace

KtDbKrxProxyInfo::KtDbKrxProxyInfo(unsigned int classNumber, unsigned int proxyFlags,
                                   const wchar_t *className, const wchar_t *dxfName,
                                   const wchar_t *appName)
    : m_classNumber(classNumber),
      m_proxyFlags(proxyFlags),
      m_pClassName(kpiDup(className)),
      m_pDxfName(kpiDup(dxfName)),
      m_pAppName(kpiDup(appName))
{}

KtDbKrxProxyInfo::KtDbKrxProxyInfo(const KtDbKrxProxyInfo &other)
    : m_classNumber(other.m_classNumber),
      m_proxyFlags(other.m_proxyFlags),
      m_pClassName(kpiDup(other.m_pClassName)),
      m_pDxfName(kpiDup(other.m_pDxfName)),
      m_pAppName(kpiDup(other.m_pAppName))
{
    for (int i = 0; i < 4; ++i)
        m_counters[i] = other.m_counters[i];
}

KtDbKrxProxyInfo &KtDbKrxProxyInfo::operator=(const KtDbKrxProxyInfo &other)
{
    if (this == &other)
        return *this;
    clear();
    for (int i = 0; i < 4; ++i)
        m_counters[i] = other.m_counters[i];
    m_classNumber = other.m_classNumber;
    m_proxyFlags = other.m_proxyFlags;
    m_pClassName = kpiDup(other.m_pClassName);
    m_pDxfName = kpiDup(other.m_pDxfName);
    m_pAppName = kpiDup(other.m_pAppName);
    return *this;
}

KtDbKrxProxyInfo::~KtDbKrxProxyInfo()
{
    clear();
}

void KtDbKrxProxyInfo::clear()
{
    std::free(m_pClassName);
    std::free(m_pDxfName);
    std::free(m_pAppName);
    m_pClassName = nullptr;
    m_pDxfName = nullptr;
    m_pAppName = nullptr;
}

KtDbKrxProxyArray::KtDbKrxProxyArray(const KtDbKrxProxyArray &) {}

KtDbKrxProxyArray &KtDbKrxProxyArray::operator=(const KtDbKrxProxyArray &)
{
    return *this;
}

KtDbKrxProxyArray::~KtDbKrxProxyArray()
{
    removeAll();
}

int KtDbKrxProxyArray::findByClassDictionaryId(KtDbProxyClass **record, unsigned int classNumber,
                                               KtDbDatabase *db) const
{
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp || !imp->classDictionary())
        return -1;
    KtDbProxyClass *found = imp->classDictionary()->getProxyClassAtClassId(
            static_cast<unsigned short>(classNumber));
    if (!found)
        return -1;
    if (record)
        *record = found;
    return find(found->m_pAppName);
}

void KtDbKrxProxyArray::append(KtDbKrxProxyInfo::StatisticsTypes kind, unsigned int classNumber,
                               KtDbDatabase *db)
{
    KtDbProxyClass *record = nullptr;
    int index = findByClassDictionaryId(&record, classNumber, db);
    if (index < 0) {
        if (!record)
            return;
        index = m_entries.append(new KtDbKrxProxyInfo(classNumber, record->m_proxyFlags,
                                                      record->m_pClassName, record->m_pDxfName,
                                                      record->m_pAppName));
    }
    if (kind >= 0 && kind <= 3)
        ++m_entries[index]->m_counters[kind];
}

void KtDbKrxProxyArray::remove(KtDbKrxProxyInfo::StatisticsTypes kind, unsigned int classNumber,
                               KtDbDatabase *db)
{
    if (m_entries.isEmpty())
        return;
    const int index = findByClassDictionaryId(nullptr, classNumber, db);
    if (index < 0)
        return;
    KtDbKrxProxyInfo *entry = m_entries[index];
    if (kind >= 0 && kind <= 3)
        --entry->m_counters[kind];
    if (entry->m_counters[0] + entry->m_counters[1] + entry->m_counters[2] + entry->m_counters[3]
        == 0)
        removeAt(index);
}

int KtDbKrxProxyArray::find(unsigned int classNumber) const
{
    for (int i = 0; i < m_entries.length(); ++i) {
        if (m_entries[i]->m_classNumber == classNumber)
            return i;
    }
    return -1;
}

int KtDbKrxProxyArray::find(const wchar_t *appName) const
{
    for (int i = 0; i < m_entries.length(); ++i) {
        const wchar_t *name = m_entries[i]->m_pAppName;
        if ((!name && !appName) || (name && appName && std::wcscmp(name, appName) == 0))
            return i;
    }
    return -1;
}

void KtDbKrxProxyArray::removeAt(int index)
{
    if (index < 0 || index >= m_entries.length())
        return;
    delete m_entries[index];
    m_entries.removeAt(index);
}

void KtDbKrxProxyArray::removeAll()
{
    for (int i = 0; i < m_entries.length(); ++i)
        delete m_entries[i];
    m_entries.setLogicalLength(0);
}
