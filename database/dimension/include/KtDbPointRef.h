#pragma once

// How a defining point of an associative dimension is tied to drawing geometry, and how that
// tie gives the point back.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbFullSubentPath.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbEntity;
class KtDbIdMapping;
class KtDbObject;
class KtDbViewport;

/// One point of a dimension as it follows geometry: the entity (or subentity, possibly nested in
/// blocks, external references and a paper-space viewport) it lies on and the snap that finds
/// it there. Not a database object: its owner files it inside its own data through the static
/// filers, which write the class name before the reference's own fields.
class PVDATABASE_EXPORT KtDbPointRef : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbPointRef)

public:
    /// The snap that gives the point; stored and filed as a 32-bit value.
    enum OsnapType : std::int32_t {
        kSnapNone = 0, ///< a fixed point; a viewport may still carry it into paper space
        kSnapEndpoint = 1,
        kSnapMidpoint = 2,
        kSnapCenter = 3,
        kSnapNode = 4,
        kSnapQuadrant = 5,
        kSnapIntersection = 6,
        kSnapInsertion = 7,
        kSnapPerpendicular = 8,
        kSnapTangent = 9,
        kSnapNearest = 10, ///< the point at the stored curve parameter
        kSnapApparentIntersection = 11,
        kSnapParallel = 12, ///< stored and filed, never evaluated
        kSnapStartpoint = 13
    };

    ~KtDbPointRef() override;

    /// Does nothing here.
    virtual KtDbPointRef &operator=(const KtDbPointRef &source);

    /// The referenced point in the world coordinates of the space of the path's first object.
    virtual Tavo::ErrorStatus evalPoint(KtGePoint3d &point) const = 0;
    /// Appends the paths of the referenced entities; with includeNested also those of a nested
    /// reference.
    virtual Tavo::ErrorStatus getEntities(KtArray<KtDbFullSubentPath> &paths,
                                          bool includeNested) const = 0;
    /// True when the geometry the point needs is gone.
    virtual bool isGeomErased() const = 0;
    /// True when the main (or the intersection) path leads into an external reference: then the
    /// ids up to the xref insert are appended to outerIds and those inside it to innerIds.
    virtual bool isXrefObj(KtDbObjectIdArray &outerIds, KtDbObjectIdArray &innerIds,
                           bool isMainPath) const = 0;
    /// Rebinds paths into external references through the stored handles.
    virtual Tavo::ErrorStatus updateXrefSubentPath() = 0;
    /// The reference's own DWG fields (no class name).
    virtual Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer, KtDbDatabase *database) const = 0;
    virtual Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer, KtDbDatabase *database) = 0;
    /// The reference's own DXF groups (no group 1 name).
    virtual Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer, KtDbDatabase *database) const = 0;
    virtual Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer, KtDbDatabase *database) = 0;
    /// eOk; nothing to do.
    virtual Tavo::ErrorStatus subErase(bool erasing);
    /// eOk; nothing is cloned.
    virtual Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbPointRef *&clonedRef,
                                          KtDbIdMapping &idMap, bool isPrimary = true) const;
    /// eOk; nothing is cloned.
    virtual Tavo::ErrorStatus deepClone(KtDbObject *owner, KtDbPointRef *&clonedRef,
                                        KtDbIdMapping &idMap, bool isPrimary = true) const;

    /// Writes the class name (for the file, copy, undo and clone filers) and then the reference's
    /// own fields. eInvalidInput for a null filer or reference.
    static Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer, KtDbDatabase *database,
                                          const KtDbPointRef *ref);
    /// Reads what dwgOutFields writes into ref, creating the named class (only classes derived
    /// from this one; any other name answers eMakeMeProxy). Filers that write no name read into
    /// the existing reference; a null one answers eInvalidInput.
    static Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer, KtDbDatabase *database,
                                         KtDbPointRef *&ref);
    /// Group 1 with the class name, then the reference's own groups.
    static Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer, KtDbDatabase *database,
                                          const KtDbPointRef *ref);
    /// Reads group 1 (else eMakeMeProxy), creates the named class into ref and reads its groups.
    static Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer, KtDbDatabase *database,
                                         KtDbPointRef *&ref);

    /// The entity a path designates, carried to the space of the path's first object; null when
    /// any object of the path fails to open. isCopy tells that the caller deletes it (else the
    /// caller closes it); isReversedArc that an arc segment runs against its polyline.
    static KtDbEntity *subentPtr(const KtDbFullSubentPath &path, bool &isCopy, bool &isReversedArc);
    /// The transform of the containers of a path (every id but the last, outermost first);
    /// false when one fails to open.
    static bool calcTransform(const KtDbObjectIdArray &ids, KtGeMatrix3d &xform);
    /// Model space as shown by the viewport to paper space.
    static KtGeMatrix3d mswcsToPswcs(const KtDbViewport *viewport);
    /// World to the viewport's display coordinates (view direction, twist, target).
    static KtGeMatrix3d wcsToDcsMatrix(const KtDbViewport *viewport);

protected:
    KtDbPointRef();
    KtDbPointRef(const KtDbPointRef &) = delete;
};

/// A point reference through an object snap: the snap type, the main path, the second path of
/// an intersection, the picked curve parameter, a stored point (or stored curve parameters),
/// a nested reference for perpendicular and tangent snaps, and the handles of path ids inside
/// external references.
class PVDATABASE_EXPORT KtDbOsnapPointRef : public KtDbPointRef
{
    KTRX_DECLARE_CLASS(KtDbOsnapPointRef)

public:
    /// As rxInit, registering the class with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Type 0, empty paths, parameter 0, the origin, no nested reference, no handles.
    KtDbOsnapPointRef();
    /// A type-0 reference holding point.
    explicit KtDbOsnapPointRef(const KtGePoint3d &point);
    /// A reference made from a pick: settles the snap type and the stored parameters from the
    /// geometry. Each pointer may be null; the nested reference passes to the new one.
    KtDbOsnapPointRef(OsnapType type, const KtDbFullSubentPath *idPath,
                      const KtDbFullSubentPath *intIdPath = nullptr,
                      const KtGePoint3d *pickPoint = nullptr, KtDbPointRef *lastPointRef = nullptr);
    KtDbOsnapPointRef(const KtDbOsnapPointRef &) = delete;
    ~KtDbOsnapPointRef() override;

    /// eInvalidInput unless other is a KtDbOsnapPointRef; then the assignment below.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    /// Type, both paths, parameter and point, and a clone of the nested reference; the handle
    /// lists stay as they were.
    KtDbOsnapPointRef &operator=(const KtDbOsnapPointRef &source);
    /// As above when source is a KtDbOsnapPointRef, else nothing.
    KtDbPointRef &operator=(const KtDbPointRef &source) override;

    OsnapType osnapType() const;
    Tavo::ErrorStatus setOsnapType(OsnapType type);
    /// The handle lists are not touched by the path setters.
    Tavo::ErrorStatus getIdPath(KtDbFullSubentPath &path) const;
    Tavo::ErrorStatus setIdPath(const KtDbFullSubentPath &path);
    Tavo::ErrorStatus getIntIdPath(KtDbFullSubentPath &path) const;
    Tavo::ErrorStatus setIntIdPath(const KtDbFullSubentPath &path);
    /// The curve parameter of the picked point; on lines the fraction 0..1 of the length.
    double nearPointParam() const;
    Tavo::ErrorStatus setNearPointParam(double param);
    /// The fixed point of type 0; otherwise with z 2e50 the start and end parameters the main
    /// ellipse had when the reference was made.
    KtGePoint3d point() const;
    Tavo::ErrorStatus setPoint(const KtGePoint3d &point);
    KtDbPointRef *lastPointRef() const;
    /// Takes ownership of ref; a previous nested reference is deleted.
    Tavo::ErrorStatus setLastPointRef(KtDbPointRef *ref);
    Tavo::ErrorStatus getXrefHandles(KtDbHandleArray &handles) const;
    Tavo::ErrorStatus setXrefHandles(const KtDbHandleArray &handles);
    Tavo::ErrorStatus getXrefIntHandles(KtDbHandleArray &handles) const;
    Tavo::ErrorStatus setXrefIntHandles(const KtDbHandleArray &handles);

    /// True when the chosen path starts at a paper-space viewport and reaches through it (more
    /// than one id, or one id and type 0).
    bool isTransSpatial(bool isMainPath) const;

    Tavo::ErrorStatus evalPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEntities(KtArray<KtDbFullSubentPath> &paths,
                                  bool includeNested) const override;
    bool isGeomErased() const override;
    bool isXrefObj(KtDbObjectIdArray &outerIds, KtDbObjectIdArray &innerIds,
                   bool isMainPath) const override;
    Tavo::ErrorStatus updateXrefSubentPath() override;

    using KtDbPointRef::dwgInFields;
    using KtDbPointRef::dwgOutFields;
    using KtDbPointRef::dxfInFields;
    using KtDbPointRef::dxfOutFields;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer, KtDbDatabase *database) const override;
    /// Counts and nesting beyond what the data can hold answer eDwgObjectImproperlyRead.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer, KtDbDatabase *database) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer, KtDbDatabase *database) const override;
    /// A group that is not the reference's is pushed back for the caller.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer, KtDbDatabase *database) override;

    /// The nearest-snap point at the stored parameter; the origin when that fails.
    KtGePoint3d nearPoint() const;
    /// One evaluation with an explicit type, pick point and last point.
    Tavo::ErrorStatus evalPointGuts(OsnapType type, const KtGePoint3d &pickPoint,
                                    const KtGePoint3d &lastPoint, KtGePoint3d &point) const;
    /// The parameter of the pick on the main curve (on lines as a fraction); 0 without a curve.
    double findNearPointParam(const KtGePoint3d &pickPoint) const;
    /// The main entity's start and end parameters when it is an ellipse.
    bool getEllipseParams(double &startParam, double &endParam) const;
    /// eOk when both entities are given and meet in at least one point (appended to points).
    Tavo::ErrorStatus getIntPoints(const KtDbEntity *first, const KtDbEntity *second,
                                   KtDb::Intersect mode, KtArray<KtGePoint3d> &points,
                                   std::intptr_t firstMarker, std::intptr_t secondMarker) const;

private:
    void assignFrom(const KtDbOsnapPointRef &source);
    /// Sets a path, recording the handles of its ids inside an external reference.
    void assignPath(bool isMainPath, const KtDbFullSubentPath &path);
    /// Finds the ids of a path into an external reference again by its stored handles.
    void rebindXrefPath(bool isMainPath);
    /// Types 6 and 11: the point where the main and the second entity meet nearest to pick.
    Tavo::ErrorStatus evalIntersection(const KtDbEntity *entity, const KtGePoint3d &pickPoint,
                                       KtGePoint3d &point) const;
    /// The snap points of the entity for type, one chosen by marker or nearness.
    Tavo::ErrorStatus evalSnapPoints(const KtDbEntity *entity, OsnapType type,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     KtGePoint3d &point) const;

    OsnapType m_osnapType = kSnapNone;
    KtDbFullSubentPath m_idPath;
    KtDbFullSubentPath m_intIdPath;
    double m_nearPointParam = 0.0;
    KtGePoint3d m_point;
    KtDbPointRef *m_lastPointRef = nullptr;
    KtDbHandleArray m_xrefHandles;
    KtDbHandleArray m_xrefIntHandles;
};

/// A provider of custom snap points of an entity class; the system has none of its own.
class PVDATABASE_EXPORT KtDbCustomOsnapInfo : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbCustomOsnapInfo)

public:
    ~KtDbCustomOsnapInfo() override;

    /// Appends the custom snap points of entity for the pick to snapPoints.
    virtual Tavo::ErrorStatus
    getOsnapInfo(const KtDbEntity *entity, int gsSelectionMark, const KtGePoint3d &pickPoint,
                 const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                 KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const = 0;

protected:
    KtDbCustomOsnapInfo();
};
