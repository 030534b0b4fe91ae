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
// Creates the instance for the class definition below; the constructor gives it its
// implementation.
KtRxObject *makeKtDbLight()
{
    return new KtDbLight;
}

// What the getters of the property interface answer.
const KtGiShadowParameters &lightDefaultShadowParameters()
{
    // A local static is built on the first call and lives until the program ends, so a reference
    // to it can be handed out without tying it to any light.
    static const KtGiShadowParameters params;
    return params;
}

const KtGiLightAttenuation &lightDefaultAttenuation()
{
    // Kept in the same way as the shadow defaults: one constant object shared by all lights.
    static const KtGiLightAttenuation attenuation;
    return attenuation;
}

// The words LIST prints for the light types 0 to 11.
constexpr unsigned kLightTypeWords[] = {11576, 11577, 11578, 11579, 11580, 11581,
                                        11582, 11585, 11586, 11587, 11588, 11589};
// The on and off words serve the plottable and shadow lines of LIST; the true and false words
// serve the attenuation limits line.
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
    // The entity base was given null internals, so the implementation is attached here. The
    // forwarding methods fetch it again on each call through PV_LIGHT_IMP and cannot work before
    // this line has run.
    KtDbSystemInternals::setImpObject(this, new KtDbImpLight(this));
}

KtDbLight::~KtDbLight() = default;

// PV_LIGHT_IMP removes const from this because the lookup takes a non-const object, which lets
// const getters and setters use the same macro. Its cast is unchecked and relies on the
// constructor having attached a KtDbImpLight.
KtString KtDbLight::name() const
{
    return PV_LIGHT_IMP->name();
}

Tavo::ErrorStatus KtDbLight::setName(const KtString &first)
{
    return PV_LIGHT_IMP->setName(first);
}

KtGiDrawable::DrawableType KtDbLight::lightType() const
{
    return PV_LIGHT_IMP->lightType();
}

Tavo::ErrorStatus KtDbLight::setLightType(KtGiDrawable::DrawableType first)
{
    return PV_LIGHT_IMP->setLightType(first);
}

bool KtDbLight::isOn() const
{
    return PV_LIGHT_IMP->isOn();
}

Tavo::ErrorStatus KtDbLight::setOn(bool first)
{
    return PV_LIGHT_IMP->setOn(first);
}

bool KtDbLight::isPlottable() const
{
    return PV_LIGHT_IMP->isPlottable();
}

Tavo::ErrorStatus KtDbLight::setIsPlottable(bool first)
{
    return PV_LIGHT_IMP->setIsPlottable(first);
}

KtCmColor KtDbLight::lightColor() const
{
    return PV_LIGHT_IMP->lightColor();
}

Tavo::ErrorStatus KtDbLight::setLightColor(const KtCmColor &first)
{
    return PV_LIGHT_IMP->setLightColor(first);
}

double KtDbLight::intensity() const
{
    return PV_LIGHT_IMP->intensity();
}

Tavo::ErrorStatus KtDbLight::setIntensity(double first)
{
    return PV_LIGHT_IMP->setIntensity(first);
}

// The argument type selects the overload: KtGiShadowParameters comes here and gives no status,
// while KtGiShadowParameters2 goes to the form further down that returns one.
void KtDbLight::setShadowParameters(const KtGiShadowParameters &first)
{
    PV_LIGHT_IMP->setShadowParameters(first);
}

// The reference leads to the shared default object and not into this light, so it stays valid
// after the light is closed or deleted and is the same for every light that answers through
// KtDbImpLight.
const KtGiShadowParameters &KtDbLight::shadowParameters() const
{
    return PV_LIGHT_IMP->shadowParameters();
}

void KtDbLight::setLightAttenuation(const KtGiLightAttenuation &first)
{
    PV_LIGHT_IMP->setLightAttenuation(first);
}

const KtGiLightAttenuation &KtDbLight::lightAttenuation() const
{
    return PV_LIGHT_IMP->lightAttenuation();
}

Tavo::ErrorStatus KtDbLight::setPosition(const KtGePoint3d &first)
{
    return PV_LIGHT_IMP->setPosition(first);
}

KtGePoint3d KtDbLight::position() const
{
    return PV_LIGHT_IMP->position();
}

KtGePoint3d KtDbLight::targetLocation() const
{
    return PV_LIGHT_IMP->targetLocation();
}

Tavo::ErrorStatus KtDbLight::setTargetLocation(const KtGePoint3d &first)
{
    return PV_LIGHT_IMP->setTargetLocation(first);
}

// Both angles travel in one call; there is no separate setter for either here.
Tavo::ErrorStatus KtDbLight::setHotspotAndFalloff(double first, double second)
{
    return PV_LIGHT_IMP->setHotspotAndFalloff(first, second);
}

double KtDbLight::hotspotAngle() const
{
    return PV_LIGHT_IMP->hotspotAngle();
}

double KtDbLight::falloffAngle() const
{
    return PV_LIGHT_IMP->falloffAngle();
}

KtGeVector3d KtDbLight::lightDirection() const
{
    return PV_LIGHT_IMP->lightDirection();
}

Tavo::ErrorStatus KtDbLight::setLightDirection(const KtGeVector3d &first)
{
    return PV_LIGHT_IMP->setLightDirection(first);
}

KtDbLight::PhysicalIntensityMethod KtDbLight::physicalIntensityMethod() const
{
    return PV_LIGHT_IMP->physicalIntensityMethod();
}

Tavo::ErrorStatus KtDbLight::setPhysicalIntensityMethod(PhysicalIntensityMethod first)
{
    return PV_LIGHT_IMP->setPhysicalIntensityMethod(first);
}

double KtDbLight::physicalIntensity() const
{
    return PV_LIGHT_IMP->physicalIntensity();
}

Tavo::ErrorStatus KtDbLight::setPhysicalIntensity(double first)
{
    return PV_LIGHT_IMP->setPhysicalIntensity(first);
}

double KtDbLight::illuminanceDistance() const
{
    return PV_LIGHT_IMP->illuminanceDistance();
}

Tavo::ErrorStatus KtDbLight::setIlluminanceDistance(double first)
{
    return PV_LIGHT_IMP->setIlluminanceDistance(first);
}

KtDbLight::LampColorType KtDbLight::lampColorType() const
{
    return PV_LIGHT_IMP->lampColorType();
}

Tavo::ErrorStatus KtDbLight::setLampColorType(LampColorType first)
{
    return PV_LIGHT_IMP->setLampColorType(first);
}

double KtDbLight::lampColorTemp() const
{
    return PV_LIGHT_IMP->lampColorTemp();
}

Tavo::ErrorStatus KtDbLight::setLampColorTemp(double first)
{
    return PV_LIGHT_IMP->setLampColorTemp(first);
}

KtDbLight::LampColorPreset KtDbLight::lampColorPreset() const
{
    return PV_LIGHT_IMP->lampColorPreset();
}

Tavo::ErrorStatus KtDbLight::setLampColorPreset(LampColorPreset first)
{
    return PV_LIGHT_IMP->setLampColorPreset(first);
}

// The implementation returns an error without writing the three outputs, so a caller has to check
// the status before reading them. The same holds for webFile, webRotation and resultingColor.
Tavo::ErrorStatus KtDbLight::lampColorRGB(double &first, double &second, double &third) const
{
    return PV_LIGHT_IMP->lampColorRGB(first, second, third);
}

Tavo::ErrorStatus KtDbLight::setLampColorRGB(double first, double second, double third)
{
    return PV_LIGHT_IMP->setLampColorRGB(first, second, third);
}

Tavo::ErrorStatus KtDbLight::webFile(KtString &first) const
{
    return PV_LIGHT_IMP->webFile(first);
}

Tavo::ErrorStatus KtDbLight::setWebFile(const KtString &first)
{
    return PV_LIGHT_IMP->setWebFile(first);
}

Tavo::ErrorStatus KtDbLight::webRotation(KtGeVector3d &first) const
{
    return PV_LIGHT_IMP->webRotation(first);
}

Tavo::ErrorStatus KtDbLight::setWebRotation(const KtGeVector3d &first)
{
    return PV_LIGHT_IMP->setWebRotation(first);
}

bool KtDbLight::hasTarget() const
{
    return PV_LIGHT_IMP->hasTarget();
}

Tavo::ErrorStatus KtDbLight::setHasTarget(bool first)
{
    return PV_LIGHT_IMP->setHasTarget(first);
}

Tavo::ErrorStatus KtDbLight::resultingColor(double &first, double &second, double &third) const
{
    return PV_LIGHT_IMP->resultingColor(first, second, third);
}

Tavo::ErrorStatus KtDbLight::setShadowParameters(const KtGiShadowParameters2 &first)
{
    return PV_LIGHT_IMP->setShadowParameters(first);
}

// This form fills a caller's object and reports a status, where the other overload returns a
// reference. On the error status the object is left as it was.
Tavo::ErrorStatus KtDbLight::shadowParameters(KtGiShadowParameters2 &first) const
{
    return PV_LIGHT_IMP->shadowParameters(first);
}

// Answered by the facade itself; the implementation is not asked and the light keeps its state
// whatever the source is.
Tavo::ErrorStatus KtDbLight::copyFrom(const KtRxObject *)
{
    return Tavo::eNotImplementedYet;
}

// No traits are set and no attribute flags are reported, so traits may be null.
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

// The light presents itself as ordinary geometry, so a caller testing the drawable type sees no
// light kind here. Its drawing goes through worldDraw and viewportDraw.
KtGiDrawable::DrawableType KtDbLight::drawableType() const
{
    return kGeometry;
}

Tavo::ErrorStatus KtDbLight::subClose()
{
    // No closing work is added for lights; anything placed here must still end in the entity's
    // version.
    return KtDbEntity::subClose();
}

// The filing methods hand the filer to the implementation, because the settings such as position,
// target and angles are members there and not reached through the property interface.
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
    // The references are passed straight on, so whatever the implementation assigns lands directly
    // in the caller's variables.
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
    // The value is accepted but not kept, so castShadows() goes on answering false after a call
    // with true. setReceiveShadows and receiveShadows behave as the same kind of pair.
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
    // The extents argument is left unchanged, so its content means nothing after this status. An
    // extents pass of the drawing code gets the light's position from worldDraw instead.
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
    // Nothing is appended to the point array, so a caller that collects points from several
    // entities keeps those it already has. The overload with the extra index array does likewise.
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
    // No grips are added to the caller's array, which matches moveGripPointsAt refusing to move
    // any.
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
    // The matrix is not applied: position and target stay as they are, and the caller learns this
    // from the status alone.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLight::getTransformedCopy(const KtGeMatrix3d &, KtDbEntity *&) const
{
    // The output pointer is not assigned on this path, so a caller must not use it unless the
    // status was eOk. The same goes for the clone pointers in deepClone and wblockClone.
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

// The property interface is declared but not provided: setters change nothing, getters answer
// fixed defaults.

KtString KtDbImpLight::name() const
{
    // The stored m_name is not what this returns; list() prints the member directly for that
    // reason.
    return KtString();
}

Tavo::ErrorStatus KtDbImpLight::setName(const KtString &)
{
    return Tavo::eNotImplementedYet;
}

KtGiDrawable::DrawableType KtDbImpLight::lightType() const
{
    // A fixed answer that does not depend on m_lightType, the number from which list() picks the
    // type word.
    return KtGiDrawable::kGeometry;
}

Tavo::ErrorStatus KtDbImpLight::setLightType(KtGiDrawable::DrawableType)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbImpLight::isOn() const
{
    return false;
}

Tavo::ErrorStatus KtDbImpLight::setOn(bool)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbImpLight::isPlottable() const
{
    return false;
}

Tavo::ErrorStatus KtDbImpLight::setIsPlottable(bool)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbImpLight::lightColor() const
{
    // A default-constructed colour, whose red, green and blue are what list() prints on the colour
    // line.
    return KtCmColor();
}

Tavo::ErrorStatus KtDbImpLight::setLightColor(const KtCmColor &)
{
    return Tavo::eNotImplementedYet;
}

double KtDbImpLight::intensity() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbImpLight::setIntensity(double)
{
    return Tavo::eNotImplementedYet;
}

// The argument is dropped, and with no return value the caller gets no sign of it;
// shadowParameters() keeps answering the shared default.
void KtDbImpLight::setShadowParameters(const KtGiShadowParameters &) {}

const KtGiShadowParameters &KtDbImpLight::shadowParameters() const
{
    return lightDefaultShadowParameters();
}

// The attenuation is dropped in the same silent way, and lightAttenuation() does not change.
void KtDbImpLight::setLightAttenuation(const KtGiLightAttenuation &) {}

const KtGiLightAttenuation &KtDbImpLight::lightAttenuation() const
{
    return lightDefaultAttenuation();
}

Tavo::ErrorStatus KtDbImpLight::setPosition(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbImpLight::position() const
{
    // The origin is returned whatever m_position holds. Code inside this class that needs the real
    // place, such as worldDraw and list, reads the member.
    return KtGePoint3d::kOrigin;
}

KtGePoint3d KtDbImpLight::targetLocation() const
{
    return KtGePoint3d::kOrigin;
}

Tavo::ErrorStatus KtDbImpLight::setTargetLocation(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::setHotspotAndFalloff(double, double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbImpLight::hotspotAngle() const
{
    // The constructor sets m_hotspotAngle to pi / 4, which is 45 degrees, but this getter answers
    // zero, and so the hotspot line of LIST shows zero as well.
    return 0.0;
}

double KtDbImpLight::falloffAngle() const
{
    // Likewise zero, while m_falloffAngle starts at 5 * pi / 18, which is 50 degrees.
    return 0.0;
}

KtGeVector3d KtDbImpLight::lightDirection() const
{
    // The vector has zero length, so it names no direction and must not be normalised or divided
    // by its length.
    return KtGeVector3d(0.0, 0.0, 0.0);
}

Tavo::ErrorStatus KtDbImpLight::setLightDirection(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

KtDbLight::PhysicalIntensityMethod KtDbImpLight::physicalIntensityMethod() const
{
    return KtDbLight::kPeakIntensity;
}

Tavo::ErrorStatus KtDbImpLight::setPhysicalIntensityMethod(KtDbLight::PhysicalIntensityMethod)
{
    return Tavo::eNotImplementedYet;
}

double KtDbImpLight::physicalIntensity() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbImpLight::setPhysicalIntensity(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbImpLight::illuminanceDistance() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbImpLight::setIlluminanceDistance(double)
{
    return Tavo::eNotImplementedYet;
}

KtDbLight::LampColorType KtDbImpLight::lampColorType() const
{
    return KtDbLight::kKelvin;
}

Tavo::ErrorStatus KtDbImpLight::setLampColorType(KtDbLight::LampColorType)
{
    return Tavo::eNotImplementedYet;
}

double KtDbImpLight::lampColorTemp() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbImpLight::setLampColorTemp(double)
{
    return Tavo::eNotImplementedYet;
}

KtDbLight::LampColorPreset KtDbImpLight::lampColorPreset() const
{
    return KtDbLight::kD65White;
}

Tavo::ErrorStatus KtDbImpLight::setLampColorPreset(KtDbLight::LampColorPreset)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::lampColorRGB(double &, double &, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::setLampColorRGB(double, double, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::webFile(KtString &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::setWebFile(const KtString &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::webRotation(KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::setWebRotation(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbImpLight::hasTarget() const
{
    // Answers false even though a target location is stored and listed.
    return false;
}

Tavo::ErrorStatus KtDbImpLight::setHasTarget(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::resultingColor(double &, double &, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::setShadowParameters(const KtGiShadowParameters2 &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpLight::shadowParameters(KtGiShadowParameters2 &) const
{
    return Tavo::eNotImplementedYet;
}

// The return value tells the caller whether the drawing is complete: true means done, false asks
// for a viewportDraw call for each viewport.
bool KtDbImpLight::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    // Without a drawing context there is nothing to draw into, so the drawing counts as complete.
    if (!worldDraw)
        return true;
    // Taken as a plain integer so that it can be compared both with the numbers below and with
    // kKtGiForExtents. A type of 3 leaves with false; a type that matches none of the tests draws
    // nothing and ends with true.
    const int regen = static_cast<int>(worldDraw->regenType());
    // The display kinds leave the drawing to viewportDraw, which has nothing to draw.
    if (regen == 2 || regen == 3 || regen == 4)
        return false;
    if (regen == kKtGiForExtents) {
        // Traits apply to the geometry drawn after them, so the line weight has to be set before
        // the polyline is issued.
        worldDraw->subEntityTraits().setLineWeight(KtDb::kLnWt000);
        // A polyline needs two points, so the position is given twice. The line has no length and
        // adds exactly one point to the extents: a light at (3, 4, 0) contributes (3, 4, 0) and no
        // size around it.
        const KtGePoint3d points[2] = {m_position, m_position};
        (void)worldDraw->geometry().polyline(2, points, nullptr, -1);
    }
    return true;
}

// Reached after worldDraw answered false for a display pass; being empty, it leaves the light
// without graphics on screen.
void KtDbImpLight::viewportDraw(KtGiViewportDraw *) {}

void KtDbImpLight::list() const
{
    assertReadEnabled();
    // The common entity lines come first, and the light's own lines follow them.
    KtDbEntityImp::list();
    // A typed null pointer selects the text overload of list_printfStr; the other overload takes a
    // word id, as in the branch for known types.
    const wchar_t *noWord = nullptr;
    // The division gives the number of table entries, 12, so type 11 prints word 11589 while -1
    // and 12 go to the else branch. Both bounds must be tested before the indexing. A word added
    // to the table extends the range by itself.
    if (m_lightType >= 0
        && m_lightType < static_cast<int>(sizeof(kLightTypeWords) / sizeof(kLightTypeWords[0])))
        list_printfStr(kLightTypeWords[m_lightType], 11590);
    else
        list_printfStr(noWord, 11590);
    // Name, position, target and intensity are read from the members, so these four lines show
    // what the light really stores.
    list_printfStr(m_name.kwszPtr(), 11591);
    list_printfPoint3d(m_position, 11592);
    list_printfPoint3d(m_targetLocation, 11593);
    list_printfReal(m_intensity, 11594);
    // The lines below show what the property interface answers, not the stored settings.
    const auto *light = static_cast<const KtDbLight *>(facade());
    // The call goes out through the facade and returns to the getters of this class. The cast
    // above relies on the facade being the KtDbLight that created this implementation.
    const KtCmColor color = light->lightColor();
    KtString rgb;
    // The components are cast to int because %d expects an int in a variable argument list.
    // Components 255, 128 and 0 give the text "255, 128, 0".
    rgb.format(L"%d, %d, %d", static_cast<int>(color.red()), static_cast<int>(color.green()),
               static_cast<int>(color.blue()));
    // The pointer belongs to rgb, so the string has to stay alive until the line is printed.
    list_printfStr(rgb.kwszPtr(), 11595);
    list_printfStr(light->isPlottable() ? kLightListOn : kLightListOff, 11596);
    list_printfAngle(light->hotspotAngle(), 11597);
    list_printfAngle(light->falloffAngle(), 11598);
    // The limits flag comes from the shared default attenuation, so this line reads the same for
    // each light, and so does the shadow line after it.
    list_printfStr(light->lightAttenuation().useLimits() ? kLightListTrue : kLightListFalse, 11602);
    list_printfStr(light->shadowParameters().shadowsOn() ? kLightListOn : kLightListOff, 11603);
}
