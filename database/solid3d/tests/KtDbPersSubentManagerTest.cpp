// The persistent sub-entity managers and the model documentation view styles: their classes,
// their layouts, their bounds on counts read, and the corpus drawing that carries all four.

#include "KtDbPersSubentManager.h"

#include "KtDbDwgFilerUtil.h"
#include "KtDbModelDocViewStyle.h"
#include "KtDbPersSubentManagerImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvSolid3dObjectTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Tests two sub-entity managers and the view styles from class registration through single records
// to a whole drawing. The record tests write to memory, step over the object base with
// valuesAfterBase, and look at the Int32 values behind it; others write the base and add values by
// hand to build records that must be refused. The corpus test sends the drawing through several
// file forms and compares the groups of each object, found by its handle, with those of the
// source.
TEST(KtDbPersSubentManagerTest, ManagersAndViewStylesRegisterTheirRecords)
{
    // This test has no fixture, so the runtime is started here, ahead of the table whose rows call
    // desc().
    pvEntityStartRuntime();

    struct Case
    {
        KtRxClass *cls;
        const wchar_t *name;
        const wchar_t *parent;
        const wchar_t *dxfName;
        const wchar_t *appName;
        int proxyFlags;
    };

    // The application name of KtDbAssocPersSubentManager is the four-letter text NULL, not a null
    // pointer. The two concrete styles have AcDbModelDocViewStyle as their parent; the other three
    // classes come straight from AcDbObject.
    const Case cases[] = {
            {KtDbPersSubentManager::desc(), L"AcDbPersSubentManager", L"AcDbObject",
             L"ACDBPERSSUBENTMANAGER", L"TD_3DSolidHistory", 0x400},
            {KtDbAssocPersSubentManager::desc(), L"AcDbAssocPersSubentManager", L"AcDbObject",
             L"ACDBASSOCPERSSUBENTMANAGER", L"NULL", 0x400},
            {KtDbModelDocViewStyle::desc(), L"AcDbModelDocViewStyle", L"AcDbObject",
             L"MODELDOCVIEWSTYLE", L"ACDB_MODELDOCVIEWSTYLE_CLASS", 0xFFF},
            {KtDbSectionViewStyle::desc(), L"AcDbSectionViewStyle", L"AcDbModelDocViewStyle",
             L"ACDBSECTIONVIEWSTYLE", L"VuzoduDED Classes", 0xFFF},
            {KtDbDetailViewStyle::desc(), L"AcDbDetailViewStyle", L"AcDbModelDocViewStyle",
             L"ACDBDETAILVIEWSTYLE", L"VuzoduDED Classes", 0xFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(pvSolid3dNarrow(c.name));
        ASSERT_NE(c.cls, nullptr);
        EXPECT_STREQ(c.cls->name(), c.name);
        ASSERT_NE(c.cls->myParent(), nullptr);
        EXPECT_STREQ(c.cls->myParent()->name(), c.parent);
        EXPECT_STREQ(c.cls->dxfName(), c.dxfName);
        EXPECT_STREQ(c.cls->appName(), c.appName);
        EXPECT_EQ(static_cast<int>(c.cls->proxyFlags()), c.proxyFlags);
        KtRxObject *made = c.cls->create();
        ASSERT_NE(made, nullptr);
        // Catches a class whose registration creates objects of another class, such as its parent.
        EXPECT_EQ(made->isA(), c.cls);
        delete made;
    }
}

// The Int32 values after the object base of what object wrote to filer.
std::vector<int> valuesAfterBase(KtDbObject &object, PvDbMemoryTestFiler &filer, int count)
{
    // The scratch manager reads the object base just to move the filer past it; its contents are
    // not used. The filer is left behind the last value read, so a caller can go on to ask how
    // many values are left.
    filer.rewindForRead();
    KtDbPersSubentManager scratch;
    EXPECT_EQ(KtDbSystemInternals::getImpObject(&scratch)->KtDbImpObject::dwgInFields(&filer),
              Tavo::eOk);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        // The starting value of -1 lets a failed read stand out from a real 0.
        int value = -1;
        EXPECT_EQ(filer.readInt32(&value), Tavo::eOk);
        values.push_back(value);
    }
    (void)object;
    return values;
}

class KtDbPersSubentDbTest : public PvEntityDatabaseTest
{};

TEST_F(KtDbPersSubentDbTest, AnEmptyManagerWritesItsHeaderAndTwoZeroCounts)
{
    auto *manager = new KtDbPersSubentManager;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, manager), Tavo::eOk);
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(manager->dwgOutFields(&filer), Tavo::eOk);
    // Four header values come first (2, 0, 2, 0), then the number of records and the length of the
    // end list, both 0.
    EXPECT_EQ(valuesAfterBase(*manager, filer, 6), (std::vector<int>{2, 0, 2, 0, 0, 0}));
    // Nothing is left after the six values, so they are the whole of the manager's own part.
    EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(&filer), 0);

    PvSolid3dDxfRecorder dxf;
    ASSERT_EQ(manager->dxfOutFields(&dxf), Tavo::eOk);
    (void)manager->close();
    const std::vector<PvSolid3dGroup> expected = {{100, "AcDbPersSubentManager"},
                                                  {90, "2"},
                                                  {90, "0"},
                                                  {90, "2"},
                                                  {90, "0"},
                                                  {90, "0"},
                                                  {90, "0"}};
    EXPECT_EQ(dxf.from("AcDbPersSubentManager"), expected);
}

class KtDbAssocPersSubentTest : public PvEntityDatabaseTest
{
protected:
    // A manager read from DXF groups of one record with the real 2.5.
    void fill(KtDbAssocPersSubentManager &manager)
    {
        // The numbers run 2, 3, 0, 2 and the header value 7, then a record count of 1. The record
        // is 5, 0, a list of two (3, 4), a list of one (9) and one real, 2.5. Three end lists
        // follow, (1), an empty one and (8, 9), and last the flag. Each list begins with its
        // length, so a changed value may shift all that follows.
        const std::string text = "  0\nACDBASSOCPERSSUBENTMANAGER\n  5\n2DF\n100\n"
                                 "AcDbAssocPersSubentManager\n"
                                 " 90\n2\n 90\n3\n 90\n0\n 90\n2\n 90\n7\n 90\n1\n"
                                 " 90\n5\n 90\n0\n 90\n2\n 90\n3\n 90\n4\n 90\n1\n 90\n9\n"
                                 " 90\n1\n 40\n2.5\n"
                                 " 90\n1\n 90\n1\n 90\n0\n 90\n2\n 90\n8\n 90\n9\n290\n1\n";
        // A failed ASSERT leaves this helper and not the test that called it, so the test then
        // goes on with a manager that is not filled.
        ASSERT_EQ(pvSolid3dReadDxf(text, L"ACDBASSOCPERSSUBENTMANAGER", &manager, db.get()),
                  Tavo::eOk);
    }

    static KtDbAssocPersSubentManagerImp *impOf(KtDbAssocPersSubentManager &manager)
    {
        return static_cast<KtDbAssocPersSubentManagerImp *>(
                KtDbSystemInternals::getImpObject(&manager));
    }
};

TEST_F(KtDbAssocPersSubentTest, FormatVersionFollowsTheFileAndAMismatchIsAPlaceholder)
{
    auto *added = new KtDbAssocPersSubentManager;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, added), Tavo::eOk);
    KtDbAssocPersSubentManager &manager = *added;
    fill(manager);
    const KtDbAssocPersSubentManagerImp *imp = impOf(manager);
    EXPECT_EQ(imp->m_headerValue, 7);
    // The length is asserted, not just expected, because the next lines index the first record.
    ASSERT_EQ(imp->m_records.length(), 1);
    EXPECT_EQ(imp->m_records[0].first, 5);
    EXPECT_EQ(imp->m_records[0].secondList.length(), 1);
    ASSERT_EQ(imp->m_records[0].realList.length(), 1);
    EXPECT_DOUBLE_EQ(imp->m_records[0].realList[0], 2.5);
    EXPECT_EQ(imp->m_endList3.length(), 2);
    EXPECT_TRUE(imp->m_flag);

    // The real goes to DXF as 90 1, 40 2.5.
    PvSolid3dDxfRecorder dxf;
    ASSERT_EQ(manager.dxfOutFields(&dxf), Tavo::eOk);
    const std::vector<PvSolid3dGroup> groups = dxf.from("AcDbAssocPersSubentManager");
    // Index 0 is the marker, so 14 is the length of the real list and 15 the real itself.
    ASSERT_GE(groups.size(), 17u);
    EXPECT_EQ(groups[14], PvSolid3dGroup(90, "1"));
    EXPECT_EQ(groups[15], PvSolid3dGroup(40, "2.5"));

    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion written, read;
        Tavo::ErrorStatus status;
        int format;
        int endList3;
    };

    // The first Int32 of the record is the format: 1 when written for 2010, 2 for 2013, whatever
    // the manager was read from. The 2010 format has no third end list, hence 0 against 2. The
    // last column is not looked at in the rows that end in a placeholder.
    const Case cases[] = {
            {"2010 format", KtDb::kDwgAC1024, KtDb::kDwgAC1024, Tavo::eOk, 1, 0},
            {"2013 format", KtDb::kDwgAC1027, KtDb::kDwgAC1027, Tavo::eOk, 2, 2},
            {"2010 data in a 2013 file", KtDb::kDwgAC1024, KtDb::kDwgAC1027, Tavo::eMakeMeProxy, 1,
             0},
            {"2013 data in a 2010 file", KtDb::kDwgAC1027, KtDb::kDwgAC1024, Tavo::eMakeMeProxy, 2,
             0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbMemoryTestFiler filer;
        filer.m_version = c.written;
        ASSERT_EQ(manager.dwgOutFields(&filer), Tavo::eOk);
        EXPECT_EQ(valuesAfterBase(manager, filer, 1)[0], c.format);
        // The look at the format has moved the filer, so it goes back to the start for the full
        // read.
        filer.rewindForRead();
        // Changing the version between writing and reading makes the filer announce one version
        // while its bytes have the format of another.
        filer.m_version = c.read;
        KtDbAssocPersSubentManager read;
        EXPECT_EQ(read.dwgInFields(&filer), c.status);
        if (c.status != Tavo::eOk)
            continue;
        // Reading must use up exactly what was written; a value left over would mean that the two
        // sides disagree about the layout.
        EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(&filer), 0);
        EXPECT_EQ(impOf(read)->m_endList3.length(), c.endList3);
        EXPECT_EQ(impOf(read)->m_records[0].realList[0], 2.5);
        EXPECT_TRUE(impOf(read)->m_flag);
    }
    (void)added->close();
}

TEST_F(KtDbAssocPersSubentTest, DxfWithoutALeading90IsAPlaceholderAndShortDataIsToo)
{
    const std::string head = "  0\nACDBASSOCPERSSUBENTMANAGER\n  5\n2DF\n100\n"
                             "AcDbAssocPersSubentManager\n";
    // The part opens with 40 where the reader expects its first 90.
    KtDbAssocPersSubentManager wrongFirst;
    EXPECT_EQ(pvSolid3dReadDxf(head + " 40\n2.0\n 90\n3\n", L"ACDBASSOCPERSSUBENTMANAGER",
                               &wrongFirst, db.get()),
              Tavo::eMakeMeProxy);

    // A record count far beyond the groups: the read stops where the object ends.
    KtDbAssocPersSubentManager huge;
    EXPECT_EQ(pvSolid3dReadDxf(head
                                       + " 90\n2\n 90\n3\n 90\n0\n 90\n2\n 90\n0\n 90\n1000000000\n"
                                         " 90\n5\n 90\n0\n",
                               L"ACDBASSOCPERSSUBENTMANAGER", &huge, db.get()),
              Tavo::eMakeMeProxy);
    // One record may have been started from the 5 and 0. A longer list would mean that records
    // were made with no groups behind them.
    EXPECT_LE(impOf(huge)->m_records.length(), 1);
}

TEST(KtDbPersSubentManagerTest, CountsBeyondTheRecordAreRefusedBeforeAnythingIsKept)
{
    pvEntityStartRuntime();
    // This manager serves to write the object base in front of the values of each case.
    KtDbPersSubentManager manager;

    struct Case
    {
        const char *name;
        std::vector<int> values;
    };

    // After the header 2, 0, 2, 0 each row has a different count that is too large. The first
    // claims 1000000000 records with two values behind it. The second has one record, 1 and 2,
    // whose list claims 900000000 entries with one value left. The third has no records and an end
    // list of 2000000000.
    const Case cases[] = {
            {"record count", {2, 0, 2, 0, 1000000000, 1, 2}},
            {"list length", {2, 0, 2, 0, 1, 1, 2, 900000000, 1}},
            {"end list length", {2, 0, 2, 0, 0, 2000000000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbMemoryTestFiler filer;
        ASSERT_EQ(KtDbSystemInternals::getImpObject(&manager)->KtDbImpObject::dwgOutFields(&filer),
                  Tavo::eOk);
        for (int value : c.values)
            ASSERT_EQ(filer.writeInt32(value), Tavo::eOk);
        filer.rewindForRead();
        KtDbPersSubentManager read;
        EXPECT_EQ(read.dwgInFields(&filer), Tavo::eDwgObjectImproperlyRead);
        const auto *imp =
                static_cast<KtDbPersSubentManagerImp *>(KtDbSystemInternals::getImpObject(&read));
        // The stored count must match the list even after a refused read. A count of 1000000000
        // kept beside an empty list would mislead code that loops by the count.
        EXPECT_EQ(imp->m_recordCount, imp->m_records.length());
    }
}

// The corpus drawing of 2013 carries both managers and both view styles.
class KtDbModelDocCorpusTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbModelDocCorpusTest() : PvDbSaveLoadDrawingTest(true) {}
};

TEST_F(KtDbModelDocCorpusTest, ManagersAndStylesComeBackFromEveryKindOfFileUnchanged)
{
    const std::string source = pvCorpusPath("dxf/libredwg/test__test-data__example_2013.dxf");
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "corpus drawing missing";

    struct Kind
    {
        const char *type;
        const char *marker;
        KtRxClass *cls;
    };

    // Both styles are compared from the marker of their base class, so that its groups are covered
    // as well.
    const Kind kinds[] = {
            {"ACDBPERSSUBENTMANAGER", "AcDbPersSubentManager", KtDbPersSubentManager::desc()},
            {"ACDBASSOCPERSSUBENTMANAGER", "AcDbAssocPersSubentManager",
             KtDbAssocPersSubentManager::desc()},
            {"ACDBDETAILVIEWSTYLE", "AcDbModelDocViewStyle", KtDbDetailViewStyle::desc()},
            {"ACDBSECTIONVIEWSTYLE", "AcDbModelDocViewStyle", KtDbSectionViewStyle::desc()},
    };

    struct Form
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    for (const Form &form :
         {Form{"dxf2013", false, KtDb::kDwgAC1027}, Form{"dwg2013", true, KtDb::kDwgAC1027},
          Form{"dwg2010", true, KtDb::kDwgAC1024}, Form{"dwg2004", true, KtDb::kDwgAC1018}}) {
        SCOPED_TRACE(form.name);
        // The source is loaded anew for each form, because the steps below erase objects from the
        // database.
        KtDbDatabase loaded(false, true);
        const std::wstring wsource(source.begin(), source.end());
        ASSERT_EQ(loaded.dxfIn(wsource.c_str()), Tavo::eOk);
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(kind.type);
            // The handle is taken from the text of the source file and names the same object in
            // the database and in the written file, so handles have to survive each load and save.
            // Just the first object of each type is followed.
            const std::string handle = pvSolid3dFirstHandle(source, kind.type);
            ASSERT_FALSE(handle.empty());
            KtDbObjectId id;
            KtDbObject *object = nullptr;
            ASSERT_EQ(loaded.getKtDbObjectId(
                              id, false,
                              KtDbHandle(std::wstring(handle.begin(), handle.end()).c_str())),
                      Tavo::eOk);
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
            // The exact class shows that the object was loaded as itself and did not become a
            // placeholder.
            EXPECT_EQ(object->isA(), kind.cls);
            (void)object->close();
        }

        // The drawing's modeler bodies are binary data, which older DWG files cannot take from
        // a modeler that keeps data as read; they are not what this test is about.
        for (const char *modelerType : {"REGION", "3DSOLID", "BODY"}) {
            for (const std::string &handle : pvSolid3dHandles(source, modelerType)) {
                KtDbObjectId id;
                KtDbObject *object = nullptr;
                // The second condition needs the id from the first. A body that cannot be found or
                // opened is passed over without a failure.
                if (loaded.getKtDbObjectId(
                            id, false,
                            KtDbHandle(std::wstring(handle.begin(), handle.end()).c_str()))
                            == Tavo::eOk
                    && ktdbOpenKtDbObject(object, id, KtDb::kForWrite) == Tavo::eOk) {
                    (void)object->erase();
                    (void)object->close();
                }
            }
        }

        // Through the form and back to a 2013 DXF file, whose groups are those of the source.
        KtDbDatabase *last = &loaded;
        // Declared outside the branch because last may point to it until the final dxfOut is done.
        KtDbDatabase reread(false, true);
        if (form.dwg) {
            const std::wstring path = tempPath(std::string("modeldoc_") + form.name, ".dwg");
            ASSERT_EQ(loaded.saveAs(path.c_str(), false, form.version), Tavo::eOk);
            ASSERT_EQ(reread.readDwgFile(path.c_str()), Tavo::eOk);
            std::remove(std::string(path.begin(), path.end()).c_str());
            last = &reread;
        }
        const std::wstring out = tempPath(std::string("modeldoc_out_") + form.name);
        // Whatever the form in between, the output is 2013 DXF like the source, so the groups can
        // be compared directly.
        ASSERT_EQ(last->dxfOut(out.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        const std::string outPath(out.begin(), out.end());
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(kind.type);
            const std::string handle = pvSolid3dFirstHandle(source, kind.type);
            const auto before = pvSolid3dFileObject(source, kind.type, handle, kind.marker);
            const auto after = pvSolid3dFileObject(outPath, kind.type, handle, kind.marker);
            // Without this check an object not found in either file could pass as equal, with two
            // empty lists.
            ASSERT_FALSE(before.empty());
            std::string why;
            EXPECT_TRUE(pvSolid3dSameGroups(before, after, why)) << why;
        }
        std::remove(outPath.c_str());
    }
}

} // namespace
