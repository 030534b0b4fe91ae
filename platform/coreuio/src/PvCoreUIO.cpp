// The user-input module: input objects that keep a document's queued records and texts in order
// and hand them to the document's command fiber one event at a time, and the factory that makes
// them. It knows nothing of the application: waiting and resuming go through the hooks the
// application installs.
#include "ITavoCoreUserIO.h"
#include "PvCoreUIOExport.h"

#include <algorithm>
#include <deque>
#include <map>
#include <new>
#include <set>

using namespace TavoCoreUIO;

namespace {

// One queued entry: a record, or one character of a queued text (the text's record with the
// character as its value).
struct CoreUIOEntry
{
    InputEvent record;
    // A key queued behind a text: it ends the text and reads as a line-complete event.
    bool endsText = false;
};

bool coreUIOIsTextKind(int32_t kind)
{
    return kind == kExchangeText || kind == kScriptText || kind == kLispText || kind == kMenuText;
}

bool coreUIOIsPointerKind(int32_t kind)
{
    return kind == kPointerMove || kind == kPointerPress || kind == kPointerRelease || kind == 4
           || kind == 5 || kind == kPointerDoubleClick || kind == kPointerRightDoubleClick;
}

// An escape typed or sent as a key, or the cancel of a menu macro.
bool coreUIOIsCancel(const InputEvent &record)
{
    return (record.kind == kTypedKey && record.value == 27)
           || (record.kind == kMenuText && record.value == 3);
}

// The edit line's Delete: the caret stays at the end of the text, so there is nothing after it
// to take away.
bool coreUIOIsDeleteKey(const InputEvent &record)
{
    return record.kind == kTypedKey && record.value == 0xFF && record.modifiers == 0x2E;
}

// Anything that is neither a text of the machinery nor a wake-up came from the user.
bool coreUIOIsTypedInput(int32_t kind)
{
    return kind >= 0 && kind < kExchangeText;
}

class PvCoreUserIO final : public ITavoCoreUserIO
{
public:
    explicit PvCoreUserIO(const Hooks &hooks) : m_hooks(hooks) {}

    ~PvCoreUserIO() = default;

    void setHooks(const Hooks &hooks) { m_hooks = hooks; }

    void bindDataExchange(const InputEditorBlock *inputEditor) override
    {
        m_inputEditor = inputEditor;
    }

    TavoTextEditorBuffer *textBuffer() override { return &m_text; }

    const InputQueue *inputQueue() const override { return &m_view; }

    int waitForEvent(ITavoCoreUIOContext *context) override
    {
        for (;;) {
            if (m_interrupt) {
                m_interrupt = false;
                m_current = {};
                m_currentEvent = kInterrupted;
                return kInterrupted;
            }
            if (!m_queue.empty())
                return takeFront();
            // Nothing queued: a polling read answers at once, and without a hook, or on a fiber
            // that cannot leave, there is no one to wait for.
            if (m_polling > 0 || !m_hooks.waitForInput
                || (m_hooks.canWait && !m_hooks.canWait(context, m_hooks.data))) {
                m_currentEvent = kNoEvent;
                return kNoEvent;
            }
            // The application resumes this fiber when it has queued something, or on an idle
            // tick with nothing new, after which it waits again.
            m_hooks.waitForInput(context, m_hooks.data);
        }
    }

    int readPointerEvent(int *x, int *y, int *kind, int *modifiers) override
    {
        if (m_currentEvent != kPointerEvent)
            return 1;
        if (x)
            *x = m_current.record.x;
        if (y)
            *y = m_current.record.y;
        if (kind)
            *kind = m_current.record.kind;
        if (modifiers)
            *modifiers = m_current.record.modifiers;
        return 0;
    }

    int readCharEvent(int *character, int *flags) override
    {
        if (m_currentEvent != kCharEvent && m_currentEvent != kLineComplete)
            return 1;
        const InputEvent &record = m_current.record;
        if (character)
            *character = record.value;
        if (flags)
            *flags = record.modifiers;
        if (m_text.length <= 1)
            m_lineKind = record.kind;
        if (m_currentEvent == kCharEvent && option(kOptionLeaveTextAlone) == 0
            && !coreUIOIsDeleteKey(record))
            editText(record.value);
        return 0;
    }

    int readCaretEvent(int *kind, int *first, int *second) override
    {
        if (m_currentEvent != kCaretEvent)
            return 1;
        if (kind)
            *kind = m_current.record.value;
        if (first)
            *first = m_current.record.x;
        if (second)
            *second = m_current.record.y;
        return 0;
    }

    int readLineFlags(int *flags) override
    {
        if (!flags)
            return 1;
        *flags = (m_lineKind == kExchangeText || m_lineKind == kLispText) ? kLineNotEchoed : 0;
        return 0;
    }

    int readEventTypes(int *current, int *previous) override
    {
        if (current)
            *current = m_currentType;
        if (previous)
            *previous = m_previousType;
        return 0;
    }

    bool postInputRecord(const InputEvent *record) override
    {
        if (!record || m_queue.size() >= static_cast<size_t>(InputQueue::kCapacity))
            return false;
        push(m_queue.end(), {*record, false});
        return true;
    }

    bool postKeyAfterText(const InputEvent *record) override
    {
        if (!record || m_queue.size() >= static_cast<size_t>(InputQueue::kCapacity))
            return false;
        // The key goes right behind the text queued last, and from then on it is that text's
        // end, so a second key follows the first. With no text waiting it goes behind everything.
        const size_t at = m_textEnd > 0 ? m_textEnd : m_queue.size();
        push(m_queue.begin() + static_cast<std::ptrdiff_t>(at), {*record, true});
        if (m_textEnd > 0)
            m_textEnd = at + 1;
        return true;
    }

    bool postInputText(const InputEvent *record, const wchar_t *text, int count) override
    {
        if (!record || !text || count < 0)
            return false;
        // A counted terminator is queued too: the status-bar buttons count it, and the 0 it
        // reads as is what runs the transparent procedure the text names.
        if (static_cast<size_t>(count) > InputQueue::kCapacity - m_queue.size())
            return false;
        CoreUIOEntry entry{*record, false};
        for (int i = 0; i < count; ++i) {
            entry.record.value = static_cast<int32_t>(text[i]);
            push(m_queue.end(), entry);
        }
        if (count > 0)
            m_textEnd = m_queue.size();
        return true;
    }

    void closeRequested() override {}

    // Reads are synchronous: the reader takes the queue as it stands at its next read.
    void notifyInputQueued() override {}

    bool hasPendingEvents() const override { return !m_queue.empty(); }

    void clearKeyboardBuffer() override
    {
        m_text.clear();
        m_lineKind = kTypedKey;
    }

    int unhandledEventCount(int eventClass) const override
    {
        if (eventClass == kAnyInputClass)
            return static_cast<int>(m_queue.size());
        if (eventClass != kTypedInputClass)
            return 0;
        return static_cast<int>(
                std::count_if(m_queue.begin(), m_queue.end(), [](const CoreUIOEntry &e) {
                    return coreUIOIsTypedInput(e.record.kind);
                }));
    }

    int inputSource() const override
    {
        return (m_lineKind == kScriptText || m_lineKind == kMenuText) ? 1 : 0;
    }

    bool isInterruptRequested() const override { return m_interrupt; }

    bool isPolling() const override { return m_polling > 0; }

    int setOption(int which, int value) override
    {
        int &slot = m_options[which];
        const int previous = slot;
        slot = value;
        return previous;
    }

    int option(int which) const override
    {
        const auto it = m_options.find(which);
        return it == m_options.end() ? 0 : it->second;
    }

    bool isBusy() const override { return !m_queue.empty(); }

    void requestInterrupt(bool interrupt) override { m_interrupt = interrupt; }

    void setCancelRequest(bool cancel) override { m_cancel = cancel; }

    bool isCancelRequested() const override { return m_cancel; }

    void enterPolling(int depth) override
    {
        if (depth > 0)
            m_polling += depth;
    }

    void leavePolling(int depth) override
    {
        if (depth > 0)
            m_polling = std::max(0, m_polling - depth);
    }

private:
    void push(std::deque<CoreUIOEntry>::iterator at, const CoreUIOEntry &entry)
    {
        if (coreUIOIsCancel(entry.record))
            m_cancel = true;
        const bool atEnd = at == m_queue.end();
        m_queue.insert(at, entry);
        if (!atEnd) {
            syncView();
            return;
        }
        m_view.text[m_view.count++] = static_cast<wchar_t>(entry.record.value);
    }

    int takeFront()
    {
        m_current = m_queue.front();
        m_queue.pop_front();
        if (m_textEnd > 0)
            --m_textEnd;
        std::copy(m_view.text + 1, m_view.text + m_view.count, m_view.text);
        --m_view.count;
        m_previousType = m_currentType;
        m_currentType = m_current.record.kind;
        m_currentEvent = eventOf(m_current);
        return m_currentEvent;
    }

    static int eventOf(const CoreUIOEntry &entry)
    {
        const int32_t kind = entry.record.kind;
        if (kind == kWakeUp)
            return kInputRestarted;
        if (kind == kCaretMove)
            return kCaretEvent;
        if (coreUIOIsPointerKind(kind))
            return kPointerEvent;
        if (kind == kTypedKey || coreUIOIsTextKind(kind))
            return entry.endsText ? kLineComplete : kCharEvent;
        // A kind the reader does not know: it reads as an unhandled event.
        return kUnknownEvent;
    }

    void editText(int32_t character)
    {
        if (character == 8) {
            if (m_text.length > 1) {
                --m_text.length;
                m_text.text[m_text.length - 1] = L'\0';
                m_text.modified = 1;
                placeCaretAtEnd();
            }
            return;
        }
        // Keys that end or cancel a line stay out of it.
        if (character == 0 || character == 3 || character == 10 || character == 13
            || character == 27 || (character < 32 && character != 9))
            return;
        if (m_text.length >= TavoTextEditorBuffer::kCapacity)
            return;
        m_text.text[m_text.length - 1] = static_cast<wchar_t>(character);
        m_text.text[m_text.length] = L'\0';
        ++m_text.length;
        placeCaretAtEnd();
    }

    void placeCaretAtEnd()
    {
        m_text.selStart = m_text.selEnd = static_cast<uint16_t>(m_text.length - 1);
    }

    void syncView()
    {
        m_view.count = static_cast<int32_t>(m_queue.size());
        int i = 0;
        for (const CoreUIOEntry &entry : m_queue)
            m_view.text[i++] = static_cast<wchar_t>(entry.record.value);
    }

    Hooks m_hooks;
    const InputEditorBlock *m_inputEditor = nullptr;
    TavoTextEditorBuffer m_text;
    InputQueue m_view;
    std::deque<CoreUIOEntry> m_queue;
    // One past the last entry of the text queued last, counted from the front; 0 when none of
    // it is waiting.
    size_t m_textEnd = 0;
    CoreUIOEntry m_current;
    int m_currentEvent = kNoEvent;
    int32_t m_currentType = kTypedKey;
    int32_t m_previousType = kTypedKey;
    // Kind of the record that began the line in the keyboard text.
    int32_t m_lineKind = kTypedKey;
    std::map<int, int> m_options;
    int m_polling = 0;
    bool m_interrupt = false;
    bool m_cancel = false;
};

class PvCoreUIOFactory final : public ITavoCoreUIOFactory
{
public:
    ~PvCoreUIOFactory()
    {
        for (PvCoreUserIO *userIO : m_made)
            delete userIO;
    }

    ITavoCoreUserIO *createUserIO(int) override
    {
        auto *userIO = new (std::nothrow) PvCoreUserIO(m_hooks);
        if (userIO)
            m_made.insert(userIO);
        return userIO;
    }

    void releaseUserIO(ITavoCoreUserIO *userIO) override
    {
        // Only objects of this factory are deleted; anything else is left alone.
        const auto it = m_made.find(static_cast<PvCoreUserIO *>(userIO));
        if (it == m_made.end())
            return;
        delete *it;
        m_made.erase(it);
    }

    void setHooks(const Hooks *hooks) override
    {
        m_hooks = hooks ? *hooks : Hooks{};
        for (PvCoreUserIO *userIO : m_made)
            userIO->setHooks(m_hooks);
    }

    bool resumeReader() override
    {
        if (!m_hooks.resumeReader)
            return false;
        m_hooks.resumeReader(m_hooks.data);
        return true;
    }

private:
    Hooks m_hooks;
    std::set<PvCoreUserIO *> m_made;
};

PvCoreUIOFactory *g_coreUIOFactory = nullptr;

} // namespace

extern "C" {

PVCOREUIO_EXPORT ITavoCoreUIOFactory *GetTavoCoreUIOFactory()
{
    if (!g_coreUIOFactory)
        g_coreUIOFactory = new (std::nothrow) PvCoreUIOFactory;
    return g_coreUIOFactory;
}

PVCOREUIO_EXPORT void DestroyTavoCoreUIOFactory(ITavoCoreUIOFactory *factory)
{
    if (!factory || factory != g_coreUIOFactory)
        return;
    delete g_coreUIOFactory;
    g_coreUIOFactory = nullptr;
}

} // extern "C"
