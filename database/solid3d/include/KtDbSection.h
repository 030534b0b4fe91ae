#pragma once

// The section object: where 3D geometry of a drawing is cut.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbEntity.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbSectionSettings;
class KtDbSystemInternals;

/// A section line through a list of vertices; a boundary or volume section also has a back line
/// that closes the cut region, and a volume section a top and a bottom at given heights along
/// its vertical direction. It owns its section settings. It keeps every field files give it,
/// completes a missing back line on reading and draws its lines; the geometric services and
/// field accessors are declared only: they answer eNotImplementedYet or a neutral value and
/// neither read nor change the stored fields.
class PVDATABASE_EXPORT KtDbSection : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbSection)
public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// What the section shows.
    enum State : int { kPlane = 0x1, kBoundary = 0x2, kVolume = 0x4 };

    /// Which of the two heights of a volume section.
    enum Height : int { kHeightAboveSectionLine = 0x1, kHeightBelowSectionLine = 0x2 };

    /// A plane section without vertices, heights 5.0, indicator colour 9 at transparency 70.
    KtDbSection();
    /// Builds the entity base only: the caller supplies the implementation.
    explicit KtDbSection(KtDbSystemInternals *);
    ~KtDbSection() override;

    // The section interface (declared, not provided).
    /// 0.
    State state() const;
    Tavo::ErrorStatus setState(State state);
    /// Empty.
    KtString getName() const;
    /// eNotImplementedYet; name is left as it was.
    Tavo::ErrorStatus getName(KtString &name) const;
    Tavo::ErrorStatus getName(wchar_t *&name) const;
    Tavo::ErrorStatus setName(const wchar_t *name);
    /// The zero vector.
    KtGeVector3d viewingDirection() const;
    Tavo::ErrorStatus setViewingDirection(const KtGeVector3d &direction);
    /// The zero vector.
    KtGeVector3d verticalDirection() const;
    Tavo::ErrorStatus setVerticalDirection(const KtGeVector3d &direction);
    /// The zero vector.
    KtGeVector3d normal() const;
    /// eNotImplementedYet; the axes are left as they were.
    Tavo::ErrorStatus plane(KtGeVector3d &uAxis, KtGeVector3d &vAxis) const;
    /// 0.
    int indicatorTransparency() const;
    Tavo::ErrorStatus setIndicatorTransparency(int transparency);
    /// A default colour.
    KtCmColor indicatorFillColor() const;
    Tavo::ErrorStatus setIndicatorFillColor(const KtCmColor &color);
    /// 0.
    int numVertices() const;
    /// eNotImplementedYet; vertex is left as it was.
    Tavo::ErrorStatus getVertex(int index, KtGePoint3d &vertex) const;
    Tavo::ErrorStatus setVertex(int index, const KtGePoint3d &vertex);
    Tavo::ErrorStatus addVertex(int index, const KtGePoint3d &vertex);
    Tavo::ErrorStatus removeVertex(int index);
    /// eNotImplementedYet; vertices is left as it was.
    Tavo::ErrorStatus getVertices(KtArray<KtGePoint3d> &vertices) const;
    Tavo::ErrorStatus setVertices(const KtArray<KtGePoint3d> &vertices);
    /// 1.0.
    double height(Height type) const;
    Tavo::ErrorStatus setHeight(Height type, double height);
    /// false.
    bool hitTest(const KtGePoint3d &point, int *segmentIndex, KtGePoint3d *closest) const;
    Tavo::ErrorStatus createJog(const KtGePoint3d &pointOnSection);
    /// The null id.
    KtDbObjectId getSettings() const;
    /// eNotImplementedYet; settings is left as it was.
    Tavo::ErrorStatus getSettings(KtDbSectionSettings *&settings, KtDb::OpenMode mode) const;
    /// false.
    bool isLiveSectionEnabled() const;
    Tavo::ErrorStatus enableLiveSection(bool enable);
    /// eNotImplementedYet; the lists are left as they were.
    Tavo::ErrorStatus generateSectionGeometry(KtDbEntity *entity,
                                              KtArray<KtDbEntity *> &intersectionBoundary,
                                              KtArray<KtDbEntity *> &intersectionFill,
                                              KtArray<KtDbEntity *> &background,
                                              KtArray<KtDbEntity *> &foreground,
                                              KtArray<KtDbEntity *> &curveTangency) const;
    Tavo::ErrorStatus
    generateSectionGeometry(KtDbEntity *entity, KtArray<KtDbEntity *> &intersectionBoundary,
                            KtArray<KtDbEntity *> &intersectionFill,
                            KtArray<KtDbEntity *> &background, KtArray<KtDbEntity *> &foreground,
                            KtArray<KtDbEntity *> &curveTangency, bool isSetProperties) const;

    // The entity protocol.
    /// The section line, for boundary and volume sections the back line on the drawing's
    /// Defpoints layer, for volume sections the top, the bottom and two vertical edges; every
    /// line a two-point polyline with its own selection marker from 2 on. false for the display
    /// regenerations (2, 3 and 4), true for the others.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Without the subclass marker eOk and nothing read.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus moveGripPointsAt(const KtDbVoidPtrArray &gripAppData,
                                       const KtGeVector3d &offset, int bitflags) override;
    /// Prints nothing.
    void list() const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

    // The hidden overloads of the entity stay callable.
    using KtDbEntity::getGripPoints;
    using KtDbEntity::moveGripPointsAt;
};
