// Backgrounds: the abstract base and the sky background that names the drawing's sun.

#include "KtDbBackground.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpBackground.h"
#include "KtDbSun.h"
#include "KtDbSystemInternals.h"
#include "KtGiBackgroundTraits.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

// dxfOutFields writes this marker under group 100 and dxfInFields looks for the same text, so a
// change here alters both directions together and older DXF data would no longer match.
constexpr const wchar_t *kSkyBackgroundSubclass = L"AcDbSkyBackground";

// Factory passed to the class definition of the sky background below; the abstract base passes
// nullptr in the same place, so it cannot be created through its class object.
KtRxObject *makeKtDbSkyBackground()
{
    return new KtDbSkyBackground;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbBackground, KtDbObject, L"AcDbBackground", L"AcDbObject", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbSkyBackground, KtDbBackground, L"AcDbSkyBackground", L"AcDbBackground", 27,
                  25, 0xFFF, makeKtDbSkyBackground, L"SKYLIGHT_BACKGROUND", L"NULL")

// ---- The base -----------------------------------------------------------------------------------

KtDbBackground::KtDbBackground(KtDbImpBackground *imp)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr)), m_pImp(imp)
{
    // KtDbObject was started with null internals, so the implementation is attached here; m_pImp
    // keeps the same pointer, already typed, for imp().
    KtDbSystemInternals::setImpObject(this, imp);
}

KtDbBackground::~KtDbBackground() = default;

KtDbImpBackground *KtDbBackground::imp() const
{
    return m_pImp;
}

KtGiDrawable *KtDbBackground::drawable()
{
    // The background is its own drawable, but only while it has an implementation to forward to.
    return m_pImp ? this : nullptr;
}

KtDbImpBackground::KtDbImpBackground(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbImpBackground::~KtDbImpBackground() = default;

// ---- The sky background -------------------------------------------------------------------------

KtDbSkyBackground::KtDbSkyBackground() : KtDbBackground(new KtDbImpSkyBackground(this)) {}

KtDbSkyBackground::~KtDbSkyBackground() = default;

KtDbImpSkyBackground *KtDbSkyBackground::skyImp() const
{
    // The unchecked cast holds because the sky constructor hands a KtDbImpSkyBackground to the
    // base; a derived class must keep to that.
    return static_cast<KtDbImpSkyBackground *>(imp());
}

Tavo::ErrorStatus KtDbSkyBackground::setSunId(KtDbObjectId sunId)
{
    (void)skyImp()->assertWriteEnabled(true, true);
    // The id is stored as given, null included; the object behind it is first opened in
    // setAttributes.
    skyImp()->setSunId(sunId);
    return Tavo::eOk;
}

KtDbObjectId KtDbSkyBackground::sunId() const
{
    skyImp()->assertReadEnabled();
    return skyImp()->sunId();
}

KtGiDrawable::DrawableType KtDbSkyBackground::drawableType() const
{
    return kSkyBackground;
}

Tavo::ErrorStatus KtDbSkyBackground::copyFrom(const KtRxObject *other)
{
    // The null test has to come before isA(). Equal classes let the implementation do the copying.
    if (other && other->isA() == isA())
        return skyImp()->copyFrom(other);
    // A sky background of a different class, such as a derived one, gives its sun id only. Any
    // other source changes nothing and still answers eOk.
    if (const KtDbSkyBackground *sky = KtDbSkyBackground::cast(other))
        return setSunId(sky->sunId());
    return Tavo::eOk;
}

std::uint32_t KtDbSkyBackground::setAttributes(KtGiDrawableTraits *traits)
{
    return skyImp()->setAttributes(traits);
}

Tavo::ErrorStatus KtDbSkyBackground::dwgInFields(KtDbDwgFiler *filer)
{
    return skyImp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSkyBackground::dwgOutFields(KtDbDwgFiler *filer) const
{
    return skyImp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSkyBackground::dxfInFields(KtDbDxfFiler *filer)
{
    return skyImp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSkyBackground::dxfOutFields(KtDbDxfFiler *filer) const
{
    return skyImp()->dxfOutFields(filer);
}

KtDbImpSkyBackground::KtDbImpSkyBackground(KtDbObject *facade) : KtDbImpBackground(facade) {}

KtDbImpSkyBackground::~KtDbImpSkyBackground() = default;

std::uint32_t KtDbImpSkyBackground::setAttributes(KtGiDrawableTraits *traits)
{
    // The qualified name calls the base version directly. A plain virtual call would reach
    // KtDbSkyBackground::setAttributes, which comes straight back here, and the recursion would
    // not end.
    const std::uint32_t flags = facade()->KtDbObject::setAttributes(traits);
    // The sky comes from the sun; no sky parameters are handed on, the sun is only looked at.
    if (KtGiSkyBackgroundTraits::cast(traits)) {
        KtDbObject *object = nullptr;
        // A sun that cannot be opened is passed over, and the flags are the same either way. An
        // opened object has to be closed again before leaving.
        if (ktdbOpenKtDbObject(object, m_sunId, KtDb::kForRead) == Tavo::eOk) {
            (void)KtDbSun::cast(object);
            (void)object->close();
        }
    }
    return flags;
}

Tavo::ErrorStatus KtDbImpSkyBackground::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The order is base data, version, then sun id, and dwgInFields reads in exactly this order.
    // Results of the single writes are dropped because the filer's status is returned at the end.
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(kCurrentVersion);
    (void)filer->writeHardPointerId(m_sunId);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpSkyBackground::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    int version = 0;
    if (filer->readInt32(&version) != Tavo::eOk)
        return filer->filerStatus();
    // Data of a newer version is refused before its sun id is read, and the status asks for the
    // object to be kept as a proxy. Equal and lower versions go on.
    if (version > kCurrentVersion)
        return Tavo::eMakeMeProxy;
    // Reading into a local leaves m_sunId as it was when the read fails.
    KtDbHardPointerId sunId;
    if (filer->readHardPointerId(&sunId) != Tavo::eOk)
        return filer->filerStatus();
    m_sunId = sunId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpSkyBackground::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kSkyBackgroundSubclass);
    (void)filer->writeObjectId(340, m_sunId);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpSkyBackground::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the marker there is nothing to read for this class, so the present sun id stays and
    // the result is still eOk.
    if (!filer->atSubclassData(kSkyBackgroundSubclass))
        return Tavo::eOk;
    resbuf rb{};
    // The sun id must be the first group after the marker. The type is looked at only once the
    // read has succeeded.
    if (filer->readResBuf(&rb) != Tavo::eOk || rb.restype != 340)
        return Tavo::eBadDxfSequence;
    // A name whose first word is zero skips the lookup, so id keeps its default value and the sky
    // ends up with no sun.
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    // A sun that is gone leaves the sky without one.
    m_sunId = id.isErased() ? KtDbObjectId() : id;
    return Tavo::eOk;
}
