// Exceptions of the base layer and the trace sink.
#include "PvException.h"

#include "PvCharOp.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Carries errors as exception objects that can be copied when thrown, and sends formatted trace
// text to replaceable hooks. PvExceptionWithMsg owns a heap copy of its message, while
// PvErrorStatus borrows its message pointer and builds its description only when asked. Owned text
// comes from malloc, directly or through duplicate, so it is released with free. Constructing a
// PvTracer formats its arguments at once and passes the text to the hook for its character type.
const wchar_t kEmpty[] = L"";

// A C-heap copy of text; null text copies as the empty text. Null when memory is exhausted.
wchar_t *duplicate(const wchar_t *text)
{
    return PvCharOp::clone(text, std::malloc);
}

// Appends the UTF-8 form of one code point; invalid ones become U+FFFD.
void appendUtf8(char *&out, wchar_t wc)
{
    // The unsigned cast turns a negative wchar_t into a value above 0x10FFFF, so the one range
    // test catches it too.
    auto c = static_cast<uint32_t>(wc);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    // The caller must leave room for 4 bytes, the longest form. U+20AC takes the three-byte branch
    // and becomes E2 82 AC; out moves past the bytes written.
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
}

} // namespace

// ---- PvException ----------------------------------------------------------------------------

PvException::PvException(const wchar_t *file, int line, PvException *inner)
    : m_pInner(inner), m_pFile(file ? file : kEmpty), m_line(line)
{}

PvException::~PvException() = default;

const wchar_t *PvException::description() const
{
    return L"PvException";
}

int PvException::code() const
{
    return 0;
}

// ---- PvExceptionWithMsg ---------------------------------------------------------------------

PvExceptionWithMsg::PvExceptionWithMsg(const wchar_t *file, int line, const wchar_t *message)
    : PvException(file, line), m_pMessage(duplicate(message))
{}

PvExceptionWithMsg::PvExceptionWithMsg(const wchar_t *file, int line, const wchar_t *message,
                                       PvException *inner)
    : PvException(file, line, inner), m_pMessage(duplicate(message))
{}

// The message is owned, so a copy (every throw by value makes one) needs its own.
PvExceptionWithMsg::PvExceptionWithMsg(const PvExceptionWithMsg &other)
    : PvException(other), m_pMessage(duplicate(other.m_pMessage))
{}

// The new text is copied before the old one is freed. If the copy fails, m_pMessage becomes null
// and description() returns the empty text.
PvExceptionWithMsg &PvExceptionWithMsg::operator=(const PvExceptionWithMsg &other)
{
    if (this != &other) {
        PvException::operator=(other);
        wchar_t *copy = duplicate(other.m_pMessage);
        free(m_pMessage);
        m_pMessage = copy;
    }
    return *this;
}

PvExceptionWithMsg::~PvExceptionWithMsg()
{
    free(m_pMessage);
}

// The pointer belongs to the exception and is valid until it is assigned to or destroyed.
const wchar_t *PvExceptionWithMsg::description() const
{
    return m_pMessage ? m_pMessage : kEmpty;
}

// ---- PvErrorStatus --------------------------------------------------------------------------

PvErrorStatus::PvErrorStatus(Tavo::ErrorStatus status)
    : PvException(kEmpty, 0), m_pMessage(kEmpty), m_pDescription(nullptr), m_status(status)
{}

// The message and file pointers are stored, not copied, so both texts must outlive this object and
// its copies. String literals do.
PvErrorStatus::PvErrorStatus(Tavo::ErrorStatus status, const wchar_t *message, const wchar_t *file,
                             int line)
    : PvException(file, line),
      m_pMessage(message ? message : kEmpty),
      m_pDescription(nullptr),
      m_status(status)
{}

PvErrorStatus::PvErrorStatus(Tavo::ErrorStatus status, const wchar_t *file, int line)
    : PvException(file, line), m_pMessage(kEmpty), m_pDescription(nullptr), m_status(status)
{}

// A description already built is duplicated, because each object frees its own. One not yet built
// stays null and is made on demand from the shared message pointer.
PvErrorStatus::PvErrorStatus(const PvErrorStatus &other)
    : PvException(other.m_pFile, other.m_line),
      m_pMessage(other.m_pMessage),
      m_pDescription(other.m_pDescription ? duplicate(other.m_pDescription) : nullptr),
      m_status(other.m_status)
{}

PvErrorStatus &PvErrorStatus::operator=(const PvErrorStatus &other)
{
    if (this != &other) {
        wchar_t *copy = other.m_pDescription ? duplicate(other.m_pDescription) : nullptr;
        free(m_pDescription);
        // The inner exception is dropped rather than taken from other; the remaining fields are
        // copied one by one for that reason.
        m_pInner = nullptr;
        m_pFile = other.m_pFile;
        m_line = other.m_line;
        m_pMessage = other.m_pMessage;
        m_pDescription = copy;
        m_status = other.m_status;
    }
    return *this;
}

PvErrorStatus::~PvErrorStatus()
{
    free(m_pDescription);
}

// Built on the first call and cached in m_pDescription, so later calls return the same pointer
// until assignment or destruction. When formatting or allocation fails nothing is cached, and the
// next call tries again.
const wchar_t *PvErrorStatus::description() const
{
    if (m_pDescription)
        return m_pDescription;
    // Sized for the whole message: the message may be any length.
    wchar_t head[48];
    // The fixed text is 21 characters and an int takes at most 11, so 32 plus the terminator fit
    // in 48.
    int headLength = swprintf(head, sizeof head / sizeof head[0], L"error type: %d\tmessage:",
                              int(m_status));
    if (headLength < 0)
        return kEmpty;
    size_t messageLength = wcslen(m_pMessage);
    // For status 3 and message "abc" the head has 22 characters, so 22 + 3 + 1 = 26 are allocated.
    auto *text = static_cast<wchar_t *>(
            malloc((size_t(headLength) + messageLength + 1) * sizeof(wchar_t)));
    if (!text)
        return kEmpty;
    wmemcpy(text, head, size_t(headLength));
    // The extra character is the message's own terminator, which ends the joined text.
    wmemcpy(text + headLength, m_pMessage, messageLength + 1);
    m_pDescription = text;
    return m_pDescription;
}

// ---- PvTracer -------------------------------------------------------------------------------

PvTracer::TraceFuncA PvTracer::sm_pfnTraceA = &PvTracer::defaultTraceA;
// The setters replace a null hook with the default, so the constructors call through these
// pointers without a test.
PvTracer::TraceFuncW PvTracer::sm_pfnTraceW = &PvTracer::defaultTraceW;

PvTracer::PvTracer(const char *format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // Measuring uses up an argument list, so it runs on a copy and leaves args for the real
    // formatting.
    int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        va_end(args);
        return;
    }
    char small[256];
    // A text of 255 characters still fits the stack buffer with its terminator; one of 256 goes to
    // the heap. If that allocation fails, the trace is dropped.
    char *text =
            size_t(length) < sizeof small ? small : static_cast<char *>(malloc(size_t(length) + 1));
    if (!text) {
        va_end(args);
        return;
    }
    vsnprintf(text, size_t(length) + 1, format, args);
    va_end(args);
    // The text is gone when the constructor returns, so a hook that needs it later must copy it.
    sm_pfnTraceA(text);
    if (text != small)
        free(text);
}

PvTracer::PvTracer(const wchar_t *format, ...)
{
    if (!format)
        return;
    // vswprintf cannot measure its output, so the buffer grows until the text fits; a format
    // that fails for another reason (a bad conversion) stops at the cap with what was written.
    const size_t cap = size_t(1) << 24;
    size_t size = 256;
    wchar_t *text = nullptr;
    for (;;) {
        auto *bigger = static_cast<wchar_t *>(realloc(text, size * sizeof(wchar_t)));
        if (!bigger) {
            // A failed realloc leaves the old block allocated, so it is freed before the throw.
            free(text);
            throw L"Out of memory!!";
        }
        text = bigger;
        va_list args;
        va_start(args, format);
        // Each try consumes the arguments, so the list is started afresh on every pass. A text of
        // 255 characters fits the first buffer; one of 256 needs the second, of 512.
        int written = vswprintf(text, size, format, args);
        va_end(args);
        if (written >= 0)
            break;
        if (size >= cap) {
            // A failed vswprintf may leave no terminator, and the hook needs one.
            text[size - 1] = L'\0';
            break;
        }
        size *= 2;
    }
    sm_pfnTraceW(text);
    free(text);
}

void PvTracer::setTraceFunctionA(TraceFuncA hook)
{
    sm_pfnTraceA = hook ? hook : &defaultTraceA;
}

void PvTracer::setTraceFunctionW(TraceFuncW hook)
{
    sm_pfnTraceW = hook ? hook : &defaultTraceW;
}

void PvTracer::defaultTraceA(const char *text)
{
    if (text)
        fputs(text, stdout);
}

// Wide output on stdout would fix its orientation and silence every later narrow write, so the
// text goes out as UTF-8 bytes instead.
void PvTracer::defaultTraceW(const wchar_t *text)
{
    if (!text)
        return;
    char chunk[1024];
    char *out = chunk;
    for (const wchar_t *p = text; *p; ++p) {
        // Flushes once more than 1020 bytes are used, so the next character's 4 bytes at most
        // always fit: at exactly 1020 they end at 1024.
        if (out - chunk > int(sizeof chunk) - 4) {
            fwrite(chunk, 1, size_t(out - chunk), stdout);
            out = chunk;
        }
        appendUtf8(out, *p);
    }
    // Sends what is left after the last flush; for an empty text that is 0 bytes.
    fwrite(chunk, 1, size_t(out - chunk), stdout);
}
