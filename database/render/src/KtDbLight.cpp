// The light entity: the facade with its declared property interface, LIST and the drawing.

#include "KtDbLight.h"

#include "KtDbImpLight.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtGiLightTraits.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLight()
{
    return new KtDbLight;
}

// What the getters of the property interface answer.
const KtGiShadowParameters &lightDefaultShadowParameters()
{
    static const KtGiShadowParameters params;
    return params;
}

const KtGiLightAttenuation &lightDefaultAttenuation()
{
    static const KtGiLightAttenuation attenuation;
    return attenuation;
}

// The words LIST prints for the light types 0 to 11.
constexpr unsigned kLightTypeWords[] = {11576, 11577, 11578, 11579, 11580, 11581,
                                        11582, 11585, 11586, 11587, 11588, 11589};
constexpr unsigned kLightListOn = 11502;
constexpr unsigned kLightListOff = 11503;
constexpr unsigned kLightListTrue = 11604;
constexpr unsigned kLightListFalse = 11605;
} // namespace

KTRX_DEFINE_CLASS(KtDbLight, KtDbEntity, L"AcDbLight", L"AcDbEntity", 19, 1, 1025, makeKtDbLight,
                  L"LIGHT", L"NULL")

// ---- The facade -----------------------------------------------------------------------------

#define PV_LIGHT_IMP                                                                               \
    static_cast<KtDbImpLight *>(KtDbSystemInternals::getImpObject(const_cast<KtDbLight *>(this)))

KtDbLight::KtDbLight() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbImpLight(this));
}

KtDbLight::~KtDbLight() = default;

KtString KtDbLight::name() const
{
    return KtString();
}

Tavo::ErrorStatus KtDbLight::setName(const KtString &)
{
    return Tavo::eNotImplementedYet;
}

KtGiDrawable::DrawableType KtDbLight::lightType() const
{
    return KtGiDrawable::kGeometry;
}

Tavo::ErrorStatus KtDbLight::setLightType(KtGiDrawable::DrawableType)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbLight::isOn() const
{
    return false;
}

Tavo::ErrorStatus KtDbLight::setOn(bool)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbLight::isPlottable() const
{
    return false;
}

Tavo::ErrorStatus KtDbLight::setIsPlottable(bool)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbLight::lightColor() const
{
    return KtCmColor();
}

Tavo::ErrorStatus KtDbLight::setLightColor(const KtCmColor &)
{
    return Tavo::eNotImplementedYet;
}

double KtDbLight::intensity() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbLight::setIntensity(double)
{
    return Tavo::eNotImplementedYet;
}

void KtDbLight::setShadowParameters(const KtGiShadowParameters &) {}

const KtGiShadowParameters &KtDbLight::shadowParameters() const
{
    return lightDefaultShadowParameters();
}

void KtDbLight::setLightAttenuation(const KtGiLightAttenuation &) {}

const KtGiLightAttenuation &KtDbLight::lightAttenuation() const
{
    return lightDefaultAttenuation();
}

Tavo::ErrorStatus KtDbLight::setPosition(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbLight::position() const
{
    return KtGePoint3d::kOrigin;
}

KtGePoint3d KtDbLight::targetLocation() const
{
    return KtGePoint3d::kOrigin;
}

Tavo::ErrorStatus KtDbLight::setTargetLocation(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::setHotspotAndFalloff(double, double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbLight::hotspotAngle() const
{
    return 0.0;
}

double KtDbLight::falloffAngle() const
{
    return 0.0;
}

KtGeVector3d KtDbLight::lightDirection() const
{
    return KtGeVector3d(0.0, 0.0, 0.0);
}

Tavo::ErrorStatus KtDbLight::setLightDirection(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

KtDbLight::PhysicalIntensityMethod KtDbLight::physicalIntensityMethod() const
{
    return kPeakIntensity;
}

Tavo::ErrorStatus KtDbLight::setPhysicalIntensityMethod(PhysicalIntensityMethod)
{
    return Tavo::eNotImplementedYet;
}

double KtDbLight::physicalIntensity() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbLight::setPhysicalIntensity(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbLight::illuminanceDistance() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbLight::setIlluminanceDistance(double)
{
    return Tavo::eNotImplementedYet;
}

KtDbLight::LampColorType KtDbLight::lampColorType() const
{
    return kKelvin;
}

Tavo::ErrorStatus KtDbLight::setLampColorType(LampColorType)
{
    return Tavo::eNotImplementedYet;
}

double KtDbLight::lampColorTemp() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbLight::setLampColorTemp(double)
{
    return Tavo::eNotImplementedYet;
}

KtDbLight::LampColorPreset KtDbLight::lampColorPreset() const
{
    return kD65White;
}

Tavo::ErrorStatus KtDbLight::setLampColorPreset(LampColorPreset)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::lampColorRGB(double &, double &, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::setLampColorRGB(double, double, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::webFile(KtString &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::setWebFile(const KtString &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::webRotation(KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::setWebRotation(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbLight::hasTarget() const
{
    return false;
}

Tavo::ErrorStatus KtDbLight::setHasTarget(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::resultingColor(double &, double &, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::setShadowParameters(const KtGiShadowParameters2 &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::shadowParameters(KtGiShadowParameters2 &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::copyFrom(const KtRxObject *)
{
    return Tavo::eNotImplementedYet;
}

std::uint32_t KtDbLight::setAttributes(KtGiDrawableTraits *)
{
    return 0;
}

bool KtDbLight::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_LIGHT_IMP->worldDraw(worldDraw);
}

void KtDbLight::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    PV_LIGHT_IMP->viewportDraw(viewportDraw);
}

KtGiDrawable::DrawableType KtDbLight::drawableType() const
{
    return kGeometry;
}

Tavo::ErrorStatus KtDbLight::subClose()
{
    return KtDbEntity::subClose();
}

Tavo::ErrorStatus KtDbLight::dwgInFields(KtDbDwgFiler *filer)
{
    return PV_LIGHT_IMP->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbLight::dwgOutFields(KtDbDwgFiler *filer) const
{
    return PV_LIGHT_IMP->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbLight::dxfInFields(KtDbDxfFiler *filer)
{
    return PV_LIGHT_IMP->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbLight::dxfOutFields(KtDbDxfFiler *filer) const
{
    return PV_LIGHT_IMP->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbLight::decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                              KtDbObjectId &replaceId, bool &exchangeXData)
{
    return PV_LIGHT_IMP->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

Tavo::ErrorStatus KtDbLight::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbLight::castShadows() const
{
    return false;
}

Tavo::ErrorStatus KtDbLight::setCastShadows(bool)
{
    return Tavo::eOk;
}

bool KtDbLight::receiveShadows() const
{
    return false;
}

Tavo::ErrorStatus KtDbLight::setReceiveShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLight::getGeomExtents(KtDbExtents &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::highlight(const KtDbFullSubentPath &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::unhighlight(const KtDbFullSubentPath &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                            const KtGePoint3d &, const KtGeMatrix3d &,
                                            KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                            const KtGePoint3d &, const KtGeMatrix3d &,
                                            KtArray<KtGePoint3d> &, KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                           const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::moveGripPointsAt(const KtDbVoidPtrArray &, const KtGeVector3d &, int)
{
    return Tavo::eNotImplementedYet;
}

void KtDbLight::list() const
{
    PV_LIGHT_IMP->list();
}

Tavo::ErrorStatus KtDbLight::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::getTransformedCopy(const KtGeMatrix3d &, KtDbEntity *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::deepClone(KtDbObject *, KtDbObject *&, KtDbIdMapping &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::wblockClone(KtRxObject *, KtDbObject *&, KtDbIdMapping &, bool) const
{
    return Tavo::eNotImplementedYet;
}

#undef PV_LIGHT_IMP

// ---- The implementation ---------------------------------------------------------------------

KtDbImpLight::KtDbImpLight(KtDbObject *facade)
    : KtDbEntityImp(facade),
      m_hotspotAngle(3.14159265358979323846 / 4.0),
      m_falloffAngle(5.0 * 3.14159265358979323846 / 18.0)
{}

KtDbImpLight::~KtDbImpLight() = default;

bool KtDbImpLight::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (!worldDraw)
        return true;
    const int regen = static_cast<int>(worldDraw->regenType());
    // The display kinds leave the drawing to viewportDraw, which has nothing to draw.
    if (regen == 2 || regen == 3 || regen == 4)
        return false;
    if (regen == kKtGiForExtents) {
        worldDraw->subEntityTraits().setLineWeight(KtDb::kLnWt000);
        const KtGePoint3d points[2] = {m_position, m_position};
        (void)worldDraw->geometry().polyline(2, points, nullptr, -1);
    }
    return true;
}

void KtDbImpLight::viewportDraw(KtGiViewportDraw *) {}

void KtDbImpLight::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    const wchar_t *noWord = nullptr;
    if (m_lightType >= 0
        && m_lightType < static_cast<int>(sizeof(kLightTypeWords) / sizeof(kLightTypeWords[0])))
        list_printfStr(kLightTypeWords[m_lightType], 11590);
    else
        list_printfStr(noWord, 11590);
    list_printfStr(m_name.kwszPtr(), 11591);
    list_printfPoint3d(m_position, 11592);
    list_printfPoint3d(m_targetLocation, 11593);
    list_printfReal(m_intensity, 11594);
    // The lines below show what the property interface answers, not the stored settings.
    const auto *light = static_cast<const KtDbLight *>(facade());
    const KtCmColor color = light->lightColor();
    KtString rgb;
    rgb.format(L"%d, %d, %d", static_cast<int>(color.red()), static_cast<int>(color.green()),
               static_cast<int>(color.blue()));
    list_printfStr(rgb.kwszPtr(), 11595);
    list_printfStr(light->isPlottable() ? kLightListOn : kLightListOff, 11596);
    list_printfAngle(light->hotspotAngle(), 11597);
    list_printfAngle(light->falloffAngle(), 11598);
    list_printfStr(light->lightAttenuation().useLimits() ? kLightListTrue : kLightListFalse, 11602);
    list_printfStr(light->shadowParameters().shadowsOn() ? kLightListOn : kLightListOff, 11603);
}
