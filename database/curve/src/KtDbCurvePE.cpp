// The runtime classes of the curve protocol extensions, the offset gap setting they share and
// their attachment to the curve classes.

#include "KtDbCurvePE.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineCurvePE.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineCurvePE.h"
#include "KtDbArc.h"
#include "KtDbArcCurvePE.h"
#include "KtDbEllipse.h"
#include "KtDbEllipseCurvePE.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineCurvePE.h"
#include "KtDbSpline.h"
#include "KtDbSplineCurvePE.h"
#include "KtGeCurveEnums.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

namespace {

// Given to the class definition below and run when addExtensions calls create on the class
// descriptor. The object comes from new and is deleted by removeExtensions.
KtRxObject *makeKtDbArcCurvePE()
{
    return new KtDbArcCurvePE;
}

KtRxObject *makeKtDbEllipseCurvePE()
{
    return new KtDbEllipseCurvePE;
}

KtRxObject *makeKtDbSplineCurvePE()
{
    return new KtDbSplineCurvePE;
}

/// What the host answers for a system variable it has read.
constexpr int kCurvePENormalCompletion = 5100;

/// One attached extension: the entity class it serves and the object attached there.
struct CurvePEAttachment
{
    // Functions are stored instead of the descriptors themselves, so the table can be set up
    // before rxInit has run. The descriptors are fetched only when an extension is added or
    // removed.
    KtRxClass *(*entityClass)();
    KtRxClass *(*extensionClass)();
    // Null as long as nothing is attached. addExtensions and removeExtensions both go by this, so
    // calling either twice in a row does no harm.
    KtDbCurvePE *object;
};

// A new extension needs a row here and its rxInit call in rxInitExtensions.
CurvePEAttachment s_curvePEAttachments[] = {
        {&KtDb2dPolyline::desc, &KtDb2dPolylineCurvePE::desc, nullptr},
        {&KtDb3dPolyline::desc, &KtDb3dPolylineCurvePE::desc, nullptr},
        {&KtDbArc::desc, &KtDbArcCurvePE::desc, nullptr},
        {&KtDbEllipse::desc, &KtDbEllipseCurvePE::desc, nullptr},
        {&KtDbPolyline::desc, &KtDbPolylineCurvePE::desc, nullptr},
        {&KtDbSpline::desc, &KtDbSplineCurvePE::desc, nullptr},
};

} // namespace

KTRX_DEFINE_CLASS(KtDbCurvePE, KtRxObject, L"KtDbCurvePE", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtDbArcCurvePE, KtDbCurvePE, L"KtDbArcCurvePE", L"KtDbCurvePE", 0, 0, 0,
                  makeKtDbArcCurvePE, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbEllipseCurvePE, KtDbCurvePE, L"KtDbEllipseCurvePE", L"KtDbCurvePE", 0, 0, 0,
                  makeKtDbEllipseCurvePE, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbSplineCurvePE, KtDbCurvePE, L"KtDbSplineCurvePE", L"KtDbCurvePE", 0, 0, 0,
                  makeKtDbSplineCurvePE, nullptr, nullptr)

KtDbCurvePE::~KtDbCurvePE() = default;

// Every way of failing to read the variable ends in 0, which offsetGapExtensionType turns into
// extended gaps. Missing services are therefore not an error.
short KtDbCurvePE::offsetGapSetting()
{
    if (!s_pServices)
        return 0;
    TavoInternalServices *services = s_pServices->tavoInternalServices();
    if (!services)
        return 0;
    resbuf value{};
    if (services->ktedGetSystemVar(L"OFFSETGAPTYPE", &value) != kCurvePENormalCompletion)
        return 0;
    return static_cast<short>(value.resval.rint);
}

// Maps the setting to the geometry library's kinds: 0 extends, 2 chamfers, and a value such as 7
// fillets just as 1 does.
int KtDbCurvePE::offsetGapExtensionType()
{
    switch (offsetGapSetting()) {
    case 0:
        return KtGe::kExtend;
    case 2:
        return KtGe::kChamfer;
    default:
        // 1 asks for filleted gaps, and so does any value the variable does not know.
        return KtGe::kFillet;
    }
}

// The base class is registered first, since the others name it as their parent. This has to run
// before addExtensions, which creates its objects through these descriptors.
void KtDbCurvePE::rxInitExtensions()
{
    KtDbCurvePE::rxInit();
    KtDb2dPolylineCurvePE::rxInit();
    KtDb3dPolylineCurvePE::rxInit();
    KtDbArcCurvePE::rxInit();
    KtDbEllipseCurvePE::rxInit();
    KtDbPolylineCurvePE::rxInit();
    KtDbSplineCurvePE::rxInit();
}

void KtDbCurvePE::addExtensions()
{
    for (CurvePEAttachment &attachment : s_curvePEAttachments) {
        if (attachment.object)
            continue;
        attachment.object = static_cast<KtDbCurvePE *>(attachment.extensionClass()->create());
        attachment.entityClass()->addX(attachment.extensionClass(), attachment.object);
    }
}

void KtDbCurvePE::removeExtensions()
{
    for (CurvePEAttachment &attachment : s_curvePEAttachments) {
        if (!attachment.object)
            continue;
        (void)attachment.entityClass()->delX(attachment.extensionClass());
        // Deleted only after delX has detached it, so the entity class is not left pointing at a
        // freed object. Setting the pointer to null then allows the extension to be added again.
        delete attachment.object;
        attachment.object = nullptr;
    }
}
