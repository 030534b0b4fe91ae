#pragma once

// The interface's abstract byte stream.

#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>

namespace KtDb {
/// Where a seek offset counts from.
enum FilerSeekType : int {
    kSeekFromStart = 0,
    kSeekFromCurrent = 1,
    kSeekFromEnd = 2,
};
} // namespace KtDb

/// A byte stream with a position. The operations that need storage (length, truncate, seek,
/// getBytes, putBytes) throw PvErrorStatus(eNotApplicable) here; the others are built on them,
/// so a subclass provides those five and gets the rest. Failures are PvErrorStatus exceptions.
class PVDATABASE_EXPORT KtStreamBuf : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtStreamBuf)

    KtStreamBuf() = default;
    KtStreamBuf(const KtStreamBuf &) = delete;
    KtStreamBuf &operator=(const KtStreamBuf &) = delete;
    ~KtStreamBuf() override;

    /// The name of the file behind the stream; empty here.
    virtual KtString fileName() const;
    /// tell() at or beyond length().
    virtual bool isEof();
    /// seek(0, kSeekFromCurrent).
    virtual std::uint64_t tell();
    virtual std::uint64_t length();
    /// Ends the stream at the position.
    virtual void truncate();
    /// seek(0, kSeekFromStart).
    virtual void rewind();
    /// Moves to offset counted as type says and returns the new position.
    virtual std::uint64_t seek(std::int64_t offset, KtDb::FilerSeekType type);
    /// The byte at the position, which advances (through getBytes).
    virtual std::uint8_t getByte();
    virtual void getBytes(void *buf, std::uint64_t count);
    /// Writes one byte through putBytes.
    virtual void putByte(std::uint8_t byte);
    virtual void putBytes(const void *buf, std::uint64_t count);
    /// Copies bytes to destination's position in pieces of at most 4096 bytes: with start and
    /// end both 0 from this stream's position to its end, otherwise from start up to end (this
    /// stream is first moved to start). A null destination does nothing.
    virtual void copyDataTo(KtStreamBuf *destination, std::uint64_t start, std::uint64_t end);
    /// 0: no sharing.
    virtual std::uint32_t getShareMode();
};
