#pragma once

// The filer over one DWG bit stream: every typed operation becomes a bit code.

#include "KtDb.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "PvDbAuxDwgFiler.h"
#include "PvDwgStream.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class PvBitBinaryData;
class PvBitFlatMemBuf;
class PvBitStream;
class PvDwgStream;
class PvStreamBuf;

/// Room for one text a stream filer reads: its bytes and its wide form, on the stack while the
/// text is short.
class PvDwgTextBuffer
{
public:
    /// count zero bytes.
    char *bytes(std::size_t count)
    {
        if (count <= kShort) {
            std::memset(m_bytes, 0, count);
            return m_bytes;
        }
        m_longBytes.assign(count, '\0');
        return m_longBytes.data();
    }

    /// count + 1 characters.
    wchar_t *wide(std::size_t count)
    {
        if (count <= kShort)
            return m_wide;
        m_longWide.resize(count + 1);
        return m_longWide.data();
    }

private:
    static constexpr std::size_t kShort = 256;
    char m_bytes[kShort];
    wchar_t m_wide[kShort + 1];
    std::vector<char> m_longBytes;
    std::vector<wchar_t> m_longWide;
};

/// Maps the typed filer operations to the bit codes: 8-bit RC, 16-bit BS, 32-bit BL, 64-bit
/// BLL, booleans B, doubles BD, 2D values 2RD, 3D values 3BD, texts T in the drawing's code
/// page, scales in the R2000 form, handles H. Ids go in the stream's in-memory form, so this
/// filer (type 1, copy) is read back only by this process; the file filers derive from it.
/// Short reads leave targets as the stream does and set no status: readers detect truncation by
/// position. The stream is created by the first open and owned; buffers belong to the caller.
class PVDATABASE_EXPORT PvDwgStreamFiler : public PvDbAuxDwgFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgStreamFiler)

    PvDwgStreamFiler();
    ~PvDwgStreamFiler() override;

    Tavo::ErrorStatus filerStatus() const override;
    int filerType() const override;
    void setFilerStatus(Tavo::ErrorStatus status) override;
    void resetFilerStatus() override;
    /// 31 and 8.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;

    using PvDbAuxDwgFiler::readBChunk;
    using PvDbAuxDwgFiler::readBool;
    using PvDbAuxDwgFiler::readDouble;
    using PvDbAuxDwgFiler::readHardOwnershipId;
    using PvDbAuxDwgFiler::readHardPointerId;
    using PvDbAuxDwgFiler::readInt16;
    using PvDbAuxDwgFiler::readInt32;
    using PvDbAuxDwgFiler::readInt64;
    using PvDbAuxDwgFiler::readInt8;
    using PvDbAuxDwgFiler::readKtDbHandle;
    using PvDbAuxDwgFiler::readPoint2d;
    using PvDbAuxDwgFiler::readPoint3d;
    using PvDbAuxDwgFiler::readScale3d;
    using PvDbAuxDwgFiler::readSoftOwnershipId;
    using PvDbAuxDwgFiler::readSoftPointerId;
    using PvDbAuxDwgFiler::readUInt16;
    using PvDbAuxDwgFiler::readUInt32;
    using PvDbAuxDwgFiler::readUInt64;
    using PvDbAuxDwgFiler::readUInt8;
    using PvDbAuxDwgFiler::readVector2d;
    using PvDbAuxDwgFiler::readVector3d;

    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    Tavo::ErrorStatus writeInt8(char value) override;
    /// T: BS of the byte count, then the bytes without terminator. eNoDatabase (text null)
    /// without a database; eExcessiveItemCount (text empty) for a negative count.
    Tavo::ErrorStatus readString(wchar_t **text) override;
    /// T in the drawing's code page. A text longer than 32,767 bytes keeps its first 32,767
    /// and sets the filer status to eStringTooLong.
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus writeString(const KtString &text) override;
    /// The chunk's bytes only; no length is stored.
    Tavo::ErrorStatus writeBChunk(const hqs_binary &chunk) override;
    /// H with code 0.
    Tavo::ErrorStatus writeKtDbHandle(const KtDbHandle &handle) override;
    Tavo::ErrorStatus writeInt64(long long value) override;
    Tavo::ErrorStatus writeInt32(int value) override;
    Tavo::ErrorStatus writeInt16(short value) override;
    Tavo::ErrorStatus writeUInt64(unsigned long long value) override;
    Tavo::ErrorStatus writeUInt32(unsigned int value) override;
    Tavo::ErrorStatus writeUInt16(unsigned short value) override;
    Tavo::ErrorStatus writeUInt8(unsigned char value) override;
    Tavo::ErrorStatus writeBool(bool value) override;
    Tavo::ErrorStatus writeDouble(double value) override;
    Tavo::ErrorStatus writePoint2d(const KtGePoint2d &value) override;
    Tavo::ErrorStatus writePoint3d(const KtGePoint3d &value) override;
    Tavo::ErrorStatus writeVector2d(const KtGeVector2d &value) override;
    Tavo::ErrorStatus writeVector3d(const KtGeVector3d &value) override;
    /// From R2000 two bits (all equal, x is 1) and RD and DD as needed; before, three BD.
    Tavo::ErrorStatus writeScale3d(const KtGeScale3d &value) override;
    /// Raw bytes; without a destination the bytes are skipped (eNullPtr).
    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override;
    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override;
    Tavo::ErrorStatus readAddress(void **address) override;
    Tavo::ErrorStatus writeAddress(const void *address) override;
    /// Byte seek of the magnitude of offset: method 0 from the start, 2 back from the end,
    /// otherwise forward for a positive offset and back for any other. eOk.
    Tavo::ErrorStatus seek(int offset, int method) override;
    /// (bit position + 7) / 8.
    long long tell() const override;

    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId &id) override;
    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId &id) override;
    Tavo::ErrorStatus readInt8(char &value) override;
    /// As many raw bytes as the chunk's length into its buffer.
    Tavo::ErrorStatus readBChunk(hqs_binary &chunk) override;
    /// H; the code is ignored.
    Tavo::ErrorStatus readKtDbHandle(KtDbHandle &handle) override;
    Tavo::ErrorStatus readInt64(long long &value) override;
    Tavo::ErrorStatus readInt32(int &value) override;
    Tavo::ErrorStatus readInt16(short &value) override;
    Tavo::ErrorStatus readUInt64(unsigned long long &value) override;
    Tavo::ErrorStatus readUInt32(unsigned int &value) override;
    Tavo::ErrorStatus readUInt16(unsigned short &value) override;
    Tavo::ErrorStatus readUInt8(unsigned char &value) override;
    Tavo::ErrorStatus readBool(bool &value) override;
    /// As readBool(bool &) into a temporary (eNullPtr for a null value), without its call.
    Tavo::ErrorStatus readBool(bool *value) override;
    Tavo::ErrorStatus readDouble(double &value) override;
    Tavo::ErrorStatus readPoint2d(KtGePoint2d &value) override;
    Tavo::ErrorStatus readPoint3d(KtGePoint3d &value) override;
    Tavo::ErrorStatus readVector2d(KtGeVector2d &value) override;
    Tavo::ErrorStatus readVector3d(KtGeVector3d &value) override;
    Tavo::ErrorStatus readScale3d(KtGeScale3d &value) override;
    /// Bit seek, with the methods of seek. eOk.
    Tavo::ErrorStatus seekBit(long long offset, int method) override;
    long long tellBit() const override;
    /// count bits: count / 8 whole bytes, then the low count % 8 bits of the next byte.
    Tavo::ErrorStatus readAnyBits(void *bits, unsigned int count) override;
    Tavo::ErrorStatus writeAnyBits(const void *bits, unsigned int count) override;

    /// Ends a write: the buffer is cut to the bytes written and let go. A reading filer keeps
    /// its stream.
    virtual void close();
    /// The first half of close for a writing filer: the buffer cut to the bytes written, the
    /// stream kept open on it.
    void cutW();
    /// For a writing filer that cutW ended: starts over on the same buffer, emptied, as openW
    /// on it would. False, with nothing done, for a filer without a stream or not writing.
    bool restartStreamW();
    virtual Tavo::ErrorStatus seek(long long offset, int method);
    virtual Tavo::ErrorStatus readObjectId(KtDbObjectId &id, KtDb::ReferenceType *type);
    virtual Tavo::ErrorStatus writeObjectId(KtDbObjectId &id, KtDb::ReferenceType &type);
    /// H: the whole first byte and the value, most significant byte first; a count above 8
    /// reads nothing more and leaves the value 0.
    virtual void readHandleParts(unsigned char &first, unsigned long long &value);
    /// H with code in the high nibble.
    virtual void writeHandleParts(unsigned char code, unsigned long long value);
    /// 1..7 bits.
    virtual void readBits(unsigned char &value, unsigned char count);
    virtual void writeBits(unsigned char value, unsigned char count);
    virtual unsigned char readRawUInt8();
    virtual unsigned short readRawUInt16();
    virtual unsigned int readRawUInt32();
    virtual unsigned long long readRawUInt64();
    virtual void writeRawUInt8(unsigned char value);
    virtual void writeRawUInt16(unsigned short value);
    virtual void writeRawUInt32(unsigned int value);
    virtual void writeRawUInt64(unsigned long long value);
    /// The bits from .. to of this stream into destination at bit from; see PvBitStream.
    virtual void readBits(PvBitStream *destination, std::uint64_t from, std::uint64_t to);
    /// Copies the first count bytes of other (from its start; its position is kept).
    virtual void writeBytes(PvDwgStream *other, unsigned long long count);
    /// Value forms of the reads: 0, false, the null id or the null handle when nothing is read.
    virtual KtDbObjectId readObjectId(KtDb::ReferenceType *type);
    virtual KtDbHardOwnershipId readHardOwnershipId();
    virtual KtDbSoftOwnershipId readSoftOwnershipId();
    virtual KtDbHardPointerId readHardPointerId();
    virtual KtDbSoftPointerId readSoftPointerId();
    virtual char readInt8();
    virtual char readChar();
    virtual KtDbHandle readKtDbHandle();
    virtual long long readInt64();
    virtual int readInt32();
    virtual short readInt16();
    virtual unsigned long long readUInt64();
    virtual unsigned int readUInt32();
    virtual unsigned short readUInt16();
    virtual unsigned char readUInt8();
    virtual bool readBool();
    /// The bit as an integer.
    virtual int readBOOL();
    virtual double readDouble();
    /// Answers the first byte of an H and stores its value.
    virtual unsigned char readHandleParts(unsigned long long &value);
    /// 1..7 bits.
    virtual unsigned char readBits(unsigned char count);
    /// The rest of the stream into buffer, whose bit length is set to it; the last partial byte
    /// holds its bits at the top. Answers the bit count (0 without a stream).
    virtual std::uint64_t readEndBits(PvBitFlatMemBuf &buffer);
    /// Every bit of buffer: whole bytes, then the bits of the last partial byte.
    virtual void writeEndBits(const PvBitFlatMemBuf &buffer);
    /// Only the bits of data's last partial byte (bit length mod 8), from its high bit; answers
    /// the bit length.
    virtual std::uint64_t writeEndBits(const PvBitBinaryData &data);
    /// The rest of the stream into data, as readEndBits does; answers the bit count (0 without
    /// a stream).
    virtual std::uint64_t readEndBits(PvBitBinaryData &data);
    /// The rest of the stream into data; eNullPtr without a stream.
    virtual Tavo::ErrorStatus getObjectData(PvBitBinaryData &data);
    /// As getObjectData: the texts of this form are in the data.
    virtual Tavo::ErrorStatus getObjectStrData(PvBitBinaryData &data);
    /// Every bit of data: whole bytes, then the bits of the last partial byte.
    virtual Tavo::ErrorStatus writeObjectData(const PvBitBinaryData &data);
    /// As writeObjectData.
    virtual Tavo::ErrorStatus writeObjectStrData(const PvBitBinaryData &data);

    /// Over buf from bit 0, its whole length readable.
    void openR(PvStreamBuf *buf);

    /// openR(buf) with the stream holding the buffer's bytes (PvBitStream::reopenHeld): buf is a
    /// PvFlatMemBuf itself, length bytes long at bytes, unchanged until the next open; slack
    /// readable bytes after them, never read as data.
    void openHeldR(PvFlatMemBuf *buf, const unsigned char *bytes, std::uint64_t length,
                   std::uint64_t slack = 0)
    {
        if (!m_pStream)
            startStream(buf);
        m_pStream->reopenHeld(buf, bytes, length, slack);
        m_writing = false;
    }

    /// Over other's buffer from bit 0 with other's bit length; null gives an empty stream.
    void openR(PvDwgStream *other);
    /// Over buf from bit 0 with nothing written yet.
    void openW(PvStreamBuf *buf);
    /// Sets the stream's bit length; answers the old one.
    std::uint64_t curTailEndBit(std::uint64_t end);
    bool isEof() const;
    /// The stream's bit length.
    std::uint64_t length() const;

    PvDwgStream *stream() const { return m_pStream; }

    // seekBit(bits, 0), curTailEndBit(bits) and length() of the stream without the calls: the
    // split filers' record set-up takes them several times a record.
    void seekHeldFromStart(std::uint64_t bits)
    {
        if (m_pStream)
            m_pStream->seekFromStart(bits);
    }

    void setHeldEnd(std::uint64_t bits)
    {
        if (m_pStream)
            m_pStream->setHeldBitLength(bits);
    }

    std::uint64_t heldLength() const { return m_pStream ? m_pStream->length() : 0; }

    /// Whether the filer was opened for writing and is not closed yet.
    bool isWriting() const { return m_writing; }

    /// The wide text of the bytes (count of them, up to the first NUL) in code page page, as
    /// PvCharMapper::multiByteToWideChar reads them and cut at the first NUL it gives, into
    /// text, which holds count + 1 characters; answers its length. Plain ASCII without escapes
    /// is widened in place.
    static std::size_t codePageText(code_page_id page, const char *bytes, std::size_t count,
                                    wchar_t *text);

    /// Whether filer is one of the loader's stream filers, whose bit, byte and double reads are
    /// this class's own (a class derived from them declares its own runtime class, and reads
    /// through the filer operations). filer is not null.
    static bool readsDirectly(const KtDbDwgFiler *filer)
    {
        const KtRxClass *cls = filer->isA();
        if (cls == s_directReadClass.load(std::memory_order_relaxed) && cls)
            return true;
        if (cls == s_indirectReadClass.load(std::memory_order_relaxed))
            return false;
        return readsDirectlyOf(cls);
    }

    /// The stream of filer when readsDirectly(filer), so that a caller may read it directly with
    /// the same outcome as through the filer; null for any other filer and for one without a
    /// stream.
    static PvDwgStream *directReadStream(KtDbDwgFiler *filer)
    {
        return readsDirectly(filer) ? static_cast<PvDwgStreamFiler *>(filer)->m_pStream : nullptr;
    }

protected:
    /// The code page texts are coded in: the drawing's, else the filer's own.
    code_page_id textCodePage() const;
    /// The bits from the position to the end into bytes, the last partial byte's bits at its
    /// top; answers their count.
    std::uint64_t readRestBits(std::vector<unsigned char> &bytes);
    /// bits bits of bytes from the first: whole bytes, then the partial last byte from its top.
    void writeBitRun(const unsigned char *bytes, std::uint64_t bits);

    PvDwgStream *m_pStream = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    bool m_writing = false;

private:
    /// The stream a closed writing filer let go of, kept for its next open: a writer opens and
    /// closes its filer for every object.
    PvDwgStream *m_pSpareStream = nullptr;
    /// readBool through the stream's read, for the bits readBool does not take in place.
    [[gnu::noinline]] Tavo::ErrorStatus readBoolThroughStream(bool *value);
    static bool readsDirectlyOf(const KtRxClass *cls);
    /// The classes last found with and without direct reads.
    static std::atomic<const KtRxClass *> s_directReadClass;
    static std::atomic<const KtRxClass *> s_indirectReadClass;

    /// The stream over buf from bit 0: the one the filer has, started over, else a new one.
    void startStream(PvStreamBuf *buf);
};
