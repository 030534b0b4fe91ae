/*
 * Gives the default behaviour of a byte stream, to be replaced in part by derived classes. seek,
 * length, truncate, getBytes and putBytes refuse with eNotApplicable, and the other position and
 * single-byte calls are built on them, so a derived class gains those by supplying the basic ones.
 */
#include "KtStreamBuf.h"

#include "PvException.h"

#include <algorithm>

KTRX_DEFINE_CLASS(KtStreamBuf, KtRxObject, L"KtStreamBuf", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {
[[noreturn]] void ktStreamBufNotApplicable()
{
    throw PvErrorStatus(Tavo::eNotApplicable);
}
} // namespace

KtStreamBuf::~KtStreamBuf() = default;

KtString KtStreamBuf::fileName() const
{
    return KtString();
}

bool KtStreamBuf::isEof()
{
    return tell() >= length();
}

std::uint64_t KtStreamBuf::tell()
{
    // Moving by 0 yields the position, so an overriding seek must return where it ends up.
    return seek(0, KtDb::kSeekFromCurrent);
}

std::uint64_t KtStreamBuf::length()
{
    ktStreamBufNotApplicable();
}

void KtStreamBuf::truncate()
{
    ktStreamBufNotApplicable();
}

void KtStreamBuf::rewind()
{
    (void)seek(0, KtDb::kSeekFromStart);
}

std::uint64_t KtStreamBuf::seek(std::int64_t, KtDb::FilerSeekType)
{
    ktStreamBufNotApplicable();
}

std::uint8_t KtStreamBuf::getByte()
{
    std::uint8_t byte = 0;
    getBytes(&byte, 1);
    return byte;
}

void KtStreamBuf::getBytes(void *, std::uint64_t)
{
    ktStreamBufNotApplicable();
}

void KtStreamBuf::putByte(std::uint8_t byte)
{
    putBytes(&byte, 1);
}

void KtStreamBuf::putBytes(const void *, std::uint64_t)
{
    ktStreamBufNotApplicable();
}

void KtStreamBuf::copyDataTo(KtStreamBuf *destination, std::uint64_t start, std::uint64_t end)
{
    if (!destination)
        return;
    std::uint64_t count = 0;
    // Both bounds at 0 mean from the current position to the end; otherwise the range is start up
    // to but not including end.
    if (start != 0 || end != 0) {
        (void)seek(static_cast<std::int64_t>(start), KtDb::kSeekFromStart);
        count = end > start ? end - start : 0;
    } else {
        const std::uint64_t at = tell();
        const std::uint64_t size = length();
        count = size > at ? size - at : 0;
    }
    constexpr std::uint64_t kPiece = 4096;
    unsigned char piece[kPiece];
    while (count > 0) {
        // 5000 bytes go over as 4096 and then 904.
        const std::uint64_t n = std::min(count, kPiece);
        getBytes(piece, n);
        destination->putBytes(piece, n);
        count -= n;
    }
}

std::uint32_t KtStreamBuf::getShareMode()
{
    return 0;
}
