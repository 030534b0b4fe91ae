#pragma once

// Not public: what the object model asks of fields and field lists, installed by the fields
// module.

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <map>

class KtDbDatabase;
class KtDbField;
class KtDbImpObject;
class KtDbObject;
class KtRxDictionary;

/// The non-resident field cache: for an object without id, the in-memory dictionary that stands
/// for its extension dictionary (its "ACAD_FIELD" entry holds the field dictionary). Entries are
/// not owned; nothing in this library adds any, so lookups of objects without id find nothing.
using KtDbNonResidentFieldCache = std::map<const KtDbImpObject *, KtRxDictionary *>;
extern PVDATABASE_EXPORT KtDbNonResidentFieldCache g_XDictIdNDBROCache;

/// The field operations that an object's field members use. Until the fields module installs
/// them, an object is never a field, and setField and removeField answer eNotImplementedYet.
struct PVDATABASE_EXPORT KtDbFieldHooks
{
    /// The field as a database object.
    KtDbObject *(*fieldObject)(KtDbField *field) = nullptr;
    /// Whether the object is a field, which keeps its child fields in its own list.
    bool (*isField)(const KtDbObject *object) = nullptr;
    /// Adds the field and its children to db, which gives them ids.
    Tavo::ErrorStatus (*postInDatabase)(KtDbField *field, KtDbDatabase *db) = nullptr;
    /// Appends childId to the child list of the field open for write.
    void (*appendChild)(KtDbObject *field, KtDbObjectId childId) = nullptr;
    /// Removes the first entry childId from the child list; false when it is not there.
    bool (*removeChild)(KtDbObject *field, KtDbObjectId childId) = nullptr;
    /// A new, empty field list of a database.
    KtDbObject *(*newFieldList)() = nullptr;
    /// Adds fieldId to (or removes it from) the field list open for write.
    Tavo::ErrorStatus (*listAdd)(KtDbObject *list, KtDbObjectId fieldId) = nullptr;
    Tavo::ErrorStatus (*listRemove)(KtDbObject *list, KtDbObjectId fieldId) = nullptr;
    /// The field's code in the form flags asks for, as a new buffer freed with ktutDelBuffer;
    /// null when it has none.
    wchar_t *(*fieldCode)(const KtDbObject *field, int flags) = nullptr;
    /// The field's code as it is stored, child and object placeholders kept, as a new buffer
    /// freed with ktutDelBuffer; null when it has none. A copy of a text field needs this form:
    /// every other form replaces the placeholders of its children.
    wchar_t *(*storedCode)(const KtDbObject *field) = nullptr;
    /// The evaluation option of the field (0 to 63), and setting it on a field open for write
    /// (eNotApplicable above 63).
    int (*evaluationOption)(const KtDbObject *field) = nullptr;
    Tavo::ErrorStatus (*setEvaluationOption)(KtDbObject *field, int option) = nullptr;
    /// Whether the field shows text (its code is replaced by its value in the owner's text).
    bool (*isTextField)(const KtDbObject *field) = nullptr;
    /// A new field outside any database.
    KtDbObject *(*newField)() = nullptr;
    /// The number of child fields of the field, and the id of one of them.
    int (*childCount)(const KtDbObject *field) = nullptr;
    KtDbObjectId (*childAt)(const KtDbObject *field, int index) = nullptr;
    /// Gives the field open for write its code in the form flags names and the children (new
    /// fields, which the field takes into its database).
    Tavo::ErrorStatus (*setFieldCode)(KtDbObject *field, const wchar_t *code, int flags,
                                      KtDbObject *const *children, int count) = nullptr;

    /// The code of field in the form flags names; empty when it has none or no field code
    /// reader is installed.
    static KtString codeOf(const KtDbObject *field, int flags);

    /// The installed operations; all null until installed.
    static const KtDbFieldHooks &current();
    /// Installs hooks (null takes them away); answers the former ones.
    static KtDbFieldHooks install(const KtDbFieldHooks *hooks);
};
