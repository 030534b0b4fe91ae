// The user-input module as the application uses it: loaded by name from beside the program, its
// factory bound by export name, and its input objects driven through their tables.
#include "ITavoCoreUserIO.h"
#include "PvCoreUIOFuzzDriver.h"
#include "PvFiberApi.h"
#include "PvKernel32.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace TavoCoreUIO;

namespace {

// The value comes before the position, so a key needs just kind and value; a pointer record has to
// pass 0 for the value before its x and y.
InputEvent coreRecord(int32_t kind, int32_t value, int32_t x = 0, int32_t y = 0,
                      uint16_t modifiers = 0)
{
    InputEvent record;
    record.kind = kind;
    record.x = x;
    record.y = y;
    record.modifiers = modifiers;
    record.value = value;
    return record;
}

// One event as the reader sees it: what waitForEvent answered and the character or pointer kind.
struct ReadEvent
{
    // Holds the answer of waitForEvent unchanged, so an interrupt is recorded as an event too.
    int event;
    // The character for kCharEvent and kLineComplete, the pointer kind for kPointerEvent, and -1
    // for the other answers, which readAll does not ask for a value.
    int value;

    // EXPECT_EQ on vectors of ReadEvent needs this comparison.
    bool operator==(const ReadEvent &other) const
    {
        return event == other.event && value == other.value;
    }
};

// Lets a failed expectation print the pair as numbers instead of raw bytes. It has to stay in the
// namespace of ReadEvent, where the test library's lookup finds it.
std::ostream &operator<<(std::ostream &out, const ReadEvent &e)
{
    return out << "{" << e.event << ", " << e.value << "}";
}

// Reads until nothing is left (the object has no hooks, so an empty queue answers at once).
std::vector<ReadEvent> readAll(ITavoCoreUserIO *io)
{
    // The loop stops at kNoEvent alone, so with a wait hook set it would end only if the object
    // answers without waiting.
    std::vector<ReadEvent> events;
    for (int event = io->waitForEvent(nullptr); event != kNoEvent;
         event = io->waitForEvent(nullptr)) {
        // Starts at -1 rather than 0 because 0 is a character that can be queued.
        int value = -1;
        int flags = 0;
        if (event == kPointerEvent) {
            // Passing null for the position and modifiers also checks that a reader may ask for
            // the pointer kind alone.
            EXPECT_EQ(io->readPointerEvent(nullptr, nullptr, &value, nullptr), 0);
        } else if (event == kCharEvent || event == kLineComplete) {
            EXPECT_EQ(io->readCharEvent(&value, &flags), 0);
        }
        events.push_back({event, value});
    }
    return events;
}

std::wstring queuedText(const ITavoCoreUserIO *io)
{
    const InputQueue *queue = io->inputQueue();
    // Built from the count and not up to a terminator, so characters of value 0 inside the queue
    // are kept and can be compared.
    return std::wstring(queue->text, queue->text + queue->count);
}

std::wstring keyboardText(ITavoCoreUserIO *io)
{
    const TavoTextEditorBuffer *buffer = io->textBuffer();
    // The buffer's length counts its terminator, so one is taken off: length 5 gives the four
    // characters of ZOOM, and length 1 gives an empty line.
    return std::wstring(buffer->text, buffer->text + buffer->length - 1);
}

// Gives a test its own input object, m_io, from the module's shared factory. A test that destroys
// the factory has to put a new factory and a new object in the members before it ends, because
// TearDown uses both.
class PvCoreUIO : public ::testing::Test
{
protected:
    // A failed ASSERT leaves this method early and the test body is skipped, but TearDown still
    // runs. The members after the failed step are then still null, which is what TearDown tests
    // for.
    void SetUp() override
    {
        m_module = LoadLibrary(L"PvCoreUIO.dll");
        ASSERT_NE(m_module, nullptr);
        m_get = reinterpret_cast<PvGetTavoCoreUIOFactoryFn>(
                GetProcAddress(m_module, kGetFactoryExport));
        m_destroy = reinterpret_cast<PvDestroyTavoCoreUIOFactoryFn>(
                GetProcAddress(m_module, kDestroyFactoryExport));
        ASSERT_NE(m_get, nullptr);
        ASSERT_NE(m_destroy, nullptr);
        m_factory = m_get();
        ASSERT_NE(m_factory, nullptr);
        m_io = m_factory->createUserIO(0);
        ASSERT_NE(m_io, nullptr);
    }

    void TearDown() override
    {
        // The order matters: the object goes back to the factory that made it, then the factory
        // ends, and the module is unloaded last because the code of both lives in it.
        if (m_factory) {
            m_factory->releaseUserIO(m_io);
            m_destroy(m_factory);
        }
        if (m_module)
            FreeLibrary(m_module);
    }

    // The null initial values let TearDown tell how far SetUp came.
    HMODULE m_module = nullptr;
    PvGetTavoCoreUIOFactoryFn m_get = nullptr;
    PvDestroyTavoCoreUIOFactoryFn m_destroy = nullptr;
    // Shared by whoever calls m_get, not owned by one caller: m_destroy ends it for all of them,
    // and a later m_get has to give a usable one again.
    ITavoCoreUIOFactory *m_factory = nullptr;
    ITavoCoreUserIO *m_io = nullptr;
};

// The position of a virtual operation in its table, from the Itanium ABI's pointer to member
// (the byte offset in the table plus one).
template <typename Member> long tablePosition(Member member)
{
    // A pointer to a virtual member takes two words and the first holds the table offset, so just
    // that one is copied. With 8-byte pointers, waitForEvent in place 3 has offset 24 and is
    // stored as 25; (25 - 1) / 8 gives 3. This needs a long as wide as a pointer, and a member
    // that is virtual.
    long word = 0;
    std::memcpy(&word, &member, sizeof(word));
    return (word - 1) / static_cast<long>(sizeof(void *));
}

TEST(PvCoreUIOTables, OperationsKeepTheirPositions)
{
    struct Case
    {
        const char *name;
        long position;
        long expected;
    };

    using IO = ITavoCoreUserIO;
    using Factory = ITavoCoreUIOFactory;
    // Positions count from 0. Some operations are not listed, but one added, removed or moved
    // among them still shifts the listed ones behind it: an extra operation before postInputRecord
    // would turn its 9 into 10.
    const Case cases[] = {
            {"bindDataExchange", tablePosition(&IO::bindDataExchange), 0},
            {"textBuffer", tablePosition(&IO::textBuffer), 1},
            {"inputQueue", tablePosition(&IO::inputQueue), 2},
            {"waitForEvent", tablePosition(&IO::waitForEvent), 3},
            {"postInputRecord", tablePosition(&IO::postInputRecord), 9},
            {"postKeyAfterText", tablePosition(&IO::postKeyAfterText), 10},
            {"postInputText", tablePosition(&IO::postInputText), 11},
            {"closeRequested", tablePosition(&IO::closeRequested), 12},
            {"notifyInputQueued", tablePosition(&IO::notifyInputQueued), 13},
            {"hasPendingEvents", tablePosition(&IO::hasPendingEvents), 14},
            {"unhandledEventCount", tablePosition(&IO::unhandledEventCount), 16},
            {"setOption", tablePosition(&IO::setOption), 20},
            {"isBusy", tablePosition(&IO::isBusy), 22},
            {"requestInterrupt", tablePosition(&IO::requestInterrupt), 23},
            {"setCancelRequest", tablePosition(&IO::setCancelRequest), 24},
            {"isCancelRequested", tablePosition(&IO::isCancelRequested), 25},
            {"enterPolling", tablePosition(&IO::enterPolling), 26},
            {"leavePolling", tablePosition(&IO::leavePolling), 27},
            {"createUserIO", tablePosition(&Factory::createUserIO), 0},
            {"releaseUserIO", tablePosition(&Factory::releaseUserIO), 1},
    };
    for (const Case &c : cases) {
        // Puts the operation's name into a failure message, which would otherwise show two bare
        // numbers.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.position, c.expected);
    }
}

TEST_F(PvCoreUIO, FactoryIsSharedMakesAndReleasesInputObjects)
{
    // Asking again gives the same factory, not a second one.
    EXPECT_EQ(m_get(), m_factory);
    ITavoCoreUserIO *second = m_factory->createUserIO(0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, m_io);
    // Objects keep their queues apart.
    const InputEvent key = coreRecord(kTypedKey, 'A');
    ASSERT_TRUE(second->postInputRecord(&key));
    EXPECT_FALSE(m_io->hasPendingEvents());
    m_factory->releaseUserIO(second);
    // Releasing null has to be harmless; TearDown relies on it when createUserIO gave nothing.
    m_factory->releaseUserIO(nullptr);

    // A factory that is not the module's is ignored; the module's own ends, and objects left in
    // it go with it (the leak check would see them otherwise).
    m_destroy(nullptr);
    int notAFactory = 0;
    // The address is that of a plain int, so the module has to recognise its factory by comparing
    // pointers; a call through this one would read a table that is not there.
    m_destroy(reinterpret_cast<ITavoCoreUIOFactory *>(&notAFactory));
    EXPECT_EQ(m_get(), m_factory);
    // Left unreleased on purpose, as is m_io, so that destroying the factory has two objects to
    // end.
    ASSERT_NE(m_factory->createUserIO(0), nullptr);
    m_destroy(m_factory);
    // The old factory and m_io are gone now. Both members are replaced, or TearDown would release
    // and destroy them a second time.
    m_factory = m_get();
    ASSERT_NE(m_factory, nullptr);
    m_io = m_factory->createUserIO(0);
    ASSERT_NE(m_io, nullptr);
}

TEST_F(PvCoreUIO, RecordsAreReadInTheOrderQueued)
{
    // One record for each answer checked below: character, pointer, restart, character, caret and
    // unknown. The wake-up record carries its reason in x.
    const InputEvent records[] = {
            coreRecord(kTypedKey, 'L'),
            coreRecord(kPointerPress, 0, 10, 20, 0x3),
            coreRecord(kWakeUp, 0, kWakeUpMiscInput),
            coreRecord(kTypedKey, 13),
            coreRecord(kCaretMove, 32, 1, 2),
            coreRecord(0x777, 0),
    };
    for (const InputEvent &record : records)
        ASSERT_TRUE(m_io->postInputRecord(&record));
    EXPECT_FALSE(m_io->postInputRecord(nullptr));

    EXPECT_EQ(m_io->waitForEvent(nullptr), kCharEvent);
    int x = 0, y = 0, kind = 0, modifiers = 0, character = 0, flags = 0;
    // The read operations answer 0 when the last event was of their sort and 1 when it was not;
    // here the last event was a character.
    EXPECT_EQ(m_io->readPointerEvent(&x, &y, &kind, &modifiers), 1);
    EXPECT_EQ(m_io->readCharEvent(&character, &flags), 0);
    EXPECT_EQ(character, 'L');

    EXPECT_EQ(m_io->waitForEvent(nullptr), kPointerEvent);
    EXPECT_EQ(m_io->readCharEvent(&character, &flags), 1);
    ASSERT_EQ(m_io->readPointerEvent(&x, &y, &kind, &modifiers), 0);
    // Position and modifiers come back as queued. The kind is the object's own number for a press,
    // 2, while readEventTypes below gives the record's kind.
    EXPECT_EQ((std::vector<int>{x, y, kind, modifiers}), (std::vector<int>{10, 20, 2, 3}));
    int current = 0, previous = 0;
    ASSERT_EQ(m_io->readEventTypes(&current, &previous), 0);
    EXPECT_EQ(current, kPointerPress);
    // The previous type is the kind of the record read just before, the key 'L'.
    EXPECT_EQ(previous, kTypedKey);

    EXPECT_EQ(m_io->waitForEvent(nullptr), kInputRestarted);
    // This is the Enter, value 13. Queued as a typed key it reads as a plain character; in the
    // exchange text of the next test the same 13 reads as kLineComplete.
    EXPECT_EQ(m_io->waitForEvent(nullptr), kCharEvent);
    EXPECT_EQ(m_io->waitForEvent(nullptr), kCaretEvent);
    int first = 0, second = 0;
    ASSERT_EQ(m_io->readCaretEvent(&kind, &first, &second), 0);
    // A caret record hands back its value first, then x and y: 32, 1, 2.
    EXPECT_EQ((std::vector<int>{kind, first, second}), (std::vector<int>{32, 1, 2}));
    // A kind the module does not know is still accepted and keeps its turn in the queue, so
    // nothing behind it is read early.
    EXPECT_EQ(m_io->waitForEvent(nullptr), kUnknownEvent);
    EXPECT_EQ(m_io->waitForEvent(nullptr), kNoEvent);
    // Once the queue has answered kNoEvent, the character read earlier is no longer offered.
    EXPECT_EQ(m_io->readCharEvent(&character, &flags), 1);
}

TEST_F(PvCoreUIO, KeyAfterTextEndsTheTextQueuedLast)
{
    const InputEvent exchange = coreRecord(kExchangeText, 0);
    const InputEvent enter = coreRecord(kExchangeText, 13);
    const InputEvent typed = coreRecord(kTypedKey, 'x');
    ASSERT_TRUE(m_io->postInputText(&exchange, L"1,1", 3));
    ASSERT_TRUE(m_io->postInputRecord(&typed));
    // Both keys go behind the text, ahead of the typed key queued after it.
    ASSERT_TRUE(m_io->postKeyAfterText(&enter));
    // The second key lands behind the first, not between it and the text, so a key added this way
    // counts as the end of the text for the next one.
    ASSERT_TRUE(m_io->postKeyAfterText(&enter));
    EXPECT_EQ(queuedText(m_io), L"1,1\r\rx");

    const std::vector<ReadEvent> expected = {{kCharEvent, '1'},   {kCharEvent, ','},
                                             {kCharEvent, '1'},   {kLineComplete, 13},
                                             {kLineComplete, 13}, {kCharEvent, 'x'}};
    EXPECT_EQ(readAll(m_io), expected);

    // With no text waiting, a key goes behind everything.
    ASSERT_TRUE(m_io->postInputRecord(&typed));
    ASSERT_TRUE(m_io->postKeyAfterText(&enter));
    ASSERT_TRUE(m_io->postInputRecord(&typed));
    // The exchange text has been read by now, so the Enter goes behind the 'x' already waiting,
    // and the last 'x' follows in normal order.
    EXPECT_EQ(queuedText(m_io), L"x\rx");
    EXPECT_FALSE(m_io->postKeyAfterText(nullptr));
}

TEST_F(PvCoreUIO, QueueHoldsCountAndTextUpToItsCapacity)
{
    EXPECT_EQ(m_io->inputQueue()->count, 0);
    const InputEvent script = coreRecord(kScriptText, 0);
    const InputEvent key = coreRecord(kTypedKey, 'Z');
    ASSERT_TRUE(m_io->postInputRecord(&key));
    ASSERT_TRUE(m_io->postInputText(&script, L"LINE", 4));
    // A text takes one place per character: 1 for the key and 4 for LINE.
    EXPECT_EQ(m_io->inputQueue()->count, 5);
    EXPECT_EQ(queuedText(m_io), L"ZLINE");
    EXPECT_EQ(m_io->waitForEvent(nullptr), kCharEvent);
    // Reading takes the entry off the front, so the view begins with the next character to be
    // read.
    EXPECT_EQ(queuedText(m_io), L"LINE");

    // Bad texts and texts that do not fit queue nothing.
    EXPECT_TRUE(m_io->postInputText(&script, L"", 0));
    EXPECT_FALSE(m_io->postInputText(&script, nullptr, 2));
    EXPECT_FALSE(m_io->postInputText(&script, L"ab", -1));
    EXPECT_FALSE(m_io->postInputText(nullptr, L"ab", 2));
    // Four characters of LINE still wait, so this length fills the queue exactly and one more is
    // too long.
    const std::wstring fill(InputQueue::kCapacity - 4, L'a');
    const std::wstring over(fill.size() + 1, L'a');
    EXPECT_FALSE(m_io->postInputText(&script, over.c_str(), static_cast<int>(over.size())));
    // The text that was one too long left no part behind: a text is queued whole or not at all.
    EXPECT_EQ(m_io->inputQueue()->count, 4);
    ASSERT_TRUE(m_io->postInputText(&script, fill.c_str(), static_cast<int>(fill.size())));
    EXPECT_EQ(m_io->inputQueue()->count, InputQueue::kCapacity);
    EXPECT_FALSE(m_io->postInputRecord(&key));
    EXPECT_FALSE(m_io->postKeyAfterText(&key));
    EXPECT_EQ(m_io->inputQueue()->count, InputQueue::kCapacity);
    // The last place holds a character, so the queue's text has to be read by its count and not up
    // to a terminator.
    EXPECT_EQ(m_io->inputQueue()->text[InputQueue::kCapacity - 1], L'a');
}

TEST_F(PvCoreUIO, ACountedTerminatorIsQueuedAndReadsAsTheCharacterZero)
{
    // The status-bar buttons count the terminator: its 0 runs the procedure their text names,
    // so it must reach the reader after the text.
    struct Case
    {
        const char *name;
        std::wstring text;
        int count;
    };

    // The lengths are given explicitly because a string built from the literal alone would stop at
    // the first 0. The first text has 9 visible characters and the terminator, 10 in all.
    const Case cases[] = {
            {"length with its terminator", std::wstring(L"'GRID_STB\0", 10), 10},
            {"only a terminator", std::wstring(L"\0", 1), 1},
            {"a NUL inside", std::wstring(L"a\0b", 3), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InputEvent button = coreRecord(kTypedKey, 0);
        ASSERT_TRUE(m_io->postEventText(&button, c.text.c_str(), c.count));
        EXPECT_EQ(queuedText(m_io), c.text);
        EXPECT_TRUE(m_io->hasPendingEvents());
        const std::vector<ReadEvent> events = readAll(m_io);
        // Compared with ASSERT because the loop below indexes the text by the number of events.
        ASSERT_EQ(events.size(), c.text.size());
        for (std::size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i], (ReadEvent{kCharEvent, static_cast<int>(c.text[i])}));
    }
    // The terminator takes a place in the queue like any character.
    const InputEvent script = coreRecord(kScriptText, 0);
    const std::wstring fill(InputQueue::kCapacity, L'a');
    // The count is one more than the characters, which takes in the terminator that c_str()
    // provides. That makes one entry more than an empty queue can hold, so it is refused.
    EXPECT_FALSE(m_io->postInputText(&script, fill.c_str(), static_cast<int>(fill.size()) + 1));
    EXPECT_EQ(m_io->inputQueue()->count, 0);
}

TEST_F(PvCoreUIO, PendingBusyAndEventClassesCountWhatIsNotRead)
{
    EXPECT_FALSE(m_io->hasPendingEvents());
    EXPECT_FALSE(m_io->isBusy());
    const InputEvent typed = coreRecord(kTypedKey, 'a');
    const InputEvent move = coreRecord(kPointerMove, 0, 5, 5);
    const InputEvent wake = coreRecord(kWakeUp, 0, kWakeUpMiscInput);
    const InputEvent menu = coreRecord(kMenuText, 0);
    ASSERT_TRUE(m_io->postInputRecord(&typed));
    ASSERT_TRUE(m_io->postInputRecord(&move));
    ASSERT_TRUE(m_io->postInputRecord(&wake));
    ASSERT_TRUE(m_io->postInputText(&menu, L"ZOOM", 4));
    EXPECT_TRUE(m_io->hasPendingEvents());
    EXPECT_TRUE(m_io->isBusy());
    // The typed class counts two of the waiting entries, so the four characters of the menu text
    // are not among them.
    EXPECT_EQ(m_io->unhandledEventCount(kTypedInputClass), 2);
    // Three single records and the four characters of ZOOM make 7.
    EXPECT_EQ(m_io->unhandledEventCount(kAnyInputClass), 7);
    // A class that does not exist counts as empty instead of failing.
    EXPECT_EQ(m_io->unhandledEventCount(3), 0);
    EXPECT_EQ(m_io->unhandledEventCount(-1), 0);

    readAll(m_io);
    EXPECT_EQ(m_io->unhandledEventCount(kTypedInputClass), 0);
    EXPECT_EQ(m_io->unhandledEventCount(kAnyInputClass), 0);
    EXPECT_FALSE(m_io->hasPendingEvents());
    EXPECT_FALSE(m_io->isBusy());
}

TEST_F(PvCoreUIO, CharactersReadAreEditedIntoTheKeyboardText)
{
    const InputEvent script = coreRecord(kScriptText, 0);
    const InputEvent backspace = coreRecord(kTypedKey, 8);
    const InputEvent enter = coreRecord(kScriptText, 13);
    ASSERT_TRUE(m_io->postInputText(&script, L"ZOOMS", 5));
    ASSERT_TRUE(m_io->postInputRecord(&backspace));
    ASSERT_TRUE(m_io->postKeyAfterText(&enter));
    readAll(m_io);
    // The backspace takes the S off ZOOMS. Enter adds no character and does not empty the line, so
    // ZOOM stays and selStart is at its end, 4.
    EXPECT_EQ(keyboardText(m_io), L"ZOOM");
    EXPECT_EQ(m_io->textBuffer()->modified, 1);
    EXPECT_EQ(m_io->textBuffer()->selStart, 4);
    // The edit line's Delete reads as a key but leaves the text alone.
    const InputEvent deleteKey = coreRecord(kTypedKey, 0xFF, 0, 0, 0x2E);
    ASSERT_TRUE(m_io->postInputRecord(&deleteKey));
    readAll(m_io);
    EXPECT_EQ(keyboardText(m_io), L"ZOOM");
    // The line began with script text: it is the script's, and echoed.
    EXPECT_EQ(m_io->inputSource(), 1);
    // Starts at -1 so that the 0 expected below proves the flags were written.
    int flags = -1;
    ASSERT_EQ(m_io->readLineFlags(&flags), 0);
    EXPECT_EQ(flags, 0);

    // Clearing also forgets where the line came from; without that, the exchange text below would
    // still be counted as the script's.
    m_io->clearKeyboardBuffer();
    EXPECT_EQ(keyboardText(m_io), L"");
    EXPECT_EQ(m_io->inputSource(), 0);
    const InputEvent exchange = coreRecord(kExchangeText, 0);
    ASSERT_TRUE(m_io->postInputText(&exchange, L"1,1", 3));
    readAll(m_io);
    EXPECT_EQ(keyboardText(m_io), L"1,1");
    ASSERT_EQ(m_io->readLineFlags(&flags), 0);
    EXPECT_EQ(flags, kLineNotEchoed);
    EXPECT_EQ(m_io->inputSource(), 0);

    // Option 20 leaves the text alone while it is set.
    EXPECT_EQ(m_io->setOption(kOptionLeaveTextAlone, 1), 0);
    ASSERT_TRUE(m_io->postInputRecord(&backspace));
    readAll(m_io);
    // The backspace was read like any key but not applied to the line.
    EXPECT_EQ(keyboardText(m_io), L"1,1");
    EXPECT_EQ(m_io->setOption(kOptionLeaveTextAlone, 0), 1);
    EXPECT_EQ(m_io->option(kOptionLeaveTextAlone), 0);
    EXPECT_EQ(m_io->option(99), 0);

    // A full line takes no more characters.
    m_io->clearKeyboardBuffer();
    const std::wstring full(TavoTextEditorBuffer::kCapacity, L'q');
    // Sent in two halves of 1024, with the queue emptied after each, because the 2048 characters
    // together are one more than the queue holds.
    for (int part = 0; part < 2; ++part) {
        ASSERT_TRUE(m_io->postInputText(&script, full.c_str(), 1024));
        readAll(m_io);
    }
    // The length includes the terminator, so the line stops at one character less than the
    // capacity and the rest is read without being stored.
    EXPECT_EQ(m_io->textBuffer()->length, TavoTextEditorBuffer::kCapacity);
    EXPECT_EQ(m_io->textBuffer()->text[TavoTextEditorBuffer::kCapacity - 1], L'\0');
}

TEST_F(PvCoreUIO, CancelRequestIsKeptUntilCleared)
{
    EXPECT_FALSE(m_io->isCancelRequested());
    m_io->setCancelRequest(true);
    EXPECT_TRUE(m_io->isCancelRequested());
    readAll(m_io);
    EXPECT_TRUE(m_io->isCancelRequested());
    m_io->setCancelRequest(false);
    EXPECT_FALSE(m_io->isCancelRequested());

    // Queueing an escape or a menu cancel sets it; reading it does not clear it.
    const InputEvent escape = coreRecord(kTypedKey, 27);
    const InputEvent menuCancel = coreRecord(kMenuText, 3);
    // A menu text with an ordinary character shows that the value 3 asks for the cancel, not the
    // menu kind by itself.
    const InputEvent plain = coreRecord(kMenuText, 'a');
    ASSERT_TRUE(m_io->postInputRecord(&plain));
    EXPECT_FALSE(m_io->isCancelRequested());
    for (const InputEvent *cancel : {&escape, &menuCancel}) {
        ASSERT_TRUE(m_io->postInputRecord(cancel));
        // Checked before anything is read: the request has to be visible while the key is still
        // waiting in the queue.
        EXPECT_TRUE(m_io->isCancelRequested());
        readAll(m_io);
        EXPECT_TRUE(m_io->isCancelRequested());
        // Without this reset the second pass would succeed on the flag left by the first.
        m_io->setCancelRequest(false);
    }
}

TEST_F(PvCoreUIO, InterruptIsReadAheadOfQueuedInput)
{
    const InputEvent key = coreRecord(kTypedKey, 'a');
    ASSERT_TRUE(m_io->postInputRecord(&key));
    m_io->requestInterrupt(true);
    EXPECT_TRUE(m_io->isInterruptRequested());
    // The interrupt comes first though the key was queued earlier. It takes no place in the queue
    // and reading it clears it, so the key follows undisturbed.
    const std::vector<ReadEvent> expected = {{kInterrupted, -1}, {kCharEvent, 'a'}};
    EXPECT_EQ(readAll(m_io), expected);
    EXPECT_FALSE(m_io->isInterruptRequested());

    // A request withdrawn before it is read leaves no event behind.
    m_io->requestInterrupt(true);
    m_io->requestInterrupt(false);
    EXPECT_EQ(m_io->waitForEvent(nullptr), kNoEvent);
}

// Hooks of a pretend application: waiting counts the waits and queues a key the second time.
struct HookLog
{
    // The object that hookWait queues its key on; it has to be the one whose waitForEvent is
    // running, or the wait never ends.
    ITavoCoreUserIO *io = nullptr;
    ITavoCoreUIOContext *context = nullptr;
    int waits = 0;
    int resumes = 0;
};

void hookWait(ITavoCoreUIOContext *context, void *data)
{
    auto *log = static_cast<HookLog *>(data);
    log->context = context;
    // The first wait returns with the queue still empty, which makes the object wait again; the
    // second queues 'k'. Setting waits to 1 beforehand makes the next wait deliver at once.
    if (++log->waits == 2) {
        const InputEvent key = coreRecord(kTypedKey, 'k');
        EXPECT_TRUE(log->io->postInputRecord(&key));
    }
}

void hookResume(void *data)
{
    ++static_cast<HookLog *>(data)->resumes;
}

TEST_F(PvCoreUIO, EmptyQueueWaitsThroughTheHookUnlessPolling)
{
    // With no hooks set there is nobody to resume, and the factory says so.
    EXPECT_FALSE(m_factory->resumeReader());
    HookLog log;
    log.io = m_io;
    Hooks hooks;
    hooks.waitForInput = &hookWait;
    hooks.resumeReader = &hookResume;
    hooks.data = &log;
    // m_io was made before this call, so the hooks have to reach existing objects as well.
    m_factory->setHooks(&hooks);

    // Polling answers at once without waiting; it nests and never goes below 0.
    m_io->enterPolling(1);
    m_io->enterPolling(1);
    // Two entered and one left: polling is still on, so the next read does not wait.
    m_io->leavePolling(1);
    EXPECT_TRUE(m_io->isPolling());
    EXPECT_EQ(m_io->waitForEvent(nullptr), kNoEvent);
    EXPECT_EQ(log.waits, 0);
    m_io->leavePolling(1);
    m_io->leavePolling(1);
    EXPECT_FALSE(m_io->isPolling());

    // A wait that brings nothing waits again; the second brings the key.
    auto *context = reinterpret_cast<ITavoCoreUIOContext *>(&log);
    EXPECT_EQ(m_io->waitForEvent(context), kCharEvent);
    EXPECT_EQ(log.waits, 2);
    EXPECT_EQ(log.context, context);

    // Objects made later get the hooks too; resuming calls the application's hook.
    ITavoCoreUserIO *later = m_factory->createUserIO(0);
    log.io = later;
    log.waits = 1;
    EXPECT_EQ(later->waitForEvent(nullptr), kCharEvent);
    m_factory->releaseUserIO(later);
    EXPECT_TRUE(m_factory->resumeReader());
    EXPECT_EQ(log.resumes, 1);

    // A caller the hooks say cannot wait is answered at once.
    hooks.canWait = [](ITavoCoreUIOContext *, void *) { return false; };
    m_factory->setHooks(&hooks);
    log.io = m_io;
    log.waits = 0;
    EXPECT_EQ(m_io->waitForEvent(nullptr), kNoEvent);
    EXPECT_EQ(log.waits, 0);

    // The hooks point at locals of this test, while the factory is still used in TearDown, so they
    // are taken out before the test returns.
    m_factory->setHooks(nullptr);
    EXPECT_FALSE(m_factory->resumeReader());
    EXPECT_EQ(m_io->waitForEvent(nullptr), kNoEvent);
}

// The headless driver on real fibers: the application fiber queues typed keys and resumes the
// document fiber, whose loop reads until it has to wait and then gives control back.
struct FiberDriver
{
    PvConvertThreadToFiberFn convert = nullptr;
    PvCreateFiberFn create = nullptr;
    PvDeleteFiberFn remove = nullptr;
    PvSwitchToFiberFn switchTo = nullptr;
    // The test's own thread, converted to a fiber; driverWait switches to it to give control back.
    void *appFiber = nullptr;
    void *docFiber = nullptr;
    ITavoCoreUserIO *io = nullptr;
    // Filled on the document fiber and compared on the application fiber. They share one thread
    // and switch by hand, so no lock is needed.
    std::vector<int> read;
    std::vector<std::string> trace;
};

void driverWait(ITavoCoreUIOContext *, void *data)
{
    auto *driver = static_cast<FiberDriver *>(data);
    driver->trace.push_back("wait");
    // Runs on the document fiber, inside waitForEvent. The call returns when driverResume switches
    // back, and waitForEvent then finds the keys queued meanwhile.
    driver->switchTo(driver->appFiber);
}

void driverResume(void *data)
{
    auto *driver = static_cast<FiberDriver *>(data);
    driver->trace.push_back("resume");
    // Runs on the application fiber and returns when the document fiber has read what it can and
    // waits again.
    driver->switchTo(driver->docFiber);
}

void driverDocumentLoop(void *data)
{
    auto *driver = static_cast<FiberDriver *>(data);
    // The loop has no exit; the fiber ends by being deleted while it waits. It must not be resumed
    // without a wait hook, because waitForEvent would answer kNoEvent at once and the loop would
    // never give control back.
    for (;;) {
        if (driver->io->waitForEvent(nullptr) != kCharEvent)
            continue;
        int character = 0;
        int flags = 0;
        if (driver->io->readCharEvent(&character, &flags) == 0)
            driver->read.push_back(character);
    }
}

TEST_F(PvCoreUIO, TypedKeysReachTheDocumentFiberAndControlComesBack)
{
    HMODULE fiberModule = LoadLibrary(L"PvFiber");
    ASSERT_NE(fiberModule, nullptr);
    FiberDriver driver;
    driver.convert = reinterpret_cast<PvConvertThreadToFiberFn>(
            GetProcAddress(fiberModule, "PvConvertThreadToFiber"));
    driver.create = reinterpret_cast<PvCreateFiberFn>(GetProcAddress(fiberModule, "PvCreateFiber"));
    driver.remove = reinterpret_cast<PvDeleteFiberFn>(GetProcAddress(fiberModule, "PvDeleteFiber"));
    driver.switchTo =
            reinterpret_cast<PvSwitchToFiberFn>(GetProcAddress(fiberModule, "PvSwitchToFiber"));
    ASSERT_TRUE(driver.convert && driver.create && driver.remove && driver.switchTo);
    // The thread has to be a fiber itself before it can switch to another one and be switched back
    // to.
    driver.appFiber = driver.convert(nullptr);
    // Creating the fiber does not start it, so driver.io and the hooks can still be set before the
    // first switch.
    driver.docFiber = driver.create(0, &driverDocumentLoop, &driver);
    ASSERT_TRUE(driver.appFiber && driver.docFiber);
    driver.io = m_io;
    Hooks hooks;
    hooks.waitForInput = &driverWait;
    hooks.resumeReader = &driverResume;
    hooks.data = &driver;
    m_factory->setHooks(&hooks);

    // The document fiber starts and waits for input.
    driver.switchTo(driver.docFiber);
    for (wchar_t c : std::wstring(L"LINE ")) {
        const InputEvent key = coreRecord(kTypedKey, c);
        ASSERT_TRUE(m_io->postInputRecord(&key));
    }
    EXPECT_TRUE(m_factory->resumeReader());
    EXPECT_EQ(driver.read, (std::vector<int>{'L', 'I', 'N', 'E', ' '}));
    // The first wait is the fiber's start. One resume then reads all five keys without a wait
    // between them, and the last wait returns control.
    EXPECT_EQ(driver.trace, (std::vector<std::string>{"wait", "resume", "wait"}));
    EXPECT_FALSE(m_io->hasPendingEvents());

    // Deleting the waiting fiber unwinds its stack.
    m_factory->setHooks(nullptr);
    driver.remove(driver.docFiber);
    driver.remove(driver.appFiber);
    FreeLibrary(fiberModule);
}

// The fuzz harness's seeds, and inputs at the queue's limits, lose no entry and invent none.
TEST_F(PvCoreUIO, FuzzSeedsReadBackEveryEntry)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("core-uio");
    // With no seeds the loop below would pass without testing anything.
    ASSERT_FALSE(seeds.empty());
    for (const PvFuzzSeed &seed : seeds)
        EXPECT_TRUE(PvCoreUIOFuzz::run(m_factory, seed.bytes.data(), seed.bytes.size()))
                << seed.name;
    // A text of 2047 characters fills the queue; the record and the text behind it are refused.
    std::vector<uint8_t> full = {2, 0, 0, 0, 0x87, 0xFF};
    full.insert(full.end(), InputQueue::kCapacity, 'A');
    // A key record with value 66, then a text of one character, 67; both meet a full queue. The
    // two 4s read one entry each, and the driver reads back the remaining 2045 at the end.
    const uint8_t behind[] = {0, 0, 0, 66, 3, 0, 0, 0, 0x01, 67, 4, 4};
    full.insert(full.end(), std::begin(behind), std::end(behind));
    EXPECT_TRUE(PvCoreUIOFuzz::run(m_factory, full.data(), full.size()));
    // A negative length is refused and queues nothing.
    const std::vector<uint8_t> negative = {2, 7, 0, 0, 0xC5, 0x10, 4};
    EXPECT_TRUE(PvCoreUIOFuzz::run(m_factory, negative.data(), negative.size()));
}

} // namespace
