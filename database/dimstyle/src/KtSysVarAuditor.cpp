// The report and store of the variable auditors and their colour and reference checks.

#include "KtSysVarAuditor.h"

#include "KtCmColor.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbMlineStyle.h"
#include "KtDbObject.h"
#include "KtDbProxyObject.h"
#include "KtDbSymbolTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTableRecord.h"
#include "TavoErrorStatusText.h"

#include <cstdarg>
#include <cwchar>

// Turns a failed check of one audited variable into a printed, counted finding and, when the audit
// fixes, into a replacement value. The context resolves the owner and item texts once, and its
// reporting methods work through the shared audit info, which they use without a null test. The id
// checks accept a value once the tests pass; otherwise most go to fixError with a short error text
// and the name of the replacement, some first placing a default id in defaultValue. beginStore and
// endStore bracket a write to the owner, in that order.
KtSysVarAuditContext::KtSysVarAuditContext(const wchar_t *name, KtDbAuditInfo *info,
                                           const KtDbObject *object)
    : owner(object), auditInfo(info)
{
    // An object variable is listed by its bare name under the owner's name. Without an owner the
    // variable counts as part of the header, so the name CLAYER becomes: System Variable "CLAYER".
    // A null name is taken as empty text, so it never reaches the formatter.
    if (owner) {
        ownerName = ktdbGetObjectHName(owner);
        itemName.format(L"%ls", name ? name : L"");
    } else {
        ownerName = L"Database header";
        itemName.format(L"System Variable \"%ls\"", name ? name : L"");
    }
}

// Counts one error, prints it, and returns whether the audit is fixing, so the caller can go
// straight from the report to the decision to store.
bool KtSysVarAuditContext::report(const KtString &error, const KtString &fix) const
{
    auditInfo->errorsFound(1);
    print(error, fix);
    return fixing();
}

void KtSysVarAuditContext::print(const KtString &error, const KtString &fix) const
{
    auditInfo->printError(ownerName.kwszPtr(), itemName.kwszPtr(), error.kwszPtr(), fix.kwszPtr());
}

bool KtSysVarAuditContext::fixing() const
{
    return auditInfo->fixErrors();
}

// Returns true when the owner may be written. There is nothing to upgrade for a header variable or
// for an owner already open for write; on false the value must not be stored.
bool KtSysVarAuditContext::beginStore()
{
    if (!owner || owner->isWriteEnabled())
        return true;
    // The audit holds the owner open for read; the fix needs it for write only for the store.
    if (const_cast<KtDbObject *>(owner)->upgradeOpen() != Tavo::eOk)
        return false;
    // Set only when the upgrade was made here, so that endStore does not downgrade an owner that
    // somebody else had opened for write.
    m_upgraded = true;
    return true;
}

void KtSysVarAuditContext::endStore()
{
    // Without an upgrade by beginStore this does nothing, and since the flag is cleared below, a
    // second call is harmless.
    if (!m_upgraded)
        return;
    (void)const_cast<KtDbObject *>(owner)->downgradeOpen();
    m_upgraded = false;
}

KtString KtSysVarAuditContext::formatted(const wchar_t *format, ...)
{
    // The library's own formatter writes %g as %f; the reports follow the C rules.
    wchar_t buffer[128] = {};
    va_list args;
    va_start(args, format);
    // The buffer takes 127 characters and the terminator. Unlike the narrow snprintf, vswprintf
    // returns a negative number when the text does not fit, so a text that is too long comes out
    // empty, not cut short.
    const int n = std::vswprintf(buffer, 128, format, args);
    va_end(args);
    return KtString(n < 0 ? L"" : buffer);
}

// ktdbAuditColor works on the target itself and also receives the audit info. On failure the line
// is printed with empty error and fix texts through print, not report, so no error is counted at
// this point; the status then depends only on whether the audit is fixing.
template <> Tavo::ErrorStatus KtSysVarAuditor<KtCmColor>::ValidateColor()
{
    if (ktdbAuditColor(*target, auditInfo))
        return Tavo::eOk;
    print(KtString(), KtString());
    return fixing() ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed;
}

namespace {

// Whether the id opens for read as an object of cls (closed again at once); a null id or a null
// class never does.
bool ktSysVarOpensAs(const KtDbObjectId &id, const KtRxClass *cls)
{
    if (id.isNull() || !cls)
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, cls) != Tavo::eOk)
        return false;
    (void)object->close();
    return true;
}

// The auditor's own database comes first, then the one the id belongs to. The result can still be
// null, so callers test it before use.
KtDbDatabase *ktSysVarDatabaseOf(KtDbDatabase *database, const KtDbObjectId &id)
{
    return database ? database : id.database();
}

// The record of that name in the table, or null.
KtDbObjectId ktSysVarRecordNamed(KtDbDatabase *db,
                                 Tavo::ErrorStatus (KtDbDatabase::*opener)(KtDbSymbolTable *&,
                                                                           KtDb::OpenMode) const,
                                 const wchar_t *name)
{
    // The member pointer selects which symbol table is opened, so one lookup serves both dimension
    // styles and text styles.
    KtDbObjectId id;
    KtDbSymbolTable *table = nullptr;
    if (!db || (db->*opener)(table, KtDb::kForRead) != Tavo::eOk)
        return id;
    // Resetting the id keeps the promise of a null result whatever a failed getAt left in it.
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

// The description of a status for a report: the unknown-error text beyond the table.
const wchar_t *ktSysVarStatusDescription(Tavo::ErrorStatus status)
{
    const int code = static_cast<int>(status);
    // Valid codes run from 0 to kTavoErrorDescCount - 1, and an entry inside that range may itself
    // be null; both cases get the unknown-error text.
    if (code < 0 || code >= kTavoErrorDescCount || !gTavoErrorDesc[code])
        return gUnknownErrorStatus;
    return gTavoErrorDesc[code];
}

// A style reference kept in a dictionary of styles: null passes; otherwise the id must be valid,
// in the dictionary when a database is known, and open as the class of that name. A class that
// is not loaded cannot be told apart, so then any object the dictionary holds passes.
bool ktSysVarInStyleDictionary(KtDbDatabase *db, const KtDbObjectId &id,
                               KtDbObjectId (KtDbDatabase::*dictionaryOf)() const,
                               const wchar_t *className)
{
    if (id.isNull())
        return true;
    if (!id.isValid())
        return false;
    if (db) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, (db->*dictionaryOf)(), KtDb::kForRead,
                               KtDbDictionary::desc())
            != Tavo::eOk)
            return false;
        // The answer is kept in a local so that the dictionary is closed on both outcomes before
        // the function returns.
        const bool held = KtDbDictionary::cast(object)->has(id);
        (void)object->close();
        if (!held)
            return false;
    }
    const KtRxClass *cls = ktdbRuntimeClassNamed(className);
    if (ktSysVarOpensAs(id, cls ? cls : KtDbObject::desc()))
        return true;
    // A style whose class the program cannot make yet is kept as a placeholder of that class:
    // it is still the drawing's style, not a stray reference.
    KtDbObject *object = nullptr;
    // This open asks for no class, because the one above has already failed for the wanted class.
    // An object that is not a proxy gives a null original name and is refused.
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    const KtDbProxyObject *proxy = KtDbProxyObject::cast(object);
    const wchar_t *original = proxy ? proxy->originalClassName() : nullptr;
    // The name is compared before the close, while the proxy that supplied the pointer is still
    // open.
    const bool kept = original && wcscasecmp(original, className) == 0;
    (void)object->close();
    return kept;
}

} // namespace

template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateLayer()
{
    // A null layer fails here, because ktSysVarOpensAs refuses a null id.
    if (KtSysVarValidator<KtDbHardPointerId>::ValidateLayer() == Tavo::eOk
        && ktSysVarOpensAs(value, KtDbLayerTableRecord::desc()))
        return Tavo::eOk;
    // The replacement is looked up only when fixing; an audit that only reports leaves
    // defaultValue alone.
    if (fixing())
        if (KtDbDatabase *db = ktSysVarDatabaseOf(database, value))
            defaultValue = db->layerZero();
    return fixError(KtString(L"Invalid"), KtString(L"0"));
}

template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateDimStyle()
{
    if (KtSysVarValidator<KtDbHardPointerId>::ValidateDimStyle() == Tavo::eOk
        && ktSysVarOpensAs(value, KtDbDimStyleTableRecord::desc()))
        return Tavo::eOk;
    // The fix names the standard style of the drawing's measurement system and stores that one;
    // a metric drawing without "ISO-25" falls back to "Standard".
    KtDbDatabase *db = ktSysVarDatabaseOf(database, value);
    // With no database known, the English name is used for the report.
    const wchar_t *name = ktdbDimStyleStandardName(db ? db->measurement() : KtDb::kEnglish);
    if (fixing() && db) {
        KtDbObjectId standard = ktSysVarRecordNamed(db, &KtDbDatabase::getDimStyleTable, name);
        if (standard.isNull())
            standard = ktSysVarRecordNamed(db, &KtDbDatabase::getDimStyleTable, L"Standard");
        defaultValue = standard;
    }
    return fixError(KtString(L"Invalid"), KtString(name));
}

// Gathers an error text in steps: a failed open gives the status description, a shape file or a
// style outside the table gives its own wording. An empty text at the end means there is nothing
// to report.
template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateTextStyle()
{
    KtString error;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus last =
            ktdbOpenKtDbObject(object, value, KtDb::kForRead, KtDbTextStyleTableRecord::desc());
    if (last == Tavo::eOk) {
        if (KtDbTextStyleTableRecord::cast(object)->isShapeFile())
            error = L"Is Shape file";
        (void)object->close();
        // Runs after the record is closed, and its table error replaces a shape file text set just
        // before.
        last = KtSysVarValidator<KtDbHardPointerId>::ValidateTextStyle(false);
        if (last == Tavo::eInvalidSymbolTableName || last == Tavo::eInvalidTextStyle)
            error = L"Is not in table";
    }
    if (last != Tavo::eOk && error.isEmpty())
        error = ktSysVarStatusDescription(last);
    // The test is on the text, not on the status: a shape file can leave the status at eOk and
    // must still go on to the fix.
    if (error.isEmpty())
        return last;
    if (fixing())
        if (KtDbDatabase *db = ktSysVarDatabaseOf(database, value))
            defaultValue = ktSysVarRecordNamed(db, &KtDbDatabase::getTextStyleTable, L"Standard");
    return fixError(error, KtString(L"Standard"));
}

template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateLinetype(bool allowNull)
{
    // Null is settled here; with allowNull false, a null id fails the open test below and is
    // replaced by ByLayer.
    if (value.isNull() && allowNull)
        return Tavo::eOk;
    if (KtSysVarValidator<KtDbHardPointerId>::ValidateLinetype(allowNull) == Tavo::eOk
        && ktSysVarOpensAs(value, KtDbLinetypeTableRecord::desc()))
        return Tavo::eOk;
    if (fixing())
        if (KtDbDatabase *db = ktSysVarDatabaseOf(database, value))
            defaultValue = db->byLayerLinetype();
    return fixError(KtString(L"Invalid"), KtString(L"ByLayer"));
}

template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateUcsRec()
{
    // Null means no UCS and is accepted explicitly, since ktSysVarOpensAs would refuse it.
    if (KtSysVarValidator<KtDbHardPointerId>::ValidateUcsRec() == Tavo::eOk
        && (value.isNull() || ktSysVarOpensAs(value, KtDbUCSTableRecord::desc())))
        return Tavo::eOk;
    return fixError(KtString(L"Invalid"), KtString(L"Set to Null"));
}

// The same rule as for the hard pointer, for variables that hold a plain object id.
template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbObjectId>::ValidateUcsRec()
{
    if (KtSysVarValidator<KtDbObjectId>::ValidateUcsRec() == Tavo::eOk
        && (value.isNull() || ktSysVarOpensAs(value, KtDbUCSTableRecord::desc())))
        return Tavo::eOk;
    return fixError(KtString(L"Invalid"), KtString(L"Set to Null"));
}

// A null block is valid; any other id must open as a block table record.
template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateDimBlock()
{
    if (KtSysVarValidator<KtDbHardPointerId>::ValidateDimBlock() == Tavo::eOk
        && (value.isNull() || ktSysVarOpensAs(value, KtDbBlockTableRecord::desc())))
        return Tavo::eOk;
    return fixError(KtString(L"Invalid"), KtString(L"Set to Null"));
}

// Does the dictionary test itself, recording the reason in status: an invalid id, a dictionary
// that does not open, or a style the dictionary does not hold. A null value skips these tests but
// fails the final open, so it is replaced too.
template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateMLStyle()
{
    KtDbDatabase *db = ktSysVarDatabaseOf(database, value);
    bool bad = false;
    if (!value.isNull() && !value.isValid()) {
        bad = true;
        status = Tavo::eInvalidSymbolTableName;
    } else if (!value.isNull() && db) {
        KtDbObject *object = nullptr;
        const Tavo::ErrorStatus opened = ktdbOpenKtDbObject(object, db->mLStyleDictionaryId(),
                                                            KtDb::kForRead, KtDbDictionary::desc());
        if (opened != Tavo::eOk) {
            bad = true;
            status = opened;
        } else {
            if (!KtDbDictionary::cast(object)->has(value)) {
                bad = true;
                status = Tavo::eInvalidSymbolTableName;
            }
            (void)object->close();
        }
    }
    if (!bad && ktSysVarOpensAs(value, KtDbMlineStyle::desc()))
        return Tavo::eOk;

    KtDbObject *object = nullptr;
    if (fixing() && db
        && ktdbOpenKtDbObject(object, db->mLStyleDictionaryId(), KtDb::kForRead,
                              KtDbDictionary::desc())
                   == Tavo::eOk) {
        auto *dictionary = KtDbDictionary::cast(object);
        KtDbObjectId standard;
        // The dictionary is open for read and is upgraded only when "Standard" is missing and has
        // to be added.
        if (dictionary->getAt(L"Standard", standard) != Tavo::eOk
            && dictionary->upgradeOpen() == Tavo::eOk) {
            KtDbMlineStyle *style = ktdbNewStandardMlineStyle(db);
            // On success the dictionary owns the new style, which is still open and must be
            // closed. On failure it belongs to nobody else and must be deleted.
            if (dictionary->setAt(L"Standard", style, standard) == Tavo::eOk)
                (void)style->close();
            else
                delete style;
        }
        (void)dictionary->close();
        defaultValue = standard;
    }
    return fixError(KtString(L"Invalid"), KtString(L"Standard"));
}

// The class name serves twice: to find the runtime class and to recognise a placeholder of that
// class. Null passes.
template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateMaterial()
{
    if (ktSysVarInStyleDictionary(ktSysVarDatabaseOf(database, value), value,
                                  &KtDbDatabase::materialDictionaryId, L"AcDbMaterial"))
        return Tavo::eOk;
    return fixError(KtString(L"Invalid"), KtString(L"Set to Null"));
}

template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbObjectId>::ValidateTableStyle()
{
    if (ktSysVarInStyleDictionary(ktSysVarDatabaseOf(database, value), value,
                                  &KtDbDatabase::tableStyleDictionaryId, L"AcDbTableStyle"))
        return Tavo::eOk;
    return fixError(KtString(L"Invalid"), KtString(L"Set to Null"));
}

template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbObjectId>::ValidateMLeaderStyle()
{
    if (ktSysVarInStyleDictionary(ktSysVarDatabaseOf(database, value), value,
                                  &KtDbDatabase::mleaderStyleDictionaryId, L"AcDbMLeaderStyle"))
        return Tavo::eOk;
    return fixError(KtString(L"Invalid"), KtString(L"Set to Null"));
}

template <> Tavo::ErrorStatus KtSysVarAuditor<KtDbObjectId>::ValidateVisualStyle()
{
    if (ktSysVarInStyleDictionary(ktSysVarDatabaseOf(database, value), value,
                                  &KtDbDatabase::visualStyleDictionaryId, L"AcDbVisualStyle"))
        return Tavo::eOk;
    return fixError(KtString(L"Invalid"), KtString(L"Set to Null"));
}
