#pragma once

// Not public: the values every view and viewport-configuration record carries.

#include "KtCmColor.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtDbAuditInfo;
class KtDbDwgFiler;
class KtDbObject;

/// Seam the visual style object fills: the type of the visual style of id, -1 when it does not
/// open. Null until installed: a read visual style then leaves the render mode as read.
using KtDbViewVisualStyleTypeFn = int (*)(KtDbObjectId id);
extern PVDATABASE_EXPORT KtDbViewVisualStyleTypeFn ktdbViewVisualStyleType;

/// The UCS stored with a view: origin, axes, orthographic type (shared with the view's own
/// orthographic type), elevation, base UCS and named UCS.
struct KtDbViewUcsPart
{
    KtGePoint3d origin;
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
    std::int16_t orthoType = 0;
    double elevation = 0.0;
    KtDbObjectId baseUcsId;
    KtDbObjectId namedUcsId;
};

/// UCS, view window, camera, render mode, shading settings and view-mode bits of a view.
class PVDATABASE_EXPORT KtDbViewInfo
{
public:
    /// View-mode bits.
    enum : std::uint8_t {
        kPerspective = 0x01,
        kFrontClip = 0x02,
        kBackClip = 0x04,
        kFrontClipAtEye = 0x10
    };

    const KtGePoint2d &viewCenter() const { return m_viewCenter; }

    void setViewCenter(const KtGePoint2d &center) { m_viewCenter = center; }

    const KtGeVector3d &dirFromTarget() const { return m_dirFromTarget; }

    void setDirFromTarget(const KtGeVector3d &direction) { m_dirFromTarget = direction; }

    const KtGePoint3d &target() const { return m_target; }

    void setTarget(const KtGePoint3d &target) { m_target = target; }

    double viewHeight() const { return m_viewHeight; }

    void setViewHeight(double height) { m_viewHeight = height; }

    double viewWidth() const { return m_viewWidth; }

    void setViewWidth(double width) { m_viewWidth = width; }

    double lensLength() const { return m_lensLength; }

    void setLensLength(double length) { m_lensLength = length; }

    double frontZ() const { return m_frontZ; }

    void setFrontZ(double distance) { m_frontZ = distance; }

    double backZ() const { return m_backZ; }

    void setBackZ(double distance) { m_backZ = distance; }

    double twistAngle() const { return m_twistAngle; }

    void setTwistAngle(double angle) { m_twistAngle = angle; }

    bool viewModeBit(std::uint8_t bit) const { return (m_viewMode & bit) != 0; }

    void setViewModeBit(std::uint8_t bit, bool on)
    {
        m_viewMode = static_cast<std::uint8_t>(on ? (m_viewMode | bit) : (m_viewMode & ~bit));
    }

    /// Reads the block in the file version's layout; eOk.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer);
    /// Writes the block in the file version's layout; eOk.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const;
    /// Gives a loaded view without visual style the one its render mode names.
    void composeForLoadRenderMode(KtDbObject *object, int fileType, int version);
    /// Checks and, when fixing, repairs the block; object names the record in the messages.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo, KtDbObject *object);

    KtDbViewUcsPart m_ucs;
    KtGePoint2d m_viewCenter;
    KtGeVector3d m_dirFromTarget = KtGeVector3d::kZAxis;
    KtGePoint3d m_target;
    double m_viewHeight = 1.0;
    double m_viewWidth = 1.0;
    double m_lensLength = 50.0;
    double m_frontZ = 0.0;
    double m_backZ = 0.0;
    double m_twistAngle = 0.0;
    std::int32_t m_renderMode = 0;
    KtDbObjectId m_backgroundId;
    KtDbObjectId m_visualStyleId;
    bool m_defaultLightingOn = true;
    std::uint8_t m_defaultLightingType = 1;
    double m_brightness = 0.0;
    double m_contrast = 0.0;
    KtCmColor m_ambientColor;
    KtDbObjectId m_sunId;
    /// Filed and used by viewport records only.
    std::int16_t m_gridMajor = 5;
    std::uint8_t m_viewMode = kFrontClipAtEye;
};
