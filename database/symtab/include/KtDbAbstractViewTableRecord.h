#pragma once

// What view and viewport records share: centre, size, camera and UCS.

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbSymbolTableRecord.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiViewportTraits.h"

class KtGiToneOperatorParameters;

/// What view and viewport records share: the view window (centre, height, width), the camera
/// (target, direction, lens, twist, clipping), render mode, shading settings and a UCS. Reads
/// assert read access; writes assert write access with undo.
class PVDATABASE_EXPORT KtDbAbstractViewTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbAbstractViewTableRecord)
public:
    /// 0 two-dimensional optimised wireframe .. 6 Gouraud shaded with edges.
    enum RenderMode : int {
        k2DOptimized = 0,
        kWireframe = 1,
        kHiddenLine = 2,
        kFlatShaded = 3,
        kGouraudShaded = 4,
        kFlatShadedWithWireframe = 5,
        kGouraudShadedWithWireframe = 6
    };

    KtDbAbstractViewTableRecord();
    ~KtDbAbstractViewTableRecord() override;

    KtGePoint2d centerPoint() const;
    void setCenterPoint(const KtGePoint2d &center);
    double height() const;
    void setHeight(double height);
    double width() const;
    void setWidth(double width);
    KtGePoint3d target() const;
    void setTarget(const KtGePoint3d &target);
    KtGeVector3d viewDirection() const;
    /// Also recomputes the orthographic type from the direction.
    void setViewDirection(const KtGeVector3d &direction);
    /// The direction looking along the view's axis of the world; the UCS information's error.
    Tavo::ErrorStatus setViewDirection(KtDb::OrthographicView view);
    double viewTwist() const;
    void setViewTwist(double angle);
    double lensLength() const;
    void setLensLength(double length);
    double frontClipDistance() const;
    void setFrontClipDistance(double distance);
    double backClipDistance() const;
    void setBackClipDistance(double distance);
    bool perspectiveEnabled() const;
    void setPerspectiveEnabled(bool enabled);
    bool frontClipEnabled() const;
    void setFrontClipEnabled(bool enabled);
    bool backClipEnabled() const;
    void setBackClipEnabled(bool enabled);
    bool frontClipAtEye() const;
    void setFrontClipAtEye(bool atEye);

    RenderMode renderMode() const;
    /// 7 or more is stored as 0.
    void setRenderMode(RenderMode mode);

    KtDbObjectId background() const;
    KtDbObjectId &background();
    Tavo::ErrorStatus setBackground(const KtDbObjectId &backgroundId);
    KtDbObjectId visualStyle() const;
    Tavo::ErrorStatus setVisualStyle(const KtDbObjectId &visualStyleId);
    bool isDefaultLightingOn() const;
    Tavo::ErrorStatus setDefaultLightingOn(bool on);
    KtGiViewportTraits::DefaultLightingType defaultLightingType() const;
    Tavo::ErrorStatus setDefaultLightingType(KtGiViewportTraits::DefaultLightingType type);
    double brightness() const;
    Tavo::ErrorStatus setBrightness(double brightness);
    double contrast() const;
    Tavo::ErrorStatus setContrast(double contrast);
    KtCmColor ambientLightColor() const;
    Tavo::ErrorStatus setAmbientLightColor(const KtCmColor &color);
    KtDbObjectId sunId() const;
    /// Adds sun to the record's database and answers its new id; the record's sun id is set
    /// when the file is read or a round trip composed. eNoDatabase without database.
    virtual Tavo::ErrorStatus setSun(KtDbObjectId &sunId, KtDbObject *sun);
    /// Fills params from the record's tone-operator xrecord: eOk, or eNotApplicable with params
    /// as they were when the record keeps none.
    Tavo::ErrorStatus toneOperatorParameters(KtGiToneOperatorParameters &params) const;
    /// Keeps params in the record's tone-operator xrecord, made (with the extension dictionary)
    /// when missing. eNoDatabase outside a database, else as
    /// ktdbDecomposeToneOperatorsInfoXRecord.
    Tavo::ErrorStatus setToneOperatorParameters(const KtGiToneOperatorParameters &params);

    /// eBadUCS for a view record that carries no UCS.
    Tavo::ErrorStatus getUcs(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis) const;
    /// Whether the UCS is orthographic relative to the drawing's current base UCS.
    bool isUcsOrthographic(KtDb::OrthographicView &view) const;
    /// The named UCS; null for a view record that carries no UCS.
    KtDbObjectId ucsName() const;
    double elevation() const;
    Tavo::ErrorStatus setElevation(double elevation);
    /// eInvalidAxis (nothing stored) for axes that are not perpendicular.
    Tavo::ErrorStatus setUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                             const KtGeVector3d &yAxis);
    /// Relative to UCSBASE (model views) or PUCSBASE. eNoDatabase without database.
    Tavo::ErrorStatus setUcs(KtDb::OrthographicView view);
    /// From a UCS record: its open error, or eNotThatKindOfClass.
    Tavo::ErrorStatus setUcs(const KtDbObjectId &ucsId);
    Tavo::ErrorStatus setUcsToWorld();
    /// Whether the direction is one of the world axes (as stored, not normalised).
    bool isViewOrthographic(KtDb::OrthographicView &view) const;

protected:
    /// For derived records, which set their own implementation.
    explicit KtDbAbstractViewTableRecord(KtDbSystemInternals *);
};

/// The orthographic frame relative to the drawing's model-space base UCS (UCSBASE): origin
/// and axes in and out. Without database only the axes turn.
PVDATABASE_EXPORT void ktdbUCSBASE(KtDbDatabase *db, KtDb::OrthographicView view,
                                   KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis);
/// As ktdbUCSBASE, relative to the paper-space base UCS (PUCSBASE).
PVDATABASE_EXPORT void ktdbPUCSBASE(KtDbDatabase *db, KtDb::OrthographicView view,
                                    KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis);

/// Fills params from the xrecord "ADSK_XREC_TONE_OPERATOR_INFO" of object's extension
/// dictionary, and value (when not null) from its group 40. The colour starts from params' own
/// and is handed over where the xrecord closes it. False, with params and value untouched, when
/// the dictionary or the xrecord is missing.
PVDATABASE_EXPORT bool ktdbComposeToneOperatorsInfoXRecord(const KtDbObject *object,
                                                           KtGiToneOperatorParameters &params,
                                                           double *value = nullptr);
/// Makes params, with value under group 40, the whole content of the tone-operator xrecord of
/// object (open for write), making the extension dictionary and the xrecord when missing.
/// eNullPtr for a null object, eNoDatabase for one outside a database, eNullObjectPointer when
/// the xrecord cannot be had, else the status of setting its content.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbDecomposeToneOperatorsInfoXRecord(KtDbObject *object, const KtGiToneOperatorParameters &params,
                                      double value);
