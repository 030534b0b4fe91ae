// The 3D solids of the corpus with the modeler module: they load as solids, save back as their
// own version with the same modeler text, and go into the data-storage section of 2013 files.

#include "KtDb3dSolid.h"
#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "Pv3dSolidCorpusCases.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvSpaModelerData.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// Runs corpus drawings through the real read and save paths and compares the modeler text of their
// solids. Files are read as flat lists of group code and value pairs, from which the shared
// helpers pick one entity's record and its text lines. The tests that save keep the source's text
// as the reference and look for it, or for its data-storage record, in the output. Two tests skip
// themselves when the corpus is absent.
class KtDb3dSolidCorpusTest : public PvDbDxfRuntimeTest
{};

// The data-storage records of the file that name handle.
int solidCorpusRecordsOf(const Pv3dSolidGroups &groups, const std::string &handle)
{
    int count = 0;
    bool inRecord = false;
    for (const auto &group : groups) {
        // Group 0 opens the next record, so it both starts and ends the stretch in which a 320
        // counts.
        if (group.first == 0)
            inRecord = group.second == "ACDSRECORD";
        else if (inRecord && group.first == 320 && group.second == handle) {
            ++count;
            // One record counts once, even if it names the handle again: ACDSRECORD, 320 9C, 320
            // 9C gives 1.
            inRecord = false;
        }
    }
    return count;
}

} // namespace

TEST_F(KtDb3dSolidCorpusTest, SolidsSavedAsTheirOwnVersionKeepTheirModelerText)
{
    // The callback gets a loaded database and the handles of its solids. An ASSERT in it leaves
    // the callback, not the whole test.
    pv3dSolidCorpusKeepsTheTexts([](KtDbDatabase &db, const std::vector<std::string> &handles) {
        for (const std::string &handle : handles) {
            KtDbObjectId id;
            // Handles are hex digits, plain ASCII, so widening them character by character is
            // enough.
            const std::wstring text(handle.begin(), handle.end());
            ASSERT_EQ(db.getKtDbObjectId(id, false, KtDbHandle(text.c_str())), Tavo::eOk);
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
            const KtDb3dSolid *solid = KtDb3dSolid::cast(object);
            // EXPECT rather than ASSERT, so that the object is still closed when the cast fails.
            EXPECT_NE(solid, nullptr);
            if (solid) {
                EXPECT_FALSE(solid->isNull());
            }
            (void)object->close();
        }
    });
}

TEST_F(KtDb3dSolidCorpusTest, TheTorusTextsDecodeToTheirModelerVersions)
{
    struct Case
    {
        const char *path;
        const char *header;
    };

    for (const Case c : {Case{"dxf/ezdxf/exploration__acis__torus_r2000.dxf", "400 0 1 0"},
                         Case{"dxf/ezdxf/exploration__acis__torus_r2007.dxf", "700 0 1 0"}}) {
        SCOPED_TRACE(c.path);
        const std::string source = pv3dSolidCorpusDir() + "/" + c.path;
        // The skip returns from the whole test, so a missing first file leaves the second untried
        // as well.
        if (!std::ifstream(source).good())
            GTEST_SKIP() << "no corpus";
        const std::vector<std::string> texts =
                pv3dSolidTexts(pv3dSolidRecord(pv3dSolidReadGroups(source), "3DSOLID", "9C"));
        ASSERT_EQ(texts.size(), 16u);
        // rfind with position 0 matches at the start of the text or not at all, which makes it a
        // prefix test: the decoded first line must begin with the version header.
        EXPECT_EQ(pv3dSolidDecode(texts[0]).rfind(c.header, 0), 0u) << pv3dSolidDecode(texts[0]);
    }
}

TEST_F(KtDb3dSolidCorpusTest, A2013SaveKeepsTheBodyInOneDataStorageRecord)
{
    const std::string source =
            pv3dSolidCorpusDir() + "/dxf/ezdxf/exploration__acis__torus_r2010.dxf";
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "no corpus";
    const std::vector<std::string> texts =
            pv3dSolidTexts(pv3dSolidRecord(pv3dSolidReadGroups(source), "3DSOLID", "9C"));
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    // The second round shows that the first save left the open drawing's body in place.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        KtDbDatabase reloaded(false, true);
        const Pv3dSolidGroups saved = pv3dSolidSaveDxf(db, KtDb::kDwgAC1027, &reloaded);
        // A 2013 file has no modeler text in the entity itself; the body must be in exactly one
        // data-storage record instead.
        EXPECT_TRUE(pv3dSolidTexts(pv3dSolidRecord(saved, "3DSOLID", "9C")).empty());
        EXPECT_EQ(solidCorpusRecordsOf(saved, "9C"), 1);
        // The body read back from the record is the one of the source.
        const Pv3dSolidGroups again = pv3dSolidSaveDxf(reloaded, KtDb::kDwgAC1024);
        EXPECT_EQ(pv3dSolidTexts(pv3dSolidRecord(again, "3DSOLID", "9C")), texts);
    }
}

TEST_F(KtDb3dSolidCorpusTest, ATemporaryFolderWithAnAccentedNameCarriesTheModelerText)
{
    PvTempDir dir("solidtmp");
    ASSERT_TRUE(dir.isValid());
    // The two escaped bytes are the UTF-8 form of one accented letter, so the path is not pure
    // ASCII.
    const std::string folder = dir.path("t\xc3\xa9mp");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string torus =
            pv3dSolidCorpusDir() + "/dxf/ezdxf/exploration__acis__torus_r2000.dxf";
    // In a child: the modeler's temporary file is the whole process's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The old temporary name is released before TMPDIR changes, or the modeler could go on using a
    // file in the former folder. The exit code tells which step failed: 2 reading the drawing, 3 a
    // temporary file outside the folder, 4 finding or opening the solid, 5 a solid without a body.
    // _Exit ends the child without running destructors.
    EXPECT_EXIT(
            {
                pvSpaReleaseTempFileName();
                ::setenv("TMPDIR", folder.c_str(), 1);
                KtDbDatabase db(false, true);
                if (db.dxfIn(pvWiden(torus).c_str()) != Tavo::eOk)
                    std::_Exit(2);
                if (pvSpaPrepareTempFileName().rfind(folder, 0) != 0)
                    std::_Exit(3);
                KtDbObjectId id;
                KtDbObject *object = nullptr;
                if (db.getKtDbObjectId(id, false, KtDbHandle(L"9C")) != Tavo::eOk
                    || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
                    std::_Exit(4);
                const KtDb3dSolid *solid = KtDb3dSolid::cast(object);
                const bool held = solid && !solid->isNull();
                (void)object->close();
                std::_Exit(held ? 0 : 5);
            },
            ::testing::ExitedWithCode(0), "");
}
