// The text style reference shared by the text entities.

#include "KtDbTextObjBaseImp.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbMText.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRxModuleGlobal.h"
#include "PvException.h"
#include "TavoMemory.h"

namespace {

KtDbObjectId textBaseStandardStyle(KtDbDatabase *db)
{
    if (!db)
        return KtDbObjectId::kNull;
    return KtDbSymbolUtilities::servicesPtr106()->textStyleStandardId(db);
}

/// The id of the record called name (erased records not included); false when the table
/// does not open or has no such record.
bool textBaseLookUp(KtDbDatabase *db, const wchar_t *name, KtDbObjectId &id)
{
    KtDbTextStyleTable *table = nullptr;
    if (db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    KtDbObjectId found;
    const bool ok = table->getAt(name, found, false) == Tavo::eOk && !found.isNull();
    (void)table->close();
    if (ok)
        id = found;
    return ok;
}

} // namespace

KtDbTextObjBaseImp::KtDbTextObjBaseImp(KtDbText *facade) : KtDbEntityImp(facade) {}

KtDbTextObjBaseImp::KtDbTextObjBaseImp(KtDbMText *facade) : KtDbEntityImp(facade) {}

KtDbTextObjBaseImp::~KtDbTextObjBaseImp() = default;

KtDbObjectId KtDbTextObjBaseImp::textStyleId() const
{
    if (!m_textStyleId.isNull() && m_textStyleId.isValid() && !m_textStyleId.isErased())
        return m_textStyleId;
    if (KtDbDatabase *db = database())
        m_textStyleId = textBaseStandardStyle(db);
    return m_textStyleId;
}

Tavo::ErrorStatus KtDbTextObjBaseImp::setTextStyle(KtDbObjectId id)
{
    m_textStyleId = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTextObjBaseImp::setTextStyle(const wchar_t *name)
{
    return setTextStyle(name, database());
}

Tavo::ErrorStatus KtDbTextObjBaseImp::setTextStyle(const wchar_t *name, KtDbDatabase *db)
{
    if (!db)
        throw PvErrorStatus(Tavo::eNoDatabase);
    KtDbTextStyleTable *table = nullptr;
    Tavo::ErrorStatus es = db->getTextStyleTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbSymbolTableRecord *record = nullptr;
    if (table->getAt(name, record, KtDb::kForRead) == Tavo::eOk && record) {
        auto *style = KtDbTextStyleTableRecord::cast(record);
        if (style && !style->isShapeFile())
            m_textStyleId = record->objectId();
        (void)record->close();
    }
    return table->close();
}

void KtDbTextObjBaseImp::setDefaultTextStyle()
{
    KtDbDatabase *db = database();
    if (!db)
        throw PvErrorStatus(Tavo::eNoDatabase);
    m_textStyleId = textBaseStandardStyle(db);
}

bool KtDbTextObjBaseImp::hasDefaultTextStyle(KtDbDxfFiler *filer) const
{
    KtDbDatabase *db = database();
    if (!db && filer)
        db = filer->database();
    if (!db)
        throw PvErrorStatus(Tavo::eNoDatabase);
    // A DXF file's texts ask one after the other: the style found for the first serves the
    // others while nobody would hear the table opened for the look-up.
    KtDbObjectId standard;
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (imp == nullptr || !imp->notedStandardTextStyle(standard)) {
        standard = textBaseStandardStyle(db);
        if (imp != nullptr)
            imp->noteStandardTextStyle(standard);
    }
    return textStyleId() == standard;
}

Tavo::ErrorStatus KtDbTextObjBaseImp::textStyleName(wchar_t *&name) const
{
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, textStyleId(), KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    auto *record = KtDbSymbolTableRecord::cast(object);
    es = record ? record->getName(name) : Tavo::eWrongObjectType;
    (void)object->close();
    return es;
}

bool KtDbTextObjBaseImp::setTextStyleWithCheck(const KtString &name, KtDbDxfFiler *filer)
{
    KtDbDatabase *db = database();
    if (!db && filer)
        db = filer->database();
    if (!db)
        throw PvErrorStatus(Tavo::eNoDatabase);
    KtDbObjectId id;
    if (!textBaseLookUp(db, name.kwszPtr(), id))
        return false;
    m_textStyleId = id;
    return true;
}

bool KtDbTextObjBaseImp::setTextStyleWithCheck(const KtString &name, KtDbDatabase *db,
                                               KtDbAuditInfo *audit)
{
    KtDbDatabase *target = database();
    if (!target)
        target = db;
    if (!target && s_pServices)
        target = s_pServices->workingDatabase();
    if (!target)
        throw PvErrorStatus(Tavo::eNoDatabase);
    KtDbObjectId id;
    if (textBaseLookUp(target, name.kwszPtr(), id)) {
        m_textStyleId = id;
        return true;
    }
    if (!audit)
        return false;
    wchar_t *current = nullptr;
    (void)textStyleName(current);
    const KtString nameText = ktdbFormatErrMessage(L"Text Style (%ls)", name.kwszPtr());
    const KtString valueText = ktdbFormatErrMessage(L"Invalid");
    audit->printError(facade(), nameText.kwszPtr(), valueText.kwszPtr(), current ? current : L"");
    void *buffer = current;
    ktutDelBuffer(buffer);
    audit->errorsFound(1);
    if (audit->fixErrors()) {
        setDefaultTextStyle();
        audit->errorsFixed(1);
    }
    return false;
}

Tavo::ErrorStatus KtDbTextObjBaseImp::composeForLoad(KtDbObject *, int, KtDb::KtDbDwgVersion)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbTextObjBaseImp::decomposeForSave(KtDb::KtDbDwgVersion, KtDbObject *&,
                                                       KtDbObjectId &, bool &)
{
    return Tavo::eNotImplementedYet;
}
