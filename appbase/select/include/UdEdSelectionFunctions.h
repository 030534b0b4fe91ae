// The selection functions of the internal interface layer: a mode-string selection whose
// result becomes the active selection set and comes back as a facade or a selection-set name.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"

#include <cstdint>
#include <map>

class KtApDocument;
class KtDbDatabase;
class UdEdSelectionSet;
struct SubentityData;
struct resbuf;

/// Selects by mode (null: none), the point arguments of the mode and filter (null: none) into
/// output, a new facade on database that the caller owns. Entities on locked layers are left out
/// unless takeLocked, those on layers that are off unless takeOff. The result becomes the
/// active selection set, or is merged into it with merge. ":R" or ":r" at the start of mode
/// asks for the locked entities as well; elsewhere in mode it is cut out and takeLocked still
/// decides. RTNORM, or RTERROR with output null and the active set unchanged
/// for a null database and for every failure of the selection. unused, subentities, idMap and
/// longTransactionCheck are not read.
PVAPPBASE_EXPORT int orelSelectEntities(const wchar_t *mode, const void *firstPoint,
                                        const double *secondPoint, const resbuf *filter,
                                        KtDbDatabase *database, UdEdSelectionSet *&output,
                                        bool takeOff, bool takeLocked, bool unused, bool merge,
                                        const PvVector<SubentityData> *subentities,
                                        const std::map<KtDbObjectId, KtDbObjectId> *idMap,
                                        bool longTransactionCheck, bool unused2);

/// orelSelectEntities on the working database; the result becomes a new named selection set
/// whose name goes to name (the caller frees it). RTNORM (name untouched when nothing was
/// named), or the failure of orelSelectEntities; RTERROR for a null name, without selecting,
/// and for an exception on the way.
PVAPPBASE_EXPORT int udedSSGet(const wchar_t *mode, const void *firstPoint,
                               const double *secondPoint, const resbuf *filter,
                               std::int64_t name[2], bool takeOff, bool takeLocked, bool merge,
                               bool longTransactionCheck);

/// A selection after prompt (null or empty: the selection prompt), or, with ":U" or ":V" in
/// mode and no prompt, the pickfirst set, into output (owned by the caller). With unhighlight
/// the result is unhighlighted (unhighlighted, when given, tells whether it was). With
/// removeProxies proxy entities are dropped from the result. RTNORM; RTERROR when the selection
/// failed, when the pickfirst set is empty (output null) or when PICKFIRST lets nothing through
/// (output then holds an empty facade).
PVAPPBASE_EXPORT int udedSSGet(const wchar_t *prompt, const wchar_t *mode, const void *firstPoint,
                               const double *secondPoint, const resbuf *filter,
                               UdEdSelectionSet *&output, bool takeOff, bool takeLocked, bool merge,
                               bool removeProxies, bool *unhighlighted, bool unused,
                               bool unhighlight, bool longTransactionCheck);

/// The list of the last erased entities of document, kept in its data; null for a null
/// document, one of another class or one without a context.
PVAPPBASE_EXPORT KtArray<KtDbObjectId> *tavoLastErasedEntityList(KtApDocument *document);
