// The modeler manager with the stand-in module beside the library: loading, counting, the
// presence flag, and the module kept while bodies may live.

#include "PvSpaModelerMgr.h"

#include "KtDb3dSolid.h"
#include "KtDbBody.h"
#include "KtDbCircle.h"
#include "KtDbModelerData.h"
#include "KtGeMatrix3d.h"
#include "KtRxModuleGlobal.h"
#include "PvDatabaseApp.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"
#include "PvSolidModelerVersion.h"
#include "PvSpaModelerData.h"
#include "PvWiresFakeModeler.h"
#include "TavoSpaAcisSubEntity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

/// Points the manager at another module file for one test and back again.
class ModelerFileScope
{
public:
    // The flag is read before the file name changes, since a failed load during the test can turn
    // it false; the destructor needs the value from before.
    explicit ModelerFileScope(const wchar_t *file) : m_flag(pvHasSpaModeler())
    {
        pvSetSpaModelerFileName(file);
    }

    // The null name selects the default module file again, and the flag goes back to its saved
    // value. Loading the default module would not raise a flag that a test had turned false, so
    // both have to be restored here.
    ~ModelerFileScope()
    {
        pvSetSpaModelerFileName(nullptr);
        pvSetHasSpaModeler(m_flag);
    }

private:
    bool m_flag;
};

/// A body of the stand-in made from text modeler data.
TavoSpaBody *mgrTestBody(TavoSpaModeler *modeler, const std::string &text)
{
    // The stream stands at its end after writing, so without the rewind the modeler would find
    // nothing to read. Any result other than exactly one entity gives null. The caller takes the
    // body over: it deletes it through the modeler or hands it to an entity.
    PvFlatMemBuf stream;
    stream.writeBytes(text.data(), static_cast<std::uint32_t>(text.size()));
    stream.rewind();
    TavoSpaEntityList list;
    if (modeler->restoreEntitiesFromStream(list, nullptr, &stream, true) != Tavo::eOk
        || list.length() != 1)
        return nullptr;
    return list[0];
}

class FakeModeler : public TavoSpaModeler
{
public:
    double getDistanceTolerance() override { return 0.25; }
};

} // namespace

TEST(PvSpaModelerMgr, StandInLoadsBesideTheLibrary)
{
    TavoSpaModeler *modeler = getSpaModelerMgr()->getTavoSpaModeler();
    ASSERT_NE(modeler, nullptr);
    // An explicit load after the first request gives the same object back rather than loading a
    // second one.
    EXPECT_EQ(getSpaModelerMgr()->loadSpaModeler(), modeler);
    EXPECT_TRUE(ktdbIsModelerStarted());
    EXPECT_TRUE(pvHasSpaModeler());
    EXPECT_DOUBLE_EQ(spaAcisGetDistCriterion(), 1e-6);

    // ACISOUTVER is checked by the module: the stand-in takes 16 to 120.
    const struct
    {
        int version;
        bool valid;
    } versions[] = {{15, false}, {16, true}, {70, true}, {120, true}, {121, false}, {0, false}};

    // Both functions run over one table, so they have to agree. 15 and 121 lie just outside the
    // accepted range, 16 and 120 on its ends.
    for (const auto &v : versions) {
        EXPECT_EQ(spaAcisTestAcisVer(v.version), v.valid) << v.version;
        EXPECT_EQ(ktdbSetAcisDwgVer(v.version), v.valid) << v.version;
    }

    // Setting true and then false shows that the getter follows the setter, whatever the value was
    // before.
    ktdbAcisSetDeleteBulletins(true);
    EXPECT_TRUE(ktdbAcisGetDeleteBulletins());
    ktdbAcisSetDeleteBulletins(false);
    EXPECT_FALSE(ktdbAcisGetDeleteBulletins());

    // The stand-in cannot move bytes: the transform is refused and nothing changes.
    TavoSpaBody *body = mgrTestBody(modeler, "700 0 1 0 \n");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(spaAcisTransformBy(body, KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0)), 0),
              Tavo::eGeneralModelingFailure);
    // No entity holds this body, so the test has to delete it itself.
    modeler->deleteEntity(body);
}

TEST(PvSpaModelerMgr, LoadFailuresAndThePresenceFlag)
{
    {
        // The entry makes no module object: unloaded again, the flag left as it was.
        ModelerFileScope scope(L"PvSpaModelerNullTest.dll");
        // A manager of the test's own, so the failed load does not touch the one the process
        // shares. It is declared after the scope and therefore destroyed before the file name is
        // put back.
        TavoSpaModelerMgr manager;
        EXPECT_FALSE(manager.start());
        EXPECT_EQ(manager.getTavoSpaModeler(), nullptr);
        EXPECT_FALSE(manager.isLoaded());
        EXPECT_TRUE(pvHasSpaModeler());
        // Counting a user needs a loaded module: the load is tried, fails, and the count stays 0.
        EXPECT_EQ(manager.addSpaModelerCount(), 0);
    }
    {
        // A module file without the entry, and no module file at all, turn the flag false.
        const wchar_t *files[] = {L"PvSpaModelerNoEntryTest.dll", L"PvSpaModelerMissing.dll"};
        for (const wchar_t *file : files) {
            ModelerFileScope scope(file);
            // Starting from true makes the false checked below the work of this failed load, for
            // both files.
            pvSetHasSpaModeler(true);
            TavoSpaModelerMgr manager;
            EXPECT_FALSE(manager.start());
            EXPECT_FALSE(manager.isLoaded());
            EXPECT_FALSE(pvHasSpaModeler());
            // Nothing sets it back, but every request tries the load again.
            pvSetSpaModelerFileName(nullptr);
            // With the default file name back, the same manager loads although the flag is false:
            // the flag does not block a request.
            EXPECT_NE(manager.getTavoSpaModeler(), nullptr);
            EXPECT_FALSE(pvHasSpaModeler());
        }
    }
    // Both scopes have put their saved flag back by now. The setter returns the previous value, so
    // setting false gives true and setting true gives false, which leaves the flag true for the
    // tests that follow.
    EXPECT_TRUE(pvHasSpaModeler());
    EXPECT_TRUE(pvSetHasSpaModeler(false));
    EXPECT_FALSE(pvSetHasSpaModeler(true));
}

TEST(PvSpaModelerMgr, CountsUsersAndKeepsTheModuleWhileBodiesMayLive)
{
    // The local manager starts from 0 users, whatever other tests have counted on the shared one.
    TavoSpaModelerMgr manager;
    EXPECT_EQ(manager.addSpaModelerCount(), 1);
    EXPECT_EQ(manager.addSpaModelerCount(), 2);
    TavoSpaModeler *modeler = manager.getTavoSpaModeler();
    ASSERT_NE(modeler, nullptr);
    TavoSpaBody *body = mgrTestBody(modeler, "400 0 1 0 \nbody $-1 -1 $-1 #\n");
    ASSERT_NE(body, nullptr);

    // From two users the count goes 1, 0 and stays 0: an end without a matching start does not
    // make it negative.
    EXPECT_EQ(manager.decrSpaModelerCount(), 1);
    EXPECT_EQ(manager.decrSpaModelerCount(), 0);
    EXPECT_EQ(manager.decrSpaModelerCount(), 0);
    // Count 0 unloads nothing: the body is still freed through the same module object.
    EXPECT_TRUE(manager.isLoaded());
    EXPECT_EQ(manager.getTavoSpaModeler(), modeler);
    EXPECT_TRUE(modeler->isBody(body));
    modeler->deleteEntity(body);

    // Every modeler entity counts once for the process together.
    manager.startSpaModeler();
    manager.startSpaModeler();
    // Two starts count as one user, so a single end brings the count to 0 and the second end
    // changes nothing. This differs from addSpaModelerCount, which counts up on each call.
    EXPECT_EQ(manager.count(), 1);
    EXPECT_TRUE(manager.isStarted());
    manager.endSpaModeler();
    EXPECT_EQ(manager.count(), 0);
    EXPECT_FALSE(manager.isStarted());
    manager.endSpaModeler();
    EXPECT_EQ(manager.count(), 0);
    EXPECT_TRUE(manager.isLoaded());

    // The count reaching 0 left the module loaded; unload drops it. The body was deleted above,
    // while its module object still existed.
    manager.unload();
    EXPECT_FALSE(manager.isLoaded());
}

TEST(PvSpaModelerMgr, FreeFunctionsCountOnTheManager)
{
    // The manager is shared by the whole process, so the checks are relative: with 2 users before,
    // start returns 3 and end returns 2.
    const int before = getSpaModelerMgr()->count();
    EXPECT_EQ(ktdbModelerStart(), before + 1);
    EXPECT_EQ(ktdbModelerEnd(), before);
    EXPECT_TRUE(ktdbIsModelerStarted());
}

TEST(PvSpaModelerMgr, TestsCanPutAModuleObjectOfTheirOwn)
{
    FakeModeler fake;
    // The fake lives on this test's stack and must be taken out again before the test returns. The
    // checks up to that point are EXPECTs, which carry on after a failure; an ASSERT could return
    // early and leave the manager with a dangling pointer.
    TavoSpaModeler *old = pvInstallSpaModeler(&fake);
    EXPECT_EQ(getSpaModelerMgr()->getTavoSpaModeler(), &fake);
    EXPECT_DOUBLE_EQ(spaAcisGetDistCriterion(), 0.25);
    // The interface's defaults answer nothing.
    EXPECT_FALSE(ktdbAcisGetDeleteBulletins());
    EXPECT_FALSE(spaAcisTestAcisVer(70));
    EXPECT_EQ(spaAcisTransformBy(nullptr, KtGeMatrix3d(), 0), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(pvInstallSpaModeler(old), &fake);
    EXPECT_DOUBLE_EQ(spaAcisGetDistCriterion(), 1e-6);
}

TEST(PvSpaModelerMgr, ModelerDataBlocksGoThroughTheManager)
{
    TavoSpaModeler *modeler = getSpaModelerMgr()->getTavoSpaModeler();
    ASSERT_NE(modeler, nullptr);
    TavoSpaBody *body = mgrTestBody(modeler, "700 0 1 0 \nbody $-1 -1 $-1 #\n");
    ASSERT_NE(body, nullptr);
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(ktdbAcisSaveEntityToDwgFiler(&filer, body), Tavo::eOk);
    // Writing left the filer at its end; reading has to start from the first item.
    filer.rewindForRead();
    TavoSpaEntity *back = nullptr;
    ASSERT_EQ(ktdbAcisRestoreEntityFromDwgFiler(back, &filer), Tavo::eOk);
    EXPECT_TRUE(modeler->isBody(back));
    // The restored body is separate from the one saved, so both are deleted.
    modeler->deleteEntity(back);
    modeler->deleteEntity(body);
}

TEST(PvSpaModelerMgr, StartPreparesAPrivateTemporaryFile)
{
    // The request makes sure the module is started, which is what prepares the temporary file.
    ASSERT_NE(getSpaModelerMgr()->getTavoSpaModeler(), nullptr);
    const std::string file = pvSpaTempFileName();
    ASSERT_FALSE(file.empty());
    const std::string folder = file.substr(0, file.rfind('/'));

    struct stat info
    {};

    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits and keeps the permissions: the owner has full access to
    // the folder, group and others none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The name begins one past the slash: for "/x/PAabc" the folder is "/x", size 2, and the two
    // characters from index 3 are "PA".
    EXPECT_EQ(file.substr(folder.size() + 1, 2), "PA");
}

// The exit code tells which step failed: 2 for no module at the start, 3 for a module, file name
// or file that outlived the clean-up, 4 for a failed reload. The file name is read before the
// clean-up because it is empty afterwards.
TEST(PvSpaModelerMgr, CleanUpUnloadsTheModule)
{
    // In a child process: the clean-up ends the manager of the whole process.
    EXPECT_EXIT(
            {
                if (!getSpaModelerMgr()->getTavoSpaModeler())
                    std::exit(2);
                const std::string file = pvSpaTempFileName();
                ktdbCleanAcisData();
                struct stat info
                {};
                if (ktdbIsModelerStarted() || !pvSpaTempFileName().empty() || file.empty()
                    || ::stat(file.c_str(), &info) == 0)
                    std::exit(3);
                // A new manager loads the module again on request.
                std::exit(getSpaModelerMgr()->getTavoSpaModeler() && ktdbIsModelerStarted() ? 0
                                                                                            : 4);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST(PvSpaModelerMgr, DatabaseStartUpFindsTheModuleAndShutDownUnloadsIt)
{
    // In this style the child runs the test program anew for this one test instead of going on
    // from a fork, so start-up does not meet the state earlier tests left. Exit codes: 1 for
    // failed start-up, 2 for a missing module, 3 for a module still started after shut-down.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
            {
                PvDatabaseApp &app = *PvDatabaseApp::ktdbAppInctance();
                if (!KtRxModuleGlobal::GetInstance())
                    InitializeKtRxSystem();
                if (!app.initializeApp())
                    std::exit(1);
                if (!getSpaModelerMgr()->getTavoSpaModeler() || !pvHasSpaModeler()
                    || !ktdbIsModelerStarted())
                    std::exit(2);
                app.uninitializeApp();
                std::exit(ktdbIsModelerStarted() ? 3 : 0);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST(PvSpaModelerMgr, ModelerEntitiesByKind)
{
    pvEntityStartRuntime();
    KtDb3dSolid solid;
    KtDbCircle circle;
    // The pointer starts non-null and is not dereferenced: the null checked below must have been
    // written by the call, for a solid that has no body yet.
    TavoSpaBody *body = reinterpret_cast<TavoSpaBody *>(&circle);
    EXPECT_TRUE(ktdbIsAcisEntity(&solid, &body));
    EXPECT_EQ(body, nullptr);
    EXPECT_FALSE(ktdbIsAcisEntity(&circle));
    EXPECT_FALSE(ktdbIsAcisEntity(nullptr, &body));

    // The out pointer receives the entity's body.
    TavoSpaModeler *modeler = getSpaModelerMgr()->getTavoSpaModeler();
    ASSERT_NE(modeler, nullptr);
    KtDbBody holder;
    TavoSpaBody *held = mgrTestBody(modeler, "700 0 1 0 \nbody $-1 -1 $-1 #\n");
    // The holder takes the body over and frees it when it goes, so the test does not delete it.
    ASSERT_EQ(holder.setBody(held), Tavo::eOk);
    EXPECT_TRUE(ktdbIsAcisEntity(&holder, &body));
    EXPECT_EQ(body, held);
}

TEST(PvSpaModelerMgr, SubEntityIdsThroughTheManager)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    PvWiresFakeEntity *body = m.make(PvWiresFakeEntity::kBody);
    PvWiresFakeEntity *shell =
            m.make(PvWiresFakeEntity::kShell, m.make(PvWiresFakeEntity::kLump, body));
    (void)m.make(PvWiresFakeEntity::kFace, shell);
    // The second face made under the shell, hence index 2 in the expected id; the face before it
    // takes index 1.
    PvWiresFakeEntity *face = m.make(PvWiresFakeEntity::kFace, shell);
    TavoSpaAcisSubEntity tables(body->handle());
    EXPECT_EQ(spaAcisGetSubEntIdFromEntity(&tables, face->handle()), KtDbSubentId(1, 2));
    // A null table or a null entity gives the default id instead of a failure.
    EXPECT_EQ(spaAcisGetSubEntIdFromEntity(nullptr, face->handle()), KtDbSubentId());
    EXPECT_EQ(spaAcisGetSubEntIdFromEntity(&tables, nullptr), KtDbSubentId());
}

TEST(PvSpaModelerMgr, AnEntityFreesItsBodyAfterTheLastUserLeft)
{
    pvEntityStartRuntime();
    TavoSpaModeler *modeler = getSpaModelerMgr()->getTavoSpaModeler();
    ASSERT_NE(modeler, nullptr);
    // The loop below drains the count of the shared manager, so it is remembered and built up
    // again at the end.
    const int users = getSpaModelerMgr()->count();
    {
        KtDbBody holder;
        ASSERT_EQ(holder.setBody(mgrTestBody(modeler, "700 0 1 0 \nbody $-1 -1 $-1 #\n")),
                  Tavo::eOk);
        // The call returns the users left: from 2 it gives 1, then 0, and the loop stops. With no
        // user at all it ends after one call.
        while (ktdbModelerEnd() > 0) {
        }
        // The module stays: the body is freed through it when the entity goes.
        EXPECT_TRUE(ktdbIsModelerStarted());
        EXPECT_EQ(getSpaModelerMgr()->getTavoSpaModeler(), modeler);
    }
    EXPECT_TRUE(ktdbIsModelerStarted());
    for (int i = 0; i < users; ++i)
        (void)ktdbModelerStart();
    EXPECT_EQ(getSpaModelerMgr()->count(), users);
}
