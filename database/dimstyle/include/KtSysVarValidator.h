#pragma once

// Validators of variable values: the membership checks that id setters run before they store.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// The data of one variable under test; each value type adds its own checks.
template <class T> class KtSysVarValidator;

/// Checks that an id names a record of the right symbol table. A check answers eOk or the code
/// it stored in status; a null id passes every check.
template <> class PVDATABASE_EXPORT KtSysVarValidator<KtDbHardPointerId>
{
public:
    /// The name is kept, not copied; a null database makes the checks use the id's own.
    KtSysVarValidator(KtDbDatabase *db, const wchar_t *name, const KtDbHardPointerId &id)
        : varName(name), database(db), value(id)
    {}

    /// eInvalidBlockName for an id that is not valid; else the block table's answer.
    Tavo::ErrorStatus ValidateDimBlock();
    /// eInvalidTextStyle for an id that is not valid; else the text style table's answer. The
    /// flag does not change the outcome.
    Tavo::ErrorStatus ValidateTextStyle(bool flag);
    /// eUndefinedLineType for an id that is not valid; else the linetype table's answer. The flag
    /// does not change the outcome.
    Tavo::ErrorStatus ValidateLinetype(bool flag);

    const wchar_t *varName;
    KtDbDatabase *database;
    Tavo::ErrorStatus status = Tavo::eOk;
    KtDbHardPointerId value;

private:
    Tavo::ErrorStatus validateMember(Tavo::ErrorStatus invalidIdStatus);
};
