// The material object: its facade, values and the handing of its channels to traits.

#include "KtDbMaterial.h"

#include "KtDbMaterialImp.h"
#include "KtDbSystemInternals.h"
#include "KtGiMaterialTexture.h"
#include "KtGiMaterialTraits.h"
#include "KtRxClass.h"

namespace {

// The class description below holds this function as its factory. The default constructor it calls
// attaches the implementation, so the object is usable as soon as it is returned.
KtRxObject *makeKtDbMaterial()
{
    return new KtDbMaterial;
}

} // namespace

// Registers the class under KtDbObject with MATERIAL as its DXF name, and with the factory through
// which an instance can be made from the class description.
KTRX_DEFINE_CLASS(KtDbMaterial, KtDbObject, L"AcDbMaterial", L"AcDbObject", 23, 14, 0,
                  makeKtDbMaterial, L"MATERIAL", L"VuzoduDED Classes")

// ---- The implementation -------------------------------------------------------------------------

KtDbMaterialImp::KtDbMaterialImp(KtDbObject *facade) : KtDbImpObject(facade)
{
    // The refraction maps start with the scene as their source, while the other maps keep the
    // default of KtGiMaterialMap. Both copies are set, so the filed map and the one the getter
    // returns agree from the beginning.
    m_filedRefractionMap.setSource(KtGiMaterialMap::kScene);
    m_refractionMap.setSource(KtGiMaterialMap::kScene);
}

KtDbMaterialImp::~KtDbMaterialImp() = default;

// Gives the filed map of a channel by index: 0 diffuse, 1 specular, 2 reflection, 3 opacity, 4
// bump, 5 refraction. apiMap must list its maps in the same order, because the copy methods pair
// the two sets by index. The normal map is not among these channels.
KtGiMaterialMap &KtDbMaterialImp::filedMap(int channel)
{
    KtGiMaterialMap *const maps[kChannelCount] = {&m_filedDiffuseMap,    &m_filedSpecularMap,
                                                  &m_filedReflectionMap, &m_filedOpacityMap,
                                                  &m_filedBumpMap,       &m_filedRefractionMap};
    // An index outside the range, such as -1, falls back to the diffuse map, so the table is never
    // read beyond its ends.
    return *maps[channel >= 0 && channel < kChannelCount ? channel : 0];
}

const KtGiMaterialMap &KtDbMaterialImp::filedMap(int channel) const
{
    // Casting const away is harmless here: the other overload only picks a member and changes
    // nothing, and the result is const again for the caller.
    return const_cast<KtDbMaterialImp *>(this)->filedMap(channel);
}

// The counterpart of filedMap for the maps that the getters return, with the same channel order
// and the same fallback to diffuse.
KtGiMaterialMap &KtDbMaterialImp::apiMap(int channel)
{
    KtGiMaterialMap *const maps[kChannelCount] = {&m_diffuseMap, &m_specularMap, &m_reflectionMap,
                                                  &m_opacityMap, &m_bumpMap,     &m_refractionMap};
    return *maps[channel >= 0 && channel < kChannelCount ? channel : 0];
}

const KtGiMaterialMap &KtDbMaterialImp::apiMap(int channel) const
{
    return const_cast<KtDbMaterialImp *>(this)->apiMap(channel);
}

// Brings the maps the getters return in line with the filed ones, overwriting what they held.
// Colors, factors and the normal map exist only once and need no copying.
void KtDbMaterialImp::copyFiledMapsToApi()
{
    for (int channel = 0; channel < kChannelCount; ++channel)
        apiMap(channel) = filedMap(channel);
}

// The opposite direction: the filed maps, which setAttributes hands out, take over the getters'
// maps.
void KtDbMaterialImp::copyApiMapsToFiled()
{
    for (int channel = 0; channel < kChannelCount; ++channel)
        filedMap(channel) = apiMap(channel);
}

Tavo::ErrorStatus KtDbMaterialImp::setName(const wchar_t *name)
{
    // A null name is refused and the old name stays. An empty string is accepted.
    if (!name)
        return Tavo::eInvalidInput;
    m_name = name;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setDescription(const wchar_t *description)
{
    // The same rule as for the name: null is refused without touching the stored text.
    if (!description)
        return Tavo::eInvalidInput;
    m_description = description;
    return Tavo::eOk;
}

void KtDbMaterialImp::setAmbient(const KtGiMaterialColor &color)
{
    m_ambient = color;
}

void KtDbMaterialImp::ambient(KtGiMaterialColor &color) const
{
    color = m_ambient;
}

// Stores the map twice. diffuse() returns m_diffuseMap, while setAttributes hands out
// m_filedDiffuseMap; without the second assignment the traits would go on showing the old map. The
// other channel setters keep their pairs equal in the same way.
void KtDbMaterialImp::setDiffuse(const KtGiMaterialColor &color, const KtGiMaterialMap &map)
{
    m_diffuse = color;
    m_diffuseMap = map;
    m_filedDiffuseMap = m_diffuseMap;
}

// Reads the copy meant for callers, not the filed one.
void KtDbMaterialImp::diffuse(KtGiMaterialColor &color, KtGiMaterialMap &map) const
{
    color = m_diffuse;
    map = m_diffuseMap;
}

void KtDbMaterialImp::setSpecular(const KtGiMaterialColor &color, const KtGiMaterialMap &map,
                                  double dGloss)
{
    m_specular = color;
    m_specularMap = map;
    m_filedSpecularMap = m_specularMap;
    // setShininess writes this same member, so the later of the two calls decides the gloss.
    m_glossFactor = dGloss;
}

void KtDbMaterialImp::specular(KtGiMaterialColor &color, KtGiMaterialMap &map, double &dGloss) const
{
    color = m_specular;
    map = m_specularMap;
    dGloss = m_glossFactor;
}

// This channel has a map but no factor here; the strength of the reflection is kept apart and set
// with setReflectivity.
void KtDbMaterialImp::setReflection(const KtGiMaterialMap &map)
{
    m_reflectionMap = map;
    m_filedReflectionMap = m_reflectionMap;
}

void KtDbMaterialImp::reflection(KtGiMaterialMap &map) const
{
    map = m_reflectionMap;
}

// The percentage is stored just as it is given, and opacity() returns the same number.
void KtDbMaterialImp::setOpacity(double dPercentage, const KtGiMaterialMap &map)
{
    m_opacityPercentage = dPercentage;
    m_opacityMap = map;
    m_filedOpacityMap = m_opacityMap;
}

void KtDbMaterialImp::opacity(double &dPercentage, KtGiMaterialMap &map) const
{
    dPercentage = m_opacityPercentage;
    map = m_opacityMap;
}

void KtDbMaterialImp::setBump(const KtGiMaterialMap &map)
{
    m_bumpMap = map;
    m_filedBumpMap = m_bumpMap;
}

void KtDbMaterialImp::bump(KtGiMaterialMap &map) const
{
    map = m_bumpMap;
}

// The map passed in replaces the whole stored map, including the scene source set in the
// constructor.
void KtDbMaterialImp::setRefraction(double dIndex, const KtGiMaterialMap &map)
{
    m_refractionIndex = dIndex;
    m_refractionMap = map;
    m_filedRefractionMap = m_refractionMap;
}

void KtDbMaterialImp::refraction(double &dIndex, KtGiMaterialMap &map) const
{
    dIndex = m_refractionIndex;
    map = m_refractionMap;
}

// This setter and the ones up to setMode store their value as it comes, always return eOk and
// leave m_advanced alone.
Tavo::ErrorStatus KtDbMaterialImp::setTranslucence(double value)
{
    m_translucence = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setSelfIllumination(double value)
{
    m_selfIllumination = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setReflectivity(double value)
{
    m_reflectivity = value;
    return Tavo::eOk;
}

// The enumerations are kept as 32-bit integers and cast on the way in; normalMap shows the cast
// back for its method.
Tavo::ErrorStatus KtDbMaterialImp::setIlluminationModel(KtGiMaterialTraits::IlluminationModel model)
{
    m_illuminationModel = static_cast<std::int32_t>(model);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setChannelFlags(KtGiMaterialTraits::ChannelFlags flags)
{
    m_channelFlags = static_cast<std::int32_t>(flags);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setMode(KtGiMaterialTraits::Mode value)
{
    m_mode = static_cast<std::int32_t>(value);
    return Tavo::eOk;
}

// Besides storing the value, this raises m_advanced, as do the other setters that assign true to
// it below. It is raised even when the new value equals the old one, and none of the setters
// lowers it again.
Tavo::ErrorStatus KtDbMaterialImp::setColorBleedScale(double scale)
{
    m_colorBleedScale = scale;
    m_advanced = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setIndirectBumpScale(double scale)
{
    m_indirectBumpScale = scale;
    m_advanced = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setReflectanceScale(double scale)
{
    m_reflectanceScale = scale;
    m_advanced = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setTransmittanceScale(double scale)
{
    m_transmittanceScale = scale;
    m_advanced = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setTwoSided(bool twoSided)
{
    m_twoSided = twoSided;
    m_advanced = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setLuminanceMode(KtGiMaterialTraits2::LuminanceMode mode)
{
    m_luminanceMode = static_cast<std::int32_t>(mode);
    m_advanced = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterialImp::setLuminance(double value)
{
    m_luminance = value;
    m_advanced = true;
    return Tavo::eOk;
}

// This is another way to the gloss factor of the specular channel, not a value of its own. It
// therefore leaves m_advanced as it is.
Tavo::ErrorStatus KtDbMaterialImp::setShininess(double value)
{
    m_glossFactor = value;
    return Tavo::eOk;
}

// Fills all three outputs from the stored values and always returns eOk.
Tavo::ErrorStatus KtDbMaterialImp::normalMap(KtGiMaterialMap &map,
                                             KtGiMaterialTraits2::NormalMapMethod &method,
                                             double &strength) const
{
    map = m_normalMap;
    method = static_cast<KtGiMaterialTraits2::NormalMapMethod>(m_normalMapMethod);
    strength = m_normalMapStrength;
    return Tavo::eOk;
}

// The normal map has a single copy, so there is no filed twin to keep in step as in the six
// channels.
Tavo::ErrorStatus KtDbMaterialImp::setNormalMap(const KtGiMaterialMap &map,
                                                KtGiMaterialTraits2::NormalMapMethod method,
                                                double strength)
{
    m_normalMap = map;
    m_normalMapMethod = static_cast<std::int32_t>(method);
    m_normalMapStrength = strength;
    return Tavo::eOk;
}

// Passing false raises m_advanced as well, since the flag records that the setter was used and not
// what was chosen.
Tavo::ErrorStatus KtDbMaterialImp::setAnonymous(bool anonymous)
{
    m_anonymous = anonymous;
    m_advanced = true;
    return Tavo::eOk;
}

void KtDbMaterialImp::setGlobalIllumination(KtGiMaterialTraits2::GlobalIlluminationMode mode)
{
    m_globalIllumination = static_cast<std::int32_t>(mode);
    m_advanced = true;
}

void KtDbMaterialImp::setFinalGather(KtGiMaterialTraits2::FinalGatherMode mode)
{
    m_finalGather = static_cast<std::int32_t>(mode);
    m_advanced = true;
}

// The facade is itself the drawable, so no separate object is made for display.
KtGiDrawable *KtDbMaterialImp::drawable()
{
    return facade();
}

// Hands the material to traits that can take it. The returned flags are the base's own and are not
// changed by anything set here.
std::uint32_t KtDbMaterialImp::setAttributes(KtGiDrawableTraits *traits)
{
    assertReadEnabled();
    const std::uint32_t flags = KtDbImpObject::setAttributes(traits);
    const KtRxClass *materialTraits = KtGiMaterialTraits::desc();
    // Null traits, a missing class description or traits of another kind end the work with the
    // base flags. The test must come before the static_cast below, which checks nothing itself.
    if (!traits || !materialTraits || !ktrxIsKindOf(traits, materialTraits))
        return flags;
    // The traits get what the filers write: the filed maps.
    auto *material = static_cast<KtGiMaterialTraits *>(traits);
    // Only ambient and the six channels with their factors are passed on. Values such as
    // translucence or luminance are not sent from here.
    material->setAmbient(m_ambient);
    material->setDiffuse(m_diffuse, m_filedDiffuseMap);
    material->setSpecular(m_specular, m_filedSpecularMap, m_glossFactor);
    material->setReflection(m_filedReflectionMap);
    material->setOpacity(m_opacityPercentage, m_filedOpacityMap);
    material->setBump(m_filedBumpMap);
    material->setRefraction(m_refractionIndex, m_filedRefractionMap);
    return flags;
}

// The node is only remembered for gsNode to give back. There is no check for write access, so
// setting it is not treated as a change to the material.
void KtDbMaterialImp::setGsNode(KtGsNode *node)
{
    m_gsNode = node;
}

KtGsNode *KtDbMaterialImp::gsNode() const
{
    return m_gsNode;
}

// No class identifier is provided: the argument is not even named, so the caller's variable stays
// untouched and must not be read after this status.
Tavo::ErrorStatus KtDbMaterialImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The facade ---------------------------------------------------------------------------------

KtDbMaterial::KtDbMaterial() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built first, with a null token whose cast selects the right constructor; only
    // then is the implementation attached. It receives this object as its facade, which is what
    // drawable() later returns.
    KtDbSystemInternals::setImpObject(this, new KtDbMaterialImp(this));
}

// Attaches no implementation itself. One has to be in place before a forwarding method is called,
// since they all use the result of imp() without a test.
KtDbMaterial::KtDbMaterial(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbMaterial::~KtDbMaterial() = default;

// The static_cast relies on the attached object being a KtDbMaterialImp, as the default
// constructor makes it. Const methods get a writable implementation from here, so it is up to them
// to change nothing through it.
KtDbMaterialImp *KtDbMaterial::imp() const
{
    return static_cast<KtDbMaterialImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbMaterial *>(this)));
}

// No access macro is needed, because the implementation checks for read access itself.
std::uint32_t KtDbMaterial::setAttributes(KtGiDrawableTraits *traits)
{
    return imp()->setAttributes(traits);
}

void KtDbMaterial::setGsNode(KtGsNode *node)
{
    imp()->setGsNode(node);
}

KtGsNode *KtDbMaterial::gsNode() const
{
    return imp()->gsNode();
}

// The four filing methods pass the filer straight on and return the implementation's status
// unchanged.
Tavo::ErrorStatus KtDbMaterial::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbMaterial::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbMaterial::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbMaterial::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

KtGiDrawable *KtDbMaterial::drawable()
{
    return imp()->drawable();
}

Tavo::ErrorStatus KtDbMaterial::getClassID(GUID *classId) const
{
    return imp()->getClassID(classId);
}

// Getters check read access, setters write access with undo and the modified notice.
#define KT_MATERIAL_READ() imp()->assertReadEnabled()
// Both macros use imp() and so work only inside members of the class; they are undefined again
// after the last one. In a setter the macro has to stand before the change, so that undo is told
// while the old value is still there.
#define KT_MATERIAL_WRITE() (void)imp()->assertWriteEnabled(true, true)

// The write check comes before the null test in the implementation, so a refused null name has
// still gone through the write notice.
Tavo::ErrorStatus KtDbMaterial::setName(const wchar_t *name)
{
    KT_MATERIAL_WRITE();
    return imp()->setName(name);
}

const wchar_t *KtDbMaterial::name() const
{
    KT_MATERIAL_READ();
    return imp()->name();
}

Tavo::ErrorStatus KtDbMaterial::setDescription(const wchar_t *description)
{
    KT_MATERIAL_WRITE();
    return imp()->setDescription(description);
}

const wchar_t *KtDbMaterial::description() const
{
    KT_MATERIAL_READ();
    return imp()->description();
}

void KtDbMaterial::setAmbient(const KtGiMaterialColor &color)
{
    KT_MATERIAL_WRITE();
    imp()->setAmbient(color);
}

void KtDbMaterial::ambient(KtGiMaterialColor &color) const
{
    KT_MATERIAL_READ();
    imp()->ambient(color);
}

// One call is enough to update both the map returned by diffuse() and the one handed to the
// traits.
void KtDbMaterial::setDiffuse(const KtGiMaterialColor &color, const KtGiMaterialMap &map)
{
    KT_MATERIAL_WRITE();
    imp()->setDiffuse(color, map);
}

void KtDbMaterial::diffuse(KtGiMaterialColor &color, KtGiMaterialMap &map) const
{
    KT_MATERIAL_READ();
    imp()->diffuse(color, map);
}

void KtDbMaterial::setSpecular(const KtGiMaterialColor &color, const KtGiMaterialMap &map,
                               double dGloss)
{
    KT_MATERIAL_WRITE();
    imp()->setSpecular(color, map, dGloss);
}

// The gloss returned here is the shared factor: after setShininess(0.4) this gives 0.4 in dGloss,
// whatever setSpecular had stored before.
void KtDbMaterial::specular(KtGiMaterialColor &color, KtGiMaterialMap &map, double &dGloss) const
{
    KT_MATERIAL_READ();
    imp()->specular(color, map, dGloss);
}

void KtDbMaterial::setReflection(const KtGiMaterialMap &map)
{
    KT_MATERIAL_WRITE();
    imp()->setReflection(map);
}

void KtDbMaterial::reflection(KtGiMaterialMap &map) const
{
    KT_MATERIAL_READ();
    imp()->reflection(map);
}

void KtDbMaterial::setOpacity(double dPercentage, const KtGiMaterialMap &map)
{
    KT_MATERIAL_WRITE();
    imp()->setOpacity(dPercentage, map);
}

void KtDbMaterial::opacity(double &dPercentage, KtGiMaterialMap &map) const
{
    KT_MATERIAL_READ();
    imp()->opacity(dPercentage, map);
}

void KtDbMaterial::setBump(const KtGiMaterialMap &map)
{
    KT_MATERIAL_WRITE();
    imp()->setBump(map);
}

void KtDbMaterial::bump(KtGiMaterialMap &map) const
{
    KT_MATERIAL_READ();
    imp()->bump(map);
}

// Index and map are always set together. To change only one of them, read both with refraction()
// and pass the other back.
void KtDbMaterial::setRefraction(double dIndex, const KtGiMaterialMap &map)
{
    KT_MATERIAL_WRITE();
    imp()->setRefraction(dIndex, map);
}

void KtDbMaterial::refraction(double &dIndex, KtGiMaterialMap &map) const
{
    KT_MATERIAL_READ();
    imp()->refraction(dIndex, map);
}

double KtDbMaterial::translucence() const
{
    KT_MATERIAL_READ();
    return imp()->translucence();
}

Tavo::ErrorStatus KtDbMaterial::setTranslucence(double value)
{
    KT_MATERIAL_WRITE();
    return imp()->setTranslucence(value);
}

double KtDbMaterial::selfIllumination() const
{
    KT_MATERIAL_READ();
    return imp()->selfIllumination();
}

Tavo::ErrorStatus KtDbMaterial::setSelfIllumination(double value)
{
    KT_MATERIAL_WRITE();
    return imp()->setSelfIllumination(value);
}

double KtDbMaterial::reflectivity() const
{
    KT_MATERIAL_READ();
    return imp()->reflectivity();
}

Tavo::ErrorStatus KtDbMaterial::setReflectivity(double value)
{
    KT_MATERIAL_WRITE();
    return imp()->setReflectivity(value);
}

KtGiMaterialTraits::IlluminationModel KtDbMaterial::illuminationModel() const
{
    KT_MATERIAL_READ();
    return imp()->illuminationModel();
}

Tavo::ErrorStatus KtDbMaterial::setIlluminationModel(KtGiMaterialTraits::IlluminationModel model)
{
    KT_MATERIAL_WRITE();
    return imp()->setIlluminationModel(model);
}

KtGiMaterialTraits::ChannelFlags KtDbMaterial::channelFlags() const
{
    KT_MATERIAL_READ();
    return imp()->channelFlags();
}

// Replaces the whole set of flags and merges nothing. To add one, combine it with the result of
// channelFlags() first.
Tavo::ErrorStatus KtDbMaterial::setChannelFlags(KtGiMaterialTraits::ChannelFlags flags)
{
    KT_MATERIAL_WRITE();
    return imp()->setChannelFlags(flags);
}

KtGiMaterialTraits::Mode KtDbMaterial::mode() const
{
    KT_MATERIAL_READ();
    return imp()->mode();
}

Tavo::ErrorStatus KtDbMaterial::setMode(KtGiMaterialTraits::Mode value)
{
    KT_MATERIAL_WRITE();
    return imp()->setMode(value);
}

double KtDbMaterial::colorBleedScale() const
{
    KT_MATERIAL_READ();
    return imp()->colorBleedScale();
}

// Also marks the material as advanced through the implementation, and setting the former scale
// again does not take that mark back.
Tavo::ErrorStatus KtDbMaterial::setColorBleedScale(double scale)
{
    KT_MATERIAL_WRITE();
    return imp()->setColorBleedScale(scale);
}

double KtDbMaterial::indirectBumpScale() const
{
    KT_MATERIAL_READ();
    return imp()->indirectBumpScale();
}

Tavo::ErrorStatus KtDbMaterial::setIndirectBumpScale(double scale)
{
    KT_MATERIAL_WRITE();
    return imp()->setIndirectBumpScale(scale);
}

double KtDbMaterial::reflectanceScale() const
{
    KT_MATERIAL_READ();
    return imp()->reflectanceScale();
}

Tavo::ErrorStatus KtDbMaterial::setReflectanceScale(double scale)
{
    KT_MATERIAL_WRITE();
    return imp()->setReflectanceScale(scale);
}

double KtDbMaterial::transmittanceScale() const
{
    KT_MATERIAL_READ();
    return imp()->transmittanceScale();
}

Tavo::ErrorStatus KtDbMaterial::setTransmittanceScale(double scale)
{
    KT_MATERIAL_WRITE();
    return imp()->setTransmittanceScale(scale);
}

bool KtDbMaterial::twoSided() const
{
    KT_MATERIAL_READ();
    return imp()->twoSided();
}

Tavo::ErrorStatus KtDbMaterial::setTwoSided(bool twoSided)
{
    KT_MATERIAL_WRITE();
    return imp()->setTwoSided(twoSided);
}

KtGiMaterialTraits2::LuminanceMode KtDbMaterial::luminanceMode() const
{
    KT_MATERIAL_READ();
    return imp()->luminanceMode();
}

Tavo::ErrorStatus KtDbMaterial::setLuminanceMode(KtGiMaterialTraits2::LuminanceMode mode)
{
    KT_MATERIAL_WRITE();
    return imp()->setLuminanceMode(mode);
}

double KtDbMaterial::luminance() const
{
    KT_MATERIAL_READ();
    return imp()->luminance();
}

Tavo::ErrorStatus KtDbMaterial::setLuminance(double value)
{
    KT_MATERIAL_WRITE();
    return imp()->setLuminance(value);
}

double KtDbMaterial::shininess() const
{
    KT_MATERIAL_READ();
    return imp()->shininess();
}

// Changes the factor that setAttributes passes along with the specular color and map, so it
// affects the specular channel too.
Tavo::ErrorStatus KtDbMaterial::setShininess(double value)
{
    KT_MATERIAL_WRITE();
    return imp()->setShininess(value);
}

Tavo::ErrorStatus KtDbMaterial::normalMap(KtGiMaterialMap &map,
                                          KtGiMaterialTraits2::NormalMapMethod &method,
                                          double &strength) const
{
    KT_MATERIAL_READ();
    return imp()->normalMap(map, method, strength);
}

// Map, method and strength are replaced as one set; a caller who wants to change only the strength
// has to pass the other two again, as normalMap returns them.
Tavo::ErrorStatus KtDbMaterial::setNormalMap(const KtGiMaterialMap &map,
                                             KtGiMaterialTraits2::NormalMapMethod method,
                                             double strength)
{
    KT_MATERIAL_WRITE();
    return imp()->setNormalMap(map, method, strength);
}

bool KtDbMaterial::isAnonymous() const
{
    KT_MATERIAL_READ();
    return imp()->isAnonymous();
}

Tavo::ErrorStatus KtDbMaterial::setAnonymous(bool anonymous)
{
    KT_MATERIAL_WRITE();
    return imp()->setAnonymous(anonymous);
}

KtGiMaterialTraits2::GlobalIlluminationMode KtDbMaterial::globalIllumination() const
{
    KT_MATERIAL_READ();
    return imp()->globalIllumination();
}

// Unlike most setters of this group it returns no status, so a caller has nothing to check. The
// same is true of setFinalGather.
void KtDbMaterial::setGlobalIllumination(KtGiMaterialTraits2::GlobalIlluminationMode mode)
{
    KT_MATERIAL_WRITE();
    imp()->setGlobalIllumination(mode);
}

KtGiMaterialTraits2::FinalGatherMode KtDbMaterial::finalGather() const
{
    KT_MATERIAL_READ();
    return imp()->finalGather();
}

void KtDbMaterial::setFinalGather(KtGiMaterialTraits2::FinalGatherMode mode)
{
    KT_MATERIAL_WRITE();
    imp()->setFinalGather(mode);
}

#undef KT_MATERIAL_READ
#undef KT_MATERIAL_WRITE
