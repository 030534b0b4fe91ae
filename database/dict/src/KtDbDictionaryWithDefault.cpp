// Dictionaries with a default entry.

#include "KtDbDictionaryWithDefault.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpDictionary.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {
KtRxObject *makeKtDbDictionaryWithDefault()
{
    return new KtDbDictionaryWithDefault;
}

constexpr auto kDictDefaultBirthVersion = static_cast<KtDb::KtDbDwgVersion>(22);
} // namespace

// The class descriptor keeps the maker function, so a blank object can be created from the class
// alone and then filled through dwgInFields() or dxfInFields().
KTRX_DEFINE_CLASS(KtDbDictionaryWithDefault, KtDbDictionary, L"AcDbDictionaryWithDefault",
                  L"AcDbDictionary", 22, 42, 0x8000, makeKtDbDictionaryWithDefault,
                  L"ACDBDICTIONARYWDFLT", L"VuzoduDED Classes")

KtDbDictionaryWithDefault::KtDbDictionaryWithDefault()
    : KtDbDictionary(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null internals pointer and the data object is attached here. It has
    // to be a KtDbImpDictionaryWithDefault, because imp() casts to that type without a check.
    KtDbSystemInternals::setImpObject(this, new KtDbImpDictionaryWithDefault(this));
}

KtDbDictionaryWithDefault::~KtDbDictionaryWithDefault() = default;

KtDbImpDictionaryWithDefault *KtDbDictionaryWithDefault::imp() const
{
    return static_cast<KtDbImpDictionaryWithDefault *>(
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(this)));
}

KtDbObjectId KtDbDictionaryWithDefault::defaultId() const
{
    return imp()->defaultId();
}

Tavo::ErrorStatus KtDbDictionaryWithDefault::setDefaultId(const KtDbObjectId &id)
{
    return imp()->setDefaultId(id);
}

Tavo::ErrorStatus
KtDbDictionaryWithDefault::getObjectBirthVersion(KtDb::KtDbDwgVersion &version,
                                                 KtDb::MaintenanceReleaseVersion &release) const
{
    return imp()->getObjectBirthVersion(version, release);
}

KtDbImpDictionaryWithDefault::KtDbImpDictionaryWithDefault(KtDbObject *facade)
    : KtDbImpDictionary(facade)
{
    // Set in the constructor so that each instance carries the override, whether user code or the
    // registered maker function created it.
    setHasSaveVersionOverride(true);
}

Tavo::ErrorStatus
KtDbImpDictionaryWithDefault::getObjectBirthVersion(KtDb::KtDbDwgVersion &version,
                                                    KtDb::MaintenanceReleaseVersion &release) const
{
    version = kDictDefaultBirthVersion;
    release = static_cast<KtDb::MaintenanceReleaseVersion>(37);
    return Tavo::eOk;
}

KtDbObjectId KtDbImpDictionaryWithDefault::defaultId() const
{
    assertReadEnabled();
    return m_defaultId;
}

// An id is taken when has() finds it among the entries, so the entry must be added before it
// becomes the default. Any other id leaves the old default in place and still gives eOk; a caller
// that must know compares defaultId() afterwards.
Tavo::ErrorStatus KtDbImpDictionaryWithDefault::setDefaultId(const KtDbObjectId &id)
{
    (void)assertWriteEnabled(true, true);
    if (has(id))
        m_defaultId = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDictionaryWithDefault::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpDictionary::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The default id comes after all base fields. dwgInFields() reads in the same order, so the
    // two must change together.
    return filer->writeHardPointerId(m_defaultId);
}

Tavo::ErrorStatus KtDbImpDictionaryWithDefault::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpDictionary::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Read into a local first, so that a failed read leaves the previous default untouched.
    KtDbHardPointerId id;
    const Tavo::ErrorStatus read = filer->readHardPointerId(&id);
    if (read == Tavo::eOk)
        m_defaultId = id;
    return read;
}

Tavo::ErrorStatus KtDbImpDictionaryWithDefault::dxfOutFields(KtDbDxfFiler *filer) const
{
    if (KtDbImpDictionary::dxfOutFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->writeString(100, L"AcDbDictionaryWithDefault");
    (void)filer->writeObjectId(340, m_defaultId);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpDictionaryWithDefault::dxfInFields(KtDbDxfFiler *filer)
{
    if (KtDbImpDictionary::dxfInFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    if (!filer->atSubclassData(L"AcDbDictionaryWithDefault"))
        return Tavo::eBadDxfSequence;
    resbuf rb{};
    Tavo::ErrorStatus es = Tavo::eOk;
    // Groups before the first 340 are passed over, and reading stops right after it. If none
    // comes, the first failed read ends the loop and m_defaultId keeps its value.
    while ((es = filer->readResBuf(&rb)) == Tavo::eOk) {
        if (rb.restype != 340)
            continue;
        KtDbObjectId id;
        // A zero first element names no object: the lookup is skipped and the default becomes
        // null.
        if (rb.resval.rlname[0] != 0)
            (void)ktdbGetObjectId(id, rb.resval.rlname);
        m_defaultId = id;
        return filer->filerStatus();
    }
    return filer->filerStatus();
}
