#pragma once

// Validators of variable values: the membership checks that id setters run before they store.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// The data of one variable under test; the id types add their membership checks. The name is
/// kept, not copied; a null database makes the checks use the id's own.
template <class T> class KtSysVarValidator
{
public:
    KtSysVarValidator(KtDbDatabase *db, const wchar_t *name, const T &current)
        : varName(name), database(db), value(current)
    {}

    const wchar_t *varName;
    KtDbDatabase *database;
    Tavo::ErrorStatus status = Tavo::eOk;
    T value;
};

/// Checks that an id names a record of the right symbol table. A check answers eOk or the code
/// it stored in status; a null id passes every check. An id that is valid but missing from its
/// table stores eInvalidSymbolTableName; a table that does not open stores the open's status.
template <> class PVDATABASE_EXPORT KtSysVarValidator<KtDbHardPointerId>
{
public:
    KtSysVarValidator(KtDbDatabase *db, const wchar_t *name, const KtDbHardPointerId &id)
        : varName(name), database(db), value(id)
    {}

    /// eInvalidLayer for an id that is not valid; else the layer table's answer.
    Tavo::ErrorStatus ValidateLayer();
    /// eInvalidDimStyle for an id that is not valid; else the dimension style table's answer.
    Tavo::ErrorStatus ValidateDimStyle();
    /// eInvalidSymbolTableName for an id that is not valid; else the UCS table's answer.
    Tavo::ErrorStatus ValidateUcsRec();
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
};

/// The UCS membership check of a soft id variable; see KtSysVarValidator<KtDbHardPointerId>.
template <> class PVDATABASE_EXPORT KtSysVarValidator<KtDbObjectId>
{
public:
    KtSysVarValidator(KtDbDatabase *db, const wchar_t *name, const KtDbObjectId &id)
        : varName(name), database(db), value(id)
    {}

    /// eInvalidSymbolTableName for an id that is not valid; else the UCS table's answer.
    Tavo::ErrorStatus ValidateUcsRec();

    const wchar_t *varName;
    KtDbDatabase *database;
    Tavo::ErrorStatus status = Tavo::eOk;
    KtDbObjectId value;
};
