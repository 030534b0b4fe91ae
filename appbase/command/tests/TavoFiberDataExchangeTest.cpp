// The fiber data exchange: token lists checked when handed over, tokens turned into the records
// the document's input object reads, and a nested fiber driving the command loop through it.
#include "ITavoCoreUserIO.h"
#include "PvFormat.h"
#include "PvTestActiveDocument.h"
#include "PvTestCoreInput.h"
#include "PvTestFibers.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocData.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoResBuf.h"
#include "TavoRxContext.h"
#include "TavoUserInteraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

/// Builds a chain of items on the C heap, released with the fixture.
class PvTokenList
{
public:
    // The list owns its chain, so a head handed to TavoFiberDataExchangeData or to run.list may be
    // used only while this object lives. A list that was never added to has a null head and
    // releases nothing.
    ~PvTokenList()
    {
        if (m_head)
            (void)ktutRelRb(m_head);
    }

    // Appends at the tail, so the chain keeps the order of the calls. The item's value is left as
    // ktutNewRb made it; the typed helpers below fill it through m_tail right after this call.
    PvTokenList &add(int type)
    {
        resbuf *rb = ktutNewRb(type);
        if (!m_head)
            m_head = rb;
        else
            m_tail->rbnext = rb;
        m_tail = rb;
        return *this;
    }

    PvTokenList &real(double value)
    {
        add(RB_REAL).m_tail->resval.rreal = value;
        return *this;
    }

    // All three coordinates are written even for RB_POINT2D, so a 2D point carries a z of 0.0
    // rather than an unset value.
    PvTokenList &point(int type, double x, double y, double z = 0.0)
    {
        add(type);
        m_tail->resval.rpoint[0] = x;
        m_tail->resval.rpoint[1] = y;
        m_tail->resval.rpoint[2] = z;
        return *this;
    }

    PvTokenList &text(const std::wstring &value)
    {
        add(RB_STRING);
        // The item gets its own malloc copy, as the chain lives on the C heap. The extra element
        // holds the terminator, so L"" still allocates one character and gives a valid empty
        // string.
        auto *copy = static_cast<wchar_t *>(std::malloc((value.size() + 1) * sizeof(wchar_t)));
        std::wmemcpy(copy, value.c_str(), value.size() + 1);
        m_tail->resval.rstring = copy;
        return *this;
    }

    PvTokenList &ename(long long id)
    {
        add(RB_ENAME);
        // The id is stored first, and ktdbInitHqsNameKey then completes the same array. A name
        // changed after this step no longer passes: one flipped bit in rlname[1] is enough for the
        // exchange to give no input.
        m_tail->resval.rlname[0] = id;
        ktdbInitHqsNameKey(m_tail->resval.rlname);
        return *this;
    }

    resbuf *head() const { return m_head; }

private:
    resbuf *m_head = nullptr;
    // Last item of the chain, not owned separately. It has a meaning only once m_head is set,
    // which is why add() tests the head and not the tail.
    resbuf *m_tail = nullptr;
};

/// Keeps what is printed on the command line.
class PvPrintRecorder : public TavoUserInteraction
{
public:
    // Both printing routes append to the same string, so a test sees the text in order of arrival,
    // whichever route was taken.
    void displayText(const wchar_t *text, int) override { printed += text; }

    void print(const wchar_t *text) override { printed += text; }

    std::wstring printed;
};

/// The application fiber is the document fiber of these tests; nested fibers are neither.
class PvFDERuntime : public TavoRuntimeContext
{
public:
    // Creating and switching do nothing here: the fiber that runs the test also plays the document
    // fiber, so there is no other one to start or switch to through this runtime.
    void createDocRuntimeContext() override {}

    void switchToAppContext() override {}

    void switchBackFromAppContext() override {}

    void *currentRTContext() override { return PvFiberLibrary::KtGetCurrentFiber(); }

    // Equals currentRTContext() while the test's own fiber runs and differs on a nested one.
    // Comparing the two tells the sides of a hand-over apart.
    void *documentRTContext() override { return s_appRTContext; }

    bool isInAppContext() override
    {
        // The null check keeps the answer false before an application fiber exists, even if the
        // current fiber is reported as null too.
        return s_appRTContext && PvFiberLibrary::KtGetCurrentFiber() == s_appRTContext;
    }

    bool isInDocContext() override { return false; }

    KtApDocument *document() override { return nullptr; }
};

/// An exchange input whose document is the fixture: its data, its LISP context, its printing.
class PvTestFDEInput : public TavoFiberDataExchangeInput
{
public:
    explicit PvTestFDEInput(TavoRuntimeContext *runtime)
        : TavoFiberDataExchangeInput(runtime, nullptr)
    {}

    TavoDocData *docData() override { return &data; }

    TavoRxLispContext *lispContext() override { return lisp; }

    bool hasDocuments() override { return true; }

    TavoUserInteraction *userInteraction() override { return &printer; }

    void showCommandPrompt() override { ++commandPrompts; }

    void sendAppMessageToAll(int message) override { messages.push_back(message); }

    TavoDocData data;
    std::vector<int> messages;
    // Null unless a test sets it. The hand-over fixture points it at the context whose nested
    // fiber is to answer; the object is borrowed.
    TavoRxLispContext *lisp = nullptr;
    PvPrintRecorder printer;
    int commandPrompts = 0;
};

/// One record as the document fiber reads it.
struct PvReadRecord
{
    // What waitForEvent returned: kCharEvent for a character, kLineComplete for the Enter that
    // ends a text.
    int event;
    // The class reported by readEventTypes, which separates text from the exchange (kExchangeText)
    // from a key (kTypedKey), as the escape of a cancel is.
    int kind;
    int value;

    bool operator==(const PvReadRecord &o) const
    {
        return event == o.event && kind == o.kind && value == o.value;
    }
};

// GoogleTest finds this by argument lookup when a comparison fails. The stream is set back to
// decimal after the kind, so the value and whatever is printed later do not come out in hex.
void PrintTo(const PvReadRecord &r, std::ostream *os)
{
    *os << "{event " << r.event << ", kind 0x" << std::hex << r.kind << std::dec << ", value "
        << r.value << "}";
}

// Wires an exchange input to an I/O object and a request on one fiber. A test pushes a token list,
// calls pumpOnce() for one token at a time and then compares the queue through readAll().
class TavoFiberDataExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_io = m_core.io;
        ASSERT_NE(m_io, nullptr);
        // The exchange has to queue into the same I/O object that readAll() drains, or the tests
        // would read an empty queue.
        input.setTavoCoreUserIO(m_io);
        input.setCoreUIOContext(&uioContext);
        // Running from the start, the exchange takes its tokens straight from the pushed data. The
        // hand-over fixture sets it back to idle, so that its first request goes to the nested
        // fiber.
        exchange()->setFDEState(ITavoFiberDataExchangeContext::kRunning);
    }

    TavoFiberDataExchangeContext *exchange() { return input.tavoFDEContext(); }

    // Needed before a pump that should type numbers or hand over entity names. Without it a real
    // or a point is printed on the command line instead, and an entity name gives nothing.
    void commandInProgress() { input.data.setCmdInProgFlags(1, true); }

    /// One turn of the input pump: get a command, then convert and queue one token.
    int pumpOnce(bool *produced = nullptr, bool *suspended = nullptr)
    {
        bool p = false;
        bool s = false;
        input.acquireFromFiberDataExchange(FDEAction::eGetCommand, true);
        // The count leaves out the closing Enter: "LINE" gives 4 and the point 1,1 gives 3, but an
        // empty string gives 1 for its Enter alone. A pause or an entity name also gives a
        // positive count with nothing queued, so tests check the queue as well.
        const int made = input.praseDataFromFiberDataExchange(p, s, FDEAction::eGetCommand);
        if (produced)
            *produced = p;
        if (suspended)
            *suspended = s;
        return made;
    }

    /// Everything queued, read back as the document fiber reads it.
    std::vector<PvReadRecord> readAll()
    {
        std::vector<PvReadRecord> records;
        // In polling mode an empty queue answers kNoEvent, which ends the loop. The matching
        // leavePolling(1) has to follow, so that later reads find the mode as it was.
        m_io->enterPolling(1);
        for (int event; (event = m_io->waitForEvent(&uioContext)) != TavoCoreUIO::kNoEvent;) {
            int character = 0;
            int flags = 0;
            int kind = 0;
            (void)m_io->readCharEvent(&character, &flags);
            (void)m_io->readEventTypes(&kind, nullptr);
            records.push_back({event, kind, character});
        }
        m_io->leavePolling(1);
        return records;
    }

    // The order of these three matters: input takes the address of runtime, and uioContext takes
    // the addresses of both, so each has to be declared after what it points to.
    PvFDERuntime runtime;
    PvTestFDEInput input{&runtime};
    TavoCoreUserInteractionCtx uioContext{&runtime, &input};

private:
    // The module loaded from beside the program, without hooks: reads poll.
    PvTestCoreInput m_core{nullptr};
    // Borrowed from m_core. SetUp stops at once when it is null, before anything is wired to it.
    ITavoCoreUserIO *m_io = nullptr;
};

/// What the command line shows for a format: the application's formatter's text.
std::wstring printed(const wchar_t *format, ...)
{
    // Expected texts go through the same formatter as the application's, so the tests do not
    // depend on how it renders %g. The formatter gets the address of a separate cursor, and text
    // still names the start of the result.
    wchar_t text[kFormatWorkSize] = {};
    wchar_t *cursor = text;
    va_list args;
    va_start(args, format);
    (void)OutputWithFormat(&cursor, kFormatWorkSize, format, &args);
    va_end(args);
    return text;
}

// Short names for the expected records: kText stands in the kind field, kChar and kLine in the
// event field.
constexpr int kText = TavoCoreUIO::kExchangeText;
constexpr int kChar = TavoCoreUIO::kCharEvent;
constexpr int kLine = TavoCoreUIO::kLineComplete;

} // namespace

TEST(TavoFiberDataExchangeData, TokenListsAreCheckedWhenHandedOver)
{
    struct Case
    {
        const char *name;
        std::vector<int> types;
        bool valid;
    };

    const Case cases[] = {
            {"entity name with its pick point", {5016, 5006, 5009, 5017}, true},
            {"entity name with a 2D pick point", {5016, 5006, 5002, 5017, 5005}, true},
            {"group that is not an entity name", {5016, 5005}, false},
            {"group without its end", {5016, 5006, 5009}, false},
            {"values of every plain type", {5001, 5002, 5003, 5004, 5005, 5009, 5010}, true},
            {"a void item", {5005, 5014}, false},
            {"nothing after the end marker counts", {5005, 5000, 5014}, true},
            {"a list starting with the end marker", {5000, 5016}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvTokenList list;
        // Only the types are set, so the verdict rests on the types and their order, not on any
        // value.
        for (int type : c.types)
            list.add(type);
        // The function and the data object must agree with opposite senses: {5005, 5014} gives
        // false here and true from isMalformed(), while {5005, 5000, 5014} passes because checking
        // ends at 5000.
        EXPECT_EQ(ktedCheckValidationCmdRbList(list.head()), c.valid);
        TavoFiberDataExchangeData data(list.head());
        EXPECT_EQ(data.isMalformed(), !c.valid);
    }
    EXPECT_TRUE(ktedCheckValidationCmdRbList(nullptr));
}

TEST(TavoFiberDataExchangeData, EmptyListHandsOverTheCancelItem)
{
    PvTokenList startsWithNone;
    // The string after RB_NONE shows that a leading end marker makes the list empty whatever
    // follows it.
    startsWithNone.add(RB_NONE).add(RB_STRING);
    // The cast gives both elements the type resbuf *; a bare nullptr would leave the loop's list
    // without a common type.
    for (resbuf *list : {static_cast<resbuf *>(nullptr), startsWithNone.head()}) {
        TavoFiberDataExchangeData data(list);
        ASSERT_NE(data.cmdList(), nullptr);
        // The item belongs to the data object and not to the caller's list. It is a single RB_VOID
        // with -1, the item that CancelItemTypesAnEscapeWhileTheExchangeRuns later sees typed as
        // an escape.
        EXPECT_NE(data.cmdList(), list);
        EXPECT_EQ(data.cmdList()->restype, RB_VOID);
        EXPECT_EQ(data.cmdList()->resval.rint, -1);
        EXPECT_EQ(data.cmdList()->rbnext, nullptr);
        EXPECT_TRUE(data.isEmptyList());
        EXPECT_FALSE(data.isMalformed());
    }
}

TEST(TavoFiberDataExchangeContextStack, EmptyStackAnswersNullAndCursorFollowsTheTop)
{
    TavoFiberDataExchangeContext context;
    EXPECT_EQ(context.topFiberExchangeData(), nullptr);
    EXPECT_EQ(context.popFiberExchangeData(), nullptr);
    // With nothing on the stack both calls have to be harmless and must not create an entry.
    context.pushTop();
    context.clearTopData();
    EXPECT_EQ(context.dataCount(), 0);

    PvTokenList first;
    first.add(RB_SHORT).add(RB_REAL);
    PvTokenList second;
    second.add(RB_STRING);
    TavoFiberDataExchangeData a(first.head());
    TavoFiberDataExchangeData b(second.head());
    // The stack keeps the pointer it is given, as the pops below return &a and &b themselves, so
    // both objects have to outlive their time on it.
    context.pushFiberExchangeData(&a);
    EXPECT_TRUE(context.stepKtEdCmdArgs(1));
    context.pushFiberExchangeData(&b);
    EXPECT_EQ(context.cursor(), second.head());
    EXPECT_EQ(context.popFiberExchangeData(), &b);
    // The step to the RB_REAL item is not remembered: when b is popped, the cursor returns to the
    // head of a's list, not to where it stood before the push.
    EXPECT_EQ(context.cursor(), first.head());
    EXPECT_EQ(context.topFiberExchangeData(), &a);

    // Past the end the cursor restarts at the first token, and the step says so.
    EXPECT_FALSE(context.stepKtEdCmdArgs(2));
    // The list has two items, so two steps from the first run off its end and leave a null cursor.
    // The next step then lands on the first item again and still answers false.
    EXPECT_EQ(context.cursor(), nullptr);
    EXPECT_FALSE(context.stepKtEdCmdArgs(1));
    EXPECT_EQ(context.cursor(), first.head());
    EXPECT_TRUE(context.stepKtEdCmdArgs(0));

    context.setCancelCommand(true);
    int action = FDEAction::eGetCommand;
    // The request is used up here: the action becomes eCancel, the flag is cleared, and the cursor
    // and the top entry's list are dropped. The entry itself stays on the stack and still has to
    // be popped.
    context.checkCancel(action);
    EXPECT_EQ(action, FDEAction::eCancel);
    EXPECT_FALSE(context.cancelCommand());
    EXPECT_EQ(context.cursor(), nullptr);
    EXPECT_EQ(a.cmdList(), nullptr);
    EXPECT_EQ(context.popFiberExchangeData(), &a);
    EXPECT_EQ(context.popFiberExchangeData(), nullptr);
}

TEST_F(TavoFiberDataExchangeTest, PointThenEmptyStringTypePointTextWithEnterThenEnterAlone)
{
    commandInProgress();
    PvTokenList list;
    list.point(RB_POINT2D, 1, 1).text(L"");
    TavoFiberDataExchangeData data(list.head());
    exchange()->pushFiberExchangeData(&data);

    bool produced = false;
    EXPECT_EQ(pumpOnce(&produced), 3);
    EXPECT_TRUE(produced);
    EXPECT_EQ(readAll(), (std::vector<PvReadRecord>{{kChar, kText, '1'},
                                                    {kChar, kText, ','},
                                                    {kChar, kText, '1'},
                                                    {kLine, kText, 13}}));
    EXPECT_EQ(exchange()->fdeBuffer()->tokenType(), RB_POINT2D);

    EXPECT_EQ(pumpOnce(&produced), 1);
    EXPECT_TRUE(produced);
    EXPECT_EQ(readAll(), (std::vector<PvReadRecord>{{kLine, kText, 13}}));
}

TEST_F(TavoFiberDataExchangeTest, PauseTokenSuspendsAndTypesNothing)
{
    commandInProgress();
    PvTokenList list;
    list.text(L"\\").text(L"X");
    TavoFiberDataExchangeData data(list.head());
    exchange()->pushFiberExchangeData(&data);

    bool produced = false;
    bool suspended = false;
    // The C++ literal is one backslash, and it is the pause token. It counts as 1 and as produced
    // although no record is queued, so suspended is what tells a pause from typed text.
    EXPECT_EQ(pumpOnce(&produced, &suspended), 1);
    EXPECT_TRUE(suspended);
    EXPECT_TRUE(produced);
    EXPECT_EQ(exchange()->curFDEState(), ITavoFiberDataExchangeContext::kSuspended);
    EXPECT_TRUE(readAll().empty());
    EXPECT_EQ(ktedCurFDEState(), 0) << "no exchange input is the active document's";
    // The setter returns the input that was active before. The test puts null back below, because
    // the fixture's input does not outlive the test.
    EXPECT_EQ(tavoSetActiveFiberDataExchangeInput(&input), nullptr);
    EXPECT_EQ(ktedCurFDEState(), ITavoFiberDataExchangeContext::kSuspended);
    // A suspended exchange still counts as running for this query, although its state is
    // kSuspended.
    EXPECT_TRUE(ktedCurFDERunning());
    EXPECT_EQ(tavoSetActiveFiberDataExchangeInput(nullptr), &input);

    // While suspended the token-list handle leaves the rest of the list alone.
    bool p = false;
    bool s = false;
    EXPECT_EQ(input.praseDataFromFiberDataExchange(p, s, FDEAction::eCmdList), -1);
    input.resumePDEInput();
    EXPECT_EQ(exchange()->curFDEState(), ITavoFiberDataExchangeContext::kRunning);
    EXPECT_EQ(pumpOnce(), 1);
    EXPECT_EQ(readAll(), (std::vector<PvReadRecord>{{kChar, kText, 'X'}, {kLine, kText, 13}}));
}

TEST_F(TavoFiberDataExchangeTest, WithoutCommandInProgressNumbersAreOnlyPrinted)
{
    PvTokenList list;
    list.real(2.5).point(RB_POINT2D, 1.5, -2).add(RB_SHORT);
    // add() leaves the integer's value unset, so it is filled in here: two links from the real
    // lead over the point to the RB_SHORT item.
    list.head()->rbnext->rbnext->resval.rint = 7;
    TavoFiberDataExchangeData data(list.head());
    exchange()->pushFiberExchangeData(&data);

    bool produced = false;
    EXPECT_EQ(pumpOnce(), 0);
    const std::wstring real = printed(L"%g\n", 2.5);
    EXPECT_EQ(input.printer.printed, real);
    (void)pumpOnce();
    // The recorder is never emptied, so each expected text is the earlier output plus the new
    // line.
    const std::wstring point = real + printed(L"(%g, %g)\n", 1.5, -2.0);
    EXPECT_EQ(input.printer.printed, point);
    EXPECT_TRUE(readAll().empty());

    // An integer is printed too, and while the exchange runs it also cancels with an escape,
    // which the printing buffer never types.
    EXPECT_EQ(pumpOnce(&produced), 1);
    EXPECT_FALSE(produced);
    EXPECT_EQ(input.printer.printed, point + L"7\n");
    EXPECT_TRUE(readAll().empty());
}

TEST_F(TavoFiberDataExchangeTest, CancelItemTypesAnEscapeWhileTheExchangeRuns)
{
    commandInProgress();
    TavoFiberDataExchangeData data(nullptr);
    exchange()->pushFiberExchangeData(&data);
    EXPECT_EQ(pumpOnce(), 1);
    // The escape arrives as a typed key, not as exchange text, and no Enter follows it.
    EXPECT_EQ(readAll(), (std::vector<PvReadRecord>{{kChar, TavoCoreUIO::kTypedKey, 27}}));
    // 60534 does not fit a signed 16-bit short and becomes 60534 - 65536 = -5002, the same number
    // a cancelled hand-over answers.
    EXPECT_EQ(exchange()->fdeBuffer()->tokenType(), static_cast<short>(60534));
}

TEST_F(TavoFiberDataExchangeTest, LongStringIsCutToTheBufferAndItsCount)
{
    commandInProgress();
    const std::wstring longText(3000, L'a');
    PvTokenList list;
    list.text(longText);
    TavoFiberDataExchangeData data(list.head());
    exchange()->pushFiberExchangeData(&data);

    // The count is what the buffer holds, not the text's length: queueing reads no further.
    EXPECT_EQ(input.syncFirstKtEdCmdFromFDE(), TavoFDEBuffer::kCapacity);
    const TavoFDEBuffer *buffer = exchange()->fdeBuffer();
    EXPECT_EQ(buffer->count(), TavoFDEBuffer::kCapacity);
    // The buffer has one element beyond kCapacity for the terminator, so a text cut at full length
    // is still terminated.
    EXPECT_EQ(buffer->text()[TavoFDEBuffer::kCapacity], L'\0');
    // The keyboard text keeps at most 2047 characters.
    const TavoTextEditorBuffer *line = input.coreUserIO()->textBuffer();
    EXPECT_EQ(line->length, TavoTextEditorBuffer::kCapacity);
    // With 2047 characters kept, length is 2048 and selStart is 2047: the position stands behind
    // the last character, and length is one more.
    EXPECT_EQ(line->selStart, TavoTextEditorBuffer::kCapacity - 1);
    EXPECT_EQ(std::wstring(line->text), std::wstring(TavoTextEditorBuffer::kCapacity - 1, L'a'));
    EXPECT_EQ(line->modified, 1);
}

// A text goes into the input queue only together with the Enter that ends it.
TEST_F(TavoFiberDataExchangeTest, TextThatDoesNotFitWithItsEnterQueuesNothing)
{
    commandInProgress();
    const int room = TavoCoreUIO::InputQueue::kCapacity;
    PvTokenList list;
    list.text(std::wstring(room, L'a')).text(std::wstring(room - 1, L'b'));
    TavoFiberDataExchangeData data(list.head());
    exchange()->pushFiberExchangeData(&data);

    bool produced = true;
    // The count still reports the converted text, so produced is what shows that nothing was
    // queued. A text of room characters would need room + 1 records. The refused token is used up
    // all the same, and the next pump goes on to the b's.
    EXPECT_EQ(pumpOnce(&produced), room);
    EXPECT_FALSE(produced);
    EXPECT_EQ(input.coreUserIO()->inputQueue()->count, 0);

    // One character fewer fits with its Enter, which ends it.
    EXPECT_EQ(pumpOnce(&produced), room - 1);
    EXPECT_TRUE(produced);
    const std::vector<PvReadRecord> records = readAll();
    ASSERT_EQ(records.size(), static_cast<size_t>(room));
    EXPECT_EQ(records.front(), (PvReadRecord{kChar, kText, L'b'}));
    EXPECT_EQ(records.back(), (PvReadRecord{kLine, kText, 13}));
}

TEST_F(TavoFiberDataExchangeTest, EntityNameIsHandedToTheRequestNotTyped)
{
    commandInProgress();
    uioContext.setRTFlags(TavoCoreUserInteractionCtx::kRTDirectPick);
    PvTokenList list;
    list.add(RB_LIST_BEGIN).ename(0x42).point(RB_POINT3D, 4, 5, 6).add(RB_LIST_END);
    list.ename(0x43);
    TavoFiberDataExchangeData data(list.head());
    ASSERT_FALSE(data.isMalformed());
    exchange()->pushFiberExchangeData(&data);

    bool produced = true;
    // The name counts as a converted token although nothing is typed; it goes into the request,
    // which asked for direct picks.
    EXPECT_GT(pumpOnce(&produced), 0);
    EXPECT_FALSE(produced);
    EXPECT_EQ(exchange()->fdeBuffer()->tokenType(), RB_ENAME);
    EXPECT_EQ(uioContext.entityName()[0], 0x42);
    EXPECT_TRUE(uioContext.hasPickPoint());
    EXPECT_EQ(uioContext.pickPoint()[2], 6.0);
    // The whole group was one token: the cursor stands on the next entity name.
    ASSERT_NE(exchange()->cursor(), nullptr);
    EXPECT_EQ(exchange()->cursor()->resval.rlname[0], 0x43);

    (void)pumpOnce(&produced);
    EXPECT_FALSE(produced);
    EXPECT_EQ(uioContext.entityName()[0], 0x43);
    // A name without a group brings no point, and the point of the previous pick must not stay
    // behind in the request.
    EXPECT_FALSE(uioContext.hasPickPoint());
    EXPECT_TRUE(readAll().empty());
}

TEST_F(TavoFiberDataExchangeTest, EntityNameOutsideACommandOrWithBadKeyGivesNoInput)
{
    PvTokenList list;
    list.ename(0x42);
    // Spoils the name after its key was made, so this first name fails on its key while a command
    // is in progress. The second has a good key and fails because no command is.
    list.head()->resval.rlname[1] ^= 1;
    list.ename(0x43);
    TavoFiberDataExchangeData data(list.head());
    exchange()->pushFiberExchangeData(&data);
    commandInProgress();
    EXPECT_EQ(pumpOnce(), 0) << "a wrong check word";
    input.data.setCmdInProgFlags(0, true);
    EXPECT_EQ(pumpOnce(), 0) << "no command in progress";
    EXPECT_EQ(uioContext.entityName()[0], 0);
}

TEST_F(TavoFiberDataExchangeTest, ApplicationMessageActionsReachEveryModule)
{
    for (int action : {10, 11, 12, 15})
        input.acquireFromFiberDataExchange(action, false);
    // Four requests give three messages, so one of these actions sends none. It is recorded all
    // the same: the last requested action is 15.
    EXPECT_EQ(input.messages, (std::vector<int>{7, 9, 8}));
    EXPECT_EQ(exchange()->lastReqAction(), 15);
    EXPECT_TRUE(ktedIsFDEActionDependOnAppMsg(8, true));
    EXPECT_FALSE(ktedIsFDEActionDependOnAppMsg(13, true));
    EXPECT_FALSE(ktedIsFDEActionDependOnAppMsg(10, false));
}

TEST_F(TavoFiberDataExchangeTest, NextOperationRunsTheExchangeOnlyForANestedCommand)
{
    commandInProgress();
    exchange()->setFDEState(ITavoFiberDataExchangeContext::kIdle);
    exchange()->setFlag(TavoFiberDataExchangeContext::kInRequireNextOp);
    // The call uses up kInRequireNextOp. Without a guard mark it ends the command state and leaves
    // the exchange idle; after KrxFDEGuard::mark the same call starts the exchange.
    input.syncCmdInProcFlags();
    EXPECT_EQ(exchange()->curFDEState(), ITavoFiberDataExchangeContext::kIdle);
    EXPECT_EQ(input.data.cmdInProgFlags(), 0);
    EXPECT_FALSE(exchange()->hasFlag(TavoFiberDataExchangeContext::kInRequireNextOp));

    commandInProgress();
    exchange()->setFlag(TavoFiberDataExchangeContext::kInRequireNextOp);
    KrxFDEGuard::mark(exchange());
    input.syncCmdInProcFlags();
    EXPECT_EQ(exchange()->curFDEState(), ITavoFiberDataExchangeContext::kRunning);
    input.syncCmdInProcFlags();
    EXPECT_EQ(exchange()->curFDEState(), ITavoFiberDataExchangeContext::kRunning);

    exchange()->setFlag(TavoFiberDataExchangeContext::kHasCmdList);
    exchange()->endForNew();
    EXPECT_EQ(exchange()->curFDEState(), ITavoFiberDataExchangeContext::kIdle);
    EXPECT_FALSE(exchange()->hasFlag(TavoFiberDataExchangeContext::kHasCmdList));
    EXPECT_EQ(exchange()->lastReqAction(), FDEAction::eNothingMore);
}

TEST(StackRbListUtil, EntityNameGroupIsCopiedOut)
{
    PvTokenList group;
    group.add(RB_LIST_BEGIN).ename(7).point(RB_POINT2D, 1, 2).add(RB_LIST_END);
    resbuf holder[2] = {};
    unsigned short count = 0;
    // The name and its point are copied into the caller's two items, which are linked to each
    // other and not to the source chain. The count of 3 is one less than the four items of the
    // group.
    resbuf *picked = StackRbListUtil::selectSetRbFromRbList(group.head(), count, holder);
    ASSERT_EQ(picked, holder);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(holder[0].resval.rlname[0], 7);
    EXPECT_EQ(holder[0].rbnext, &holder[1]);
    EXPECT_EQ(holder[1].resval.rpoint[1], 2.0);

    PvTokenList plain;
    plain.add(RB_LIST_BEGIN).add(RB_STRING);
    EXPECT_EQ(StackRbListUtil::selectSetRbFromRbList(plain.head(), count, holder), plain.head());
    // The count was 3 from the first call, so 0 shows that it is also written when the list is
    // returned unchanged.
    EXPECT_EQ(count, 0);
}

namespace {

// What the nested fiber of the hand-over tests does and got.
struct PvServerRun
{
    PvTestFDEInput *input = nullptr;
    TavoRxLispContext *lisp = nullptr;
    resbuf *list = nullptr;
    int answer = 0;
    // Stays false while the nested fiber waits inside tavoFDEHandOverCmdList, which is how a test
    // sees that the hand-over is still open.
    bool done = false;
};

// The way into the fiber entries, which ignore their argument. It has to be set before a nested
// fiber first runs, since each entry reads it once at its start.
PvServerRun *s_serverRun = nullptr;

void fdeServerEntry(void *)
{
    PvServerRun *run = s_serverRun;
    run->lisp->setBusy(true);
    // Does not return until the list is used up or cancelled. Meanwhile control goes back to the
    // test's fiber, which pumps the tokens one by one.
    run->answer = tavoFDEHandOverCmdList(run->input, run->list);
    run->done = true;
    run->lisp->setBusy(false);
    // The entry must not return, since under Windows fibers that ends the thread running it. Any
    // later switch to this fiber just goes straight back.
    for (;;)
        run->lisp->switchBackToParentRTCtx();
}

} // namespace

class TavoFiberDataExchangeHandOver : public TavoFiberDataExchangeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pvTestEnsureAppFiber());
        TavoFiberDataExchangeTest::SetUp();
        // Has to come after the base SetUp, which leaves the exchange running; from idle, the
        // first request is passed to the nested fiber.
        exchange()->setFDEState(ITavoFiberDataExchangeContext::kIdle);
        input.lisp = &lisp;
        run.input = &input;
        run.lisp = &lisp;
        s_serverRun = &run;
        ASSERT_TRUE(lisp.createCmdRTCtx(fdeServerEntry));
        exchange()->setFlag(TavoFiberDataExchangeContext::kLispEvalActive);
        commandInProgress();
    }

    void TearDown() override
    {
        s_serverRun = nullptr;
        TavoFiberDataExchangeTest::TearDown();
    }

    TavoRxLispContext lisp{nullptr};
    PvServerRun run;
};

TEST_F(TavoFiberDataExchangeHandOver, NestedFiberDrivesTheCommandLoopUntilItsListIsUsedUp)
{
    PvTokenList list;
    list.text(L"LINE").point(RB_POINT2D, 2, 3);
    // Set before the first pump, because the server reads run->list as soon as it is switched to.
    run.list = list.head();

    // The first request switches to the server, which posts its list and waits.
    bool produced = false;
    EXPECT_EQ(pumpOnce(&produced), 4);
    EXPECT_TRUE(produced);
    EXPECT_EQ(exchange()->curFDEState(), ITavoFiberDataExchangeContext::kRunning);
    EXPECT_FALSE(run.done);
    EXPECT_EQ(pumpOnce(), 3);
    // Both tokens were left in the queue, so nine records come back: four letters and an Enter,
    // then three characters and an Enter.
    EXPECT_EQ(readAll(), (std::vector<PvReadRecord>{{kChar, kText, 'L'},
                                                    {kChar, kText, 'I'},
                                                    {kChar, kText, 'N'},
                                                    {kChar, kText, 'E'},
                                                    {kLine, kText, 13},
                                                    {kChar, kText, '2'},
                                                    {kChar, kText, ','},
                                                    {kChar, kText, '3'},
                                                    {kLine, kText, 13}}));

    // The list is used up: the server ends it and finishes with success.
    EXPECT_EQ(pumpOnce(), 0);
    EXPECT_TRUE(run.done);
    EXPECT_EQ(run.answer, 5100);
    EXPECT_EQ(exchange()->curFDEState(), ITavoFiberDataExchangeContext::kIdle);
    EXPECT_EQ(exchange()->rxCmdActiveFlag(), 0);
    EXPECT_EQ(input.data.cmdInProgFlags(), 0);
    EXPECT_EQ(exchange()->dataCount(), 0);
    EXPECT_TRUE(readAll().empty());
}

TEST_F(TavoFiberDataExchangeHandOver, CancelDuringTheExchangeEndsTheServerCancelled)
{
    PvTokenList list;
    list.text(L"LINE").text(L"0,0");
    run.list = list.head();
    EXPECT_EQ(pumpOnce(), 4);
    (void)readAll();

    // The flag takes effect at the next request, so the second string, "0,0", is never typed and
    // the server gets -5002 instead of 5100.
    exchange()->setCancelCommand(true);
    (void)pumpOnce();
    EXPECT_TRUE(run.done);
    EXPECT_EQ(run.answer, -5002);
    EXPECT_EQ(exchange()->curFDEState(), ITavoFiberDataExchangeContext::kIdle);
    EXPECT_TRUE(readAll().empty());
}

namespace {

// A LISP fiber that answers each evaluation with the real 2.5.
void fdeLispEntry(void *)
{
    PvServerRun *run = s_serverRun;
    for (;;) {
        // Each turn makes a new item, because the exchange takes the last one away once it is
        // converted.
        resbuf *result = ktutNewRb(RB_REAL);
        result->resval.rreal = 2.5;
        run->input->tavoFDEContext()->setResultList(result);
        // Busy is cleared before the switch, so the requesting side finds the evaluation finished.
        // The next request resumes behind the switch and goes round the loop again.
        run->lisp->setBusy(false);
        run->lisp->switchBackToParentRTCtx();
    }
}

} // namespace

TEST_F(TavoFiberDataExchangeHandOver, LispResultIsHandedBackAndPrinted)
{
    TavoRxLispContext evaluator{nullptr};
    ASSERT_TRUE(evaluator.createCmdRTCtx(fdeLispEntry));
    input.lisp = &evaluator;
    run.lisp = &evaluator;
    // With no command in progress the real is printed and not typed, which is what the check on
    // the printer below relies on.
    input.data.setCmdInProgFlags(0, true);
    exchange()->setEvalExpr(L"(+ 1 1.5)");

    input.acquireFromFiberDataExchange(FDEAction::eLispEval, false);
    EXPECT_EQ(exchange()->curAction(), FDEAction::eResetCmdList);
    ASSERT_NE(exchange()->resultList(), nullptr);
    EXPECT_FALSE(exchange()->hasFlag(TavoFiberDataExchangeContext::kLispEvalActive));

    bool produced = false;
    bool suspended = false;
    EXPECT_EQ(input.praseDataFromFiberDataExchange(produced, suspended, FDEAction::eLispEval), 0);
    EXPECT_EQ(input.printer.printed, printed(L"%g\n", 2.5));
    EXPECT_EQ(exchange()->resultList(), nullptr) << "a result is converted once";

    // Interactive, the result is replaced by the void item.
    input.acquireFromFiberDataExchange(FDEAction::eLispEval, true);
    ASSERT_NE(exchange()->resultList(), nullptr);
    EXPECT_EQ(exchange()->resultList()->restype, RB_VOID);
}

TEST_F(TavoFiberDataExchangeHandOver, ServerSideRefusesMalformedListsAndTheWrongFiber)
{
    PvTokenList malformed;
    malformed.add(RB_LIST_BEGIN).add(RB_STRING);
    EXPECT_EQ(tavoFDEHandOverCmdList(&input, malformed.head()), -5001);
    // On the document's own fiber there is no one to hand the list to.
    PvTokenList list;
    list.text(L"LINE");
    // The list itself is good; it is refused because the caller runs on the fiber that
    // documentRTContext() names. A refused list must not stay on the stack, as the data count of 0
    // confirms.
    EXPECT_EQ(tavoFDEHandOverCmdList(&input, list.head()), -5001);
    EXPECT_EQ(exchange()->dataCount(), 0);
    input.lisp = nullptr;
    EXPECT_EQ(input.sendMessageToClient(FDEAction::eCmdList), -5001);
}

TEST_F(TavoFiberDataExchangeTest, CommandActiveIsTheActiveDocumentsCommandState)
{
    EXPECT_EQ(input.commandActive(), 0);
    PvTestActiveDocument active;
    // The fixture's own data is left alone, so the change from 0 to 2 comes from the active
    // document's data.
    active.data._transparentCommand = true;
    EXPECT_EQ(input.commandActive(), 2);
}
