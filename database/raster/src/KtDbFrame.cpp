// The frame base and the older OLE frame: facades, runtime classes and implementations.

#include "KtDbFrame.h"

#include "KtDbExtents.h"
#include "KtDbOle2FrameImp.h"
#include "KtDbOleFrame.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
// Supplies the runtime classes, facades and implementations of the frame base and the OLE frame. A
// KtDbOleFrame made by its default constructor gets a new KtDbOleFrameImp, and the facade's
// drawing calls are forwarded to that object, which draws nothing. The four filer methods only
// answer eNotImplementedYet, so no frame data passes through them.
KtRxObject *makeKtDbOleFrame()
{
    return new KtDbOleFrame;
}
} // namespace

// The null factory leaves this base with no way to be created through its class; KtDbOleFrame
// below passes makeKtDbOleFrame for that.
KTRX_DEFINE_CLASS(KtDbFrame, KtDbEntity, L"AcDbFrame", L"AcDbEntity", 0, 0, 0, nullptr, nullptr,
                  nullptr)

KTRX_DEFINE_CLASS(KtDbOleFrame, KtDbFrame, L"AcDbOleFrame", L"AcDbFrame", 19, 0, 0,
                  makeKtDbOleFrame, L"OLEFRAME", L"VuzoduDED Classes")

// ---- Facades --------------------------------------------------------------------------------

KtDbFrame::KtDbFrame(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbFrame::~KtDbFrame() = default;

KtDbOleFrame::KtDbOleFrame() : KtDbFrame(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor was handed null internals, so the implementation is attached here. The
    // constructor that takes internals attaches none itself.
    KtDbSystemInternals::setImpObject(this, new KtDbOleFrameImp(this));
}

KtDbOleFrame::KtDbOleFrame(KtDbSystemInternals *internals) : KtDbFrame(internals) {}

KtDbOleFrame::~KtDbOleFrame() = default;

bool KtDbOleFrame::worldDraw(KtGiWorldDraw *worldDraw)
{
    auto *imp = static_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(this));
    // Without an implementation the answer is false, the same as KtDbOleFrameImp::worldDraw gives.
    return imp ? imp->worldDraw(worldDraw) : false;
}

void KtDbOleFrame::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    if (auto *imp = static_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(this)))
        imp->viewportDraw(viewportDraw);
}

void *KtDbOleFrame::getOleObject() const
{
    // No OLE object is held: setOleObject discards its argument, so this stays null after a set.
    return nullptr;
}

void KtDbOleFrame::setOleObject(const void *) {}

// ---- Implementations ------------------------------------------------------------------------

KtDbFrameImp::KtDbFrameImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbFrameImp::~KtDbFrameImp() = default;

KtDbOleFrameImp::KtDbOleFrameImp(KtDbObject *facade) : KtDbFrameImp(facade) {}

KtDbOleFrameImp::~KtDbOleFrameImp() = default;

Tavo::ErrorStatus KtDbOleFrameImp::dwgInFields(KtDbDwgFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOleFrameImp::dwgOutFields(KtDbDwgFiler *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOleFrameImp::dxfInFields(KtDbDxfFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOleFrameImp::dxfOutFields(KtDbDxfFiler *) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbOleFrameImp::worldDraw(KtGiWorldDraw *)
{
    return false;
}

void KtDbOleFrameImp::viewportDraw(KtGiViewportDraw *) {}

Tavo::ErrorStatus KtDbOleFrameImp::getGeomExtents(KtDbExtents &) const
{
    // The extents are not written, so they keep whatever the caller had put in them.
    return Tavo::eOk;
}
