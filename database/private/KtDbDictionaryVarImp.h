#pragma once

// Not public: the implementation of dictionary variables and the round trip of header variables
// that an older DWG format has no header field for.

#include "KtDb.h"
#include "KtDbImpObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDictionary;
class KtDbDictionaryVar;
class KtDbHeaderVar;
struct resbuf;

/// The schema number and the value text of one variable, and the static operations that move
/// header variables to and from the variable dictionary and the round-trip dictionary
/// "ACDBHEADERROUNDTRIPXREC".
class PVDATABASE_EXPORT KtDbDictionaryVarImp : public KtDbImpObject
{
public:
    explicit KtDbDictionaryVarImp(KtDbObject *facade);
    ~KtDbDictionaryVarImp() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    short schema() const { return m_schema; }

    void setSchema(short schema) { m_schema = schema; }

    const KtString &value() const { return m_value; }

    void setValue(const KtString &value) { m_value = value; }

    /// The variable dictionary of db open in mode; created (and open for write) when mode is
    /// for write, create is set and it is missing. eNullPtr for a null db, the open status of
    /// the named-objects dictionary, eKeyNotFound, eNotThatKindOfClass when the key holds
    /// another kind of object (nothing handed out), or the status of the store.
    static Tavo::ErrorStatus getVariableDictionary(KtDbDatabase *db, KtDbDictionary *&dict,
                                                   KtDb::OpenMode mode, bool create);
    /// The variable name of dict open in mode; created as above. eKeyNotFound,
    /// eNotThatKindOfClass for an entry of another class (nothing handed out), or the status of
    /// the store.
    static Tavo::ErrorStatus getDictVarFromDict(KtDbDictionary *dict, const wchar_t *name,
                                                KtDbDictionaryVar *&var, KtDb::OpenMode mode,
                                                bool create);

    // Before a save in an older format: the variables that format cannot hold go into the
    // round-trip dictionary (R14) or into dictionary variables (R2000, R2004).
    static Tavo::ErrorStatus updateSomeVarDictFromHeaderVarForR14(KtDbHeaderVar *header);
    static Tavo::ErrorStatus updateSomeVarDictFromHeaderVarForR15(KtDbHeaderVar *header);
    static Tavo::ErrorStatus updateSomeVarDictFromHeaderVarForR18(KtDbHeaderVar *header);

    // After a load of an older format: the stored values back into the header.
    static Tavo::ErrorStatus updateSomeHeaderVarFromDictionaryForR14(KtDbHeaderVar *header);
    static Tavo::ErrorStatus updateSomeHeaderVarFromDictionaryForR15(KtDbHeaderVar *header);
    static Tavo::ErrorStatus updateSomeHeaderVarFromDictionaryForR18(KtDbHeaderVar *header);
    /// The reader both of the above share; version 23 and below also read the R2000 set.
    static Tavo::ErrorStatus updateSomeHeaderVarFromDictionary(KtDbHeaderVar *header,
                                                               KtDb::KtDbDwgVersion version);
    /// The current annotation scale of the header from the variable CANNOSCALE, which files of
    /// every version and kind keep in the variable dictionary; a variable that names no scale
    /// of the drawing changes nothing.
    static Tavo::ErrorStatus updateCannoscaleFromDictionary(KtDbHeaderVar *header);
    /// Moves the xrecord "DWGPROPS" into the drawing properties of db.
    static Tavo::ErrorStatus resolveSummaryInfoForR15(KtDbDatabase *db);

    /// The arrowhead block named by the text of rb in db (found or made); a value of no text
    /// kind throws a PvErrorStatus carrying eInvalidResBuf.
    static KtDbObjectId _getArrowIdFromResBuf(const resbuf *rb, KtDbDatabase *db);

private:
    short m_schema = 0;
    KtString m_value;
};

// The entry points of the round trip for one database; without an implementation object each
// answers eOk and does nothing.
PVDATABASE_EXPORT Tavo::ErrorStatus HeaderRoundTripForR14(KtDbDatabase *db);
PVDATABASE_EXPORT Tavo::ErrorStatus HeaderRoundTripForR15(KtDbDatabase *db);
/// With the undo recording of db switched off around it.
PVDATABASE_EXPORT void HeaderForR18(KtDbDatabase *db);
PVDATABASE_EXPORT Tavo::ErrorStatus ResolveHeaderRoundTripForR14(KtDbDatabase *db);
PVDATABASE_EXPORT Tavo::ErrorStatus ResolveHeaderRoundTripForR15(KtDbDatabase *db);
PVDATABASE_EXPORT Tavo::ErrorStatus ResolveHeaderForR18(KtDbDatabase *db);
/// Takes the 2007 dimension variables back from "ACAD_2007HEADERVARS_RT" and removes that
/// entry from the named-objects dictionary.
PVDATABASE_EXPORT Tavo::ErrorStatus ResolveHeaderForR21(KtDbDatabase *db);
