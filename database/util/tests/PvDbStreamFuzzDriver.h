/*
 * Feeds the same bytes to two independent exercises. The first decodes them as a chain of typed
 * values and gives no verdict: it passes if nothing but the stream's own exception stops it. The
 * second interprets them as a small program of operations, applies each to the stream and to a
 * vector with a position, and compares the two after every step. Only this second part decides the
 * result that drive returns.
 */
#pragma once

// Fuzz driver of the streams: the typed readers a drawing loader uses, over the input bytes, and
// the paged memory stream driven by them and checked against a flat copy.

#include "KtMemoryStream.h"
#include "KtMemoryStreamImpl.h"
#include "PvException.h"
#include "PvFlatMemBufWrapper.h"
#include "PvMemStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace PvDbStreamFuzz {

// Reads typed values in the order the input's selector bytes give until the bytes run out.
inline void readTyped(const std::uint8_t *data, std::size_t size)
{
    PvFlatMemBufWrapper wrapper;
    // The length parameter is 32 bits wide, so a larger size is capped rather than wrapped to a
    // small number.
    wrapper.open(data, static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX)), 0);
    PvMemStream stream(&wrapper);
    try {
        while (!stream.isEOS()) {
            std::uint8_t op = 0;
            stream.readUInt8(op);
            switch (op % 16) {
            case 0: {
                char *text = nullptr;
                stream.readRawStr(text);
                // The reader allocates the text and leaves it to the caller, so it is released
                // here with free; a pointer still null is harmless.
                std::free(text);
                break;
            }
            case 1: {
                wchar_t *text = nullptr;
                stream.readRawStr(text);
                std::free(text);
                break;
            }
            case 2: {
                bool b = false;
                stream.readBool(b);
                break;
            }
            case 3: {
                std::int16_t v = 0;
                stream.readInt16(v);
                break;
            }
            case 4: {
                std::int32_t v = 0;
                stream.readInt32(v);
                break;
            }
            case 5: {
                std::uint64_t v = 0;
                stream.readUInt64(v);
                break;
            }
            case 6: {
                wchar_t c = 0;
                stream.readWChar(c);
                break;
            }
            case 7: {
                float f = 0;
                stream.readFloat(f);
                break;
            }
            case 8: {
                double d = 0;
                stream.readDouble(d);
                break;
            }
            case 9: {
                KtGePoint2d p;
                stream.readPoint2d(p);
                break;
            }
            case 10: {
                KtGePoint3d p;
                stream.readPoint3d(p);
                break;
            }
            case 11: {
                KtGeVector3d v;
                stream.readVector3d(v);
                break;
            }
            case 12: {
                KtGeMatrix2d m;
                stream.readMatrix2d(m);
                break;
            }
            case 13: {
                KtGeMatrix3d m;
                stream.readMatrix3d(m);
                break;
            }
            case 14: {
                KtGeScale3d s;
                stream.readScale3d(s);
                break;
            }
            default: {
                std::uint8_t skip = 0;
                stream.readUInt8(skip);
                // The skip is cut to what remains after its own length byte: 200 with 10 bytes
                // left moves 10, to the end, and the loop then stops.
                stream.seek(std::min<std::uint64_t>(skip, stream.length() - stream.tell()),
                            PvIO::eSeekForward);
                break;
            }
            }
        }
    } catch (const PvException &) {
        // A damaged input ends the reading; anything else escaping is a fault.
    }
}

// Seeks, reads, writes and cuts on a memory stream, mirrored on a byte vector; false when the
// two disagree.
inline bool memoryStream(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return true;
    // Gives pages of 8 to 64 bytes (a first byte of 60 gives 60 % 57 + 8 = 11), small enough that
    // short inputs cross page borders.
    const std::uint32_t pageSize = data[0] % 57 + 8;
    std::unique_ptr<KtMemoryStream> owner(KtMemoryStream::createNew(pageSize));
    auto *stream = static_cast<KtMemoryStreamImpl<KtMemoryStream> *>(owner.get());
    std::vector<std::uint8_t> model;
    // Stays at or below model.size() throughout: writes extend the model, refused seeks and reads
    // leave it alone, and a cut shrinks the model down to it. The indexing below relies on this.
    std::uint64_t position = 0;
    std::size_t at = 1;
    // Yields 0 once the input is used up, so a final operation without its argument byte still
    // runs, with argument 0.
    auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        const std::uint8_t op = next();
        const std::uint8_t arg = next();
        try {
            switch (op % 6) {
            case 0: { // write the next arg % 64 input bytes
                const std::size_t n = std::min<std::size_t>(arg % 64, size - at);
                stream->putBytes(data + at, n);
                // Grows only when the write passes the end; one in the middle overwrites and keeps
                // the tail.
                if (model.size() < position + n)
                    model.resize(position + n);
                // An empty model may have a null data pointer, which memcpy must not get even for
                // zero bytes.
                if (n > 0)
                    std::memcpy(model.data() + position, data + at, n);
                position += n;
                at += n;
                break;
            }
            case 1: { // seek by a signed offset, any type (3 is refused)
                const auto type = static_cast<KtDb::FilerSeekType>(op / 6 % 4);
                const std::int64_t offset = static_cast<std::int8_t>(arg);
                const std::uint64_t base = type == KtDb::kSeekFromStart     ? 0
                                           : type == KtDb::kSeekFromCurrent ? position
                                                                            : model.size();
                // A negative offset works through unsigned wrap-around: base 10 and -5 give 5,
                // while base 2 and -5 give a huge number that the size test below rejects.
                const std::uint64_t target = base + static_cast<std::uint64_t>(offset);
                const bool valid = type != 3 && target <= model.size();
                try {
                    if (stream->seek(offset, type) != target || !valid)
                        return false;
                    position = target;
                } catch (const PvErrorStatus &) {
                    // A refusal is right only for an invalid target. The position is kept, so the
                    // tell() comparison after the switch also proves that the failed seek moved
                    // nothing.
                    if (valid)
                        return false;
                }
                break;
            }
            case 2: { // read arg bytes
                // Holds the largest possible arg, 255.
                std::uint8_t buffer[256];
                const bool fits = position + arg <= model.size();
                try {
                    stream->getBytes(buffer, arg);
                    // Testing fits first matters: the comparison would otherwise run past the
                    // model's end.
                    if (!fits || !std::equal(buffer, buffer + arg, model.begin() + position))
                        return false;
                    position += arg;
                } catch (const PvErrorStatus &) {
                    if (fits)
                        return false;
                }
                break;
            }
            case 3:
                // At the end the operation is skipped, so getByte is never asked for a byte that
                // does not exist.
                if (position < model.size()) {
                    if (stream->getByte() != model[position])
                        return false;
                    ++position;
                }
                break;
            case 4:
                stream->putByte(arg);
                if (position == model.size())
                    model.push_back(arg);
                else
                    model[position] = arg;
                ++position;
                break;
            default:
                stream->truncate();
                model.resize(position);
                break;
            }
        } catch (const PvErrorStatus &) {
            // Refused seeks and reads are caught inside their own cases, so what arrives here
            // comes from a write, a single-byte read or a cut, none of which may fail.
            return false; // only the cases above may fail
        }
        // Checked after refused operations too. The page test is a lower bound: 17 bytes in pages
        // of 8 need at least 3 pages, and spare ones are accepted.
        if (stream->tell() != position || stream->length() != model.size()
            || model.size() > stream->pageCount() * pageSize)
            return false;
    }
    return true;
}

/// Runs both parts on one input; false when the memory stream disagrees with its model.
inline bool drive(const std::uint8_t *data, std::size_t size)
{
    readTyped(data, size);
    return memoryStream(data, size);
}

} // namespace PvDbStreamFuzz
