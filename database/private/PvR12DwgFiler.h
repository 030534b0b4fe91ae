#pragma once

// Not public: the byte filer of R12 files and its stream.

#include "PvBitStream.h"
#include "PvFlatFiler.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class KtDbDatabase;
class KtDbFilerController;
class KtString;
class PvDwgR12FileLoader;

/// The wide text of count narrow bytes (up to the first NUL) in the database's drawing code
/// page.
PVDATABASE_EXPORT KtString pvR12DwgText(const KtDbDatabase *database, const char *bytes,
                                        std::size_t count);

/// A bit stream that moves whole bytes only, straight through the stream buffer's own position
/// (so a CRC wrapper sees every byte). A read the buffer cannot serve reads nothing, moves to
/// the end and sets the past-end state, which stays until cleared.
class PVDATABASE_EXPORT PvDwgStreamR12 : public PvBitStream
{
public:
    /// Over buf, not owned (may be null).
    explicit PvDwgStreamR12(PvStreamBuf *buf = nullptr);
    ~PvDwgStreamR12() override;

    /// The buffer's byte position; 0 without a buffer.
    std::uint64_t tell() override;
    /// Byte seek of the buffer; a target beyond the buffer's length moves to the end and sets
    /// the past-end state.
    void seek(std::uint64_t position, PvIO::SeekType type) override;
    void seekByte(std::uint64_t bytes, PvIO::SeekType type) override;
    /// Nothing for a null buffer or count 0.
    void readBytes(void *buf, std::uint32_t count) override;
    void writeBytes(const void *buf, std::uint32_t count) override;

    /// Bytes between the position and the buffer's end (0 without a buffer).
    std::uint64_t bytesLeft();

    bool pastEnd() const { return m_pastEnd; }

    void clearPastEnd() { m_pastEnd = false; }

    PvStreamBuf *buffer() const { return m_pBuf; }

private:
    PvStreamBuf *m_pBuf;
    bool m_pastEnd = false;
};

/// The flat filer of R12 files over a PvDwgStreamR12: values are little-endian bytes of the
/// buffer in the flat filer's widths. A read past the end of the buffer throws
/// PvErrorStatus(eDwgNeedsRecovery) while throwsPastEnd() is set (the default); otherwise it
/// leaves its target unchanged and only sets the stream's past-end state.
class PVDATABASE_EXPORT PvR12DwgFiler : public PvFlatFiler
{
public:
    KTRX_DECLARE_CLASS(PvR12DwgFiler)

    PvR12DwgFiler();
    ~PvR12DwgFiler() override;

    /// With both non-null: keeps the controller, makes the stream over buffer and seeks to the
    /// buffer's position. Otherwise nothing.
    void open(PvStreamBuf *buffer, PvDwgR12FileLoader *controller);

    /// 0, the file filer.
    int filerType() const override;
    /// The loader.
    KtDbFilerController *controller() const override;
    /// The stream's byte position; 0 without a stream.
    long long tell() const override;
    /// Method 0 from the start, 1 forward, 2 back from the end, otherwise back from the
    /// position; eOk.
    Tavo::ErrorStatus seek(int offset, int method) override;

    /// int16 length, then that many bytes in the drawing's code page. A negative length answers
    /// eDwgObjectImproperlyRead with text unchanged; eOk otherwise.
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus readString(wchar_t **text) override;

    PvDwgStreamR12 *r12Stream() const { return m_pR12Stream.get(); }

    PvDwgR12FileLoader *loader() const { return m_pLoader; }

    /// Bytes left in the buffer (0 without a stream).
    std::uint64_t bytesLeft() const;
    /// True once a read went past the end of the buffer.
    bool pastEnd() const;

    bool throwsPastEnd() const { return m_throwPastEnd; }

    void setThrowsPastEnd(bool flag) { m_throwPastEnd = flag; }

protected:
    bool getBytes(void *bytes, unsigned int count) override;
    void putBytes(const void *bytes, unsigned int count) override;

private:
    PvDwgR12FileLoader *m_pLoader = nullptr;
    std::unique_ptr<PvDwgStreamR12> m_pR12Stream;
    bool m_throwPastEnd = true;
};
