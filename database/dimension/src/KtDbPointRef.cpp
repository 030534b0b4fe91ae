// Point references: registration, fields, copying, filing, paths into external references.

#include "KtDbPointRef.h"

#include "KtDbRxInitCallback.h"

namespace {

KtRxObject *makeKtDbOsnapPointRef()
{
    return new KtDbOsnapPointRef;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbPointRef, KtRxObject, L"AcDbPointRef", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbOsnapPointRef, KtDbPointRef, L"AcDbOsnapPointRef",
                                L"AcDbPointRef", 23, 12, 0, makeKtDbOsnapPointRef, L"OSNAPPOINTREF",
                                L"KtDbOsnapPointRef Classes")
KTRX_DEFINE_CLASS(KtDbCustomOsnapInfo, KtRxObject, L"AcDbCustomOsnapInfo", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

// ---- KtDbPointRef ---------------------------------------------------------------------------

KtDbPointRef::KtDbPointRef() = default;

KtDbPointRef::~KtDbPointRef() = default;

KtDbPointRef &KtDbPointRef::operator=(const KtDbPointRef &)
{
    return *this;
}

Tavo::ErrorStatus KtDbPointRef::subErase(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPointRef::wblockClone(KtRxObject *, KtDbPointRef *&, KtDbIdMapping &,
                                            bool) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPointRef::deepClone(KtDbObject *, KtDbPointRef *&, KtDbIdMapping &,
                                          bool) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPointRef::dwgOutFields(KtDbDwgFiler *, KtDbDatabase *, const KtDbPointRef *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPointRef::dwgInFields(KtDbDwgFiler *, KtDbDatabase *, KtDbPointRef *&)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPointRef::dxfOutFields(KtDbDxfFiler *, KtDbDatabase *, const KtDbPointRef *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPointRef::dxfInFields(KtDbDxfFiler *, KtDbDatabase *, KtDbPointRef *&)
{
    return Tavo::eNotImplementedYet;
}

// ---- KtDbOsnapPointRef ----------------------------------------------------------------------

KtDbOsnapPointRef::KtDbOsnapPointRef() = default;

KtDbOsnapPointRef::KtDbOsnapPointRef(const KtGePoint3d &point) : m_point(point) {}

KtDbOsnapPointRef::~KtDbOsnapPointRef()
{
    delete m_lastPointRef;
}

Tavo::ErrorStatus KtDbOsnapPointRef::copyFrom(const KtRxObject *other)
{
    const KtDbOsnapPointRef *source = KtDbOsnapPointRef::cast(other);
    if (source == nullptr)
        return Tavo::eInvalidInput;
    assignFrom(*source);
    return Tavo::eOk;
}

KtDbOsnapPointRef &KtDbOsnapPointRef::operator=(const KtDbOsnapPointRef &source)
{
    assignFrom(source);
    return *this;
}

KtDbPointRef &KtDbOsnapPointRef::operator=(const KtDbPointRef &source)
{
    if (const KtDbOsnapPointRef *osnap = KtDbOsnapPointRef::cast(&source))
        assignFrom(*osnap);
    return *this;
}

void KtDbOsnapPointRef::assignFrom(const KtDbOsnapPointRef &source)
{
    if (&source == this)
        return;
    m_osnapType = source.m_osnapType;
    m_idPath = source.m_idPath;
    m_intIdPath = source.m_intIdPath;
    m_nearPointParam = source.m_nearPointParam;
    m_point = source.m_point;
    KtDbPointRef *nested = source.m_lastPointRef
                                   ? static_cast<KtDbPointRef *>(source.m_lastPointRef->clone())
                                   : nullptr;
    delete m_lastPointRef;
    m_lastPointRef = nested;
}

KtDbPointRef::OsnapType KtDbOsnapPointRef::osnapType() const
{
    return m_osnapType;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setOsnapType(OsnapType type)
{
    m_osnapType = type;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getIdPath(KtDbFullSubentPath &path) const
{
    path = m_idPath;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setIdPath(const KtDbFullSubentPath &path)
{
    m_idPath = path;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getIntIdPath(KtDbFullSubentPath &path) const
{
    path = m_intIdPath;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setIntIdPath(const KtDbFullSubentPath &path)
{
    m_intIdPath = path;
    return Tavo::eOk;
}

double KtDbOsnapPointRef::nearPointParam() const
{
    return m_nearPointParam;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setNearPointParam(double param)
{
    m_nearPointParam = param;
    return Tavo::eOk;
}

KtGePoint3d KtDbOsnapPointRef::point() const
{
    return m_point;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setPoint(const KtGePoint3d &point)
{
    m_point = point;
    return Tavo::eOk;
}

KtDbPointRef *KtDbOsnapPointRef::lastPointRef() const
{
    return m_lastPointRef;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setLastPointRef(KtDbPointRef *ref)
{
    // The reference owns its nested one: a replaced one would otherwise be lost.
    if (ref != m_lastPointRef)
        delete m_lastPointRef;
    m_lastPointRef = ref;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getXrefHandles(KtDbHandleArray &handles) const
{
    handles = m_xrefHandles;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setXrefHandles(const KtDbHandleArray &handles)
{
    m_xrefHandles = handles;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getXrefIntHandles(KtDbHandleArray &handles) const
{
    handles = m_xrefIntHandles;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setXrefIntHandles(const KtDbHandleArray &handles)
{
    m_xrefIntHandles = handles;
    return Tavo::eOk;
}

bool KtDbOsnapPointRef::isTransSpatial(bool) const
{
    return false;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getEntities(KtArray<KtDbFullSubentPath> &, bool) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbOsnapPointRef::isGeomErased() const
{
    return true;
}

bool KtDbOsnapPointRef::isXrefObj(KtDbObjectIdArray &, KtDbObjectIdArray &, bool) const
{
    return false;
}

Tavo::ErrorStatus KtDbOsnapPointRef::updateXrefSubentPath()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOsnapPointRef::dwgOutFields(KtDbDwgFiler *, KtDbDatabase *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOsnapPointRef::dwgInFields(KtDbDwgFiler *, KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOsnapPointRef::dxfOutFields(KtDbDxfFiler *, KtDbDatabase *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOsnapPointRef::dxfInFields(KtDbDxfFiler *, KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

// ---- KtDbCustomOsnapInfo --------------------------------------------------------------------

KtDbCustomOsnapInfo::KtDbCustomOsnapInfo() = default;

KtDbCustomOsnapInfo::~KtDbCustomOsnapInfo() = default;
