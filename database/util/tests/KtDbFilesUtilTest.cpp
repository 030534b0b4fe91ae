/*
 * Exercises the file and drawing helpers on real files and small databases: lock files, unique
 * names, audit logs, field codes, entity counts, table records, linetype loading and saving. The
 * database fixtures build a drawing table by table and make it the working database of a test
 * host. Several helpers fall back to that database when they are given null, so the host is set
 * before the calls and cleared before the database is destroyed. Objects are opened and closed by
 * hand throughout, because one left open for write blocks the next open.
 */
#include "KtDbFilesUtil.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbLinetypeTableRecordImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRxClass.h"
#include "PvDbFolderTestSupport.h"
#include "PvDbTestHost.h"
#include "TavoTextWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "IPvFileFactory.h"

namespace {

// Each character is narrowed on its own with no encoding step, so the result is right for ASCII
// names only.
std::string filesTestNarrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

// The counterpart of filesTestNarrow: for ASCII text, going there and back gives the same string.
std::wstring filesTestWide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

bool filesTestExists(const std::wstring &name)
{
    struct stat st;
    // stat also succeeds for a folder, so true means that the name is taken, not that it is a
    // regular file.
    return ::stat(filesTestNarrow(name).c_str(), &st) == 0;
}

void filesTestTouch(const std::wstring &name)
{
    // The temporary stream is closed at the end of the statement, so the one-byte file is complete
    // on return.
    std::ofstream(filesTestNarrow(name)) << "x";
}

// Whether text holds exactly eight upper-case hexadecimal digits at pos.
bool filesTestHexAt(const std::wstring &text, std::size_t pos)
{
    // The length is checked before the loop so that no index runs past the end. Text after the
    // eight digits is allowed; the callers compare it themselves.
    if (text.size() < pos + 8)
        return false;
    for (std::size_t i = pos; i < pos + 8; ++i) {
        // iswxdigit accepts both cases, so the letters a to f are ruled out by a second test.
        // Digits are not lower case and pass it.
        if (!std::iswxdigit(text[i]) || std::iswlower(text[i]))
            return false;
    }
    return true;
}

// A fresh folder of the test, removed with everything in it at the end.
class KtDbFilesUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An unset TMPDIR and an empty one are treated alike: both lead to /tmp.
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/pvfilesXXXXXX";
        // mkdtemp writes the chosen name over the six X's in place, so it gets the string's own
        // buffer, and pattern holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = filesTestWide(pattern);
    }

    void TearDown() override
    {
        // The quotes keep a folder name with blanks together as one argument of the shell command.
        const std::string command = "rm -rf '" + filesTestNarrow(dir) + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::wstring dir;
};

// A host whose temporary folder the test sets.
class FilesTestHost : public PvDbTestHost
{
public:
    unsigned int getTempPath(unsigned int bufferLength, wchar_t *buffer) override
    {
        // The terminator needs room too, so a text as long as the buffer does not fit: 1020
        // characters need a buffer of 1021. If it does not fit, the length is returned and the
        // buffer stays as it was.
        if (tempPath.size() >= bufferLength)
            return static_cast<unsigned>(tempPath.size());
        std::wmemcpy(buffer, tempPath.c_str(), tempPath.size() + 1);
        return static_cast<unsigned>(tempPath.size());
    }

    std::wstring tempPath;
};

struct FilesTestHostScope
{
    FilesTestHost host;

    FilesTestHostScope() { (void)ktdbSetHostApplicationServices(&host); }

    // The destructor body runs before the member host is destroyed, so the services no longer
    // point to it when it goes. This holds too when a failed ASSERT leaves the test early.
    ~FilesTestHostScope() { (void)ktdbSetHostApplicationServices(nullptr); }
};

} // namespace

TEST_F(KtDbFilesUtilTest, DwkFileExistsReplacesTheExtensionOfTheFilePart)
{
    // The dot in the folder name is the trap: a search for the last dot in the whole path would
    // cut a.b/drawing down to a.dwk.
    ASSERT_EQ(::mkdir(filesTestNarrow(dir + L"/a.b").c_str(), 0700), 0);
    filesTestTouch(dir + L"/a.b/drawing.dwk");
    // On this platform a backslash is an ordinary character of a file name, but it still ends
    // the folder part when the extension is looked for.
    filesTestTouch(dir + L"/c.d\\plan.dwk");

    struct Case
    {
        const char *name;
        std::wstring path;
        bool exists;
    };

    // The first two paths both lead to a.b/drawing.dwk, once by adding the extension and once by
    // replacing dwg. In the third the only dot of the last name stands before the backslash, so
    // nothing is cut and plan.dwk is found. The last one asks for a.dwk, which was not made.
    const Case cases[] = {
            {"no extension, dotted folder", dir + L"/a.b/drawing", true},
            {"extension replaced", dir + L"/a.b/drawing.dwg", true},
            {"backslash ends the folder", dir + L"/c.d\\plan", true},
            {"no lock file", dir + L"/a.b/other.dwg", false},
            {"dotted folder without file extension is not cut", dir + L"/a", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ktdbDwkFileExists(c.path.c_str()), c.exists);
    }
    EXPECT_FALSE(ktdbDwkFileExists(nullptr));
    EXPECT_FALSE(ktdbDwkFileExists(L""));
}

TEST_F(KtDbFilesUtilTest, UniqueFileNameIsCreatedExclusivelyInItsShape)
{
    // The text is copied at once, because the returned string is a temporary that is gone after
    // this statement.
    const std::wstring first = getUniqueFileNameByPath(dir.c_str(), L"ab", L"txt").kwszPtr();
    const std::wstring stem = dir + L"/ab";
    // The name is the stem, eight hexadecimal digits, and four characters for the dot and txt.
    ASSERT_EQ(first.size(), stem.size() + 8 + 4);
    EXPECT_EQ(first.compare(0, stem.size(), stem), 0);
    EXPECT_TRUE(filesTestHexAt(first, stem.size()));
    EXPECT_EQ(first.substr(first.size() - 4), L".txt");
    // The name is the caller's: the file is there already, so no one else can take it.
    EXPECT_TRUE(filesTestExists(first));

    // A slash at the end of the folder is not doubled: the name still begins with the same stem.
    const std::wstring second =
            getUniqueFileNameByPath((dir + L"/").c_str(), L"ab", L"txt").kwszPtr();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.compare(0, stem.size(), stem), 0);

    // An empty extension leaves out the dot as well, so the name ends after the eight digits.
    const std::wstring bare = getUniqueFileNameByPath(dir.c_str(), L"ab", L"").kwszPtr();
    EXPECT_EQ(bare.size(), stem.size() + 8);
    EXPECT_TRUE(filesTestExists(bare));

    // A folder that does not exist can hold no file: every try fails.
    EXPECT_EQ(
            std::wstring(
                    getUniqueFileNameByPath((dir + L"/missing").c_str(), L"ab", L"txt").kwszPtr()),
            L"");
}

TEST_F(KtDbFilesUtilTest, TemporaryFileNameInTheHostsFolder)
{
    wchar_t out[1024] = {};
    EXPECT_EQ(ktdbGetUniqueFileNameInTmpPath(L"pv", out), -1) << "no host services";

    FilesTestHostScope scope;
    scope.host.tempPath = dir;
    // From here on the host has a usable folder, so these three failures come from the prefix
    // alone: one with a dot, an empty one and null.
    EXPECT_EQ(ktdbGetUniqueFileNameInTmpPath(L"a.b", out), -1);
    EXPECT_EQ(ktdbGetUniqueFileNameInTmpPath(L"", out), -1);
    EXPECT_EQ(ktdbGetUniqueFileNameInTmpPath(nullptr, out), -1);

    ASSERT_EQ(ktdbGetUniqueFileNameInTmpPath(L"pv", out), 0);
    std::wstring name = out;
    const std::wstring stem = dir + L"/pv";
    EXPECT_EQ(name.compare(0, stem.size(), stem), 0);
    EXPECT_TRUE(filesTestHexAt(name, stem.size()));
    // This extension holds as long as TMPFILEXT is not set; the steps below set it.
    EXPECT_EQ(name.substr(stem.size() + 8), L".pv$");
    EXPECT_TRUE(filesTestExists(name));

    // The configured extension, cut to the 20 characters its buffer holds.
    scope.host.internal.envVars[L"TMPFILEXT"] = L"tmp";
    ASSERT_EQ(ktdbGetUniqueFileNameInTmpPath(L"pv", out), 0);
    name = out;
    EXPECT_EQ(name.substr(stem.size() + 8), L".tmp");
    scope.host.internal.envVars[L"TMPFILEXT"] = std::wstring(30, L'e');
    ASSERT_EQ(ktdbGetUniqueFileNameInTmpPath(L"pv", out), 0);
    name = out;
    EXPECT_EQ(name.substr(stem.size() + 8), L"." + std::wstring(20, L'e'));

    // An empty folder makes the host answer length 0, which counts as a failure and not as the
    // current folder.
    scope.host.tempPath.clear();
    EXPECT_EQ(ktdbGetUniqueFileNameInTmpPath(L"pv", out), -1) << "no temporary folder";
    // The extension of twenty letters is still set, so the whole name would have 1020 + 1 + 2 + 8
    // + 21 = 1052 characters, more than the 1024 of out.
    scope.host.tempPath = std::wstring(1020, L'd');
    EXPECT_EQ(ktdbGetUniqueFileNameInTmpPath(L"pv", out), -1) << "folder too long";
}

TEST_F(KtDbFilesUtilTest, AuditInformationWritesItsLogWithCarriageReturns)
{
    pvDbTestStartRuntime();
    PvUnixFileFactory::initialize();
    const std::wstring log = dir + L"/audit.log";
    // The old text is longer than the ten bytes written below, so its tail would show up in the
    // comparison if the log were not emptied on opening.
    std::ofstream(filesTestNarrow(log)) << "an older log that is longer than the new one";

    {
        // The information object lives in a block of its own, so it is destroyed, and its log
        // finished, before the file is read back.
        std::unique_ptr<KtDbAuditInfo> info(ktdbCreateAuditInfo(2, true, log.c_str()));
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->fixErrors());
        EXPECT_EQ(info->printDest(), 2);
        ASSERT_NE(info->logWriter(), nullptr);
        // The log is not written as wide text, which is why it can be compared byte by byte below.
        EXPECT_FALSE(info->logWriter()->unicode());
        info->logWriter()->writeLine("one");
        info->logWriter()->writeLine("two");
    }
    std::ifstream in(filesTestNarrow(log), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "one\r\ntwo\r\n");

    struct Case
    {
        const char *name;
        int printDest;
        std::wstring path;
    };

    // A log needs both a destination that includes the file and a name. Destination 1 ignores the
    // name it is given, and 3 has none to use. In both cases the object is still made, only
    // without a writer.
    const Case noLog[] = {
            {"printed only", 1, log},
            {"no file name", 3, L""},
    };
    for (const Case &c : noLog) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbAuditInfo> info(
                ktdbCreateAuditInfo(c.printDest, false, c.path.c_str()));
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->fixErrors());
        EXPECT_EQ(info->printDest(), c.printDest);
        EXPECT_EQ(info->logWriter(), nullptr);
    }
}

TEST(KtDbFilesUtil, FindFieldMatchesNestedCodes)
{
    struct Case
    {
        const char *name;
        const wchar_t *text;
        int start;
        bool found;
        int begin;
        int end;
    };

    // begin is the index of the opening percent sign and end that of the closing one: in the first
    // text they stand at 1 and 6. In the nested text the inner code from 3 to 7 is passed over and
    // the outer one, 0 to 10, is reported. With start 1 the first opening is missed, its closing
    // is ignored, and the code from 6 to 10 is found. An opening that is not closed gives way to
    // the whole code inside it, 4 to 8.
    const Case cases[] = {
            {"simple", L"A%<\\X>%B", 0, true, 1, 6},
            {"nested", L"%<a%<b>%c>%", 0, true, 0, 10},
            {"unclosed", L"%<a", 0, false, -1, -1},
            {"second code after start", L"%<a>% %<b>%", 1, true, 6, 10},
            {"unclosed opening before a whole code", L"%<x %<y>%", 0, true, 4, 8},
            {"start past the end", L"%<a>%", 5, false, -1, -1},
            {"negative start", L"%<a>%", -1, false, -1, -1},
            {"closing only", L"a>%", 0, false, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Seven is the expected answer of no case, so the -1 of the failing ones must have been
        // written by the function.
        int begin = 7;
        int end = 7;
        EXPECT_EQ(ktdbFindField(c.text, c.start, begin, end), c.found);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(end, c.end);
    }
    int begin = 0;
    int end = 0;
    EXPECT_FALSE(ktdbFindField(nullptr, 0, begin, end));
    EXPECT_FALSE(ktdbFindField(L"", 0, begin, end));
}

namespace {

// Every class instance is accepted, none is counted.
struct FilesTestServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

// A database with a block table (model and paper space), a regapp table and a dimension-style
// table, the working database of a test host.
class KtDbFilesUtilDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        // The flag is shared by all tests of this fixture and of those derived from it, so the
        // classes are registered and the hierarchy is built once for them.
        static bool registered = false;
        if (!registered) {
            ktdbRxInitPredefinedClasses();
            (void)KtDbDatabase::rxInit();
            ktrxBuildClassHierarchy();
            registered = true;
        }
        // The services are set before the database is made and put back after it is destroyed, so
        // its whole life runs under the same ones.
        former = KtDbImpObject::setDatabaseServices(&services);
        db = std::make_unique<KtDbDatabase>(false, true);
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db.get())->headerVar();
        // The block table has to be entered in the header before addBlock is called, since that
        // function gets the table from the database.
        header._setblockTable(add(new KtDbBlockTable));
        header._setregAppTable(add(new KtDbRegAppTable));
        header._setdimStyleTable(add(new KtDbDimStyleTable));
        modelSpace = addBlock(L"*Model_Space");
        paperSpace = addBlock(L"*Paper_Space");
        (void)ktdbSetHostApplicationServices(&host);
        host.setWorkingDatabase(db.get());
    }

    void TearDown() override
    {
        // The host lets go of the database before it is destroyed, so no pointer to a dead working
        // database remains. The former services come back last.
        host.setWorkingDatabase(nullptr);
        (void)ktdbSetHostApplicationServices(nullptr);
        db.reset();
        KtDbImpObject::setDatabaseServices(former);
    }

    KtDbObjectId add(KtDbObject *object)
    {
        KtDbObjectId id;
        // EXPECT is used in these helpers because ASSERT returns without a value and so does not
        // compile in a function that returns one.
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId addBlock(const wchar_t *name)
    {
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        // Both the table and the new record are open after the add. Closing them here lets later
        // helpers open either again by its id.
        EXPECT_EQ(table->close(), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    // Appends entity to the block of blockId and closes it.
    KtDbObjectId append(KtDbObjectId blockId, KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, blockId, KtDb::kForWrite, false), Tavo::eOk);
        // The cast gives the same object under another type, so closing block below also closes
        // what was opened as object.
        auto *block = KtDbBlockTableRecord::cast(object);
        KtDbObjectId id;
        EXPECT_EQ(block->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        EXPECT_EQ(block->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId appendLine(KtDbObjectId blockId)
    {
        return append(blockId, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    }

    unsigned count(KtDbObjectId blockId, bool expand, std::map<KtDbObjectId, unsigned> &cache)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, blockId, KtDb::kForRead, false), Tavo::eOk);
        // 99 is not the expected count of any test, so a result that was not written would show.
        unsigned n = 99;
        EXPECT_EQ(ktdbBTREntCounts(KtDbBlockTableRecord::cast(object), n, cache, expand),
                  Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return n;
    }

    FilesTestServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    FilesTestHost host;
    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId modelSpace;
    KtDbObjectId paperSpace;
};

} // namespace

TEST_F(KtDbFilesUtilDbTest, EntityCountsExpandReferencesThroughTheCache)
{
    const KtDbObjectId inner = addBlock(L"inner");
    for (int i = 0; i < 3; ++i)
        appendLine(inner);
    const KtDbObjectId outer = addBlock(L"outer");
    append(outer, new KtDbBlockReference(KtGePoint3d::kOrigin, inner));
    append(outer, new KtDbBlockReference(KtGePoint3d::kOrigin, inner));

    std::map<KtDbObjectId, unsigned> cache;
    // Without expansion a reference counts as one entity whatever its block holds, and the cache
    // is not filled.
    EXPECT_EQ(count(outer, false, cache), 2u);
    EXPECT_TRUE(cache.empty());
    // Expanded, each reference counts itself and the three lines of its block: 2 * (1 + 3) = 8.
    // The cache then holds the 3 for inner, without the reference.
    EXPECT_EQ(count(outer, true, cache), 8u);
    ASSERT_EQ(cache.count(inner), 1u);
    EXPECT_EQ(cache[inner], 3u);

    // Erased entities are not counted.
    const KtDbObjectId erased = appendLine(modelSpace);
    // This line stays when the other is erased and is the single entity that model space adds to
    // the total.
    appendLine(modelSpace);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, erased, KtDb::kForWrite, false), Tavo::eOk);
    EXPECT_EQ(object->erase(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);

    unsigned total = 0;
    EXPECT_EQ(ktdbDatabaseEntsCount(db.get(), total), Tavo::eOk);
    // The total takes each block once and does not expand: three lines in inner, two references in
    // outer, one line in model space.
    EXPECT_EQ(total, 3u + 2u + 1u);
    // No database: the working one; without that, none.
    total = 0;
    EXPECT_EQ(ktdbDatabaseEntsCount(nullptr, total), Tavo::eOk);
    EXPECT_EQ(total, 3u + 2u + 1u);
    host.setWorkingDatabase(nullptr);
    EXPECT_EQ(ktdbDatabaseEntsCount(nullptr, total), Tavo::eNoDatabase);
    host.setWorkingDatabase(db.get());

    unsigned n = 5;
    // n starts at 5 to show that the count is set to 0 even when the block is refused.
    EXPECT_EQ(ktdbBTREntCounts(nullptr, n, cache, true), Tavo::eInvalidInput);
    EXPECT_EQ(n, 0u);
}

TEST_F(KtDbFilesUtilDbTest, AddEntityGoesToTheCurrentSpace)
{
    KtDbObjectId id;
    // The database takes over the line on success but leaves it open, so the caller still has to
    // close it.
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    ASSERT_EQ(ktdbAddEntityToDb(line, id), Tavo::eOk);
    EXPECT_EQ(line->objectId(), id);
    EXPECT_EQ(line->ownerId(), modelSpace);
    EXPECT_EQ(line->close(), Tavo::eOk);

    host.setWorkingDatabase(nullptr);
    // The entity may live on the stack here because the call fails before any database could take
    // it over.
    KtDbLine spare;
    EXPECT_EQ(ktdbAddEntityToDb(&spare, id), Tavo::eNoDatabase);
}

TEST_F(KtDbFilesUtilDbTest, RegisteredApplicationsAreAddedOnce)
{
    // Null means the working database, which is db, so both calls meet the same table and the
    // second finds the name there.
    EXPECT_TRUE(addRecToRegAppTable(L"PVAPP", nullptr));
    EXPECT_FALSE(addRecToRegAppTable(L"PVAPP", db.get())) << "already there";

    KtDbSymbolTableRecord *record = nullptr;
    EXPECT_EQ(addSymbolTable(record, L"", db.get()), Tavo::eInvalidInput);
    // Unlike addRecToRegAppTable, this function does not fall back to the working database: null
    // is invalid input.
    EXPECT_EQ(addSymbolTable(record, L"OTHER", nullptr), Tavo::eInvalidInput);
    ASSERT_EQ(addSymbolTable(record, L"OTHER", db.get()), Tavo::eOk);
    ASSERT_NE(record, nullptr);
    // The new record comes back open for write, so the caller can fill it in and must close it.
    EXPECT_TRUE(record->isWriteEnabled());
    EXPECT_EQ(record->close(), Tavo::eOk);
    EXPECT_NE(addSymbolTable(record, L"OTHER", db.get()), Tavo::eOk) << "duplicate name";
}

TEST_F(KtDbFilesUtilDbTest, DynamicDimensionStyleIsMadeOnceAndUnerased)
{
    const KtDbObjectId id = ktdbGetDynDimStyleId(nullptr);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(ktdbGetDynDimStyleId(db.get()), id);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, false), Tavo::eOk);
    EXPECT_EQ(object->erase(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    // Erasing leaves the record in the database under its id. The next request brings that record
    // back instead of adding a second one, so an id stored earlier goes on working.
    EXPECT_EQ(ktdbGetDynDimStyleId(db.get()), id);
    EXPECT_FALSE(id.isErased());

    host.setWorkingDatabase(nullptr);
    // With no database at all the only sign of failure is a null id, so callers have to test for
    // it.
    EXPECT_TRUE(ktdbGetDynDimStyleId(nullptr).isNull());
}

namespace {
// A drawing with linetype and text-style tables, "Standard" among the styles.
class KtDbFilesUtilLinetypeTest : public KtDbFilesUtilDbTest
{
protected:
    void SetUp() override
    {
        // The base setup comes first because it makes the database to which the two tables are
        // added.
        KtDbFilesUtilDbTest::SetUp();
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db.get())->headerVar();
        header._setlinetypeTable(add(new KtDbLinetypeTable));
        header._settextStyleTable(add(new KtDbTextStyleTable));
        KtDbSymbolTable *styles = nullptr;
        ASSERT_EQ(db->getTextStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
        auto *standard = new KtDbTextStyleTableRecord;
        (void)standard->setName(L"Standard");
        // The id is kept so that a test can check which style the text of a linetype was bound to.
        ASSERT_EQ(styles->add(standardStyle, standard), Tavo::eOk);
        (void)standard->close();
        (void)styles->close();
    }

    // Opens the linetype called name for read; null when there is none.
    KtDbLinetypeTableRecord *openLinetype(const wchar_t *name)
    {
        KtDbSymbolTable *table = nullptr;
        EXPECT_EQ(db->getLinetypeTable(table, KtDb::kForRead), Tavo::eOk);
        // The pointer stays null if the name is not found, and the cast passes that null on. A
        // record that is found stays open after its table is closed, and the caller has to close
        // it.
        KtDbSymbolTableRecord *record = nullptr;
        (void)table->getAt(name, record, KtDb::kForRead, false);
        (void)table->close();
        return KtDbLinetypeTableRecord::cast(record);
    }

    static std::wstring fixture(const char *name)
    {
        const std::string path = std::string(PV_TESTDATA_DIR) + "/" + name;
        return std::wstring(path.begin(), path.end());
    }

    KtDbObjectId standardStyle;
};
} // namespace

TEST_F(KtDbFilesUtilLinetypeTest, LinetypeFileLoadsItsSoundDefinitionsAndPassesOverBrokenOnes)
{
    // The star matches every name, and the null database stands for the working one.
    ASSERT_EQ(ktdbLoadLineTypeFile(fixture("linetypes.lin").c_str(), L"*", nullptr), Tavo::eOk);

    KtDbLinetypeTableRecord *dashed = openLinetype(L"DASHED");
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->numDashes(), 2);
    EXPECT_DOUBLE_EQ(dashed->dashLengthAt(0), 0.5);
    EXPECT_DOUBLE_EQ(dashed->dashLengthAt(1), -0.25);
    // Gaps are stored as negative lengths but count with their absolute value: 0.5 + 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(dashed->patternLength(), 0.75);
    EXPECT_FALSE(dashed->isScaledToFit());
    // The text is lent by the record and not copied, so it is used before the record is closed.
    const wchar_t *comments = nullptr;
    ASSERT_EQ(dashed->comments(comments), Tavo::eOk);
    // Cut to its first 47 characters.
    EXPECT_EQ(std::wstring(comments).size(), 47u);
    (void)dashed->close();

    // Leading blanks and the comment go; the name is taken as it stands.
    KtDbLinetypeTableRecord *dots = openLinetype(L"DOTS ");
    // The blank at the end belongs to the name: it is not trimmed, so the lookup has to include
    // it.
    ASSERT_NE(dots, nullptr);
    EXPECT_TRUE(dots->isScaledToFit());
    ASSERT_EQ(dots->comments(comments), Tavo::eOk);
    EXPECT_STREQ(comments, L" Dots ");
    (void)dots->close();

    // A definition ending with a comma goes on in the next line.
    KtDbLinetypeTableRecord *gas = openLinetype(L"GAS_LINE");
    ASSERT_NE(gas, nullptr);
    ASSERT_EQ(gas->numDashes(), 3);
    EXPECT_NEAR(gas->patternLength(), 0.95, 1e-12);
    const wchar_t *text = nullptr;
    // Texts are asked for by dash index, so 1 is the second element of the pattern.
    ASSERT_EQ(gas->textAt(1, text), Tavo::eOk);
    EXPECT_STREQ(text, L"GAS");
    EXPECT_EQ(gas->shapeStyleAt(1), standardStyle);
    EXPECT_DOUBLE_EQ(gas->shapeScaleAt(1), 0.1);
    EXPECT_DOUBLE_EQ(gas->shapeOffsetAt(1).x, -0.1);
    EXPECT_DOUBLE_EQ(gas->shapeOffsetAt(1).y, -0.05);
    EXPECT_FALSE(gas->shapeIsUcsOrientedAt(1));
    (void)gas->close();

    // An unknown alignment letter and a text on a missing style add nothing.
    EXPECT_EQ(openLinetype(L"BROKEN"), nullptr);
    EXPECT_EQ(openLinetype(L"NOSTYLE"), nullptr);
}

TEST_F(KtDbFilesUtilLinetypeTest, LinetypeFileWithoutAMatchingDefinitionIsRefused)
{
    KtDbObjectId id;

    struct Case
    {
        const char *file;
        const wchar_t *pattern;
    };

    // A pattern without a match, a truncated file and a missing file all give the same status, so
    // a caller cannot tell them apart by it.
    const Case cases[] = {{"linetypes.lin", L"NOTHERE*"},
                          {"linetypes-truncated.lin", L"*"},
                          {"no-such-file.lin", L"*"}};
    for (const Case &c : cases) {
        EXPECT_EQ(ktdbLoadLinetypeFromFile(fixture(c.file).c_str(), c.pattern, id, db.get(), 0),
                  Tavo::eUndefinedLineType)
                << c.file;
    }
    // None of the refused loads may leave a record behind, not even the one that read a truncated
    // file.
    EXPECT_EQ(openLinetype(L"DASHED"), nullptr);
    // No database: the working database, and without one eNoDatabase.
    EXPECT_EQ(ktdbLoadLinetypeFromFile(fixture("linetypes.lin").c_str(), L"DASHED", id, nullptr, 0),
              Tavo::eOk);
    KtDbLinetypeTableRecord *dashed = openLinetype(L"DASHED");
    EXPECT_NE(dashed, nullptr);
    if (dashed)
        (void)dashed->close();
    host.setWorkingDatabase(nullptr);
    // The file and the pattern are good here, so the status can only come from the missing
    // database.
    EXPECT_EQ(ktdbLoadLinetypeFromFile(fixture("linetypes.lin").c_str(), L"*", id, nullptr, 0),
              Tavo::eNoDatabase);
}

TEST_F(KtDbFilesUtilLinetypeTest, BlankLinesBetweenDefinitionsDoNotEndTheFile)
{
    // Lines ending in carriage return and line feed, with blank lines between the definitions
    // and between a header and its definition.
    ASSERT_EQ(ktdbLoadLineTypeFile(fixture("linetypes-blank-lines.lin").c_str(), L"*", db.get()),
              Tavo::eOk);
    for (const wchar_t *name : {L"DASHED", L"HIDDEN"}) {
        KtDbLinetypeTableRecord *linetype = openLinetype(name);
        ASSERT_NE(linetype, nullptr) << name;
        // Two dashes in each show that the header was joined with its definition across the blank
        // line, and that the second linetype was reached.
        EXPECT_EQ(linetype->numDashes(), 2);
        EXPECT_EQ(linetype->close(), Tavo::eOk);
    }
}

TEST_F(KtDbFilesUtilLinetypeTest, DuplicateModeDecidesWhatALoadedNameDoes)
{
    ASSERT_EQ(ktdbLoadLineTypeFile(fixture("linetypes.lin").c_str(), L"DASHED", db.get()),
              Tavo::eOk);
    KtDbLinetypeTableRecord *first = openLinetype(L"DASHED");
    ASSERT_NE(first, nullptr);
    const KtDbObjectId firstId = first->objectId();
    (void)first->close();
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, firstId, KtDb::kForWrite), Tavo::eOk);
        // The file defines a length of 0.75, so 9.0 marks the record: the length tells afterwards
        // whether it was kept or replaced.
        KtDbLinetypeTableRecord::cast(object)->setPatternLength(9.0);
        (void)object->close();
    }
    KtDbObjectId id;
    // Any mode but 1 and 2 keeps the record as it is.
    ASSERT_EQ(
            ktdbLoadLinetypeFromFile(fixture("linetypes.lin").c_str(), L"dashed", id, db.get(), 0),
            Tavo::eOk);
    KtDbLinetypeTableRecord *kept = openLinetype(L"DASHED");
    ASSERT_NE(kept, nullptr);
    // The pattern in lower case matched the upper-case name, and the same record is still the one
    // in the table.
    EXPECT_EQ(kept->objectId(), firstId);
    EXPECT_DOUBLE_EQ(kept->patternLength(), 9.0);
    (void)kept->close();
    // Mode 2 replaces the definition in the same record.
    ASSERT_EQ(
            ktdbLoadLinetypeFromFile(fixture("linetypes.lin").c_str(), L"DASHED", id, db.get(), 2),
            Tavo::eOk);
    KtDbLinetypeTableRecord *replaced = openLinetype(L"DASHED");
    ASSERT_NE(replaced, nullptr);
    // The id survives the replacement, so whatever refers to the linetype by id gets the new
    // pattern without being changed.
    EXPECT_EQ(replaced->objectId(), firstId);
    EXPECT_DOUBLE_EQ(replaced->patternLength(), 0.75);
    (void)replaced->close();
}

TEST_F(KtDbFilesUtilDbTest, ImageDictionaryComesFromTheDefinitionsDatabaseFirst)
{
    EXPECT_EQ(ktdbGetImageDict(nullptr, db.get()), nullptr);
    KtDbDictionary *named = nullptr;
    // A database built table by table may have no named-objects dictionary. One is then added and
    // entered in the header, and the request is made again.
    if (db->getNamedObjectsDictionary(named, KtDb::kForWrite) != Tavo::eOk) {
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setnamedObjectsDictionary(
                add(new KtDbDictionary));
        ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
    }
    auto *images = new KtDbDictionary;
    KtDbObjectId imagesId;
    // setAt gives the new dictionary to the database and leaves it open, so it is closed
    // separately from its owner.
    ASSERT_EQ(named->setAt(L"ACAD_IMAGE_DICT", images, imagesId), Tavo::eOk);
    (void)images->close();
    (void)named->close();

    // No definition: the working database's.
    KtDbObject *found = ktdbGetImageDict(nullptr, nullptr);
    // The dictionary comes back open, and closing it is up to the caller.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->objectId(), imagesId);
    (void)found->close();

    // A definition of another database answers that one's, which has none.
    KtDbDatabase other(false, true);
    // A plain dictionary can play the definition here, since the answer depends on the database it
    // belongs to.
    auto *loose = new KtDbDictionary;
    ASSERT_EQ(other.addKtDbObject(loose), Tavo::eOk);
    // db does have an image dictionary, so null shows that it is not tried once the definition
    // belongs to another database.
    EXPECT_EQ(ktdbGetImageDict(loose, db.get()), nullptr);
    (void)loose->close();
}

TEST(KtDbFilesUtilSave, ShortcutsWriteTheirVersionAndNeedADatabase)
{
    pvDbTestStartRuntime();
    // The class section of a file lists the predefined classes.
    ktdbRxInitPredefinedClasses();
    // The saving shortcuts and the audit of a file answer a missing database differently:
    // eNoDatabase from the first two, eInvalidInput from the third.
    EXPECT_EQ(ktdbSaveAs2000(nullptr, L"/tmp/never.dwg"), Tavo::eNoDatabase);
    EXPECT_EQ(ktdbDxfOutAs2004(nullptr, L"/tmp/never.dxf", 16), Tavo::eNoDatabase);
    EXPECT_EQ(ktdbAuditDxfFile(nullptr, L"/tmp/never.dxf", 0, false, false, nullptr),
              Tavo::eInvalidInput);

    KtDbDatabase db(true, true);
    // A writable array is needed because mkdtemp puts the real name over the X's.
    char dir[] = "/tmp/pvfilesXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/out.dxf";
    const std::wstring wpath(path.begin(), path.end());

    struct Case
    {
        // The shortcuts share one signature, so a single table can hold each of them beside the
        // version it must write.
        Tavo::ErrorStatus (*write)(KtDbDatabase *, const wchar_t *, int);
        const char *version;
    };

    const Case cases[] = {{ktdbDxfOutAs2000, "AC1015"}, {ktdbDxfOutAs2004, "AC1018"}};
    for (const Case &c : cases) {
        // Both cases write to the same path, so finding AC1018 the second time also shows that the
        // first file was overwritten.
        const Tavo::ErrorStatus es = c.write(&db, wpath.c_str(), 16);
        EXPECT_EQ(es, Tavo::eOk) << c.version;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.version), std::string::npos) << c.version;
    }
    // A file reads, with its audit or without; a file that is not there does not, and is not
    // audited.
    const std::string small = std::string(dir) + "/small.dxf";
    {
        std::ofstream out(small, std::ios::binary);
        // A DXF file is made of pairs of lines, a group code and its value. This one has just a
        // header section with the version and the end mark.
        out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nEOF\n";
    }
    const std::wstring wsmall(small.begin(), small.end());
    for (bool audit : {false, true}) {
        // Each round reads into a new database, so the second is not affected by what the first
        // has loaded.
        KtDbDatabase read(true, true);
        EXPECT_EQ(ktdbAuditDxfFile(&read, wsmall.c_str(), 0, true, audit, nullptr), Tavo::eOk)
                << audit;
        EXPECT_NE(ktdbAuditDxfFile(&read, (wpath + L".missing").c_str(), 0, false, audit, nullptr),
                  Tavo::eOk)
                << audit;
    }
    EXPECT_EQ(ktdbAuditDatabase(&db, 0, false, nullptr), Tavo::eOk);
    EXPECT_EQ(ktdbAuditDatabase(nullptr, 0, false, nullptr), Tavo::eNoDatabase);
    // rmdir removes only an empty folder, so both files have to go first.
    std::remove(small.c_str());
    std::remove(path.c_str());
    rmdir(dir);
}

namespace {
class KtDbFilesUtilLinetypeFileTest : public PvDbFolderDatabaseTest<PvDbTestHost>
{
protected:
    // Rotation and flags of element 1 of linetype name in database of.
    static std::pair<double, int> uprightElement(KtDbDatabase &of, const wchar_t *name)
    {
        KtDbSymbolTable *table = nullptr;
        EXPECT_EQ(of.getLinetypeTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbSymbolTableRecord *record = nullptr;
        // A missing table or linetype gives -1 for both values, which no expected result matches.
        // The table is closed on this path too, if it was opened.
        if (!table || table->getAt(name, record, KtDb::kForRead, false) != Tavo::eOk) {
            if (table)
                (void)table->close();
            return {-1.0, -1};
        }
        (void)table->close();
        auto *linetype = KtDbLinetypeTableRecord::cast(record);
        // The flags are read from the dash kept by the implementation object, while the rotation
        // comes from the record itself. Both are copied into the answer before the record is
        // closed.
        auto *imp = static_cast<KtDbLinetypeTableRecordImp *>(
                KtDbSystemInternals::getImpObject(linetype));
        const KtGiLinetypeDash *dash = imp->dashAt(1);
        const std::pair<double, int> answer{linetype->shapeRotationAt(1),
                                            dash ? static_cast<int>(dash->flags) : -1};
        (void)record->close();
        return answer;
    }
};
} // namespace

TEST_F(KtDbFilesUtilLinetypeFileTest, UprightKeyKeepsTheTextUprightThroughDwgAndDxf)
{
    const std::filesystem::path lin = folder / "upright.lin";
    {
        // The stream lives in a block of its own so that the file is complete and closed before it
        // is loaded.
        std::ofstream out(lin);
        // The elements are a dash of .5, a gap of .2 that carries the text, and a gap of .25, so
        // the text sits at index 1, the one uprightElement reads.
        out << "*GAS_UP,Gas line upright\n"
               "A,.5,-.2,[\"GAS\",STANDARD,S=.1,U=90,X=-0.1,Y=-.05],-.25\n";
    }
    ASSERT_EQ(ktdbLoadLineTypeFile(wide(lin).c_str(), L"GAS_UP", db), Tavo::eOk);
    // Flag 8 beside the text flag 2; U gives a relative rotation.
    const std::pair<double, int> loaded = uprightElement(*db, L"GAS_UP");
    // U=90 is given in degrees and stored in radians, hence half of pi.
    EXPECT_NEAR(loaded.first, M_PI / 2, 1e-12);
    EXPECT_EQ(loaded.second, KtGiLinetypeDash::kUpright | KtGiLinetypeDash::kText);

    const std::wstring dwg = wide(folder / "upright.dwg");
    const std::wstring dxf = wide(folder / "upright.dxf");
    ASSERT_EQ(db->saveAs(dwg.c_str(), false, KtDb::kDwgAC1018, nullptr), Tavo::eOk);
    ASSERT_EQ(db->dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1018), Tavo::eOk);
    {
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(dwg.c_str()), Tavo::eOk);
        // closeInput loads what is still waiting in the file and lets the file go, so the linetype
        // is then read from memory.
        ASSERT_EQ(read.closeInput(true), Tavo::eOk);
        const std::pair<double, int> back = uprightElement(read, L"GAS_UP");
        EXPECT_NEAR(back.first, M_PI / 2, 1e-12);
        // Only the upright bit is compared after reading back; other flags are not part of this
        // check.
        EXPECT_EQ(back.second & KtGiLinetypeDash::kUpright, KtGiLinetypeDash::kUpright);
    }
    {
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.dxfIn(dxf.c_str()), Tavo::eOk);
        const std::pair<double, int> back = uprightElement(read, L"GAS_UP");
        // The DXF file holds the angle as decimal text, so the tolerance is wider than for the
        // binary file.
        EXPECT_NEAR(back.first, M_PI / 2, 1e-9);
        EXPECT_EQ(back.second & KtGiLinetypeDash::kUpright, KtGiLinetypeDash::kUpright);
    }
    // Mode 2 carries the flag over into the record it replaces.
    {
        std::ofstream out(lin);
        out << "*GAS_UP,Gas line upright\n"
               "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0],-.25\n";
    }
    KtDbObjectId id;
    ASSERT_EQ(ktdbLoadLinetypeFromFile(wide(lin).c_str(), L"GAS_UP", id, db, 2), Tavo::eOk);
    // The new definition has R in place of U. The flags must then equal the text flag alone, so
    // the upright bit of the old definition does not stay behind in the record.
    EXPECT_EQ(uprightElement(*db, L"GAS_UP").second, KtGiLinetypeDash::kText);
}
