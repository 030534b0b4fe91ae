// Section settings: the facade with its declared settings interface, the defaults of a type
// and the DWG and DXF layouts.

#include "KtDbSectionSettings.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbIdArrayFiling.h"
#include "KtDbSectionSettingsImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <utility>

namespace {

constexpr const wchar_t *kSectionSettingsSubclass = L"AcDbSectionSettings";
constexpr const wchar_t *kSectionTypeSettingsStart = L"SectionTypeSettings";
constexpr const wchar_t *kSectionTypeSettingsEnd = L"SectionTypeSettingsEnd";
constexpr const wchar_t *kSectionGeometrySettingsStart = L"SectionGeometrySettings";
constexpr const wchar_t *kSectionGeometrySettingsEnd = L"SectionGeometrySettingsEnd";
// A hatch pattern of this type without a name is the solid fill.
constexpr std::int32_t kSectionPredefinedPattern = 1;

KtRxObject *makeKtDbSectionSettings()
{
    return new KtDbSectionSettings;
}

bool sectionSettingsIsText(const resbuf &rb, const wchar_t *text)
{
    return rb.resval.rstring && KtString(rb.resval.rstring).compareNoCase(text) == 0;
}

KtString sectionSettingsText(const resbuf &rb)
{
    return KtString(rb.resval.rstring ? rb.resval.rstring : L"");
}

KtDbObjectId sectionSettingsId(const resbuf &rb)
{
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

// A count read from a record that cannot be met by the values left in it.
bool sectionSettingsCountFits(const KtDbDwgFiler *filer, int count)
{
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return count >= 0 && (left < 0 || count <= left);
}

} // namespace

KTRX_DEFINE_CLASS(KtDbSectionSettings, KtDbObject, L"AcDbSectionSettings", L"AcDbObject", 26, 0,
                  0x400, makeKtDbSectionSettings, L"SECTION_SETTINGS", L"VuzoduDED Classes")

KtRxClass *KtDbSectionSettings::rxInit(AppNameChangeFuncPtr callback)
{
    if (!callback)
        return rxInit();
    // A class kept and still registered is checked and answered as by the plain registration;
    // otherwise the class is made anew, so that the callback is not lost.
    if (gpDesc && ktrxFindClass(L"AcDbSectionSettings"))
        return rxInit();
    return gpDesc = newKtRxClass(L"AcDbSectionSettings", L"AcDbObject", 26, 0, 0x400,
                                 makeKtDbSectionSettings, L"SECTION_SETTINGS", L"VuzoduDED Classes",
                                 callback);
}

// ---- The facade -----------------------------------------------------------------------------

#define PV_SECTION_SETTINGS_IMP                                                                    \
    static_cast<KtDbSectionSettingsImp *>(                                                         \
            KtDbSystemInternals::getImpObject(const_cast<KtDbSectionSettings *>(this)))

KtDbSectionSettings::KtDbSectionSettings() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSectionSettingsImp(this));
}

KtDbSectionSettings::KtDbSectionSettings(KtDbSystemInternals *)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbSectionSettings::~KtDbSectionSettings() = default;

Tavo::ErrorStatus KtDbSectionSettings::reset()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::reset(SectionType)
{
    return Tavo::eNotImplementedYet;
}

KtDbSectionSettings::SectionType KtDbSectionSettings::currentSectionType() const
{
    return static_cast<SectionType>(0);
}

Tavo::ErrorStatus KtDbSectionSettings::setCurrentSectionType(SectionType)
{
    return Tavo::eNotImplementedYet;
}

KtDbSectionSettings::Generation KtDbSectionSettings::generationOptions(SectionType) const
{
    return static_cast<Generation>(0);
}

Tavo::ErrorStatus KtDbSectionSettings::setGenerationOptions(SectionType, Generation)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::getSourceObjects(SectionType, KtArray<KtDbObjectId> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setSourceObjects(SectionType, const KtArray<KtDbObjectId> &)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbSectionSettings::destinationBlock(SectionType) const
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbSectionSettings::setDestinationBlock(SectionType, const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

KtString KtDbSectionSettings::destinationFile(SectionType) const
{
    return KtString();
}

Tavo::ErrorStatus KtDbSectionSettings::setDestinationFile(SectionType, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setVisibility(SectionType, Geometry, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setColor(SectionType, Geometry, const KtCmColor &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setLayer(SectionType, Geometry, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setLinetype(SectionType, Geometry, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setLinetypeScale(SectionType, Geometry, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setPlotStyleName(SectionType, Geometry, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setLineWeight(SectionType, Geometry, KtDb::LineWeight)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setFaceTransparency(SectionType, Geometry, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setEdgeTransparency(SectionType, Geometry, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setHatchVisibility(SectionType, Geometry, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setHatchPattern(SectionType, Geometry, int, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setHatchAngle(SectionType, Geometry, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setHatchSpacing(SectionType, Geometry, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setHatchScale(SectionType, Geometry, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setHiddenLine(SectionType, Geometry, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::setDivisionLines(SectionType, Geometry, bool)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbSectionSettings::visibility(SectionType, Geometry) const
{
    return false;
}

KtCmColor KtDbSectionSettings::color(SectionType, Geometry) const
{
    return KtCmColor();
}

KtString KtDbSectionSettings::layer(SectionType, Geometry) const
{
    return KtString();
}

KtString KtDbSectionSettings::linetype(SectionType, Geometry) const
{
    return KtString();
}

double KtDbSectionSettings::linetypeScale(SectionType, Geometry) const
{
    return 0.0;
}

KtString KtDbSectionSettings::plotStyleName(SectionType, Geometry) const
{
    return KtString();
}

KtDb::LineWeight KtDbSectionSettings::lineWeight(SectionType, Geometry) const
{
    return static_cast<KtDb::LineWeight>(0);
}

int KtDbSectionSettings::faceTransparency(SectionType, Geometry) const
{
    return 0;
}

int KtDbSectionSettings::edgeTransparency(SectionType, Geometry) const
{
    return 0;
}

bool KtDbSectionSettings::hatchVisibility(SectionType, Geometry) const
{
    return false;
}

double KtDbSectionSettings::hatchAngle(SectionType, Geometry) const
{
    return 0.0;
}

double KtDbSectionSettings::hatchSpacing(SectionType, Geometry) const
{
    return 0.0;
}

double KtDbSectionSettings::hatchScale(SectionType, Geometry) const
{
    return 0.0;
}

bool KtDbSectionSettings::hiddenLine(SectionType, Geometry) const
{
    return false;
}

bool KtDbSectionSettings::divisionLines(SectionType, Geometry) const
{
    return false;
}

Tavo::ErrorStatus KtDbSectionSettings::getHatchPattern(SectionType, Geometry, int &,
                                                       KtString &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSectionSettings::dwgInFields(KtDbDwgFiler *filer)
{
    return PV_SECTION_SETTINGS_IMP->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSectionSettings::dwgOutFields(KtDbDwgFiler *filer) const
{
    return PV_SECTION_SETTINGS_IMP->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSectionSettings::dxfInFields(KtDbDxfFiler *filer)
{
    return PV_SECTION_SETTINGS_IMP->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSectionSettings::dxfOutFields(KtDbDxfFiler *filer) const
{
    return PV_SECTION_SETTINGS_IMP->dxfOutFields(filer);
}

#undef PV_SECTION_SETTINGS_IMP

// ---- The stored settings ------------------------------------------------------------------------

std::int32_t KtDbSectionSettingsImp::GeometrySettings::flags() const
{
    return (visibility ? kVisibility : 0) | (hatchVisibility ? kHatchVisibility : 0)
           | (hiddenLine ? kHiddenLine : 0) | (divisionLines ? kDivisionLines : 0);
}

void KtDbSectionSettingsImp::GeometrySettings::setFlags(std::int32_t flags)
{
    visibility = (flags & kVisibility) != 0;
    hatchVisibility = (flags & kHatchVisibility) != 0;
    hiddenLine = (flags & kHiddenLine) != 0;
    divisionLines = (flags & kDivisionLines) != 0;
}

KtDbSectionSettingsImp::KtDbSectionSettingsImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbSectionSettingsImp::~KtDbSectionSettingsImp() = default;

void KtDbSectionSettingsImp::init(std::int32_t type)
{
    if (type != KtDbSectionSettings::kLiveSection && type != KtDbSectionSettings::k2dSection
        && type != KtDbSectionSettings::k3dSection)
        return;
    TypeSettings &settings = m_types[type];
    settings.sectionType = type;
    // The geometry entry of kind, made when missing; every entry a type lists leaves out the
    // division lines.
    auto entry = [&settings](std::int32_t kind) -> GeometrySettings & {
        GeometrySettings &geometry = settings.geometries[kind];
        geometry.geometry = kind;
        geometry.divisionLines = false;
        return geometry;
    };
    auto solidFill = [](GeometrySettings &geometry) {
        geometry.visibility = true;
        geometry.hatchVisibility = true;
        geometry.hatchPatternType = kSectionPredefinedPattern;
        geometry.hatchPatternName = L"SOLID";
        (void)geometry.color.setColorIndex(8);
    };
    switch (type) {
    case KtDbSectionSettings::kLiveSection: {
        GeometrySettings &boundary = entry(KtDbSectionSettings::kIntersectionBoundary);
        (void)boundary.color.setColorIndex(8);
        boundary.lineWeight = KtDb::kLnWtByLwDefault;
        boundary.layer = L"";
        GeometrySettings &fill = entry(KtDbSectionSettings::kIntersectionFill);
        solidFill(fill);
        fill.lineWeight = KtDb::kLnWtByLwDefault;
        fill.layer = L"";
        GeometrySettings &background = entry(KtDbSectionSettings::kBackgroundGeometry);
        background.hatchPatternName = L"SOLID";
        (void)background.color.setColorIndex(8);
        GeometrySettings &foreground = entry(KtDbSectionSettings::kForegroundGeometry);
        foreground.linetype = L"DASHED";
        (void)foreground.color.setColorIndex(1);
        foreground.lineWeight = KtDb::kLnWtByLwDefault;
        foreground.faceTransparency = 50;
        foreground.edgeTransparency = 50;
        foreground.layer = L"";
        GeometrySettings &tangency = entry(KtDbSectionSettings::kCurveTangencyLines);
        tangency.hatchPatternName = L"SOLID";
        (void)tangency.color.setColorIndex(8);
        break;
    }
    case KtDbSectionSettings::k2dSection: {
        solidFill(entry(KtDbSectionSettings::kIntersectionFill));
        GeometrySettings &background = entry(KtDbSectionSettings::kBackgroundGeometry);
        background.visibility = true;
        background.hiddenLine = true;
        GeometrySettings &foreground = entry(KtDbSectionSettings::kForegroundGeometry);
        foreground.linetype = L"DASHED";
        foreground.hiddenLine = true;
        (void)foreground.color.setColorIndex(1);
        GeometrySettings &tangency = entry(KtDbSectionSettings::kCurveTangencyLines);
        tangency.visibility = true;
        tangency.linetype = L"DASHED";
        (void)tangency.color.setColorIndex(1);
        break;
    }
    default: {
        entry(KtDbSectionSettings::kIntersectionBoundary).visibility = true;
        solidFill(entry(KtDbSectionSettings::kIntersectionFill));
        (void)entry(KtDbSectionSettings::kBackgroundGeometry);
        GeometrySettings &foreground = entry(KtDbSectionSettings::kForegroundGeometry);
        foreground.linetype = L"DASHED";
        (void)foreground.color.setColorIndex(1);
        (void)entry(KtDbSectionSettings::kCurveTangencyLines);
        break;
    }
    }
}

// ---- DWG ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSectionSettingsImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(m_currentType);
    (void)filer->writeInt32(static_cast<int>(m_types.size()));
    for (const auto &entry : m_types)
        dwgOutType(filer, entry.second);
    return filer->filerStatus();
}

void KtDbSectionSettingsImp::dwgOutType(KtDbDwgFiler *filer, const TypeSettings &type) const
{
    (void)filer->writeInt32(type.sectionType);
    (void)filer->writeInt32(type.generation);
    (void)KtDbId::writeArray(filer, type.sourceObjects);
    (void)filer->writeSoftPointerId(KtDbSoftPointerId(type.destinationBlock));
    (void)filer->writeString(type.destinationFile);
    (void)filer->writeInt32(static_cast<int>(type.geometries.size()));
    for (const auto &entry : type.geometries)
        dwgOutGeometry(filer, type.sectionType, entry.second);
}

void KtDbSectionSettingsImp::dwgOutGeometry(KtDbDwgFiler *filer, std::int32_t sectionType,
                                            const GeometrySettings &geometry) const
{
    (void)filer->writeInt32(sectionType);
    (void)filer->writeInt32(geometry.geometry);
    (void)filer->writeInt32(geometry.flags());
    (void)geometry.color.dwgOutAsTrueColor(filer);
    (void)filer->writeString(geometry.layer);
    (void)filer->writeString(geometry.linetype);
    (void)filer->writeDouble(geometry.linetypeScale);
    (void)filer->writeString(geometry.plotStyleName);
    (void)filer->writeInt32(geometry.lineWeight);
    (void)filer->writeInt16(static_cast<short>(geometry.faceTransparency));
    (void)filer->writeInt16(static_cast<short>(geometry.edgeTransparency));
    (void)filer->writeInt32(geometry.hatchPatternType);
    (void)filer->writeString(geometry.hatchPatternName);
    (void)filer->writeDouble(geometry.hatchAngle);
    (void)filer->writeDouble(geometry.hatchSpacing);
    (void)filer->writeDouble(geometry.hatchScale);
}

Tavo::ErrorStatus KtDbSectionSettingsImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    int current = 0;
    int count = 0;
    (void)filer->readInt32(&current);
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    m_currentType = current;
    // Every type record takes several values: the count must fit in what is left.
    if (!sectionSettingsCountFits(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < count; ++i) {
        TypeSettings type;
        const Tavo::ErrorStatus typeEs = dwgInType(filer, type);
        if (typeEs != Tavo::eOk)
            return typeEs;
        m_types[type.sectionType] = std::move(type);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSectionSettingsImp::dwgInType(KtDbDwgFiler *filer, TypeSettings &type)
{
    int value = 0;
    (void)filer->readInt32(&value);
    type.sectionType = value;
    (void)filer->readInt32(&value);
    type.generation = value;
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    const Tavo::ErrorStatus listEs = KtDbId::readArray(filer, type.sourceObjects);
    if (listEs != Tavo::eOk)
        return listEs;
    KtDbSoftPointerId block;
    (void)filer->readSoftPointerId(&block);
    type.destinationBlock = block;
    (void)filer->readString(type.destinationFile);
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!sectionSettingsCountFits(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < count; ++i) {
        GeometrySettings geometry;
        const Tavo::ErrorStatus geometryEs = dwgInGeometry(filer, geometry);
        if (geometryEs != Tavo::eOk)
            return geometryEs;
        type.geometries[geometry.geometry] = geometry;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSectionSettingsImp::dwgInGeometry(KtDbDwgFiler *filer,
                                                        GeometrySettings &geometry)
{
    int value = 0;
    short word = 0;
    // The section type of the owning record is filed again with every geometry record.
    (void)filer->readInt32(&value);
    (void)filer->readInt32(&value);
    geometry.geometry = value;
    (void)filer->readInt32(&value);
    geometry.setFlags(value);
    (void)geometry.color.dwgInAsTrueColor(filer);
    (void)filer->readString(geometry.layer);
    (void)filer->readString(geometry.linetype);
    (void)filer->readDouble(&geometry.linetypeScale);
    (void)filer->readString(geometry.plotStyleName);
    (void)filer->readInt32(&value);
    geometry.lineWeight = value;
    (void)filer->readInt16(&word);
    geometry.faceTransparency = word;
    (void)filer->readInt16(&word);
    geometry.edgeTransparency = word;
    (void)filer->readInt32(&value);
    geometry.hatchPatternType = value;
    (void)filer->readString(geometry.hatchPatternName);
    (void)filer->readDouble(&geometry.hatchAngle);
    (void)filer->readDouble(&geometry.hatchSpacing);
    (void)filer->readDouble(&geometry.hatchScale);
    if (geometry.hatchPatternType == kSectionPredefinedPattern
        && geometry.hatchPatternName.isEmpty())
        geometry.hatchPatternName = L"SOLID";
    return filer->filerStatus();
}

// ---- DXF ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSectionSettingsImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kSectionSettingsSubclass);
    (void)filer->writeInt32(90, m_currentType);
    (void)filer->writeInt32(91, static_cast<int>(m_types.size()));
    for (const auto &entry : m_types)
        dxfOutType(filer, entry.second);
    return filer->filerStatus();
}

void KtDbSectionSettingsImp::dxfOutType(KtDbDxfFiler *filer, const TypeSettings &type) const
{
    (void)filer->writeString(1, kSectionTypeSettingsStart);
    (void)filer->writeInt32(90, type.sectionType);
    (void)filer->writeInt32(91, type.generation);
    (void)filer->writeInt32(92, type.sourceObjects.length());
    for (int i = 0; i < type.sourceObjects.length(); ++i)
        (void)filer->writeObjectId(330, type.sourceObjects[i]);
    (void)filer->writeObjectId(331, type.destinationBlock);
    (void)filer->writeString(1, type.destinationFile);
    (void)filer->writeInt32(93, static_cast<int>(type.geometries.size()));
    for (const auto &entry : type.geometries)
        dxfOutGeometry(filer, type.sectionType, entry.second);
    (void)filer->writeString(3, kSectionTypeSettingsEnd);
}

void KtDbSectionSettingsImp::dxfOutGeometry(KtDbDxfFiler *filer, std::int32_t sectionType,
                                            const GeometrySettings &geometry) const
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    (void)filer->writeString(2, kSectionGeometrySettingsStart);
    (void)filer->writeInt32(90, sectionType);
    (void)filer->writeInt32(91, geometry.geometry);
    (void)filer->writeInt32(92, geometry.flags());
    (void)geometry.color.dxfOut(filer);
    (void)filer->writeString(8, geometry.layer);
    (void)filer->writeString(6, geometry.linetype);
    (void)filer->writeDouble(40, geometry.linetypeScale);
    (void)filer->writeString(1, geometry.plotStyleName);
    if (version >= KtDb::kDwgAC1015)
        (void)filer->writeInt16(370, static_cast<short>(geometry.lineWeight));
    (void)filer->writeInt16(70, static_cast<short>(geometry.faceTransparency));
    (void)filer->writeInt16(71, static_cast<short>(geometry.edgeTransparency));
    (void)filer->writeInt16(72, static_cast<short>(geometry.hatchPatternType));
    (void)filer->writeString(2, geometry.hatchPatternName);
    (void)filer->writeDouble(41, geometry.hatchAngle);
    (void)filer->writeDouble(42, geometry.hatchSpacing);
    (void)filer->writeDouble(43, geometry.hatchScale);
    (void)filer->writeString(3, kSectionGeometrySettingsEnd);
}

Tavo::ErrorStatus KtDbSectionSettingsImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kSectionSettingsSubclass))
        return Tavo::eMakeMeProxy;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 90) {
            m_currentType = rb.resval.rlong;
            continue;
        }
        if (rb.restype != 91)
            continue;
        const int count = rb.resval.rlong;
        for (int i = 0; i < count && !filer->atEOF(); ++i) {
            if (filer->readResBuf(&rb) != Tavo::eOk)
                break;
            if (rb.restype != 1)
                return Tavo::eBadDxfSequence;
            if (!sectionSettingsIsText(rb, kSectionTypeSettingsStart))
                continue;
            TypeSettings type;
            const Tavo::ErrorStatus typeEs = dxfInType(filer, type);
            m_types[type.sectionType] = std::move(type);
            if (typeEs != Tavo::eOk)
                return typeEs;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSectionSettingsImp::dxfInType(KtDbDxfFiler *filer, TypeSettings &type)
{
    // The record ends at its end marker; a record cut short ends with the object's groups.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 3:
            if (sectionSettingsIsText(rb, kSectionTypeSettingsEnd))
                return Tavo::eOk;
            break;
        case 1:
            type.destinationFile = sectionSettingsText(rb);
            break;
        case 90:
            type.sectionType = rb.resval.rlong;
            break;
        case 91:
            type.generation = rb.resval.rlong;
            break;
        case 92:
            // The ids follow as 330 groups; their count is not needed.
            while (filer->readResBuf(&rb) == Tavo::eOk) {
                if (rb.restype != 330) {
                    (void)filer->pushBackItem();
                    break;
                }
                type.sourceObjects.append(sectionSettingsId(rb));
            }
            break;
        case 331:
            type.destinationBlock = sectionSettingsId(rb);
            break;
        case 93: {
            const int count = rb.resval.rlong;
            for (int i = 0; i < count && !filer->atEOF(); ++i) {
                if (filer->readResBuf(&rb) != Tavo::eOk)
                    return filer->filerStatus();
                if (rb.restype != 2)
                    return Tavo::eBadDxfSequence;
                if (!sectionSettingsIsText(rb, kSectionGeometrySettingsStart))
                    continue;
                GeometrySettings geometry;
                const Tavo::ErrorStatus geometryEs = dxfInGeometry(filer, geometry);
                type.geometries[geometry.geometry] = geometry;
                if (geometryEs != Tavo::eOk)
                    return geometryEs;
            }
            break;
        }
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSectionSettingsImp::dxfInGeometry(KtDbDxfFiler *filer,
                                                        GeometrySettings &geometry)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 3:
            return Tavo::eOk;
        case 1:
            geometry.plotStyleName = sectionSettingsText(rb);
            break;
        case 2:
            geometry.hatchPatternName = sectionSettingsText(rb);
            if (geometry.hatchPatternType == kSectionPredefinedPattern
                && geometry.hatchPatternName.isEmpty())
                geometry.hatchPatternName = L"SOLID";
            break;
        case 6:
            geometry.linetype = sectionSettingsText(rb);
            break;
        case 8:
            geometry.layer = sectionSettingsText(rb);
            break;
        case 40:
            geometry.linetypeScale = rb.resval.rreal;
            break;
        case 41:
            geometry.hatchAngle = rb.resval.rreal;
            break;
        case 42:
            geometry.hatchSpacing = rb.resval.rreal;
            break;
        case 43:
            geometry.hatchScale = rb.resval.rreal;
            break;
        case 62:
            (void)filer->pushBackItem();
            (void)geometry.color.dxfIn(filer);
            break;
        case 70:
            geometry.faceTransparency = rb.resval.rint;
            break;
        case 71:
            geometry.edgeTransparency = rb.resval.rint;
            break;
        case 72:
            geometry.hatchPatternType = rb.resval.rint;
            break;
        case 91:
            geometry.geometry = rb.resval.rlong;
            break;
        case 92:
            geometry.setFlags(rb.resval.rlong);
            break;
        case 370:
            geometry.lineWeight = rb.resval.rint;
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}
