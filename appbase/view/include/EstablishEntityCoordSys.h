// Coordinate systems aligned with one entity, for a UCS aligned with an object or an input
// aligned with an entity.
#pragma once

#include "KtGeCoordinateSystem.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class KtDbEntity;
struct TavoSelectedEntInfo;

/// Fills cs with the system aligned with entity: its origin, X axis and Y axis in the world.
/// The rule is chosen by the entity's exact runtime class (a derived class does not match);
/// with info of a point pick (selection type 0), the rules of lines, arcs and circles also use
/// its first point, compared on screen in the active viewport. allowFallback lets a degenerate
/// entity answer the arbitrary-axis system of its normal. eNullEntityPointer for a null entity,
/// eNotImplementedYet (cs unchanged) for a class without a rule, else the rule's status:
/// eNotApplicable for a degenerate entity without fallback, eNullPtr without an active viewport
/// where one is needed, or the status of a failed point or vertex query.
PVAPPBASE_EXPORT Tavo::ErrorStatus estabEntityCoordinateSystem(KtGeCoordinateSystem &cs,
                                                               const KtDbEntity *entity,
                                                               const TavoSelectedEntInfo *info,
                                                               bool allowFallback);

/// The rules of estabEntityCoordinateSystem, one per entity kind; they are reached through its
/// table. Each takes (cs out, entity, has-pick, pick point in the world, allowFallback).
class PVAPPBASE_EXPORT EstablishEntityCoordSys
{
public:
    EstablishEntityCoordSys() = delete;

    using Rule = Tavo::ErrorStatus (*)(KtGeCoordinateSystem &, const KtDbEntity *, bool,
                                       const KtGePoint3d &, bool);

    /// The rule for the exact runtime class of entity, or null.
    static Rule ruleFor(const KtDbEntity *entity);

    static Tavo::ErrorStatus lineEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                       bool hasPick, const KtGePoint3d &pick, bool allowFallback);
    static Tavo::ErrorStatus pointEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                        bool hasPick, const KtGePoint3d &pick, bool allowFallback);
    static Tavo::ErrorStatus arcEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                      bool hasPick, const KtGePoint3d &pick, bool allowFallback);
    static Tavo::ErrorStatus circleEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                         bool hasPick, const KtGePoint3d &pick, bool allowFallback);
    static Tavo::ErrorStatus textEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                       bool hasPick, const KtGePoint3d &pick, bool allowFallback);
    /// eNotImplementedYet, cs unchanged: a shape entity answers no position, rotation or normal.
    static Tavo::ErrorStatus shapeEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                        bool hasPick, const KtGePoint3d &pick, bool allowFallback);
    static Tavo::ErrorStatus blockreferenceEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                                 bool hasPick, const KtGePoint3d &pick,
                                                 bool allowFallback);
    static Tavo::ErrorStatus solidEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                        bool hasPick, const KtGePoint3d &pick, bool allowFallback);
    static Tavo::ErrorStatus traceEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                        bool hasPick, const KtGePoint3d &pick, bool allowFallback);
    static Tavo::ErrorStatus faceEcsCB(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                       bool hasPick, const KtGePoint3d &pick, bool allowFallback);
};
