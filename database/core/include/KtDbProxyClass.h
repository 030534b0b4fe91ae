#pragma once

// What a drawing says about one class: names, flags, instance count and class version.

#include "KtDbDwgVersion.h"
#include "KtHeapOperators.h"
#include "PvDatabaseExport.h"

class KtRxClass;

/// A class record of a class dictionary, kept whether or not the class is available at run
/// time. The three names are owned copies; the dictionary that made a record owns it.
class PVDATABASE_EXPORT KtDbProxyClass : public KtHeapOperators
{
public:
    /// No names, no flags, class version 31 with maintenance release 8.
    KtDbProxyClass();
    ~KtDbProxyClass();
    KtDbProxyClass(const KtDbProxyClass &) = delete;
    KtDbProxyClass &operator=(const KtDbProxyClass &) = delete;

    /// Each stores a copy of name (null stores null) and frees the old one.
    void setName(const wchar_t *name);
    void setDxfName(const wchar_t *dxfName);
    void setAppName(const wchar_t *appName);

    /// The runtime class registered under the record's class name; null without one.
    KtRxClass *myRxClass() const;
    /// The parent of myRxClass(); null when there is none.
    KtRxClass *myParent() const;
    /// False when the record has no class name or no runtime class of that name exists.
    bool isDerivedFrom(const KtRxClass *cls) const;
    /// The DWG version; the maintenance release goes through release when it is not null.
    int getClassVersion(KtDb::MaintenanceReleaseVersion *release) const;

    wchar_t *m_pClassName = nullptr;
    wchar_t *m_pDxfName = nullptr;
    wchar_t *m_pAppName = nullptr;
    bool m_wasAProxy = false;
    /// No runtime class of the name existed when the record was made.
    bool m_unregistered = false;
    bool m_isAnEntity = false;
    unsigned int m_proxyFlags = 0;
    /// Objects of the class bound to ids.
    unsigned int m_instanceCount = 0;
    unsigned int m_maintenanceRelease = KtDb::kMaintenanceReleaseCurrent;
    unsigned int m_dwgVersion = KtDb::kDwgCurrent;
};
