// Class records: owned names and the runtime class they name.

#include "KtDbProxyClass.h"

#include "KtDbClassDictionary.h"
#include "KtRxClass.h"
#include "PvHeap.h"

namespace {

void replaceText(wchar_t *&field, const wchar_t *text)
{
    if (field)
        _pvStrdupFree(field);
    field = text ? _pvStrdup(text) : nullptr;
}

} // namespace

KtDbProxyClass::KtDbProxyClass() = default;

KtDbProxyClass::~KtDbProxyClass()
{
    replaceText(m_pClassName, nullptr);
    replaceText(m_pDxfName, nullptr);
    replaceText(m_pAppName, nullptr);
}

void KtDbProxyClass::setName(const wchar_t *name)
{
    replaceText(m_pClassName, name);
}

void KtDbProxyClass::setDxfName(const wchar_t *dxfName)
{
    replaceText(m_pDxfName, dxfName);
}

void KtDbProxyClass::setAppName(const wchar_t *appName)
{
    replaceText(m_pAppName, appName);
}

KtRxClass *KtDbProxyClass::myRxClass() const
{
    return m_pClassName ? ktdbRuntimeClassNamed(m_pClassName) : nullptr;
}

KtRxClass *KtDbProxyClass::myParent() const
{
    KtRxClass *cls = myRxClass();
    return cls ? cls->myParent() : nullptr;
}

bool KtDbProxyClass::isDerivedFrom(const KtRxClass *cls) const
{
    KtRxClass *own = myRxClass();
    return own && own->isDerivedFrom(cls);
}

int KtDbProxyClass::getClassVersion(KtDb::MaintenanceReleaseVersion *release) const
{
    if (release)
        *release = static_cast<KtDb::MaintenanceReleaseVersion>(m_maintenanceRelease);
    return static_cast<int>(m_dwgVersion);
}
