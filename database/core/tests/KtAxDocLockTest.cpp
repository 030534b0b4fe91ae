#include "KtAxDocLock.h"

#include "KtApDocManager.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvRxLinkerTestHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

KtApDocument *docOf(int n)
{
    static char documents[4];
    return reinterpret_cast<KtApDocument *>(&documents[n]);
}

// A document manager that knows one document per registered database and writes down every call.
class RecordingDocManager : public KtApDocManager
{
public:
    KtApDocument *document(const KtDbDatabase *db) const override
    {
        const auto found = documents.find(db);
        return found == documents.end() ? nullptr : found->second;
    }

    Tavo::ErrorStatus lockDocument(KtApDocument *doc, KtAp::DocLockMode mode, const wchar_t *,
                                   const wchar_t *, bool) override
    {
        calls.push_back("lock " + name(doc) + " " + std::to_string(mode));
        return lockAnswer;
    }

    Tavo::ErrorStatus unlockDocument(KtApDocument *doc) override
    {
        calls.push_back("unlock " + name(doc));
        return Tavo::eOk;
    }

    KtApDocument *curDocument() const override { return current; }

    // The rest of the manager is not used by the scoped lock.
    KtApDocument *mdiActiveDocument() const override { return nullptr; }

    bool isApplicationContext() const override { return true; }

    KtApDocumentIterator *newKtApDocumentIterator() override { return nullptr; }

    void addReactor(KtApDocManagerReactor *) override {}

    void removeReactor(KtApDocManagerReactor *) override {}

    Tavo::ErrorStatus setDefaultFormatForSave(KtAp::SaveFormat) override { return Tavo::eOk; }

    Tavo::ErrorStatus activateDocument(KtApDocument *, bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus sendStringToExecute(KtApDocument *, const wchar_t *, bool, bool,
                                          bool) override
    {
        return Tavo::eOk;
    }

    Tavo::ErrorStatus appContextNewDocument(const wchar_t *) override { return Tavo::eOk; }

    Tavo::ErrorStatus appContextOpenDocument(const wchar_t *) override { return Tavo::eOk; }

    Tavo::ErrorStatus newDocument() override { return Tavo::eOk; }

    Tavo::ErrorStatus openDocument() override { return Tavo::eOk; }

    Tavo::ErrorStatus closeDocument(KtApDocument *) override { return Tavo::eOk; }

    int inputPending(KtApDocument *) override { return 0; }

    bool isDocumentActivationEnabled() override { return true; }

    Tavo::ErrorStatus executeInApplicationContext(void (*)(void *), void *) override
    {
        return Tavo::eOk;
    }

    int documentCount() const override { return 0; }

    Tavo::ErrorStatus pushResourceHandle(HINSTANCE) override { return Tavo::eOk; }

    Tavo::ErrorStatus pushTavoResourceHandle() override { return Tavo::eOk; }

    Tavo::ErrorStatus popResourceHandle() override { return Tavo::eOk; }

    Tavo::ErrorStatus sendModelessInterrupt(KtApDocument *) override { return Tavo::eOk; }

    Tavo::ErrorStatus setCurDocument(KtApDocument *doc, KtAp::DocLockMode, bool activate) override
    {
        calls.push_back("current " + name(doc) + (activate ? " activate" : ""));
        current = doc;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus disableDocumentActivation() override
    {
        calls.push_back("disable");
        return Tavo::eOk;
    }

    Tavo::ErrorStatus enableDocumentActivation() override
    {
        calls.push_back("enable");
        return Tavo::eOk;
    }

    static std::string name(KtApDocument *doc)
    {
        for (int n = 0; n < 4; ++n)
            if (doc == docOf(n))
                return "doc" + std::to_string(n);
        return "none";
    }

    std::map<const KtDbDatabase *, KtApDocument *> documents;
    KtApDocument *current = nullptr;
    Tavo::ErrorStatus lockAnswer = Tavo::eOk;
    std::vector<std::string> calls;
};

// Internal services that answer the test's document manager.
class ManagerInternalServices : public PvRxTestInternalServices
{
public:
    KtApDocManager *ktDocManagerPtr() override { return manager; }

    KtApDocManager *manager = nullptr;
};

using WorkingHost = PvDbTestHostWith<ManagerInternalServices>;

class KtAxDocLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        former = s_pServices;
        host.internal.manager = &manager;
        s_pServices = &host;
        manager.documents[&db] = docOf(1);
        manager.documents[&other] = docOf(2);
    }

    void TearDown() override { s_pServices = former; }

    KtDbHostApplicationServices *former = nullptr;
    RecordingDocManager manager;
    WorkingHost host;
    KtDbDatabase db{false, true};
    KtDbDatabase other{false, true};
};

TEST_F(KtAxDocLockTest, LocksTheDocumentForItsLifetime)
{
    {
        KtAxDocLock lock(&db);
        EXPECT_EQ(lock.lockStatus(), Tavo::eOk);
        EXPECT_EQ(manager.calls, (std::vector<std::string>{"lock doc1 20"}));
    }
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"lock doc1 20", "unlock doc1"}));

    // A database without document: nothing to lock, and nothing wrong.
    manager.calls.clear();
    KtDbDatabase lone(false, true);
    {
        KtAxDocLock lock(&lone, KtAxDocLock::kLockAndActivate);
        EXPECT_EQ(lock.lockStatus(), Tavo::eOk);
    }
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(KtAxDocLockTest, ActivatingLockRestoresTheFormerCurrentDocument)
{
    manager.current = docOf(2);
    {
        KtAxDocLock lock(&db, KtAxDocLock::kLockAndActivate);
        EXPECT_EQ(manager.current, docOf(1));
    }
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"lock doc1 20", "current doc1", "disable",
                                                       "unlock doc1", "enable", "current doc2"}));
}

TEST_F(KtAxDocLockTest, RefusedLockIsReportedAndNotUndone)
{
    manager.lockAnswer = Tavo::eLockConflict;
    {
        KtAxDocLock lock(&db, KtAxDocLock::kLockAndActivate);
        EXPECT_EQ(lock.lockStatus(), Tavo::eLockConflict);
    }
    // Neither unlocked nor activated: the document was never locked here.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"lock doc1 20"}));
}

TEST_F(KtAxDocLockTest, IdLocksTheDocumentOfItsOwnDatabase)
{
    host.setWorkingDatabase(&other);

    auto *object = new KtDbObject;
    KtDbObjectId id;
    ASSERT_EQ(db.addKtDbObject(id, object), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    {
        KtAxDocLock lock(id);
        EXPECT_EQ(lock.lockStatus(), Tavo::eOk);
    }
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"lock doc1 20", "unlock doc1"}));

    // The default lock takes the host's working database.
    manager.calls.clear();
    {
        KtAxDocLock lock;
        EXPECT_EQ(lock.lockStatus(), Tavo::eOk);
    }
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"lock doc2 20", "unlock doc2"}));
    host.setWorkingDatabase(nullptr);

    // Without internal services the database reaches no document manager.
    s_pServices = nullptr;
    manager.calls.clear();
    {
        KtAxDocLock lock(&db);
        EXPECT_EQ(lock.lockStatus(), Tavo::eOk);
    }
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(KtAxDocLockTest, MissingDatabaseOrIdIsReported)
{
    EXPECT_EQ(KtAxDocLock().lockStatus(), Tavo::eNoDatabase);
    EXPECT_EQ(KtAxDocLock(static_cast<KtDbDatabase *>(nullptr)).lockStatus(), Tavo::eNoDatabase);
    EXPECT_EQ(KtAxDocLock(KtDbObjectId()).lockStatus(), Tavo::eInvalidObjectId);

    KtAxDocLock lock(KtDbObjectId{});
    lock.initialize();
    EXPECT_EQ(lock.lockStatus(), Tavo::eOk);
    EXPECT_TRUE(manager.calls.empty());
}

} // namespace
