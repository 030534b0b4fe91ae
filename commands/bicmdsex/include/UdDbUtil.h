// Database and geometry helpers for the commands that work on drawing entities.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"
#include "TavoErrorStatus.h"

#include <cstddef>

class ITavoBuildInCommandContext;
class KtDbBlockReference;
class KtDbCurve;
class KtDbDatabase;
class KtDbEntity;
class KtGeCurve3d;
class KtGsView;
class UdGsDrawingSurface;

/// Static helpers only: the class has no instances and keeps no state between calls.
class PVBICMDSEX_API_CXX UdDbUtil
{
public:
    UdDbUtil() = delete;

    /// Adds entity to a block of db (null: the current document's database): ownerId when it
    /// is bound and not null, else paper space when CVPORT is 1 and TILEMODE is 0, else model
    /// space; the new id also joins the work set of an open reference edit. An entity that is
    /// already resident keeps its id. kNull on failure, and the entity stays the caller's.
    /// The variable and document services are those of context (the process-wide ones when
    /// null).
    static KtDbObjectId udCommitToDB(KtDbEntity *&entity, KtDbDatabase *db,
                                     const KtDbObjectId &ownerId,
                                     ITavoBuildInCommandContext *context = nullptr);
    /// The same with no owner: the block follows CVPORT and TILEMODE.
    static KtDbObjectId udCommitToDB(KtDbEntity *&entity, KtDbDatabase *db,
                                     ITavoBuildInCommandContext *context = nullptr);

    /// Moves the centre of the curve's box to the origin, then scales so that the box diagonal
    /// becomes 10 (scale 1 for a box without size). A ray or unbounded line stands in as a
    /// piece of length 10.
    static KtGeMatrix3d normalizationMatrix(const KtGeCurve3d &curve);
    /// One matrix for both curves, from the union of their boxes.
    static KtGeMatrix3d normalizationMatrix(const KtGeCurve3d &first, const KtGeCurve3d &second);
    /// The same for curve entities; a null curve gives the identity.
    static KtGeMatrix3d normalizationMatrix(const KtDbCurve *const &curve);
    static KtGeMatrix3d normalizationMatrix(const KtDbCurve *const &first,
                                            const KtDbCurve *const &second);

    /// Fills target (exactly a lightweight polyline, open for write or not resident) from
    /// source (exactly a 2D polyline): vertices, bulges, widths, vertex identifiers, the
    /// source's properties and its own extended data. eInvalidInput for other classes;
    /// eNotApplicable when a vertex carries extended data and allowVertexXData is false. The
    /// target is untouched on failure.
    static Tavo::ErrorStatus lwPlineFrom2DPline(KtDbCurve *&target, const KtDbCurve *source,
                                                bool allowVertexXData);

    /// Appends, once each, the parameters at which a lightweight or 3D polyline passes through
    /// point; the array is never cleared. eInvalidInput for other classes, for a polyline
    /// without segments and for a point on none of its segments.
    static Tavo::ErrorStatus getParamsAtPoint(const KtDbCurve *curve, const KtGePoint3d &point,
                                              KtArray<double> &params);

    /// The transform from view's device space to that of the surface's active view; the
    /// identity when either is null.
    static KtGeMatrix3d getSpecifiedViewToActiveViewTransformMatrix(KtGsView *view,
                                                                    UdGsDrawingSurface *surface);

    /// The curve piece of the exploded reference nearest to point: a new entity outside any
    /// database, the caller's; null when no curve piece lies within 1e10.
    static KtDbEntity *getSelectedEntityFromTheBlock(KtDbBlockReference *reference,
                                                     const KtGePoint3d &point);

    /// Copies the name of the symbol-table record id into buffer (size characters, terminator
    /// included), cut to size - 1 characters. false, with the buffer untouched, when the id is
    /// no record, the record has no name, or there is no room.
    static bool getSymbolTableRecordName(const KtDbObjectId &id, wchar_t *buffer, std::size_t size);

    /// KtDbUtil::asKtGeCurve.
    static KtGeCurve3d *asUdGeCurve(const KtDbEntity *entity, bool extend, bool exactClass);
    /// KtDbUtil::asDbCurve.
    static KtDbEntity *asDbCurve(const KtGeCurve3d *curve);
};
