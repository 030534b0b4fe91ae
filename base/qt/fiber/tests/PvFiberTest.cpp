// The fiber module as its callers use it: loaded from beside the program and bound by name.
#include "PvFiberApi.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cstdint>
#include <dlfcn.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The six entry points, shared with the start procedures below.
struct Api
{
    PvConvertThreadToFiberFn convertThreadToFiber = nullptr;
    PvCreateFiberFn createFiber = nullptr;
    PvDeleteFiberFn deleteFiber = nullptr;
    PvGetCurrentFiberFn getCurrentFiber = nullptr;
    PvGetFiberDataFn getFiberData = nullptr;
    PvSwitchToFiberFn switchToFiber = nullptr;
};

// Global because start procedures are plain function pointers: a lambda passed to createFiber
// cannot capture the fixture, so it reaches the module through here.
Api g_api;
std::vector<std::string> g_log;

// Logs when a fiber's frames are unwound, which happens only when it is deleted while suspended.
struct UnwindMark
{
    std::string name;

    ~UnwindMark() { g_log.push_back("~" + name); }
};

// A fiber that logs each arrival as name + step, checks that it is the current fiber, and then
// switches to the next fiber of its script, or to the thread's fiber once the script is done.
struct ScriptedFiber
{
    std::string name;
    // Addresses of handles rather than handles, so that a script can name fibers that do not exist
    // yet; each entry is read only when its step is reached.
    std::vector<void **> script;
    void **threadFiber = nullptr;
    void *handle = nullptr;
};

// Never returns. The step counter lives on the fiber's own stack, so each resumption continues
// after the switch with the next number; deleting the fiber there destroys `mark`.
void scriptedProc(void *data)
{
    ScriptedFiber *self = static_cast<ScriptedFiber *>(data);
    UnwindMark mark{self->name};
    for (std::size_t step = 0;; ++step) {
        g_log.push_back(self->name + std::to_string(step));
        EXPECT_EQ(g_api.getCurrentFiber(), self->handle) << self->name << step;
        EXPECT_EQ(g_api.getFiberData(), self) << self->name << step;
        // Step n follows script[n]. With a script of two entries, steps 0 and 1 go to those fibers
        // and step 2 onwards goes back to the thread.
        g_api.switchToFiber(step < self->script.size() ? *self->script[step] : *self->threadFiber);
    }
}

class PvFiber : public ::testing::Test
{
protected:
    // A fresh copy of the module per test: its only state, the current fiber, starts out null.
    void SetUp() override
    {
        g_log.clear();
        m_module = dlopen((pvProgramFolder() + "/libPvFiber.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        // A fatal failure here or in `bind` makes GoogleTest skip the test body, but TearDown
        // still runs and so must cope with a null module.
        ASSERT_NE(m_module, nullptr) << dlerror();
        bind(g_api.convertThreadToFiber, "PvConvertThreadToFiber");
        bind(g_api.createFiber, "PvCreateFiber");
        bind(g_api.deleteFiber, "PvDeleteFiber");
        bind(g_api.getCurrentFiber, "PvGetCurrentFiber");
        bind(g_api.getFiberData, "PvGetFiberData");
        bind(g_api.switchToFiber, "PvSwitchToFiber");
    }

    void TearDown() override
    {
        // Cleared before the module goes, so that no pointer into unloaded code outlives the test.
        g_api = Api();
        if (!m_module)
            return;
        dlclose(m_module);
        // RTLD_NOLOAD never loads anything: it gives a handle only when the library is still
        // resident, so null shows that dlclose really unloaded it.
        void *still =
                dlopen((pvProgramFolder() + "/libPvFiber.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr) << "the module stays loaded, so the next test inherits its state";
        if (still)
            dlclose(still);
    }

    // Returns void because the ASSERT macros need it; a failed assertion leaves only this
    // function, and SetUp goes on to bind the remaining names.
    template <typename Fn> void bind(Fn &fn, const char *name)
    {
        fn = reinterpret_cast<Fn>(dlsym(m_module, name));
        ASSERT_NE(fn, nullptr) << name;
    }

    void *m_module = nullptr;
};

TEST_F(PvFiber, ExportsOnlyThePrefixedNames)
{
    for (const char *name :
         {"ConvertThreadToFiber", "CreateFiber", "DeleteFiber", "GetCurrentFiber", "GetFiberData",
          "SwitchToFiber", "g_PvFiberInstance", "fiberStartRoutine_w"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dlsym(m_module, name), nullptr);
    }
}

TEST_F(PvFiber, NothingRunsBeforeTheThreadIsConverted)
{
    EXPECT_EQ(g_api.getCurrentFiber(), nullptr);
    EXPECT_EQ(g_api.getFiberData(), nullptr);

    bool ran = false;
    void *fiber = g_api.createFiber(
            0, [](void *ran) { *static_cast<bool *>(ran) = true; }, &ran);
    ASSERT_NE(fiber, nullptr);
    g_api.switchToFiber(fiber); // there is no thread fiber to come back to
    g_api.switchToFiber(nullptr);
    g_api.deleteFiber(nullptr);
    EXPECT_FALSE(ran);
    EXPECT_EQ(g_api.getCurrentFiber(), nullptr);
    g_api.deleteFiber(fiber); // never started: nothing to unwind, the procedure does not run
    EXPECT_FALSE(ran);
}

TEST_F(PvFiber, EveryConversionMakesANewCurrentHandle)
{
    int first = 1, second = 2;
    void *a = g_api.convertThreadToFiber(&first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(g_api.getCurrentFiber(), a);
    EXPECT_EQ(g_api.getFiberData(), &first);

    void *b = g_api.convertThreadToFiber(&second);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(g_api.getCurrentFiber(), b);
    EXPECT_EQ(g_api.getFiberData(), &second);

    g_api.switchToFiber(b); // to itself: returns at once
    g_api.switchToFiber(a); // between two thread fibers: nothing to switch
    EXPECT_EQ(g_api.getCurrentFiber(), b);

    g_api.deleteFiber(a);
    EXPECT_EQ(g_api.getCurrentFiber(), b);
    // Deleting the current handle must not leave `current` pointing at freed memory.
    g_api.deleteFiber(b);
    EXPECT_EQ(g_api.getCurrentFiber(), nullptr);
    EXPECT_EQ(g_api.getFiberData(), nullptr);
}

TEST_F(PvFiber, ThreadAndFiberSwitchBackAndForth)
{
    int threadData = 0;
    void *thread = g_api.convertThreadToFiber(&threadData);
    ScriptedFiber a{"A", {}, &thread};
    a.handle = g_api.createFiber(0, scriptedProc, &a);
    ASSERT_NE(a.handle, nullptr);
    EXPECT_TRUE(g_log.empty()) << "creating a fiber must not start it";

    // The script is empty, so each switch logs one step and comes straight back; the checks then
    // show that the thread's handle and data are current again after every return.
    for (const char *expected : {"A0", "A1", "A2"}) {
        g_api.switchToFiber(a.handle);
        EXPECT_EQ(g_log.back(), expected);
        EXPECT_EQ(g_api.getCurrentFiber(), thread);
        EXPECT_EQ(g_api.getFiberData(), &threadData);
    }
    // A is suspended inside its switch, so its frames are unwound now and "~A" is logged before
    // the thread's handle goes.
    g_api.deleteFiber(a.handle);
    g_api.deleteFiber(thread);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A0", "A1", "A2", "~A"}));
}

TEST_F(PvFiber, FibersTransferToEachOtherAndResumeAfterTheirSwitch)
{
    void *thread = g_api.convertThreadToFiber(nullptr);
    ScriptedFiber a{"A", {}, &thread}, b{"B", {}, &thread}, c{"C", {}, &thread};
    // The scripts hold addresses of handles that the loop below fills in, so all three must be set
    // before the first switch.
    a.script = {&b.handle, &thread};
    b.script = {&c.handle, &thread};
    c.script = {&a.handle, &b.handle};
    for (ScriptedFiber *f : {&a, &b, &c}) {
        f->handle = g_api.createFiber(0, scriptedProc, f);
        ASSERT_NE(f->handle, nullptr);
    }

    // A0 goes to B, B0 to C, and C0 back to A, which resumes as A1 and returns to the thread; B
    // and C stay suspended inside their switches.
    g_api.switchToFiber(a.handle);
    g_log.push_back("T");
    EXPECT_EQ(g_api.getCurrentFiber(), thread);
    // C resumes as C1 and goes to B, which resumes as B1 and returns to the thread. No name gets a
    // second step 0, which shows that fibers resume rather than restart.
    g_api.switchToFiber(c.handle);
    g_log.push_back("T");
    EXPECT_EQ(g_api.getCurrentFiber(), thread);

    for (ScriptedFiber *f : {&a, &b, &c})
        g_api.deleteFiber(f->handle);
    g_api.deleteFiber(thread);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A0", "B0", "C0", "A1", "T", "C1", "B1", "T", "~A",
                                               "~B", "~C"}));
}

// Shared between the test and the deleting fiber's procedure, which reads `self` and `victim` when
// it runs, so both are set before the first switch.
struct DeletingFiber
{
    void *thread = nullptr;
    void *self = nullptr;
    void *victim = nullptr;
};

TEST_F(PvFiber, AFiberDeletesAnotherButNotItself)
{
    DeletingFiber ctx;
    ctx.thread = g_api.convertThreadToFiber(nullptr);
    ScriptedFiber victim{"V", {}, &ctx.thread};
    victim.handle = g_api.createFiber(0, scriptedProc, &victim);
    ctx.victim = victim.handle;
    ctx.self = g_api.createFiber(
            0,
            [](void *data) {
                DeletingFiber *ctx = static_cast<DeletingFiber *>(data);
                g_api.switchToFiber(ctx->victim); // V starts and switches back to the thread
                g_log.push_back("D resumed");
                g_api.deleteFiber(ctx->victim); // unwound on its stack, then back here
                g_log.push_back("D deleted V");
                g_api.deleteFiber(ctx->self); // its own stack is in use: ignored
                EXPECT_EQ(g_api.getCurrentFiber(), ctx->self);
                for (;;)
                    g_api.switchToFiber(ctx->thread);
            },
            &ctx);
    ASSERT_NE(ctx.self, nullptr);

    // V switches to the thread and not to D, so this returns with D still suspended at its first
    // switch.
    g_api.switchToFiber(ctx.self); // D -> V -> thread
    g_api.switchToFiber(ctx.self); // D resumes, deletes V, returns here
    g_api.deleteFiber(ctx.self);
    g_api.deleteFiber(ctx.thread);
    // D has no UnwindMark, so its own deletion leaves no entry; "~V" lies between D's two entries
    // because the unwinding is finished before deleteFiber returns.
    EXPECT_EQ(g_log, (std::vector<std::string>{"V0", "D resumed", "~V", "D deleted V"}));
}

TEST_F(PvFiber, ReturningStartProcedureHandsBackToTheThread)
{
    int calls = 0;
    const PvFiberStartRoutine returning = [](void *calls) { ++*static_cast<int *>(calls); };
    for (PvFiberStartRoutine proc : {returning, PvFiberStartRoutine(nullptr)}) {
        SCOPED_TRACE(proc ? "returning procedure" : "no procedure");
        calls = 0;
        void *thread = g_api.convertThreadToFiber(nullptr);
        void *fiber = g_api.createFiber(0, proc, &calls);
        ASSERT_NE(fiber, nullptr);
        g_api.switchToFiber(fiber);
        EXPECT_EQ(g_api.getCurrentFiber(), thread);
        g_api.switchToFiber(fiber); // finished: nothing left to run
        EXPECT_EQ(g_api.getCurrentFiber(), thread);
        // Still 1 after two switches: the finished fiber was not started again.
        EXPECT_EQ(calls, proc ? 1 : 0);
        g_api.deleteFiber(fiber);
        g_api.deleteFiber(thread);
    }
}

struct StackUser
{
    void *thread = nullptr;
    std::size_t sum = 0;
};

TEST_F(PvFiber, EveryFiberGetsOneMiBStackWhateverItAsks)
{
    StackUser ctx;
    ctx.thread = g_api.convertThreadToFiber(nullptr);
    // The last value could never be allocated, so a non-null handle shows that the request is not
    // used.
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(SIZE_MAX)}) {
        SCOPED_TRACE(size);
        ctx.sum = 0;
        void *fiber = g_api.createFiber(
                size,
                [](void *data) {
                    StackUser *ctx = static_cast<StackUser *>(data);
                    // Every fiber has at least 1 MiB of stack, whatever it asked for; a huge
                    // request allocates nothing.
                    volatile unsigned char block[768 * 1024];
                    // Volatile accesses cannot be optimised away, so every byte of the block is
                    // really written and read back, which needs 768 KiB of usable stack.
                    for (std::size_t i = 0; i < sizeof block; ++i)
                        block[i] = static_cast<unsigned char>(i);
                    for (std::size_t i = 0; i < sizeof block; ++i)
                        ctx->sum += block[i];
                    for (;;)
                        g_api.switchToFiber(ctx->thread);
                },
                &ctx);
        ASSERT_NE(fiber, nullptr);
        g_api.switchToFiber(fiber);
        // The bytes repeat 0 to 255: 786432 / 256 = 3072 runs of 32640 each, 100270080 in total. A
        // wrong sum means that stack memory was lost or overwritten.
        EXPECT_EQ(ctx.sum, 768u * 1024 / 256 * (255 * 256 / 2));
        g_api.deleteFiber(fiber);
    }
    g_api.deleteFiber(ctx.thread);
}

struct FloatingPointUser
{
    void *thread = nullptr;
    std::vector<int> seen;
};

TEST_F(PvFiber, EachFiberKeepsItsRoundingMode)
{
    FloatingPointUser ctx;
    ctx.thread = g_api.convertThreadToFiber(nullptr);
    void *fiber = g_api.createFiber(
            0,
            [](void *data) {
                FloatingPointUser *ctx = static_cast<FloatingPointUser *>(data);
                // Set on the fiber and left in place across the switch, so that the thread would
                // notice it if the mode were shared.
                std::fesetround(FE_UPWARD);
                g_api.switchToFiber(ctx->thread);
                ctx->seen.push_back(std::fegetround());
                std::fesetround(FE_TONEAREST);
                for (;;)
                    g_api.switchToFiber(ctx->thread);
            },
            &ctx);
    ASSERT_NE(fiber, nullptr);
    g_api.switchToFiber(fiber);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    // A third mode, different from the fiber's, so that resuming must bring back FE_UPWARD rather
    // than keep what the thread has set.
    std::fesetround(FE_DOWNWARD);
    g_api.switchToFiber(fiber);
    EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
    // The rounding mode belongs to the thread and outlives the test, so it is put back before
    // later tests run.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(ctx.seen, std::vector<int>{FE_UPWARD});
    g_api.deleteFiber(fiber);
    g_api.deleteFiber(ctx.thread);
}

TEST_F(PvFiber, ExceptionsThrownAndCaughtOnAFiberStack)
{
    // The sanitizer must know which stack a throw happens on, or it clears the wrong range.
    void *thread = g_api.convertThreadToFiber(nullptr);
    void *fiber = g_api.createFiber(
            0,
            [](void *thread) {
                // `round` survives the switch on the fiber's stack, so the second visit throws
                // "round 1".
                for (int round = 0;; ++round) {
                    try {
                        throw std::runtime_error("round " + std::to_string(round));
                    } catch (const std::runtime_error &e) {
                        g_log.push_back(e.what());
                    }
                    // Reached after the handler has ended, so no exception is in flight while
                    // control leaves this stack.
                    g_api.switchToFiber(thread);
                }
            },
            thread);
    ASSERT_NE(fiber, nullptr);
    g_api.switchToFiber(fiber);
    g_api.switchToFiber(fiber);
    g_api.deleteFiber(fiber);
    g_api.deleteFiber(thread);
    EXPECT_EQ(g_log, (std::vector<std::string>{"round 0", "round 1"}));
}

} // namespace
