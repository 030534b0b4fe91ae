// The input object of a document and the factory of the user-input module "PvCoreUIO".
//
// The user interface and the command machinery queue what the user types or clicks, and the text
// of scripts, menu macros, LISP expressions and the fiber data exchange, as input records in the
// document's input object; the document's command fiber reads them back one event at a time. The
// module is loaded by name and reached only through these tables, so the order of the virtual
// operations is binding: do not insert, remove or reorder them.
#pragma once

#include "TavoTextEditorBuffer.h"

#include <cstddef>
#include <cstdint>

class ITavoCoreUIOContext;

static_assert(sizeof(wchar_t) == 4, "input texts are UTF-32");

namespace TavoCoreUIO {

/// One input record, 20 bytes, passed by address.
struct InputEvent
{
    /// What the record is (`RecordKind`).
    int32_t kind = 0;
    /// Pointer position in view pixels; in a wake-up record `x` is 1 for script or menu input
    /// waiting and 2 for the end of opening a drawing.
    int32_t x = 0;
    int32_t y = 0;
    /// Modifier bits of keys and pointer records: 0x3 Shift, 0xC Control, 0x10 Alt.
    uint16_t modifiers = 0;
    uint8_t reserved[2] = {};
    /// The character of a key record (13 Enter, 27 escape).
    int32_t value = 0;
};

static_assert(sizeof(InputEvent) == 20, "an input record is 20 bytes");
static_assert(offsetof(InputEvent, x) == 4 && offsetof(InputEvent, y) == 8
                      && offsetof(InputEvent, modifiers) == 12 && offsetof(InputEvent, value) == 16,
              "input record layout");

/// Kinds of input records.
enum RecordKind : int32_t {
    kTypedKey = 0,    ///< a key the user typed (or a character sent as if typed)
    kPointerMove = 1, ///< pointer records carry the position and the modifiers
    kPointerPress = 2,
    kPointerRelease = 3,
    kPointerDoubleClick = 10,
    kPointerRightDoubleClick = 12,
    kCaretMove = 0x20,      ///< the edit caret: `value` is the caret kind, `x` and `y` positions
    kExchangeText = 0x1000, ///< text and keys of the fiber data exchange
    kScriptText = 0x2000,   ///< text and keys of a running script
    kLispText = 0x4000,     ///< a LISP expression to evaluate
    kWakeUp = 0x8000,       ///< nothing to read: the reader is to look at its other sources
    kMenuText = 0x10000,    ///< menu-macro text and keys (3 cancels)
};

/// Values of `InputEvent::x` in a wake-up record.
enum WakeUpReason : int32_t {
    kWakeUpMiscInput = 1,
    kWakeUpOpenEnded = 2,
};

/// What `waitForEvent` answers.
enum EventKind : int {
    kNoEvent = 0,         ///< nothing queued while polling, or no way to wait
    kPointerEvent = 1,    ///< read it with `readPointerEvent`
    kCharEvent = 2,       ///< read it with `readCharEvent`
    kLineComplete = 4,    ///< a key that ends the text queued before it; `readCharEvent` gives it
    kCaretEvent = 5,      ///< read it with `readCaretEvent`
    kUnknownEvent = 7,    ///< a record of a kind the object does not know
    kInterrupted = 10,    ///< an interrupt was requested
    kInputRestarted = 13, ///< a wake-up record
};

/// Event classes counted by `unhandledEventCount`.
enum EventClass : int {
    kTypedInputClass = 1, ///< typed keys and pointer records not read yet
    kAnyInputClass = 2,   ///< every entry not read yet
};

/// Options of `setOption`.
enum Option : int {
    /// While nonzero, characters read are not edited into the keyboard text (a read that only
    /// looks for a cancel leaves the line alone). 0 at first.
    kOptionLeaveTextAlone = 20,
};

/// Line flag of `readLineFlags`: the line came from the exchange or a LISP expression and is not
/// echoed.
constexpr int kLineNotEchoed = 0x4000;

/// Character flag of `readCharEvent`: the character is not echoed.
constexpr int kCharNotEchoed = 0x8000;

/// The characters waiting in an input object, one entry per key record or text character, in
/// the order they will be read.
struct InputQueue
{
    /// Entries an input object holds at most.
    static constexpr int kCapacity = 2047;

    int32_t count = 0;
    wchar_t text[kCapacity] = {};
};

/// The block a document hands to its input object so that typed keys reach its command line.
struct InputEditorBlock
{
    int32_t state[2] = {1, 0};
    /// The input editor's handler table.
    const void *handlerTable = nullptr;
    int32_t capacity = 256;
    int32_t enabled = 1;
};

/// What the application lends the module: a way for the reading fiber to wait, and a way for the
/// application fiber to let it read what was just queued.
struct Hooks
{
    /// Called on the reading fiber when nothing is queued; returns once the application has
    /// switched back to it.
    void (*waitForInput)(ITavoCoreUIOContext *context, void *data) = nullptr;
    /// Called on the application fiber after queueing: switches back to the reading fiber.
    void (*resumeReader)(void *data) = nullptr;
    void *data = nullptr;
    /// Whether the calling fiber can wait at all (false on the application fiber, which has no
    /// one to wait for); a read that cannot wait answers `kNoEvent` at once. Null: it can.
    bool (*canWait)(ITavoCoreUIOContext *context, void *data) = nullptr;
};

/// Names of the module's exports.
constexpr const char *kGetFactoryExport = "GetTavoCoreUIOFactory";
constexpr const char *kDestroyFactoryExport = "DestroyTavoCoreUIOFactory";

} // namespace TavoCoreUIO

/// The input object of one document. It is made and released by the module's factory.
class ITavoCoreUserIO
{
public:
    /// 0: attaches the document's input editor, or detaches it with null. The block is kept by
    /// address and must outlive the attachment.
    virtual void bindDataExchange(const TavoCoreUIO::InputEditorBlock *inputEditor) = 0;
    /// 1: the keyboard text: the line read so far, owned by the object.
    virtual TavoTextEditorBuffer *textBuffer() = 0;
    /// 2: what is waiting to be read.
    virtual const TavoCoreUIO::InputQueue *inputQueue() const = 0;
    /// 3: the next event (`EventKind`). On the reading fiber, with nothing queued, waits through
    /// the application's hook; while polling, without a hook, or where the hooks say the caller
    /// cannot wait, answers `kNoEvent` at once.
    virtual int waitForEvent(ITavoCoreUIOContext *context) = 0;
    /// 4: the current pointer event; 0 on success, 1 when the current event is not one.
    virtual int readPointerEvent(int *x, int *y, int *kind, int *modifiers) = 0;
    /// 5: the character of the current character or line-complete event and its flags (the
    /// record's modifiers, `kCharNotEchoed`); 0 on success, 1 otherwise. A typed character is
    /// edited into the keyboard text here: 8 takes the last character off, 3, 13 and 27 leave
    /// the text as it is, any other character is appended.
    virtual int readCharEvent(int *character, int *flags) = 0;
    /// 6: the current caret event: its kind and two positions; 0 on success, 1 otherwise.
    virtual int readCaretEvent(int *kind, int *first, int *second) = 0;
    /// 7: the flags of the line just completed (`kLineNotEchoed`); 0 on success.
    virtual int readLineFlags(int *flags) = 0;
    /// 8: the record kinds of the current and the previous event; 0 on success.
    virtual int readEventTypes(int *current, int *previous) = 0;
    /// 9: queues one record behind everything queued before. False, queueing nothing, when the
    /// record is null or the queue is full.
    virtual bool postInputRecord(const TavoCoreUIO::InputEvent *record) = 0;
    /// 10: queues a key record right behind the text queued last (behind everything when no text
    /// is waiting); it ends that text and is read as `kLineComplete`. False when null or full.
    virtual bool postKeyAfterText(const TavoCoreUIO::InputEvent *record) = 0;
    /// 11: queues one piece of text of the record's kind, read one character at a time. False,
    /// queueing nothing, when the record or text is null, the count negative, or the text does
    /// not fit; a count of 0 queues nothing and answers true. Every counted character is queued,
    /// a counted terminator too: it reads as the character 0.
    virtual bool postInputText(const TavoCoreUIO::InputEvent *record, const wchar_t *text,
                               int count) = 0;
    /// 12: CLOSE has posted its window message. Nothing is to be done here.
    virtual void closeRequested() = 0;
    /// 13: input was queued for the reader, which reads it next.
    virtual void notifyInputQueued() = 0;
    /// 14: whether anything is waiting to be read.
    virtual bool hasPendingEvents() const = 0;
    /// 15: empties the keyboard text.
    virtual void clearKeyboardBuffer() = 0;
    /// 16: the entries of an `EventClass` not read yet; 0 for other classes, never negative.
    virtual int unhandledEventCount(int eventClass) const = 0;
    /// 17: 1 when the current line came from a script or a menu macro, else 0.
    virtual int inputSource() const = 0;
    /// 18: whether an interrupt request waits for the reader.
    virtual bool isInterruptRequested() const = 0;
    /// 19: whether the object is in polling mode.
    virtual bool isPolling() const = 0;
    /// 20: sets an option and answers its previous value (0 for an option never set).
    virtual int setOption(int option, int value) = 0;
    /// 21: the value of an option (0 for one never set).
    virtual int option(int option) const = 0;
    /// 22: true while queued input is waiting to be read: nothing else may be queued now.
    virtual bool isBusy() const = 0;
    /// 23: true asks the reader to stop the running command: its next read answers
    /// `kInterrupted` ahead of anything queued; false withdraws the request.
    virtual void requestInterrupt(bool interrupt) = 0;
    /// 24: sets or clears the cancel request. Queueing an escape (a key 27, or a menu key 3) sets
    /// it too; it stays set until cleared here.
    virtual void setCancelRequest(bool cancel) = 0;
    /// 25: the cancel request.
    virtual bool isCancelRequested() const = 0;
    /// 26: enters polling mode `depth` times (callers pass 1): a read answers at once.
    virtual void enterPolling(int depth) = 0;
    /// 27: leaves polling mode `depth` times; never below 0.
    virtual void leavePolling(int depth) = 0;

    /// The user interface's names of `postInputRecord` and `postInputText`.
    bool postEvent(const TavoCoreUIO::InputEvent *record) { return postInputRecord(record); }

    bool postEventText(const TavoCoreUIO::InputEvent *record, const wchar_t *text, int count)
    {
        return postInputText(record, text, count);
    }

protected:
    // Released only through the factory.
    ~ITavoCoreUserIO() = default;
};

/// The module's factory of input objects, shared by all documents.
class ITavoCoreUIOFactory
{
public:
    /// 0: a new input object (the argument is 0), null when it cannot be made.
    virtual ITavoCoreUserIO *createUserIO(int reserved) = 0;
    /// 1: releases an object this factory made; null is ignored.
    virtual void releaseUserIO(ITavoCoreUserIO *userIO) = 0;
    /// 2: installs the application's hooks (copied), or removes them with null.
    virtual void setHooks(const TavoCoreUIO::Hooks *hooks) = 0;
    /// 3: on the application fiber, lets the reading fiber read what was queued (the resume
    /// hook); false when no hook is installed.
    virtual bool resumeReader() = 0;

protected:
    ~ITavoCoreUIOFactory() = default;
};

extern "C" {
/// "GetTavoCoreUIOFactory": the module's factory, null on failure.
typedef ITavoCoreUIOFactory *(*PvGetTavoCoreUIOFactoryFn)();
/// "DestroyTavoCoreUIOFactory": ends the factory at shut-down.
typedef void (*PvDestroyTavoCoreUIOFactoryFn)(ITavoCoreUIOFactory *factory);
}
