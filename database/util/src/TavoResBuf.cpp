#include "TavoResBuf.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <random>

namespace {

// One row per run of codes that share both kinds; ascending and without gaps from -6 to 5023.
struct ResBufCodeRange
{
    int first;
    int last;
    short valueKind;
    KtDb::DwgDataType dataKind;
};

constexpr ResBufCodeRange kResBufCodeRanges[] = {
        {-6, -6, RB_NOT_ALLOWED, KtDb::kDataNull},
        {-5, -5, RB_ENAME, KtDb::kDataNull},
        {-4, -4, RB_STRING, KtDb::kDataText},
        {-3, -3, RB_NONE, KtDb::kDataNull},
        {-2, -2, RB_ENAME, KtDb::kDataHardPointerId},
        {-1, -1, RB_ENAME, KtDb::kDataSoftPointerId},
        {0, 9, RB_STRING, KtDb::kDataText},
        {10, 17, RB_POINT3D, KtDb::kData3Real},
        {18, 19, RB_POINT3D, KtDb::kDataNotRecognized},
        {20, 37, RB_REAL, KtDb::kDataNotRecognized},
        {38, 59, RB_REAL, KtDb::kDataReal},
        {60, 79, RB_SHORT, KtDb::kDataInt16},
        {80, 89, RS_ERROR, KtDb::kDataNotRecognized},
        {90, 99, RB_LONG, KtDb::kDataInt32},
        {100, 102, RB_STRING, KtDb::kDataText},
        {103, 104, RB_STRING, KtDb::kDataNotRecognized},
        {105, 105, RB_STRING, KtDb::kDataText},
        {106, 109, RB_STRING, KtDb::kDataNotRecognized},
        {110, 112, RB_POINT3D, KtDb::kData3Real},
        {113, 119, RB_POINT3D, KtDb::kDataNotRecognized},
        {120, 149, RB_REAL, KtDb::kDataReal},
        {150, 159, RS_ERROR, KtDb::kDataNotRecognized},
        {160, 169, RB_INT64, KtDb::kDataInt64},
        {170, 179, RB_SHORT, KtDb::kDataInt16},
        {180, 209, RS_ERROR, KtDb::kDataNotRecognized},
        {210, 219, RB_POINT3D, KtDb::kData3Real},
        {220, 239, RB_NOT_ALLOWED, KtDb::kDataNotRecognized},
        {240, 269, RS_ERROR, KtDb::kDataNotRecognized},
        {270, 279, RB_SHORT, KtDb::kDataInt16},
        {280, 299, RB_SHORT, KtDb::kDataInt8},
        {300, 309, RB_STRING, KtDb::kDataText},
        {310, 319, RB_BINARY, KtDb::kDataBinaryChunk},
        {320, 329, RB_STRING, KtDb::kDataText},
        {330, 339, RB_ENAME, KtDb::kDataSoftPointerId},
        {340, 349, RB_ENAME, KtDb::kDataHardPointerId},
        {350, 359, RB_ENAME, KtDb::kDataSoftOwnershipId},
        {360, 369, RB_ENAME, KtDb::kDataHardOwnershipId},
        {370, 389, RB_SHORT, KtDb::kDataInt16},
        {390, 399, RB_ENAME, KtDb::kDataHardPointerId},
        {400, 409, RB_SHORT, KtDb::kDataInt16},
        {410, 419, RB_STRING, KtDb::kDataText},
        {420, 429, RB_LONG, KtDb::kDataInt32},
        {430, 439, RB_STRING, KtDb::kDataText},
        {440, 459, RB_LONG, KtDb::kDataInt32},
        {460, 469, RB_REAL, KtDb::kDataReal},
        {470, 479, RB_STRING, KtDb::kDataText},
        {480, 489, RB_ENAME, KtDb::kDataNotRecognized},
        {490, 998, RS_ERROR, KtDb::kDataNotRecognized},
        {999, 999, RS_ERROR, KtDb::kDataText},
        {1000, 1003, RB_STRING, KtDb::kDataText},
        {1004, 1004, RB_BINARY, KtDb::kDataBinaryChunk},
        {1005, 1005, RB_STRING, KtDb::kDataText},
        {1006, 1009, RB_STRING, KtDb::kDataNotRecognized},
        {1010, 1013, RB_POINT3D, KtDb::kData3Real},
        {1014, 1019, RB_POINT3D, KtDb::kDataNotRecognized},
        {1020, 1039, RB_REAL, KtDb::kDataNotRecognized},
        {1040, 1042, RB_REAL, KtDb::kDataReal},
        {1043, 1059, RB_REAL, KtDb::kDataNotRecognized},
        {1060, 1069, RB_SHORT, KtDb::kDataNotRecognized},
        {1070, 1070, RB_SHORT, KtDb::kDataInt16},
        {1071, 1071, RB_LONG, KtDb::kDataInt32},
        {1072, 4999, RB_NOT_ALLOWED, KtDb::kDataNotRecognized},
        {5000, 5000, RB_NONE, KtDb::kDataNotRecognized},
        {5001, 5001, RB_REAL, KtDb::kDataReal},
        {5002, 5002, RB_POINT3D, KtDb::kData3Real},
        {5003, 5003, RB_SHORT, KtDb::kDataInt16},
        {5004, 5004, RB_REAL, KtDb::kDataReal},
        {5005, 5005, RB_STRING, KtDb::kDataText},
        {5006, 5007, RB_ENAME, KtDb::kDataSoftPointerId},
        {5008, 5008, RB_REAL, KtDb::kDataReal},
        {5009, 5009, RB_POINT3D, KtDb::kData3Real},
        {5010, 5010, RB_LONG, KtDb::kDataInt32},
        {5011, 5013, RB_NOT_ALLOWED, KtDb::kDataNotRecognized},
        {5014, 5014, RB_NONE, KtDb::kDataNotRecognized},
        {5015, 5015, RB_NOT_ALLOWED, KtDb::kDataNotRecognized},
        {5016, 5017, RB_NONE, KtDb::kDataNotRecognized},
        {5018, 5018, RB_NOT_ALLOWED, KtDb::kDataNotRecognized},
        {5019, 5019, RB_NONE, KtDb::kDataNotRecognized},
        {5020, 5020, RB_STRING, KtDb::kDataNotRecognized},
        {5021, 5021, RB_NONE, KtDb::kDataNotRecognized},
        {5022, 5022, RB_NOT_ALLOWED, KtDb::kDataNotRecognized},
        {5023, 5023, RB_CHAIN, KtDb::kDataNotRecognized},
};

// The row of each code from -6 to 1071, the codes of entities, objects and extended data, looked
// up directly: every group of a file asks for its kinds.
constexpr int kResBufDirectFirst = -6;
constexpr int kResBufDirectLast = 1071;

struct ResBufDirectRows
{
    unsigned char row[kResBufDirectLast - kResBufDirectFirst + 1];
};

constexpr ResBufDirectRows resBufDirectRows()
{
    ResBufDirectRows rows{};
    int r = 0;
    for (int code = kResBufDirectFirst; code <= kResBufDirectLast; ++code) {
        while (kResBufCodeRanges[r].last < code)
            ++r;
        rows.row[code - kResBufDirectFirst] = static_cast<unsigned char>(r);
    }
    return rows;
}

constexpr ResBufDirectRows kResBufDirectRows = resBufDirectRows();
static_assert(std::size(kResBufCodeRanges) <= 256, "rows are numbered in a byte");

const ResBufCodeRange *resBufCodeRange(int code)
{
    if (code >= kResBufDirectFirst && code <= kResBufDirectLast)
        return &kResBufCodeRanges[kResBufDirectRows.row[code - kResBufDirectFirst]];
    if (code < kResBufCodeRanges[0].first || code > std::end(kResBufCodeRanges)[-1].last)
        return nullptr;
    int lo = 0;
    int hi = static_cast<int>(std::size(kResBufCodeRanges)) - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (kResBufCodeRanges[mid].last < code)
            lo = mid + 1;
        else
            hi = mid;
    }
    return &kResBufCodeRanges[lo];
}

// Items whose value is a string or bytes by either table own it, for every function that copies
// or frees values alike. The two tables disagree on a few codes (103, 1006 ... hold strings by
// value kind only, 999 by data kind only): a copy that shared such a string with its source
// would free it twice when both chains are released.
// Each release of an item asks both: for the codes of the direct rows the answers are one
// table.
constexpr unsigned char kResBufOwnsString = 1;
constexpr unsigned char kResBufOwnsBytes = 2;

struct ResBufDirectOwners
{
    unsigned char owns[kResBufDirectLast - kResBufDirectFirst + 1];
};

constexpr ResBufDirectOwners resBufDirectOwners()
{
    ResBufDirectOwners t{};
    for (int code = kResBufDirectFirst; code <= kResBufDirectLast; ++code) {
        const ResBufCodeRange &r =
                kResBufCodeRanges[kResBufDirectRows.row[code - kResBufDirectFirst]];
        unsigned char owns = 0;
        if (r.valueKind == RB_STRING || r.dataKind == KtDb::kDataText)
            owns |= kResBufOwnsString;
        if (r.valueKind == RB_BINARY || r.dataKind == KtDb::kDataBinaryChunk)
            owns |= kResBufOwnsBytes;
        t.owns[code - kResBufDirectFirst] = owns;
    }
    return t;
}

constexpr ResBufDirectOwners kResBufDirectOwners = resBufDirectOwners();

bool resBufOwnsString(int code)
{
    if (code >= kResBufDirectFirst && code <= kResBufDirectLast)
        return (kResBufDirectOwners.owns[code - kResBufDirectFirst] & kResBufOwnsString) != 0;
    return GetResvalTypeFromDxftype(code) == RB_STRING
           || ktdbGroupCodeToType(static_cast<short>(code)) == KtDb::kDataText;
}

bool resBufOwnsBytes(int code)
{
    if (code >= kResBufDirectFirst && code <= kResBufDirectLast)
        return (kResBufDirectOwners.owns[code - kResBufDirectFirst] & kResBufOwnsBytes) != 0;
    return GetResvalTypeFromDxftype(code) == RB_BINARY
           || ktdbGroupCodeToType(static_cast<short>(code)) == KtDb::kDataBinaryChunk;
}

wchar_t *resBufCopyString(const wchar_t *text, bool &failed)
{
    failed = false;
    if (!text)
        return nullptr;
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto *copy = static_cast<wchar_t *>(std::malloc(bytes));
    if (!copy) {
        failed = true;
        return nullptr;
    }
    std::memcpy(copy, text, bytes);
    return copy;
}

char *resBufCopyBytes(const char *bytes, int count)
{
    auto *copy = static_cast<char *>(std::malloc(static_cast<std::size_t>(count)));
    if (copy)
        std::memcpy(copy, bytes, static_cast<std::size_t>(count));
    return copy;
}

// Frees the items of a chain without their values.
void resBufFreeItems(resbuf *chain)
{
    while (chain) {
        resbuf *next = chain->rbnext;
        std::free(chain);
        chain = next;
    }
}

resbuf *resBufReservedChain()
{
    if (!s_pServices)
        return nullptr;
    TavoInternalServices *internal = s_pServices->tavoInternalServices();
    return internal ? internal->reservedResbuf() : nullptr;
}

// The check word mixes the id with a key drawn once per process, so a name made by another
// process, or written by hand, is refused. Out of line: only its first call draws the key.
__attribute__((noinline)) std::uint64_t resBufDrawNameKey()
{
    static const std::uint64_t key = [] {
        std::uint32_t k = 0;
        try {
            std::random_device device;
            k = device();
        } catch (...) {
            // No entropy source: the clock still differs between processes.
            k = static_cast<std::uint32_t>(
                    std::chrono::steady_clock::now().time_since_epoch().count());
        }
        return (static_cast<std::uint64_t>(k) << 32) | k;
    }();
    return key;
}

// The key once drawn, zero before (a key drawn as zero is asked for each time, and stays the
// same).
std::atomic<std::uint64_t> s_resBufNameKey{0};

inline std::uint64_t resBufNameKey()
{
    const std::uint64_t key = s_resBufNameKey.load(std::memory_order_relaxed);
    if (key != 0) [[likely]]
        return key;
    const std::uint64_t drawn = resBufDrawNameKey();
    s_resBufNameKey.store(drawn, std::memory_order_relaxed);
    return drawn;
}

// Every entity name a DXF group makes or an id is taken from checks its word: inline.
__attribute__((always_inline)) inline long long resBufCheckWord(long long first)
{
    // The finaliser of splitmix64: every bit of the id and the key reaches every bit of the word.
    std::uint64_t x = static_cast<std::uint64_t>(first) ^ resBufNameKey();
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<long long>(x);
}

} // namespace

int GetResvalTypeFromDxftype(int code)
{
    const ResBufCodeRange *range = resBufCodeRange(code);
    return range ? range->valueKind : RB_NOT_ALLOWED;
}

KtDb::DwgDataType ktdbGroupCodeToType(short code)
{
    if (code == RB_NO_CODE)
        return KtDb::kDataNull;
    const ResBufCodeRange *range = resBufCodeRange(code);
    return range ? range->dataKind : KtDb::kDataNotRecognized;
}

resbuf *ktutNewRb(int code)
{
    auto *rb = static_cast<resbuf *>(std::calloc(1, sizeof(resbuf)));
    if (rb)
        rb->restype = static_cast<short>(code);
    return rb;
}

resbuf *buildlist(int code, va_list *args)
{
    if (!args || code == 0 || code == RB_NONE)
        return nullptr;

    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    const auto fail = [&head]() -> resbuf * {
        ktutRelRb(head);
        return nullptr;
    };
    const auto link = [&head, &tail](resbuf *rb) {
        if (tail)
            tail->rbnext = rb;
        else
            head = rb;
        tail = rb;
    };

    while (code != 0 && code != RB_NONE) {
        const int kind = GetResvalTypeFromDxftype(code);
        if (kind == RS_ERROR || kind == RB_NOT_ALLOWED || kind == RB_INT64)
            return fail();

        if (kind == RB_CHAIN) {
            // The chain is linked in as it is and building goes on after its last item.
            if (resbuf *chain = va_arg(*args, resbuf *)) {
                link(chain);
                tail = ktutLastResBuf(chain);
            }
            code = va_arg(*args, int);
            continue;
        }

        resbuf *rb = ktutNewRb(code == RB_DXF0 ? 0 : code);
        if (!rb)
            return fail();
        link(rb);

        switch (kind) {
        case RB_NONE:
            rb->resval.rint = -1;
            break;
        case RB_REAL:
            rb->resval.rreal = va_arg(*args, double);
            if (code == RB_ANGLE || code == RB_ORIENT)
                rb->restype = RB_REAL;
            break;
        case RB_SHORT:
            rb->resval.rint = static_cast<short>(va_arg(*args, int));
            break;
        case RB_STRING: {
            bool failed = false;
            rb->resval.rstring = resBufCopyString(va_arg(*args, const wchar_t *), failed);
            if (failed)
                return fail();
            break;
        }
        case RB_ENAME:
            if (const long long *name = va_arg(*args, const long long *)) {
                rb->resval.rlname[0] = name[0];
                rb->resval.rlname[1] = name[1];
            }
            break;
        case RB_POINT3D:
            if (const double *point = va_arg(*args, const double *)) {
                rb->resval.rpoint[0] = point[0];
                rb->resval.rpoint[1] = point[1];
                rb->resval.rpoint[2] = point[2];
            }
            break;
        case RB_LONG:
            rb->resval.rlong = va_arg(*args, int);
            break;
        case RB_BINARY: {
            const hqs_binary *chunk = va_arg(*args, const hqs_binary *);
            // A negative count would turn into a huge copy; it gives an empty chunk like a
            // count of 0.
            if (chunk && chunk->buf && chunk->clen > 0) {
                rb->resval.rbinary.buf = resBufCopyBytes(chunk->buf, chunk->clen);
                if (!rb->resval.rbinary.buf)
                    return fail();
                rb->resval.rbinary.clen = chunk->clen;
            }
            break;
        }
        default:
            break;
        }
        code = va_arg(*args, int);
    }
    return head;
}

resbuf *ktutBuildList(int code, ...)
{
    va_list args;
    va_start(args, code);
    resbuf *chain = buildlist(code, &args);
    va_end(args);
    return chain;
}

bool ktutSetResbuf(resbuf *rb, int code, ...)
{
    va_list args;
    va_start(args, code);
    resbuf *built = buildlist(code, &args);
    va_end(args);
    if (!rb || !built) {
        ktutRelRb(built);
        return false;
    }
    rb->restype = built->restype;
    rb->resval = built->resval;
    // The first item's string or bytes now belong to rb; further items were never asked for
    // and go with their values.
    ktutRelRb(built->rbnext);
    std::free(built);
    return true;
}

int ktutRelRb(resbuf *chain)
{
    if (!chain)
        return RS_NORMAL;
    if (chain == resBufReservedChain())
        return RS_ERROR;
    for (resbuf *rb = chain; rb; rb = rb->rbnext)
        ktutRelRbItemContent(*rb);
    resBufFreeItems(chain);
    return RS_NORMAL;
}

int ktutRelRbItemContent(resbuf &rb)
{
    if (resBufOwnsBytes(rb.restype))
        ktutFreeRbBin(&rb);
    else if (resBufOwnsString(rb.restype))
        ktutFreeRbString(&rb);
    return RS_NORMAL;
}

void ktutFreeRbString(resbuf *rb)
{
    if (!rb)
        return;
    std::free(rb->resval.rstring);
    rb->resval.rstring = nullptr;
}

void ktutFreeRbBin(resbuf *rb)
{
    if (!rb)
        return;
    std::free(rb->resval.rbinary.buf);
    rb->resval.rbinary.buf = nullptr;
}

void ktdbFreeResBufContents(resbuf *rb)
{
    if (!rb)
        return;
    if (resBufOwnsBytes(rb->restype))
        ktutFreeRbBin(rb);
    else if (resBufOwnsString(rb->restype))
        ktutFreeRbString(rb);
    rb->restype = RB_NO_CODE;
}

void ktutBuildRbString(resbuf *rb, const wchar_t *text)
{
    (void)ktutBuildRbStringImp(rb, text);
}

bool ktutBuildRbStringImp(resbuf *rb, const wchar_t *text)
{
    if (!rb)
        return false;
    bool failed = false;
    rb->resval.rstring = resBufCopyString(text, failed);
    return !failed;
}

void ktutBuildRbBin(resbuf *rb, int length, const char *bytes)
{
    if (!rb || length <= 0)
        return;
    rb->resval.rbinary.clen = 0;
    rb->resval.rbinary.buf = nullptr;
    (void)ktutBuildRbBinImp(rb, length, bytes);
}

bool ktutBuildRbBinImp(resbuf *rb, int length, const char *bytes)
{
    if (!rb)
        return false;
    if (length <= 0)
        return true;
    if (!bytes) {
        rb->resval.rbinary.clen = 0;
        return true;
    }
    char *copy = resBufCopyBytes(bytes, length);
    if (!copy)
        return false;
    // The count is 16 bits wide: a longer chunk keeps what the count can say.
    rb->resval.rbinary.clen = static_cast<short>(length > SHRT_MAX ? SHRT_MAX : length);
    rb->resval.rbinary.buf = copy;
    return true;
}

bool ktutCopyResBuf(const resbuf &src, resbuf &dst)
{
    // Releasing dst first would free src's own value when both are the same item.
    if (&src == &dst)
        return true;
    ktdbFreeResBufContents(&dst);
    dst.restype = src.restype;
    dst.resval = src.resval;
    if (resBufOwnsBytes(src.restype)) {
        dst.resval.rbinary.clen = 0;
        dst.resval.rbinary.buf = nullptr;
        if (src.resval.rbinary.buf && src.resval.rbinary.clen > 0) {
            dst.resval.rbinary.buf =
                    resBufCopyBytes(src.resval.rbinary.buf, src.resval.rbinary.clen);
            if (dst.resval.rbinary.buf)
                dst.resval.rbinary.clen = src.resval.rbinary.clen;
        }
    } else if (resBufOwnsString(src.restype)) {
        bool failed = false;
        dst.resval.rstring = resBufCopyString(src.resval.rstring, failed);
    }
    return true;
}

void ktdbCopyResBuf(resbuf *dst, const resbuf &src)
{
    if (dst)
        ktutCopyResBuf(src, *dst);
}

void ktdbCopyBChunkResBuf(resbuf *dst, const resbuf &src)
{
    if (!dst || src.resval.rbinary.clen <= 0)
        return;
    dst->resval.rbinary.clen = 0;
    dst->resval.rbinary.buf = nullptr;
    if (!src.resval.rbinary.buf)
        return;
    dst->resval.rbinary.buf = resBufCopyBytes(src.resval.rbinary.buf, src.resval.rbinary.clen);
    if (dst->resval.rbinary.buf)
        dst->resval.rbinary.clen = src.resval.rbinary.clen;
}

int ktutRbDupItem(const resbuf *item, resbuf *&out)
{
    out = nullptr;
    if (!item)
        return RS_ERROR;
    resbuf *copy = ktutNewRb(item->restype);
    if (!copy)
        return RS_ERROR;
    out = copy;
    const auto fail = [&out, copy] {
        std::free(copy);
        out = nullptr;
        return RS_ERROR;
    };
    const hqs_resval &v = item->resval;
    switch (GetResvalTypeFromDxftype(item->restype)) {
    case RB_NONE:
        copy->resval.rint = -1;
        break;
    case RB_REAL:
    case RB_INT64:
        copy->resval.rint64 = v.rint64;
        break;
    case RB_SHORT:
        copy->resval.rint = v.rint;
        break;
    case RB_STRING: {
        bool failed = false;
        copy->resval.rstring = resBufCopyString(v.rstring, failed);
        if (failed)
            return fail();
        break;
    }
    case RB_ENAME:
        copy->resval.rlname[0] = v.rlname[0];
        copy->resval.rlname[1] = v.rlname[1];
        break;
    case RB_POINT3D:
        std::memcpy(copy->resval.rpoint, v.rpoint, sizeof v.rpoint);
        break;
    case RB_LONG:
        copy->resval.rlong = v.rlong;
        break;
    case RB_BINARY:
        if (v.rbinary.clen > 0 && v.rbinary.buf) {
            copy->resval.rbinary.buf = resBufCopyBytes(v.rbinary.buf, v.rbinary.clen);
            if (!copy->resval.rbinary.buf)
                return fail();
            copy->resval.rbinary.clen = v.rbinary.clen;
        }
        break;
    default:
        return fail();
    }
    return RS_NORMAL;
}

int ktutRbDup(const resbuf *chain, resbuf **out)
{
    if (!out)
        return RS_ERROR;
    *out = nullptr;
    if (!chain)
        return RS_ERROR;
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        resbuf *copy = nullptr;
        if (ktutRbDupItem(rb, copy) != RS_NORMAL) {
            ktutRelRb(head);
            return RS_ERROR;
        }
        if (tail)
            tail->rbnext = copy;
        else
            head = copy;
        tail = copy;
    }
    *out = head;
    return RS_NORMAL;
}

void ktutBreakRbChain(resbuf *&head, resbuf *at, resbuf **front)
{
    if (front)
        *front = nullptr;
    if (!at || !head || at->rbnext == head)
        return;
    resbuf *rb = head;
    while (rb && rb != at)
        rb = rb->rbnext;
    if (!rb)
        return;
    if (front)
        *front = head;
    head = at->rbnext;
    at->rbnext = nullptr;
}

void ktutBreakRbChainAndRelease(resbuf *&head, resbuf *at)
{
    resbuf *front = nullptr;
    ktutBreakRbChain(head, at, &front);
    ktutRelRb(front);
}

void ktutBreakRbChain1(resbuf *&head, resbuf *at, resbuf **front)
{
    if (!at || !head || at == head)
        return;
    resbuf *before = head;
    while (before->rbnext && before->rbnext != at)
        before = before->rbnext;
    if (before->rbnext != at)
        return;
    before->rbnext = nullptr;
    if (front)
        *front = head;
    head = at;
}

void ktutBreakRbChainAndRelease1(resbuf *&head, resbuf *at)
{
    resbuf *front = nullptr;
    ktutBreakRbChain1(head, at, &front);
    ktutRelRb(front);
}

void ktutInsertResBuf(resbuf *&head, resbuf *rb)
{
    if (!rb)
        return;
    if (!head)
        head = rb;
    else
        ktutLastResBuf(head)->rbnext = rb;
}

resbuf *ktutLastResBuf(resbuf *chain)
{
    if (!chain)
        return nullptr;
    while (chain->rbnext)
        chain = chain->rbnext;
    return chain;
}

resbuf *findXdStringAndIntInChain(resbuf *chain, const wchar_t *text)
{
    if (!chain || !text)
        return nullptr;
    for (resbuf *before = chain; before->rbnext; before = before->rbnext) {
        const resbuf *rb = before->rbnext;
        if (rb->restype == 1000 && rb->resval.rstring && rb->rbnext && rb->rbnext->restype == 1070
            && std::wcscmp(rb->resval.rstring, text) == 0)
            return before;
    }
    return nullptr;
}

Tavo::ErrorStatus ktdbGetHqsName(long long name[2], KtDbObjectId id)
{
    if (id.isNull())
        return Tavo::eNullObjectId;
    name[0] = static_cast<long long>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
    name[1] = resBufCheckWord(name[0]);
    return Tavo::eOk;
}

void ktdbInitHqsNameKey(long long *name)
{
    if (name)
        name[1] = resBufCheckWord(name[0]);
}

namespace {

inline bool resBufValidName(const long long *name)
{
    return name && name[1] == resBufCheckWord(name[0]);
}

} // namespace

Tavo::ErrorStatus ktdbValKey(const long long *name)
{
    if (!resBufValidName(name))
        return Tavo::eInvalidAdsName;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktdbGetObjectId(KtDbObjectId &id, const long long *name)
{
    if (!resBufValidName(name))
        return Tavo::eInvalidAdsName;
    id = KtDbObjectId(reinterpret_cast<KtDbStub *>(static_cast<std::intptr_t>(name[0])));
    return Tavo::eOk;
}

Tavo::ErrorStatus ktdbGetObjectIdFromResbuf(KtDbObjectId &id, const resbuf *rb, KtDbDatabase *db)
{
    if (!rb)
        return Tavo::eNullPtr;
    // Any code that holds text will do; an item holding a number has no text to read.
    if (!resBufOwnsString(rb->restype))
        return Tavo::eInvalidDxfCode;
    if (!rb->resval.rstring)
        return Tavo::eNullPtr;
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db)
        return Tavo::eNoDatabase;
    return db->getKtDbObjectId(id, false, KtDbHandle(rb->resval.rstring));
}

Tavo::ErrorStatus ktdbSetObjectIdToResbuf(const KtDbObjectId &id, resbuf *rb)
{
    if (!rb)
        return Tavo::eNullPtr;
    if (rb->restype != 1005)
        return Tavo::eInvalidDxfCode;
    wchar_t text[17];
    id.handle().getIntoAsciiBuffer(text);
    ktutBuildRbString(rb, text);
    return Tavo::eOk;
}
