// The sequence end: the entity that closes the sub-entities of a complex entity.

#include "KtDbSequenceEnd.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbSequenceEndImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
// Registers the sequence end as a runtime class and splits it into a facade and an implementation
// object. The facade answers the shadow queries itself and passes the shadow setters on to the
// implementation, which accepts the value and drops it. DXF filing runs the base entity's fields
// first and adds work of its own for a bag filer: writing names the owner, and reading opens the
// owner so that a polyline can finish its vertices.
KtRxObject *makeKtDbSequenceEnd()
{
    return new KtDbSequenceEnd;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbSequenceEnd, KtDbEntity, L"AcDbSequenceEnd", L"AcDbEntity", 19, 0, 0,
                  makeKtDbSequenceEnd, L"SEQEND", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

#define PV_SEQEND_IMP                                                                              \
    static_cast<KtDbSequenceEndImp *>(                                                             \
            KtDbSystemInternals::getImpObject(const_cast<KtDbSequenceEnd *>(this)))

KtDbSequenceEnd::KtDbSequenceEnd() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with null internals, so the implementation is attached here and receives
    // this facade as its back pointer.
    KtDbSystemInternals::setImpObject(this, new KtDbSequenceEndImp(this));
}

// Attaches no implementation object and ignores its argument, so the code that picks this
// constructor has to supply the implementation itself.
KtDbSequenceEnd::KtDbSequenceEnd(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbSequenceEnd::~KtDbSequenceEnd() = default;

bool KtDbSequenceEnd::castShadows() const
{
    return false;
}

Tavo::ErrorStatus KtDbSequenceEnd::setCastShadows(bool on)
{
    // With no implementation attached the answer is still eOk, the same as the implementation
    // gives.
    return PV_SEQEND_IMP ? PV_SEQEND_IMP->setCastShadows(on) : Tavo::eOk;
}

bool KtDbSequenceEnd::receiveShadows() const
{
    return false;
}

Tavo::ErrorStatus KtDbSequenceEnd::setReceiveShadows(bool on)
{
    return PV_SEQEND_IMP ? PV_SEQEND_IMP->setReceiveShadows(on) : Tavo::eOk;
}

// ---- The implementation ---------------------------------------------------------------------

KtDbSequenceEndImp::KtDbSequenceEndImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbSequenceEndImp::~KtDbSequenceEndImp() = default;

Tavo::ErrorStatus KtDbSequenceEndImp::setCastShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSequenceEndImp::setReceiveShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSequenceEndImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A program handed the sequence end learns which complex entity it closes.
    if (filer->filerType() == KtDb::kBagFiler)
        (void)filer->writeObjectId(-2, ownerId());
    // The result of the owner write is dropped; the caller gets the status that the filer holds.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSequenceEndImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (filer->filerType() == KtDb::kBagFiler) {
        KtDbObject *owner = nullptr;
        // An owner that does not open skips the step without failing the read. Once open, it is
        // closed again whether or not it turns out to be a polyline.
        if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead, nullptr) == Tavo::eOk && owner) {
            // The polyline's vertices handed over before it with a negative width take the
            // polyline's default width.
            if (KtDb2dPolyline *polyline = KtDb2dPolyline::cast(owner))
                (void)static_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(polyline))
                        ->postProcessVertices();
            (void)owner->close();
        }
    }
    return filer->filerStatus();
}
