// The clipboard session.

#include "COrelClipboardManagerSession.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "PvKernel32.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>

#include "IOrelIOManager.h"
#include "OrelInterfaceGetters.h"
#include "OrelSysvarManager.h"
#include "TgString.h"
#include "TgStringFunctions.h"

namespace {

/// The row of the embedded-object format.
constexpr int kClipboardEmbedRow = 5;
/// The built-in rows; rows added by name come after them.
constexpr int kClipboardBuiltInRows = 7;

} // namespace

// Keeps a table of clipboard formats and the ordered selection a session works with, and routes
// copy and paste requests through the UI event handlers. A format is a row spread over parallel
// lists, and its index is the code that addFormat selects, whether it came from a number, a name
// or the COPYCLIPFORMATS variable. A paste stores where its results belong, has the IO manager run
// doPaste, and that finds the session's event interface again through the registry. On the copy
// side an idle flag marks a running transaction, which must be ended or aborted before another can
// start. The copy and paste handlers move no drawing data here, so a paste that goes through them
// yields a null database.
SmartCloneReactorInterface::~SmartCloneReactorInterface() = default;

IOrelClipboardManagerSession::~IOrelClipboardManagerSession() = default;

COrelClipboardManagerSession::CopyRequest::~CopyRequest()
{
    empty();
}

// Takes ownership of database: the request deletes it when another one replaces it or when the
// request is emptied, so the caller must not delete it.
void COrelClipboardManagerSession::CopyRequest::set(KtDbDatabase *database,
                                                    const KtGePoint3d &insertPoint)
{
    // Setting the same database again must not delete it, or the request would keep a dangling
    // pointer.
    if (m_database != database)
        delete m_database;
    m_database = database;
    m_insertPoint = insertPoint;
    m_pending = true;
}

void COrelClipboardManagerSession::CopyRequest::empty()
{
    delete m_database;
    m_database = nullptr;
    m_pending = false;
}

// Keeps the addresses of the caller's variables and owns none of them, so they must stay alive
// while the request is pending.
void COrelClipboardManagerSession::PasteRequest::set(KtDbDatabase **database,
                                                     KtArray<KtDbObjectId> *ids,
                                                     KtArray<KtGePoint3d> *insertPoints)
{
    m_database = database;
    m_ids = ids;
    m_insertPoints = insertPoints;
    m_pending = true;
}

// The order of these calls fixes the row numbers: "Embed Source" must stay at row 5 and the
// built-in rows must number 7, because kClipboardEmbedRow and kClipboardBuiltInRows rely on it.
COrelClipboardManagerSession::COrelClipboardManagerSession()
{
    appendFormat(L"Drawing.r14", KtDb::kDwgAC1014, kStructureR14, kPermission0);
    appendFormat(L"Drawing.r15", KtDb::kDwgAC1015, kStructureR15, kPermission0);
    appendFormat(L"Drawing.r16", KtDb::kDwgAC1018, kStructureR15, kPermission0);
    appendFormat(L"Drawing.r17", KtDb::kDwgAC1021, kStructureR17, kPermission0);
    appendFormat(L"Drawing.r18", KtDb::kDwgAC1024, kStructureR17, kPermission0);
    appendFormat(L"Embed Source", KtDb::kDwgAC1027, kStructureEmbedded, kPermission1);
    appendFormat(L"Drawing.r19", KtDb::kDwgAC1024, kStructureR17, kPermission0);
}

COrelClipboardManagerSession::~COrelClipboardManagerSession() = default;

// Adds one entry to each of the five lists, which must stay equally long because one row number
// indexes them all.
void COrelClipboardManagerSession::appendFormat(const wchar_t *name, KtDb::KtDbDwgVersion version,
                                                ClipboardStructureTypes structure,
                                                PermissionType permission)
{
    m_formatIds.push_back(RegisterClipboardFormatW(name));
    m_formatNames.emplace_back(name);
    m_versions.push_back(version);
    m_structureTypes.push_back(structure);
    m_permissions.push_back(permission);
}

// Keeps the order of first selection; a code selected twice stays where it first was.
void COrelClipboardManagerSession::select(int code)
{
    if (std::find(m_selected.begin(), m_selected.end(), code) == m_selected.end())
        m_selected.push_back(code);
}

void COrelClipboardManagerSession::addFormat(int code)
{
    switch (code) {
    case kAllFormats:
        // Covers the built-in rows; a row that was added by name is not selected by this code.
        for (int row = 0; row < kClipboardBuiltInRows; ++row)
            select(row);
        return;
    case kNoFormats:
        return;
    case kUserFormats:
        supportCADsAccordingUserSetting();
        return;
    default:
        break;
    }
    // A negative code or one past the table names no row; the codes of ClipboardFormats lie far
    // above any row.
    if (code < 0 || (code < kAllFormats && code >= formatCount()))
        return;
    // With seven rows, code 3 is recorded and code 7 is dropped, while 0x1000004 passes the check
    // above and is recorded as it is.
    select(code);
}

void COrelClipboardManagerSession::addFormat(const wchar_t *name)
{
    if (!name || !*name || Tg_stricmp(name, L"AUTO") == 0)
        return;
    if (Tg_stricmp(name, L"OLE") == 0) {
        select(kClipboardEmbedRow);
        return;
    }
    // The stored names have a lower-case suffix and the comparison below is exact, so "R17"
    // becomes "Drawing.r17" and finds row 3.
    std::wstring full(L"Drawing.");
    for (const wchar_t *c = name; *c; ++c)
        full += wchar_t(std::towlower(wint_t(*c)));
    for (int row = 0; row < formatCount(); ++row) {
        if (full == m_formatNames[std::size_t(row)].WChar_str()) {
            select(row);
            return;
        }
    }
    // An unknown name becomes a new row at the end: "R21" after the built-in rows gets row 7. A
    // later request for it finds that row instead of adding another.
    appendFormat(full.c_str(), KtDb::kDwgAC1027, kStructureR17, kPermission1);
    select(formatCount() - 1);
}

void COrelClipboardManagerSession::supportCADsAccordingUserSetting()
{
    // The service keeps no state, so one of its own reads the same table the registry's does.
    OrelSysvarManager variables;
    OrelString setting;
    if (variables.getVar(L"COPYCLIPFORMATS", setting, nullptr) != RTNORM)
        return;
    const std::wstring text(setting.WChar_str());
    // AUTO overrides the rest of the list: "AUTO,OLE,R17" selects the embedded-object row and
    // ignores R17.
    if (text.find(L"AUTO") != std::wstring::npos) {
        if (text.find(L"OLE") != std::wstring::npos)
            select(kClipboardEmbedRow);
        return;
    }
    // Blanks are dropped before splitting, since a name with a leading blank would match no row:
    // "R17, OLE" selects rows 3 and 5.
    std::wstring compact;
    for (wchar_t c : text) {
        if (!std::iswblank(wint_t(c)))
            compact += c;
    }
    std::vector<TgString> names;
    (void)OrelString(compact.c_str()).splitString(L",", names, false);
    for (const TgString &name : names)
        addFormat(name.c_str());
}

// Answers 0 when the transaction was opened and 1 when one is already running; transactions do not
// nest.
int COrelClipboardManagerSession::startCopyTransaction(KtDbDatabase *)
{
    if (!m_copyIdle)
        return 1;
    m_copyIdle = 0;
    return 0;
}

void COrelClipboardManagerSession::endCopyTransaction()
{
    if (!m_copyIdle)
        m_copyIdle = 1;
}

// Unlike endCopyTransaction, this also drops the pending request and deletes its database.
void COrelClipboardManagerSession::abortCopyTransaction()
{
    m_copyRequest.empty();
    m_copyIdle = 1;
}

int COrelClipboardManagerSession::copy(KtDbDatabase *, const KtArray<KtDbObjectId> &,
                                       const KtArray<KtGePoint3d> &)
{
    return RTNORM;
}

void COrelClipboardManagerSession::finalizeSession() {}

KtDbDatabase *COrelClipboardManagerSession::paste(KtArray<KtDbObjectId> &ids,
                                                  KtArray<KtGePoint3d> &insertPoints)
{
    // Cleared first, so that a source left by an earlier paste is not reported for this one.
    m_pasteSource = 0;
    KtDbDatabase *result = nullptr;
    // The request points at the local result, so it has to be emptied before this method returns.
    // Without an IO manager the result stays null.
    m_pasteRequest.set(&result, &ids, &insertPoints);
    if (IOrelIOManager *io = getIOManagerInterface())
        io->executeUIAction(doPaste, 0, 0);
    m_pasteRequest.empty();
    return result;
}

KtDbDatabase *COrelClipboardManagerSession::paste(KtArray<KtDbObjectId> &ids,
                                                  KtArray<KtGePoint3d> &insertPoints,
                                                  SourceInfo &source)
{
    KtDbDatabase *result = paste(ids, insertPoints);
    source.source = m_pasteSource;
    m_pasteSource = 0;
    return result;
}

void COrelClipboardManagerSession::onCopyEvent()
{
    if (m_copyRequest.isEmpty())
        return;
    try {
        endCopyTransaction();
    } catch (...) {
        // Returns the session to idle before the error travels on; otherwise the next
        // startCopyTransaction would be refused.
        abortCopyTransaction();
        throw;
    }
}

void COrelClipboardManagerSession::onPasteEvent() {}

void COrelClipboardManagerSession::entityWasCloned(const KtDbObjectId &, const KtDbObjectId &clone,
                                                   bool)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenKtDbEntity(entity, clone, KtDb::kForWrite) != Tavo::eOk || !entity)
        return;
    // The error is swallowed here so that the entity, open for write, still reaches its close.
    try {
        (void)entity->transformBy(m_cloneTransform);
    } catch (...) {
        // A clone that refuses the move keeps its place; the paste goes on with the others.
    }
    (void)entity->close();
}

void COrelClipboardManagerSession::emptyClipboard() {}

void COrelClipboardManagerSession::copyTo(KtDbDatabase *, int, const KtGePoint3d &) {}

void COrelClipboardManagerSession::copyToMemory(KtDbDatabase *, int) {}

void COrelClipboardManagerSession::copyToFile(KtDbDatabase *, int, const KtGePoint3d &) {}

// Appends to ids without clearing it; when the block table or the space cannot be opened, ids
// stays as it was.
void COrelClipboardManagerSession::getObjectsFromModelSpace(KtDbDatabase *database,
                                                            KtArray<KtDbObjectId> &ids) const
{
    if (!database)
        return;
    KtDbBlockTable *table = nullptr;
    if (database->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    // The id is read while the table is open, because the table pointer must not be used after the
    // close.
    const KtDbObjectId spaceId = table->modelSpaceId();
    (void)table->close();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, spaceId, KtDb::kForRead) != Tavo::eOk || !object)
        return;
    auto *space = KtDbBlockTableRecord::cast(object);
    KtDbBlockTableRecordIterator *iterator = nullptr;
    if (space && space->newIterator(iterator, true, true) == Tavo::eOk && iterator) {
        // The iterator belongs to the caller of newIterator; this frees it before the space is
        // closed.
        const std::unique_ptr<KtDbBlockTableRecordIterator> owner(iterator);
        for (; !iterator->done(); iterator->step(true, true)) {
            KtDbObjectId id;
            if (iterator->getEntityId(id) == Tavo::eOk && !id.isNull())
                ids.append(id);
        }
    }
    (void)object->close();
}

// A plain function to serve as a UI action; it carries no session pointer, looks the handler up at
// run time and does nothing when there is none.
void doCopy(std::int64_t, std::int32_t)
{
    if (IOrelClipboardEventInterface *events = getOrelClipboardEventInterface(getOrelInterfaces()))
        events->onCopyEvent();
}

void doPaste(std::int64_t, std::int32_t)
{
    if (IOrelClipboardEventInterface *events = getOrelClipboardEventInterface(getOrelInterfaces()))
        events->onPasteEvent();
}

// Replaces what follows the last dot, so extension comes without one: "plan.dwg" with "dxf" gives
// "plan.dxf". When the answer is false the text is unchanged.
bool changeExtension(wchar_t *text, int size, const wchar_t *extension)
{
    if (!text || size <= 0 || !extension)
        return false;
    const std::wstring name(text, wcsnlen(text, std::size_t(size)));
    const std::size_t dot = name.rfind(L'.');
    const std::size_t folder = name.find_last_of(L"/\\");
    // A dot in a folder name is no extension: "a.b/plan" is refused.
    if (dot == std::wstring::npos || (folder != std::wstring::npos && dot < folder))
        return false;
    const std::wstring changed = name.substr(0, dot + 1) + extension;
    // Room for the terminator is required: the eight characters of "plan.dxf" need a size of at
    // least 9.
    if (changed.size() >= std::size_t(size))
        return false;
    std::wmemcpy(text, changed.c_str(), changed.size() + 1);
    return true;
}
