// Script files typed into a document: words and Enters, comment lines, line ends of either
// system, byte-order marks, pausing and resuming, handing a script over when its document
// closes, the function interface's queries, the seeds of the reader's fuzz harness, and a script
// that draws into a new drawing through the command loop.
#include "TavoScriptInput.h"

#include "ITavoCoreUserIO.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtEdFlatFunctions.h"
#include "KtString.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "PvTestFiberDocument.h"
#include "PvTypedInputRecorder.h"
#include "TavoAcquireInput.h"
#include "TavoCommandStore.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoFDEUserInteraction.h"
#include "TavoGraphics.h"
#include "TavoRuntimeContext.h"
#include "TavoScriptFuzzDriver.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utime.h>
#include <vector>

namespace {

using Pieces = std::vector<std::wstring>;

// The content goes out byte for byte: binary mode keeps CR, LF and zero bytes as the test spelled
// them, and truncation lets a test write the same file name again with shorter content.
void writeScript(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Every line feed of text as CR LF.
std::string withCrLf(const std::string &text)
{
    // A CR goes in before each LF without a look at what precedes it, so "A\nB" becomes "A\r\nB",
    // while text that already has CR LF would end up with two CRs.
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The script files of a test live in a folder of its own, which the host looks names up in.
class TavoScriptInputTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        PvTempDirTest::SetUp();
        pvScriptStartFiles();
        host.folder = wdir();
        // The host is a member and dies with the fixture, so the services in force before are kept
        // and put back in TearDown; otherwise the global pointer would outlive its object.
        saved = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override
    {
        (void)ktdbSetHostApplicationServices(saved);
        // The application's script descriptor is shared by the whole process. A script handed over
        // in one test would still be waiting there in the next if it were not reset.
        TavoScriptInput::appScriptDesc().reset();
    }

    TavoScriptInput *script() { return ui.scriptInput(); }

    // Writes the file first, then opens it by its bare name, which the host completes with the
    // test folder. The name is widened character by character, so it must be plain ASCII. The
    // answer is that of the open action, false when nothing was started.
    bool start(const std::string &name, const std::string &content)
    {
        writeScript(path(name), content);
        script()->scriptDesc()->setOpenByName(std::wstring(name.begin(), name.end()).c_str());
        return script()->doAction(TavoScriptInput::kOpenByName);
    }

    // One turn of the script; what it queued.
    Pieces turn()
    {
        // A new context for each turn makes hasQueued() speak of this turn alone. The recorder
        // lives on between turns: take() hands out the pieces typed since the last call, while
        // io.kinds keeps growing until a test clears it.
        TavoMiscInteractionContext context(nullptr, &io, &ui, nullptr);
        ui.miscInteraction(TavoFDEUserInteraction::kScriptInteraction)->doCoreInput(context);
        queued = context.hasQueued();
        return io.take();
    }

    // Collects the pieces of the remaining turns until the script stops working. The limit of 200
    // turns makes a script that never ends show up as a failed comparison instead of a hanging
    // test; a script that is paused or closed gives an empty list at once.
    Pieces drain()
    {
        Pieces all;
        for (int i = 0; i < 200 && script()->scriptWorking(); ++i) {
            const Pieces pieces = turn();
            all.insert(all.end(), pieces.begin(), pieces.end());
        }
        return all;
    }

    PvScriptTestHost host;
    KtDbHostApplicationServices *saved = nullptr;
    // Declared before ui, so the recorder is destroyed after the interaction that types into it.
    PvTypedInputRecorder io;
    TavoFDEUserInteraction ui{nullptr};
    // Whether the last turn() queued anything; each turn overwrites it.
    bool queued = false;
};

TEST_F(TavoScriptInputTest, WordsAreTypedAndSpacesAndLineEndsAreEnter)
{
    // Covers the special spots in one text: the line starting with a semicolon vanishes together
    // with its line end, the semicolon inside "1,1;x" stays part of the word, the blank line gives
    // a second Enter in a row, and END has no Enter because the file stops right after it.
    const std::string text = "ZOOM E\n;LINE 9,9\nLINE 1,1;x\n\nEND";
    const Pieces typed = {L"ZOOM", L"<13>",  L"E",    L"<13>", L"LINE",
                          L"<13>", L"1,1;x", L"<13>", L"<13>", L"END"};

    struct Case
    {
        const char *name;
        std::string content;
    };

    const Case cases[] = {
            {"line feeds", text},
            {"carriage return and line feed", withCrLf(text)},
            {"lone carriage returns", "ZOOM E\r;LINE 9,9\rLINE 1,1;x\r\rEND"},
    };
    // The three files share one name and one script input, so each round also shows that a
    // finished script leaves the input ready for another open.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(start("a.scr", c.content));
        EXPECT_TRUE(script()->scriptWorking());
        EXPECT_EQ(turn(), (Pieces{L"ZOOM", L"<13>"}));
        EXPECT_TRUE(queued);
        // The first turn already took ZOOM and its Enter, the first two expected pieces, so the
        // rest is compared from the third on.
        EXPECT_EQ(drain(), Pieces(typed.begin() + 2, typed.end()));
        // Nothing left closes the script.
        EXPECT_FALSE(script()->scriptWorking());
        EXPECT_FALSE(script()->scriptDesc()->isFileOpen());
        for (int kind : io.kinds)
            EXPECT_EQ(kind, TavoCoreUIO::kScriptText);
        io.kinds.clear();
    }
}

TEST_F(TavoScriptInputTest, ByteOrderMarkSwitchesOffEscapes)
{
    // Without a mark the escape is decoded, U+0042 being the letter B, which gives ABC. With the
    // UTF-8 mark in front the same characters are typed literally.
    ASSERT_TRUE(start("plain.scr", "A\\U+0042C"));
    EXPECT_EQ(drain(), (Pieces{L"ABC"}));
    // The literal is split after the mark because a hex escape takes in all hex digits that
    // follow: written in one piece, the A would become part of \xBF.
    ASSERT_TRUE(start("marked.scr", "\xEF\xBB\xBF"
                                    "A\\U+0042C \xC3\xA9"));
    EXPECT_EQ(drain(), (Pieces{L"A\\U+0042C", L"<13>", L"\u00e9"}));
    // UTF-16 text with its mark.
    ASSERT_TRUE(start("wide.scr", std::string("\xFF\xFEZ\0 \0E\0\n\0", 10)));
    // The length of 10 is passed to the string because the text has a zero byte after each
    // character, and the constructor without a length would stop at the first one. The bytes are
    // the little-endian mark and four units: Z, space, E and line feed.
    EXPECT_EQ(drain(), (Pieces{L"Z", L"<13>", L"E", L"<13>"}));
}

// A failed open must leave no trace: neither the requested name nor a script file name stays in
// the descriptor, and a turn afterwards types nothing.
TEST_F(TavoScriptInputTest, MissingFileStartsNothing)
{
    script()->scriptDesc()->setOpenByName(L"missing.scr");
    EXPECT_FALSE(script()->doAction(TavoScriptInput::kOpenByName));
    EXPECT_FALSE(script()->scriptWorking());
    EXPECT_TRUE(script()->scriptDesc()->openByName().empty());
    EXPECT_TRUE(script()->scriptDesc()->scriptFileName().empty());
    EXPECT_EQ(turn(), Pieces{});

    // The user is told which script file was not found, by its script file name.
    struct Case
    {
        const wchar_t *name;
        const wchar_t *shown;
    };

    // A name without an extension gets .scr in the message, while one that has it keeps its own
    // spelling, capitals included.
    const Case cases[] = {
            {L"missing.scr", L"\"\"missing.scr\"\"No file found."},
            {L"setup", L"\"\"setup.scr\"\"No file found."},
            {L"UPPER.SCR", L"\"\"UPPER.SCR\"\"No file found."},
    };
    for (const Case &c : cases) {
        host.printed.clear();
        script()->scriptDesc()->setOpenByName(c.name);
        EXPECT_FALSE(script()->doAction(TavoScriptInput::kOpenByName));
        EXPECT_NE(host.printed.find(c.shown), std::wstring::npos) << host.printed;
    }
    // A script that opens says nothing.
    host.printed.clear();
    ASSERT_TRUE(start("found.scr", "A"));
    EXPECT_TRUE(host.printed.empty());
    // Codes without an action, and the open action nothing starts, answer false.
    EXPECT_FALSE(script()->doAction(TavoScriptInput::kOpen));
    EXPECT_FALSE(script()->doAction(42));
    EXPECT_FALSE(script()->doAction(TavoScriptInput::kDropOpen)) << "the shell drops no script";
}

TEST_F(TavoScriptInputTest, WordTheInputObjectCannotTakeEndsTheScript)
{
    // The 3000-character word stands between two short ones to show where the script ends: A is
    // typed as usual, the long word stops everything, and B is never reached.
    ASSERT_TRUE(start("long.scr", "A " + std::string(3000, 'x') + " B"));
    EXPECT_EQ(turn(), (Pieces{L"A", L"<13>"}));
    // Nothing of the word is typed, not even its Enter: a part of it would be another word.
    EXPECT_EQ(turn(), Pieces{});
    EXPECT_FALSE(queued);
    EXPECT_FALSE(script()->scriptWorking());
    EXPECT_FALSE(script()->scriptDesc()->isFileOpen());
}

TEST_F(TavoScriptInputTest, PauseClosesTheFileAndResumeGoesOnWhereItStopped)
{
    ASSERT_TRUE(start("p.scr", "A B C"));
    EXPECT_EQ(turn(), (Pieces{L"A", L"<13>"}));

    // A cancel reaching the script pauses it; the file is closed meanwhile.
    TavoMiscInteractionContext context(nullptr, &io, &ui, nullptr);
    // The cancel goes in through the user interaction, not through the script input itself, so
    // this also checks that the interaction passes it on.
    ui.doCancel(nullptr);
    EXPECT_FALSE(script()->scriptWorking());
    EXPECT_TRUE(script()->scriptDesc()->hasFlag(TavoScriptDesc::kPausedClosed));
    EXPECT_FALSE(script()->scriptDesc()->isFileOpen());
    EXPECT_EQ(turn(), Pieces{});
    EXPECT_TRUE(script()->doAction(TavoScriptInput::kResume));
    EXPECT_EQ(turn(), (Pieces{L"B", L"<13>"}));

    // A cancel requested of the input object pauses it during its turn.
    io.cancelRequested = true;
    // The turn that meets the cancel must not use up a word: C is still unread, and the drain
    // after resuming types it.
    EXPECT_EQ(turn(), Pieces{});
    EXPECT_FALSE(script()->scriptWorking());
    io.cancelRequested = false;
    ASSERT_TRUE(script()->doAction(TavoScriptInput::kResume));
    EXPECT_EQ(drain(), (Pieces{L"C"}));

    // Rewinding reads from the start again.
    EXPECT_TRUE(script()->doAction(TavoScriptInput::kToRecordIndicator));
    // The drain had run the script to its end. The rewind therefore also has to set it working
    // again, as this turn reads A with no new open action in between.
    EXPECT_EQ(turn(), (Pieces{L"A", L"<13>"}));
}

TEST_F(TavoScriptInputTest, FileChangedBetweenPauseAndResumeClosesTheScript)
{
    ASSERT_TRUE(start("c.scr", "A B C"));
    EXPECT_EQ(turn(), (Pieces{L"A", L"<13>"}));
    ASSERT_TRUE(script()->doAction(TavoScriptInput::kPause));
    // The new content is as long as the old, five bytes, so the file size alone cannot reveal the
    // change.
    writeScript(path("c.scr"), "X Y Z");
    // A fixed time far in the past makes the modification time differ for certain. Without it both
    // writes could fall into the same clock tick and the file would look unchanged.
    struct utimbuf times = {1000000000, 1000000000};
    ASSERT_EQ(::utime(path("c.scr").c_str(), &times), 0);

    EXPECT_FALSE(script()->doAction(TavoScriptInput::kResume));
    // Compared for equality, not tested for one bit: no pause or block flag may be left beside the
    // stopped one.
    EXPECT_EQ(script()->scriptDesc()->flags(), TavoScriptDesc::kStopped);
    EXPECT_FALSE(script()->scriptDesc()->isFileOpen());
    EXPECT_EQ(turn(), Pieces{});

    // A file that is gone cannot resume either.
    ASSERT_TRUE(start("gone.scr", "A B"));
    ASSERT_TRUE(script()->doAction(TavoScriptInput::kPause));
    std::filesystem::remove(path("gone.scr"));
    EXPECT_FALSE(script()->doAction(TavoScriptInput::kResume));
    EXPECT_FALSE(script()->scriptWorking());
}

TEST_F(TavoScriptInputTest, BlockingStopsAWorkingScriptUntilUnblocked)
{
    ASSERT_TRUE(start("b.scr", "A B"));
    EXPECT_TRUE(script()->doAction(TavoScriptInput::kBlock));
    EXPECT_FALSE(script()->scriptWorking());
    // A turn on a blocked script reads nothing, which is why the first turn after unblocking still
    // delivers A.
    EXPECT_EQ(turn(), Pieces{});
    EXPECT_TRUE(script()->doAction(TavoScriptInput::kUnblock));
    EXPECT_EQ(turn(), (Pieces{L"A", L"<13>"}));
    // A stopped script is not blocked, so unblocking does not start it.
    ASSERT_TRUE(script()->doAction(TavoScriptInput::kClose));
    // Both actions answer true on a closed script too, so their answer does not tell whether a
    // script is working; scriptWorking() does.
    EXPECT_TRUE(script()->doAction(TavoScriptInput::kBlock));
    EXPECT_TRUE(script()->doAction(TavoScriptInput::kUnblock));
    EXPECT_FALSE(script()->scriptWorking());
}

// A shell whose main window keeps what is posted to it.
class PvPostingShell : public PvTestAppShell
{
public:
    // Answers true as for a delivered message but dispatches nothing. The test can then check the
    // arguments and play the application's next step itself.
    bool PostMainWndMessage(unsigned int message, std::uintptr_t wParam,
                            std::intptr_t lParam) override
    {
        posts.push_back({message, wParam, lParam});
        return true;
    }

    struct Post
    {
        unsigned int message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };

    std::vector<Post> posts;
};

TEST_F(TavoScriptInputTest, ClosingDocumentHandsAFinalOpenOrNewToTheApplication)
{
    struct Case
    {
        const char *name;
        const char *script;
        std::uintptr_t command; // 0: nothing handed over
    };

    // A handover needs the word to be the last thing in the file. "OPEN" qualifies, but "OPEN\n"
    // does not, since its line feed still follows the word.
    const Case cases[] = {
            {"OPEN at the very end", "OPEN", 57601},
            {"new in any case", "new", 57600},
            {"OPEN with its line feed", "OPEN\n", 0},
            {"another word", "LINE", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvPostingShell shell;
        EXPECT_FALSE(ktedScriptRunning()) << "no document";
        shell.addDocument();
        TavoScriptInput *closing = tavoGetActiveScriptInput();
        ASSERT_NE(closing, nullptr);
        writeScript(path("h.scr"), c.script);
        closing->scriptDesc()->setOpenByName(L"h.scr");
        // No turn is run after the open, so the word is still unread when the document closes.
        ASSERT_TRUE(closing->doAction(TavoScriptInput::kOpenByName));
        EXPECT_TRUE(ktedScriptRunning());
        EXPECT_FALSE(ktedScriptAppRunning());

        // Clearing the list closes the document, which is the moment a script can be handed over.
        // The pointer closing must not be used from here on.
        shell.docTemplate.docs.clear();
        if (c.command == 0) {
            EXPECT_TRUE(shell.posts.empty());
            EXPECT_FALSE(TavoScriptInput::appScriptDesc().scriptWorking());
            continue;
        }
        ASSERT_EQ(shell.posts.size(), 1u);
        EXPECT_EQ(shell.posts[0].message, 273u);
        EXPECT_EQ(shell.posts[0].wParam, c.command);
        EXPECT_EQ(shell.posts[0].lParam, 0);

        // The next document sees the application's script and takes it over.
        shell.addDocument();
        TavoScriptInput *next = tavoGetActiveScriptInput();
        // Between the two documents the script belongs to the application: the new document
        // reports none running until kSpecStart moves it over, after which the two answers swap.
        EXPECT_FALSE(ktedScriptRunning());
        EXPECT_TRUE(ktedScriptAppRunning());
        EXPECT_TRUE(TavoScriptInput::appScriptOpenNew());
        EXPECT_TRUE(next->doAction(TavoScriptInput::kSpecStart));
        EXPECT_TRUE(ktedScriptRunning());
        EXPECT_FALSE(ktedScriptAppRunning());
        EXPECT_EQ(next->scriptDesc()->scriptFileName(), L"h.scr");
        // The mark of the handover must not travel along with the script, or the new document's
        // descriptor would still count as handed over.
        EXPECT_FALSE(next->scriptDesc()->hasFlag(TavoScriptDesc::kHandedToApp));
        EXPECT_EQ(tavoScriptInputFromInterface(tavoGetActiveScriptInputInterface()), next);
        (void)next->doAction(TavoScriptInput::kClose);
    }
}

// The driver returns 0 on each of its paths, even when it cannot create its temporary file. A
// broken reader rule shows as an abort of the whole test program, not as a failed comparison.
TEST(TavoScriptFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(fs::path(PV_SCRIPT_TESTDATA_DIR) / "script")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(tavoScriptFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // An empty seed folder would run the loop zero times and pass; the minimum count rules that
    // out.
    EXPECT_GE(seeds, 3);
}

// ---- A script drawing through the command loop ----

// A command whose body runs on the document fiber.
class PvScriptCommandFactory : public ITavoCommandFactory
{
public:
    // The name is copied into the factory, so the pointers that globalName() and localName()
    // return stay valid as long as the factory lives.
    PvScriptCommandFactory(const wchar_t *name, std::function<void()> body)
        : m_name(name), m_body(std::move(body))
    {}

    // Each command points back to its factory to reach the body, so the factory must outlive the
    // commands it creates; release() deletes them.
    ITavoBuildInCommand *create() override { return new Command(this); }

    void release(ITavoBuildInCommand *command) override { delete command; }

    unsigned int flags() const override { return 0; }

    void addFlags(unsigned int, bool) override {}

    const wchar_t *module() const override { return L"MORVA.exe"; }

    const wchar_t *globalName() const override { return m_name.c_str(); }

    const wchar_t *localName() const override { return m_name.c_str(); }

    const wchar_t *description() const override { return L"A drawing command of the test"; }

private:
    class Command : public ITavoBuildInCommand
    {
    public:
        explicit Command(PvScriptCommandFactory *factory) : m_factory(factory) {}

        int execute(ITavoBuildInCommandContext *) override
        {
            m_factory->m_body();
            // The body returns nothing, so the result is the same whether it drew something or
            // left early on an empty answer.
            return 5100;
        }

    private:
        PvScriptCommandFactory *m_factory;
    };

    std::wstring m_name;
    std::function<void()> m_body;
};

// Graphics over an identity viewport: typed points are world points.
class PvScriptGraphics : public TavoGraphics
{
public:
    TavoViewport *activeTavoViewport() const override
    {
        // The accessor is const but must hand out a changeable viewport. The cast is well defined
        // because the fixture holds its graphics as a non-const object.
        return const_cast<TavoViewport *>(&m_viewport);
    }

    TavoViewport *viewportOfView(const KtGsView *) const override { return activeTavoViewport(); }

private:
    TavoViewport m_viewport;
};

class TavoScriptDrawingTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        PvTempDirTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so later code may rely on
        // these conditions and on the pointers checked below. TearDown still runs in that case.
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(module.loaded());
        ASSERT_TRUE(shell.fibers);
        pvScriptStartFiles();
        host.folder = wdir();
        saved = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        // Starts from an empty command store, so that a LINE or CIRCLE left by another test cannot
        // conflict with the two registered below.
        TavoCommandStoreImpl::DestroyInstance();
        store = TavoCommandStoreImpl::InitialInstance()->openForRegist();
        ASSERT_NE(store, nullptr);

        doc = pvTestAddDrawingDocument(shell, &module, &graphics, &db);
        context = doc->GetTavoDocContext();
        runtime = context->tavoRuntimeContext();
        ASSERT_NE(runtime, nullptr);
        pvTestSetFiberHooks(runtime);

        // LINE asks for points until an empty answer; CIRCLE for a centre and a radius.
        add(L"LINE", [this] {
            TavoAcquireInput *in = context->acquireInput();
            double from[3] = {};
            double to[3] = {};
            if (in->getPoint(from) != Tavo::RTNORMAL)
                return;
            while (in->getPoint(to) == Tavo::RTNORMAL) {
                append(new KtDbLine(KtGePoint3d(from[0], from[1], from[2]),
                                    KtGePoint3d(to[0], to[1], to[2])));
                // The end of this segment is the start of the next, so a chain of points gives
                // connected lines.
                std::copy(to, to + 3, from);
            }
        });
        add(L"CIRCLE", [this] {
            TavoAcquireInput *in = context->acquireInput();
            double center[3] = {};
            double radius = 0.0;
            // The radius is asked for only once a centre has been given; an empty answer to either
            // draws nothing.
            if (in->getPoint(center) != Tavo::RTNORMAL || in->getDistance(radius) != Tavo::RTNORMAL)
                return;
            append(new KtDbCircle(KtGePoint3d(center[0], center[1], center[2]),
                                  KtGeVector3d(0.0, 0.0, 1.0), radius));
        });
    }

    void TearDown() override
    {
        // The documents go first, while the command store, the host and the database that their
        // fibers may use are still there.
        pvTestCloseFiberDocuments(shell);
        TavoCommandStoreImpl::DestroyInstance();
        (void)ktdbSetHostApplicationServices(saved);
    }

    void add(const wchar_t *name, std::function<void()> body)
    {
        // The store receives a bare pointer and the vector keeps the ownership. When the vector
        // grows only the smart pointers move, so the registered addresses stay good.
        factories.push_back(std::make_unique<PvScriptCommandFactory>(name, std::move(body)));
        EXPECT_EQ(store->registCommand(factories.back().get(), TavoCmd::CmdRegConflictManner(0)),
                  TavoCmd::kCmdRegistered);
    }

    // Takes over a newly created entity. Once appended it belongs to the database and is only
    // closed, not deleted. The space is closed as well, since modelSpace() could not open it for
    // reading while it is still open for writing.
    void append(KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, db.currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
        KtDbBlockTableRecord *space = KtDbBlockTableRecord::cast(object);
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->appendKtDbEntity(entity), Tavo::eOk);
        EXPECT_EQ(space->close(), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }

    // Runs a script of content in the new drawing; model space then holds exactly what it drew.
    void draw(const std::string &content)
    {
        writeScript(path("draw.scr"), content);
        // The fiber runs until the loop first waits; a new drawing runs nothing by itself.
        ASSERT_NO_FATAL_FAILURE(pvTestStartFiber(runtime));
        // Checked before the script starts, so that whatever is found at the end can only come
        // from the script.
        EXPECT_TRUE(modelSpace().empty());

        TavoScriptInput *script = context->scriptInput();
        script->scriptDesc()->setOpenByName(L"draw.scr");
        ASSERT_TRUE(script->doAction(TavoScriptInput::kOpenByName));
        ASSERT_TRUE(context->hasUnhandledInput()) << "the reader is woken for the script";
        // Control passes to the document fiber here and returns when the command loop waits for
        // input again. The whole script runs inside this one call, which the checks after it
        // depend on.
        runtime->switchBackFromAppContext();
        ASSERT_TRUE(IsInApplicationContext());

        EXPECT_FALSE(script->scriptWorking()) << "the script ran to its end";
        EXPECT_EQ(modelSpace(), (std::vector<std::wstring>{L"LINE 0,0 10,0", L"CIRCLE 5,5 2"}));
    }

    // What model space holds, one text per entity.
    std::vector<std::wstring> modelSpace()
    {
        std::vector<std::wstring> found;
        KtDbObject *object = nullptr;
        // An unreadable space gives the same empty list as an empty one. The final comparison in
        // draw() would still fail then, as it expects two entities.
        if (ktdbOpenKtDbObject(object, db.currentSpaceId(), KtDb::kForRead) != Tavo::eOk)
            return found;
        KtDbBlockTableRecord *space = KtDbBlockTableRecord::cast(object);
        KtDbBlockTableRecordIterator *it = nullptr;
        if (space && space->newIterator(it) == Tavo::eOk && it) {
            for (it->start(); !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                if (KtDbLine *line = KtDbLine::cast(entity)) {
                    const KtGePoint3d a = line->startPoint();
                    const KtGePoint3d b = line->endPoint();
                    found.push_back(L"LINE " + std::to_wstring(int(a.x)) + L","
                                    + std::to_wstring(int(a.y)) + L" " + std::to_wstring(int(b.x))
                                    + L"," + std::to_wstring(int(b.y)));
                } else if (KtDbCircle *circle = KtDbCircle::cast(entity)) {
                    const KtGePoint3d c = circle->center();
                    found.push_back(L"CIRCLE " + std::to_wstring(int(c.x)) + L","
                                    + std::to_wstring(int(c.y)) + L" "
                                    + std::to_wstring(int(circle->radius())));
                } else {
                    // An entity of another type still adds a text, so an unexpected one makes the
                    // comparison fail instead of going unnoticed.
                    found.push_back(L"other");
                }
                (void)entity->close();
            }
            // newIterator() leaves the iterator to the caller, who deletes it before the space it
            // walks over is closed.
            delete it;
        }
        if (space)
            (void)space->close();
        return found;
    }

    // Members are destroyed in reverse order, so the variable maps, declared first, outlast the
    // shell, the host and the database.
    PvSysvarMapsScope sysvars;
    PvTestLoadedCoreUIOModule module;
    PvTestAppShell shell;
    PvScriptTestHost host;
    KtDbHostApplicationServices *saved = nullptr;
    KtDbDatabase db{true, true};
    PvScriptGraphics graphics;
    TavoCommandStoreImpl *store = nullptr;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    TavoWin32RuntimeContext *runtime = nullptr;
    // Owns the factories that the store knows only by pointer. They must stay until TearDown has
    // destroyed the store.
    std::vector<std::unique_ptr<PvScriptCommandFactory>> factories;
};

// The space before the first line feed is deliberate: it makes two Enters, one for the point and
// one to end LINE. The comment line types nothing, so CIRCLE is the next word the command loop
// sees.
const char kDrawingScript[] = "LINE 0,0 10,0 \n;the circle\nCIRCLE 5,5 2\n";

TEST_F(TavoScriptDrawingTest, ScriptWithLineFeedsDrawsALineAndACircle)
{
    draw(kDrawingScript);
}

TEST_F(TavoScriptDrawingTest, ScriptWithCarriageReturnsDrawsALineAndACircle)
{
    // The expected drawing is the same as with bare line feeds, which holds only if CR LF counts
    // as a single Enter.
    draw(withCrLf(kDrawingScript));
}

} // namespace
