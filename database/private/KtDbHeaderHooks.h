// Not public: for the libraries of this tree and tests that link PvDatabasePrivate.
// What the header setters may ask of the layers above the database library; a null hook leaves
// the answer to the database itself.
#pragma once

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

struct KtDbHeaderHooks
{
    /// The block of the arrowhead named name in db, made when it is a built-in arrowhead that the
    /// drawing lacks: eOk with id set, or the status of the failed lookup. Null hook: the
    /// dimension styles' own lookup (KtDmUtil::getArrowId) answers.
    Tavo::ErrorStatus (*getArrowId)(KtDbDatabase *db, const wchar_t *name,
                                    KtDbObjectId &id) = nullptr;
};

/// The process-wide hooks; one thread at a time installs them.
PVDATABASE_EXPORT KtDbHeaderHooks &ktdbHeaderHooks();
