/*
 * Registers the runtime classes of this library on loading and releases them on unloading, both
 * driven by one table of function pairs. ktgiRxInit() walks the table forwards and ktgiRxUninit()
 * walks it backwards, so a class added to the table is covered in both directions. The material
 * traits are the exception: they are released here but not registered.
 */
#include "KtGiRxInit.h"

#include "KtGiBackgroundTraits.h"
#include "KtGiContext.h"
#include "KtGiContextualColors.h"
#include "KtGiDisplayStyle.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiImpVariant.h"
#include "KtGiLightTraits.h"
#include "KtGiMaterialColor.h"
#include "KtGiMaterialTexture.h"
#include "KtGiMaterialTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiVertexData.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiViewportTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"

#include <iterator>

namespace {
using ClassInit = KtRxClass *(*)();
using ClassDesc = KtRxClass *(*)();

// Holds functions and not class objects, because the descriptor does not exist until rxInit has
// run. Calling desc at release time picks up its current value.
struct GiClass
{
    ClassInit rxInit;
    ClassDesc desc;
};

// Takes both addresses from a single class name, so an entry cannot pair the rxInit of one class
// with the desc of another.
#define PV_GI_CLASS(CLASS)                                                                         \
    {                                                                                              \
        &CLASS::rxInit, &CLASS::desc                                                               \
    }

// Registration order; a class may come before its parent, which is resolved by name when the
// hierarchy is built after every registration.
const GiClass kGiClasses[] = {
        PV_GI_CLASS(KtGiContext),
        PV_GI_CLASS(KtGiGeometry),
        PV_GI_CLASS(KtGiWorldGeometry),
        PV_GI_CLASS(KtGiViewportGeometry),
        PV_GI_CLASS(KtGiCommonDraw),
        PV_GI_CLASS(KtGiWorldDraw),
        PV_GI_CLASS(KtGiViewportDraw),
        PV_GI_CLASS(KtGiDisplayStyle),
        PV_GI_CLASS(KtGiVariant),
        PV_GI_CLASS(KtGiVariantColorContainer),
        PV_GI_CLASS(KtGiEdgeData),
        PV_GI_CLASS(KtGiEdgeStyle),
        PV_GI_CLASS(KtGiFaceData),
        PV_GI_CLASS(KtGiFaceStyle),
        PV_GI_CLASS(KtGiImageFileTexture),
        PV_GI_CLASS(KtGiImageTexture),
        PV_GI_CLASS(KtGiMapper),
        PV_GI_CLASS(KtGiMaterialColor),
        PV_GI_CLASS(KtGiMaterialMap),
        PV_GI_CLASS(KtGiTextStyle),
        PV_GI_CLASS(KtGiVertexData),
        PV_GI_CLASS(KtGiViewport),
        PV_GI_CLASS(KtGiMaterialTexture),
        PV_GI_CLASS(KtGiProceduralTexture),
        PV_GI_CLASS(KtGiWoodTexture),
        PV_GI_CLASS(KtGiGenericTexture),
        PV_GI_CLASS(KtGiMarbleTexture),
        PV_GI_CLASS(KtGiContextualColors),
        PV_GI_CLASS(KtGiContextualColors2),
        PV_GI_CLASS(KtGiSubEntityTraits),
        PV_GI_CLASS(KtGiDrawableTraits),
        PV_GI_CLASS(KtGiNonEntityTraits),
        PV_GI_CLASS(KtGiViewportTraits),
        PV_GI_CLASS(KtGiViewportTraits2),
        PV_GI_CLASS(KtGiLightTraits),
        PV_GI_CLASS(KtGiStandardLightTraits),
        PV_GI_CLASS(KtGiPointLightTraits),
        PV_GI_CLASS(KtGiPointLightTraits2),
        PV_GI_CLASS(KtGiWebLightTraits),
        PV_GI_CLASS(KtGiSpotLightTraits),
        PV_GI_CLASS(KtGiSpotLightTraits2),
        PV_GI_CLASS(KtGiDistantLightTraits),
        PV_GI_CLASS(KtGiDistantLightTraits2),
        PV_GI_CLASS(KtGiSolidBackgroundTraits),
        PV_GI_CLASS(KtGiGradientBackgroundTraits),
        PV_GI_CLASS(KtGiImageBackgroundTraits),
        PV_GI_CLASS(KtGiGroundPlaneBackgroundTraits),
        PV_GI_CLASS(KtGiSkyBackgroundTraits),
        PV_GI_CLASS(KtGiRenderEnvironmentTraits),
        PV_GI_CLASS(KtGiRenderSettingsTraits),
        PV_GI_CLASS(KtGiMentalRayRenderSettingsTraits),
        PV_GI_CLASS(KtGiMentalRayRenderSettingsTraits2),
};

#undef PV_GI_CLASS
} // namespace

// Runs every rxInit in table order and ignores the returned descriptors, so the result is always
// true. The hierarchy still has to be built afterwards; until then the parent names are
// unresolved.
bool ktgiRxInit()
{
    for (const GiClass &cls : kGiClasses)
        (void)cls.rxInit();
    return true;
}

void ktgiRxUninit()
{
    // The material traits are released first although nothing registers them: their desc is
    // null until a module does, and the runtime layer ignores null.
    deleteKtRxClass(KtGiMaterialTraits2::desc());
    // KtGiMaterialTraits2 derives from this class, so it goes first, and both go before their
    // ancestor KtGiNonEntityTraits, which the loop below releases.
    deleteKtRxClass(KtGiMaterialTraits::desc());
    // Going backwards releases the derived light and render-settings traits ahead of their bases:
    // KtGiMentalRayRenderSettingsTraits2 first, then KtGiMentalRayRenderSettingsTraits, then
    // KtGiRenderSettingsTraits, with KtGiNonEntityTraits later. New traits classes should be
    // listed after their parent to keep this.
    for (auto it = std::rbegin(kGiClasses); it != std::rend(kGiClasses); ++it)
        deleteKtRxClass(it->desc());
}
