// The DXF input filer: groups of the input stream as resbufs, the entity property cache and the
// look-ahead the input controller reads entities with.
#include "KtDbDxfInFiler.h"

#include "KtDbDatabase.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbFilerController.h"
#include "KtDbStub.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"
#include "KtStringImp.h"
#include "PvDbDxfGroupKind.h"
#include "PvEscapeText.h"
#include "PvRealText.h"
#include "TavoMemory.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool dxfInIsExtendedPoint(short code)
{
    return code >= 1010 && code <= 1019;
}

// As the stream turns an angle of a binary file into radians.
constexpr double kDxfQueueDegreesPerRadian = 57.29577951308232;

// The slot of the stream a real of this code lands in.
double dxfInRealSlot(const KtDbDxfInputStreamImp &s, short c)
{
    if ((c >= 10 && c <= 19) || (c >= 110 && c <= 119) || (c >= 210 && c <= 219))
        return s.x();
    if ((c >= 20 && c <= 29) || (c >= 120 && c <= 129) || (c >= 220 && c <= 229))
        return s.y();
    if (c >= 50 && c <= 59)
        return s.angle();
    return s.z();
}

// The data kind of each code from -6 to 1071, the codes of entities, objects and extended data:
// every group read and every group released asks for it.
constexpr int kDxfInKindFirst = -6;
constexpr int kDxfInKindLast = 1071;

struct DxfInKinds
{
    unsigned char kind[kDxfInKindLast - kDxfInKindFirst + 1];
};

DxfInKinds dxfInMakeKinds()
{
    DxfInKinds kinds{};
    for (int code = kDxfInKindFirst; code <= kDxfInKindLast; ++code)
        kinds.kind[code - kDxfInKindFirst] =
                static_cast<unsigned char>(ktdbGroupCodeToType(static_cast<short>(code)));
    return kinds;
}

const DxfInKinds kDxfInKinds = dxfInMakeKinds();

KtDb::DwgDataType dxfInKindOf(short code)
{
    if (code >= kDxfInKindFirst && code <= kDxfInKindLast)
        return static_cast<KtDb::DwgDataType>(kDxfInKinds.kind[code - kDxfInKindFirst]);
    return ktdbGroupCodeToType(code);
}

// The codes the entity property cache takes out of a record's groups: any other group is
// served as it is read.
constexpr int kDxfInCapturedLast = 999;

struct DxfInCapturedCodes
{
    bool code[kDxfInCapturedLast + 2]; // from -1
};

constexpr DxfInCapturedCodes dxfInMakeCapturedCodes()
{
    DxfInCapturedCodes t{};
    // A thickness (39) stands in the entity's own groups, which read it: it is not taken.
    for (int c : {-1, 5, 6, 8, 38, 48, 60, 62, 67, 370, 380, 390, 410, 420, 430, 440, 999})
        t.code[c + 1] = true;
    return t;
}

constexpr DxfInCapturedCodes kDxfInCapturedCodes = dxfInMakeCapturedCodes();

bool dxfInMayCapture(short code)
{
    return code >= -1 && code <= kDxfInCapturedLast && kDxfInCapturedCodes.code[code + 1];
}

// How the input filer's queue decodes a group of a binary file in place, by its code: as
// resolvingGroup would read it and convert take it. Slow for the codes and values it leaves to
// them.
enum class DxfQueueOp : unsigned char {
    Slow,
    Real,
    Angle,
    Point,
    Int16,
    Bool,
    Int32,
    Text,
    Pointer
};

constexpr int kDxfQueueOpFirst = -9;
constexpr int kDxfQueueOpLast = 1079;

struct DxfQueueOps
{
    DxfQueueOp op[kDxfQueueOpLast - kDxfQueueOpFirst + 1];
};

// The slot of the stream dxfInRealSlot reads for code.
PvDbDxfGroupKind dxfQueueRealSlotKind(int c)
{
    if ((c >= 10 && c <= 19) || (c >= 110 && c <= 119) || (c >= 210 && c <= 219))
        return PvDbDxfGroupKind::X;
    if ((c >= 20 && c <= 29) || (c >= 120 && c <= 129) || (c >= 220 && c <= 229))
        return PvDbDxfGroupKind::Y;
    if (c >= 50 && c <= 59)
        return PvDbDxfGroupKind::Angle;
    return PvDbDxfGroupKind::Z;
}

bool dxfQueueIsBinaryReal(int c, PvDbDxfGroupKind slot)
{
    return c <= kDxfQueueOpLast && KtDbDxfInputStreamImp::acceptsCode(c, true)
           && pvDbDxfGroupKindOf(c) == slot;
}

// The decoding tables below stay the zeros of static storage until the first reader is made
// (dxfFillTables): they fill some 190 KB, which a process that reads no DXF file thus neither
// builds as the library loads nor keeps resident. Each is filled in place, never built on the
// stack of whoever makes the first reader.
void dxfQueueFillOps(DxfQueueOps &t)
{
    for (int c = kDxfQueueOpFirst; c <= kDxfQueueOpLast; ++c) {
        DxfQueueOp op = DxfQueueOp::Slow;
        // A code of -1 ends the groups of a binary file.
        if (c != -1 && KtDbDxfInputStreamImp::acceptsCode(c, true)) {
            const PvDbDxfGroupKind kind = pvDbDxfGroupKindOf(c);
            const bool text = kind == PvDbDxfGroupKind::Text;
            switch (dxfInKindOf(static_cast<short>(c))) {
            case KtDb::kDataReal:
                if (kind == dxfQueueRealSlotKind(c))
                    op = kind == PvDbDxfGroupKind::Angle ? DxfQueueOp::Angle : DxfQueueOp::Real;
                break;
            case KtDb::kData3Real: {
                // The first value and the two that continue it are read from the slots that
                // assemblePoint reads.
                const bool xdata = dxfInIsExtendedPoint(static_cast<short>(c));
                const PvDbDxfGroupKind second = xdata ? PvDbDxfGroupKind::Z : PvDbDxfGroupKind::Y;
                if (kind == (xdata ? PvDbDxfGroupKind::Z : PvDbDxfGroupKind::X)
                    && dxfQueueIsBinaryReal(c + 10, second)
                    && dxfQueueIsBinaryReal(c + 20, PvDbDxfGroupKind::Z))
                    op = DxfQueueOp::Point;
                break;
            }
            case KtDb::kDataInt16:
            case KtDb::kDataInt8:
                if (kind == PvDbDxfGroupKind::Int16)
                    op = DxfQueueOp::Int16;
                else if (kind == PvDbDxfGroupKind::Bool)
                    op = DxfQueueOp::Bool;
                break;
            case KtDb::kDataInt32:
                if (kind == PvDbDxfGroupKind::Int32)
                    op = DxfQueueOp::Int32;
                break;
            case KtDb::kDataText:
                if (text)
                    op = DxfQueueOp::Text;
                break;
            case KtDb::kDataHardOwnershipId:
            case KtDb::kDataSoftOwnershipId:
            case KtDb::kDataHardPointerId:
            case KtDb::kDataSoftPointerId:
                if (text)
                    op = DxfQueueOp::Pointer;
                break;
            default:
                break;
            }
        }
        t.op[c - kDxfQueueOpFirst] = op;
    }
}

DxfQueueOps g_dxfQueueOps;
const DxfQueueOps &kDxfQueueOps = g_dxfQueueOps;

inline DxfQueueOp dxfQueueOpOf(int code)
{
    if (code < kDxfQueueOpFirst || code > kDxfQueueOpLast)
        return DxfQueueOp::Slow;
    return kDxfQueueOps.op[code - kDxfQueueOpFirst];
}

// A run of a binary file's groups decoded in place takes, for each code, its decoding and what
// follows it in one look. The decodings of the queue's are split further by what the run does
// with the group after it: a record type or subclass marker may be a kept text, and the handle,
// the names and the colour index go to the entity property cache.
enum class DxfRunOp : unsigned char {
    Slow,
    Real,
    Angle,
    Point,
    Int16,
    Bool,
    Int32,
    Text,
    Pointer,
    Marker,   // a text of group 0 or 100
    Handle,   // group 5
    Layer,    // group 8
    Linetype, // group 6
    Layout,   // group 410
    Colour,   // group 62
};

constexpr unsigned kDxfRunOpBits = 0x0f;
// Whether the entity property cache may take the group (kDxfRunCaptured), and whether the
// record ends with it (kDxfRunEnds).
constexpr unsigned kDxfRunCaptured = 0x10;
constexpr unsigned kDxfRunEnds = 0x20;
// What the reads served from the queue stop at: a class boundary in halt mode, and a comment
// outside capture mode (the cache's codes, kDxfRunCaptured, in it).
constexpr unsigned kDxfReadHalt = 0x40;
constexpr unsigned kDxfReadComment = 0x80;
static_assert(static_cast<unsigned>(DxfRunOp::Colour) <= kDxfRunOpBits, "every decoding fits");
static_assert(static_cast<unsigned>(DxfRunOp::Pointer)
                      == static_cast<unsigned>(DxfQueueOp::Pointer),
              "the queue's decodings come first, in its order");

// Indexed by the code's two bytes as they stand, so that no code needs a range check: codes
// outside the decoded range are Slow and stop no read.
struct DxfRunSteps
{
    unsigned char step[65536];

    unsigned at(short code) const { return step[static_cast<std::uint16_t>(code)]; }
};

void dxfRunFillSteps(DxfRunSteps &t)
{
    static_assert(static_cast<unsigned>(DxfRunOp::Slow) == 0, "a code not set is Slow");
    for (int c = kDxfQueueOpFirst; c <= kDxfQueueOpLast; ++c) {
        const DxfQueueOp op = kDxfQueueOps.op[c - kDxfQueueOpFirst];
        auto run = static_cast<DxfRunOp>(op);
        if (op == DxfQueueOp::Text) {
            switch (c) {
            case 0:
            case 100:
                run = DxfRunOp::Marker;
                break;
            case 5:
                run = DxfRunOp::Handle;
                break;
            case 8:
                run = DxfRunOp::Layer;
                break;
            case 6:
                run = DxfRunOp::Linetype;
                break;
            case 410:
                run = DxfRunOp::Layout;
                break;
            default:
                break;
            }
        } else if (op == DxfQueueOp::Int16 && c == 62) {
            run = DxfRunOp::Colour;
        } else if (c >= 1000) {
            // Extended data starts with a text, which ends the record; a group of another kind
            // there is left to the general step, which ends the record at it alike.
            run = DxfRunOp::Slow;
        }
        unsigned step = static_cast<unsigned>(run);
        if (dxfInMayCapture(static_cast<short>(c)))
            step |= kDxfRunCaptured;
        if (c == 0 || c >= 1000)
            step |= kDxfRunEnds;
        if (c == 0 || c == 1001 || c == 100 || c == 101 || c == -3)
            step |= kDxfReadHalt;
        if (c == 999)
            step |= kDxfReadComment;
        t.step[static_cast<std::uint16_t>(c)] = static_cast<unsigned char>(step);
    }
}

DxfRunSteps g_dxfRunSteps;
const DxfRunSteps &kDxfRunSteps = g_dxfRunSteps;

// The code of the group a run decoded last, into slot: of a point, its last value's.
inline short dxfRunLastCode(const resbuf &slot)
{
    const short code = slot.restype;
    return static_cast<DxfRunOp>(kDxfRunSteps.at(code) & kDxfRunOpBits) == DxfRunOp::Point
                   ? static_cast<short>(code + 20)
                   : code;
}

template <typename T> inline T dxfQueueRaw(const unsigned char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The value of each byte as a hexadecimal digit, -1 for any other byte.
struct DxfQueueHexDigits
{
    signed char value[256];
};

void dxfQueueFillHexDigits(DxfQueueHexDigits &t)
{
    for (int b = 0; b < 256; ++b)
        t.value[b] = static_cast<signed char>(PvEscapeText::hexValue(static_cast<wchar_t>(b)));
}

DxfQueueHexDigits g_dxfQueueHexDigits;
const DxfQueueHexDigits &kDxfQueueHexDigits = g_dxfQueueHexDigits;

// Widens exactly n bytes below 0x80 at bytes into n characters at to, eight or four a step, the
// last step overlapping the one before: nothing past either end is read or written.
inline void dxfQueueWidenExactly(const unsigned char *bytes, std::size_t n, wchar_t *to)
{
#if defined(__SSE2__)
    static_assert(sizeof(wchar_t) == 4, "a byte widens to four");
    const __m128i zero = _mm_setzero_si128();
    if (n >= 8) {
        const auto eight = [&](std::size_t i) {
            const __m128i b = _mm_unpacklo_epi8(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + i)), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_unpacklo_epi16(b, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 4), _mm_unpackhi_epi16(b, zero));
        };
        for (std::size_t i = 0; i + 8 < n; i += 8)
            eight(i);
        eight(n - 8);
        return;
    }
    if (n >= 4) {
        const auto four = [&](std::size_t i) {
            const __m128i b = _mm_unpacklo_epi8(
                    _mm_cvtsi32_si128(dxfQueueRaw<std::int32_t>(bytes + i)), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_unpacklo_epi16(b, zero));
        };
        four(0);
        four(n - 4);
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i)
        to[i] = static_cast<wchar_t>(bytes[i]);
}

// The value of each two bytes as they lie (the first in the low byte) as two hexadecimal digits,
// -1 for any other two.
struct DxfQueueHexPairs
{
    std::int16_t value[65536];
};

void dxfQueueFillHexPairs(DxfQueueHexPairs &t)
{
    for (std::int16_t &v : t.value)
        v = -1;
    unsigned digits[256];
    unsigned count = 0;
    for (unsigned b = 0; b < 256; ++b) {
        if (kDxfQueueHexDigits.value[b] >= 0)
            digits[count++] = b;
    }
    for (unsigned i = 0; i < count; ++i) {
        for (unsigned j = 0; j < count; ++j) {
            const unsigned first = digits[i];
            const unsigned second = digits[j];
            t.value[first | second << 8] = static_cast<std::int16_t>(
                    kDxfQueueHexDigits.value[first] * 16 + kDxfQueueHexDigits.value[second]);
        }
    }
}

DxfQueueHexPairs g_dxfQueueHexPairs;
const DxfQueueHexPairs &kDxfQueueHexPairs = g_dxfQueueHexPairs;

// Fills the tables above, once, in the order they build on each other; every reader is made
// through it, so none reads a table still empty.
void dxfFillTables()
{
    static std::once_flag filled;
    std::call_once(filled, [] {
        dxfQueueFillOps(g_dxfQueueOps);
        dxfRunFillSteps(g_dxfRunSteps);
        dxfQueueFillHexDigits(g_dxfQueueHexDigits);
        dxfQueueFillHexPairs(g_dxfQueueHexPairs);
    });
}

// The handle a text of length characters at text names, as KtDbHandle reads it: two digits a
// step, any byte that is no digit making it the null handle.
inline KtDbHandle dxfQueueHandleOf(const unsigned char *text, std::size_t length)
{
    if (length > 16)
        return KtDbHandle();
    std::uint64_t value = 0;
    int bad = 0;
    std::size_t i = 0;
    if (length & 1) {
        bad = kDxfQueueHexDigits.value[text[0]];
        value = static_cast<std::uint64_t>(bad & 0xF);
        i = 1;
    }
    for (; i < length; i += 2) {
        const int pair = kDxfQueueHexPairs.value[dxfQueueRaw<std::uint16_t>(text + i)];
        bad |= pair;
        value = value << 8 | static_cast<std::uint64_t>(pair & 0xFF);
    }
    return bad < 0 ? KtDbHandle() : KtDbHandle(value);
}

// Reading a text file's groups where they lie, as the stream's plain line reads would read
// them: every reader answers false, and the caller leaves the group to the stream, for a line
// that is not in the count bytes given whole with its line end.
constexpr std::size_t kDxfTextMaxLine =
        static_cast<std::size_t>(KtDbDxfInputStreamImp::kLineCapacity - 2);

inline bool dxfTextIsBlank(unsigned char b)
{
    return b == ' ' || b == '\t' || b == '\v' || b == '\f';
}

// Ends a value that runs from pos to end in d (count bytes): only a line end may follow. The
// next line's offset in next.
__attribute__((always_inline)) inline bool dxfTextEndLine(const unsigned char *d, std::size_t count,
                                                          std::size_t end, std::size_t &next)
{
    if (end >= count)
        return false;
    const unsigned char b = d[end];
    if (b != '\n' && b != '\r')
        return false;
    // CR LF and LF CR are one line end: the one is the other with the bits of their difference
    // flipped.
    next = end + 1;
    if (next < count && d[next] == (b ^ ('\n' ^ '\r')))
        ++next;
    return true;
}

// An integer line at pos: blanks, an optional minus and up to eighteen digits. Its value, the
// length of its line before the line end and the next line's offset.
inline bool dxfTextInteger(const unsigned char *d, std::size_t count, std::size_t pos,
                           std::int64_t &value, std::size_t &length, std::size_t &next)
{
    std::size_t q = 0;
    if (!KtDbDxfInputStreamImp::plainIntegerAt(d, count, pos, value, q)
        || !dxfTextEndLine(d, count, q, next))
        return false;
    length = q - pos;
    return true;
}

// A real line at pos: a number that starts the line and blanks after it.
__attribute__((always_inline)) inline bool dxfTextReal(const unsigned char *d, std::size_t count,
                                                       std::size_t pos, double &value,
                                                       std::size_t &length, std::size_t &next)
{
    if (pos >= count)
        return false;
    const unsigned char first = d[pos];
    if (!((first >= '0' && first <= '9') || first == '-' || first == '.' || first == '+'))
        return false;
    const char *const text = reinterpret_cast<const char *>(d + pos);
    char *numberEnd = nullptr;
    value = pvStrToD(text, std::min(count - pos, kDxfTextMaxLine), &numberEnd);
    if (numberEnd == text)
        return false;
    std::size_t q = pos + static_cast<std::size_t>(numberEnd - text);
    while (q < count && dxfTextIsBlank(d[q]))
        ++q;
    if (q - pos > kDxfTextMaxLine || !dxfTextEndLine(d, count, q, next))
        return false;
    length = q - pos;
    return true;
}

// A group code line at pos that is not up to four digits from its start: the code, and the
// value line's offset.
__attribute__((noinline)) bool dxfTextLongCode(const unsigned char *d, std::size_t count,
                                               std::size_t pos, int &code, std::size_t &next)
{
    std::int64_t v;
    std::size_t length;
    if (!dxfTextInteger(d, count, pos, v, length, next) || v < -32768 || v > 32767)
        return false;
    code = static_cast<int>(v);
    return true;
}

// A group code line at pos: the code, and the value line's offset.
__attribute__((always_inline)) inline bool dxfTextCode(const unsigned char *d, std::size_t count,
                                                       std::size_t pos, int &code,
                                                       std::size_t &next)
{
    // Most code lines: up to four digits that start the line, and its line end.
    if (count >= 6 && pos <= count - 6) {
        unsigned v = 0;
        std::size_t length = 0;
        if (KtDbDxfInputStreamImp::shortDigitLine<4>(d + pos, v, length, next)) {
            next += pos;
            code = static_cast<int>(v);
            return true;
        }
    }
    return dxfTextLongCode(d, count, pos, code, next);
}

// A text line at pos of plain ASCII without backslash or caret, read as it stands: its length
// and the next line's offset. Looked at sixteen bytes a step, each step within the count.
inline bool dxfTextPlain(const unsigned char *d, std::size_t count, std::size_t pos,
                         std::size_t &length, std::size_t &next)
{
#if defined(__SSE2__)
    const unsigned char *const p = d + pos;
    for (std::size_t i = 0; pos + i + 16 <= count && i + 16 <= kDxfTextMaxLine + 1; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const unsigned stops = dxfTextStopMask(bytes);
        if (!stops)
            continue;
        length = i + static_cast<std::size_t>(__builtin_ctz(stops));
        return dxfTextEndLine(d, count, pos + length, next);
    }
#else
    (void)d;
    (void)count;
    (void)pos;
    (void)length;
    (void)next;
#endif
    return false;
}

void dxfInFreeString(wchar_t *&text)
{
    if (!text)
        return;
    std::free(text);
    text = nullptr;
}

} // namespace

// The value of an item the filer decoded: texts lie in the filer's blocks, bytes are released as
// every item's. convert leaves no other kind holding memory.
inline void KtDbDxfInFiler::releaseContent(resbuf &item)
{
    if (dxfInKindOf(item.restype) == KtDb::kDataBinaryChunk)
        ktutRelRbItemContent(item);
}

KtDbDxfInFiler::KtDbDxfInFiler(KtDbDxfInputStreamImp *stream, KtDbDxfInController *controller,
                               KtDbDatabase *database)
    : m_errorMessage(L"DXF 读取错误"),
      m_cur(&m_own),
      m_database(database),
      m_stream(stream),
      m_controller(controller),
      m_version(stream ? stream->version() : 32766),
      m_maintenance(stream ? stream->maintenanceRelease() : 0)
{
    dxfFillTables();
    m_own.restype = RB_NO_CODE;
    m_ownText.reset(new (std::nothrow) wchar_t[KtDbDxfInputStreamImp::kTextCapacity]);
    // Without the table every marker is widened into the queue as any text.
    m_keptMarkers.reset(new (std::nothrow) KeptMarker[kKeptMarkers]());
    (void)m_color.setColorMethod(KtCmEntityColor::kNone);
    if (KtDbFilerController *own = KtDbDxfFiler::controller())
        own->setDatabase(database);
}

KtDbDxfInFiler::~KtDbDxfInFiler()
{
    freeResbufItemCache();
    dxfInFreeString(m_typeName);
}

// ---- status -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInFiler::filerStatus() const
{
    return m_status == Tavo::eEndOfFile ? Tavo::eOk : m_status;
}

void KtDbDxfInFiler::resetFilerStatus()
{
    m_status = Tavo::eOk;
}

const wchar_t *KtDbDxfInFiler::errorMessage() const
{
    return m_errorMessage.kwszPtr();
}

Tavo::ErrorStatus KtDbDxfInFiler::setVAError(Tavo::ErrorStatus status, const wchar_t *format,
                                             va_list args)
{
    if (m_status != Tavo::eOk && m_status != Tavo::eEndOfFile)
        return m_status;
    if (format) {
        wchar_t message[256] = {};
        if (std::vswprintf(message, 256, format, args) < 0)
            message[255] = L'\0';
        m_errorMessage = message;
    } else {
        // The end of each subclass's groups comes here: no message to format, and mostly
        // none to clear.
        if (!m_errorMessage.isEmpty())
            m_errorMessage = L"";
    }
    m_status = status;
    if (status != Tavo::eEndOfFile) {
        releaseContent(*m_cur);
        std::memset(&m_cur->resval, 0, sizeof m_cur->resval);
        m_flags &= ~kPushBack;
    }
    return status;
}

// Errors the filer finds itself carry no message.
Tavo::ErrorStatus KtDbDxfInFiler::record(Tavo::ErrorStatus status)
{
    return setError(status, nullptr);
}

// A class boundary in halt mode, at every subclass's end: what record(eEndOfFile) does while
// the status is eOk, without the formatting call.
inline Tavo::ErrorStatus KtDbDxfInFiler::haltAtBoundary()
{
    if (KtStringImp::kind(m_errorMessage) != KtStringImp::kEmpty)
        m_errorMessage = L"";
    m_status = Tavo::eEndOfFile;
    return Tavo::eEndOfFile;
}

Tavo::ErrorStatus KtDbDxfInFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                             KtDb::MaintenanceReleaseVersion &release) const
{
    version = static_cast<KtDb::KtDbDwgVersion>(m_version);
    release = static_cast<KtDb::MaintenanceReleaseVersion>(m_maintenance);
    return Tavo::eOk;
}

void KtDbDxfInFiler::clearCache()
{
    m_space = 0;
    m_linetypeScale = 0.0;
    m_thickness = 0.0;
    m_elevation = 0.0;
    m_colorIndex = 257;
    m_plotStyleId = KtDbObjectId::kNull;
    m_entityName = 0;
    m_handle = KtDbHandle();
    // Only groups 420 and 430 change the colour from none; a record mostly gives neither, nor a
    // type name: what they need is out of line.
    if (m_flags & kColorGiven)
        clearGivenColor();
    m_plotStyleType = 0;
    m_visibility = -9999;
    m_lineweight = -9999;
    m_flags &= ~(kTransparencyGiven | kCapture | kHalt | kColorGiven);
    if (m_typeName)
        clearTypeName();
    // The kept names' texts stay for the next record's.
    m_layerName = nullptr;
    m_layoutName = nullptr;
    m_linetypeName = nullptr;
}

__attribute__((noinline)) void KtDbDxfInFiler::clearGivenColor()
{
    m_color = KtCmColor();
    (void)m_color.setColorMethod(KtCmEntityColor::kNone);
}

__attribute__((noinline)) void KtDbDxfInFiler::clearTypeName()
{
    dxfInFreeString(m_typeName);
}

Tavo::ErrorStatus KtDbDxfInFiler::rewindFiler()
{
    clearCache();
    m_status = Tavo::eOk;
    // Callers ignore the result.
    return static_cast<Tavo::ErrorStatus>(1);
}

namespace {

// Whether the terminated text is name itself; kept is the text's own string where the filer
// keeps it (its length known), or null.
inline bool dxfInSameName(std::wstring_view name, const wchar_t *text, const std::wstring *kept)
{
    if (!kept) {
        for (const wchar_t c : name) {
            if (*text++ != c)
                return false;
        }
        return *text == L'\0';
    }
    if (kept->size() != name.size())
        return false;
    // Eight bytes a step, the rest a character at a time.
    constexpr std::size_t kStep = 8 / sizeof(wchar_t);
    const wchar_t *a = name.data();
    const std::size_t steps = name.size() / kStep;
    for (std::size_t i = 0; i < steps; ++i) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + i * kStep, 8);
        std::memcpy(&y, text + i * kStep, 8);
        if (x != y)
            return false;
    }
    for (std::size_t i = steps * kStep; i < name.size(); ++i) {
        if (a[i] != text[i])
            return false;
    }
    return true;
}

} // namespace

KtDbObjectId KtDbDxfInFiler::knownSymbolId(const KtDbDatabase *database, bool layer,
                                           const wchar_t *name) const
{
    if (!name || !database || database != m_symbolDatabase)
        return KtDbObjectId();
    const int kind = layer ? 0 : 1;
    const auto *last = m_lastSymbol[kind];
    const std::wstring &text = layer ? m_layerText : m_linetypeText;
    const bool kept = name == text.data();
    // The kept text unchanged since it found the entry found last needs no comparison.
    if (!last || !kept || !m_symbolTextFound[kind]) {
        if (!last || !dxfInSameName(last->first, name, kept ? &text : nullptr)) {
            const auto &ids = m_symbolIds[kind];
            const auto found = ids.find(std::wstring_view(name));
            if (found == ids.end())
                return KtDbObjectId();
            last = m_lastSymbol[kind] = &*found;
        }
        m_symbolTextFound[kind] = kept;
    }
    // As KtDbObjectId::isErased tells it.
    const KtDbStub *stub = last->second;
    return !stub || stub->isSet(KtDbStub::kErased) ? KtDbObjectId() : last->second;
}

void KtDbDxfInFiler::rememberSymbolId(const KtDbDatabase *database, bool layer, const wchar_t *name,
                                      KtDbObjectId id)
{
    if (!name || !database || id.isNull())
        return;
    if (database != m_symbolDatabase) {
        m_symbolIds[0].clear();
        m_symbolIds[1].clear();
        m_symbolNames.clear();
        m_lastSymbol[0] = m_lastSymbol[1] = nullptr;
        m_symbolDatabase = database;
    }
    auto &ids = m_symbolIds[layer ? 0 : 1];
    const auto found = ids.find(std::wstring_view(name));
    if (found != ids.end()) {
        found->second = id;
        return;
    }
    m_symbolNames.emplace_back(name);
    ids.emplace(std::wstring_view(m_symbolNames.back()), id);
}

// ---- writes are refused ---------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInFiler::writeObjectId(short, const KtDbObjectId &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt8(short, char)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeString(short, const wchar_t *)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeString(short, const KtString &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeBChunk(short, const hqs_binary &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeKtDbHandle(short, const KtDbHandle &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt64(short, long long)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt32(short, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt16(short, short)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeUInt64(short, unsigned long long)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeUInt32(short, unsigned int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeUInt16(short, unsigned short)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeUInt8(short, unsigned char)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeBoolean(short, bool)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt(short, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeBool(short, bool)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeDouble(short, double, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writePoint2d(short, const KtGePoint2d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writePoint3d(short, const KtGePoint3d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeVector2d(short, const KtGeVector2d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeVector3d(short, const KtGeVector3d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeScale3d(short, const KtGeScale3d &, int)
{
    return Tavo::eFilerError;
}

// ---- the queue and the texts -----------------------------------------------------------

inline wchar_t *KtDbDxfInFiler::queueTextRoom(std::size_t length)
{
    const std::size_t need = length + 1;
    if (m_textBlock < m_textBlocks.size() && m_textBlocks[m_textBlock].size - m_textUsed >= need) {
        wchar_t *room = m_textBlocks[m_textBlock].chars.get() + m_textUsed;
        m_textUsed += need;
        return room;
    }
    return newTextRoom(need);
}

wchar_t *KtDbDxfInFiler::newTextRoom(std::size_t need)
{
    while (m_textBlock < m_textBlocks.size()) {
        TextBlock &block = m_textBlocks[m_textBlock];
        if (block.size - m_textUsed >= need) {
            wchar_t *room = block.chars.get() + m_textUsed;
            m_textUsed += need;
            return room;
        }
        ++m_textBlock;
        m_textUsed = 0;
    }
    const std::size_t size = need > kTextBlock ? need : kTextBlock;
    std::unique_ptr<wchar_t[]> chars(new (std::nothrow) wchar_t[size]);
    if (!chars)
        return nullptr;
    m_textBlocks.push_back({std::move(chars), size});
    m_textBlock = m_textBlocks.size() - 1;
    m_textUsed = need;
    return m_textBlocks.back().chars.get();
}

inline wchar_t *KtDbDxfInFiler::textRoom(const resbuf &target, std::size_t length)
{
    // The current group's text lasts until the next group is read into it.
    if (&target == &m_own && length < KtDbDxfInputStreamImp::kTextCapacity && m_ownText)
        return m_ownText.get();
    return queueTextRoom(length);
}

void KtDbDxfInFiler::clearQueue()
{
    // Only bytes are owned by a slot: a queue that held none keeps its slots as they stand,
    // their codes read over by the next groups.
    if (m_queueChunks)
        releaseQueuedChunks();
    m_queueChunks = false;
    m_queueFirst = m_queueEnd = 0;
    if (!(m_flags & kStreamed))
        m_flags &= ~kNoMarkers;
    m_textBlock = 0;
    m_textUsed = 0;
    // What a record of many groups needed goes back for the objects read after it.
    if ((m_queue.size() > kKeptSlots && m_cur == &m_own) || m_textBlocks.size() > kKeptTextBlocks)
        shrinkQueue();
}

__attribute__((noinline)) void KtDbDxfInFiler::releaseQueuedChunks()
{
    for (std::size_t i = 0; i < m_queueEnd; ++i) {
        resbuf &slot = m_queue[i];
        if (slot.restype != RB_NO_CODE) {
            releaseContent(slot);
            slot.restype = RB_NO_CODE;
            std::memset(&slot.resval, 0, sizeof slot.resval);
        }
    }
}

__attribute__((noinline)) void KtDbDxfInFiler::shrinkQueue()
{
    if (m_queue.size() > kKeptSlots && m_cur == &m_own) {
        m_queue.clear();
        m_queue.shrink_to_fit();
        m_flatSlots.clear();
        m_flatSlots.shrink_to_fit();
    }
    if (m_textBlocks.size() > kKeptTextBlocks)
        m_textBlocks.erase(m_textBlocks.begin() + kKeptTextBlocks, m_textBlocks.end());
}

inline resbuf *KtDbDxfInFiler::queueSlot()
{
    if (m_reuseLast) {
        m_reuseLast = false;
        if (m_queueEnd > m_queueFirst)
            return &m_queue[m_queueEnd - 1];
    }
    if (m_queueEnd == m_queue.size()) {
        // Growing moves the slots: the current group stays with its slot.
        const bool queued = m_cur != &m_own;
        const std::size_t at = queued ? static_cast<std::size_t>(m_cur - m_queue.data()) : 0;
        resbuf empty{};
        empty.restype = RB_NO_CODE;
        try {
            m_queue.push_back(empty);
        } catch (const std::bad_alloc &) {
            return nullptr;
        }
        if (queued)
            m_cur = m_queue.data() + at;
    }
    // Slots from the end on own nothing.
    return &m_queue[m_queueEnd++];
}

// ---- decoding -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInFiler::readOneItem()
{
    return decodeInto(*m_cur);
}

Tavo::ErrorStatus KtDbDxfInFiler::decodeInto(resbuf &target)
{
    if (m_flags & kPushBack) {
        m_flags &= ~kPushBack;
        return Tavo::eOk;
    }
    if (!m_stream || !m_stream->resolvingGroup()) {
        return record(Tavo::eFilerError);
    }
    // An item of no code holds nothing (a spare queue node, say): only others are released.
    if (target.restype != RB_NO_CODE)
        releaseContent(target);
    std::memset(&target.resval, 0, sizeof target.resval);
    target.restype = m_stream->groupCode();
    return convert(target, false);
}

Tavo::ErrorStatus KtDbDxfInFiler::convert(resbuf &target, bool lookAhead)
{
    const KtDbDxfInputStreamImp &s = *m_stream;
    const short code = target.restype;
    switch (dxfInKindOf(code)) {
    case KtDb::kDataNull:
        return Tavo::eOk;
    case KtDb::kDataReal:
        target.resval.rreal = dxfInRealSlot(s, code);
        return Tavo::eOk;
    case KtDb::kDataInt32:
        target.resval.rlong = s.int32();
        return Tavo::eOk;
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        target.resval.rint = static_cast<short>(s.int16());
        return Tavo::eOk;
    case KtDb::kDataText: {
        // The stream knows the value's length: it is copied without measuring it again. A text
        // found ahead is the caller's, in a block of the C heap as every result-buffer text.
        const std::size_t length = static_cast<std::size_t>(s.textLength());
        wchar_t *copy =
                lookAhead ? static_cast<wchar_t *>(std::malloc((length + 1) * sizeof(wchar_t)))
                          : textRoom(target, length);
        if (!copy)
            return record(Tavo::eOutOfMemory);
        std::wmemcpy(copy, s.textValue(), length);
        copy[length] = L'\0';
        target.resval.rstring = copy;
        return Tavo::eOk;
    }
    case KtDb::kDataBinaryChunk: {
        if (&target != &m_own)
            m_queueChunks = true;
        if (s.isBinary()) {
            ktutBuildRbBin(&target, s.chunkLength(),
                           reinterpret_cast<const char *>(s.chunkBytes()));
            return Tavo::eOk;
        }
        const wchar_t *hex = s.textValue();
        const int digits = s.textLength();
        const int count = (digits + 1) / 2;
        char bytes[KtDbDxfInputStreamImp::kTextCapacity / 2 + 1];
        for (int i = 0; i < count; ++i) {
            const int high = PvEscapeText::hexValue(hex[2 * i]);
            const int low = 2 * i + 1 < digits ? PvEscapeText::hexValue(hex[2 * i + 1]) : 0;
            if (high < 0 || low < 0)
                return lookAhead ? Tavo::eBadDxfSequence : record(Tavo::eBadDxfSequence);
            bytes[i] = static_cast<char>(high * 16 + low);
        }
        ktutBuildRbBin(&target, count, bytes);
        return Tavo::eOk;
    }
    case KtDb::kDataHandle:
        return Tavo::eOk;
    case KtDb::kDataHardOwnershipId:
    case KtDb::kDataSoftOwnershipId:
    case KtDb::kDataHardPointerId:
    case KtDb::kDataSoftPointerId: {
        if (lookAhead)
            return Tavo::eOk;
        return takeReference(target, KtDbHandle(s.textValue()));
    }
    case KtDb::kData3Real:
        if (lookAhead) {
            target.resval.rpoint[0] = dxfInRealSlot(s, code);
            return Tavo::eOk;
        }
        return assemblePoint(target);
    case KtDb::kDataInt64:
        if (m_version <= 25)
            return lookAhead ? Tavo::eInvalidDxfCode : record(Tavo::eInvalidDxfCode);
        target.resval.rint64 = s.int64();
        return Tavo::eOk;
    default:
        return lookAhead ? Tavo::eInvalidDxfCode : record(Tavo::eInvalidDxfCode);
    }
}

// Out of line: taken into the general conversion, it costs the text load more time in code
// placement than its call.
__attribute__((noinline)) Tavo::ErrorStatus KtDbDxfInFiler::takeReference(resbuf &target,
                                                                          const KtDbHandle &handle)
{
    if (handle.isNull())
        return Tavo::eOk; // a null entity name
    if (!m_database)
        return record(Tavo::eNoDatabase);
    KtDbObjectId id;
    Tavo::ErrorStatus es = m_database->getKtDbObjectId(id, true, handle);
    if (es == Tavo::eOk)
        es = ktdbGetHqsName(target.resval.rlname, id);
    return es == Tavo::eOk ? es : record(es);
}

inline void KtDbDxfInFiler::notePointZ(const resbuf &target, bool hasZ)
{
    if (&target == &m_own) {
        m_ownFlat = !hasZ;
        return;
    }
    const resbuf *slots = m_queue.data();
    if (!slots || &target < slots || &target >= slots + m_queue.size())
        return;
    const auto at = static_cast<std::size_t>(&target - slots);
    if (at >= m_flatSlots.size()) {
        if (hasZ)
            return;
        m_flatSlots.resize(m_queue.size(), 0);
    }
    m_flatSlots[at] = hasZ ? 0 : 1;
}

bool KtDbDxfInFiler::currentPointHasZ() const
{
    if (m_cur == &m_own)
        return !m_ownFlat;
    const resbuf *slots = m_queue.data();
    if (!slots || m_cur < slots || m_cur >= slots + m_queue.size())
        return true;
    const auto at = static_cast<std::size_t>(m_cur - slots);
    return at >= m_flatSlots.size() || m_flatSlots[at] == 0;
}

Tavo::ErrorStatus KtDbDxfInFiler::assemblePoint(resbuf &target)
{
    const KtDbDxfInputStreamImp &s = *m_stream;
    double *p = target.resval.rpoint;
    p[0] = dxfInIsExtendedPoint(target.restype) ? s.z() : s.x();
    p[1] = p[2] = 0.0;
    return finishPoint(target);
}

__attribute__((always_inline)) inline Tavo::ErrorStatus KtDbDxfInFiler::finishPoint(resbuf &target)
{
    KtDbDxfInputStreamImp &s = *m_stream;
    const short code = target.restype;
    const bool xdata = dxfInIsExtendedPoint(code);
    double *p = target.resval.rpoint;

    // A group that does not continue the point is read again as the next group: the stream
    // goes back to where it began.
    KtDbDxfInputStreamImp::Mark before = s.mark();
    if (!s.resolvingGroup())
        return record(Tavo::eFilerError);
    if (s.groupCode() != code + 10) {
        if (!xdata)
            return record(Tavo::eBadDxfSequence);
        s.restore(before);
        return Tavo::eOk;
    }
    p[1] = xdata ? s.z() : s.y();

    before = s.mark();
    if (!s.resolvingGroup())
        return record(Tavo::eFilerError);
    if (s.groupCode() != code + 20) {
        // A two-dimensional point.
        s.restore(before);
        notePointZ(target, false);
        return Tavo::eOk;
    }
    p[2] = s.z();
    notePointZ(target, true);
    return Tavo::eOk;
}

namespace {

// The masks that keep the first n bytes of two eight-byte words, for n up to sixteen.
struct DxfMarkerMasks
{
    std::uint64_t mask[17][2];
};

constexpr DxfMarkerMasks dxfMarkerMasks()
{
    DxfMarkerMasks t{};
    for (int n = 0; n <= 16; ++n) {
        t.mask[n][0] = n >= 8 ? ~0ull : n == 0 ? 0 : ~0ull >> (64 - 8 * n);
        t.mask[n][1] = n >= 16 ? ~0ull : n <= 8 ? 0 : ~0ull >> (128 - 8 * n);
    }
    return t;
}

constexpr DxfMarkerMasks kDxfMarkerMasks = dxfMarkerMasks();

// Whether the text of n bytes at value, whose zero byte follows them and sixteen of which may be
// read, is the kept marker of length bytes (the rest zero).
inline bool dxfQueueSameMarker(const std::uint64_t *bytes, std::size_t length,
                               const unsigned char *value, std::size_t n)
{
    if (n >= 16)
        return false;
#if defined(__SSE2__)
    // The n bytes and the zero after them are the marker's exactly when it is as long.
    (void)length;
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i *>(value));
    const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, kept)));
    const unsigned need = (2u << n) - 1u;
    return (same & need) == need;
#else
    return length == n
           && bytes[0] == (dxfQueueRaw<std::uint64_t>(value) & kDxfMarkerMasks.mask[n][0])
           && bytes[1] == (dxfQueueRaw<std::uint64_t>(value + 8) & kDxfMarkerMasks.mask[n][1]);
#endif
}

} // namespace

// The texts the entity property cache takes are taken from where they lie, as capture takes
// them, and not kept in the queue.
inline bool KtDbDxfInFiler::capturesText(short code) const
{
    return (m_flags & kCapture) && (code == 5 || code == 6 || code == 8 || code == 410);
}

__attribute__((always_inline)) inline void
KtDbDxfInFiler::captureText(short code, const unsigned char *value, std::size_t n, std::size_t left,
                            Capture &taken)
{
    taken = Capture::Consumed;
    if (code == 5) {
        m_handle = dxfQueueHandleOf(value, n);
        if (m_handle.isNull()) {
            (void)record(Tavo::eBrokenHandle);
            taken = Capture::Failed;
        }
        return;
    }
    std::wstring &kept = code == 6 ? m_linetypeText : code == 8 ? m_layerText : m_layoutText;
    NameBytes &known = m_nameBytes[code == 8 ? 0 : code == 6 ? 1 : 2];
    // Mostly the name the record before gave: kept as it stands, it still names the table
    // record found for it last. A short one is told by its bytes.
    const bool short16 = n != 0 && n <= kKeptMarkerLength && left >= kKeptMarkerLength;
    const std::uint64_t low =
            short16 ? dxfQueueRaw<std::uint64_t>(value) & kDxfMarkerMasks.mask[n][0] : 0;
    const std::uint64_t high =
            short16 ? dxfQueueRaw<std::uint64_t>(value + 8) & kDxfMarkerMasks.mask[n][1] : 0;
    if (short16 && known.length == n && known.bytes[0] == low && known.bytes[1] == high) {
        (code == 6 ? m_linetypeName : code == 8 ? m_layerName : m_layoutName) = kept.data();
        return;
    }
    known.length = 0;
    bool same = kept.size() == n;
    for (std::size_t i = 0; same && i < n; ++i)
        same = kept[i] == static_cast<wchar_t>(value[i]);
    if (short16)
        known = {{low, high}, n};
    if (!same) {
        if (kept.size() != n)
            kept.resize(n);
        dxfQueueWidenExactly(value, n, kept.data());
        if (code != 410)
            m_symbolTextFound[code == 8 ? 0 : 1] = false;
    }
    (code == 6 ? m_linetypeName : code == 8 ? m_layerName : m_layoutName) = kept.data();
}

inline KtDbDxfInFiler::KeptMarker *KtDbDxfInFiler::keptMarker(KeptMarker *markers,
                                                              const unsigned char *value,
                                                              std::size_t n, std::size_t left)
{
    if (n == 0 || n > kKeptMarkerLength || left < kKeptMarkerLength || !markers)
        return nullptr;
    const std::uint64_t low = dxfQueueRaw<std::uint64_t>(value) & kDxfMarkerMasks.mask[n][0];
    const std::uint64_t high = dxfQueueRaw<std::uint64_t>(value + 8) & kDxfMarkerMasks.mask[n][1];
    const std::size_t at = static_cast<std::size_t>(
            ((low + high * 0x9E3779B97F4A7C15ull + n) * 0x9E3779B97F4A7C15ull) >> 59);
    static_assert(kKeptMarkers == 32, "the place is the hash's top five bits");
    KeptMarker &place = markers[at];
    if (place.length == n && place.bytes[0] == low && place.bytes[1] == high)
        return &place;
    return keepNewMarker(place, low, high, n);
}

KtDbDxfInFiler::KeptMarker *KtDbDxfInFiler::keepNewMarker(KeptMarker &place, std::uint64_t low,
                                                          std::uint64_t high, std::size_t n)
{
    if (place.length)
        return nullptr;
    place.bytes[0] = low;
    place.bytes[1] = high;
    unsigned char bytes[kKeptMarkerLength];
    std::memcpy(bytes, &low, 8);
    std::memcpy(bytes + 8, &high, 8);
    // A zero byte or one of 0x80 or more is no ASCII text's: such a text stays the queue's.
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] == 0 || bytes[i] >= 0x80)
            return nullptr;
        place.text[i] = static_cast<wchar_t>(bytes[i]);
    }
    place.text[n] = L'\0';
    place.length = n;
    return &place;
}

bool KtDbDxfInFiler::isKeptMarker(const wchar_t *text) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(text);
    const auto first = reinterpret_cast<std::uintptr_t>(m_keptMarkers.get());
    if (!first || at < first || at >= first + kKeptMarkers * sizeof(KeptMarker))
        return false;
    const KeptMarker &kept = m_keptMarkers[(at - first) / sizeof(KeptMarker)];
    return kept.text == text && kept.length != 0;
}

bool KtDbDxfInFiler::atSubclassByName(const wchar_t *text, const KtRxClass *cls)
{
    const wchar_t *const className = cls ? cls->name() : nullptr;
    if (className && std::wcscmp(text, className) == 0) {
        if (isKeptMarker(text)) {
            m_subclassMatch[1] = m_subclassMatch[0];
            m_subclassMatch[0] = {text, cls};
        }
        m_status = Tavo::eOk;
        return true;
    }
    return atOtherSubclass(className);
}

// The n ASCII bytes at value widened into the queue's text room sixteen characters a step (the
// bytes were looked at in such steps): room for whole steps.
inline void KtDbDxfInFiler::queueWidenedText(resbuf &slot, const unsigned char *value,
                                             std::size_t n, Tavo::ErrorStatus &es)
{
    wchar_t *copy = queueTextRoom((n + 16) / 16 * 16 - 1);
    if (!copy) {
        es = record(Tavo::eOutOfMemory);
        return;
    }
    KtDbDxfInputStreamImp::widenInPlace(value, n, copy);
    copy[n] = L'\0';
    slot.resval.rstring = copy;
}

__attribute__((always_inline)) inline bool
KtDbDxfInFiler::queueInPlace(resbuf &slot, Tavo::ErrorStatus &es, Capture &taken)
{
    KtDbDxfInputStreamImp &s = *m_stream;
    std::size_t count = 0;
    const unsigned char *const at = s.groupBytesInPlace(count);
    if (!at || count < 2)
        return false;
    const short code = dxfQueueRaw<std::int16_t>(at);
    const unsigned char *const value = at + 2;
    const std::size_t left = count - 2;
    // Taken: the slot holds nothing (slots from the queue's end on own nothing, and a slot used
    // again held a group the entity properties took, never bytes).
    const auto take = [&]() {
        std::memset(&slot.resval, 0, sizeof slot.resval);
        slot.restype = code;
        es = Tavo::eOk;
    };
    // A text group's ASCII text taken where it lies: its length, or -1 where the stream reads it.
    const auto takeText = [&]() -> long {
        const long length = KtDbDxfInputStreamImp::asciiTextInPlace(value, left);
        if (length >= 0) {
            take();
            s.passGroupInPlace(code, 2 + static_cast<std::size_t>(length) + 1);
        }
        return length;
    };
    switch (dxfQueueOpOf(code)) {
    case DxfQueueOp::Slow:
        return false;
    case DxfQueueOp::Real:
        if (left < 8)
            return false;
        take();
        slot.resval.rreal = dxfQueueRaw<double>(value);
        s.passGroupInPlace(code, 10);
        return true;
    case DxfQueueOp::Angle:
        if (left < 8)
            return false;
        take();
        slot.resval.rreal = dxfQueueRaw<double>(value) / kDxfQueueDegreesPerRadian;
        s.passGroupInPlace(code, 10);
        return true;
    case DxfQueueOp::Point:
        if (left < 8)
            return false;
        take();
        slot.resval.rpoint[0] = dxfQueueRaw<double>(value);
        // Most points have their three values in turn.
        if (left >= 28 && dxfQueueRaw<std::int16_t>(value + 8) == code + 10
            && dxfQueueRaw<std::int16_t>(value + 18) == code + 20) {
            slot.resval.rpoint[1] = dxfQueueRaw<double>(value + 10);
            slot.resval.rpoint[2] = dxfQueueRaw<double>(value + 20);
            notePointZ(slot, true);
            s.passGroupInPlace(code, 10);
            s.passGroupInPlace(static_cast<short>(code + 10), 10);
            s.passGroupInPlace(static_cast<short>(code + 20), 10);
            return true;
        }
        s.passGroupInPlace(code, 10);
        es = finishPoint(slot);
        return true;
    case DxfQueueOp::Int16:
        if (left < 2)
            return false;
        take();
        slot.resval.rint = static_cast<short>(dxfQueueRaw<std::uint16_t>(value));
        s.passGroupInPlace(code, 4);
        return true;
    case DxfQueueOp::Bool:
        // A flag of neither 0 nor 1 is the stream's to refuse.
        if (left < 1 || value[0] > 1)
            return false;
        take();
        slot.resval.rint = value[0];
        s.passGroupInPlace(code, 3);
        return true;
    case DxfQueueOp::Int32:
        if (left < 4)
            return false;
        take();
        slot.resval.rlong = dxfQueueRaw<std::int32_t>(value);
        s.passGroupInPlace(code, 6);
        return true;
    case DxfQueueOp::Text: {
        const long length = takeText();
        if (length < 0)
            return false;
        const std::size_t n = static_cast<std::size_t>(length);
        if (capturesText(code))
            captureText(code, value, n, left, taken);
        else
            queueWidenedText(slot, value, n, es);
        return true;
    }
    case DxfQueueOp::Pointer: {
        const long length = takeText();
        if (length < 0)
            return false;
        const std::size_t n = static_cast<std::size_t>(length);
        es = takeReference(slot, dxfQueueHandleOf(value, n));
        return true;
    }
    }
    return false;
}

// A reference text of n bytes at value (left bytes may be looked at) that is the one resolved
// last, while its stub is still in use: the handle table answers the same stub for it then, so
// slot takes the same name.
inline bool KtDbDxfInFiler::sameReference(const unsigned char *value, std::size_t n,
                                          std::size_t left, resbuf &slot) const
{
    if (n != m_lastReferenceLength || n == 0 || left < 8)
        return false;
    const std::uint64_t text = dxfQueueRaw<std::uint64_t>(value) & (~0ull >> (64 - 8 * n));
    if (text != m_lastReferenceText)
        return false;
    const auto *stub =
            reinterpret_cast<const KtDbStub *>(static_cast<std::intptr_t>(m_lastReferenceName[0]));
    if (stub->isFree())
        return false;
    slot.resval.rlname[0] = m_lastReferenceName[0];
    slot.resval.rlname[1] = m_lastReferenceName[1];
    return true;
}

// takeReference for the text of n bytes at value, kept as the last reference when it names an
// object and fits the comparison of sameReference.
Tavo::ErrorStatus KtDbDxfInFiler::takeNewReference(resbuf &slot, const unsigned char *value,
                                                   std::size_t n, std::size_t left)
{
    const Tavo::ErrorStatus es = takeReference(slot, dxfQueueHandleOf(value, n));
    m_lastReferenceLength = 0;
    if (es == Tavo::eOk && slot.resval.rlname[0] != 0 && n >= 1 && n <= 8 && left >= 8) {
        m_lastReferenceText = dxfQueueRaw<std::uint64_t>(value) & (~0ull >> (64 - 8 * n));
        m_lastReferenceLength = n;
        m_lastReferenceName[0] = slot.resval.rlname[0];
        m_lastReferenceName[1] = slot.resval.rlname[1];
    }
    return es;
}

KtDbDxfInFiler::RunEnd KtDbDxfInFiler::queueBinaryRun(bool &sawPlotStyleType, bool &sawPlotStyleId,
                                                      Tavo::ErrorStatus &es)
{
    KtDbDxfInputStreamImp &s = *m_stream;
    std::size_t count = 0;
    std::size_t starts = 0;
    const unsigned char *const first = s.groupRunInPlace(count, starts);
    if (!first)
        return RunEnd::Group;
    // The stream's position, its line count and the queue's end are kept here and handed back
    // when the run stops.
    const unsigned char *p = first;
    const unsigned char *const end = first + count;
    // A group is decoded here while it starts within starts bytes and a point's three groups
    // would lie whole before the end: one test a group, and none for a value of a fixed size or
    // the first sixteen bytes of a text. The last groups of the data are the general step's.
    constexpr std::size_t kReach = 30;
    constexpr std::size_t kValueReach = kReach - 2;
    const unsigned char *const stop =
            first + (count < kReach ? 0 : (starts < count - kReach ? starts : count - kReach) + 1);
    std::size_t at = m_queueEnd;
    if (m_reuseLast) {
        m_reuseLast = false;
        if (m_queueEnd > m_queueFirst)
            at = m_queueEnd - 1;
    }
    // The slot the next group goes into, kept as a pointer, and the one the group decoded last
    // went into: the current group once the run stops, and for the steps that may record a
    // failure, which clears it.
    resbuf *const slots = m_queue.data();
    resbuf *const slotsEnd = slots + m_queue.size();
    resbuf *next = slots + at;
    resbuf *cur = m_cur;
    std::size_t groups = 0;
    RunEnd result = RunEnd::Group;
    const bool captures = (m_flags & kCapture) != 0;
    KeptMarker *const markers = m_keptMarkers.get();
    KeptMarker *lastMarker = m_lastMarker;
    // The queue's text room is kept here as well, once a text has been widened: where the next
    // text goes and the characters left after it in the current block (none before).
    wchar_t *room = nullptr;
    std::size_t roomLeft = 0;
    const auto takeRoom = [&]() {
        if (m_textBlock < m_textBlocks.size()) {
            const TextBlock &block = m_textBlocks[m_textBlock];
            room = block.chars.get() + m_textUsed;
            roomLeft = block.size - m_textUsed;
        } else {
            room = nullptr;
            roomLeft = 0;
        }
    };
    const auto giveRoom = [&]() {
        if (room)
            m_textUsed = static_cast<std::size_t>(room - m_textBlocks[m_textBlock].chars.get());
    };
    // The plot style marks are the caller's again when the run stops. A group kept clears them;
    // here they are cleared when next looked at: they stand only while no slot was kept since
    // they were set, that is while the next slot is still the one of then (marked).
    bool sawType = sawPlotStyleType;
    bool sawId = sawPlotStyleId;
    const resbuf *marked = next;
    const auto currentMarks = [&]() {
        if (next != marked)
            sawType = sawId = false;
    };
    // Growing the queue moves the slots: the general step grows it.
    for (; p < stop && next != slotsEnd; ++groups) {
        const short code = dxfQueueRaw<std::int16_t>(p);
        const unsigned step = kDxfRunSteps.at(code);
        const unsigned char *const value = p + 2;
        resbuf &slot = *next;
        // Slots from the queue's end on own nothing, and a slot used again held a group the
        // entity properties took, never bytes.
        const auto take = [&]() {
            std::memset(&slot.resval, 0, sizeof slot.resval);
            slot.restype = code;
            cur = &slot;
        };
        // A text group's ASCII text taken where it lies, its length in n; false, and nothing
        // taken, for a text the stream is to read.
        std::size_t n = 0;
        const auto text = [&]() {
            const auto left = static_cast<std::size_t>(end - value);
            // As the bound of the run holds: the stream's check of the first sixteen bytes
            // goes.
            if (left < kValueReach)
                __builtin_unreachable();
            const long length = KtDbDxfInputStreamImp::asciiTextInPlace(value, left);
            if (length < 0)
                return false;
            n = static_cast<std::size_t>(length);
            take();
            p += 3 + n;
            return true;
        };
        // The text taken widened into the queue's text room, as queueWidenedText with room for
        // whole steps of sixteen; false when memory is exhausted, the failure recorded. In
        // line, as a call would keep the run's state in memory.
        const auto widen = [&]() __attribute__((always_inline))
        {
            const std::size_t need = (n + 16) / 16 * 16;
            wchar_t *copy = room;
            if (need <= roomLeft) {
                room += need;
                roomLeft -= need;
            } else {
                giveRoom();
                copy = queueTextRoom(need - 1);
                takeRoom();
            }
            if (!copy) {
                m_cur = cur;
                es = record(Tavo::eOutOfMemory);
                return false;
            }
            KtDbDxfInputStreamImp::widenInPlace(value, n, copy);
            copy[n] = L'\0';
            slot.resval.rstring = copy;
            return true;
        };
        // A layer, linetype or layout name: taken by the entity property cache when it captures
        // (a name never fails to be taken), else queued as a text. Stopped for a text the
        // stream is to read.
        enum class NameStep { Stopped, Queued, Captured };
        const auto takeName = [&](short nameCode) __attribute__((always_inline))
        {
            if (!text())
                return NameStep::Stopped;
            if (!captures)
                return NameStep::Queued;
            Capture taken = Capture::Kept;
            captureText(nameCode, value, n, kValueReach, taken);
            return NameStep::Captured;
        };
        NameStep name = NameStep::Captured;
        // The status and es are eOk as the run goes on: only a new reference, a handle, the room
        // for a text and the entity property cache can change them here.
        switch (static_cast<DxfRunOp>(step & kDxfRunOpBits)) {
        default:
            // The table holds no other decoding.
            __builtin_unreachable();
        case DxfRunOp::Slow:
            goto stopped;
        case DxfRunOp::Real:
            take();
            slot.resval.rreal = dxfQueueRaw<double>(value);
            p += 10;
            break;
        case DxfRunOp::Angle:
            take();
            slot.resval.rreal = dxfQueueRaw<double>(value) / kDxfQueueDegreesPerRadian;
            p += 10;
            break;
        case DxfRunOp::Point:
            // A point without its three values in turn is the general step's.
            if (dxfQueueRaw<std::int16_t>(value + 8) != code + 10
                || dxfQueueRaw<std::int16_t>(value + 18) != code + 20)
                goto stopped;
            // Its three values fill the value whole. No point is the entity property cache's.
            slot.restype = code;
            cur = &slot;
            slot.resval.rpoint[0] = dxfQueueRaw<double>(value);
            slot.resval.rpoint[1] = dxfQueueRaw<double>(value + 10);
            slot.resval.rpoint[2] = dxfQueueRaw<double>(value + 20);
            notePointZ(slot, true);
            p += 30;
            groups += 2;
            ++next;
            continue;
        case DxfRunOp::Int16:
            take();
            slot.resval.rint = static_cast<short>(dxfQueueRaw<std::uint16_t>(value));
            p += 4;
            break;
        case DxfRunOp::Colour:
            take();
            slot.resval.rint = static_cast<short>(dxfQueueRaw<std::uint16_t>(value));
            p += 4;
            // Mostly the only number of the properties a record gives: stored as capture stores
            // it, and read over by the next group.
            currentMarks();
            m_colorIndex = slot.resval.rint;
            marked = next;
            continue;
        case DxfRunOp::Bool:
            // A flag of neither 0 nor 1 is the stream's to refuse.
            if (value[0] > 1)
                goto stopped;
            take();
            slot.resval.rint = value[0];
            p += 3;
            break;
        case DxfRunOp::Int32:
            take();
            slot.resval.rlong = dxfQueueRaw<std::int32_t>(value);
            p += 6;
            break;
        case DxfRunOp::Text:
            if (!text())
                goto stopped;
            if (!widen())
                goto textFailed;
            // Only a code of 1000 or more ends a record here, and none of those is the cache's.
            if (step & kDxfRunEnds) {
                ++next;
                goto recordEnded;
            }
            break;
        case DxfRunOp::Marker: {
            if (!text())
                goto stopped;
            // Mostly the marker that came after the one met last the time before: told by its
            // bytes and end in one look, without the table's.
            KeptMarker *kept = lastMarker ? lastMarker->after : nullptr;
            if (!kept || !dxfQueueSameMarker(kept->bytes, kept->length, value, n)) {
                kept = keptMarker(markers, value, n, kValueReach);
                if (kept && lastMarker)
                    lastMarker->after = kept;
            }
            lastMarker = kept;
            if (kept)
                slot.resval.rstring = kept->text;
            else if (!widen())
                goto textFailed;
            ++next;
            if (code == 0)
                goto recordEnded;
            continue;
        }
        case DxfRunOp::Pointer:
            if (!text())
                goto stopped;
            if (!sameReference(value, n, kValueReach, slot)) {
                m_cur = cur;
                es = takeNewReference(slot, value, n, kValueReach);
                if (es != Tavo::eOk || m_status != Tavo::eOk)
                    goto textFailed;
            }
            break;
        // The handle and the names are taken where they lie and read over by the next group;
        // each code is its own step, so that the name's place is known. Outside capture mode
        // they are kept as any text, and then taken as capture takes it.
        case DxfRunOp::Handle: {
            if (!text())
                goto stopped;
            if (!captures)
                goto keptName;
            // Mostly the handle after the record before's: its text but for the last digit.
            // The digits before the last are kept as they lie when there are seven or fewer.
            const bool eight = n - 1 < 8;
            const std::uint64_t prefix =
                    eight ? dxfQueueRaw<std::uint64_t>(value) & kDxfMarkerMasks.mask[n - 1][0] : 0;
            const int last = eight ? kDxfQueueHexDigits.value[value[n - 1]] : -1;
            if (last > 0 && n == m_handlePrefixLength && prefix == m_handlePrefix) {
                m_handle = KtDbHandle((m_handlePrefixValue & ~std::uint64_t(0xF))
                                      | static_cast<unsigned>(last));
                continue;
            }
            m_cur = cur;
            Capture taken = Capture::Kept;
            captureText(5, value, n, kValueReach, taken);
            m_handlePrefixLength = 0;
            if (taken == Capture::Failed) {
                ++groups;
                result = RunEnd::Failed;
                goto failed;
            }
            if (eight) {
                m_handlePrefix = prefix;
                m_handlePrefixLength = n;
                m_handlePrefixValue = m_handle.value();
            }
            continue;
        }
        // Each name with its own code, so that the capture is inlined for it alone.
        case DxfRunOp::Layer:
            name = takeName(8);
            goto nameTaken;
        case DxfRunOp::Linetype:
            name = takeName(6);
            goto nameTaken;
        case DxfRunOp::Layout:
            name = takeName(410);
        nameTaken:
            if (name == NameStep::Stopped)
                goto stopped;
            if (name == NameStep::Queued)
                goto keptName;
            continue;
        keptName:
            if (!widen())
                goto textFailed;
            break;
        textFailed:
            ++groups;
            result = RunEnd::Failed;
            goto failed;
        }
        if (step & kDxfRunCaptured) {
            currentMarks();
            m_cur = cur;
            const Capture c = capture(sawType, sawId);
            marked = next;
            if (c == Capture::Failed) {
                ++groups;
                result = RunEnd::Failed;
                goto failed;
            }
            if (c == Capture::Consumed)
                continue;
        }
        ++next;
    }
    goto stopped;
recordEnded:
    ++groups;
    result = RunEnd::Record;
stopped:
    giveRoom();
    currentMarks();
    sawPlotStyleType = sawType;
    sawPlotStyleId = sawId;
    m_queueEnd = static_cast<std::size_t>(next - slots);
    m_cur = cur;
    m_lastMarker = lastMarker;
    if (groups)
        s.passGroupsInPlace(groups, static_cast<std::size_t>(p - first), dxfRunLastCode(*cur));
    return result;
failed:
    giveRoom();
    currentMarks();
    sawPlotStyleType = sawType;
    sawPlotStyleId = sawId;
    // The failed group's slot counts, as the general step leaves it.
    m_queueEnd = static_cast<std::size_t>(next - slots) + 1;
    m_cur = cur;
    m_lastMarker = lastMarker;
    s.passGroupsInPlace(groups, static_cast<std::size_t>(p - first), dxfRunLastCode(*cur));
    return result;
}

// ---- reading --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInFiler::nextGroup()
{
    if (m_flags & kQueue) {
        if (m_flags & kPushBack) {
            m_flags &= ~kPushBack;
            return Tavo::eOk;
        }
        resbuf *slot = queueSlot();
        if (!slot)
            return record(Tavo::eOutOfMemory);
        m_cur = slot;
        return decodeInto(*slot);
    }
    if (m_queueFirst < m_queueEnd) {
        if (m_flags & kPushBack) {
            m_flags &= ~kPushBack;
            return Tavo::eOk;
        }
        m_cur = &m_queue[m_queueFirst++];
        return Tavo::eOk;
    }
    if (m_cur != &m_own) {
        // The queue ran empty: the last group it served stays current for a push-back.
        if (m_flags & kPushBack) {
            m_flags &= ~kPushBack;
            return Tavo::eOk;
        }
        m_cur = &m_own;
        clearQueue();
    }
    return decodeInto(m_own);
}

void KtDbDxfInFiler::keepName(wchar_t *&name, std::wstring &kept, const wchar_t *text)
{
    if (!text) {
        name = nullptr;
        return;
    }
    kept.assign(text);
    name = kept.data();
}

KtDbDxfInFiler::Capture KtDbDxfInFiler::capture(bool &sawPlotStyleType, bool &sawPlotStyleId)
{
    const resbuf &g = *m_cur;
    // A consumed group is read over next: its text is kept as the name.
    auto keepText = [&](wchar_t *&name, std::wstring &kept) {
        keepName(name, kept, m_cur->resval.rstring);
        m_cur->resval.rstring = nullptr;
        return Capture::Consumed;
    };
    switch (g.restype) {
    case -1:
        m_entityName = g.resval.rlname[0];
        return Capture::Consumed;
    case 5:
        m_handle = KtDbHandle(g.resval.rstring);
        if (m_handle.isNull()) {
            (void)record(Tavo::eBrokenHandle);
            return Capture::Failed;
        }
        return Capture::Consumed;
    case 6:
        m_symbolTextFound[1] = false;
        m_nameBytes[1].length = 0;
        return keepText(m_linetypeName, m_linetypeText);
    case 8:
        m_symbolTextFound[0] = false;
        m_nameBytes[0].length = 0;
        return keepText(m_layerName, m_layerText);
    case 410:
        m_nameBytes[2].length = 0;
        return keepText(m_layoutName, m_layoutText);
    case 38:
        m_elevation = g.resval.rreal;
        return Capture::Consumed;
    case 39:
        m_thickness = g.resval.rreal;
        return Capture::Consumed;
    case 48:
        m_linetypeScale = g.resval.rreal;
        return Capture::Consumed;
    case 60:
        m_visibility = g.resval.rint;
        return Capture::Consumed;
    case 62:
        m_colorIndex = g.resval.rint;
        return Capture::Consumed;
    case 67:
        m_space = g.resval.rint;
        return Capture::Consumed;
    case 370:
        m_lineweight = g.resval.rint;
        return Capture::Consumed;
    case 380: {
        const short v = g.resval.rint;
        if (v == 3)
            return Capture::Consumed;
        if (v < 0 || v > 3) {
            (void)record(Tavo::eInvalidInput);
            return Capture::Failed;
        }
        if (sawPlotStyleId) {
            (void)record(Tavo::eAmbiguousInput);
            return Capture::Failed;
        }
        sawPlotStyleType = true;
        m_plotStyleType = v;
        return Capture::Consumed;
    }
    case 390: {
        if (sawPlotStyleType) {
            (void)record(Tavo::eAmbiguousInput);
            return Capture::Failed;
        }
        sawPlotStyleId = true;
        KtDbObjectId id;
        if (g.resval.rlname[0] != 0)
            (void)ktdbGetObjectId(id, g.resval.rlname);
        m_plotStyleId = id;
        m_plotStyleType = 3;
        return Capture::Consumed;
    }
    case 420: {
        const auto v = static_cast<std::uint32_t>(g.resval.rlong);
        m_flags |= kColorGiven;
        (void)m_color.setRGB(static_cast<unsigned char>(v >> 16),
                             static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v));
        return Capture::Consumed;
    }
    case 430:
        m_flags |= kColorGiven;
        (void)m_color.setNamesFromDictionaryKey(g.resval.rstring);
        return Capture::Consumed;
    case 440:
        m_transparency.serializeIn(static_cast<unsigned int>(g.resval.rlong));
        m_flags |= kTransparencyGiven;
        return Capture::Kept;
    case 999:
        return Capture::Consumed;
    default:
        return Capture::Kept;
    }
}

Tavo::ErrorStatus KtDbDxfInFiler::readResBuf(resbuf *rb)
{
    // A sticky status: a halt at a class boundary among them, every peek after a subclass's
    // groups.
    if (m_status != Tavo::eOk) {
        if (rb)
            rb->restype = RB_NO_CODE;
        return m_status;
    }
    return readPastStatus(rb);
}

// A group pushed back, and a queued group that is a boundary of halt mode or not one for the
// property cache, are answered here: most reads of an entity. Out of line, a leaf that keeps no
// frame; the served reads come here straight.
__attribute__((noinline)) Tavo::ErrorStatus KtDbDxfInFiler::readPastStatus(resbuf *rb)
{
    if (m_flags & kPushBack) {
        m_flags &= ~kPushBack;
        if (rb) {
            rb->restype = m_cur->restype;
            rb->resval = m_cur->resval;
        }
        return Tavo::eOk;
    }
    const unsigned flags = m_flags;
    if (!(flags & kQueue) && m_queueFirst < m_queueEnd) {
        resbuf &g = m_queue[m_queueFirst];
        const short code = g.restype;
        // What stops the read by the modes, in one look: a class boundary in halt mode, and a
        // group the property cache takes, which is a comment outside capture mode.
        static_assert(kHalt == kCapture << 1, "the modes are two bits in turn");
        static constexpr unsigned char kStops[4] = {kDxfReadComment, kDxfRunCaptured,
                                                    kDxfReadHalt | kDxfReadComment,
                                                    kDxfReadHalt | kDxfRunCaptured};
        const unsigned stops = kDxfRunSteps.at(code) & kStops[(flags / kCapture) & 3];
        if (!stops) {
            ++m_queueFirst;
            m_cur = &g;
            if (rb) {
                rb->restype = code;
                rb->resval = g.resval;
            }
            return Tavo::eOk;
        }
        if (stops & kDxfReadHalt)
            return haltAtQueued(g);
    }
    return readGroup(rb);
}

// Out of line, as the general read: the queued read above is then a leaf that keeps no frame.
__attribute__((noinline)) Tavo::ErrorStatus KtDbDxfInFiler::haltAtQueued(resbuf &g)
{
    ++m_queueFirst;
    m_cur = &g;
    // A record's or extended data's start is pushed back to be read again.
    if (g.restype == 0 || g.restype == 1001)
        m_flags |= kPushBack;
    return haltAtBoundary();
}

__attribute__((noinline)) Tavo::ErrorStatus KtDbDxfInFiler::readGroup(resbuf *rb)
{
    if (m_status != Tavo::eOk) {
        if (rb)
            rb->restype = RB_NO_CODE;
        return m_status;
    }
    bool sawPlotStyleType = false;
    bool sawPlotStyleId = false;
    for (;;) {
        // A group pushed back is served again as it is: a boundary that halt mode pushed back
        // must not stop the read once more.
        const bool again = (m_flags & kPushBack) != 0;
        const Tavo::ErrorStatus es = nextGroup();
        if (es != Tavo::eOk || m_status != Tavo::eOk) {
            if (rb)
                rb->restype = RB_NO_CODE;
            return m_status != Tavo::eOk ? m_status : es;
        }
        const short code = m_cur->restype;
        if (again) {
            if (rb) {
                rb->restype = m_cur->restype;
                rb->resval = m_cur->resval;
            }
            return Tavo::eOk;
        }
        if (m_flags & kHalt) {
            if (code == 0 || code == 1001) {
                m_flags |= kPushBack;
                return haltAtBoundary();
            }
            if (code == 100 || code == 101 || code == -3)
                return haltAtBoundary();
        }
        if ((m_flags & kCapture) && dxfInMayCapture(code)) {
            const Capture c = capture(sawPlotStyleType, sawPlotStyleId);
            if (c == Capture::Failed) {
                if (rb)
                    rb->restype = RB_NO_CODE;
                return m_status;
            }
            if (c == Capture::Consumed) {
                if (m_flags & kQueue)
                    m_reuseLast = true;
                continue;
            }
        } else if (code == 999 && !(m_flags & kCapture)) {
            continue;
        }
        if (rb) {
            rb->restype = m_cur->restype;
            rb->resval = m_cur->resval;
        }
        return Tavo::eOk;
    }
}

Tavo::ErrorStatus KtDbDxfInFiler::pushBackItem()
{
    if (m_status != Tavo::eOk)
        return m_status;
    if (m_flags & kPushBack)
        return Tavo::eFilerError;
    m_flags |= kPushBack;
    return Tavo::eOk;
}

bool KtDbDxfInFiler::atEOF()
{
    return m_status == Tavo::eEndOfFile;
}

bool KtDbDxfInFiler::atSubclassData(const wchar_t *className)
{
    if (readResBuf(nullptr) == Tavo::eOk)
        (void)pushBackItem();
    if (m_cur->restype != 100 || !m_cur->resval.rstring)
        return (m_flags & kNoMarkers) && atMissingMarker(className);
    if (className && std::wcscmp(m_cur->resval.rstring, className) == 0) {
        m_status = Tavo::eOk;
        return true;
    }
    return atOtherSubclass(className);
}

bool KtDbDxfInFiler::atOtherSubclass(const wchar_t *className)
{
    if (className
        && (std::wcscmp(className, L"KtDbUndeadObject") == 0
            || std::wcscmp(className, L"KtDbUndeadEntity") == 0))
        m_status = Tavo::eOk;
    return false;
}

bool KtDbDxfInFiler::atExtendedData()
{
    if (m_flags & kNoMarkers)
        passMissingMarkers();
    if (readResBuf(nullptr) == Tavo::eOk)
        (void)pushBackItem();
    if (m_cur->restype != 1001)
        return false;
    m_status = Tavo::eOk;
    return true;
}

bool KtDbDxfInFiler::atEndOfObject()
{
    if (m_flags & kNoMarkers)
        passMissingMarkers();
    if (readResBuf(nullptr) == Tavo::eOk)
        (void)pushBackItem();
    if (m_cur->restype != 0)
        return false;
    m_status = Tavo::eOk;
    return true;
}

void KtDbDxfInFiler::haltAtClassBoundries(bool halt)
{
    if (halt)
        m_flags |= kHalt;
    else
        m_flags &= ~kHalt;
}

bool KtDbDxfInFiler::atEmbeddedObjectStart()
{
    if (readResBuf(nullptr) == Tavo::eOk)
        (void)pushBackItem();
    if (m_status == Tavo::eEndOfFile && m_cur->restype == 101) {
        m_status = Tavo::eOk;
        return true;
    }
    m_errorMessage = L"无法分析嵌入对象标记";
    return false;
}

// ---- look-ahead -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInFiler::parseGroupsInAdvance()
{
    // A queue served to its end is used again from its start; its last group is current only
    // for a push-back.
    if (m_queueFirst == m_queueEnd && !(m_flags & kPushBack)) {
        m_cur = &m_own;
        clearQueue();
    }
    m_flags &= ~(kNoMarkers | kStreamed);
    m_flags |= kQueue | kCapture;
    if (!(m_flags & (kPushBack | kHalt)) && m_status == Tavo::eOk && m_stream) {
        const Tavo::ErrorStatus es = queueRecord();
        if (es == Tavo::eOk)
            noteMarkers();
        return es;
    }
    for (;;) {
        const Tavo::ErrorStatus es = readResBuf(nullptr);
        if (es != Tavo::eOk) {
            m_flags &= ~(kQueue | kCapture);
            m_reuseLast = false;
            return es;
        }
        if (m_cur->restype == 0 || m_cur->restype >= 1000)
            break;
    }
    m_flags &= ~(kQueue | kCapture | kPushBack);
    m_reuseLast = false;
    m_status = Tavo::eOk;
    noteMarkers();
    return Tavo::eOk;
}

void KtDbDxfInFiler::noteMarkers()
{
    // Files before R13 carry no markers and are read without asking for them.
    if (m_version < 17 || m_queueFirst >= m_queueEnd)
        return;
    for (std::size_t i = m_queueFirst; i < m_queueEnd; ++i)
        if (m_queue[i].restype == 100)
            return;
    m_flags |= kNoMarkers;
    m_flags &= ~kStreamed;
    m_recordFirst = m_queueFirst;
    m_missingMarkers.clear();
}

void KtDbDxfInFiler::noteStreamedRecord()
{
    m_flags &= ~(kNoMarkers | kStreamed);
    if (m_version < 17 || !m_stream || m_queueFirst < m_queueEnd || (m_flags & kPushBack)
        || m_status != Tavo::eOk)
        return;
    resbuf rb{};
    const bool marked = parseStreamToResbuf(100, rb);
    ktutRelRbItemContent(rb);
    if (marked || m_status != Tavo::eOk)
        return;
    const KtDbDxfInputStreamImp::Mark start = m_stream->mark();
    m_streamFirst = start.position;
    m_streamFirstLine = start.lineCount;
    m_flags |= kNoMarkers | kStreamed;
    m_missingMarkers.clear();
}

void KtDbDxfInFiler::passMissingMarkers()
{
    if (m_missingMarkers.empty() || !(m_flags & kHalt)
        || (m_status != Tavo::eOk && m_status != Tavo::eEndOfFile))
        return;
    if (!(m_flags & kStreamed)) {
        // The record's last queued group is the next record's start or its extended data.
        if (m_cur != &m_own && m_queueFirst < m_queueEnd) {
            m_queueFirst = m_queueEnd - 1;
            m_flags &= ~kPushBack;
            m_status = Tavo::eOk;
        }
        return;
    }
    // Halt mode stops the reads there, pushed back.
    if ((m_flags & kPushBack) && (m_cur->restype == 0 || m_cur->restype >= 1000))
        return;
    m_status = Tavo::eOk;
    while (readResBuf(nullptr) == Tavo::eOk) {
    }
}

bool KtDbDxfInFiler::atMissingMarker(const KtRxClass *cls)
{
    return atMissingMarker(cls ? cls->name() : nullptr);
}

bool KtDbDxfInFiler::atMissingMarker(const wchar_t *className)
{
    // The placeholders of unknown classes keep their own answer; a failed read stays failed.
    const bool streamed = (m_flags & kStreamed) != 0;
    if (!className || std::wcscmp(className, L"KtDbUndeadObject") == 0
        || std::wcscmp(className, L"KtDbUndeadEntity") == 0
        || (m_status != Tavo::eOk && m_status != Tavo::eEndOfFile)
        || (!streamed && (m_cur == &m_own || m_recordFirst >= m_queueEnd))
        || (streamed && (!m_stream || m_cur != &m_own || m_queueFirst < m_queueEnd)))
        return false;
    int *asked = nullptr;
    for (auto &entry : m_missingMarkers)
        if (entry.first == className)
            asked = &entry.second;
    if (!asked) {
        m_missingMarkers.emplace_back(className, 0);
        asked = &m_missingMarkers.back().second;
    }
    if (*asked >= 2)
        return false;
    ++*asked;
    if (streamed)
        m_stream->restore({m_streamFirst, m_streamFirstLine});
    else
        m_queueFirst = m_recordFirst;
    m_flags &= ~kPushBack;
    m_status = Tavo::eOk;
    return true;
}

Tavo::ErrorStatus KtDbDxfInFiler::queueRecord()
{
    // Only a binary file of two-byte codes is decoded in place.
    constexpr unsigned kInPlace =
            KtDbDxfInputStreamImp::kBinary | KtDbDxfInputStreamImp::kTwoByteCodes;
    return (m_stream->flags() & kInPlace) == kInPlace ? queueRecordOf<true>()
                                                      : queueRecordOf<false>();
}

template <bool inPlace> Tavo::ErrorStatus KtDbDxfInFiler::queueRecordOf()
{
    // Reset after every group kept, as each read of readResBuf starts anew.
    bool sawPlotStyleType = false;
    bool sawPlotStyleId = false;
    Tavo::ErrorStatus es = Tavo::eOk;
    // Mostly one run reads the whole record: the general steps are out of line.
    const RunEnd run = inPlace ? queueBinaryRun(sawPlotStyleType, sawPlotStyleId, es)
                               : queueTextRun(sawPlotStyleType, sawPlotStyleId, es);
    if (run == RunEnd::Record) {
        m_flags &= ~(kQueue | kCapture | kPushBack);
        m_status = Tavo::eOk;
        return Tavo::eOk;
    }
    return queueRecordAfter<inPlace>(run, sawPlotStyleType, sawPlotStyleId, es);
}

template <bool inPlace>
__attribute__((noinline)) Tavo::ErrorStatus
KtDbDxfInFiler::queueRecordAfter(RunEnd run, bool sawPlotStyleType, bool sawPlotStyleId,
                                 Tavo::ErrorStatus es)
{
    KtDbDxfInputStreamImp &s = *m_stream;
    for (bool first = true;; first = false) {
        if (!first) {
            run = inPlace ? queueBinaryRun(sawPlotStyleType, sawPlotStyleId, es)
                          : queueTextRun(sawPlotStyleType, sawPlotStyleId, es);
            if (run == RunEnd::Record) {
                m_flags &= ~(kQueue | kCapture | kPushBack);
                m_status = Tavo::eOk;
                return Tavo::eOk;
            }
        }
        if (run == RunEnd::Failed)
            break;
        resbuf *slot = queueSlot();
        if (!slot) {
            es = record(Tavo::eOutOfMemory);
            break;
        }
        m_cur = slot;
        Capture taken = Capture::Kept;
        if (inPlace ? queueInPlace(*slot, es, taken) : queueTextInPlace(*slot, es, taken)) {
            if (taken == Capture::Failed)
                break;
            if (taken == Capture::Consumed) {
                m_reuseLast = true;
                continue;
            }
        } else {
            if (!s.resolvingGroup()) {
                es = record(Tavo::eFilerError);
                break;
            }
            if (slot->restype != RB_NO_CODE)
                releaseContent(*slot);
            std::memset(&slot->resval, 0, sizeof slot->resval);
            slot->restype = s.groupCode();
            // The common kinds here, the others as every group's.
            switch (dxfInKindOf(slot->restype)) {
            case KtDb::kDataReal:
                slot->resval.rreal = dxfInRealSlot(s, slot->restype);
                break;
            case KtDb::kDataInt16:
            case KtDb::kDataInt8:
                slot->resval.rint = static_cast<short>(s.int16());
                break;
            case KtDb::kDataInt32:
                slot->resval.rlong = s.int32();
                break;
            case KtDb::kDataText: {
                const std::size_t length = static_cast<std::size_t>(s.textLength());
                wchar_t *copy = queueTextRoom(length);
                if (!copy) {
                    es = record(Tavo::eOutOfMemory);
                    break;
                }
                std::wmemcpy(copy, s.textValue(), length);
                copy[length] = L'\0';
                slot->resval.rstring = copy;
                break;
            }
            default:
                es = convert(*slot, false);
                break;
            }
        }
        const short code = slot->restype;
        if (es != Tavo::eOk || m_status != Tavo::eOk)
            break;
        if (dxfInMayCapture(code)) {
            const Capture c = capture(sawPlotStyleType, sawPlotStyleId);
            if (c == Capture::Failed)
                break;
            if (c == Capture::Consumed) {
                m_reuseLast = true;
                continue;
            }
        }
        sawPlotStyleType = sawPlotStyleId = false;
        if (code == 0 || code >= 1000) {
            m_flags &= ~(kQueue | kCapture | kPushBack);
            m_reuseLast = false;
            m_status = Tavo::eOk;
            return Tavo::eOk;
        }
    }
    m_flags &= ~(kQueue | kCapture);
    m_reuseLast = false;
    return m_status != Tavo::eOk ? m_status : es;
}

inline void KtDbDxfInFiler::TextPass::applyTo(KtDbDxfInputStreamImp &stream) const
{
    if (groups)
        stream.passTextGroupsInPlace(groups, bytes, code, valueAt, number, anyNumber, numberLength);
}

KtDbDxfInFiler::RunEnd KtDbDxfInFiler::queueTextRun(bool &sawPlotStyleType, bool &sawPlotStyleId,
                                                    Tavo::ErrorStatus &es)
{
    KtDbDxfInputStreamImp &s = *m_stream;
    std::size_t count = 0;
    std::size_t starts = 0;
    const unsigned char *const first = s.textRunInPlace(count, starts);
    if (!first)
        return RunEnd::Group;
    // As queueBinaryRun: the queue's end and the stream's passes are kept here until it stops.
    std::size_t at = m_queueEnd;
    if (m_reuseLast) {
        m_reuseLast = false;
        if (m_queueEnd > m_queueFirst)
            at = m_queueEnd - 1;
    }
    resbuf *const slots = m_queue.data();
    const std::size_t slotCount = m_queue.size();
    TextPass pass;
    RunEnd result = RunEnd::Group;
    bool failed = false;
    while (pass.bytes <= starts && at < slotCount) {
        resbuf &slot = slots[at];
        m_cur = &slot;
        Capture taken = Capture::Kept;
        if (!queueTextAt(first + pass.bytes, count - pass.bytes, true, pass, slot, es, taken))
            break;
        if (taken == Capture::Failed || es != Tavo::eOk || m_status != Tavo::eOk) {
            failed = true;
            break;
        }
        if (taken == Capture::Consumed)
            continue;
        const short code = slot.restype;
        if (dxfInMayCapture(code)) {
            // As in a binary run: the colour index stored as capture stores it.
            if (code == 62) {
                m_colorIndex = slot.resval.rint;
                continue;
            }
            const Capture c = capture(sawPlotStyleType, sawPlotStyleId);
            if (c == Capture::Failed) {
                failed = true;
                break;
            }
            if (c == Capture::Consumed)
                continue;
        }
        sawPlotStyleType = sawPlotStyleId = false;
        ++at;
        if (code == 0 || code >= 1000) {
            result = RunEnd::Record;
            break;
        }
    }
    if (failed) {
        // The failed group's slot counts, as the general step leaves it.
        ++at;
        result = RunEnd::Failed;
    }
    m_queueEnd = at;
    pass.applyTo(s);
    return result;
}

bool KtDbDxfInFiler::queueTextInPlace(resbuf &slot, Tavo::ErrorStatus &es, Capture &taken)
{
    KtDbDxfInputStreamImp &s = *m_stream;
    std::size_t count = 0;
    const unsigned char *const d = s.textBytesInPlace(count);
    if (!d)
        return false;
    TextPass pass;
    const bool read = queueTextAt(d, count, false, pass, slot, es, taken);
    pass.applyTo(s);
    return read;
}

__attribute__((always_inline)) inline bool
KtDbDxfInFiler::queueTextAt(const unsigned char *const d, const std::size_t count, bool inRun,
                            TextPass &pass, resbuf &slot, Tavo::ErrorStatus &es, Capture &taken)
{
    int code;
    std::size_t at = 0;
    if (!dxfTextCode(d, count, 0, code, at))
        return false;
    // A comment, a code refused and the kinds left to the stream are its to read: the codes the
    // two forms accept differ only in the comment, which the binary form refuses.
    const DxfQueueOp op = dxfQueueOpOf(code);
    std::size_t length = 0;
    std::size_t next = 0;
    const auto take = [&]() {
        std::memset(&slot.resval, 0, sizeof slot.resval);
        slot.restype = static_cast<short>(code);
        es = Tavo::eOk;
    };
    switch (op) {
    case DxfQueueOp::Slow:
        return false;
    case DxfQueueOp::Real:
    case DxfQueueOp::Angle: {
        double v;
        if (!dxfTextReal(d, count, at, v, length, next))
            return false;
        take();
        slot.resval.rreal = op == DxfQueueOp::Angle ? v / kDxfQueueDegreesPerRadian : v;
        pass.add(static_cast<short>(code), next, at, length, true);
        return true;
    }
    case DxfQueueOp::Point: {
        double x;
        if (!dxfTextReal(d, count, at, x, length, next))
            return false;
        take();
        slot.resval.rpoint[0] = x;
        // Most points have their three values in turn.
        int code2;
        int code3;
        std::size_t at2;
        std::size_t at3;
        std::size_t length2;
        std::size_t length3;
        std::size_t next2;
        std::size_t next3;
        double y;
        double z;
        if (dxfTextCode(d, count, next, code2, at2) && code2 == code + 10
            && dxfTextReal(d, count, at2, y, length2, next2)
            && dxfTextCode(d, count, next2, code3, at3) && code3 == code + 20
            && dxfTextReal(d, count, at3, z, length3, next3)) {
            slot.resval.rpoint[1] = y;
            slot.resval.rpoint[2] = z;
            notePointZ(slot, true);
            pass.add(static_cast<short>(code), next, at, length, true);
            pass.add(static_cast<short>(code2), next2 - next, at2 - next, length2, true);
            pass.add(static_cast<short>(code3), next3 - next2, at3 - next2, length3, true);
            return true;
        }
        // The point's other values are the stream's to read: a run leaves the group to it.
        if (inRun)
            return false;
        pass.add(static_cast<short>(code), next, at, length, true);
        pass.applyTo(*m_stream);
        pass = TextPass();
        es = finishPoint(slot);
        return true;
    }
    case DxfQueueOp::Int16:
    case DxfQueueOp::Bool:
    case DxfQueueOp::Int32: {
        std::int64_t v;
        if (!dxfTextInteger(d, count, at, v, length, next))
            return false;
        // A flag of neither 0 nor 1 is the stream's to refuse.
        if (op == DxfQueueOp::Bool && v != 0 && v != 1)
            return false;
        take();
        if (op == DxfQueueOp::Int32)
            slot.resval.rlong = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        else
            slot.resval.rint = static_cast<short>(static_cast<int>(v));
        pass.add(static_cast<short>(code), next, at, length, true);
        return true;
    }
    case DxfQueueOp::Text:
    case DxfQueueOp::Pointer:
        break;
    }
    if (!dxfTextPlain(d, count, at, length, next))
        return false;
    // A handle padded with blanks is the stream's to read, which takes them off.
    if (length != 0 && (dxfTextIsBlank(d[at]) || dxfTextIsBlank(d[at + length - 1]))
        && KtDbDxfInputStreamImp::isHandleCode(code))
        return false;
    take();
    const unsigned char *const value = d + at;
    pass.add(static_cast<short>(code), next, at, length, false);
    // A handle or a name is read up to a zero byte in the line, as from the text copied; a short
    // one is looked at in one step.
    const auto named = [&]() -> std::size_t {
#if defined(__SSE2__)
        if (length <= 16 && count - at >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(value));
            const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(
                                           _mm_cmpeq_epi8(chunk, _mm_setzero_si128())))
                                   & ((1u << length) - 1u);
            return zeros ? static_cast<std::size_t>(__builtin_ctz(zeros)) : length;
        }
#endif
        return std::memchr(value, 0, length) ? std::strlen(reinterpret_cast<const char *>(value))
                                             : length;
    };
    if (op == DxfQueueOp::Pointer) {
        es = takeReference(slot, dxfQueueHandleOf(value, named()));
        return true;
    }
    if (capturesText(code))
        captureText(code, value, named(), count - at, taken);
    else if (const KeptMarker *kept = code == 0 || code == 100 ? keptMarker(
                                              m_keptMarkers.get(), value, length, count - at)
                                                               : nullptr)
        slot.resval.rstring = const_cast<wchar_t *>(kept->text);
    else
        queueWidenedText(slot, value, length, es);
    return true;
}

bool KtDbDxfInFiler::getClassNameFromFetchedItems(wchar_t *buffer, int capacity) const
{
    const wchar_t *name = nullptr;
    for (std::size_t i = m_queueFirst; i < m_queueEnd; ++i)
        if (m_queue[i].restype == 100 && m_queue[i].resval.rstring)
            name = m_queue[i].resval.rstring;
    if (!name || !buffer || capacity <= 0)
        return false;
    std::wcsncpy(buffer, name, static_cast<std::size_t>(capacity - 1));
    buffer[capacity - 1] = L'\0';
    return true;
}

void KtDbDxfInFiler::freeResbufItemCache()
{
    m_cur = &m_own;
    m_queueEnd = m_queue.size();
    clearQueue();
    m_reuseLast = false;
    releaseContent(m_own);
    std::memset(&m_own.resval, 0, sizeof m_own.resval);
    m_own.restype = RB_NO_CODE;
}

bool KtDbDxfInFiler::parseStreamToResbuf(short code, resbuf &rb)
{
    if (m_queueFirst < m_queueEnd) {
        for (std::size_t i = m_queueFirst; i < m_queueEnd; ++i)
            if (m_queue[i].restype == code)
                return ktutCopyResBuf(m_queue[i], rb);
        return false;
    }
    if (!m_stream)
        return false;
    KtDbDxfInputStreamImp &s = *m_stream;
    const KtDbDxfInputStreamImp::Mark start = s.mark();
    bool found = false;
    bool failed = false;
    for (;;) {
        if (!s.resolvingGroup()) {
            failed = true;
            break;
        }
        if (s.groupCode() == code) {
            found = true;
            break;
        }
        if (s.groupCode() == 0 || s.groupCode() >= 999)
            break;
    }
    if (found) {
        ktutRelRbItemContent(rb);
        std::memset(&rb.resval, 0, sizeof rb.resval);
        rb.restype = code;
        found = convert(rb, true) == Tavo::eOk;
    }
    s.restore(start);
    if (failed)
        (void)record(Tavo::eFilerError);
    return found;
}

Tavo::ErrorStatus KtDbDxfInFiler::parseHandle(const resbuf &rb)
{
    if (rb.restype == 5 || rb.restype == 105) {
        m_handle = KtDbHandle(rb.resval.rstring);
        if (m_handle.isNull())
            (void)record(Tavo::eBrokenHandle);
    } else {
        (void)record(Tavo::eBadDxfSequence);
    }
    return filerStatus();
}
