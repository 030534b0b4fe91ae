// Drives one input object of the user-input module with arbitrary records and texts: the bytes
// decide what is queued (kind, value, text and its length), when the reader reads, and the
// modes it reads in; then everything left is read back. Shared by the fuzz harness and the test
// that replays its seeds.
#pragma once

#include "ITavoCoreUserIO.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace PvCoreUIOFuzz {

// The bytes of one input, taken from the front; past the end every read gives 0.
class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_at >= m_size; }

    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    int32_t word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        int32_t result;
        std::memcpy(&result, &value, sizeof result);
        return result;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The kinds a record takes: the known ones, and anything else the bytes give.
inline int32_t recordKind(Reader &in)
{
    static const int32_t kinds[] = {TavoCoreUIO::kTypedKey,
                                    TavoCoreUIO::kPointerMove,
                                    TavoCoreUIO::kPointerPress,
                                    TavoCoreUIO::kPointerRelease,
                                    TavoCoreUIO::kPointerDoubleClick,
                                    TavoCoreUIO::kPointerRightDoubleClick,
                                    TavoCoreUIO::kCaretMove,
                                    TavoCoreUIO::kExchangeText,
                                    TavoCoreUIO::kScriptText,
                                    TavoCoreUIO::kLispText,
                                    TavoCoreUIO::kWakeUp,
                                    TavoCoreUIO::kMenuText};
    const uint8_t pick = in.byte();
    if (pick < sizeof kinds / sizeof kinds[0])
        return kinds[pick];
    return pick < 0xF0 ? kinds[pick % (sizeof kinds / sizeof kinds[0])] : in.word();
}

inline TavoCoreUIO::InputEvent record(Reader &in)
{
    TavoCoreUIO::InputEvent event;
    event.kind = recordKind(in);
    const uint8_t shape = in.byte();
    // Mostly small characters (Enter, escape, backspace, letters), sometimes any 32-bit value.
    event.value = (shape & 0x80) ? in.word() : static_cast<int32_t>(in.byte());
    if (shape & 0x40) {
        event.x = in.word();
        event.y = in.word();
    }
    event.modifiers = static_cast<uint16_t>((shape & 0x20) ? in.byte() | (in.byte() << 8) : 0);
    return event;
}

// The checks of one step: the object's own view of what waits matches the count of what was
// accepted and not read yet, and the keyboard text stays a terminated line inside its buffer.
inline bool consistent(ITavoCoreUserIO *io, int waiting)
{
    const TavoCoreUIO::InputQueue *queue = io->inputQueue();
    if (!queue || queue->count != waiting || waiting < 0
        || waiting > TavoCoreUIO::InputQueue::kCapacity)
        return false;
    if (io->unhandledEventCount(TavoCoreUIO::kAnyInputClass) != waiting)
        return false;
    const int typed = io->unhandledEventCount(TavoCoreUIO::kTypedInputClass);
    if (typed < 0 || typed > waiting)
        return false;
    if (io->hasPendingEvents() != (waiting > 0) || io->isBusy() != (waiting > 0))
        return false;
    const TavoTextEditorBuffer *text = io->textBuffer();
    if (!text || text->length < 1 || text->length > TavoTextEditorBuffer::kCapacity
        || text->text[text->length - 1] != L'\0')
        return false;
    return true;
}

// Reads one event. The character read is the one the queue's view showed first; an interrupt
// takes nothing off the queue. False when the object contradicts itself.
inline bool readOne(ITavoCoreUserIO *io, int &waiting, bool &read)
{
    read = false;
    const TavoCoreUIO::InputQueue *queue = io->inputQueue();
    const bool interrupt = io->isInterruptRequested();
    const wchar_t front = queue->count > 0 ? queue->text[0] : L'\0';
    const int event = io->waitForEvent(nullptr);
    if (interrupt) {
        return event == TavoCoreUIO::kInterrupted && !io->isInterruptRequested();
    }
    if (waiting == 0)
        return event == TavoCoreUIO::kNoEvent;
    if (event == TavoCoreUIO::kNoEvent || event == TavoCoreUIO::kInterrupted)
        return false;
    --waiting;
    read = true;
    int value = 0;
    int flags = 0;
    int x = 0;
    int y = 0;
    int kind = 0;
    switch (event) {
    case TavoCoreUIO::kCharEvent:
    case TavoCoreUIO::kLineComplete:
        if (io->readCharEvent(&value, &flags) != 0 || static_cast<wchar_t>(value) != front)
            return false;
        break;
    case TavoCoreUIO::kPointerEvent:
        if (io->readPointerEvent(&x, &y, &kind, &flags) != 0
            || io->readCharEvent(&value, &flags) != 1)
            return false;
        break;
    case TavoCoreUIO::kCaretEvent:
        if (io->readCaretEvent(&kind, &x, &y) != 0 || static_cast<wchar_t>(kind) != front)
            return false;
        break;
    case TavoCoreUIO::kInputRestarted:
    case TavoCoreUIO::kUnknownEvent:
        if (io->readCharEvent(&value, &flags) != 1
            || io->readPointerEvent(&x, &y, &kind, &flags) != 1)
            return false;
        break;
    default:
        return false;
    }
    return io->readLineFlags(&flags) == 0 && io->readEventTypes(&kind, &value) == 0;
}

/// Runs one input on a fresh object of factory; false when the object lost, invented or
/// misreported an entry.
inline bool run(ITavoCoreUIOFactory *factory, const uint8_t *data, size_t size)
{
    ITavoCoreUserIO *io = factory ? factory->createUserIO(0) : nullptr;
    if (!io)
        return false;
    Reader in(data, size);
    int waiting = 0;
    int accepted = 0;
    int readBack = 0;
    bool ok = true;
    std::vector<wchar_t> text;
    for (int steps = 0; ok && !in.atEnd() && steps < 4096; ++steps) {
        const uint8_t op = in.byte();
        switch (op % 10) {
        case 0:
        case 1: {
            const TavoCoreUIO::InputEvent event = record(in);
            const bool room = waiting < TavoCoreUIO::InputQueue::kCapacity;
            const bool posted =
                    (op % 10 == 0) ? io->postInputRecord(&event) : io->postKeyAfterText(&event);
            ok = posted == room;
            if (posted) {
                ++waiting;
                ++accepted;
            }
            break;
        }
        case 2:
        case 3: {
            // A text: its length from the bytes (sometimes beyond what fits, or negative), its
            // characters from the bytes too, repeating a short pattern when the bytes run out.
            const TavoCoreUIO::InputEvent event = record(in);
            const uint8_t shape = in.byte();
            int count = shape & 0x3F;
            if (shape & 0x80)
                count = (count << 8) | in.byte();
            if ((shape & 0xC0) == 0xC0)
                count = -count;
            const int given = count > 0 ? count : 0;
            text.assign(static_cast<size_t>(given) + 1, L'\0');
            const bool wide = (shape & 0x40) != 0;
            for (int i = 0; i < given; ++i)
                text[static_cast<size_t>(i)] =
                        in.atEnd() ? static_cast<wchar_t>(L'A' + i % 26)
                                   : static_cast<wchar_t>(wide ? in.word() : in.byte());
            const bool fits = count >= 0 && count <= TavoCoreUIO::InputQueue::kCapacity - waiting;
            const bool posted = io->postInputText(&event, text.data(), count);
            ok = posted == fits;
            if (posted) {
                waiting += count;
                accepted += count;
            }
            break;
        }
        case 4:
        case 5: {
            bool read = false;
            ok = readOne(io, waiting, read);
            readBack += read ? 1 : 0;
            break;
        }
        case 6:
            io->setOption(TavoCoreUIO::kOptionLeaveTextAlone, in.byte() & 1);
            break;
        case 7:
            if (in.byte() & 1)
                io->enterPolling(1);
            else
                io->leavePolling(1);
            break;
        case 8:
            io->requestInterrupt((in.byte() & 1) != 0);
            break;
        default:
            if (in.byte() & 1)
                io->clearKeyboardBuffer();
            else
                io->setCancelRequest((in.byte() & 1) != 0);
            break;
        }
        ok = ok && consistent(io, waiting);
    }
    // Everything left is read back; an interrupt still pending answers first.
    for (int guard = 0; ok && (waiting > 0 || io->isInterruptRequested())
                        && guard <= TavoCoreUIO::InputQueue::kCapacity + 1;
         ++guard) {
        bool read = false;
        ok = readOne(io, waiting, read) && consistent(io, waiting);
        readBack += read ? 1 : 0;
    }
    ok = ok && waiting == 0 && readBack == accepted
         && io->waitForEvent(nullptr) == TavoCoreUIO::kNoEvent && consistent(io, 0);
    factory->releaseUserIO(io);
    return ok;
}

} // namespace PvCoreUIOFuzz
