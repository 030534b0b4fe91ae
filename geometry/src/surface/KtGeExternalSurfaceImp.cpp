// External surfaces and external bounded surfaces: queries answered by an outside object.
#include "KtGeExternalSurfaceImp.h"

#include "KtGeExternalSurface.h"

// Lets a surface whose geometry lives in an outside object act as a surface implementation. An
// object reference holds the pointer, its kind and an ownership flag, and entity() turns the
// pointer into a callable interface only for the outside-modeler kind. The unbounded class asks
// that entity directly, while the bounded class first sorts it into face or surface and asks the
// one that matched. Where nothing can be asked, a call falls back to the base implementation,
// returns a neutral value or leaves its outputs unwritten. Construction from a pointer, copying,
// assignment and set() all go through the reference's own set(), and the destructors release it.
KtGeExternalEntity::~KtGeExternalEntity() = default;

KtGeExternalSurfaceEntity::~KtGeExternalSurfaceEntity() = default;

KtGeExternalFaceEntity::~KtGeExternalFaceEntity() = default;

// Object reference.

KtGeExternalEntity *KtGeExternalObjectRef::entity() const
{
    // Only the outside modeler's objects implement the interface; a kept pointer of another
    // kind is opaque, and kind 0 without an object has nothing to ask.
    if (kind != KtGe::kOutsideModelerEntity || !object)
        return nullptr;
    // The cast from void* is valid only if the address stored is that of the KtGeExternalEntity
    // part. A caller holding a derived type must convert to that base before passing it as void*.
    return static_cast<KtGeExternalEntity *>(object);
}

// Decides first what to keep, then deletes the old object, then writes the fields. For a non-null
// outside-modeler object, makeCopy true keeps a duplicate and makeCopy false keeps the pointer
// itself; for an opaque kind, makeCopy true keeps null because there is no way to duplicate it.
void KtGeExternalObjectRef::set(void *newObject, KtGe::ExternalEntityKind newKind, bool makeCopy)
{
    // Only an owned object is remembered for deletion; a borrowed one belongs to someone else.
    // This must be read before the fields change, since entity() depends on kind and object.
    KtGeExternalEntity *const old = owns ? entity() : nullptr;
    void *kept = nullptr;
    bool keptOwned = makeCopy;
    // Kind "none" drops the pointer, even a non-null one, and never claims ownership.
    if (newKind == KtGe::kNoExternalEntity) {
        keptOwned = false;
    } else if (!makeCopy) {
        kept = newObject;
    } else if (newKind == KtGe::kOutsideModelerEntity && newObject) {
        auto *source = static_cast<KtGeExternalEntity *>(newObject);
        KtGeExternalEntity *made = nullptr;
        // The face test comes first, so an object that passes both tests is copied as a face,
        // matching the order used by the bounded class. An object that passes neither leaves made
        // null.
        if (source->isKindOf(KtGe::kExternalBoundedSurface))
            made = static_cast<KtGeExternalFaceEntity *>(source)->copy();
        else if (source->isKindOf(KtGe::kExternalSurface))
            made = static_cast<KtGeExternalSurfaceEntity *>(source)->copy();
        // Going through a KtGeExternalEntity pointer before void* matters: it stores exactly the
        // address that entity() later casts back from.
        kept = made;
    }
    // The old object goes only after the copy above, which may have been made from it.
    if (old && old == kept && newKind == KtGe::kOutsideModelerEntity) {
        // Handed back its own object to borrow, the surface keeps owning it: nobody else would.
        keptOwned = true;
    } else if (old && old != kept) {
        delete old;
    }
    // The fields are written last, so a copy() that throws leaves the reference with its old
    // object, kind and ownership.
    object = kept;
    kind = newKind;
    owns = keptOwned;
}

void KtGeExternalObjectRef::release()
{
    // The delete needs the pointer and kind still in place, because entity() reads both. For an
    // opaque pointer entity() is null and the delete does nothing. The kind is kept after release.
    if (owns)
        delete entity();
    object = nullptr;
    owns = false;
}

// Unbounded external surface.

namespace {

// The downcast is unchecked, so isKindOf() must confirm the kind first. A null entity and one of
// another kind both come back as null.
const KtGeExternalSurfaceEntity *asSurfaceEntity(const KtGeExternalEntity *entity)
{
    return entity && entity->isKindOf(KtGe::kExternalSurface)
                   ? static_cast<const KtGeExternalSurfaceEntity *>(entity)
                   : nullptr;
}

} // namespace

KtGeExternalSurfaceImp::KtGeExternalSurfaceImp()
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kExternalSurface);
}

KtGeExternalSurfaceImp::KtGeExternalSurfaceImp(void *surface, KtGe::ExternalEntityKind kind,
                                               bool makeCopy)
    : KtGeExternalSurfaceImp()
{
    // set() inspects the old ownership flag, so the reference must already be in its empty state
    // here. As the delegated constructor has finished, an exception from set() still runs the
    // destructor.
    m_ref.set(surface, kind, makeCopy);
}

KtGeExternalSurfaceImp::KtGeExternalSurfaceImp(const KtGeExternalSurfaceImp &source)
    : KtGeSurfaceImp(source)
{
    // The source's ownership flag serves as makeCopy. An owning source gives this object its own
    // duplicate, so each deletes only its own; a borrowing source gives a second borrower of the
    // same pointer.
    m_ref.set(source.m_ref.object, source.m_ref.kind, source.m_ref.owns);
}

KtGeExternalSurfaceImp &KtGeExternalSurfaceImp::operator=(const KtGeExternalSurfaceImp &source)
{
    // Without this test, self-assignment of an owning surface would duplicate its object and
    // delete the original, leaving pointers obtained from getExternalSurface() dangling.
    if (this == &source)
        return *this;
    KtGeSurfaceImp::operator=(source);
    m_ref.set(source.m_ref.object, source.m_ref.kind, source.m_ref.owns);
    return *this;
}

KtGeExternalSurfaceImp::~KtGeExternalSurfaceImp()
{
    m_ref.release();
}

KtGeImpEntity3d *KtGeExternalSurfaceImp::copy() const
{
    return new KtGeExternalSurfaceImp(*this);
}

const KtGeExternalSurfaceEntity *KtGeExternalSurfaceImp::surfaceEntity() const
{
    return asSurfaceEntity(m_ref.entity());
}

// The entity answers when there is one; an empty reference or an opaque pointer falls back to the
// base implementation. Several queries below follow the same pattern.
KtGePoint2d KtGeExternalSurfaceImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        return e->paramOf(point, tol);
    return KtGeSurfaceImp::paramOf(point, tol);
}

// Without an entity this is false and param is not written, with no fallback to the base class.
bool KtGeExternalSurfaceImp::isOn(const KtGePoint3d &point, KtGePoint2d &param,
                                  const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        return e->isOn(point, param, tol);
    return false;
}

KtGePoint3d KtGeExternalSurfaceImp::closestPointTo(const KtGePoint3d &point,
                                                   const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        return e->closestPointTo(point, tol);
    return KtGeSurfaceImp::closestPointTo(point, tol);
}

// result keeps whatever the caller put in it when there is no entity, and nothing in the return
// tells the caller so.
void KtGeExternalSurfaceImp::getClosestPointTo(const KtGePoint3d &point,
                                               KtGePointOnSurfaceImp &result,
                                               const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        e->getClosestPointTo(point, result, tol);
}

double KtGeExternalSurfaceImp::distanceTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        return e->distanceTo(point, tol);
    return KtGeSurfaceImp::distanceTo(point, tol);
}

bool KtGeExternalSurfaceImp::isNormalReversed() const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        return e->isNormalReversed();
    return KtGeSurfaceImp::isNormalReversed();
}

KtGeSurfaceImp &KtGeExternalSurfaceImp::reverseNormal()
{
    if (KtGeExternalEntity *e = m_ref.entity()) {
        // The reversal changes the outside object itself, so every other surface that borrows the
        // same object sees it too.
        e->reverseNormal();
        return *this;
    }
    return KtGeSurfaceImp::reverseNormal();
}

// Both intervals stay as the caller left them when there is no entity.
void KtGeExternalSurfaceImp::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        e->getEnvelope(intrvlU, intrvlV);
}

bool KtGeExternalSurfaceImp::isClosedInU(const KtGeTol &tol) const
{
    const KtGeExternalEntity *e = m_ref.entity();
    return e && e->isClosedInU(tol);
}

bool KtGeExternalSurfaceImp::isClosedInV(const KtGeTol &tol) const
{
    const KtGeExternalEntity *e = m_ref.entity();
    return e && e->isClosedInV(tol);
}

// Without an entity the origin is returned, which a caller cannot tell from a real point there.
// The overloads with derivatives use the base implementation instead.
KtGePoint3d KtGeExternalSurfaceImp::evalPoint(const KtGePoint2d &param) const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        return e->evalPoint(param);
    return KtGePoint3d::kOrigin;
}

KtGePoint3d KtGeExternalSurfaceImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                              KtArray<KtGeVector3d> &derivatives) const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        return e->evalPoint(param, numDeriv, derivatives);
    return KtGeSurfaceImp::evalPoint(param, numDeriv, derivatives);
}

KtGePoint3d KtGeExternalSurfaceImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                              KtArray<KtGeVector3d> &derivatives,
                                              KtGeVector3d &normal) const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        return e->evalPoint(param, numDeriv, derivatives, normal);
    return KtGeSurfaceImp::evalPoint(param, numDeriv, derivatives, normal);
}

void KtGeExternalSurfaceImp::getExternalSurface(void *&surface) const
{
    surface = m_ref.object;
}

// The object's own kind takes precedence over the one given to set(); the stored kind is used only
// when there is no entity to ask.
KtGe::ExternalEntityKind KtGeExternalSurfaceImp::externalSurfaceKind() const
{
    if (const KtGeExternalEntity *e = m_ref.entity())
        return e->externalKind();
    return m_ref.kind;
}

// Each use defines one const query that forwards to the entity method of the same name, so a name
// added to the list must exist on KtGeExternalEntity. The && gives false for a null entity without
// calling it.
#define PV_ASK_ENTITY(question)                                                                    \
    bool KtGeExternalSurfaceImp::question() const                                                  \
    {                                                                                              \
        const KtGeExternalEntity *e = m_ref.entity();                                              \
        return e && e->question();                                                                 \
    }

PV_ASK_ENTITY(isPlane)
PV_ASK_ENTITY(isSphere)
PV_ASK_ENTITY(isCylinder)
PV_ASK_ENTITY(isCone)
PV_ASK_ENTITY(isEllipCylinder)
PV_ASK_ENTITY(isEllipCone)
PV_ASK_ENTITY(isTorus)

#undef PV_ASK_ENTITY

bool KtGeExternalSurfaceImp::isNurbSurface() const
{
    // A face object has no such operation; only a surface object is asked.
    const KtGeExternalSurfaceEntity *s = surfaceEntity();
    return s && s->isNurbSurface();
}

bool KtGeExternalSurfaceImp::isDefined() const
{
    // Any non-null pointer counts, including an opaque one that no query can reach.
    return m_ref.object != nullptr;
}

bool KtGeExternalSurfaceImp::isNativeSurface(KtGeSurface *&nativeSurface) const
{
    const KtGeExternalSurfaceEntity *s = surfaceEntity();
    return s && s->isNativeSurface(nativeSurface);
}

KtGeExternalSurfaceImp &KtGeExternalSurfaceImp::set(void *surface, KtGe::ExternalEntityKind kind,
                                                    bool makeCopy)
{
    m_ref.set(surface, kind, makeCopy);
    return *this;
}

bool KtGeExternalSurfaceImp::isOwnerOfSurface() const
{
    return m_ref.owns;
}

KtGeExternalSurfaceImp &KtGeExternalSurfaceImp::setToOwnSurface()
{
    // Passing the reference its own pointer works because a borrowed object is never queued for
    // deletion. With borrowed object A, set() makes duplicate B, stores B as owned and leaves A to
    // its owner.
    if (!m_ref.owns)
        m_ref.set(m_ref.object, m_ref.kind, true);
    return *this;
}

// Bounded external surface.

KtGeExternalBoundedSurfaceImp::KtGeExternalBoundedSurfaceImp()
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kExternalBoundedSurface);
}

KtGeExternalBoundedSurfaceImp::KtGeExternalBoundedSurfaceImp(void *surface,
                                                             KtGe::ExternalEntityKind kind,
                                                             bool makeCopy)
    : KtGeExternalBoundedSurfaceImp()
{
    m_ref.set(surface, kind, makeCopy);
}

KtGeExternalBoundedSurfaceImp::KtGeExternalBoundedSurfaceImp(
        const KtGeExternalBoundedSurfaceImp &source)
    : KtGeSurfaceImp(source)
{
    m_ref.set(source.m_ref.object, source.m_ref.kind, source.m_ref.owns);
}

KtGeExternalBoundedSurfaceImp &
KtGeExternalBoundedSurfaceImp::operator=(const KtGeExternalBoundedSurfaceImp &source)
{
    // As in the unbounded class, self-assignment must not swap an owned object for a duplicate and
    // delete the first.
    if (this == &source)
        return *this;
    KtGeSurfaceImp::operator=(source);
    m_ref.set(source.m_ref.object, source.m_ref.kind, source.m_ref.owns);
    return *this;
}

KtGeExternalBoundedSurfaceImp::~KtGeExternalBoundedSurfaceImp()
{
    m_ref.release();
}

KtGeImpEntity3d *KtGeExternalBoundedSurfaceImp::copy() const
{
    return new KtGeExternalBoundedSurfaceImp(*this);
}

// Null unless the object says it is a bounded surface, so a non-null result can be used as a face
// without a further check.
const KtGeExternalFaceEntity *KtGeExternalBoundedSurfaceImp::face() const
{
    const KtGeExternalEntity *e = m_ref.entity();
    return e && e->isKindOf(KtGe::kExternalBoundedSurface)
                   ? static_cast<const KtGeExternalFaceEntity *>(e)
                   : nullptr;
}

const KtGeExternalSurfaceEntity *KtGeExternalBoundedSurfaceImp::surface() const
{
    // The face test comes first: an object passing both is a face.
    return face() ? nullptr : asSurfaceEntity(m_ref.entity());
}

// Returns the common interface of whichever kind matched, or null. This is stricter than the
// unbounded class: an outside-modeler object that is neither face nor surface is never asked
// anything.
const KtGeExternalEntity *KtGeExternalBoundedSurfaceImp::answering() const
{
    if (const KtGeExternalFaceEntity *f = face())
        return f;
    return surface();
}

KtGePoint2d KtGeExternalBoundedSurfaceImp::paramOf(const KtGePoint3d &point,
                                                   const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *a = answering())
        return a->paramOf(point, tol);
    return KtGeSurfaceImp::paramOf(point, tol);
}

bool KtGeExternalBoundedSurfaceImp::isOn(const KtGePoint3d &point, KtGePoint2d &param,
                                         const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *a = answering())
        return a->isOn(point, param, tol);
    return false;
}

KtGePoint3d KtGeExternalBoundedSurfaceImp::closestPointTo(const KtGePoint3d &point,
                                                          const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *a = answering())
        return a->closestPointTo(point, tol);
    return KtGeSurfaceImp::closestPointTo(point, tol);
}

void KtGeExternalBoundedSurfaceImp::getClosestPointTo(const KtGePoint3d &point,
                                                      KtGePointOnSurfaceImp &result,
                                                      const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *a = answering())
        a->getClosestPointTo(point, result, tol);
}

double KtGeExternalBoundedSurfaceImp::distanceTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (const KtGeExternalEntity *a = answering())
        return a->distanceTo(point, tol);
    return KtGeSurfaceImp::distanceTo(point, tol);
}

bool KtGeExternalBoundedSurfaceImp::isNormalReversed() const
{
    if (const KtGeExternalEntity *a = answering())
        return a->isNormalReversed();
    return KtGeSurfaceImp::isNormalReversed();
}

KtGeSurfaceImp &KtGeExternalBoundedSurfaceImp::reverseNormal()
{
    if (const KtGeExternalEntity *a = answering()) {
        // The const comes only from the return type of answering(); the entity was reached through
        // a non-const pointer. As with the unbounded class, the outside object itself is changed.
        const_cast<KtGeExternalEntity *>(a)->reverseNormal();
        return *this;
    }
    // An object that is neither kind cannot be asked, and the flag would not describe it.
    if (m_ref.kind != KtGe::kOutsideModelerEntity)
        KtGeSurfaceImp::reverseNormal();
    return *this;
}

// With no face or surface object, neither interval is written.
void KtGeExternalBoundedSurfaceImp::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    if (const KtGeExternalEntity *a = answering())
        a->getEnvelope(intrvlU, intrvlV);
}

bool KtGeExternalBoundedSurfaceImp::isClosedInU(const KtGeTol &tol) const
{
    const KtGeExternalEntity *a = answering();
    return a && a->isClosedInU(tol);
}

bool KtGeExternalBoundedSurfaceImp::isClosedInV(const KtGeTol &tol) const
{
    const KtGeExternalEntity *a = answering();
    return a && a->isClosedInV(tol);
}

KtGePoint3d KtGeExternalBoundedSurfaceImp::evalPoint(const KtGePoint2d &param) const
{
    if (const KtGeExternalEntity *a = answering())
        return a->evalPoint(param);
    return KtGePoint3d::kOrigin;
}

KtGePoint3d KtGeExternalBoundedSurfaceImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                                     KtArray<KtGeVector3d> &derivatives) const
{
    if (const KtGeExternalEntity *a = answering())
        return a->evalPoint(param, numDeriv, derivatives);
    return KtGeSurfaceImp::evalPoint(param, numDeriv, derivatives);
}

KtGePoint3d KtGeExternalBoundedSurfaceImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                                     KtArray<KtGeVector3d> &derivatives,
                                                     KtGeVector3d &normal) const
{
    if (const KtGeExternalEntity *a = answering())
        return a->evalPoint(param, numDeriv, derivatives, normal);
    return KtGeSurfaceImp::evalPoint(param, numDeriv, derivatives, normal);
}

// When nothing can answer, the result is false and projected is left unwritten.
bool KtGeExternalBoundedSurfaceImp::project(const KtGePoint3d &point, KtGePoint3d &projected,
                                            const KtGeTol &tol) const
{
    const KtGeExternalEntity *a = answering();
    return a && a->project(point, projected, tol);
}

KtGe::ExternalEntityKind KtGeExternalBoundedSurfaceImp::externalSurfaceKind() const
{
    if (const KtGeExternalEntity *a = answering())
        return a->externalKind();
    return m_ref.kind;
}

// A non-null pointer is not enough here: the face or surface must itself say it is defined. Opaque
// pointers and objects of neither kind give false.
bool KtGeExternalBoundedSurfaceImp::isDefined() const
{
    if (const KtGeExternalFaceEntity *f = face())
        return f->isDefined();
    const KtGeExternalSurfaceEntity *s = surface();
    return s && s->isDefined();
}

void KtGeExternalBoundedSurfaceImp::getExternalSurface(void *&surfaceOut) const
{
    surfaceOut = m_ref.object;
}

// A face supplies its own base surface. A plain surface object is its own base, so it is handed
// out as its native form if it has one, otherwise wrapped in a new external surface. With neither,
// surfaceDef is left unwritten.
void KtGeExternalBoundedSurfaceImp::getBaseSurface(KtGeSurface *&surfaceDef) const
{
    if (const KtGeExternalFaceEntity *f = face()) {
        f->getBaseSurface(surfaceDef);
        return;
    }
    const KtGeExternalSurfaceEntity *s = surface();
    if (!s)
        return;
    KtGeSurface *native = nullptr;
    // The wrapper is allocated with new and handed to the caller. It is built with makeCopy true,
    // so it holds its own duplicate and does not depend on this object staying alive.
    if (s->isNativeSurface(native))
        surfaceDef = native;
    else
        surfaceDef = new KtGeExternalSurface(m_ref.object, m_ref.kind, true);
}

void KtGeExternalBoundedSurfaceImp::getBaseSurface(KtGeExternalSurface &unboundedSurfaceDef) const
{
    if (const KtGeExternalFaceEntity *f = face()) {
        f->getBaseSurface(unboundedSurfaceDef);
        return;
    }
    // A non-null surface() implies the outside-modeler kind, since entity() returns null for other
    // kinds, so naming the kind directly matches m_ref.kind. The caller's handle gets a duplicate,
    // and what it owned before is released by its set().
    if (surface())
        unboundedSurfaceDef.set(m_ref.object, KtGe::kOutsideModelerEntity, true);
}

// Like the macro above, but it goes through answering(), so only a confirmed face or surface is
// asked.
#define PV_ASK_ANSWERING(question)                                                                 \
    bool KtGeExternalBoundedSurfaceImp::question() const                                           \
    {                                                                                              \
        const KtGeExternalEntity *a = answering();                                                 \
        return a && a->question();                                                                 \
    }

PV_ASK_ANSWERING(isPlane)
PV_ASK_ANSWERING(isSphere)
PV_ASK_ANSWERING(isCylinder)
PV_ASK_ANSWERING(isCone)
PV_ASK_ANSWERING(isEllipCylinder)
PV_ASK_ANSWERING(isEllipCone)
PV_ASK_ANSWERING(isTorus)

#undef PV_ASK_ANSWERING

bool KtGeExternalBoundedSurfaceImp::isNurbs() const
{
    // The two interfaces name this question differently, isNurbs() on a face and isNurbSurface()
    // on a surface, so it cannot use the macro.
    if (const KtGeExternalFaceEntity *f = face())
        return f->isNurbs();
    const KtGeExternalSurfaceEntity *s = surface();
    return s && s->isNurbSurface();
}

bool KtGeExternalBoundedSurfaceImp::isExternalSurface() const
{
    if (const KtGeExternalFaceEntity *f = face())
        return f->isExternalSurface();
    // A surface that answers yes to isTorus() gives false, while one that answers no to all eight
    // shape questions gives true. With no object the result is also false, so false does not imply
    // a native shape.
    const KtGeExternalSurfaceEntity *s = surface();
    if (!s)
        return false;
    // A surface object is external when it is none of the kinds the library has itself.
    return !(s->isNurbSurface() || s->isTorus() || s->isSphere() || s->isCone() || s->isEllipCone()
             || s->isPlane() || s->isCylinder() || s->isEllipCylinder());
}

int KtGeExternalBoundedSurfaceImp::numContours() const
{
    // Contours belong to faces; a plain surface, an opaque pointer and an empty reference all
    // count 0.
    const KtGeExternalFaceEntity *f = face();
    return f ? f->numContours() : 0;
}

// Neither the count nor the array pointer is touched without a face, so the caller must not read
// them unless numContours() is above 0 or they were initialised.
void KtGeExternalBoundedSurfaceImp::getContours(int &numContoursOut,
                                                KtGeCurveBoundary *&curveBoundaries) const
{
    if (const KtGeExternalFaceEntity *f = face())
        f->getContours(numContoursOut, curveBoundaries);
}

KtGeExternalBoundedSurfaceImp &
KtGeExternalBoundedSurfaceImp::set(void *surfaceIn, KtGe::ExternalEntityKind kind, bool makeCopy)
{
    // Nothing else needs refreshing: whether the object is a face or a surface is not stored but
    // worked out again at each query.
    m_ref.set(surfaceIn, kind, makeCopy);
    return *this;
}

bool KtGeExternalBoundedSurfaceImp::isOwnerOfSurface() const
{
    // The object's own report wins over the reference's flag. The flag counts only for kinds other
    // than the outside modeler's, so an outside-modeler object that is neither face nor surface
    // gives false even when the reference owns it.
    if (const KtGeExternalEntity *a = answering())
        return a->isOwnerOfSurface();
    return m_ref.kind != KtGe::kOutsideModelerEntity && m_ref.owns;
}

KtGeExternalBoundedSurfaceImp &KtGeExternalBoundedSurfaceImp::setToOwnSurface()
{
    // Ownership of the kept pointer, whatever the object itself reports.
    if (!m_ref.owns)
        m_ref.set(m_ref.object, m_ref.kind, true);
    return *this;
}
