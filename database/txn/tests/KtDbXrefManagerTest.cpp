// The xref manager's base: finding, opening and reading xref files, the file stamp, leaving a
// block unresolved and purging dependent symbols, and the nested xref queue.

#include "KtDbXrefManager.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbNestedList.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbXrefAttach.h"
#include "KtDbXrefResolve.h"
#include "KtDbXrefServices.h"
#include "PvDbTestRecords.h"
#include "PvDbXrefBlocks.h"
#include "PvDbXrefTestHost.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

namespace {

// The cast is not checked, so the record passed in must be a block table record that is still
// open.
KtDbImpBlockTableRecord *xrefTestRecordImp(KtDbBlockTableRecord *record)
{
    return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
}

/// The state word of the block record id.
std::uint16_t xrefTestBlockFlags(KtDbObjectId id)
{
    KtDbBlockTableRecord *record = nullptr;
    // A record that does not open gives 0xFFFF, a word with all bits set, so a check that a bit is
    // clear fails instead of passing by chance.
    if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
        return 0xFFFF;
    // The flags are copied before the close, since the record pointer must not be used after it.
    const std::uint16_t flags = xrefTestRecordImp(record)->blockFlags();
    (void)record->close();
    return flags;
}

/// The names of the block records of db that are not erased.
std::vector<std::wstring> xrefTestBlockNames(KtDbDatabase *db)
{
    std::vector<std::wstring> names;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return names;
    // The iterator stays null if it could not be made. The loop condition allows for that, and
    // deleting a null pointer does nothing. The table itself is closed before the walk starts.
    KtDbSymbolTableIterator *it = nullptr;
    (void)table->newIterator(it);
    (void)table->close();
    for (; it && !it->done(); it->step()) {
        KtDbSymbolTableRecord *record = nullptr;
        // The false asks for no erased records, and a record that does not open is passed over, so
        // the result can be shorter than the table.
        if (it->getRecord(record, KtDb::kForRead, false) != Tavo::eOk)
            continue;
        KtString name;
        (void)record->getName(name);
        names.emplace_back(name.kwszPtr());
        (void)record->close();
    }
    delete it;
    return names;
}

/// The number of entities of the block record id.
int xrefTestEntityCount(KtDbObjectId id)
{
    KtDbBlockTableRecord *record = nullptr;
    // A failed open gives -1, which keeps it apart from an empty block with its 0.
    if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
        return -1;
    int count = 0;
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)record->newIterator(it);
    for (; it && !it->done(); it->step())
        ++count;
    delete it;
    (void)record->close();
    return count;
}

// Fixture with a fresh host database for each test. The host belongs to the fixture, so a test
// that wants another one deletes the old one and stores the new pointer in host for TearDown to
// free.
class XrefManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime and the manager's class are set up before the database is made, as the tests
        // rely on both from the start.
        pvDwgTestStartRuntime();
        (void)KtDbXrefManager::rxInit();
        host = new KtDbDatabase(true, true);
    }

    // Deleting the host also frees the xref drawings that were linked to a root host, so a test
    // must not delete those itself. A drawing that was only read and never linked belongs to the
    // test.
    void TearDown() override { delete host; }

    /// The host becomes the drawing read from path, which then names its file.
    void readHost(const std::wstring &path)
    {
        delete host;
        // Both arguments are false here, unlike in SetUp, because the contents come from the file.
        // The assertions below leave only this function when they fail; the calling test goes on.
        host = new KtDbDatabase(false, false);
        ASSERT_EQ(host->readDwgFile(path.c_str()), Tavo::eOk);
        ASSERT_EQ(host->closeInput(true), Tavo::eOk);
    }

    /// A block named name in the host; an xref with xref true, inserted once in model space
    /// with referenced true.
    KtDbObjectId addBlock(const wchar_t *name, bool xref, bool referenced)
    {
        const KtDbObjectId id = pvDbTestAddBlock(host, name);
        KtDbBlockTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForWrite), Tavo::eOk);
        // The saved path is made from the name, so PLAN gets the path PLAN.dwg. Tests that need
        // another path set it afterwards.
        if (xref) {
            EXPECT_EQ(record->setIsFromExternalReference(true), Tavo::eOk);
            EXPECT_EQ(record->setPathName((std::wstring(name) + L".dwg").c_str()), Tavo::eOk);
        }
        (void)record->close();
        // The insert is made after the record is closed. It decides how openXrefFile treats an
        // existing xref: one without a reference is turned away before its file is looked for.
        if (referenced)
            append(KtDbImpDatabase::of(host)->modelSpace(), new KtDbBlockReference({0, 0, 0}, id));
        return id;
    }

    // Static, so that the lambdas which fill a drawing can call it without capturing the fixture.
    static KtDbObjectId append(KtDbObjectId owner, KtDbEntity *entity)
    {
        const KtDbObjectId id = pvXrefAppendEntity(owner, entity);
        EXPECT_FALSE(id.isNull());
        return id;
    }

    /// openXrefFile for a record of the host (existing) or a new xref named by the path info.
    KtDbXrefManager::FileStaus open(PvXrefProbeManager &manager, bool existing,
                                    KtDbXrefPathInfo &info, KtDbDatabase *&xrefDb,
                                    KtDbObjectId recordId = KtDbObjectId())
    {
        KtDbBlockTableRecord *record = nullptr;
        // Without a record id the record stays null, which is how a new attachment is asked for.
        // With one, the record is open for write during the call, since openXrefFile sets state
        // bits on it.
        if (!recordId.isNull()) {
            EXPECT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForWrite), Tavo::eOk);
        }
        const KtDbXrefManager::FileStaus status =
                manager.openXrefFile(existing, &info, xrefDb, record);
        // The status is kept first and the record closed afterwards, so that the caller can open
        // the block again to look at its flags.
        if (record)
            (void)record->close();
        return status;
    }

    KtDbDatabase *host = nullptr;
};

// ---- The file stamp -----------------------------------------------------------------------

TEST_F(XrefManager, FileStampCountsSecondsSince1980InLocalTime)
{
    PvXrefTestFolder folder;
    const std::wstring path = folder.file(L"stamp.dwg");
    {
        // The inner block closes the stream before the time is set. A write that reached the file
        // later would replace that time with the present one.
        std::ofstream out(std::filesystem::path(path), std::ios::binary);
        out << std::string(1234, 'x');
    }
    std::tm local{};
    local.tm_year = 80;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 1;
    // A negative value leaves it to mktime to work out whether summer time applied on that date.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    ASSERT_NE(when, static_cast<std::time_t>(-1));
    const utimbuf times{when, when};
    ASSERT_EQ(::utime(std::filesystem::path(path).c_str(), &times), 0);

    // The values of -7 could not pass for a result, so the checks prove that both were written.
    int64_t stamp = -7;
    int32_t size = -7;
    // The file's time is 00:00:01 on 1 January 1980. The expected stamp is 32 * 86400 = 2764800,
    // so the count is not zero at the start of 1980, and the single second adds nothing because 1
    // goes down to 0.
    EXPECT_EQ(KtDbXrefManager::getXrefFileInfo(path.c_str(), stamp, size), 0);
    // The odd second counts as the even one below it.
    EXPECT_EQ(stamp, 2764800);
    EXPECT_EQ(size, 1234);

    // A failed call sets the stamp to 0 but leaves the size as it was, here 55. A caller must go
    // by the return value of -1 and not by the size.
    stamp = -7;
    size = 55;
    EXPECT_EQ(KtDbXrefManager::getXrefFileInfo(folder.file(L"missing.dwg").c_str(), stamp, size),
              -1);
    EXPECT_EQ(stamp, 0);
    EXPECT_EQ(size, 55);
    EXPECT_EQ(KtDbXrefManager::getXrefFileInfo(nullptr, stamp, size), -1);
}

TEST_F(XrefManager, OnlyRegularFilesAreOpenedForTheStampOrARead)
{
    PvXrefTestFolder folder;
    const std::wstring fifo = folder.file(L"pipe.dwg");
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so
    // the kind of file has to be checked without such a wait.
    ASSERT_EQ(::mkfifo(std::filesystem::path(fifo).c_str(), 0600), 0);
    std::filesystem::create_directory(std::filesystem::path(folder.file(L"folder.dwg")));
    // A sparse file one byte longer than a 32-bit size holds.
    const std::wstring huge = folder.file(L"huge.dwg");
    {
        // The unnamed stream is closed at the end of the statement, so the file exists with its
        // one byte when it is resized.
        std::ofstream(std::filesystem::path(huge)).put('A');
    }
    // The cast comes before the addition because INT32_MAX + 1 would overflow in int. The result
    // is 2147483648 bytes, one more than the size field of the stamp can hold.
    std::filesystem::resize_file(std::filesystem::path(huge), std::uintmax_t(INT32_MAX) + 1);

    PvXrefProbeManager manager(host);

    struct Case
    {
        std::wstring path;
        KtDbXrefManager::FileStaus read;
    };

    // A path that exists but cannot be used as a drawing gives kXrefUnusable, while a missing file
    // gives kXrefNoReference. getXrefFileInfo makes no such difference and answers -1 for all
    // five.
    const Case cases[] = {{fifo, KtDbXrefManager::kXrefUnusable},
                          {folder.file(L"folder.dwg"), KtDbXrefManager::kXrefUnusable},
                          {L"/dev/zero", KtDbXrefManager::kXrefUnusable},
                          {huge, KtDbXrefManager::kXrefUnusable},
                          {folder.file(L"missing.dwg"), KtDbXrefManager::kXrefNoReference}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::filesystem::path(c.path).string());
        const auto start = std::chrono::steady_clock::now();
        int64_t stamp = 1;
        int32_t size = 1;
        EXPECT_EQ(KtDbXrefManager::getXrefFileInfo(c.path.c_str(), stamp, size), -1);
        // The made-up address shows that readXrefFile sets the pointer to null on failure. It is
        // only compared and must never be followed.
        KtDbDatabase *xrefDb = reinterpret_cast<KtDbDatabase *>(0x10);
        EXPECT_EQ(manager.readXrefFile(c.path.c_str(), xrefDb), c.read);
        EXPECT_EQ(xrefDb, nullptr);
        // The limit would show a read that worked through much of an endless device such as
        // /dev/zero before giving up.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

// ---- Reading ------------------------------------------------------------------------------

TEST_F(XrefManager, ReadingAnXrefDrawingKeepsItsPathStampAndSize)
{
    PvXrefTestHostScope scope;
    // The callback fills a new drawing before it is written to the test folder. The result is the
    // full path of the file, and the tests take an empty one as a failed write.
    const std::wstring path = scope.host.writeDrawing(L"plan.dwg", [](KtDbDatabase &db) {
        append(KtDbImpDatabase::of(&db)->modelSpace(), new KtDbLine({0, 0, 0}, {1, 1, 0}));
    });
    ASSERT_FALSE(path.empty());

    PvXrefProbeManager manager(host);
    KtDbDatabase *xrefDb = nullptr;
    ASSERT_EQ(manager.readXrefFile(path.c_str(), xrefDb), KtDbXrefManager::kXrefFileRead);
    ASSERT_NE(xrefDb, nullptr);
    KtDbImpDatabase *imp = KtDbImpDatabase::of(xrefDb);
    // The path is kept in two places, in the xref database and in the manager's path info, and
    // both must be the path that was read.
    EXPECT_EQ(std::wstring(imp->originalXrefFullPath()), path);
    EXPECT_EQ(std::wstring(manager.pathInfo()->m_foundPath.kwszPtr()), path);
    EXPECT_EQ(imp->xrefFileSize(),
              static_cast<int32_t>(std::filesystem::file_size(std::filesystem::path(path))));
    EXPECT_GT(imp->xrefFileModifyData(), 0);
    // The drawing was read whole and its input let go: the file may change under it.
    EXPECT_EQ(imp->inputFiler(), nullptr);
    EXPECT_EQ(xrefTestEntityCount(imp->modelSpace()), 1);
    // No message means that a sound drawing is read without the question about a repair.
    EXPECT_TRUE(scope.host.internal.messages.empty());
    // The drawing was read but not linked to a block, so the host knows nothing of it and the test
    // has to free it.
    delete xrefDb;
}

TEST_F(XrefManager, ADamagedDrawingAsksForARepairAndIsUnusable)
{
    // Refused or accepted, a repair of a file that is not a drawing gives no database.
    for (const int answer : {7, 6}) {
        SCOPED_TRACE(answer);
        PvXrefTestHostScope scope;
        // The answer stands for the user's reply to the repair question: 7 refuses and 6 accepts.
        scope.host.internal.messageAnswer = answer;
        const std::wstring path = scope.host.folder.file(L"broken.dwg");
        {
            std::ofstream out(std::filesystem::path(path), std::ios::binary);
            // The text begins like a drawing, but what follows is no drawing data. Its length is 6
            // + 200 = 206 bytes, the size that must be unchanged at the end.
            out << "AC1015" << std::string(200, '\x7f');
        }
        PvXrefProbeManager manager(host);
        KtDbDatabase *xrefDb = nullptr;
        const KtDbXrefManager::FileStaus status = manager.readXrefFile(path.c_str(), xrefDb);
        // Either failure status will do, since how far the reader gets with such data is not what
        // is tested. What counts is that no database comes back.
        EXPECT_TRUE(status == KtDbXrefManager::kXrefUnusable
                    || status == KtDbXrefManager::kXrefNoReference)
                << status;
        EXPECT_EQ(xrefDb, nullptr);
        ASSERT_FALSE(scope.host.internal.messages.empty());
        // The question must name the file, so that the user knows which xref it is about.
        EXPECT_NE(scope.host.internal.messages[0].find(path), std::wstring::npos);
        EXPECT_NE(scope.host.internal.messages[0].find(L"repair"), std::wstring::npos);
        EXPECT_EQ(scope.host.internal.messageTypes[0], 0x14u);
        // The file is only read, never written.
        EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(path)), 206u);
    }
}

TEST_F(XrefManager, ACutDrawingIsRepairedOnlyWhenTheUserSaysYes)
{
    for (const int answer : {7, 6}) {
        SCOPED_TRACE(answer);
        PvXrefTestHostScope scope;
        scope.host.internal.messageAnswer = answer;
        const std::wstring path = scope.host.writeDrawing(L"cut.dwg", [](KtDbDatabase &db) {
            for (int i = 0; i < 200; ++i)
                append(KtDbImpDatabase::of(&db)->modelSpace(),
                       new KtDbLine({0, double(i), 0}, {1, double(i), 0}));
        });
        ASSERT_FALSE(path.empty());
        const auto size = std::filesystem::file_size(std::filesystem::path(path));
        // Half of a real drawing is left: unlike the made-up bytes of the test before, it has a
        // proper beginning that a repair can work from.
        std::filesystem::resize_file(std::filesystem::path(path), size / 2);
        PvXrefProbeManager manager(host);
        KtDbDatabase *xrefDb = nullptr;
        const KtDbXrefManager::FileStaus status = manager.readXrefFile(path.c_str(), xrefDb);
        // A database may come back only after the answer 6. Even then the repair is allowed to
        // fail, so kXrefUnusable is accepted for both answers, and a refused repair must end
        // there.
        if (status == KtDbXrefManager::kXrefFileRead) {
            // Only a repair gives a database.
            EXPECT_EQ(answer, 6);
            ASSERT_NE(xrefDb, nullptr);
            delete xrefDb;
        } else {
            EXPECT_EQ(status, KtDbXrefManager::kXrefUnusable);
            EXPECT_EQ(xrefDb, nullptr);
        }
        // The user is asked exactly once per read, whether the repair is refused, fails or
        // succeeds.
        EXPECT_EQ(scope.host.internal.messages.size(), 1u);
        // The repair works on what was read into memory; the file keeps its cut length.
        EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(path)), size / 2);
    }
}

TEST_F(XrefManager, WithXloadctlANewDrawingIsReadFromTheHostsCopy)
{
    PvXrefTestHostScope scope;
    const std::wstring path = scope.host.writeDrawing(L"plan.dwg", [](KtDbDatabase &db) {
        append(KtDbImpDatabase::of(&db)->modelSpace(), new KtDbLine({0, 0, 0}, {1, 1, 0}));
    });
    ASSERT_FALSE(path.empty());
    // With 1 the drawing is read through a copy that the host supplies, and mappingCalls counts
    // how often it is asked for one.
    scope.host.internal.xloadctl = 1;
    PvXrefProbeManager manager(host);
    KtDbDatabase *xrefDb = nullptr;
    // A host that gives no copy leaves nothing to read from.
    EXPECT_EQ(manager.readXrefFile(path.c_str(), xrefDb), KtDbXrefManager::kXrefNoReference);
    // The host was asked although it gave nothing, and the reader did not fall back on the
    // original file.
    EXPECT_EQ(scope.host.internal.mappingCalls, 1);
    EXPECT_EQ(xrefDb, nullptr);

    // The copy is read and stays the database's input, which closes it.
    scope.host.internal.mapCopies = true;
    ASSERT_EQ(manager.readXrefFile(path.c_str(), xrefDb), KtDbXrefManager::kXrefFileRead);
    EXPECT_EQ(scope.host.internal.mappingCalls, 2);
    ASSERT_NE(xrefDb, nullptr);
    // Unlike a direct read, which leaves no input filer, the copy stays open as the input of the
    // database. It must live until the database is deleted.
    EXPECT_EQ(KtDbImpDatabase::of(xrefDb)->inputFiler(), scope.host.internal.lastMapped);
    EXPECT_EQ(xrefTestEntityCount(KtDbImpDatabase::of(xrefDb)->modelSpace()), 1);
    delete xrefDb;

    // XLOADCTL 0 reads the file itself and lets it go.
    scope.host.internal.xloadctl = 0;
    ASSERT_EQ(manager.readXrefFile(path.c_str(), xrefDb), KtDbXrefManager::kXrefFileRead);
    // The count is still 2 from the reads before, so the host was not asked for a copy this time.
    EXPECT_EQ(scope.host.internal.mappingCalls, 2);
    ASSERT_NE(xrefDb, nullptr);
    EXPECT_EQ(KtDbImpDatabase::of(xrefDb)->inputFiler(), nullptr);
    delete xrefDb;
}

// ---- Opening ------------------------------------------------------------------------------

TEST_F(XrefManager, RefusedAttachmentsAnswerUnusableAndChangeNothing)
{
    PvXrefTestHostScope scope;
    const std::wstring hostPath = scope.host.writeDrawing(L"Host.dwg");
    ASSERT_FALSE(hostPath.empty());
    // The host must come from a file here, since the first two cases are refused by comparing the
    // xref's path with the host's own file name.
    readHost(hostPath);
    // A readable wall.dwg exists, so the cases WALL and BAD<NAME are refused for their block names
    // and not for a missing file.
    ASSERT_FALSE(scope.host.writeDrawing(L"wall.dwg").empty());
    {
        std::ofstream out(std::filesystem::path(scope.host.folder.file(L"broken.dwg")),
                          std::ios::binary);
        out << "AC1015" << std::string(300, '\x01');
    }
    // An ordinary block that is no xref: its name may not be taken over by an attachment.
    addBlock(L"WALL", false, true);
    const KtDbObjectId plan = addBlock(L"PLAN", true, true);
    // The flags and the list of block names are noted before the cases run, as the measure for
    // "nothing changed" afterwards.
    const std::uint16_t planFlags = xrefTestBlockFlags(plan);
    const std::vector<std::wstring> before = xrefTestBlockNames(host);

    struct Case
    {
        const wchar_t *blockName;
        const wchar_t *path;
    };

    // The host's own file under a new name or that of an inserted xref, the name of an
    // ordinary block, a name that is not a valid symbol name, a file that does not read.
    const Case cases[] = {{L"SELF", L"C:\\drawings\\HOST.DWG"},
                          {L"PLAN", L"host.dwg"},
                          {L"WALL", L"wall.dwg"},
                          {L"BAD<NAME", L"wall.dwg"},
                          {L"BROKEN", L"broken.dwg"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.blockName));
        // A new manager for each case keeps the path info of one attachment from reaching the
        // next.
        PvXrefProbeManager manager(host);
        KtDbXrefPathInfo info(c.blockName, c.path, nullptr);
        KtDbDatabase *xrefDb = nullptr;
        // The first two cases reach the host's file by name alone: C:\drawings\HOST.DWG is refused
        // although the host was read from the test folder and is spelled Host.dwg.
        const KtDbXrefManager::FileStaus status = open(manager, false, info, xrefDb);
        // A file whose header does not even open gives no handle (6), a read that fails 4.
        EXPECT_TRUE(status == KtDbXrefManager::kXrefUnusable
                    || (status == KtDbXrefManager::kXrefNoReference
                        && std::wstring(c.blockName) == L"BROKEN"))
                << status;
        EXPECT_EQ(xrefDb, nullptr);
        delete xrefDb;
        // A refusal must come before a block is made, or the host would be left with a new and
        // empty xref block.
        EXPECT_EQ(xrefTestBlockNames(host), before);
    }
    // The xref PLAN was neither marked nor given the host's entities.
    EXPECT_EQ(xrefTestBlockFlags(plan), planFlags);
    EXPECT_EQ(xrefTestEntityCount(plan), 0);
}

TEST_F(XrefManager, ExistingXrefRecordsAreCheckedBeforeAnyFileIsSought)
{
    PvXrefTestHostScope scope;
    ASSERT_FALSE(scope.host.writeDrawing(L"plan.dwg").empty());
    const KtDbObjectId unreferenced = addBlock(L"PLAN", true, false);

    PvXrefProbeManager manager(host);
    // The path info is left empty because an existing record brings its own name and path.
    KtDbXrefPathInfo info;
    KtDbDatabase *xrefDb = nullptr;
    // PLAN has a readable file, so this answer comes only from the missing insert. The record is
    // not marked as processed and no search is started.
    EXPECT_EQ(open(manager, true, info, xrefDb, unreferenced), KtDbXrefManager::kXrefNoReference);
    EXPECT_EQ(xrefTestBlockFlags(unreferenced) & KtDbImpBlockTableRecord::kXrefProcessed, 0);
    EXPECT_EQ(scope.host.internal.findCalls, 0);

    const KtDbObjectId unloaded = addBlock(L"UNLOADED", true, true);
    {
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(unloaded, record, KtDb::kForWrite), Tavo::eOk);
        // The xref is inserted, so it passes the first check and is stopped by the unloaded state
        // alone.
        EXPECT_EQ(record->setIsUnloaded(true), Tavo::eOk);
        (void)record->close();
    }
    EXPECT_EQ(open(manager, true, info, xrefDb, unloaded), KtDbXrefManager::kXrefUnloaded);
    // An unloaded xref counts as dealt with and gets the processed bit, whereas the unreferenced
    // one above does not.
    EXPECT_NE(xrefTestBlockFlags(unloaded) & KtDbImpBlockTableRecord::kXrefProcessed, 0);
    EXPECT_EQ(scope.host.internal.findCalls, 0);
    EXPECT_EQ(xrefDb, nullptr);
}

TEST_F(XrefManager, AnExistingXrefIsFoundWithBackslashesAndAnyCase)
{
    PvXrefTestHostScope scope;
    ASSERT_FALSE(scope.host.writeDrawing(L"Plan.dwg").empty());
    const KtDbObjectId plan = addBlock(L"PLAN", true, true);
    {
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(plan, record, KtDb::kForWrite), Tavo::eOk);
        // The saved folder does not exist here and the letters differ in case from the file on
        // disk, Plan.dwg. Only the last part, PLAN.DWG, can lead to it.
        EXPECT_EQ(record->setPathName(L"D:\\Work\\PLAN.DWG"), Tavo::eOk);
        (void)record->close();
    }
    PvXrefProbeManager manager(host);
    KtDbXrefPathInfo info;
    KtDbDatabase *xrefDb = nullptr;
    ASSERT_EQ(open(manager, true, info, xrefDb, plan), KtDbXrefManager::kXrefFileRead);
    ASSERT_NE(xrefDb, nullptr);
    // The found path has the spelling of the file on disk, while the saved path is kept exactly as
    // it stands in the record. Later steps compare the two, so they must not be mixed up.
    EXPECT_EQ(std::filesystem::path(manager.pathInfo()->m_foundPath.kwszPtr()).filename(),
              "Plan.dwg");
    EXPECT_EQ(std::wstring(manager.pathInfo()->m_pathName.kwszPtr()), L"D:\\Work\\PLAN.DWG");
    // The manager remembers which block it works on, so later steps can ask it for the id.
    EXPECT_EQ(manager.currentXrefBlock(), plan);
    EXPECT_NE(xrefTestBlockFlags(plan) & KtDbImpBlockTableRecord::kXrefProcessed, 0);
    delete xrefDb;
}

TEST_F(XrefManager, MissingAndRemoteFilesAreNotFoundAndKeepTheBlock)
{
    PvXrefTestHostScope scope;
    const KtDbObjectId missing = addBlock(L"GONE", true, true);
    // The line stands for contents saved with the block. It must survive a failed search, so that
    // the block still shows what it showed before.
    append(missing, new KtDbLine({0, 0, 0}, {2, 0, 0}));
    const KtDbObjectId remote = addBlock(L"FAR", true, true);
    append(remote, new KtDbLine({0, 0, 0}, {3, 0, 0}));
    {
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(remote, record, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(record->setPathName(L"http://example.invalid/far.dwg"), Tavo::eOk);
        (void)record->close();
    }
    // Both xrefs end with the same status, but for different reasons: GONE names a file that is
    // not there, and FAR names a web address that is turned down without a fetch.
    for (const KtDbObjectId &id : {missing, remote}) {
        PvXrefProbeManager manager(host);
        KtDbXrefPathInfo info;
        KtDbDatabase *xrefDb = nullptr;
        EXPECT_EQ(open(manager, true, info, xrefDb, id), KtDbXrefManager::kXrefNotFound);
        EXPECT_EQ(xrefDb, nullptr);
        EXPECT_EQ(xrefTestEntityCount(id), 1);
    }
    // The remote one is never fetched and is marked as not found.
    EXPECT_EQ(scope.host.remoteFetches, 0);
    EXPECT_NE(xrefTestBlockFlags(remote) & KtDbImpBlockTableRecord::kXrefFileNotFound, 0);

    // A new attachment of a missing or remote file makes no block.
    const std::vector<std::wstring> before = xrefTestBlockNames(host);
    // For a new attachment there is no record to mark, so the status is the only sign of the
    // failure and the block list must stay as it was.
    for (const wchar_t *path : {L"nowhere.dwg", L"https://example.invalid/nowhere.dwg"}) {
        PvXrefProbeManager manager(host);
        KtDbXrefPathInfo info(L"NOWHERE", path, nullptr);
        KtDbDatabase *xrefDb = nullptr;
        EXPECT_EQ(open(manager, false, info, xrefDb), KtDbXrefManager::kXrefNotFound);
        EXPECT_EQ(xrefTestBlockNames(host), before);
    }
    EXPECT_EQ(scope.host.remoteFetches, 0);
}

TEST_F(XrefManager, WithoutPathInfoOnlyTheRecordStateIsSet)
{
    const KtDbObjectId plan = addBlock(L"PLAN", true, true);
    PvXrefProbeManager manager(host);
    KtDbDatabase *xrefDb = nullptr;
    KtDbBlockTableRecord *none = nullptr;
    // Without path info there is nothing to look for. The answer is still kXrefFileRead, so this
    // status alone does not promise a database.
    EXPECT_EQ(manager.openXrefFile(false, nullptr, xrefDb, none), KtDbXrefManager::kXrefFileRead);

    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(plan, record, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(manager.openXrefFile(false, nullptr, xrefDb, record), KtDbXrefManager::kXrefFileRead);
    // The manager fills its own path info from the record: the name PLAN and the path PLAN.dwg
    // that addBlock gave it.
    EXPECT_EQ(std::wstring(manager.pathInfo()->m_blockName.kwszPtr()), L"PLAN");
    EXPECT_EQ(std::wstring(manager.pathInfo()->m_pathName.kwszPtr()), L"PLAN.dwg");
    (void)record->close();
    EXPECT_NE(xrefTestBlockFlags(plan) & KtDbImpBlockTableRecord::kXrefProcessed, 0);
}

// ---- Unresolved xrefs ---------------------------------------------------------------------

TEST_F(XrefManager, PathTextShowsTheMissingXrefAtTheOrigin)
{
    const KtDbObjectId plan = addBlock(L"PLAN", true, true);
    PvXrefProbeManager manager(host);
    // This path differs from the PLAN.dwg saved in the record, so the checks below show that the
    // text and the record both take the manager's path.
    manager.pathInfo()->m_pathName = L"a.dwg";
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(plan, record, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(manager.createXrefPathTextToBlock(record), Tavo::eOk);
    const wchar_t *path = nullptr;
    EXPECT_EQ(record->pathName(path), Tavo::eOk);
    // The path pointer belongs to the record, so it is compared before the close.
    EXPECT_EQ(std::wstring(path), L"a.dwg");
    (void)record->close();

    ASSERT_EQ(xrefTestEntityCount(plan), 1);
    KtDbBlockTableRecord *opened = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(plan, opened, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(opened->newIterator(it), Tavo::eOk);
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
    auto *text = KtDbText::cast(entity);
    ASSERT_NE(text, nullptr);
    // The text is the word XRef, a space and the path, so a.dwg gives "XRef a.dwg".
    EXPECT_EQ(std::wstring(text->textStringConst()), L"XRef a.dwg");
    EXPECT_EQ(text->position(), KtGePoint3d(0, 0, 0));
    (void)entity->close();
    // The iterator is deleted while the block it walks is still open.
    delete it;
    (void)opened->close();
}

/// A dependent record named name added to the table tableId of db.
template <class Record> KtDbObjectId xrefTestAddDependent(KtDbObjectId tableId, const wchar_t *name)
{
    KtDbSymbolTable *table = nullptr;
    EXPECT_EQ(ktdbOpenObjectAs(tableId, table, KtDb::kForWrite), Tavo::eOk);
    // The table takes over the new record in add, so the record is closed here and never deleted.
    auto *record = new Record;
    // The record is marked as dependent and resolved before it gets its name, which has the form
    // PLAN|WALL: the xref's name, a bar and the symbol's own name. These marks make it a symbol
    // that came from an xref.
    auto *imp = static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
    (void)imp->setFlags(KtDbSymbolTableRecordImp::kDependent | KtDbSymbolTableRecordImp::kResolved);
    EXPECT_EQ(record->setName(name), Tavo::eOk);
    KtDbObjectId id;
    EXPECT_EQ(table->add(id, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();
    return id;
}

TEST_F(XrefManager, UnresolvingPurgesDependentSymbolsOnlyWithVisretain)
{
    for (const bool visretain : {true, false}) {
        SCOPED_TRACE(visretain);
        // Each round starts from a new host, since the symbols erased in one would spoil the next.
        delete host;
        host = new KtDbDatabase(true, true);
        ASSERT_EQ(host->setVisretain(visretain), Tavo::eOk);
        const KtDbObjectId plan = addBlock(L"PLAN", true, true);
        const KtDbObjectId layer =
                xrefTestAddDependent<KtDbLayerTableRecord>(host->layerTableId(), L"PLAN|WALL");
        const KtDbObjectId dimStyle = xrefTestAddDependent<KtDbDimStyleTableRecord>(
                host->dimStyleTableId(), L"PLAN|STANDARD");
        const KtDbObjectId regApp =
                xrefTestAddDependent<KtDbRegAppTableRecord>(host->regAppTableId(), L"PLAN|APP");

        PvXrefProbeManager manager(host);
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(plan, record, KtDb::kForWrite), Tavo::eOk);
        // The resolved bit is set by hand, so that the check below shows that
        // processXrefUnresolved clears it.
        ASSERT_EQ(
                xrefTestRecordImp(record)->setRecordFlag(KtDbSymbolTableRecordImp::kResolved, true),
                Tavo::eOk);
        // Without an xref drawing there are no references inside it to erase.
        EXPECT_EQ(manager.processXrefUnresolved(record), Tavo::eNoDatabase);
        EXPECT_FALSE(record->isResolved());
        (void)record->close();
        EXPECT_FALSE(plan.isErased());

        // The layer stays in both rounds. The dimension style and the registered application are
        // erased only when visretain is true, which is why their checks compare with it directly.
        EXPECT_FALSE(layer.isErased());
        EXPECT_EQ(dimStyle.isErased(), visretain);
        EXPECT_EQ(regApp.isErased(), visretain);
    }
}

TEST_F(XrefManager, UnresolvingGivesTheRecordAnEmptyListOfItsOwn)
{
    const KtDbObjectId plan = addBlock(L"PLAN", true, true);
    // An entity is put in the block first, so that the count of 0 at the end shows a list that was
    // replaced and not one that was empty all along.
    append(plan, new KtDbLine({0, 0, 0}, {1, 0, 0}));
    PvXrefProbeManager manager(host);
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(plan, record, KtDb::kForWrite), Tavo::eOk);
    (void)manager.processXrefUnresolved(record);
    (void)record->close();
    EXPECT_EQ(xrefTestEntityCount(plan), 0);
}

TEST_F(XrefManager, FlagsAndSmallAnswers)
{
    PvXrefProbeManager manager(host);
    // Null input is not treated alike: here and in purgeDependentSymbol it is an error, while
    // restoreSymbols and removeBlockReferencesFromXrefDb have nothing to do and answer eOk.
    EXPECT_EQ(manager.setExternalReferenceFlag(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(manager.restoreSymbols(nullptr, nullptr), Tavo::eOk);
    KtDbDatabase *none = nullptr;
    EXPECT_EQ(manager.removeBlockReferencesFromXrefDb(none), Tavo::eOk);
    EXPECT_EQ(manager.purgeDependentSymbol(KtDbObjectId(), KtDbObjectId(), nullptr),
              Tavo::eInvalidInput);
    // These are the answers of a manager on which nothing has been set.
    EXPECT_TRUE(manager.fullPath());
    EXPECT_FALSE(manager.keepDictionaries());
    EXPECT_FALSE(manager.cachedDependency());
    EXPECT_EQ(manager.hostDatabase(), host);

    const KtDbObjectId plan = addBlock(L"PLAN", true, true);
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(plan, record, KtDb::kForWrite), Tavo::eOk);
    // A made-up address again: the call must replace it with null when it fails, and it is never
    // followed.
    KtFileDependencyInfo *info = reinterpret_cast<KtFileDependencyInfo *>(0x10);
    // No xref drawing is loaded for the record.
    EXPECT_EQ(manager.getXrefFileDependencyInfo(record, info), Tavo::eInvalidInput);
    EXPECT_EQ(info, nullptr);
    (void)record->close();

    // No block name: no block is made.
    EXPECT_EQ(manager.createXrefBlockTableRecord(), nullptr);
    manager.pathInfo()->m_blockName = L"NEWX";
    // The new block comes back open, already marked as an xref and as processed, and is the
    // manager's current block. Closing it is up to the caller.
    KtDbBlockTableRecord *made = manager.createXrefBlockTableRecord();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isFromExternalReference());
    EXPECT_NE(xrefTestRecordImp(made)->blockFlags() & KtDbImpBlockTableRecord::kXrefProcessed, 0);
    EXPECT_EQ(manager.currentXrefBlock(), made->objectId());
    (void)made->close();
}

// ---- The nested queue ---------------------------------------------------------------------

TEST_F(XrefManager, NestedQueueHandsOutUnprocessedXrefsInOrder)
{
    const KtDbObjectId first = addBlock(L"FIRST", true, true);
    const KtDbObjectId ordinary = addBlock(L"ORDINARY", false, true);
    const KtDbObjectId done = addBlock(L"DONE", true, true);
    const KtDbObjectId second = addBlock(L"SECOND", true, true);
    PvXrefProbeManager manager(host);
    // The marker is no real database. The queue only has to carry the pointer along and give it
    // back with the record.
    KtDbDatabase *const marker = reinterpret_cast<KtDbDatabase *>(0x20);
    for (const KtDbObjectId &id : {first, ordinary, done, second}) {
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForRead), Tavo::eOk);
        // All four are accepted here, even ORDINARY, since none has the processed bit yet. Whether
        // a block is an xref is settled only when it is handed out.
        EXPECT_TRUE(manager.prepareNestedXref(marker, record, manager.nestedQueue()));
        (void)record->close();
    }
    {
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(done, record, KtDb::kForWrite), Tavo::eOk);
        // DONE is marked after it has been queued, as happens when an xref is dealt with by
        // another route in the meantime. Its entry remains and must be passed over later.
        xrefTestRecordImp(record)->setBlockFlag(KtDbImpBlockTableRecord::kXrefProcessed, true);
        // A processed record is not queued again.
        EXPECT_FALSE(manager.prepareNestedXref(marker, record, manager.nestedQueue()));
        (void)record->close();
    }
    std::vector<KtDbObjectId> handed;
    for (;;) {
        KtDbBlockTableRecord *record = nullptr;
        KtDbDatabase *from = nullptr;
        // The end of the queue is a null record together with eOk and not an error status. Entries
        // that no longer qualify are skipped within the call, so the loop never sees them.
        ASSERT_EQ(manager.getNextNestedXref(record, &manager, &from), Tavo::eOk);
        if (!record)
            break;
        // The records were queued while open for read but come back open for write, ready to be
        // changed. Each is closed before the next is asked for.
        EXPECT_TRUE(record->isWriteEnabled());
        EXPECT_EQ(from, marker);
        handed.push_back(record->objectId());
        (void)record->close();
    }
    // FIRST and SECOND keep the order in which they were queued. ORDINARY is left out as no xref
    // and DONE as already processed.
    EXPECT_EQ(handed, (std::vector<KtDbObjectId>{first, second}));
    EXPECT_TRUE(manager.nestedQueue().isEmpty());
}

// ---- Services -----------------------------------------------------------------------------

TEST_F(XrefManager, ServicesReadXloadctlAndTheHostFileName)
{
    // No test host is in place yet, so there are no internal services, and the load control falls
    // back to 0.
    EXPECT_EQ(KtDbXrefServices::getTavoInternalServices(), nullptr);
    EXPECT_EQ(KtDbXrefServices::xrefLoadControl(), 0);
    {
        PvXrefTestHostScope scope;
        EXPECT_EQ(KtDbXrefServices::getTavoInternalServices(), &scope.host.internal);
        scope.host.internal.xloadctl = 2;
        EXPECT_EQ(KtDbXrefServices::xrefLoadControl(), 2);

        readHost(scope.host.writeDrawing(L"Site.dwg"));
        // Folder, case and a missing extension make no difference: X:\old\SITE.dwg and site both
        // match Site.dwg. The name itself must match in full, so site2.dwg does not.
        EXPECT_TRUE(KtDbXrefServices::isHostDbFileName(L"X:\\old\\SITE.dwg", host));
        EXPECT_TRUE(KtDbXrefServices::isHostDbFileName(L"site", host));
        EXPECT_FALSE(KtDbXrefServices::isHostDbFileName(L"site2.dwg", host));
    }
}

} // namespace

namespace {

// ---- Linking and resolving ----------------------------------------------------------------

TEST_F(XrefManager, AnAttachedDrawingBecomesTheBlocksContents)
{
    PvXrefTestHostScope scope;
    ASSERT_FALSE(scope.host
                         .writeDrawing(L"plan.dwg",
                                       [](KtDbDatabase &db) {
                                           (void)db.setInsbase(KtGePoint3d(5, 6, 0));
                                           const KtDbObjectId space =
                                                   KtDbImpDatabase::of(&db)->modelSpace();
                                           append(space, new KtDbLine({0, 0, 0}, {1, 1, 0}));
                                           append(space, new KtDbLine({1, 1, 0}, {2, 0, 0}));
                                       })
                         .empty());

    // The host frees the xref drawings it is given.
    KtDbImpDatabase::of(host)->setIsRootXref(true);
    // Taken before the file is opened, to show that openXrefFile on its own adds no block.
    const std::vector<std::wstring> before = xrefTestBlockNames(host);
    PvXrefProbeManager manager(host);
    KtDbXrefPathInfo info(L"PLAN", L"plan.dwg", nullptr);
    KtDbDatabase *xrefDb = nullptr;
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(manager.openXrefFile(false, &info, xrefDb, record), KtDbXrefManager::kXrefFileRead);
    ASSERT_NE(xrefDb, nullptr);
    EXPECT_EQ(record, nullptr);
    // The block is made only once the drawing was read.
    EXPECT_EQ(xrefTestBlockNames(host), before);
    // From here on the drawing is linked to the host, which frees it, so the test has no delete
    // for xrefDb.
    ASSERT_EQ(manager.resolveXref(xrefDb, record), Tavo::eOk);
    // The new block's id is taken from the manager, the one place that the test can rely on for it
    // after the call.
    const KtDbObjectId plan = manager.currentXrefBlock();
    ASSERT_FALSE(plan.isNull());

    KtDbBlockTableRecord *opened = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(plan, opened, KtDb::kForWrite), Tavo::eOk);
    KtString name;
    EXPECT_EQ(opened->getName(name), Tavo::eOk);
    EXPECT_EQ(std::wstring(name.kwszPtr()), L"PLAN");
    EXPECT_TRUE(opened->isFromExternalReference());
    EXPECT_TRUE(opened->isResolved());
    EXPECT_EQ(opened->xrefDatabase(false), xrefDb);
    // The block's origin is the insertion base of the drawing, set to 5, 6, 0 when the file was
    // written.
    EXPECT_EQ(opened->origin(), KtGePoint3d(5, 6, 0));
    const wchar_t *path = nullptr;
    EXPECT_EQ(opened->pathName(path), Tavo::eOk);
    // The record keeps the path as it was given, plan.dwg, and not the full path at which the file
    // was found.
    EXPECT_EQ(std::wstring(path), L"plan.dwg");
    // The found path is the full one, not the saved one: not loaded from the saved path.
    EXPECT_EQ(xrefTestRecordImp(opened)->blockFlags() & KtDbImpBlockTableRecord::kXrefFromSavedPath,
              0);

    KtFileDependencyInfo *dependency = nullptr;
    const Tavo::ErrorStatus es = manager.getXrefFileDependencyInfo(opened, dependency);
    // Both answers are fine, as the test asks only that a loaded drawing is not refused with
    // eInvalidInput.
    EXPECT_TRUE(es == Tavo::eOk || es == Tavo::eKeyNotFound) << es;

    // Left unresolved, the block shows nothing of the drawing any more, and the drawing's
    // model space keeps its entities.
    EXPECT_EQ(manager.processXrefUnresolved(opened), Tavo::eOk);
    EXPECT_FALSE(opened->isResolved());
    (void)opened->close();
    EXPECT_EQ(xrefTestEntityCount(plan), 0);
    // The two lines of the drawing are still in its own model space. The block had only shown
    // them, so emptying the block must not erase them.
    EXPECT_EQ(xrefTestEntityCount(KtDbImpDatabase::of(xrefDb)->modelSpace()), 2);
}

TEST_F(XrefManager, ALinkedBlockShowsTheDrawingUntilTheHostGoes)
{
    PvXrefTestHostScope scope;
    const std::wstring path = scope.host.writeDrawing(L"wall.dwg", [](KtDbDatabase &db) {
        append(KtDbImpDatabase::of(&db)->modelSpace(), new KtDbLine({0, 0, 0}, {1, 0, 0}));
    });
    const KtDbObjectId wall = addBlock(L"WALL", true, true);
    KtDbImpDatabase::of(host)->setIsRootXref(true);
    PvXrefProbeManager manager(host);
    KtDbDatabase *xrefDb = nullptr;
    // The drawing is read directly and not through openXrefFile, so the manager has not been given
    // the record's saved path and the test has to set it.
    ASSERT_EQ(manager.readXrefFile(path.c_str(), xrefDb), KtDbXrefManager::kXrefFileRead);
    // The saved path is the one the file was found at.
    manager.pathInfo()->m_pathName = path.c_str();
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(wall, record, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(manager.setBlockTableRecordInfo(xrefDb, record), Tavo::eOk);
    EXPECT_EQ(xrefTestEntityCount(wall), 1);
    // The bit is set because saved path and found path are the same here. In the attachment test
    // above they differ, plan.dwg against the full path, and the bit stays clear.
    EXPECT_NE(xrefTestBlockFlags(wall) & KtDbImpBlockTableRecord::kXrefFromSavedPath, 0);
    // The host deletes the xref drawing with itself.
}

TEST_F(XrefManager, ANestedXrefOfAnXrefIsFreedOnceWithTheHost)
{
    // The host inserts A, A inserts B, B inserts C: the host's blocks for B and C show the
    // model spaces of B and C, which the blocks of A and B showed first.
    struct Case
    {
        const char *name;
        // With attach the block A is made by ktdbAttachXref; otherwise the host already has its
        // blocks and resolves them.
        bool attach;
        bool savedEntities;
        // With alsoDirect the host has its own block for B before A brings in a nested one, so
        // both ways must end in the same single block.
        bool alsoDirect;
    };

    const Case cases[] = {{"resolved", false, false, false},
                          {"resolved, blocks saved with entities", false, true, false},
                          {"resolved, B also inserted by the host", false, false, true},
                          {"attached", true, false, false},
                          {"attached, blocks saved with entities", true, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvXrefTestHostScope scope;
        // Adds an xref block with its insert, and one line of its own, so a drawing made this way
        // has two entities in model space.
        const auto nest = [&](KtDbDatabase &db, const wchar_t *name) {
            const KtDbObjectId id =
                    pvXrefAddBlock(db, name, (std::wstring(name) + L".dwg").c_str());
            // This line is saved inside the xref's block itself. It must give way to the drawing's
            // contents on loading, so the counts at the end are the same with it and without it.
            if (c.savedEntities)
                append(id, new KtDbLine({0, 5, 0}, {1, 5, 0}));
            append(KtDbImpDatabase::of(&db)->modelSpace(), new KtDbLine({0, 2, 0}, {1, 2, 0}));
        };
        ASSERT_FALSE(scope.host
                             .writeDrawing(L"C.dwg",
                                           [](KtDbDatabase &db) {
                                               append(KtDbImpDatabase::of(&db)->modelSpace(),
                                                      new KtDbLine({0, 0, 0}, {1, 0, 0}));
                                           })
                             .empty());
        ASSERT_FALSE(scope.host.writeDrawing(L"B.dwg", [&](KtDbDatabase &db) { nest(db, L"C"); })
                             .empty());
        ASSERT_FALSE(scope.host.writeDrawing(L"A.dwg", [&](KtDbDatabase &db) { nest(db, L"B"); })
                             .empty());
        // The test uses a root of its own and not the fixture's host, because deleting it is the
        // last step of each case.
        auto *root = new KtDbDatabase(true, true);
        KtDbObjectId a;
        if (c.attach) {
            ASSERT_EQ(ktdbAttachXref(root, L"A.dwg", L"A", a), Tavo::eOk);
        } else {
            a = pvXrefAddBlock(*root, L"A", L"A.dwg");
            if (c.alsoDirect)
                (void)pvXrefAddBlock(*root, L"B", L"B.dwg");
            ASSERT_EQ(ktdbResolveCurrentXRefs(root, true, false), Tavo::eOk);
        }
        EXPECT_TRUE(pvXrefState(a).resolved);
        // A and B each hold an insert and a line, which makes 2. C holds only its line, which
        // makes 1.
        EXPECT_EQ(pvXrefState(a).entities, 2);
        EXPECT_EQ(pvXrefState(pvXrefBlock(*root, L"B")).entities, 2);
        EXPECT_EQ(pvXrefState(pvXrefBlock(*root, L"C")).entities, 1);
        // Deleting the host frees every xref drawing and each entity list once.
        delete root;
    }
}

} // namespace

namespace {

TEST_F(XrefManager, WithoutInternalServicesNothingIsFound)
{
    PvXrefTestHostScope scope;
    ASSERT_FALSE(scope.host.writeDrawing(L"plan.dwg").empty());
    // The host stays in place but no longer offers its internal services, which the file search
    // goes through.
    scope.host.withInternal = false;
    const KtDbObjectId plan = addBlock(L"PLAN", true, true);
    PvXrefProbeManager manager(host);
    KtDbXrefPathInfo info;
    KtDbDatabase *xrefDb = nullptr;
    // The drawing is there and PLAN is inserted, so this answer is due to the missing services
    // alone.
    EXPECT_EQ(open(manager, true, info, xrefDb, plan), KtDbXrefManager::kXrefNotFound);
    EXPECT_EQ(xrefDb, nullptr);
    KtString found;
    EXPECT_FALSE(manager.findXrefFile(L"plan.dwg", nullptr, nullptr, found));
    EXPECT_EQ(KtDbXrefServices::xrefLoadControl(), 0);
    // The counter stands still because the search ended before it reached the internal services.
    EXPECT_EQ(scope.host.internal.findCalls, 0);
}

} // namespace
