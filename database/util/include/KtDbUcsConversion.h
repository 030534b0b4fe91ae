// Conversions between world, user and entity coordinates, the current UCS and viewport, and
// drawing units.
#pragma once

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

// The current UCS is that of the host's working database: the model-space UCS unless the
// host's internal services report paper space. Without host services or working database it is
// the world. Each conversion takes a triple in and one out; with displacement the triple is a
// vector and no origin applies. They always answer true.

/// ucs = the world point (or vector) wcs in the current UCS.
PVDATABASE_EXPORT bool ktdbWcs2Ucs(const double *wcs, double *ucs, bool displacement);
/// wcs = the current UCS point (or vector) ucs in world coordinates.
PVDATABASE_EXPORT bool ktdbUcs2Wcs(const double *ucs, double *wcs, bool displacement);
/// ecs = wcs in the entity system of normal (the arbitrary-axis construction).
PVDATABASE_EXPORT bool ktdbWcs2Ecs(const double *wcs, double *ecs, const double *normal,
                                   bool displacement);
/// wcs = ecs of the entity system of normal in world coordinates.
PVDATABASE_EXPORT bool ktdbEcs2Wcs(const double *ecs, double *wcs, const double *normal,
                                   bool displacement);
/// Through world coordinates.
PVDATABASE_EXPORT bool ktdbUcs2Ecs(const double *ucs, double *ecs, const double *normal,
                                   bool displacement);
PVDATABASE_EXPORT bool ktdbEcs2Ucs(const double *ecs, double *ucs, const double *normal,
                                   bool displacement);

/// The current UCS X direction as stored (not normalised).
PVDATABASE_EXPORT KtGeVector3d ucsXDir();
/// The current UCS Y direction as stored (not normalised).
PVDATABASE_EXPORT KtGeVector3d ucsYDir();
/// normal = the unit Z direction of the current UCS.
PVDATABASE_EXPORT void ucsNormalVector(KtGeVector3d &normal);
/// matrix = UCS to world of db (null: the working database), from the stored header values
/// without normalising; the identity without any database. true.
PVDATABASE_EXPORT bool ktdbUcsMatrix(KtGeMatrix3d &matrix, KtDbDatabase *db = nullptr);

/// With TILEMODE on, the viewport record "*Active" of db (null: the working database); the null
/// id otherwise or when the table cannot be opened.
PVDATABASE_EXPORT KtDbObjectId ktdbGetCurVportTableRecordId(KtDbDatabase *db);
/// With TILEMODE off, the active paper-space viewport entity of db (null: the working database):
/// for the working database the one its paper-space layout names, for another the one of the
/// viewport-entity record its header names. The null id otherwise or when a step fails.
PVDATABASE_EXPORT KtDbObjectId ktdbGetCurVportId(KtDbDatabase *db);
/// Adds to db's view table a paper-space view of the viewport's extents (with those of the block
/// reference blockRefId, when given) enlarged by 6% of their larger side on every side, linked to
/// the viewport's layout and given category; viewId is its id. The name is taken as given, else
/// the first free of name_2 to name_511. eInvalidInput for an empty name or when all are taken;
/// eOk without a view for a viewport without owner; else the first failing open or the add.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbCreateViewByViewport(KtDbDatabase *db, KtDbObjectId viewportId, const wchar_t *name,
                         const wchar_t *category, KtDbObjectId blockRefId, KtDbObjectId &viewId);
/// Tells the graphics model that each entity of ids changed; answers how many were entities.
PVDATABASE_EXPORT int ktdbQueueForRegen(const KtDbObjectId *ids, int count);

/// Units of unit in one metre; 1.0 for no or an unknown unit.
PVDATABASE_EXPORT double UnitsConvFactor(KtDb::UnitsValue unit);
/// factor turns a length in from-units into to-units. eInvalidInput (factor 1.0) when either
/// is not a unit (1 to 20); eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetUnitsConversion(KtDb::UnitsValue from,
                                                           KtDb::UnitsValue to, double &factor);
