#pragma once

// The byte stream under the DXF writer: one group code and one value at a time, as text lines
// or in the binary form, into a file or any other stream buffer.

#include "PvDatabaseExport.h"
#include "PvShortCopy.h"
#include "PvStream.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class KtDbDate;

/// A typed stream over a stream buffer that it owns: the buffer is deleted with the stream.
class PVDATABASE_EXPORT PvFileStream : public PvBufStream
{
public:
    /// Takes buffer (which may be null: the stream is then inert).
    explicit PvFileStream(PvStreamBuf *buffer = nullptr);
    ~PvFileStream() override;

    PvStreamBuf *streamBuf() override;
    const PvStreamBuf *streamBuf() const override;
    /// The file's name and share mode when the buffer is a file buffer; else null and 0.
    virtual const wchar_t *fileName() const;
    virtual std::uint32_t shareMode() const;

protected:
    PvStreamBuf *m_pStreamBuf;
};

/// The file stream the DXF writer writes through.
class PVDATABASE_EXPORT PvFileOStream : public PvFileStream
{
public:
    using PvFileStream::PvFileStream;
    ~PvFileOStream() override;
};

template <class Stream> class KtDbDxfOutStream;

/// Writes DXF groups. A negative precision writes the binary form (little-endian codes and
/// values after the sentinel the controller writes); any other value writes text, two lines a
/// group each ended by CR LF, reals with that many digits after the point.
///
/// Writes after the first failure of the buffer are dropped; that first failure is kept for the
/// writer to report (writeError). Without a buffer every write is dropped.
template <> class PVDATABASE_EXPORT KtDbDxfOutStream<PvFileOStream> : public PvFileOStream
{
public:
    /// The longest text formatDouble writes, with its NUL.
    static constexpr std::size_t kDoubleTextSize = 128;

    KtDbDxfOutStream(PvStreamBuf *buffer, short precision);
    ~KtDbDxfOutStream() override;

    /// A stream over a new file at path (created, replacing one that is there). When the file
    /// cannot be created the status says why and the stream has no buffer.
    static KtDbDxfOutStream *create(const wchar_t *path, short precision,
                                    Tavo::ErrorStatus *status);

    short precision() const { return m_precision; }

    void setPrecision(short precision) { m_precision = precision; }

    bool isBinary() const { return m_precision < 0; }

    /// Whether binary group codes take the R12 form: one byte, or the byte 255 and two bytes
    /// for a code outside 0-254. Off (two bytes a code) until set.
    bool hasOneByteCodes() const { return m_oneByteCodes; }

    void setOneByteCodes(bool oneByte) { m_oneByteCodes = oneByte; }

    /// The group code: text dxfWrIntQuick(code, 3), binary 2 bytes (or the R12 form).
    void dxfWrCode(int code);
    /// A text line: the decimal value right-aligned in width characters (never cut).
    void dxfWrIntQuick(int value, int width);
    /// The code, then the text as it stands (no caret escapes).
    void dxfWrSimpleLab(int code, const char *text);
    /// dxfWrSimpleLab of the length bytes at text (which holds no NUL among them).
    void dxfWrSimpleLab(int code, const char *text, std::size_t length);
    /// The code and wide, when wide is printable ASCII without a caret of at most 255
    /// characters and the gathered bytes have the room: the group dxfWrSimpleLab writes of its
    /// bytes, made in place. False, and nothing written, otherwise.
    bool dxfWrPlainWide(int code, const wchar_t *wide);
    /// A text value: caret escapes in text form; binary the bytes and a NUL. Null writes "".
    void dxfWrString(const char *text);
    /// The code and the integer at value, its width by the code: 80-89 and 180-189 go out as
    /// 70-79 and 170-179 and, like 280-289, take the first byte sign-extended; 90-99 and 1071 32
    /// bits; 160-169 64 bits; 290-299 a boolean; every other code 16 bits.
    void dxfWrIVal(int code, const void *value);
    /// The code and an integer laid out as the code's kind asks, whatever width the caller
    /// holds it in: 16 bits, 32 bits, 64 bits or a boolean (binary 2, 4, 8 or 1 bytes, the
    /// value cut to them; text the whole value in the kind's width). A code of no integer kind
    /// takes fallbackBytes (2, 4 or 8).
    void dxfWrInteger(int code, long long value, int fallbackBytes);
    /// The code and a boolean: text width 6, binary 1 byte.
    void dxfWrBool(int code, bool value);
    /// A 16-bit value: text width 6, binary 2 bytes.
    void dxfWrShort(std::int16_t value);
    /// A 32-bit value: text width 9, binary 4 bytes.
    void dxfWrLong(std::int32_t value);
    /// A 64-bit value: text right-aligned in 18 characters, binary 8 bytes.
    void dxfOutInt64(long long value);
    /// A real value: text formatDouble, binary 8 bytes.
    void dxfWrDouble(double value);
    /// The text of a real at the stream's precision into out (size bytes); its length, or -1
    /// (out empty) when it does not fit.
    int formatDouble(double value, char *out, std::size_t size) const;
    /// Two groups: code with x, code + 10 with y.
    void dxfWrPt(int code, double x, double y);
    /// Three groups: code with x, code + 10 with y, code + 20 with z.
    void dxfWr3Dpt(int code, const double *xyz);
    /// The code and the date as Julian day plus the fraction of the day; text "%.9f" ended by a
    /// line feed alone, binary 8 bytes.
    void dxfWrDate(int code, const KtDbDate &date);
    /// The code and a binary chunk: text upper-case hex pairs on one line; binary one byte of
    /// length and the bytes (a chunk over 255 bytes is cut to 255 there).
    void dxfWrChunk(int code, int length, const char *bytes);

    /// The first failure of the buffer's writes; eOk while there was none. The bytes the stream
    /// gathered go to the buffer first.
    Tavo::ErrorStatus writeError() const
    {
        drainGathered();
        return m_writeError;
    }

    /// Writes out what the stream and the file buffer hold back, keeping a failure as
    /// writeError.
    void flushBuffer();

    /// The buffer, after the bytes the stream gathered were handed to it.
    using PvFileOStream::streamBuf;
    PvStreamBuf *streamBuf() override;

private:
    /// Gathers bytes for the buffer; a failure is kept and stops all further writes.
    void put(const void *bytes, std::size_t count)
    {
        // A group's few bytes go into the gathered ones without a call.
        if (m_gathers && count <= 16 && count <= kGatherSize - m_gathered) {
            copyShort(m_gather + m_gathered, static_cast<const char *>(bytes), count);
            m_gathered += count;
            return;
        }
        putLonger(bytes, count);
    }

    /// Copies count (at most 16) bytes.
    static void copyShort(char *to, const char *from, std::size_t count)
    {
        pvCopyShort(to, from, count);
    }

    /// put of the first count (at most 8) of the eight bytes at bytes: the gathered bytes take
    /// all eight in one step where they have the room.
    void putFromEight(const char *bytes, std::size_t count)
    {
        if (m_gathers && kGatherSize - m_gathered >= 8) {
            std::memcpy(m_gather + m_gathered, bytes, 8);
            m_gathered += count;
            return;
        }
        put(bytes, count);
    }

    /// put of what the inline path leaves.
    void putLonger(const void *bytes, std::size_t count);
    /// Hands bytes to the buffer.
    void putThrough(const void *bytes, std::size_t count) const;
    /// Hands the gathered bytes to the buffer.
    void drainGathered() const;
    void putLineEnd();

    short m_precision;
    bool m_oneByteCodes = false;
    mutable Tavo::ErrorStatus m_writeError = Tavo::eOk;
    /// Groups are a few bytes each: for a file buffer, which holds bytes back anyway, they are
    /// gathered here and handed on in pieces of this size. Any other buffer takes each write
    /// as it comes.
    static constexpr std::size_t kGatherSize = 8192;
    bool m_gathers = false;
    mutable std::size_t m_gathered = 0;
    char m_gather[kGatherSize];
};

using KtDbDxfFileOutStream = KtDbDxfOutStream<PvFileOStream>;
