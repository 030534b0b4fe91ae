#pragma once

// Counts of proxy occurrences per application.

#include "KtArray.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtDbProxyClass;

/// The counters of one application's proxies, keyed by its application name.
class PVDATABASE_EXPORT KtDbKrxProxyInfo
{
public:
    /// The four kinds of occurrence counted.
    enum StatisticsTypes { kType0 = 0, kType1 = 1, kType2 = 2, kType3 = 3 };

    /// Counters 0; the names are copied.
    KtDbKrxProxyInfo(unsigned int classNumber, unsigned int proxyFlags, const wchar_t *className,
                     const wchar_t *dxfName, const wchar_t *appName);
    KtDbKrxProxyInfo(const KtDbKrxProxyInfo &other);
    KtDbKrxProxyInfo &operator=(const KtDbKrxProxyInfo &other);
    ~KtDbKrxProxyInfo();

    /// Frees the names.
    void clear();

    int counter(StatisticsTypes kind) const { return m_counters[kind]; }

    int m_counters[4] = {0, 0, 0, 0};
    unsigned int m_classNumber = 0;
    unsigned int m_proxyFlags = 0;
    wchar_t *m_pClassName = nullptr;
    wchar_t *m_pDxfName = nullptr;
    wchar_t *m_pAppName = nullptr;
};

/// The entries of the proxy statistics, owned. A copy starts empty and assignment changes
/// nothing: the entries belong to the one table of the process.
class PVDATABASE_EXPORT KtDbKrxProxyArray
{
public:
    KtDbKrxProxyArray() = default;
    KtDbKrxProxyArray(const KtDbKrxProxyArray &);
    KtDbKrxProxyArray &operator=(const KtDbKrxProxyArray &);
    ~KtDbKrxProxyArray();

    /// Counts one occurrence of class number classNumber of db (null: the working database);
    /// a class without record changes nothing.
    void append(KtDbKrxProxyInfo::StatisticsTypes kind, unsigned int classNumber,
                KtDbDatabase *db = nullptr);
    /// Takes one occurrence away; the entry goes when its counters add up to 0.
    void remove(KtDbKrxProxyInfo::StatisticsTypes kind, unsigned int classNumber,
                KtDbDatabase *db = nullptr);
    /// The first entry made for the class number, or -1.
    int find(unsigned int classNumber) const;
    /// The first entry of the application (exact comparison), or -1.
    int find(const wchar_t *appName) const;
    /// The entry of the application of class classNumber in db, or -1; the class record goes
    /// through record when it is given.
    int findByClassDictionaryId(KtDbProxyClass **record, unsigned int classNumber,
                                KtDbDatabase *db = nullptr) const;
    /// Frees the entry and closes the gap; nothing for an index out of range.
    void removeAt(int index);
    void removeAll();

    int length() const { return m_entries.length(); }

    const KtDbKrxProxyInfo *at(int index) const { return m_entries[index]; }

private:
    KtArray<KtDbKrxProxyInfo *> m_entries;
};
