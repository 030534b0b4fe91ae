#pragma once

// Fuzz driver of the DWG bit stream: every read of the stream over the input bytes, in the order
// the first bytes of the input choose, until the data runs out.

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "PvDwgStream.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

/// The first byte gives the number of selector bytes (1..16) that follow it; the rest is the
/// stream's data. The selectors repeat until the stream ends. Answers 0, or 1 when the stream's
/// position passes its length, which the reads must never do.
inline int pvFuzzDbDwgStream(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t nOps = std::min<std::size_t>(1 + data[0] % 16, size - 1);
    const std::uint8_t *ops = data + 1;
    const std::uint8_t *bytes = ops + nOps;
    const std::size_t nBytes = size - 1 - nOps;

    PvFlatMemBuf buf;
    buf.open(bytes, static_cast<std::uint32_t>(std::min<std::size_t>(nBytes, 1u << 20)), 0);
    PvDwgStream stream(&buf);
    PvFlatMemBuf copyBuf;
    PvDwgStream copy(&copyBuf);
    // Each selector reads at least one bit or stops, so this bounds the loop.
    const std::uint64_t maxSteps = stream.length() + 64;
    try {
        for (std::uint64_t step = 0; step < maxSteps && !stream.isEOS(); ++step) {
            const std::uint8_t op = ops[step % nOps];
            const std::uint64_t before = stream.tell();
            switch (op % 25) {
            case 0: {
                bool b;
                stream.readBit(b);
                break;
            }
            case 1: {
                std::uint8_t v = 0;
                stream.readBits(v, 1 + op / 25 % 7);
                break;
            }
            case 2: {
                std::uint8_t v;
                stream.readUInt8(v);
                break;
            }
            case 3: {
                std::uint16_t v;
                stream.readUInt16(v);
                break;
            }
            case 4: {
                std::uint32_t v;
                stream.readUInt32(v);
                break;
            }
            case 5: {
                std::uint64_t v;
                stream.readUInt64(v);
                break;
            }
            case 6: {
                double v;
                stream.readDouble(v);
                break;
            }
            case 7: {
                double v = 0;
                stream.readRawDouble(v);
                break;
            }
            case 8: {
                std::uint64_t v = 0;
                stream.readRawUInt64(v);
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
                KtGeMatrix3d m;
                stream.readMatrix3d(m);
                break;
            }
            case 13: {
                KtGeMatrix2d m;
                stream.readMatrix2d(m);
                break;
            }
            case 14: {
                KtGeScale2d s;
                stream.readScale2d(s);
                break;
            }
            case 15: {
                KtDbHandle h;
                stream.readHandle(h);
                break;
            }
            case 16: {
                KtDbObjectId id;
                KtDb::ReferenceType type;
                stream.readObjectId(id, &type); // the address is only stored, never followed
                break;
            }
            case 17: {
                wchar_t *text = nullptr;
                (void)stream.readUnicodeString(&text);
                void *block = text;
                ktutDelBuffer(block);
                break;
            }
            case 18: {
                unsigned char block[64];
                stream.readBytes(block, 1 + op / 25 % 64);
                break;
            }
            case 19: {
                const std::uint64_t from = copy.length() == 0 ? 0 : op % copy.length();
                stream.readBits(&copy, from, from + op % 40);
                break;
            }
            case 20:
                stream.seek(op, static_cast<PvIO::SeekType>(op / 25 % 5));
                break;
            case 21:
                stream.seekByte(op % 8, static_cast<PvIO::SeekType>(op / 25 % 5));
                break;
            case 22: {
                wchar_t c;
                stream.readWChar(c);
                bool b;
                stream.readBool(b);
                KtGeVector2d v;
                stream.readVector2d(v);
                break;
            }
            case 23: {
                // Counted texts throw a status for a count the data cannot hold.
                try {
                    char *narrow = nullptr;
                    stream.readRawStr(narrow);
                    std::free(narrow);
                    wchar_t *wide = nullptr;
                    stream.readRawStr(wide);
                    std::free(wide);
                } catch (const PvErrorStatus &) {
                }
                break;
            }
            default: {
                float f;
                stream.readFloat(f);
                break;
            }
            }
            // A byte seek keeps the bit offset, so one to the end may stand past it (later
            // reads are refused); reads themselves never go past the end.
            const bool seeked = op % 25 == 20 || op % 25 == 21;
            if (!seeked && stream.tell() > stream.length())
                return 1;
            // Seeks may go back; anything else that read nothing ends the run.
            if (op % 25 < 20 && stream.tell() == before)
                break;
        }
    } catch (const PvException &) {
        // A bit fetched past the buffer is refused by the buffer: the expected end of a run.
    }
    return 0;
}
