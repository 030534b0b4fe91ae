// KtDbViewInfo: the DWG layout of the view values, the visual style of loaded views and the
// audit of the values.

#include "KtDbViewInfo.h"

#include "KtDb.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbFunctions.h"
#include "KtDbIdRefQueue.h"
#include "KtDbObject.h"
#include "KtGeTol.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvDwgFileStreamFiler.h"

#include <cmath>

// Files the view values to and from DWG, gives loaded views a visual style and audits the values.
// The layout has no field tags, so dwgInFields and dwgOutFields depend on the same order and the
// same version limits. Render mode and visual style describe the same thing for older and newer
// layouts: dwgInFields derives the mode from the style through this function pointer, and
// composeForLoadRenderMode derives a style from the mode. The pointer may be null, in which case
// the mode read from the filer stands.
KtDbViewVisualStyleTypeFn ktdbViewVisualStyleType = nullptr;

namespace {
int viewInfoDwgVersion(const KtDbDwgFiler *filer)
{
    // Preset to the current version, so a filer that leaves the values alone is handled with the
    // newest layout.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

bool viewInfoIsFileStream(const KtDbDwgFiler *filer)
{
    const KtRxClass *cls = filer->isA();
    const KtRxClass *fileStream = PvDwgFileStreamFiler::desc();
    // Classes derived from the stream filer count as well. A class descriptor that is not there
    // gives false and not a null access.
    return cls != nullptr && fileStream != nullptr && cls->isDerivedFrom(fileStream);
}

/// The render mode a visual style type stands for; -1 for an unknown type.
int viewInfoRenderModeOfType(int type)
{
    // Indexed by style type; the results are positions in the name list of
    // composeForLoadRenderMode. Type 0 gives 3, which is Flat there, and type 4 gives 0, which is
    // 2dWireframe. Type 7 is out of range and gives -1.
    static const int kModes[] = {3, 5, 4, 6, 0, 1, 2};
    return type >= 0 && type <= 6 ? kModes[type] : -1;
}
} // namespace

Tavo::ErrorStatus KtDbViewInfo::dwgInFields(KtDbDwgFiler *filer)
{
    const int version = viewInfoDwgVersion(filer);
    (void)filer->readDouble(&m_viewHeight);
    (void)filer->readDouble(&m_viewWidth);
    (void)filer->readPoint2d(&m_viewCenter);
    (void)filer->readPoint3d(&m_target);
    (void)filer->readVector3d(&m_dirFromTarget);
    (void)filer->readDouble(&m_twistAngle);
    (void)filer->readDouble(&m_lensLength);
    (void)filer->readDouble(&m_frontZ);
    (void)filer->readDouble(&m_backZ);
    // The order must match the four writeBool calls in dwgOutFields. Each bit is set from its own
    // flag, false ones included, so nothing from an earlier view mode remains in these four.
    const std::uint8_t bits[] = {kPerspective, kFrontClip, kBackClip, kFrontClipAtEye};
    for (std::uint8_t bit : bits) {
        bool on = false;
        (void)filer->readBool(&on);
        setViewModeBit(bit, on);
    }
    // Up to 21 the layout has no render mode and 0 is assumed, 22 to 25 carry one byte for it, and
    // from 26 on the background, visual style, lighting and sun follow. A limit changed here but
    // not in dwgOutFields would shift the fields read after it.
    if (version > 21) {
        unsigned char mode = 0;
        (void)filer->readUInt8(&mode);
        m_renderMode = mode;
    } else {
        m_renderMode = 0;
    }
    if (version >= 26) {
        KtDbSoftPointerId background;
        (void)filer->readSoftPointerId(&background);
        m_backgroundId = background;
        KtDbHardPointerId visualStyle;
        (void)filer->readHardPointerId(&visualStyle);
        m_visualStyleId = visualStyle;
        // Without a style the mode just read is dropped for 0. This agrees with
        // composeForLoadRenderMode, which gives such a view the 2dWireframe style.
        if (m_visualStyleId.isNull()) {
            m_renderMode = 0;
        } else if (ktdbViewVisualStyleType != nullptr) {
            // The style wins over the stored byte, except when its type is unknown: the -1 is then
            // ignored and the byte read above is kept.
            const int mode = viewInfoRenderModeOfType(ktdbViewVisualStyleType(m_visualStyleId));
            if (mode >= 0)
                m_renderMode = mode;
        }
        (void)filer->readBool(&m_defaultLightingOn);
        (void)filer->readUInt8(&m_defaultLightingType);
        (void)filer->readDouble(&m_brightness);
        (void)filer->readDouble(&m_contrast);
        (void)m_ambientColor.dwgIn(filer);
        KtDbHardOwnershipId sun;
        (void)filer->readHardOwnershipId(&sun);
        m_sunId = sun;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewInfo::dwgOutFields(KtDbDwgFiler *filer) const
{
    const int version = viewInfoDwgVersion(filer);
    (void)filer->writeDouble(m_viewHeight);
    (void)filer->writeDouble(m_viewWidth);
    (void)filer->writePoint2d(m_viewCenter);
    (void)filer->writePoint3d(m_target);
    (void)filer->writeVector3d(m_dirFromTarget);
    (void)filer->writeDouble(m_twistAngle);
    (void)filer->writeDouble(m_lensLength);
    (void)filer->writeDouble(m_frontZ);
    (void)filer->writeDouble(m_backZ);
    (void)filer->writeBool(viewModeBit(kPerspective));
    (void)filer->writeBool(viewModeBit(kFrontClip));
    (void)filer->writeBool(viewModeBit(kBackClip));
    (void)filer->writeBool(viewModeBit(kFrontClipAtEye));
    if (version > 21)
        (void)filer->writeUInt8(static_cast<unsigned char>(m_renderMode));
    // An id for the visual style or the sun that is not valid is written as null and not left out,
    // because the reader expects each field in its place.
    if (version >= 26) {
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_backgroundId));
        (void)filer->writeHardPointerId(
                KtDbHardPointerId(m_visualStyleId.isValid() ? m_visualStyleId : KtDbObjectId()));
        (void)filer->writeBool(m_defaultLightingOn);
        (void)filer->writeUInt8(m_defaultLightingType);
        (void)filer->writeDouble(m_brightness);
        (void)filer->writeDouble(m_contrast);
        (void)m_ambientColor.dwgOut(filer);
        (void)filer->writeHardOwnershipId(
                KtDbHardOwnershipId(m_sunId.isValid() ? m_sunId : KtDbObjectId()));
    } else if (version >= KtDb::kDwgAC1010 && viewInfoIsFileStream(filer)) {
        // The older layouts have no field for the sun, but the file still keeps the sun the
        // view owns: the save reaches it through the filer's references.
        KtDbIdRefQueue sun(m_sunId, KtDb::kHardOwnershipRef);
        (void)filer->addReferences(sun);
    }
    return Tavo::eOk;
}

void KtDbViewInfo::composeForLoadRenderMode(KtDbObject *object, int, int version)
{
    // A view that already has a style keeps it, so the choice below is made only for views loaded
    // without one.
    if (object == nullptr || object->database() == nullptr || !m_visualStyleId.isNull())
        return;
    object->assertWriteEnabled(true, true);
    KtDbDictionary *dictionary = nullptr;
    if (object->database()->getVisualStyleDictionary(dictionary, KtDb::kForRead) != Tavo::eOk
        || dictionary == nullptr)
        return;
    static const wchar_t *const kNames[] = {
            L"2dWireframe", L"3dWireframe",   L"3D Hidden",       L"Flat",
            L"Gouraud",     L"FlatWithEdges", L"GouraudWithEdges"};
    const wchar_t *name = kNames[0];
    // From 26 on a missing style means 2dWireframe and mode 0. For an older layout the mode picks
    // the name: with version 24 and mode 2 the view gets 3D Hidden. A mode outside 1 to 6 falls
    // back to 2dWireframe.
    if (version >= 26) {
        if (m_renderMode != 0)
            m_renderMode = 0;
    } else if (m_renderMode >= 1 && m_renderMode <= 6) {
        name = kNames[m_renderMode];
    }
    KtDbObjectId id;
    // A dictionary without that name leaves the view with a null style, and the load goes on.
    if (dictionary->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)dictionary->close();
    m_visualStyleId = id;
}

Tavo::ErrorStatus KtDbViewInfo::audit(KtDbAuditInfo *auditInfo, KtDbObject *object)
{
    if (auditInfo == nullptr)
        return Tavo::eOk;
    const bool fixing = auditInfo->fixErrors();
    int errors = 0;
    // Prints one finding and counts it. It runs before the value is replaced in each check below,
    // so the message shows the bad value and not the new one.
    auto report = [&](const KtString &item, const KtString &validation, const KtString &fix) {
        auditInfo->printError(object, item.kwszPtr(), validation.kwszPtr(), fix.kwszPtr());
        ++errors;
    };
    if (m_viewHeight < -1e-10) {
        report(ktdbFormatErrMessage(L"ViewHeight %g", m_viewHeight), KtString(L"Not >0"),
               ktdbFormatErrMessage(L"Set to %g", 1.0));
        if (fixing)
            m_viewHeight = 1.0;
    }
    if (m_lensLength < -1e-10) {
        report(ktdbFormatErrMessage(L"LensLength %g", m_lensLength), KtString(L"Not >0"),
               ktdbFormatErrMessage(L"Set to %g", 50.0));
        if (fixing)
            m_lensLength = 50.0;
    }
    KtGeTol directionTol;
    directionTol.setVectorTol(0.001);
    // Tested first so that the length is not computed from components whose squares could
    // overflow. A direction such as (0, 0, 0.0005) fails the length test instead, being too short
    // to give a usable direction, and becomes the Z axis when fixing.
    const bool huge = std::fabs(m_dirFromTarget.x) > 1e100 || std::fabs(m_dirFromTarget.y) > 1e100
                      || std::fabs(m_dirFromTarget.z) > 1e100;
    if (huge || m_dirFromTarget.length() <= 0.001
        || m_dirFromTarget.isEqualTo(KtGeVector3d(0, 0, 0), directionTol)) {
        report(KtString(L"ViewDirection"), KtString(L"Invalid"), KtString(L"Set to (0 0 1)"));
        if (fixing)
            m_dirFromTarget = KtGeVector3d::kZAxis;
    }
    // Only the low five bits may be set. A mode of 0x25 is reported as 37 with the fix 0x5, and
    // masking with 0x1F keeps the valid bits as they were.
    if ((m_viewMode & 0xE0) != 0) {
        report(ktdbFormatErrMessage(L"ViewMode %d", static_cast<int>(m_viewMode)),
               KtString(L"Invalid"), ktdbFormatErrMessage(L"Set to 0x%x", m_viewMode & 0x1F));
        if (fixing)
            m_viewMode &= 0x1F;
    }
    if (m_renderMode >= 7) {
        report(ktdbFormatErrMessage(L"RenderMode %d", m_renderMode),
               ktdbFormatErrMessage(L"Not %d..%d", 0, 6), ktdbFormatErrMessage(L"Set to %d", 0));
        if (fixing)
            m_renderMode = 0;
    }
    if (std::fabs(m_twistAngle) > 1e100) {
        report(ktdbFormatErrMessage(L"TwistAngle %g", m_twistAngle), KtString(L"Invalid"),
               ktdbFormatErrMessage(L"Set to %g", 0.0));
        if (fixing)
            m_twistAngle = 0.0;
    }
    if (errors == 0)
        return Tavo::eOk;
    // The findings are counted in both modes. Three of them without fixing give errorsFound(3) and
    // eLeftErrorsUnfixed, with the values unchanged.
    auditInfo->errorsFound(errors);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    // When fixing, each report above is followed by its correction, so the number fixed equals the
    // number found. A check added without a correction would break this.
    auditInfo->errorsFixed(errors);
    return Tavo::eFixedAllErrors;
}
