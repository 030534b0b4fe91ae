#include "KtDbLock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int g_contextA = 0;
int g_contextB = 0;
void *const kA = &g_contextA;
void *const kB = &g_contextB;

// Writes down every notification; vetoes lockModeChanged when asked, and may call back into the
// lock from inside it.
struct RecordingLockReactor : KtDbLockReactor
{
    void lockModeWillChange(int oldMode, int newMode, int docMode, const wchar_t *name) override
    {
        heard.push_back("will " + modes(oldMode, newMode, docMode) + narrow(name));
    }

    void lockModeChangeVetoed(const wchar_t *name) override
    {
        heard.push_back("vetoed " + narrow(name));
    }

    Tavo::ErrorStatus lockModeChanged(int oldMode, int newMode, int docMode,
                                      const wchar_t *name) override
    {
        heard.push_back("changed " + modes(oldMode, newMode, docMode) + narrow(name));
        if (vetoes)
            vetoStatus = veto();
        if (reenter)
            reentryStatus = reenter->beginLocked(KtAp::kDocLockRead, nullptr, false);
        return Tavo::eOk;
    }

    static std::string modes(int a, int b, int c)
    {
        return std::to_string(a) + ">" + std::to_string(b) + "/" + std::to_string(c) + " ";
    }

    static std::string narrow(const wchar_t *text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }

    std::vector<std::string> heard;
    bool vetoes = false;
    Tavo::ErrorStatus vetoStatus = Tavo::eOk;
    KtDbLockImp *reenter = nullptr;
    Tavo::ErrorStatus reentryStatus = Tavo::eOk;
};

class KtDbLockTest : public ::testing::Test
{
protected:
    void SetUp() override { KtDbLockImp::setCurContext(kA); }

    void TearDown() override { KtDbLockImp::setCurContext(nullptr); }

    Tavo::ErrorStatus beginIn(void *context, int mode, const wchar_t *name = nullptr,
                              bool bypass = false)
    {
        KtDbLockImp::setCurContext(context);
        return lock.beginLocked(mode, name, bypass);
    }

    KtDbLock lock;
    RecordingLockReactor reactor;
};

TEST_F(KtDbLockTest, RequestsOfAnotherContextConflictByMode)
{
    struct Case
    {
        int held, requested;
        Tavo::ErrorStatus expected;
    };

    const Case cases[] = {
            {KtAp::kDocLockRead, KtAp::kDocLockWrite, Tavo::eLockConflict},
            {KtAp::kDocLockRead, KtAp::kDocLockRead, Tavo::eOk},
            {KtAp::kDocLockWrite, KtAp::kDocLockRead, Tavo::eLockConflict},
            {KtAp::kDocLockWrite, KtAp::kDocLockWrite, Tavo::eOk},
            {KtAp::kDocLockExclusive, KtAp::kDocLockAuto, Tavo::eLockConflict},
            {KtAp::kDocLockWrite, KtAp::kDocLockExclusive, Tavo::eLockConflict},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " then " + std::to_string(c.requested));
        KtDbLock fresh;
        KtDbLockImp::setCurContext(kA);
        ASSERT_EQ(fresh.beginLocked(c.held, nullptr, false), Tavo::eOk);
        KtDbLockImp::setCurContext(kB);
        EXPECT_EQ(fresh.beginLocked(c.requested, nullptr, false), c.expected);
        // A refused request leaves B without any record.
        EXPECT_EQ(fresh.getImp()->contextCount(), c.expected == Tavo::eOk ? 2 : 1);
        EXPECT_EQ(fresh.beginLocked(c.requested, nullptr, true), Tavo::eOk);
    }
}

TEST_F(KtDbLockTest, VetoWithoutBypassRestoresTheStateAndTellsEveryReactor)
{
    RecordingLockReactor second;
    lock.addReactor(&reactor);
    lock.addReactor(&second);
    reactor.vetoes = true;

    EXPECT_EQ(lock.beginLocked(KtAp::kDocLockWrite, L"MOVE", false), Tavo::eVetoed);
    EXPECT_EQ(reactor.vetoStatus, Tavo::eOk);
    EXPECT_EQ(lock.getImp()->contextCount(), 0);
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kDocLockNotLocked);
    EXPECT_EQ(lock.docLockMode(true), KtAp::kDocLockNotLocked);
    EXPECT_EQ(lock.getImp()->lastLockedContext(), nullptr);
    EXPECT_EQ(reactor.heard,
              (std::vector<std::string>{"will 2>4/2 MOVE", "changed 2>4/2 MOVE", "vetoed MOVE"}));
    // The reactor after the vetoing one never hears of the change, only of its veto.
    EXPECT_EQ(second.heard, (std::vector<std::string>{"will 2>4/2 MOVE", "vetoed MOVE"}));

    // The lock held before the vetoed request is kept, with its highest mode.
    reactor.vetoes = false;
    ASSERT_EQ(lock.beginLocked(KtAp::kDocLockRead, nullptr, false), Tavo::eOk);
    reactor.vetoes = true;
    EXPECT_EQ(lock.beginLocked(KtAp::kDocLockExclusive, nullptr, false), Tavo::eVetoed);
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kDocLockRead);
    EXPECT_EQ(lock.docLockMode(true), KtAp::kDocLockRead);

    // With bypass the lock stays taken; a name starting with '#' cannot be vetoed at all.
    EXPECT_EQ(lock.beginLocked(KtAp::kDocLockExclusive, nullptr, true), Tavo::eVetoed);
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kDocLockExclusive);
    EXPECT_EQ(lock.beginLocked(KtAp::kDocLockWrite, L"#UNDO", false), Tavo::eOk);
    EXPECT_EQ(reactor.vetoStatus, Tavo::eNotApplicable);
}

TEST_F(KtDbLockTest, TemporaryAutomaticLockGivesWayAndBecomesProtected)
{
    lock.addReactor(&reactor);
    // A's automatic lock does not block B, and goes before B's lock is pushed.
    ASSERT_EQ(beginIn(kA, KtAp::kDocLockAuto, L"AUTO"), Tavo::eOk);
    reactor.heard.clear();
    ASSERT_EQ(beginIn(kB, KtAp::kDocLockRead, L"LIST"), Tavo::eOk);
    EXPECT_EQ(reactor.heard,
              (std::vector<std::string>{"will 2>32/2 LIST", "will 1>2/1 #AUTO",
                                        "changed 1>2/2 #AUTO", "changed 2>32/2 LIST"}));
    EXPECT_EQ(lock.getImp()->contextCount(), 1);

    // The current context's own automatic lock turns protected in place, silently.
    KtDbLock own;
    own.addReactor(&reactor);
    KtDbLockImp::setCurContext(kA);
    ASSERT_EQ(own.beginLocked(KtAp::kDocLockAuto, nullptr, false), Tavo::eOk);
    reactor.heard.clear();
    EXPECT_EQ(own.beginLocked(KtAp::kDocLockProtectedAuto, nullptr, false), Tavo::eOk);
    EXPECT_TRUE(reactor.heard.empty());
    EXPECT_EQ(own.curContextDocLockMode(false), KtAp::kDocLockProtectedAuto);

    // Ending it leaves an automatic lock that still counts as locked but cannot be ended.
    EXPECT_EQ(own.endLocked(), Tavo::eOk);
    EXPECT_TRUE(reactor.heard.empty());
    EXPECT_EQ(own.curContextDocLockMode(false), KtAp::kDocLockAuto);
    EXPECT_TRUE(own.isCurContextDocLocked());
    EXPECT_EQ(own.endLocked(), Tavo::eLockViolation);
}

TEST_F(KtDbLockTest, EndingTellsReactorsUnderAnUnvetoableName)
{
    lock.addReactor(&reactor);
    EXPECT_EQ(lock.endLocked(), Tavo::eLockViolation);
    ASSERT_EQ(beginIn(kB, KtAp::kDocLockRead), Tavo::eOk);
    ASSERT_EQ(beginIn(kA, KtAp::kDocLockRead), Tavo::eOk);
    ASSERT_EQ(lock.beginLocked(KtAp::kDocLockExclusive, L"ERASE", true), Tavo::eOk);
    EXPECT_EQ(lock.curContextDocLockMode(true), 2 | 32 | 64);
    EXPECT_TRUE(lock.isCurContextDocLocked());

    reactor.heard.clear();
    reactor.vetoes = true;
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    EXPECT_EQ(reactor.vetoStatus, Tavo::eNotApplicable);
    EXPECT_EQ(reactor.heard,
              (std::vector<std::string>{"will 64>32/32 #ERASE", "changed 64>32/32 #ERASE"}));
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kDocLockRead);
    // The highest mode is never lowered by ending a lock.
    EXPECT_EQ(lock.docLockMode(true), KtAp::kDocLockExclusive);
    EXPECT_EQ(lock.docLockMode(false), KtAp::kDocLockRead);

    // A veto of an unnamed end comes too late: the lock is gone all the same.
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kDocLockNotLocked);
    EXPECT_EQ(lock.getImp()->contextCount(), 1);
}

TEST_F(KtDbLockTest, ReactorCallingBackIntoTheLockIsRefused)
{
    lock.addReactor(&reactor);
    reactor.reenter = lock.getImp();
    EXPECT_EQ(lock.beginLocked(KtAp::kDocLockWrite, nullptr, false), Tavo::eOk);
    EXPECT_EQ(reactor.reentryStatus, Tavo::eLockChangeInProgress);
    EXPECT_EQ(lock.curContextDocLockMode(true), 2 | 4);
}

TEST_F(KtDbLockTest, HandOverMovesLocksToTheOtherContext)
{
    ASSERT_EQ(beginIn(kB, KtAp::kDocLockRead), Tavo::eOk);
    ASSERT_EQ(beginIn(kA, KtAp::kDocLockWrite, nullptr, true), Tavo::eOk);
    ASSERT_EQ(beginIn(kA, KtAp::kDocLockExclusive, nullptr, true), Tavo::eOk);

    lock.innerTransContextLock(kA, kB);
    EXPECT_EQ(lock.getImp()->contextCount(), 1);
    KtDbLockImp::setCurContext(kB);
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kDocLockExclusive);
    EXPECT_EQ(lock.curContextDocLockMode(true), 2 | 4 | 32 | 64);
    // A's locks are the newest of B's and end first.
    ASSERT_EQ(lock.endLocked(), Tavo::eOk);
    ASSERT_EQ(lock.endLocked(), Tavo::eOk);
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kDocLockRead);

    // To a context without locks the record is just relabelled.
    lock.innerTransContextLock(kB, kA);
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kDocLockNotLocked);
    KtDbLockImp::setCurContext(kA);
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kDocLockRead);
}

TEST(KtDbLockReactorTest, VetoOnlyWhileArmed)
{
    KtDbLockReactor reactor;
    EXPECT_EQ(reactor.veto(), Tavo::eNotApplicable);
    EXPECT_FALSE(reactor.isVetoed());
    reactor.activateVeto();
    EXPECT_EQ(reactor.veto(), Tavo::eOk);
    EXPECT_TRUE(reactor.isVetoed());
    EXPECT_FALSE(reactor.isVetoed());
}

} // namespace
