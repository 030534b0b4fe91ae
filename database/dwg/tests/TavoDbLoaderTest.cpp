// Loading a drawing for the document layer: the version check, the read and recovery paths.
#include "TavoDbLoader.h"

#include "KtDbAuditDwgFile.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDwgFileHandle.h"
#include "PvDbTestHost.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a temporary directory and a started runtime. The base set-up runs first, and the
// drawings are written into its directory.
class TavoDbLoaderTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        PvTempDirTest::SetUp();
        pvDwgTestStartRuntime();
    }

    // A handle over a file that starts with text.
    KtDwgFileHandle *openDrawing(const std::string &text)
    {
        EXPECT_TRUE(writeFile("d.dwg", text));
        // The handle starts out null and a failed open does not stop the helper, so callers check
        // for null before they go on. They also close the handle.
        KtDwgFileHandle *handle = nullptr;
        EXPECT_EQ(KtDwgFileHandle::open(tempDir().wpath("d.dwg").c_str(), handle, 0x30), Tavo::eOk);
        return handle;
    }
};

TEST_F(TavoDbLoaderTest, VerifyVersionReportsTheHandlesGeneration)
{
    TavoDbLoader loader;
    // The explicit length of 8 keeps the two zero bytes; built from the literal alone, the string
    // would end after "AC1015".
    KtDwgFileHandle *handle = openDrawing(std::string("AC1015\0\0", 8));
    ASSERT_NE(handle, nullptr);
    // Starting from -1 shows that both values were filled in by the call.
    int version = -1, release = -1;
    EXPECT_EQ(loader.verifyVersion(handle, &version, &release), Tavo::eOk);
    EXPECT_EQ(version, 23);
    EXPECT_EQ(release, 8);
    // The version and release pointers may be left out, but a null handle is answered with
    // eNullPtr.
    EXPECT_EQ(loader.verifyVersion(handle), Tavo::eOk);
    EXPECT_EQ(loader.verifyVersion(nullptr, &version), Tavo::eNullPtr);
    EXPECT_EQ(loader.mapErrorToInt(Tavo::eBadDwgHeader), 314);
    (void)KtDwgFileHandle::close(handle);
}

TEST_F(TavoDbLoaderTest, ALoadThatDoesNotHappenIsNotReportedAsDone)
{
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(false, true));
    // A 2004 file that ends after its version text has no container to read.
    KtDwgFileHandle *handle = openDrawing(std::string("AC1018\0\0", 8));
    ASSERT_NE(handle, nullptr);
    TavoDbLoader loader;
    TavoDbLoaderCtx context;
    EXPECT_EQ(loader.loadDb(db.get(), handle, context), Tavo::eDwgNeedsRecovery);
    // Skipping the steps after the load must not turn the failure into a success. The same handle
    // and database serve all three attempts, so a failed load also has to leave the handle usable
    // for the next.
    context.flags = TavoDbLoaderCtx::kSkipPostLoad | TavoDbLoaderCtx::kDisableUndo;
    EXPECT_EQ(loader.loadDb(db.get(), handle, context), Tavo::eDwgNeedsRecovery);
    EXPECT_EQ(loader.justDbload(db.get(), handle, true), Tavo::eDwgNeedsRecovery);
    (void)KtDwgFileHandle::close(handle);

    // A file that cannot be opened and a missing name are told apart: eFileAccessErr for the
    // first, eFilerError for the null path.
    EXPECT_EQ(db->readDwgFile(tempDir().wpath("missing.dwg").c_str()), Tavo::eFileAccessErr);
    EXPECT_EQ(db->readDwgFile(nullptr, false, nullptr), Tavo::eFilerError);
}

TEST_F(TavoDbLoaderTest, EveryShareModeReadsTheDrawingAndAnOpenModeNone)
{
    const std::string bytes =
            pvDwgFileContents(pvCorpusPath("dwg/libredwg/test__test-data__sample_2000.dwg"));
    if (bytes.empty())
        GTEST_SKIP() << "no corpus";
    // A copy: one mode opens the file for writing too.
    ASSERT_TRUE(writeFile("sample.dwg", bytes));
    const std::wstring path = tempDir().wpath("sample.dwg");
    for (const int shareMode : {0x20, 0x10, 0x30, 0x40}) {
        SCOPED_TRACE(shareMode);
        // Each mode gets its own database, so nothing read under an earlier mode can make a later
        // one pass.
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(path.c_str(), shareMode), Tavo::eOk);
        EXPECT_EQ(db.closeInput(true), Tavo::eOk);
        // Asked after the input is closed: the layer table id has to outlast the file it was read
        // from.
        EXPECT_FALSE(db.layerTableId().isNull());
    }
    // The form with an open mode is not kept: it reads nothing, whatever the mode.
    for (const int mode : {1, 2, 3, 4, 9}) {
        SCOPED_TRACE(mode);
        KtDbDatabase db(false, true);
        // The cast picks the overload. A plain int would be taken as a share mode and the drawing
        // would be read.
        EXPECT_EQ(db.readDwgFile(path.c_str(), static_cast<KtDbDatabase::OpenMode>(mode)),
                  Tavo::eNotImplementedYet);
        EXPECT_TRUE(db.layerTableId().isNull());
        EXPECT_EQ(db.inputFiler(), nullptr);
    }
}

TEST_F(TavoDbLoaderTest, RecoveryGoesThroughTheAuditAndEndsTheRecoveringState)
{
    // Declared before the database, so the test host is destroyed after it.
    PvDbTestHostScope scope;
    // Set by hand, so that the change made by tryToLoad can be seen.
    scope.host.internal.recovering = true;
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(false, true));
    KtDwgFileHandle *handle = openDrawing(std::string("AC1015\0\0", 8));
    ASSERT_NE(handle, nullptr);
    TavoDbLoader loader;
    // The file is cut after its version text: the loader answers that it needs recovery.
    EXPECT_EQ(loader.tryToLoad(db.get(), handle, false), Tavo::eDwgNeedsRecovery);
    // The recovering state ends even though the load failed; otherwise it would carry over into
    // the next drawing.
    EXPECT_FALSE(scope.host.internal.recovering);
    (void)KtDwgFileHandle::close(handle);
}

TEST_F(TavoDbLoaderTest, RecoveryIntoANewDatabaseHandsItOutOnlyOnSuccess)
{
    PvDbTestHostScope scope;

    struct Case
    {
        const char *name;
        int shareMode;
        Tavo::ErrorStatus expected;
    };

    const Case cases[] = {{"missing.dwg", 0x20, Tavo::eFileAccessErr},
                          {"d.dwg", 0x05, Tavo::eInvalidInput}};
    ASSERT_TRUE(writeFile("d.dwg", "not a drawing"));
    // This database lives on the stack. The call may only replace the pointer it is given and must
    // not delete what it points to.
    KtDbDatabase earlier(false, true);
    for (const Case &c : cases) {
        // The pointer starts out non-null, so the null expected below shows that the call cleared
        // it and did not merely leave it untouched.
        KtDbDatabase *db = &earlier;
        EXPECT_EQ(ktdbAuditDwgFile(db, true, tempDir().wpath(c.name).c_str(), 1, true, nullptr,
                                   c.shareMode, false, nullptr),
                  c.expected)
                << c.name;
        EXPECT_EQ(db, nullptr) << c.name;
    }
    // A header that opens but whose drawing cannot be read: no database either.
    ASSERT_TRUE(writeFile("e.dwg", std::string("AC1015\0\0", 8)));
    KtDbDatabase *db = nullptr;
    EXPECT_NE(ktdbAuditDwgFile(db, true, tempDir().wpath("e.dwg").c_str(), 1, true, nullptr, 0x20,
                               false, nullptr),
              Tavo::eOk);
    EXPECT_EQ(db, nullptr);
    // The other form works on a database the caller already has, and without one it answers
    // eNoDatabase.
    EXPECT_EQ(ktdbAuditDwgFile(nullptr, nullptr, 1, true, true, nullptr, 0, false, nullptr),
              Tavo::eNoDatabase);
}

} // namespace

TEST_F(TavoDbLoaderTest, AfterTheLoadThePaperSpaceLayoutHasTheVXTable)
{
    const std::string bytes =
            pvDwgFileContents(pvCorpusPath("dwg/libredwg/test__test-data__sample_2000.dwg"));
    if (bytes.empty())
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(writeFile("sample.dwg", bytes));
    PvDbTestHostScope scope;
    // The layout of the paper-space block: its VX table.
    const auto layoutTable = [](KtDbDatabase &db) {
        KtDbBlockTable *table = nullptr;
        KtDbBlockTableRecord *paper = nullptr;
        if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return KtDbObjectId();
        // The table is closed before the result is looked at, so the path for a missing record
        // does not leave it open.
        const Tavo::ErrorStatus es = table->getAt(L"*Paper_Space", paper, KtDb::kForRead);
        (void)table->close();
        if (es != Tavo::eOk)
            return KtDbObjectId();
        const KtDbObjectId layoutId = paper->getLayoutId();
        (void)paper->close();
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk)
            return KtDbObjectId();
        // The id is fetched while the layout is still open and returned after the close. Each
        // earlier failure gives the null id.
        const KtDbObjectId id =
                static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))->vxTable();
        (void)layout->close();
        return id;
    };
    // The same file is loaded twice, each time into a new database, and only the flag differs. A
    // difference in the result therefore comes from the steps after the load.
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        KtDbDatabase db(false, true);
        KtDwgFileHandle *handle = nullptr;
        ASSERT_EQ(KtDwgFileHandle::open(tempDir().wpath("sample.dwg").c_str(), handle, 0x20),
                  Tavo::eOk);
        TavoDbLoaderCtx context;
        context.flags = skip ? TavoDbLoaderCtx::kSkipPostLoad : 0;
        TavoDbLoader loader;
        ASSERT_EQ(loader.loadDb(&db, handle, context), Tavo::eOk);
        // With kSkipPostLoad the layout's table is not the VX table of the database; after a full
        // load the two ids are equal.
        EXPECT_EQ(layoutTable(db) == db.VXTableId(), !skip);
        // After a successful load the input is ended through the database, whereas the tests with
        // failed loads close the handle themselves.
        EXPECT_EQ(db.closeInput(true), Tavo::eOk);
    }
}
