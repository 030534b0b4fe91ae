// The exclusion rules of a selection request, and the check that runs them on one entity.
#pragma once

#include "PvAppBaseExport.h"

class KtDbEntity;
class KtDbObjectId;
class TavoEntExcludeContext;
struct resbuf;

/// The exclusion rules as static functions. A rule takes the open entity and the request's
/// context and answers true to keep the entity.
class PVAPPBASE_EXPORT TavoEntExcludeHandler
{
public:
    /// Whether the entity id is excluded: a null id or one that does not open is; otherwise the
    /// rules of the context's active chain run in order and the first that excludes counts it
    /// and ends the check. The entity is closed again.
    static bool doCheckExcludeEnt(const KtDbObjectId &id, TavoEntExcludeContext &context);

    // The rules, by bit.
    /// 0x1: keeps an entity whose layer does not open or is not locked.
    static bool _excludeLayerLocked(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x2: keeps an entity that passes the context's filter list; without one, none.
    static bool _excludeApplyFilter(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x4: keeps what is not a block reference, or references a block that opens and neither
    /// is nor depends on an external reference.
    static bool _excludeExtRef(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x8: keeps what is not a multiple insert.
    static bool _excludeMinsertBlk(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x10: keeps the classes that can be exploded.
    static bool _excludeExplodable(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x20: keeps block references only.
    static bool _excludeNoXclip(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x40: keeps what can be an edge or trim boundary (block references, multiple inserts
    /// and attributes only for a single pick, a crossing or a fence).
    static bool _excludeEdgeTrim(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x80: keeps every entity.
    static bool _excludeNoViewport(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x100: excludes the overall viewport (number 1) of a layout.
    static bool _excludePspacevport(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x200: keeps an entity of the current space, and every entity while the current space
    /// cannot be determined.
    static bool _excludeNoSpace(KtDbEntity *entity, TavoEntExcludeContext &context);
    /// 0x400: keeps an entity that is not taken out into a long transaction.
    static bool _excludeNoInLongTrans(KtDbEntity *entity, TavoEntExcludeContext &context);

    // Filter lists
    /// Whether the open entity passes the filter list: every group holds, or, from the list's
    /// first -4 group on, the expression of relational tests and logical groups is true. A null
    /// list passes; a null entity does not.
    static bool applyFilter(KtDbEntity *entity, const resbuf *filter);
};
