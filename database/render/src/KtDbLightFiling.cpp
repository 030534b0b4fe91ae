// The light entity in DWG and DXF, and what an older file needs of it.

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpLight.h"
#include "KtDbLight.h"
#include "KtDbSavedByVersionPair.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {
// dxfOutFields writes this marker as group 100, and dxfInFields looks for the same text before it
// reads any group of the light, so both directions depend on this one string.
constexpr wchar_t kLightSubclass[] = L"AcDbLight";

// The groups of the photometric block after its leading web-file group, in their order.
constexpr short kLightPhotometricCodes[] = {70, 40, 41, 71, 42, 72, 43, 44, 45, 73, 46, 47,
                                            48, 74, 75, 76, 49, 50, 51, 53, 54, 55, 77};
// There are 23 codes, at positions 0 to 22. The DXF rdPhotometricData picks the member to fill by
// position, so a code inserted or moved here needs the same change in its switch and in the DXF
// wrPhotometricData.
constexpr int kLightPhotometricCount =
        static_cast<int>(sizeof(kLightPhotometricCodes) / sizeof(kLightPhotometricCodes[0]));
} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpLight::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The entity's own data goes first. DWG fields carry no tags, so the sequence of writes below
    // is the format itself, and dwgInFields has to read the same types in the same order.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(m_formatVersion);
    (void)filer->writeString(m_name);
    (void)filer->writeInt32(m_lightType);
    (void)filer->writeBool(m_on);
    (void)m_lightColor.dwgOut(filer);
    (void)filer->writeBool(m_plotGlyph);
    (void)filer->writeDouble(m_intensity);
    (void)filer->writePoint3d(m_position);
    (void)filer->writePoint3d(m_targetLocation);
    (void)filer->writeInt32(static_cast<int>(m_attenuation.attenuationType()));
    (void)filer->writeBool(m_attenuation.useLimits());
    (void)filer->writeDouble(m_attenuation.startLimit());
    (void)filer->writeDouble(m_attenuation.endLimit());
    (void)filer->writeDouble(m_hotspotAngle);
    (void)filer->writeDouble(m_falloffAngle);
    (void)filer->writeBool(m_shadowParameters.shadowsOn());
    (void)filer->writeInt32(static_cast<int>(m_shadowParameters.shadowType()));
    (void)filer->writeInt16(static_cast<short>(m_shadowParameters.shadowMapSize()));
    (void)filer->writeUInt8(m_shadowParameters.shadowMapSoftness());
    // The photometric block goes to every kind of filer except a file filer, so a drawing saved as
    // DWG gets the plain light only. dwgInFields makes the same test.
    if (filer->filerType() != KtDb::kFileFiler)
        wrPhotometricData(filer);
    // The results of the single writes are dropped; the filer's own status is what reports trouble
    // after the base part.
    return filer->filerStatus();
}

// Writes the presence flag even when there is no photometric data, because dwgInFields reads that
// flag to decide whether a block follows. The rest is written only when the flag is true.
void KtDbImpLight::wrPhotometricData(KtDbDwgFiler *filer) const
{
    (void)filer->writeBool(m_hasPhotometricData);
    if (!m_hasPhotometricData)
        return;
    // The web file has a flag of its own, so an empty name costs one bool and no string.
    const bool hasWebFile = !m_webFile.isEmpty();
    (void)filer->writeBool(hasWebFile);
    if (hasWebFile)
        (void)filer->writeString(m_webFile);
    (void)filer->writeInt16(static_cast<short>(m_physicalIntensityMethod));
    (void)filer->writeDouble(m_physicalIntensity);
    (void)filer->writeDouble(m_illuminanceDistance);
    (void)filer->writeInt16(static_cast<short>(m_lampColorType));
    (void)filer->writeDouble(m_lampColorTemp);
    (void)filer->writeInt16(static_cast<short>(m_lampColorPreset));
    (void)filer->writeDouble(m_webRotation.x);
    (void)filer->writeDouble(m_webRotation.y);
    (void)filer->writeDouble(m_webRotation.z);
    (void)filer->writeInt16(static_cast<short>(m_shadowParameters.extendedLightShape()));
    (void)filer->writeDouble(m_shadowParameters.extendedLightLength());
    (void)filer->writeDouble(m_shadowParameters.extendedLightWidth());
    (void)filer->writeDouble(m_shadowParameters.extendedLightRadius());
    (void)filer->writeInt16(static_cast<short>(m_shadowParameters.shadowSamples()));
    (void)filer->writeInt16(m_shadowParameters.shapeVisibility() ? 1 : 0);
    (void)filer->writeInt16(m_hasTarget ? 1 : 0);
    // The whole array goes out as doubles, followed by the one integer. The reader walks the same
    // array, so its size is part of the layout.
    for (double value : m_furtherValues)
        (void)filer->writeDouble(value);
    (void)filer->writeInt16(m_furtherInteger);
}

// Reads back what dwgOutFields wrote, field by field. Values that reach their member through a
// setter or a cast go into a local first. These locals hold a value before the read, so the setter
// gets something defined even if the read stores nothing.
Tavo::ErrorStatus KtDbImpLight::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    int word = 0;
    (void)filer->readInt32(&m_formatVersion);
    (void)filer->readString(m_name);
    (void)filer->readInt32(&m_lightType);
    (void)filer->readBool(&m_on);
    (void)m_lightColor.dwgIn(filer);
    (void)filer->readBool(&m_plotGlyph);
    (void)filer->readDouble(&m_intensity);
    (void)filer->readPoint3d(&m_position);
    (void)filer->readPoint3d(&m_targetLocation);
    (void)filer->readInt32(&word);
    m_attenuation.setAttenuationType(static_cast<KtGiLightAttenuation::AttenuationType>(word));
    bool flag = false;
    (void)filer->readBool(&flag);
    m_attenuation.setUseLimits(flag);
    // The two limits are read into locals because setLimits takes them as a pair.
    double startLimit = 1.0;
    double endLimit = 10.0;
    (void)filer->readDouble(&startLimit);
    (void)filer->readDouble(&endLimit);
    m_attenuation.setLimits(startLimit, endLimit);
    (void)filer->readDouble(&m_hotspotAngle);
    (void)filer->readDouble(&m_falloffAngle);
    // The flag still holds the answer for the attenuation limits, so it is set again before it
    // serves the shadows, this time to true.
    flag = true;
    (void)filer->readBool(&flag);
    m_shadowParameters.setShadowsOn(flag);
    word = 0;
    (void)filer->readInt32(&word);
    m_shadowParameters.setShadowType(static_cast<KtGiShadowParameters::ShadowType>(word));
    // The map size is unsigned but travels as a short. A size of 40000 is written as -25536, and
    // the cast to std::uint16_t turns it back into 40000.
    short mapSize = 256;
    (void)filer->readInt16(&mapSize);
    (void)m_shadowParameters.setShadowMapSize(static_cast<std::uint16_t>(mapSize));
    unsigned char softness = 1;
    (void)filer->readUInt8(&softness);
    (void)m_shadowParameters.setShadowMapSoftness(softness);
    // This condition must stay equal to the one in dwgOutFields. If only one side handled the
    // block, each later read would start at the wrong place.
    if (filer->filerType() != KtDb::kFileFiler) {
        bool present = false;
        (void)filer->readBool(&present);
        // The presence flag is consumed here, so rdPhotometricData starts with the web-file flag.
        if (present)
            rdPhotometricData(filer);
    }
    return filer->filerStatus();
}

// Reads the block that the DWG wrPhotometricData writes, apart from its presence flag, which the
// caller has already taken. The order of reads must follow that writer exactly.
void KtDbImpLight::rdPhotometricData(KtDbDwgFiler *filer)
{
    // Being called at all means that the block is there.
    m_hasPhotometricData = true;
    bool hasWebFile = false;
    (void)filer->readBool(&hasWebFile);
    // Without a web file no string follows. The name is then emptied, so that one held from before
    // does not outlive the read.
    if (hasWebFile)
        (void)filer->readString(m_webFile);
    else
        m_webFile.setEmpty();
    short word = 0;
    (void)filer->readInt16(&word);
    m_physicalIntensityMethod = word;
    (void)filer->readDouble(&m_physicalIntensity);
    (void)filer->readDouble(&m_illuminanceDistance);
    // The local is cleared before each reuse; otherwise a read that stored nothing would pass the
    // intensity method on as the lamp color type. The same goes for the later resets of word and
    // value.
    word = 0;
    (void)filer->readInt16(&word);
    m_lampColorType = word;
    (void)filer->readDouble(&m_lampColorTemp);
    word = 0;
    (void)filer->readInt16(&word);
    m_lampColorPreset = word;
    (void)filer->readDouble(&m_webRotation.x);
    (void)filer->readDouble(&m_webRotation.y);
    (void)filer->readDouble(&m_webRotation.z);
    word = 0;
    (void)filer->readInt16(&word);
    (void)m_shadowParameters.setExtendedLightShape(
            static_cast<KtGiShadowParameters2::ExtendedLightShape>(word));
    double value = 0.0;
    (void)filer->readDouble(&value);
    (void)m_shadowParameters.setExtendedLightLength(value);
    value = 0.0;
    (void)filer->readDouble(&value);
    (void)m_shadowParameters.setExtendedLightWidth(value);
    value = 0.0;
    (void)filer->readDouble(&value);
    (void)m_shadowParameters.setExtendedLightRadius(value);
    word = 0;
    (void)filer->readInt16(&word);
    (void)m_shadowParameters.setShadowSamples(static_cast<std::uint16_t>(word));
    word = 0;
    (void)filer->readInt16(&word);
    // The writer stores this flag as a 16-bit 1 or 0, and any non-zero number is taken as true.
    m_shadowParameters.setShapeVisibility(word != 0);
    word = 0;
    (void)filer->readInt16(&word);
    m_hasTarget = word != 0;
    for (double &further : m_furtherValues)
        (void)filer->readDouble(&further);
    (void)filer->readInt16(&m_furtherInteger);
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpLight::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // The base groups must precede the light's subclass marker, since dxfInFields lets the base
    // read first and only then looks for the marker.
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kLightSubclass);
    (void)filer->writeInt32(90, m_formatVersion);
    (void)filer->writeString(1, m_name);
    (void)filer->writeInt16(70, static_cast<short>(m_lightType));
    (void)filer->writeBool(290, m_on);
    (void)m_lightColor.dxfOut(filer, 1);
    (void)filer->writeBool(291, m_plotGlyph);
    (void)filer->writeDouble(40, m_intensity);
    (void)filer->writePoint3d(10, m_position);
    (void)filer->writePoint3d(11, m_targetLocation);
    (void)filer->writeInt16(72, static_cast<short>(m_attenuation.attenuationType()));
    (void)filer->writeBool(292, m_attenuation.useLimits());
    (void)filer->writeDouble(41, m_attenuation.startLimit());
    (void)filer->writeDouble(42, m_attenuation.endLimit());
    (void)filer->writeDouble(50, m_hotspotAngle);
    (void)filer->writeDouble(51, m_falloffAngle);
    (void)filer->writeBool(293, m_shadowParameters.shadowsOn());
    (void)filer->writeInt16(73, static_cast<short>(m_shadowParameters.shadowType()));
    (void)filer->writeInt32(91, static_cast<int>(m_shadowParameters.shadowMapSize()));
    (void)filer->writeUInt8(280, m_shadowParameters.shadowMapSoftness());
    // No presence flag is needed in DXF: a light without photometric data has no group 295, and
    // that absence tells the reader. As in DWG, file filers never get the block.
    if (filer->filerType() != KtDb::kFileFiler && m_hasPhotometricData)
        wrPhotometricData(filer);
    return filer->filerStatus();
}

// Opens the block with group 295, whose code alone sends dxfInFields to rdPhotometricData; the
// value is not looked at. The block reuses codes of the light itself, such as 40 for both the
// intensity and the physical intensity, so its groups must stay together and follow
// kLightPhotometricCodes.
void KtDbImpLight::wrPhotometricData(KtDbDxfFiler *filer) const
{
    (void)filer->writeBool(295, false);
    // Exactly one leading group follows the marker: 290 for no web file, or 300 with its name. The
    // reader accepts either one and nothing else in this place.
    if (m_webFile.isEmpty())
        (void)filer->writeBool(290, false);
    else
        (void)filer->writeString(300, m_webFile);
    (void)filer->writeInt16(70, static_cast<short>(m_physicalIntensityMethod));
    (void)filer->writeDouble(40, m_physicalIntensity);
    (void)filer->writeDouble(41, m_illuminanceDistance);
    (void)filer->writeInt16(71, static_cast<short>(m_lampColorType));
    (void)filer->writeDouble(42, m_lampColorTemp);
    (void)filer->writeInt16(72, static_cast<short>(m_lampColorPreset));
    (void)filer->writeDouble(43, m_webRotation.x);
    (void)filer->writeDouble(44, m_webRotation.y);
    (void)filer->writeDouble(45, m_webRotation.z);
    (void)filer->writeInt16(73, static_cast<short>(m_shadowParameters.extendedLightShape()));
    (void)filer->writeDouble(46, m_shadowParameters.extendedLightLength());
    (void)filer->writeDouble(47, m_shadowParameters.extendedLightWidth());
    (void)filer->writeDouble(48, m_shadowParameters.extendedLightRadius());
    (void)filer->writeInt16(74, static_cast<short>(m_shadowParameters.shadowSamples()));
    (void)filer->writeInt16(75, m_shadowParameters.shapeVisibility() ? 1 : 0);
    (void)filer->writeInt16(76, m_hasTarget ? 1 : 0);
    // These are positions 16 to 21 of kLightPhotometricCodes. The run skips 52, so the codes
    // cannot be computed from the index.
    static const short kFurtherCodes[] = {49, 50, 51, 53, 54, 55};
    for (int i = 0; i < 6; ++i)
        (void)filer->writeDouble(kFurtherCodes[i], m_furtherValues[i]);
    (void)filer->writeInt16(77, m_furtherInteger);
}

// Takes the light's groups in whatever order they come. A member whose group is missing keeps the
// value it had, except for the two attenuation limits, which are always set at the end.
Tavo::ErrorStatus KtDbImpLight::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the light's subclass data there is nothing more to read. The base part has been
    // loaded, and this counts as success.
    if (!filer->atSubclassData(kLightSubclass))
        return Tavo::eOk;
    // Groups 41 and 42 arrive separately but are set as a pair, so they are collected here. If
    // only a 42 with 25.0 comes in, the light ends up with the limits 1.0 and 25.0.
    double startLimit = 1.0;
    double endLimit = 10.0;
    resbuf rb{};
    // The loop ends at the first read that does not return eOk; the filer's status, returned at
    // the end, tells the caller how things stand.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 1:
            // A group without a string gives an empty name, as a null pointer must not be assigned
            // to it.
            m_name = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 10:
            m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            m_targetLocation.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 40:
            m_intensity = rb.resval.rreal;
            break;
        case 41:
            startLimit = rb.resval.rreal;
            break;
        case 42:
            endLimit = rb.resval.rreal;
            break;
        case 50:
            m_hotspotAngle = rb.resval.rreal;
            break;
        case 51:
            m_falloffAngle = rb.resval.rreal;
            break;
        // The group had to be read to learn its code. It is pushed back so that the color's own
        // dxfIn can read it again from the start.
        case 63:
            (void)filer->pushBackItem();
            (void)m_lightColor.dxfIn(filer, 1);
            break;
        case 70:
            m_lightType = rb.resval.rint;
            break;
        case 72:
            m_attenuation.setAttenuationType(
                    static_cast<KtGiLightAttenuation::AttenuationType>(rb.resval.rint));
            break;
        case 73:
            m_shadowParameters.setShadowType(
                    static_cast<KtGiShadowParameters::ShadowType>(rb.resval.rint));
            break;
        case 90:
            m_formatVersion = rb.resval.rlong;
            break;
        case 91:
            (void)m_shadowParameters.setShadowMapSize(static_cast<std::uint16_t>(rb.resval.rlong));
            break;
        case 280:
            (void)m_shadowParameters.setShadowMapSoftness(
                    static_cast<std::uint8_t>(rb.resval.rint));
            break;
        // Bool groups are read from the integer field, and any non-zero value means on.
        case 290:
            m_on = rb.resval.rint != 0;
            break;
        case 291:
            m_plotGlyph = rb.resval.rint != 0;
            break;
        case 292:
            m_attenuation.setUseLimits(rb.resval.rint != 0);
            break;
        case 293:
            m_shadowParameters.setShadowsOn(rb.resval.rint != 0);
            break;
        // From here the block's reader takes over until the block ends. Read by this loop instead,
        // the block's group 40 would replace the light's intensity and its 70 the light type.
        case 295:
            rdPhotometricData(filer);
            break;
        // Unknown groups are passed over without an error.
        default:
            break;
        }
    }
    m_attenuation.setLimits(startLimit, endLimit);
    return filer->filerStatus();
}

// Reads the block strictly by position. The first group that does not fit is pushed back and ends
// it, leaving the members not yet reached as they were. If a 50 comes where the 70 is expected,
// dxfInFields gets it back and takes it as the hotspot angle.
void KtDbImpLight::rdPhotometricData(KtDbDxfFiler *filer)
{
    // Set before the first read, so a block that breaks off early still marks the light as
    // photometric.
    m_hasPhotometricData = true;
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return;
    if (rb.restype == 290) {
        m_webFile.setEmpty();
    } else if (rb.restype == 300) {
        m_webFile = rb.resval.rstring ? rb.resval.rstring : L"";
    } else {
        // Not the block's: the light's own groups go on.
        (void)filer->pushBackItem();
        return;
    }
    for (int i = 0; i < kLightPhotometricCount; ++i) {
        if (filer->readResBuf(&rb) != Tavo::eOk)
            return;
        if (rb.restype != kLightPhotometricCodes[i]) {
            (void)filer->pushBackItem();
            return;
        }
        // Codes 70 to 79 carry integers, the others reals.
        const bool integer = rb.restype >= 70 && rb.restype <= 79;
        // Only the field that fits the group's kind is read; the other local becomes zero and is
        // not used for this position.
        const double real = integer ? 0.0 : rb.resval.rreal;
        const short word = integer ? static_cast<short>(rb.resval.rint) : 0;
        // The choice is made by position, not by code: position 9, for instance, is code 73, the
        // light shape, while the same code outside the block is the shadow type.
        switch (i) {
        case 0:
            m_physicalIntensityMethod = word;
            break;
        case 1:
            m_physicalIntensity = real;
            break;
        case 2:
            m_illuminanceDistance = real;
            break;
        case 3:
            m_lampColorType = word;
            break;
        case 4:
            m_lampColorTemp = real;
            break;
        case 5:
            m_lampColorPreset = word;
            break;
        case 6:
            m_webRotation.x = real;
            break;
        case 7:
            m_webRotation.y = real;
            break;
        case 8:
            m_webRotation.z = real;
            break;
        case 9:
            (void)m_shadowParameters.setExtendedLightShape(
                    static_cast<KtGiShadowParameters2::ExtendedLightShape>(word));
            break;
        case 10:
            (void)m_shadowParameters.setExtendedLightLength(real);
            break;
        case 11:
            (void)m_shadowParameters.setExtendedLightWidth(real);
            break;
        case 12:
            (void)m_shadowParameters.setExtendedLightRadius(real);
            break;
        case 13:
            (void)m_shadowParameters.setShadowSamples(static_cast<std::uint16_t>(word));
            break;
        case 14:
            m_shadowParameters.setShapeVisibility(word != 0);
            break;
        case 15:
            m_hasTarget = word != 0;
            break;
        case 22:
            m_furtherInteger = word;
            break;
        // Positions 16 to 21 remain for this branch. Code 49 at position 16 goes to element 0 and
        // code 55 at position 21 to element 5; position 22 has its own case above.
        default:
            m_furtherValues[i - 16] = real;
            break;
        }
    }
}

// ---- Older files ----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpLight::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                 KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                 bool &exchangeXData)
{
    // The base call comes first in any case, and its status is the result for versions that need
    // no version pair.
    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // Versions numbered 17 to 25 go on to the pair below; 16 and 26 already return early.
    const int number = static_cast<int>(version);
    // Files before R13 have no light: their writers leave it out, and the drawing keeps it.
    if (number > 25 || number <= 16)
        return es;
    // m_addedSaveVersionPair links this call with the removal in composeForLoad, so both must be
    // given the same member.
    return ktdbAddSavedByVersionPair(*this, m_addedSaveVersionPair);
}

Tavo::ErrorStatus KtDbImpLight::composeForLoad(KtDbObject *object, int fileType,
                                               KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbEntityImp::composeForLoad(object, fileType, version);
    // The counterpart of decomposeForSave. The removal runs whatever the base call returned, and
    // the base's status is still the one passed on.
    ktdbRemoveSavedByVersionPair(*this, m_addedSaveVersionPair);
    return es;
}
