#pragma once

// A user coordinate system as a plain value, as views, viewports and the application keep it.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbDwgFiler;
class KtGeCoordinateSystem;

/// Origin and axes in world coordinates (kept as given), the orthographic type (1 to 6 of the
/// model-space base UCS, -1 to -6 of the paper-space one, 0 none), the elevation of the XY plane
/// above the origin, and the named UCS it was taken from or the base UCS it is orthographic to
/// (at most one of the two is set). The default value is the world.
class PVDATABASE_EXPORT KtDbUCSInfo
{
public:
    /// The world UCS.
    static const KtDbUCSInfo kWorldPlane;

    KtDbUCSInfo();

    /// Every field back to the world, elevation included.
    void worldToMe();
    /// Takes origin and axes; orthographic type 0, both ids null; the elevation stays. eOk.
    Tavo::ErrorStatus applyUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                               const KtGeVector3d &yAxis);
    /// Takes origin and axes only. eOk.
    Tavo::ErrorStatus interanlApplyUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                       const KtGeVector3d &yAxis);
    /// origin · (x axis × y axis).
    double ucsOrignElevation() const;
    /// ucsOrignElevation() + elevation.
    double arbitraryElevation() const;
    /// Stores the elevation so that arbitraryElevation() answers value.
    void setArbitraryElevation(double value);
    /// Fills system (when given) with origin and axes; answers the named UCS id.
    KtDbObjectId getUcs(KtGeCoordinateSystem *system) const;
    /// Takes the UCS record id (view 0). eNullObjectId for null, else as
    /// ktdbSyncUcsInfoFromUcsId.
    Tavo::ErrorStatus applyUcsId(const KtDbHardPointerId &id);

    /// The orthographic system of view (1 to 6) relative to this UCS, with unit axes; eOk.
    /// eInvalidInput for another view, system untouched.
    Tavo::ErrorStatus getRelativeOrthoCS(KtDb::OrthographicView view,
                                         KtGeCoordinateSystem &system) const;
    /// Becomes view of system (an unknown view counts as back); ids null; type view. eOk.
    Tavo::ErrorStatus applyUcsOrthoViewType(KtDb::OrthographicView view,
                                            const KtGeCoordinateSystem &system);
    /// Becomes view of the base UCS record (null: the world moved to the header's orthographic
    /// origin of view, taken from db or the working database). The synchronisation's status,
    /// eNoDatabase without a database; this value unchanged on failure.
    Tavo::ErrorStatus applyUcsOrthoViewType(KtDb::OrthographicView view, KtDbObjectId baseId,
                                            KtDbDatabase *db, bool paperSpace);
    /// As above with the working database's UCSBASE (PUCSBASE for paper space). eNoDatabase
    /// without host services or working database.
    Tavo::ErrorStatus applyUcsOrthoViewType(KtDb::OrthographicView view, bool paperSpace);
    /// Whether this is an orthographic UCS of the space's base UCS of db (null: the working
    /// database; none: false); view receives the type's absolute value.
    bool isUcsOrthoViewType(KtDb::OrthographicView &view, KtDbDatabase *db, bool paperSpace) const;
    /// As above against the given base id.
    bool isUcsOrthoViewType(KtDb::OrthographicView &view, KtDbObjectId baseId,
                            bool paperSpace) const;
    /// Origins and axes equal within the global tolerance, equal types and, when asked, exactly
    /// equal elevations; the ids are not compared.
    bool isEqualTo(const KtDbUCSInfo &other, bool compareElevation) const;
    /// Moves the origin and writes it back: the base UCS record's base origin of the view (or
    /// the header's orthographic origin) for an orthographic UCS of the database's base, else
    /// the base UCS record's origin. db null: the working database. eOk.
    Tavo::ErrorStatus setAndUpdateDbOrigin(const KtGePoint3d &origin, KtDbDatabase *db,
                                           bool paperSpace);
    /// Writes or reads every field. eNullPtr for null, else the first failing filer status.
    Tavo::ErrorStatus dwgBackup(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus dwgRestore(KtDbDwgFiler *filer);

    KtGePoint3d m_origin;
    KtGeVector3d m_xAxis;
    KtGeVector3d m_yAxis;
    short m_orthoType;
    double m_elevation;
    KtDbHardPointerId m_baseUcsId;
    KtDbHardPointerId m_namedUcsId;
};

/// Sets info from the UCS record id: its origin and axes (for a view other than 0 the record's
/// base origin of that view as the origin), named id := id, base id null, type := view; the
/// elevation stays. When name is given, *name receives a new copy of the record's name (the
/// caller frees it with ktutDelBuffer). The open's status with *name null and info unchanged when
/// the record cannot be opened; eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbSyncUcsInfoFromUcsId(KtDbUCSInfo *info, wchar_t **name,
                                                             KtDbObjectId id,
                                                             KtDb::OrthographicView view);
/// system := (origin, x axis, y axis) of info.
PVDATABASE_EXPORT void ktdbGeCoordinateSystemFromUcsInfo(KtGeCoordinateSystem &system,
                                                         const KtDbUCSInfo &info);
/// Copies origin and axes of system into info; its other fields stay.
PVDATABASE_EXPORT void ktdbUcsInfoFromGeCoordiante(KtDbUCSInfo &info,
                                                   const KtGeCoordinateSystem &system);
