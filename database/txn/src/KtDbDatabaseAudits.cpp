// The checks of a whole drawing that an audit runs before it walks the objects: the objects every
// drawing has, the header's DIMLFAC, the layouts with their blocks and the variable dictionary.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbFilesUtil.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMlineStyle.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

// The fix flag of a default-object check: the audit information's when there is one.
bool dbAuditFixing(const KtDbAuditInfo *info, bool fix)
{
    // The audit information wins over the caller's flag, so the true that audit() passes to
    // auditDefaultObjects has no effect on a report-only run. The checks below call this again on
    // a flag already settled, which changes nothing; it lets them be called one by one as well.
    return info ? info->fixErrors() : fix;
}

// One finding of a default-object check, counted and printed when there is audit information.
// The line starts with object when given, else with name.
void dbAuditFound(KtDbAuditInfo *info, const KtDbObject *object, const wchar_t *name,
                  const wchar_t *value)
{
    // Without audit information nothing is counted or printed, yet the caller goes on and may
    // still repair: that is a silent repair, ruled by its own fix flag.
    if (!info)
        return;
    // Findings of the default-object checks go straight to the audit information. The checks that
    // take a counter must not use this function, or their findings would be counted twice.
    info->errorsFound(1);
    if (object)
        info->printError(object, value, L"", L"Created");
    else
        info->printError(name, value, L"", L"Created");
}

// Called after a repair has been stored, so a repair that fails stays counted as found but not as
// fixed.
void dbAuditFixed(KtDbAuditInfo *info)
{
    if (info)
        info->errorsFixed(1);
}

// A header reference that names nothing usable.
bool dbAuditUnusable(const KtDbObjectId &id)
{
    // An id that is not null can still name an erased object, so testing isNull() alone would keep
    // such a reference.
    return id.isNull() || id.isErased();
}

// A name of the symbol services, the given text without them.
const wchar_t *dbAuditName(const wchar_t *(KtDbSymbolUtilities::Services::*name)() const,
                           const wchar_t *fallback)
{
    // The name is picked by a pointer to member function, so one helper serves several names. An
    // empty text falls back just as a missing service does, since the result is used to look up
    // and name records.
    const KtDbSymbolUtilities::Services *names = ktdbGetSymbolSvc();
    const wchar_t *text = names ? (names->*name)() : nullptr;
    return text && *text ? text : fallback;
}

// The three style dictionaries of the named-object dictionary and what differs between them.
struct DbAuditStyles
{
    // Serves both as the entry's name in the named-object dictionary and as the word put into the
    // "dictionary missing" message.
    const wchar_t *key;
    const wchar_t *standardMissing;
    KtDbHardPointerId (KtDbHeaderVar::*dictionary)() const;
    // A plain function pointer, filled with lambdas that capture nothing, so that header setters
    // of different form fit the same field.
    void (*setDictionary)(KtDbHeaderVar &header, const KtDbObjectId &id);
    // The header's current style, kept pointing into the dictionary; null for none.
    KtDbHardPointerId (KtDbHeaderVar::*current)() const;
    // May be null only together with current: the shared check tests current before it calls
    // through this one.
    Tavo::ErrorStatus (KtDbHeaderVar::*setCurrent)(KtDbHardPointerId);
    // Returns a new object that is not yet in the drawing, or null. The caller owns it until setAt
    // has stored it, and discards it when that fails.
    KtDbObject *(*makeStandard)(KtDbImpDatabase &db);
    KtRxClass *(*styleClass)();
};

// Whether id opens as an object of cls.
bool dbAuditOpensAs(const KtDbObjectId &id, const KtRxClass *cls)
{
    // An erased object counts as not opening here, since the last argument of the open call is
    // false; the search for dangling entries passes true instead.
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk)
        return false;
    // The result is taken before the object is closed, because the pointer must not be used after
    // that. A class derived from cls passes too.
    const bool is = object->isA() != nullptr && object->isA()->isDerivedFrom(cls);
    (void)object->close();
    return is;
}

// The dictionary the header names, made anew under its key when it does not open; its
// "Standard" style, made when missing; and, when fixing, the current style pointed at
// "Standard" when it is null or not an entry.
void dbAuditStyleDictionary(KtDbImpDatabase &db, KtDbAuditInfo *info, bool fix,
                            const DbAuditStyles &kind)
{
    fix = dbAuditFixing(info, fix);
    KtDbHeaderVar &header = db.headerVar();
    KtDbDictionary *styles = nullptr;
    // The getter is called through the member pointer of the kind. A null id, an erased object and
    // an object that is not a dictionary are all handled by the one failed open.
    if (ktdbOpenObjectAs((header.*kind.dictionary)(), styles, KtDb::kForRead) != Tavo::eOk) {
        const KtString value = ktdbFormatErrMessage(L"%ls dictionary missing", kind.key);
        dbAuditFound(info, nullptr, L"Database", value.kwszPtr());
        // A report-only run ends here with one finding: without a dictionary there is no place to
        // look for "Standard".
        if (!fix)
            return;
        KtDbDictionary *nod = nullptr;
        // This needs the named-object dictionary, which is why auditNamedObjectDict runs before
        // the style checks. If it does not open, the finding stays counted but not fixed.
        if (ktdbOpenObjectAs(header.namedObjectsDictionary(), nod, KtDb::kForWrite) != Tavo::eOk)
            return;
        // The entry is dropped first, so that a stray object under the key is not erased.
        (void)nod->remove(kind.key);
        // The new dictionary belongs to this function until setAt succeeds; after that the drawing
        // owns it and it must be closed, not discarded.
        auto *fresh = new KtDbDictionary;
        KtDbObjectId id;
        const Tavo::ErrorStatus es = nod->setAt(kind.key, fresh, id);
        (void)nod->close();
        if (es != Tavo::eOk) {
            // The header keeps its reference: it is pointed only at what was stored.
            ktdbDiscardNewObject(fresh);
            return;
        }
        kind.setDictionary(header, id);
        dbAuditFixed(info);
        // The new dictionary is still open for write and takes the place of the one that did not
        // open, so the code below fills in its "Standard" style in the same run. Two findings are
        // then reported, one for the dictionary and one for the style.
        styles = fresh;
    }

    KtDbObjectId standard;
    // An entry whose object is not in the drawing is no style: the walk of the dictionary
    // removes it, and the next run would find the style missing.
    bool dangling = false;
    // Three outcomes: the entry is there and its object opens, the entry is there but the object
    // does not open (dangling), or there is no entry. The last two both lead to a new style.
    if (styles->getAt(L"Standard", standard) == Tavo::eOk) {
        KtDbObject *object = nullptr;
        // Erased objects are opened as well, so an erased "Standard" does not count as dangling.
        dangling = ktdbOpenKtDbObject(object, standard, KtDb::kForRead, true) != Tavo::eOk;
        if (!dangling)
            (void)object->close();
    } else {
        // Cleared so that the tests below do not depend on what a failed getAt left in the id.
        standard.setNull();
    }
    if (standard.isNull() || dangling) {
        // A dangling id is dropped even when nothing gets repaired, otherwise the header could be
        // pointed at an object that does not open.
        standard.setNull();
        dbAuditFound(info, styles, nullptr, kind.standardMissing);
        // A dictionary found in the drawing was opened for read and is upgraded only now that a
        // change is needed; one just made is already open for write.
        if (fix && (styles->isWriteEnabled() || styles->upgradeOpen() == Tavo::eOk)) {
            if (dangling)
                (void)styles->remove(L"Standard");
            KtDbObject *style = kind.makeStandard(db);
            // setAt writes the new style's id into standard, which the code below uses as the
            // target for the header's current style.
            if (style && styles->setAt(L"Standard", style, standard) == Tavo::eOk) {
                (void)style->close();
                dbAuditFixed(info);
            } else {
                // After a failed setAt the id must not reach the header, so it is cleared again.
                standard.setNull();
                ktdbDiscardNewObject(style);
            }
        }
    }

    // Only a fixing run changes the header: a report-only run leaves it as it found it. A
    // current style that is null or no entry becomes "Standard", or null when there is none.
    const KtDbObjectId current = kind.current ? (header.*kind.current)() : KtDbObjectId();
    // Worked out while the dictionary is still open, because has() needs it. For example, a
    // current style left over from a removed entry is not null but fails has(), so it is
    // retargeted. A kind without a current style gives false here, so its null setCurrent is never
    // called.
    const bool retarget = fix && kind.current && (current.isNull() || !styles->has(current));
    // The header's setters check the style they are given, which needs the dictionary closed.
    (void)styles->close();
    // An entry kept as it came from the file (no style object) is refused by the header's own
    // check, which would set it back to null in every run.
    if (retarget && !standard.isNull() && !dbAuditOpensAs(standard, kind.styleClass()))
        standard.setNull();
    // If both ids are null there is nothing to change. If the current style is no entry and no
    // usable "Standard" exists, the header is set to null rather than left naming a stranger.
    if (retarget && standard != current)
        (void)(header.*kind.setCurrent)(standard);
}

KtDbObject *dbAuditStandardMline(KtDbImpDatabase &db)
{
    return db.createStandardMlineStyle();
}

KtDbObject *dbAuditStandardMLeader(KtDbImpDatabase &db)
{
    // The leader's linetype and text style are copied from the header, so auditLinetype and
    // auditTextStyle have to run first; otherwise the new style could take over null references.
    auto *style = new KtDbMLeaderStyle;
    (void)style->setDescription(L"Standard");
    (void)style->setBreakSize(3.75);
    (void)style->setDoglegLength(8.0);
    (void)style->setTextAttachmentType(KtDbMLeaderStyle::kAttachMiddleOfTopLine,
                                       KtDbMLeaderStyle::kDirectionRight);
    (void)style->setLeaderLineTypeId(db.headerVar().getByBlockLinetypeId());
    (void)style->setTextStyleId(db.headerVar().textstyle());
    return style;
}

// The parameter is unused; it is there so that the function fits the makeStandard field.
KtDbObject *dbAuditStandardTable(KtDbImpDatabase &)
{
    auto *style = new KtDbTableStyle;
    (void)style->setDescription(L"Standard");
    return style;
}

// The first block record, in table order, whose layout is layoutId; null for none.
KtDbObjectId dbAuditRecordNaming(KtDbDatabase *db, const KtDbObjectId &layoutId)
{
    // A record that does not open is skipped and ends nothing, so one damaged block does not hide
    // a later one that names the layout.
    for (const KtDbObjectId &id : KtDbBlockTableImp::recordIds(db)) {
        KtDbBlockTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The id is copied out before the record closes, as the record pointer is not to be used
        // afterwards.
        const KtDbObjectId named = record->getLayoutId();
        (void)record->close();
        if (named == layoutId)
            return id;
    }
    return KtDbObjectId();
}

bool dbAuditOpensAsLayout(const KtDbObjectId &id)
{
    KtDbLayout *layout = nullptr;
    if (ktdbOpenObjectAs(id, layout, KtDb::kForRead) != Tavo::eOk)
        return false;
    (void)layout->close();
    return true;
}

void dbAuditPrint(KtDbAuditInfo *info, const KtString &name, const KtString &value,
                  const wchar_t *fixText)
{
    // Prints only. The layout and variable checks count through the counter of audit(), so a call
    // to errorsFound here would count their findings twice.
    if (info)
        info->printError(name.kwszPtr(), value.kwszPtr(), L"Invalid", fixText);
}

// "Set to" and a real as the C library writes %g, as the other reports on header values do (the
// library's own formatter writes %g with six decimals).
KtString dbAuditSetTo(double value)
{
    // The size is in wide characters, not bytes. The longest result is about 20 characters, as in
    // "Set to -1.79769e+308", so 64 leaves ample room; a value of 1 gives "Set to 1".
    wchar_t buffer[64] = {};
    const int n = std::swprintf(buffer, 64, L"Set to %g", value);
    // swprintf returns a negative number on failure, and the buffer's content is then not used.
    return KtString(n < 0 ? L"" : buffer);
}

} // namespace

KtDbObjectId missingLineType(KtDbAuditInfo *auditInfo, bool fix, KtDbLinetypeTable *table,
                             KtString name, KtString comments)
{
    // The finding is reported before the fix test, so a report-only run counts it too and prints
    // the same "Created" text.
    if (auditInfo) {
        auditInfo->errorsFound(1);
        const KtString value = ktdbFormatErrMessage(L"Linetype %ls missing", name.kwszPtr());
        auditInfo->printError(table, value.kwszPtr(), L"", L"Created");
    }
    // A null id tells the caller that no linetype was made, and the caller then leaves the header
    // alone.
    if (!fix || !table)
        return KtDbObjectId();
    auto *record = new KtDbLinetypeTableRecord;
    KtDbObjectId id;
    // The steps stop at the first failure, and adding to the table comes last. Whenever this
    // branch is taken the record is therefore not in the table and still belongs to this function,
    // so it can be discarded.
    if (record->setName(name.kwszPtr()) != Tavo::eOk
        || (!comments.isEmpty() && record->setComments(comments.kwszPtr()) != Tavo::eOk)
        || table->add(id, record) != Tavo::eOk) {
        ktdbDiscardNewObject(record);
        return KtDbObjectId();
    }
    (void)record->close();
    if (auditInfo)
        auditInfo->errorsFixed(1);
    return id;
}

void initTextStyleTableRecordWithDefaultVar(KtDbTextStyleTableRecord *record,
                                            KtDb::MeasurementValue measurement)
{
    // Fills in neither name nor font: the caller sets both before it adds the record. The prior
    // size depends on the measurement, 0.2 for English and 2.5 otherwise.
    if (!record)
        return;
    (void)record->setTextSize(0.0);
    (void)record->setObliquingAngle(0.0);
    (void)record->setXScale(1.0);
    record->setFlagBits(0);
    (void)record->setPriorSize(measurement == KtDb::kEnglish ? 0.2 : 2.5);
}

Tavo::ErrorStatus KtDbImpDatabase::audit(KtDbAuditInfo *auditInfo)
{
    // Nothing is examined or repaired without audit information here, unlike in the default-object
    // checks, which accept null.
    if (!auditInfo)
        return Tavo::eInvalidInput;
    const bool fix = auditInfo->fixErrors();
    // Shared by the header, DIMLFAC, layout and variable checks. It reaches the audit information
    // at the end of auditVariableDict, not here.
    std::uint32_t counter = 0;
    // Runs first because the later checks open what it may create, above all the named-object
    // dictionary.
    auditDefaultObjects(auditInfo, true);
    (void)m_headerVar.auditHeaderVar(auditInfo, fix, counter);

    const double dimlfac = m_headerVar.dimlfac();
    // NaN needs its own test because each comparison with it is false, so the second condition
    // would let it through. The size is compared without its sign: 0 and 1e-8 are replaced, while
    // -2 is kept.
    if (std::isnan(dimlfac) || std::fabs(dimlfac) <= 1e-7) {
        ++counter;
        const double value = KtDbDimStyleInfo::defValDimlfac(m_headerVar.measurement());
        const KtString fixText = dbAuditSetTo(value);
        auditInfo->printError(L"Database header", L"System Variable \"Dimlfac\"", L"Not >0",
                              fixText.kwszPtr());
        if (fix)
            (void)m_headerVar.setDimlfac(value);
    }

    // auditVariableDict has to stay the last call that takes the counter: it hands over the total,
    // and anything added afterwards would be lost.
    auditLayout(auditInfo, fix, counter);
    auditVariableDict(auditInfo, fix, counter);
    // Success means the audit ran, not that the drawing had no errors; those are told through the
    // audit information.
    return Tavo::eOk;
}

void KtDbImpDatabase::auditDefaultObjects(KtDbAuditInfo *auditInfo, bool fix)
{
    // The order below matters. Linetypes and text styles come before the dimension and multileader
    // styles that refer to them, and the named-object dictionary comes before the group and style
    // dictionaries that are stored in it.
    fix = dbAuditFixing(auditInfo, fix);
    auditLinetype(auditInfo, fix);
    auditTextStyle(auditInfo, fix);
    auditDimStyle(auditInfo, fix);
    auditViewport(auditInfo, fix);
    auditNamedObjectDict(auditInfo, fix);
    auditGroup(auditInfo, fix);
    auditMLineStyle(auditInfo, fix);
    auditMLeaderStyle(auditInfo, fix);
    auditTableStyle(auditInfo, fix);
    auditRegApp(auditInfo, fix);
}

void KtDbImpDatabase::auditLinetype(KtDbAuditInfo *auditInfo, bool fix)
{
    fix = dbAuditFixing(auditInfo, fix);
    KtDbLinetypeTable *table = nullptr;
    // Write access is asked for only when fixing, as missingLineType adds records to this open
    // table. A table that does not open ends the check without a finding.
    if (m_pOwner->getSymbolTable(table, fix ? KtDb::kForWrite : KtDb::kForRead) != Tavo::eOk)
        return;
    using Names = KtDbSymbolUtilities::Services;
    KtDbObjectId byBlock;
    // ByBlock and ByLayer are judged by the header's reference, whereas Continuous below is looked
    // up by name in the table.
    if (m_headerVar.getByBlockLinetypeId().isNull())
        byBlock = missingLineType(auditInfo, fix, table,
                                  dbAuditName(&Names::linetypeByBlockName, L"ByBlock"), KtString());
    KtDbObjectId byLayer;
    if (m_headerVar.getByLayerLinetypeId().isNull())
        byLayer = missingLineType(auditInfo, fix, table,
                                  dbAuditName(&Names::linetypeByLayerName, L"ByLayer"), KtString());
    const wchar_t *continuousName = dbAuditName(&Names::linetypeContinuousName, L"Continuous");
    KtDbObjectId continuous;
    if (table->getAt(continuousName, continuous) != Tavo::eOk)
        continuous = missingLineType(auditInfo, fix, table, continuousName, L"Solid line");
    // The header's setters check what they are given against the table: it is closed first.
    (void)table->close();
    // These ids are set only when missingLineType has made a record, which needs a fixing run, so
    // no test of fix is needed here.
    if (!byBlock.isNull())
        (void)m_headerVar.setByBlockLinetypeId(byBlock);
    if (!byLayer.isNull())
        (void)m_headerVar.setByLayerLinetypeId(byLayer);
    // Here fix must be tested, because the id may simply have been found in the table by a
    // report-only run. This also corrects a header that names another linetype although Continuous
    // exists.
    if (fix && !continuous.isNull() && m_headerVar.getContinuousLinetypeId() != continuous)
        (void)m_headerVar.setContinuousLinetypeId(continuous);
}

void KtDbImpDatabase::auditTextStyle(KtDbAuditInfo *auditInfo, bool fix)
{
    fix = dbAuditFixing(auditInfo, fix);
    KtDbTextStyleTable *table = nullptr;
    if (m_pOwner->getSymbolTable(table, fix ? KtDb::kForWrite : KtDb::kForRead) != Tavo::eOk)
        return;
    const wchar_t *standardName =
            dbAuditName(&KtDbSymbolUtilities::Services::textStyleStandardName, L"Standard");
    KtDbObjectId style;
    KtDbTextStyleTableRecord *standard = nullptr;
    if (table->getAt(standardName, standard, KtDb::kForRead) == Tavo::eOk) {
        // Taken before the record closes; a style left null after this search means that one has
        // to be made.
        style = standard->objectId();
        (void)standard->close();
    } else if (m_inputKind != 1) {
        // A drawing not read from a DXF file may use its first text style of a font instead.
        KtDbTextStyleTableIterator *walk = nullptr;
        // A failed call leaves no iterator to own, and the loop below then ends at once.
        if (table->newIterator(walk, true, true) != Tavo::eOk)
            walk = nullptr;
        std::unique_ptr<KtDbTextStyleTableIterator> records(walk);
        // Stops at the first suitable style. A drawing whose only text style is called "Notes" and
        // is no shape file therefore gets no finding, and "Notes" becomes the replacement for
        // unusable header references.
        for (; records && !records->done() && style.isNull(); records->step(true, true)) {
            KtDbTextStyleTableRecord *record = nullptr;
            if (records->getRecord(record, KtDb::kForRead) != Tavo::eOk)
                continue;
            // A record for a shape file cannot serve as a text style, so the search moves on to
            // the next one.
            if (!record->isShapeFile())
                style = record->objectId();
            (void)record->close();
        }
    }

    if (style.isNull()) {
        dbAuditFound(auditInfo, nullptr, L"Database", L"TextStyle Standard missing");
        if (fix) {
            auto *record = new KtDbTextStyleTableRecord;
            initTextStyleTableRecordWithDefaultVar(record, m_headerVar.measurement());
            KtDbObjectId id;
            if (record->setName(L"Standard") != Tavo::eOk
                || record->setFileName(L"txt") != Tavo::eOk
                || table->add(id, record) != Tavo::eOk) {
                ktdbDiscardNewObject(record);
                (void)table->close();
                // Leaves before the header is touched, since there is no style to point it at.
                return;
            }
            (void)record->close();
            dbAuditFixed(auditInfo);
            style = id;
        }
    }
    // The header's setters check the style they are given, which needs the table closed.
    (void)table->close();
    // Only null or erased references are replaced. A header that names some other living style
    // keeps it, even if "Standard" was just created.
    if (fix && !style.isNull()) {
        if (dbAuditUnusable(m_headerVar.textstyle()))
            (void)m_headerVar.setTextstyle(style);
        if (dbAuditUnusable(m_headerVar.dimtxsty()))
            (void)m_headerVar.setDimtxsty(style);
    }
}

void KtDbImpDatabase::auditDimStyle(KtDbAuditInfo *auditInfo, bool fix)
{
    fix = dbAuditFixing(auditInfo, fix);
    KtDbDimStyleTable *table = nullptr;
    if (m_pOwner->getSymbolTable(table, fix ? KtDb::kForWrite : KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDb::MeasurementValue measurement = m_headerVar.measurement();
    // The expected name depends on the drawing's measurement: "Standard" for English units,
    // "ISO-25" for the others.
    const wchar_t *standardName = measurement == KtDb::kEnglish ? L"Standard" : L"ISO-25";
    KtDbObjectId style;
    KtDbDimStyleTableRecord *standard = nullptr;
    if (table->getAt(standardName, standard, KtDb::kForRead) == Tavo::eOk) {
        style = standard->objectId();
        (void)standard->close();
    } else {
        KtDbDimStyleTableIterator *walk = nullptr;
        if (table->newIterator(walk, true, true) != Tavo::eOk)
            walk = nullptr;
        std::unique_ptr<KtDbDimStyleTableIterator> records(walk);
        // Without the expected name, the first record of the table will do, whatever it is called.
        // A finding therefore means that no style could be obtained from the table at all.
        if (records && !records->done())
            (void)records->getRecordId(style);
    }

    if (style.isNull()) {
        // The message names "Standard" whichever name the new style gets.
        dbAuditFound(auditInfo, table, nullptr, L"DimStyle Standard missing");
        if (!fix) {
            (void)table->close();
            return;
        }
        auto *record = new KtDbDimStyleTableRecord;
        // The default variables are filled in on the implementation object, before the record gets
        // its name and enters the table.
        static_cast<KtDbDimStyleTableRecordImp *>(KtDbSystemInternals::getImpObject(record))
                ->setDefVar(measurement);
        KtDbObjectId id;
        if (record->setName(standardName) != Tavo::eOk || table->add(id, record) != Tavo::eOk) {
            ktdbDiscardNewObject(record);
            (void)table->close();
            return;
        }
        // The standard text style is looked up in the drawing, so auditTextStyle must have had its
        // chance to create it before.
        const KtDbSymbolUtilities::Services *names = ktdbGetSymbolSvc();
        (void)record->setDimtxsty(names ? names->textStyleStandardId(m_pOwner) : KtDbObjectId());
        (void)record->close();
        dbAuditFixed(auditInfo);
        style = id;
    }
    (void)table->close();
    // The style cannot be null at this point: a run that had none and did not make one has already
    // returned.
    if (fix && dbAuditUnusable(m_headerVar.dimstyle()))
        (void)m_headerVar.setDimstyle(style);
}

void KtDbImpDatabase::auditViewport(KtDbAuditInfo *auditInfo, bool fix)
{
    fix = dbAuditFixing(auditInfo, fix);
    KtDbViewportTable *table = nullptr;
    if (m_pOwner->getSymbolTable(table, fix ? KtDb::kForWrite : KtDb::kForRead) != Tavo::eOk)
        return;
    const wchar_t *activeName =
            dbAuditName(&KtDbSymbolUtilities::Services::viewportActiveName, L"*Active");
    KtDbObjectId active;
    // Only the presence of the record is checked. Its id is not passed on to the header, unlike in
    // the table checks above.
    if (table->getAt(activeName, active) != Tavo::eOk) {
        dbAuditFound(auditInfo, table, nullptr, L"Viewport *Active missing");
        if (fix) {
            auto *record = new KtDbViewportTableRecord;
            auto *imp = static_cast<KtDbViewportTableRecordImp *>(
                    KtDbSystemInternals::getImpObject(record));
            imp->setDefaultVar(m_headerVar.measurement());
            // Its view is a new drawing's, not one the user saw: the display frames the drawing
            // in it instead.
            imp->setHoldsNoSavedView(true);
            // The record is discarded if either step fails; in both outcomes the table is closed
            // below.
            if (record->setName(activeName) == Tavo::eOk
                && table->add(active, record) == Tavo::eOk) {
                (void)record->close();
                dbAuditFixed(auditInfo);
            } else {
                ktdbDiscardNewObject(record);
            }
        }
    }
    (void)table->close();
}

void KtDbImpDatabase::auditNamedObjectDict(KtDbAuditInfo *auditInfo, bool fix)
{
    fix = dbAuditFixing(auditInfo, fix);
    if (m_headerVar.namedObjectsDictionary().isValid())
        return;
    dbAuditFound(auditInfo, nullptr, L"Database", L"Named objects dictionary missing");
    if (!fix)
        return;
    auto *nod = new KtDbDictionary;
    KtDbObjectId id;
    // This dictionary is the root for the others and has no parent entry, so it is added to the
    // drawing directly instead of through setAt.
    if (addKtDbObject(id, nod) != Tavo::eOk) {
        ktdbDiscardNewObject(nod);
        return;
    }
    (void)m_headerVar.setnamedObjectsDictionary(id);
    dbAuditFixed(auditInfo);
    (void)nod->close();
}

void KtDbImpDatabase::auditGroup(KtDbAuditInfo *auditInfo, bool fix)
{
    fix = dbAuditFixing(auditInfo, fix);
    // Only a null reference is a finding here; a reference that is not null is not opened to see
    // what it names.
    if (!m_headerVar.groupDictionary().isNull())
        return;
    const KtString value = ktdbFormatErrMessage(L"%ls dictionary missing", L"ACAD_GROUP");
    dbAuditFound(auditInfo, nullptr, L"Database", value.kwszPtr());
    if (!fix)
        return;
    KtDbDictionary *nod = nullptr;
    if (ktdbOpenObjectAs(m_headerVar.namedObjectsDictionary(), nod, KtDb::kForWrite) != Tavo::eOk)
        return;
    auto *groups = new KtDbDictionary;
    groups->setMergeStyle(KtDb::kDrcIgnore);
    KtDbObjectId id;
    // The status is kept so that the parent dictionary can be closed before success is judged, on
    // both paths.
    const Tavo::ErrorStatus es = nod->setAt(L"ACAD_GROUP", groups, id);
    (void)nod->close();
    if (es != Tavo::eOk) {
        ktdbDiscardNewObject(groups);
        // The header's reference stays null, so the next run will report the missing dictionary
        // again.
        return;
    }
    (void)m_headerVar.setgroupDictionary(id);
    dbAuditFixed(auditInfo);
    (void)groups->close();
}

void KtDbImpDatabase::auditMLineStyle(KtDbAuditInfo *auditInfo, bool fix)
{
    // The values follow the field order of DbAuditStyles, so a new field there must be added to
    // all three tables. The two null pointers mean that no current multiline style is checked or
    // changed.
    static const DbAuditStyles kind = {L"ACAD_MLINESTYLE",
                                       L"MlineStyle Standard missing",
                                       &KtDbHeaderVar::mlStyleDictionary,
                                       [](KtDbHeaderVar &header, const KtDbObjectId &id) {
                                           (void)header.setmlStyleDictionary(id);
                                       },
                                       nullptr,
                                       nullptr,
                                       &dbAuditStandardMline,
                                       &KtDbMlineStyle::desc};
    dbAuditStyleDictionary(*this, auditInfo, fix, kind);
}

void KtDbImpDatabase::auditMLeaderStyle(KtDbAuditInfo *auditInfo, bool fix)
{
    // Names a current style, so besides the dictionary and its "Standard" entry, a fixing run also
    // corrects the header's current multileader style.
    static const DbAuditStyles kind = {L"ACAD_MLEADERSTYLE",
                                       L"MleaderStyle Standard missing",
                                       &KtDbHeaderVar::mleaderStyleDictionary,
                                       [](KtDbHeaderVar &header, const KtDbObjectId &id) {
                                           header.setmleaderStyleDictionary(id);
                                       },
                                       &KtDbHeaderVar::mleaderstyle,
                                       &KtDbHeaderVar::setMLeaderstyle,
                                       &dbAuditStandardMLeader,
                                       &KtDbMLeaderStyle::desc};
    dbAuditStyleDictionary(*this, auditInfo, fix, kind);
}

void KtDbImpDatabase::auditTableStyle(KtDbAuditInfo *auditInfo, bool fix)
{
    static const DbAuditStyles kind = {L"ACAD_TABLESTYLE",
                                       L"TableStyle Standard missing",
                                       &KtDbHeaderVar::tableStyleDictionary,
                                       [](KtDbHeaderVar &header, const KtDbObjectId &id) {
                                           header.settableStyleDictionary(id);
                                       },
                                       &KtDbHeaderVar::tablestyle,
                                       &KtDbHeaderVar::setTablestyle,
                                       &dbAuditStandardTable,
                                       &KtDbTableStyle::desc};
    dbAuditStyleDictionary(*this, auditInfo, fix, kind);
}

void KtDbImpDatabase::auditRegApp(KtDbAuditInfo *auditInfo, bool fix)
{
    fix = dbAuditFixing(auditInfo, fix);
    const KtDbObjectId tableId = m_headerVar.regAppTable();
    if (!tableId.isNull()) {
        // The table's own check repairs whenever it has no audit information.
        if (!auditInfo && !fix)
            return;
        KtDbRegAppTable *table = nullptr;
        // The table is opened for write when fixing because its own check, called next, may add
        // records to it.
        if (ktdbOpenObjectAs(tableId, table, fix ? KtDb::kForWrite : KtDb::kForRead) != Tavo::eOk)
            return;
        (void)static_cast<KtDbRegAppTableImp *>(KtDbSystemInternals::getImpObject(table))
                ->auditDefaultObjects(auditInfo);
        (void)table->close();
        // An existing table is left to its own check; the code below is only for a header without
        // any table.
        return;
    }
    dbAuditFound(auditInfo, nullptr, L"Database", L"RegApp Table missing");
    if (!fix)
        return;
    // The order of the steps matters: the header is pointed at the new table and the table is
    // closed before "ACAD" is added, because addRecToRegAppTable is given the drawing, not the
    // table.
    auto *table = new KtDbRegAppTable;
    KtDbObjectId id;
    if (addKtDbObject(id, table) != Tavo::eOk) {
        ktdbDiscardNewObject(table);
        return;
    }
    (void)m_headerVar.setregAppTable(id);
    (void)table->close();
    (void)addRecToRegAppTable(L"ACAD", m_pOwner);
    dbAuditFixed(auditInfo);
}

void KtDbImpDatabase::auditLayout(KtDbAuditInfo *auditInfo, bool fix, std::uint32_t &counter)
{
    KtDbDictionary *nod = nullptr;
    if (ktdbOpenObjectAs(m_headerVar.namedObjectsDictionary(), nod, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbObjectId dictId;
    const Tavo::ErrorStatus found = nod->getAt(L"ACAD_LAYOUT", dictId);
    (void)nod->close();
    KtDbDictionary *layouts = nullptr;
    // A failed lookup is tested first, so an id that was not found is never opened. A drawing
    // without this dictionary ends the check with no finding.
    if (found != Tavo::eOk
        || ktdbOpenObjectAs(dictId, layouts, fix ? KtDb::kForWrite : KtDb::kForRead) != Tavo::eOk)
        return;

    // The entries are taken first: removing one must not disturb the walk.
    std::vector<KtDbObjectId> entries;
    {
        // The inner block destroys the iterator before the loop below begins to remove entries.
        std::unique_ptr<KtDbDictionaryIterator> it(layouts->newIterator());
        for (; it && !it->done(); it->next())
            entries.push_back(it->objectId());
    }
    const KtString where = ktdbFormatErrMessage(L"%ls Dictionary", L"ACAD_LAYOUT");
    for (const KtDbObjectId &entry : entries) {
        const KtString entryHandle = ktdbGetHandleName(entry.handle());
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(entry, layout, KtDb::kForRead) != Tavo::eOk) {
            ++counter;
            const KtString value =
                    ktdbFormatErrMessage(L"LayoutId %ls", ktdbGetObjectHNameI(entry).kwszPtr());
            dbAuditPrint(auditInfo, where, value, L"Removed");
            if (fix)
                (void)layouts->remove(entry);
            continue;
        }
        // The id is kept and the layout closed at once, since the repair further down opens the
        // same layout for write.
        const KtDbObjectId recordId = layout->getBlockTableRecordId();
        (void)layout->close();

        KtDbBlockTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk) {
            // Only the layout's own link is broken when a record names it: it is linked back
            // to that record, and leaves the dictionary only when no record claims it.
            const KtDbObjectId claimant = dbAuditRecordNaming(m_pOwner, entry);
            ++counter;
            const KtString value = ktdbFormatErrMessage(
                    L"Layout %ls associated with invalid BlockTableRecord", entryHandle.kwszPtr());
            dbAuditPrint(auditInfo, where, value, claimant.isNull() ? L"Removed" : L"Repaired");
            if (!fix)
                continue;
            if (claimant.isNull()) {
                (void)layouts->remove(entry);
            } else if (ktdbOpenObjectAs(entry, layout, KtDb::kForWrite) == Tavo::eOk) {
                (void)layout->setBlockTableRecordId(claimant);
                (void)layout->close();
            }
            continue;
        }
        const KtDbObjectId back = record->getLayoutId();
        (void)record->close();
        // Layout and record name each other, which is the rule this check keeps for each entry.
        if (back == entry)
            continue;

        ++counter;
        // Tells whether the record rightly belongs to another layout. Say A and B both name record
        // R, and R names none: A is handled first and R is linked to it; for B, R now names A, a
        // living entry, so B is removed. A reference to a layout outside the dictionary does not
        // count, and the record is then linked to this entry.
        const bool other = !back.isNull() && layouts->has(back) && dbAuditOpensAsLayout(back);
        const KtString recordHandle = ktdbGetHandleName(recordId.handle());
        const KtString value = ktdbFormatErrMessage(
                L"Layout %ls associated with BlockTableRecord %ls that doesn't point back",
                entryHandle.kwszPtr(), recordHandle.kwszPtr());
        dbAuditPrint(auditInfo, where, value, other ? L"Removed" : L"Repaired");
        if (!fix)
            continue;
        if (other) {
            (void)layouts->remove(entry);
        } else if (ktdbOpenObjectAs(recordId, record, KtDb::kForWrite) == Tavo::eOk) {
            (void)record->setLayoutId(entry);
            (void)record->close();
        }
    }
    (void)layouts->close();
}

void KtDbImpDatabase::auditVariableDict(KtDbAuditInfo *auditInfo, bool fix, std::uint32_t &counter)
{
    const wchar_t *const key = L"AcDbVariableDictionary";
    KtDbDictionary *nod = nullptr;
    if (ktdbOpenObjectAs(m_headerVar.namedObjectsDictionary(), nod, KtDb::kForRead) == Tavo::eOk) {
        KtDbObjectId id;
        KtDbDictionary *variables = nullptr;
        // A drawing without this entry has no error; only an entry that does not open as a
        // dictionary is a finding.
        if (nod->getAt(key, id) == Tavo::eOk) {
            if (ktdbOpenObjectAs(id, variables, KtDb::kForRead) == Tavo::eOk) {
                (void)variables->close();
            } else {
                ++counter;
                // The entry's class is named even when its object is erased.
                KtString name;
                KtDbObject *object = nullptr;
                // If the object cannot be opened even as an erased one, the name stays empty and
                // the finding is still reported.
                if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) == Tavo::eOk) {
                    name = ktdbGetObjectHName(object);
                    (void)object->close();
                }
                const KtString where = ktdbFormatErrMessage(L"%ls Dictionary", key);
                const KtString value =
                        ktdbFormatErrMessage(L"Invalid class type of %ls", name.kwszPtr());
                dbAuditPrint(auditInfo, where, value, L"Removed");
                // The dictionary was opened for read and is upgraded only for this removal. The
                // bad entry is taken out and no new dictionary is put in its place.
                if (fix && nod->upgradeOpen() == Tavo::eOk)
                    (void)nod->remove(key);
            }
        }
        (void)nod->close();
    }
    // Stands outside the block above, so that the total is handed over even if the named-object
    // dictionary did not open. With a bad DIMLFAC and two bad layouts, and nothing else counted,
    // the audit information gets 3 found and, in a fixing run, 3 fixed.
    if (counter != 0 && auditInfo) {
        auditInfo->errorsFound(static_cast<int>(counter));
        if (fix)
            auditInfo->errorsFixed(static_cast<int>(counter));
    }
}

Tavo::ErrorStatus KtDbImpDatabase::auditXData(KtDbAuditInfo *)
{
    return Tavo::eNotImplementedYet;
}
