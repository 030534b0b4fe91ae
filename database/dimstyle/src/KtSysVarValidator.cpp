// The membership checks of object-id variables.

#include "KtSysVarValidator.h"

#include "KtDbDatabase.h"
#include "KtDbSymbolTable.h"

namespace {

using KtSysVarTableOpener = Tavo::ErrorStatus (KtDbDatabase::*)(KtDbSymbolTable *&,
                                                                KtDb::OpenMode) const;

// A null id passes untouched; an id that is not valid stores invalidIdStatus; otherwise the
// table of the database (the id's own when none is given) must hold it.
Tavo::ErrorStatus ktSysVarValidateMember(KtDbDatabase *database, const KtDbObjectId &id,
                                         Tavo::ErrorStatus &status, KtSysVarTableOpener opener,
                                         Tavo::ErrorStatus invalidIdStatus)
{
    if (id.isNull())
        return Tavo::eOk;
    // The caller's invalidIdStatus is used only here, so it tells of a bad id and never of a
    // missing one.
    if (!id.isValid()) {
        status = invalidIdStatus;
        return status;
    }
    // A given database wins over the id's own, so the lookup runs in the given database's table
    // even when the id belongs elsewhere.
    KtDbDatabase *db = database ? database : id.database();
    // With no database from either source there is no table to ask, and the id passes with status
    // left as it was.
    if (!db)
        return Tavo::eOk;
    KtDbSymbolTable *table = nullptr;
    // The opener is a pointer to a const member, so one routine serves each table. Its failure is
    // handed on as it is, not turned into invalidIdStatus.
    const Tavo::ErrorStatus opened = (db->*opener)(table, KtDb::kForRead);
    if (opened != Tavo::eOk) {
        status = opened;
        return status;
    }
    // A miss only records its status, so that the close below runs on both outcomes. A valid id
    // from another table thus gives ValidateLayer eInvalidSymbolTableName, not eInvalidLayer.
    if (!table->has(id))
        status = Tavo::eInvalidSymbolTableName;
    (void)table->close();
    // A found id writes nothing to status, so this returns the value held on entry.
    return status;
}

} // namespace

Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::ValidateLayer()
{
    return ktSysVarValidateMember(database, value, status, &KtDbDatabase::getLayerTable,
                                  Tavo::eInvalidLayer);
}

Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::ValidateDimStyle()
{
    return ktSysVarValidateMember(database, value, status, &KtDbDatabase::getDimStyleTable,
                                  Tavo::eInvalidDimStyle);
}

// An invalid id and an id missing from the table give the same status here, so a caller can't tell
// the two apart.
Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::ValidateUcsRec()
{
    return ktSysVarValidateMember(database, value, status, &KtDbDatabase::getUCSTable,
                                  Tavo::eInvalidSymbolTableName);
}

Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::ValidateDimBlock()
{
    return ktSysVarValidateMember(database, value, status, &KtDbDatabase::getBlockTable,
                                  Tavo::eInvalidBlockName);
}

Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::ValidateTextStyle(bool)
{
    return ktSysVarValidateMember(database, value, status, &KtDbDatabase::getTextStyleTable,
                                  Tavo::eInvalidTextStyle);
}

Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::ValidateLinetype(bool)
{
    return ktSysVarValidateMember(database, value, status, &KtDbDatabase::getLinetypeTable,
                                  Tavo::eUndefinedLineType);
}

Tavo::ErrorStatus KtSysVarValidator<KtDbObjectId>::ValidateUcsRec()
{
    return ktSysVarValidateMember(database, value, status, &KtDbDatabase::getUCSTable,
                                  Tavo::eInvalidSymbolTableName);
}
