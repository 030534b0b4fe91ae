// Not public: for the libraries of this tree and tests that link PvDatabasePrivate.
// What the header setters ask of the dimension and application layers that are not part of the
// database library; each hook is null until that layer (or a test) installs it.
#pragma once

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

struct KtDbHeaderHooks
{
    /// The block of the arrowhead named name in db, made when it is a built-in arrowhead that the
    /// drawing lacks: eOk with id set, or the status of the failed lookup. Null hook: arrowheads
    /// are not resolved by name (eNotImplementedYet).
    Tavo::ErrorStatus (*getArrowId)(KtDbDatabase *db, const wchar_t *name,
                                    KtDbObjectId &id) = nullptr;
};

/// The process-wide hooks; one thread at a time installs them.
PVDATABASE_EXPORT KtDbHeaderHooks &ktdbHeaderHooks();
