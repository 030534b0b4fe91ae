#pragma once

// Fuzz driver of the readers of object records over outside bytes: resbuf elements through the
// in-memory filer and typed values (and resbuf elements) through the proxy flat filer.

#include "KtDbDwgFilerUtil.h"
#include "KtDbHandle.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDwgStream.h"
#include "PvException.h"
#include "PvFlatFiler.h"
#include "PvFlatMemBuf.h"
#include "PvProxyFlatFiler.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>

namespace PvDbDwgRecordFuzz {

// Elements are read until the chain ends, one is refused, or this many were read.
constexpr int kMaxElements = 4096;

inline void readChain(KtDbDwgFiler &filer)
{
    for (int i = 0; i < kMaxElements; ++i) {
        resbuf *rb = KtDbDwgFilerUtil::ReadResbufList(&filer);
        if (!rb)
            return;
        const bool last = rb->restype == -1;
        ktutRelRb(rb);
        if (last)
            return;
    }
}

inline void memoryFiler(const std::uint8_t *data, std::size_t size)
{
    PvDbMemoryTestFiler filer;
    if (size == 0 || filer.writeBytes(data, static_cast<unsigned int>(size)) != Tavo::eOk)
        return;
    filer.rewindForRead();
    readChain(filer);
}

inline void proxyFiler(const std::uint8_t *data, std::size_t size)
{
    PvProxyFlatFiler filer;
    auto *buf = new PvFlatMemBuf;
    filer.setStreamBuf(buf);
    if (size)
        buf->writeBytes(data, static_cast<std::uint32_t>(size));
    buf->seek(0, PvIO::eSeekBegin);
    try {
        while (!buf->isEOS()) {
            unsigned char op = 0;
            (void)filer.readUInt8(&op);
            switch (op % 8) {
            case 0: {
                KtString text;
                (void)filer.readString(text);
                break;
            }
            case 1: {
                KtDbHandle handle;
                (void)filer.readKtDbHandle(&handle);
                break;
            }
            case 2: {
                KtGePoint3d point;
                (void)filer.readPoint3d(&point);
                break;
            }
            case 3: {
                double d = 0;
                (void)filer.readDouble(&d);
                break;
            }
            case 4: {
                long long v = 0;
                (void)filer.readInt64(&v);
                break;
            }
            case 5: {
                unsigned char bytes[16];
                (void)filer.readBytes(bytes, op % 17 ? op % 17 : 1);
                break;
            }
            case 6:
                readChain(filer);
                break;
            default: {
                int v = 0;
                (void)filer.readInt32(&v);
                break;
            }
            }
        }
    } catch (const PvException &) {
        // The buffer's end and the filer's refusals are thrown; both are expected here.
    }
}

// The flat filer reads past the end without harm; every value kind is asked for in turn.
inline void flatFiler(const std::uint8_t *data, std::size_t size)
{
    PvFlatMemBuf buf;
    if (size)
        buf.writeBytes(data, static_cast<std::uint32_t>(size));
    PvDwgStream stream(&buf);
    PvFlatFiler filer;
    filer.setStream(&stream);
    try {
        for (std::size_t i = 0; i < size && !stream.isEOS(); ++i) {
            unsigned char op = 0;
            (void)filer.readUInt8(&op);
            switch (op % 6) {
            case 0: {
                KtDbHandle handle;
                (void)filer.readPvDbHandle(handle);
                break;
            }
            case 1: {
                KtGePoint3d point;
                (void)filer.readPoint3d(&point);
                break;
            }
            case 2: {
                unsigned char bits = 0;
                (void)filer.readAnyBits(&bits, op % 8);
                break;
            }
            case 3:
                (void)filer.seek(static_cast<signed char>(op), op % 3);
                break;
            case 4:
                readChain(filer);
                break;
            default: {
                long long v = 0;
                (void)filer.readInt64(&v);
                break;
            }
            }
        }
    } catch (const PvException &) {
        // A byte fetched past the buffer is thrown by the buffer.
    }
}

} // namespace PvDbDwgRecordFuzz

/// Never aborts: every input must end in a status, a refusal or an exception of the filers.
inline int pvFuzzDwgRecord(const std::uint8_t *data, std::size_t size)
{
    PvDbDwgRecordFuzz::memoryFiler(data, size);
    PvDbDwgRecordFuzz::proxyFiler(data, size);
    PvDbDwgRecordFuzz::flatFiler(data, size);
    return 0;
}
