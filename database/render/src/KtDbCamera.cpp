// The camera entity: its common entity data and the listing of the named view it stands for.

#include "KtDbCamera.h"

#include "KtDbCameraImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbListOutput.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewTableRecord.h"
#include "KtRxClass.h"

namespace {

// Creates the instance when the runtime class below is asked for a new camera; the constructor
// attaches the implementation.
KtRxObject *makeKtDbCamera()
{
    return new KtDbCamera;
}

// Label ids of the database's string module.
constexpr unsigned kCameraLocationLabel = 11556;
// These ids are passed to the list_printf calls as the label of each line; the on and off ids are
// passed as the value instead.
constexpr unsigned kCameraTargetLabel = 11557;
constexpr unsigned kCameraLensLabel = 11558;
constexpr unsigned kCameraNameLabel = 11559;
constexpr unsigned kCameraPlotLabel = 11560;
constexpr unsigned kCameraClippingLabel = 11561;
constexpr unsigned kCameraFrontClipLabel = 11562;
constexpr unsigned kCameraBackClipLabel = 11563;
constexpr unsigned kCameraOnText = 11423;
constexpr unsigned kCameraOffText = 11424;

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbCamera, KtDbEntity, L"AcDbCamera", L"AcDbEntity", 25, 0, 0xC3,
                                makeKtDbCamera, L"CAMERA", L"ACCAMERA")

// ---- The facade ---------------------------------------------------------------------------------

KtDbCamera::KtDbCamera() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The entity base received null internals, so the implementation must be attached here before
    // any forwarding method calls imp().
    KtDbSystemInternals::setImpObject(this, new KtDbCameraImp(this));
}

// Unlike the default constructor, this one attaches no implementation itself; one has to be in
// place before the filing methods are called.
KtDbCamera::KtDbCamera(KtDbSystemInternals *token) : KtDbEntity(token) {}

KtDbCamera::~KtDbCamera() = default;

KtDbCameraImp *KtDbCamera::imp() const
{
    // The lookup takes a non-const object, so const is removed for it; one accessor then serves
    // both the reading and the writing methods.
    return static_cast<KtDbCameraImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbCamera *>(this)));
}

Tavo::ErrorStatus KtDbCamera::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbCamera::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbCamera::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbCamera::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

// ---- The implementation -------------------------------------------------------------------------

KtDbCameraImp::KtDbCameraImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbCameraImp::~KtDbCameraImp() = default;

Tavo::ErrorStatus KtDbCameraImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    // An error of the entity part wins; otherwise the filer's own status is returned, so a failure
    // noted only by the filer still reaches the caller. The other three filing methods end the
    // same way.
    return es != Tavo::eOk ? es : filer->filerStatus();
}

Tavo::ErrorStatus KtDbCameraImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    return es != Tavo::eOk ? es : filer->filerStatus();
}

Tavo::ErrorStatus KtDbCameraImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    return es != Tavo::eOk ? es : filer->filerStatus();
}

Tavo::ErrorStatus KtDbCameraImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    return es != Tavo::eOk ? es : filer->filerStatus();
}

void KtDbCameraImp::list() const
{
    // The common entity lines are printed first, so they appear even when the view cannot be
    // opened and the listing stops early.
    KtDbEntityImp::list();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_viewId, KtDb::kForRead) != Tavo::eOk)
        return;
    // An object of another class prints no camera lines but is still closed below.
    if (const KtDbViewTableRecord *view = KtDbViewTableRecord::cast(object)) {
        // The view direction runs from the target towards the viewer, so adding it to the target
        // gives the camera's place: target (1, 2, 0) and direction (0, 0, 5) list as (1, 2, 5).
        list_printfPoint3d(view->target() + view->viewDirection(), kCameraLocationLabel);
        list_printfPoint3d(view->target(), kCameraTargetLabel);
        list_printfReal(view->lensLength(), kCameraLensLabel);
        KtString name;
        (void)view->getName(name);
        list_printfStr(name.kwszPtr(), kCameraNameLabel);
        list_printfStr(L"?????", kCameraPlotLabel);
        // One line covers both planes: a view with only the front plane enabled is listed as on.
        // The two distances are printed whether or not clipping is enabled.
        const bool clipped = view->frontClipEnabled() || view->backClipEnabled();
        list_printfStr(clipped ? kCameraOnText : kCameraOffText, kCameraClippingLabel);
        list_printfReal(view->frontClipDistance(), kCameraFrontClipLabel);
        list_printfReal(view->backClipDistance(), kCameraBackClipLabel);
    }
    (void)object->close();
}
