// The surface base: its isoline counts, their filing and what older files need of surfaces.

#include "KtDbSurfaceImp.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSavedByVersionPair.h"
#include "KtDbSurface.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {
// Used by both the DXF reader and the writer, so the marker looked for is the one that was
// written.
constexpr wchar_t kSurfaceSubclass[] = L"AcDbSurface";
} // namespace

KtDbSurfaceImp::KtDbSurfaceImp(KtDbObject *owner) : KtDbModelerGeometryImp(owner) {}

KtDbSurfaceImp::~KtDbSurfaceImp() = default;

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSurfaceImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // The modeler geometry stands ahead of the isoline counts in the record and has to be read
    // first. If it fails, the counts keep their old values.
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The record holds 16-bit values while m_isolines is a 32-bit array, so the values pass
    // through locals of the width the filer reads.
    short u = 0;
    short v = 0;
    (void)filer->readInt16(&u);
    (void)filer->readInt16(&v);
    m_isolines[0] = u;
    m_isolines[1] = v;
    // The results of the two reads are ignored above; a failure in either comes back through the
    // filer's status.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSurfaceImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The order is the same as in dwgInFields: base data, then the count at index 0, then the one
    // at index 1.
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(static_cast<short>(m_isolines[0]));
    (void)filer->writeInt16(static_cast<short>(m_isolines[1]));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSurfaceImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A missing marker is no error here, in contrast to the subdivision mesh: the counts keep the
    // values they have and the surface still loads.
    if (!filer->atSubclassData(kSurfaceSubclass))
        return Tavo::eOk;
    resbuf rb{};
    // Reads on to the end of the object's data for this filer. Codes other than 71 and 72 are
    // passed over without an error, and a repeated code replaces the earlier value.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 71)
            m_isolines[0] = rb.resval.rint;
        else if (rb.restype == 72)
            m_isolines[1] = rb.resval.rint;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSurfaceImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kSurfaceSubclass);
    (void)filer->writeInt16(71, static_cast<short>(m_isolines[0]));
    (void)filer->writeInt16(72, static_cast<short>(m_isolines[1]));
    return filer->filerStatus();
}

// The clean-up runs even when the base class fails, and the status returned is the base's.
Tavo::ErrorStatus KtDbSurfaceImp::composeForLoad(KtDbObject *object, int fileType,
                                                 KtDb::KtDbDwgVersion version)
{
    // A round-trip record of the surface's own data ("AcadNurbSurfaceData") stays in the
    // extension dictionary as it came: nothing here restores from it.
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::composeForLoad(object, fileType, version);
    // After a save: what the save put into the extended data comes out again.
    removeSavedByObjectVersion();
    return es;
}

Tavo::ErrorStatus KtDbSurfaceImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbSurfaceImp::list() const
{
    assertReadEnabled();
    // Calls the entity's listing directly and so goes past KtDbModelerGeometryImp, the direct
    // base.
    KtDbEntityImp::list();
}

// ---- Modeler geometry -----------------------------------------------------------------------

int KtDbSurfaceImp::getIsoLnsType() const
{
    return 16;
}

// Hands out the member array itself, with two entries. The pointer is good for as long as this
// object lives, and later reads into the counts show through it.
const std::int32_t *KtDbSurfaceImp::numOfIsolines() const
{
    return m_isolines;
}

Tavo::ErrorStatus KtDbSurfaceImp::decomposeForR12Save(KtDbObject *&, KtDbObjectId &, bool &)
{
    // An R12 file has no surface: its writers leave the entity out and the drawing keeps it.
    return Tavo::eOk;
}

void *KtDbSurfaceImp::body() const
{
    assertReadEnabled();
    // Lends the body without giving it up; the surface still frees it in setBody.
    return heldBody();
}

// Takes the pointer as it is, without a copy. Passing null while a body is held frees that body
// and leaves the surface empty.
Tavo::ErrorStatus KtDbSurfaceImp::setBody(const void *modelerBody)
{
    (void)assertWriteEnabled(true, true);
    // The old body is freed: nothing else holds it once the surface lets go of it.
    if (heldBody() != modelerBody)
        freeBody();
    // When the same pointer comes in again it has not been freed above; without that test a dead
    // body would be stored here.
    storeBody(const_cast<void *>(modelerBody));
    // Set even when the same body is stored again, because its contents may have changed behind
    // the pointer.
    setGeoModified(true);
    return Tavo::eOk;
}

KtDbSubentId KtDbSurfaceImp::internalSubentId(void *modelerEntity) const
{
    // Adds the read check in front of the base class's lookup, as internalSubentPtr does for the
    // opposite direction.
    assertReadEnabled();
    return KtDbModelerGeometryImp::internalSubentId(modelerEntity);
}

void *KtDbSurfaceImp::internalSubentPtr(const KtDbSubentId &id) const
{
    assertReadEnabled();
    return KtDbModelerGeometryImp::internalSubentPtr(id);
}

Tavo::ErrorStatus KtDbSurfaceImp::convertToRegion(KtArray<KtDbEntity *> &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSurfaceImp::thicken(double, bool, KtDb3dSolid *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSurfaceImp::getArea(double &area) const
{
    // The area is worked out by calcArea on each call; nothing is cached at this level.
    return calcArea(area);
}

unsigned short KtDbSurfaceImp::uIsolineDensity() const
{
    return 0;
}

Tavo::ErrorStatus KtDbSurfaceImp::setUIsolineDensity(unsigned short)
{
    return Tavo::eNotImplementedYet;
}

unsigned short KtDbSurfaceImp::vIsolineDensity() const
{
    return 0;
}

Tavo::ErrorStatus KtDbSurfaceImp::setVIsolineDensity(unsigned short)
{
    return Tavo::eNotImplementedYet;
}

// ---- Older files ----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSurfaceImp::addSavedByObjectVersion(KtDb::KtDbDwgVersion version)
{
    // The pair is added for version numbers 17 to 25, both ends included. For 16 or 26 nothing is
    // added, and that counts as success.
    const int number = static_cast<int>(version);
    if (number < 17 || number > 25)
        return Tavo::eOk;
    return ktdbAddSavedByVersionPair(*this, m_addedSavedByPair);
}

// Called from composeForLoad. It passes the same m_addedSavedByPair as addSavedByObjectVersion, so
// the two must keep sharing that member.
void KtDbSurfaceImp::removeSavedByObjectVersion()
{
    ktdbRemoveSavedByVersionPair(*this, m_addedSavedByPair);
}
