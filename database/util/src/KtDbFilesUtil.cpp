// Files and whole databases through the flat interface.

#include "KtDbFilesUtil.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLock.h"
#include "KtDbObjectPointer.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"
#include "TavoTextWriter.h"

#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>

#include "IPvFileFactory.h"

namespace {

/// The audit log's writer: the report's wide text goes into the file as UTF-8, so that a
/// drawing's name and the texts of any language read back as they were shown.
class AuditLogWriter final : public TavoTextWriter
{
public:
    explicit AuditLogWriter(IPvFile *file) : TavoTextWriter(file, false) {}

    void writeWChar(wchar_t c) override
    {
        // A single character goes through the string version, so both have one conversion to
        // UTF-8. A zero character makes an empty string and writes nothing.
        const wchar_t text[2] = {c, L'\0'};
        writeWString(text);
    }

    void writeWString(const wchar_t *text) override
    {
        // The converted string is a temporary that lives until the end of this statement, long
        // enough for the base writer to read it.
        if (text && *text)
            TavoTextWriter::writeString(pvWideToUtf8(text).c_str());
    }
};

bool filesUtilExists(const std::wstring &name)
{
    return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string filesUtilToUtf8(const std::wstring &text)
{
    std::string out;
    for (const wchar_t wc : text) {
        // Each wchar_t is taken as one whole code point. For example, 0xE9 gives the bytes C3 A9,
        // 0x20AC gives E2 82 AC, and 0x1F600 gives F0 9F 98 80.
        const auto c = static_cast<std::uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Creates name only when no file of that name exists, in one step, so that no other process can
// slip its own file in between the test and the creation.
bool filesUtilCreateExclusive(const std::wstring &name)
{
    // O_EXCL together with O_CREAT makes the call fail if the name is taken, and mode 0600 limits
    // access to the owner. The descriptor is closed at once, but the empty file stays and reserves
    // the name.
    const int fd =
            ::open(filesUtilToUtf8(name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Eight upper-case hexadecimal digits from a generator that another process cannot predict from
// the clock.
std::wstring filesUtilRandomDigits()
{
    // One generator per thread, seeded on first use, needs no lock.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<unsigned> half(0, 0xFFFF);
    // Eight digits and the terminator. Each half is at most 0xFFFF and is padded to four digits,
    // so the length is fixed: halves of 0x2A and 0xBEEF print as 002A and BEEF.
    wchar_t digits[9];
    std::swprintf(digits, 9, L"%04X%04X", half(generator), half(generator));
    return digits;
}

std::wstring filesUtilStem(const wchar_t *dir, const wchar_t *prefix)
{
    std::wstring stem = dir ? dir : L"";
    // A slash is added only where it is missing, so "/tmp" and "/tmp/" give the same stem. An
    // empty folder gets none; otherwise the name would point to the root instead of the current
    // folder.
    if (!stem.empty() && stem.back() != L'/')
        stem += L'/';
    if (prefix)
        stem += prefix;
    return stem;
}

KtDbDatabase *filesUtilWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

} // namespace

bool ktdbDwkFileExists(const wchar_t *drawingPath)
{
    if (!drawingPath || !*drawingPath)
        return false;
    std::wstring name = drawingPath;
    const std::size_t folderEnd = name.find_last_of(L"/\\");
    const std::size_t dot = name.rfind(L'.');
    // Only a dot after the last separator starts an extension. "/a/plan.dwg" becomes
    // "/a/plan.dwk", while "/a.b/plan" keeps its folder name and becomes "/a.b/plan.dwk".
    if (dot != std::wstring::npos && (folderEnd == std::wstring::npos || dot > folderEnd))
        name.erase(dot);
    name += L".dwk";
    return filesUtilExists(name);
}

KtString getUniqueFileNameByPath(const wchar_t *dir, const wchar_t *prefix, const wchar_t *ext)
{
    const std::wstring stem = filesUtilStem(dir, prefix);
    std::wstring suffix;
    // ext is passed without its dot. Null or empty gives a name that ends in the digits.
    if (ext && *ext)
        suffix = std::wstring(L".") + ext;
    // The returned name belongs to an empty file that now exists, and the caller has to remove it
    // when done. A failed creation counts as a taken name, so an unwritable folder uses up all 500
    // attempts and yields an empty string.
    for (int attempt = 0; attempt < 500; ++attempt) {
        const std::wstring name = stem + filesUtilRandomDigits() + suffix;
        if (filesUtilCreateExclusive(name))
            return KtString(name.c_str());
    }
    return KtString();
}

int ktdbGetUniqueFileNameInTmpPath(const wchar_t *prefix, wchar_t *out)
{
    // out must have room for 1024 characters, since names of up to 1023 plus the terminator are
    // copied without a size being passed. The return value is 0 on success and -1 on failure,
    // which leaves out untouched.
    if (!prefix || !*prefix || std::wcschr(prefix, L'.') || !out || !s_pServices)
        return -1;
    wchar_t folder[1024] = {};
    const unsigned length = s_pServices->getTempPath(1024, folder);
    if (length < 1 || length > 1023 || !folder[0])
        return -1;
    folder[1023] = 0;
    const std::size_t prefixLength = std::wcslen(prefix);
    // An early test spares the search when folder and prefix alone nearly fill the buffer. The
    // exact length is tested for each candidate below.
    if (std::wcslen(folder) + prefixLength + 4 > 1023)
        return -1;

    std::wstring ext = L"pv$";
    if (TavoInternalServices *internal = s_pServices->tavoInternalServices()) {
        wchar_t configured[21] = {};
        // The TMPFILEXT variable replaces the default extension, but only when it can be read and
        // is not empty.
        if (internal->ktedGetEnvVar(L"TMPFILEXT", configured, 21) == RS_NORMAL) {
            configured[20] = 0;
            if (configured[0])
                ext = configured;
        }
    }

    for (int attempt = 0; attempt < 500; ++attempt) {
        const std::wstring name = filesUtilStem(folder, prefix) + filesUtilRandomDigits();
        // Each random name is tried as it is and then with its last digit replaced by 1 to 14. For
        // a name ending in 12ABCD, step 3 gives 12ABC3 and step 12 gives 12ABC12, one character
        // longer, so the length has to be tested for each candidate.
        for (int i = 0; i < 15; ++i) {
            std::wstring candidate = name;
            if (i > 0)
                candidate.replace(candidate.size() - 1, 1, std::to_wstring(i));
            candidate += L'.';
            candidate += ext;
            if (candidate.size() > 1023)
                return -1;
            if (filesUtilCreateExclusive(candidate)) {
                // The extra character copied is the terminator; the length test above guarantees
                // that it fits.
                std::wmemcpy(out, candidate.c_str(), candidate.size() + 1);
                return 0;
            }
        }
    }
    return -1;
}

KtDbAuditInfo *ktdbCreateAuditInfo(int printDest, bool fixErrors, const wchar_t *logFileName)
{
    // The caller receives a valid object in each case and must delete it. Problems with the log
    // file are not reported: the object then simply comes back without a log writer.
    auto *info = new KtDbAuditInfo;
    info->setFixErrors(fixErrors);
    info->setPrintDest(printDest);
    // A log is opened only for a print destination of 2 or more and a name that is not empty.
    if (printDest < 2 || !logFileName || !*logFileName)
        return info;
    IPvFileFactory *factory = pvFileFactory();
    if (!factory)
        return info;
    IPvFile *file = nullptr;
    // Create mode 0 makes the file, or empties one that is there.
    if (factory->create(file, logFileName, 0, 2, 1, 1) != 0 || !file)
        return info;
    auto *writer = new AuditLogWriter(file);
    writer->setNewLineChar(L"\r\n");
    info->setLogWriter(writer);
    return info;
}

Tavo::ErrorStatus ktdbAddEntityToDb(KtDbEntity *ent, KtDbObjectId &id)
{
    KtDbDatabase *db = filesUtilWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return Tavo::eMissingSymbolTable;
    KtDbBlockTableRecord *space = nullptr;
    // The current space decides where the entity goes: model space when tilemode is on, paper
    // space otherwise.
    const wchar_t *spaceName = db->tilemode() ? L"*Model_Space" : L"*Paper_Space";
    // The table is closed before the status is examined, so no path leaves it open.
    const Tavo::ErrorStatus found = table->getAt(spaceName, space, KtDb::kForWrite);
    (void)table->close();
    if (found != Tavo::eOk || !space)
        return Tavo::eMissingSymbolTableRec;
    // On failure ent is not freed here, so the caller still has to deal with it.
    const Tavo::ErrorStatus es = space->appendKtDbEntity(id, ent);
    (void)space->close();
    return es;
}

// True means that this call added the name. False covers a name already registered as well as a
// failure, so it does not prove that the name is absent.
bool addRecToRegAppTable(const wchar_t *appName, KtDbDatabase *db)
{
    if (!db)
        db = filesUtilWorkingDatabase();
    if (!db || !appName || !*appName)
        return false;
    KtDbRegAppTable *table = nullptr;
    if (db->getRegAppTable(table, KtDb::kForWrite) != Tavo::eOk || !table)
        return false;
    bool added = false;
    if (!table->has(appName)) {
        auto *record = new KtDbRegAppTableRecord;
        // Once added, the record belongs to the table and is closed; until then it belongs to this
        // function and must be deleted.
        if (record->setName(appName) == Tavo::eOk && table->add(record) == Tavo::eOk) {
            (void)record->close();
            added = true;
        } else {
            delete record;
        }
    }
    (void)table->close();
    return added;
}

// On success rec is a new registered application record that is still open, and the caller must
// close it. On failure rec is not changed, and the record made here is deleted.
Tavo::ErrorStatus addSymbolTable(KtDbSymbolTableRecord *&rec, const wchar_t *name, KtDbDatabase *db)
{
    if (!name || !*name || !db)
        return Tavo::eInvalidInput;
    auto *record = new KtDbRegAppTableRecord;
    Tavo::ErrorStatus es = record->setName(name);
    if (es != Tavo::eOk) {
        delete record;
        return es;
    }
    KtDbRegAppTable *table = nullptr;
    es = db->getRegAppTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk) {
        delete record;
        return es;
    }
    es = table->add(record);
    (void)table->close();
    if (es != Tavo::eOk) {
        delete record;
        return es;
    }
    rec = record;
    return Tavo::eOk;
}

KtDbObjectId ktdbGetDynDimStyleId(KtDbDatabase *db)
{
    if (!db)
        db = filesUtilWorkingDatabase();
    if (!db)
        return KtDbObjectId();
    KtDbDimStyleTable *table = nullptr;
    if (db->getDimStyleTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return KtDbObjectId();

    KtDbObjectId existing;
    // The lookup includes erased records. An erased style under this name must be noticed, so that
    // it is brought back below and not added a second time.
    const bool present = table->getAt(L"DYNDIM", existing, true) == Tavo::eOk && existing.isValid();
    if (present && !existing.isErased()) {
        (void)table->close();
        return existing;
    }

    // A document locked for a query only takes changes inside a lock of its own.
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    KtDbLock *lock = imp ? imp->lock() : nullptr;
    // The answer is remembered so that endLocked is called exactly when beginLocked has succeeded.
    const bool locked = lock && lock->docLockMode(false) == 2;
    if (locked && lock->beginLocked(4, L"TAVO_QUERY_DYNDIMSTL", false) != Tavo::eOk) {
        (void)table->close();
        return KtDbObjectId();
    }

    KtDbObjectId result;
    if (!present) {
        auto *record = new KtDbDimStyleTableRecord;
        // The table was opened for read, which is enough when the style already exists. It is
        // upgraded only to add a record and downgraded again afterwards.
        if (record->setName(L"DYNDIM") == Tavo::eOk && table->upgradeOpen() == Tavo::eOk) {
            if (table->add(result, record) == Tavo::eOk)
                (void)record->close();
            else
                delete record;
            (void)table->downgradeOpen();
        } else {
            delete record;
        }
    } else {
        // The last argument allows an erased record to be opened, and erase(false) restores it
        // under its old id. The pointer leaves scope at the end of this branch, before the lock is
        // ended. If either step fails, result stays null.
        KtDbObjectPointer<KtDbObject> record(existing, KtDb::kForWrite, true);
        if (record.openStatus() == Tavo::eOk && record->erase(false) == Tavo::eOk)
            result = existing;
    }
    if (locked)
        (void)lock->endLocked();
    (void)table->close();
    return result;
}

// Each entity counts as one, and with expandReferences a block reference adds the count of its
// block. Three entities, two of them references to a block of ten, give 3 + 10 + 10 = 23.
// Expansion goes one level deep: references inside that block count as one each.
Tavo::ErrorStatus ktdbBTREntCounts(const KtDbBlockTableRecord *block, unsigned &count,
                                   std::map<KtDbObjectId, unsigned> &cache, bool expandReferences)
{
    count = 0;
    if (!block)
        return Tavo::eInvalidInput;
    KtDbBlockTableRecordIterator *iterator = nullptr;
    Tavo::ErrorStatus es = block->newIterator(iterator, true, true);
    if (es != Tavo::eOk)
        return es;
    // The owner frees the iterator on every later path.
    std::unique_ptr<KtDbBlockTableRecordIterator> owner(iterator);
    for (; !iterator->done(); iterator->step(true, true)) {
        ++count;
        if (!expandReferences)
            continue;
        KtDbEntity *entity = nullptr;
        if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        KtDbObjectId referenced;
        // The block id is copied out so that the reference can be closed before its block is
        // opened.
        if (auto *reference = KtDbBlockReference::cast(entity))
            referenced = reference->blockTableRecord();
        (void)entity->close();
        if (referenced.isNull())
            continue;
        // A block referenced many times is opened and counted once; later references take the
        // stored number. A block that fails to open is not stored, and its reference still counts
        // as one.
        const auto cached = cache.find(referenced);
        if (cached != cache.end()) {
            count += cached->second;
            continue;
        }
        KtDbObjectPointer<KtDbBlockTableRecord> inner(referenced, KtDb::kForRead);
        if (inner.openStatus() != Tavo::eOk)
            continue;
        unsigned innerCount = 0;
        // The inner call does not expand references and so never touches its cache; the empty map
        // only fills the parameter.
        std::map<KtDbObjectId, unsigned> unused;
        if (ktdbBTREntCounts(inner.object(), innerCount, unused, false) != Tavo::eOk)
            continue;
        cache[referenced] = innerCount;
        count += innerCount;
    }
    return Tavo::eOk;
}

// Sums the plain counts of the block records. Contents of a block are counted once, in its own
// record, however often it is referenced. After an error the loop goes on, so count may be a
// partial sum, and the status returned is the last error seen.
Tavo::ErrorStatus ktdbDatabaseEntsCount(KtDbDatabase *db, unsigned &count)
{
    count = 0;
    if (!db)
        db = filesUtilWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbSymbolTableIterator *iterator = nullptr;
    es = table->newIterator(iterator, true, true);
    if (es != Tavo::eOk) {
        (void)table->close();
        return es;
    }
    Tavo::ErrorStatus last = Tavo::eOk;
    std::map<KtDbObjectId, unsigned> cache;
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbObjectId recordId;
        if ((es = iterator->getRecordId(recordId)) != Tavo::eOk) {
            last = es;
            continue;
        }
        KtDbObjectPointer<KtDbBlockTableRecord> record(recordId, KtDb::kForRead);
        if (record.openStatus() != Tavo::eOk) {
            last = record.openStatus();
            continue;
        }
        unsigned n = 0;
        // References are not expanded, as this would count block contents again for each
        // reference. The cache therefore stays empty.
        if ((es = ktdbBTREntCounts(record.object(), n, cache, false)) != Tavo::eOk) {
            last = es;
            continue;
        }
        count += n;
    }
    // The iterator is freed before the table it walks is closed.
    delete iterator;
    (void)table->close();
    return last;
}

// begin is the index of the opening percent sign and end that of the closing one, both inclusive:
// in "a%<b>%" they are 1 and 5. Nested codes belong to the outer one. Both are -1 when nothing is
// found, but null or empty text returns before they are set.
bool ktdbFindField(const wchar_t *text, int start, int &begin, int &end)
{
    if (!text || !*text)
        return false;
    begin = -1;
    end = -1;
    const std::wstring_view view(text);
    const int length = static_cast<int>(view.size());
    if (start < 0 || start >= length)
        return false;
    // A quick exit: without both an opening and a closing mark there can be no field.
    if (view.find(L"%<", start) == std::wstring_view::npos
        || view.find(L">%", start) == std::wstring_view::npos)
        return false;

    int from = start;
    for (;;) {
        int depth = 0;
        int candidate = -1;
        for (int i = from; i + 1 < length; ++i) {
            if (text[i] == L'%' && text[i + 1] == L'<') {
                // Only the outermost opening is remembered, since the code returned is the one
                // whose closing brings the depth back to zero.
                if (depth == 0)
                    candidate = i;
                ++depth;
                // Both characters of a mark are consumed, so the percent sign that ends ">%"
                // cannot also start "%<".
                ++i;
            } else if (text[i] == L'>' && text[i + 1] == L'%') {
                if (depth == 1) {
                    begin = candidate;
                    end = i + 1;
                    return true;
                }
                // A closing mark before any opening is passed over and does not make the depth
                // negative.
                if (depth > 0)
                    --depth;
                ++i;
            }
        }
        if (depth == 0)
            break;
        // An unclosed code: look again from just after the first opening.
        const std::size_t first = view.find(L"%<", from);
        if (first == std::wstring_view::npos)
            break;
        // In "%<a%<b>%" the first scan ends at depth 1. The next begins at index 2 and finds the
        // inner code from 3 to 7. Each retry moves forward by at least two characters, so the loop
        // ends.
        from = static_cast<int>(first) + 2;
    }
    begin = -1;
    end = -1;
    return false;
}

KtDbObject *ktdbGetImageDict(const KtDbObject *def, KtDbDatabase *db)
{
    // The definition's own database comes first, then the working database; db is used only when
    // neither exists.
    KtDbDatabase *from = def ? def->database() : nullptr;
    if (!from)
        from = filesUtilWorkingDatabase();
    if (!from)
        from = db;
    if (!from)
        return nullptr;
    KtDbDictionary *named = nullptr;
    if (from->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk || !named)
        return nullptr;
    KtDbObject *images = nullptr;
    // The dictionary is returned open for read and the caller must close it. Null stands for a
    // missing entry as well as for one that cannot be opened.
    if (named->getAt(L"ACAD_IMAGE_DICT", images, KtDb::kForRead) != Tavo::eOk)
        images = nullptr;
    (void)named->close();
    return images;
}
