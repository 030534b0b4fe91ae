// The object filers of 2007-and-later files.

#include "PvDwgR21FSplitStreamFiler.h"

#include "KtDbProxyInfo.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvBitBinaryData.h"
#include "PvBitFlatMemBuf.h"
#include "PvDwgStream.h"

#include <algorithm>
#include <cstring>

// Keeps an object's texts in a bit stream of their own beside the data and handle streams of the
// base filer. For reading, both filers open the same buffer, and readInitData walks back from the
// record's end over a trailer (a flag bit, then the text length) to give each its own bit range.
// For writing, texts collect in a separate buffer until close or finishW appends them and the
// trailer to the data. The static extractStrData and appendStrData take such a run apart and join
// it again, for streams and for proxy bits.
KTRX_DEFINE_CLASS(PvDwgR21FSplitStreamFiler, PvDwgFSplitStreamFiler, L"PvDwgR21FSplitStreamFiler",
                  L"PvDwgFSplitStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)

PvDwgR21FSplitStreamFiler::PvDwgR21FSplitStreamFiler() = default;

PvDwgR21FSplitStreamFiler::~PvDwgR21FSplitStreamFiler() = default;

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::readString(wchar_t **text)
{
    // A failed text read is copied into this filer's status, so a caller that checks only the
    // object filer after a series of reads still sees it.
    const Tavo::ErrorStatus es = m_stringFiler.readString(text);
    if (es != Tavo::eOk)
        setFilerStatus(es);
    return es;
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::writeString(const wchar_t *text)
{
    // The result of this call goes to the caller, while this filer takes over the string filer's
    // standing status, which may also come from an earlier text.
    const Tavo::ErrorStatus es = m_stringFiler.writeString(text);
    if (m_stringFiler.filerStatus() != Tavo::eOk)
        setFilerStatus(m_stringFiler.filerStatus());
    return es;
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::readString(KtString &text)
{
    const Tavo::ErrorStatus es = m_stringFiler.readString(text);
    if (es != Tavo::eOk)
        setFilerStatus(es);
    return es;
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::writeString(const KtString &text)
{
    return writeString(text.kwszPtr());
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::setStrConvertCodePageId(code_page_id codePage)
{
    (void)PvDwgFSplitStreamFiler::setStrConvertCodePageId(codePage);
    return m_stringFiler.setStrConvertCodePageId(codePage);
}

namespace {
// readRawUInt16 of stream, from one look at its held bits where they serve it.
void r21TrailerWord(PvDwgStream &stream, std::uint16_t &value)
{
    // The window holds the next bits from its top down, and a raw 16-bit value has its low byte
    // first. Bytes 34 12 (hex) stand as 0x3412 in the top bits: the shift by 56 gives 0x34, the
    // shift by 40 with the mask gives 0x1200, together 0x1234.
    std::uint64_t window = 0;
    if (stream.peekHeldBits(window) >= 16) {
        value = static_cast<std::uint16_t>((window >> 56) | ((window >> 40) & 0xFF00));
        stream.skipHeldBits(16);
        return;
    }
    stream.readRawUInt16(value);
}
} // namespace

KtString PvDwgR21FSplitStreamFiler::readString()
{
    KtString text;
    (void)readString(text);
    return text;
}

// Walks back from p, the bit after the record's flag. On success p is where the texts end and
// length their bit count, 0 when the flag is clear. With p = 1000 and 200 bits of text, the flag
// is bit 999, the length word starts at 983, and the texts run from 783 to 983. The stream's
// position and p are moved even when the result is false, so callers restore what they need.
bool PvDwgR21FSplitStreamFiler::readStrDataLength(PvDwgStreamFiler &filer, std::uint64_t &p,
                                                  std::uint64_t &length, std::uint64_t dataStart)
{
    length = 0;
    // A filer without a stream has length 0: it has no trailer.
    PvDwgStream *stream = filer.stream();
    if (stream == nullptr || p <= dataStart || p > stream->length())
        return false;
    // Read once a record: the stream directly, as the filer reads it. Every position sought
    // lies inside the stream, and every value read ends before p.
    --p;
    stream->seekFromStart(p);
    bool hasTexts = false;
    if (!stream->readHeldBit(hasTexts))
        stream->readBool(hasTexts);
    if (!hasTexts)
        return true;
    // Tested before the subtraction, as p is unsigned and would wrap instead of going below
    // dataStart.
    if (p < dataStart + 16)
        return false;
    p -= 16;
    stream->seekFromStart(p);
    std::uint16_t low = 0;
    r21TrailerWord(*stream, low);
    length = low;
    // The top bit says that 15 bits were not enough and a second word lies before this one. A
    // length of 0x12345 has 0xA345 next to the flag and 2 before it: 0x2345 | 2 << 15.
    if (low & 0x8000) {
        if (p < dataStart + 16)
            return false;
        p -= 16;
        stream->seekFromStart(p);
        std::uint16_t high = 0;
        r21TrailerWord(*stream, high);
        length = (std::uint64_t(low) & 0x7FFF) | (std::uint64_t(high) << 15);
    }
    return length <= p - dataStart;
}

// The short way for a record whose last bit is already held and clear. Any other case returns
// false before a range is set, and readInitData then reads the trailer in full.
bool PvDwgR21FSplitStreamFiler::takeHeldRecordWithoutTexts(std::uint64_t end,
                                                           std::uint64_t dataStart)
{
    PvDwgStream *data = stream();
    bool hasTexts = true;
    if (data == nullptr || end <= dataStart || end > data->length() || data->tell() >= end
        || !data->peekHeldBit(end - 1, hasTexts) || hasTexts)
        return false;
    // The flag is held, so the data now ends before the held bytes do, and the position, before
    // the flag, stays inside it.
    const std::uint64_t flag = end - 1;
    // End and position are the same bit, so the string filer has an empty range.
    m_stringFiler.setHeldEnd(flag);
    m_stringFiler.seekHeldFromStart(flag);
    data->setHeldBitLength(flag);
    return true;
}

void PvDwgR21FSplitStreamFiler::readInitData()
{
    // Taken before the base class reads on, because the trailer may not reach into the first 32
    // bits counted from here.
    const std::uint64_t start = std::uint64_t(tellBit());
    PvDwgFSplitStreamFiler::readInitData();
    // When this filer takes its own handles the record is not split, and no trailer is looked for.
    if (currentHandleFiler() == this)
        return;
    const std::uint64_t fields = std::uint64_t(tellBit());
    const std::uint64_t end = heldLength();
    const bool sound = filerStatus() == Tavo::eOk;
    if (sound && takeHeldRecordWithoutTexts(end, start + 32))
        return;
    std::uint64_t p = end;
    std::uint64_t bits = 0;
    if (!sound || !readStrDataLength(*this, p, bits, start + 32)) {
        // A damaged trailer: no texts, and the record is reported.
        setFilerStatus(Tavo::eDwgNeedsRecovery);
        m_stringFiler.setHeldEnd(0);
        setHeldEnd(end);
        seekHeldFromStart(fields);
        return;
    }
    // The texts fill the bits from p - bits to p, and the data ends where they begin. The trailer
    // search moved the shared stream, so the data position goes back to the first field after the
    // initial data.
    m_stringFiler.setHeldEnd(p);
    m_stringFiler.seekHeldFromStart(p - bits);
    setHeldEnd(p - bits);
    seekHeldFromStart(fields);
}

namespace {
// Texts are copied between streams through a fixed buffer of this many bytes.
constexpr unsigned int kStrDataChunk = 4096;

// The bits of a run as a stream buffer whose bit length is the run's (at most its bytes).
std::uint64_t strDataFill(const KtDbProxyBits &bits, PvBitFlatMemBuf &buffer)
{
    // A run may claim more bits than its bytes hold; the smaller count keeps the copy inside the
    // vector. For 13 bits, two bytes are written and the bit length then cuts off the last three
    // bits.
    const std::uint64_t count = std::min<std::uint64_t>(bits.bitCount, bits.bytes.size() * 8);
    const std::uint64_t bytes = (count + 7) / 8;
    if (bytes > 0)
        buffer.writeBytes(bits.bytes.data(), static_cast<std::uint32_t>(bytes));
    buffer.rewind();
    buffer.setBitLength(count);
    return count;
}

// The first count bits of bytes into a run; the unused bits of its last byte are cleared.
void strDataTake(const unsigned char *bytes, std::uint64_t count, KtDbProxyBits &bits)
{
    const std::uint64_t whole = (count + 7) / 8;
    if (whole > 0 && bytes != nullptr)
        bits.bytes.assign(bytes, bytes + whole);
    else
        bits.bytes.assign(static_cast<std::size_t>(whole), 0);
    bits.bitCount = count;
    // For 13 bits the remainder is 5, and 0xFF00 >> 5 ends in 0xF8, which keeps the upper five
    // bits. A remainder implies at least one byte, so back() exists.
    if (count % 8 != 0)
        bits.bytes.back() &= static_cast<unsigned char>(0xFF00u >> (count % 8));
}
} // namespace

void PvDwgR21FSplitStreamFiler::appendStrData(PvDwgStreamFiler &data, PvDwgStreamFiler &strings)
{
    // The string stream's position serves as the length of the texts, so it must stand at their
    // end. With no texts, a single clear flag is the whole trailer.
    const long long bits = strings.tellBit();
    if (bits <= 0) {
        (void)data.writeBool(false);
        return;
    }
    // Texts a memory buffer holds from its start go over from its bytes as they lie: what
    // reading them from bit 0 gives, the string stream's position kept.
    PvDwgStream *from = strings.stream();
    PvDwgStream *to = data.stream();
    PvStreamBuf *held = from != nullptr ? from->streamBuf() : nullptr;
    const unsigned char *bytes =
            held != nullptr ? static_cast<const PvStreamBuf *>(held)->buffer() : nullptr;
    const auto whole = static_cast<std::uint64_t>(bits) / 8;
    const auto rest = static_cast<int>(bits % 8);
    // The direct copy needs two different streams and a buffer that holds every bit, the partial
    // last byte included. For 13 bits one byte is copied, and the upper five bits of the next are
    // shifted down and written as a group.
    if (to != nullptr && to != from && bytes != nullptr
        && from->length() >= static_cast<std::uint64_t>(bits)
        && held->length() >= whole + (rest != 0 ? 1 : 0) && whole <= UINT32_MAX) {
        if (whole != 0)
            to->writeBytes(bytes, static_cast<std::uint32_t>(whole));
        if (rest != 0)
            to->writeBits(static_cast<std::uint8_t>(bytes[whole] >> (8 - rest)), rest);
    } else {
        (void)strings.seekBit(0, 0);
        unsigned char chunk[kStrDataChunk];
        long long done = 0;
        while (done + 8 <= bits) {
            const auto count = static_cast<unsigned int>(
                    std::min<long long>((bits - done) / 8, kStrDataChunk));
            (void)strings.readBytes(chunk, count);
            (void)data.writeBytes(chunk, count);
            done += 8LL * count;
        }
        for (; done < bits; ++done)
            (void)data.writeBool(strings.readBool());
        (void)strings.seekBit(bits, 0);
    }
    const auto length = static_cast<std::uint64_t>(bits);
    // The high word goes first and the flag last, since the reader comes from the end and must
    // meet the flag, then the low word. 40000 bits are written as 1, then 0x9C40.
    if (length >= 0x8000) {
        data.writeRawUInt16(static_cast<unsigned short>(length >> 15));
        data.writeRawUInt16(static_cast<unsigned short>(0x8000 | (length & 0x7FFF)));
    } else {
        data.writeRawUInt16(static_cast<unsigned short>(length));
    }
    (void)data.writeBool(true);
}

bool PvDwgR21FSplitStreamFiler::extractStrData(PvDwgStreamFiler &data, PvBitFlatMemBuf &strings)
{
    // Emptied before anything can fail, so a false result leaves no old texts in the buffer.
    strings.setlength(0);
    strings.rewind();
    strings.setBitLength(0);
    if (data.stream() == nullptr)
        return false;
    const long long position = data.tellBit();
    const std::uint64_t end = data.length();
    std::uint64_t p = end;
    std::uint64_t bits = 0;
    if (!readStrDataLength(data, p, bits)) {
        (void)data.seekBit(position, 0);
        return false;
    }
    // In a run of 157 bits with 40 bits of text, p is 140 and start 100. The end is first set to
    // p, so that only the texts are copied and not the trailer, then to start, which drops both
    // from the data. A position beyond the new end is pulled back to it.
    const std::uint64_t start = p - bits;
    (void)data.curTailEndBit(p);
    (void)data.seekBit(static_cast<long long>(start), 0);
    (void)data.readEndBits(strings);
    (void)data.curTailEndBit(start);
    (void)data.seekBit(std::min<long long>(position, static_cast<long long>(start)), 0);
    return true;
}

bool PvDwgR21FSplitStreamFiler::extractStrData(KtDbProxyBits &data, KtDbProxyBits &strings)
{
    PvBitFlatMemBuf bytes;
    const std::uint64_t count = strDataFill(data, bytes);
    if (count == 0)
        return false;
    PvDwgStreamFiler stream;
    stream.openR(&bytes);
    (void)stream.curTailEndBit(count);
    PvBitFlatMemBuf cut;
    if (!extractStrData(stream, cut))
        return false;
    // Both runs are replaced only here, after the split has succeeded; a false result leaves them
    // as they were.
    strDataTake(cut.data(), cut.bitLength(), strings);
    strDataTake(bytes.data(), stream.length(), data);
    return true;
}

void PvDwgR21FSplitStreamFiler::appendStrData(KtDbProxyBits &data, const KtDbProxyBits &strings)
{
    PvBitFlatMemBuf head;
    (void)strDataFill(data, head);
    PvBitFlatMemBuf texts;
    const std::uint64_t count = strDataFill(strings, texts);
    PvBitFlatMemBuf joined;
    PvDwgStreamFiler out;
    out.openW(&joined);
    out.writeEndBits(head);
    PvDwgStreamFiler in;
    // The reader is then moved to the end of its bits, because appendStrData takes the position as
    // the length; at bit 0 it would write only a clear flag and lose the texts.
    in.openR(&texts);
    (void)in.curTailEndBit(count);
    (void)in.seekBit(static_cast<long long>(count), 0);
    appendStrData(out, in);
    const auto total = static_cast<std::uint64_t>(out.tellBit());
    out.close();
    strDataTake(joined.data(), total, data);
}

void PvDwgR21FSplitStreamFiler::close()
{
    // The texts must be appended while both streams are still open, hence before either close.
    if (m_writing && stream() != nullptr && currentHandleFiler() != this
        && m_stringFiler.stream() != nullptr)
        appendStrData(*this, m_stringFiler);
    m_stringFiler.close();
    PvDwgFSplitStreamFiler::close();
}

void PvDwgR21FSplitStreamFiler::finishW()
{
    // The append comes before the string stream is cut, as it copies from there. A record without
    // texts still gets its clear flag, which the reader expects as the last bit.
    if (m_writing && stream() != nullptr && currentHandleFiler() != this
        && m_stringFiler.stream() != nullptr)
        appendStrData(*this, m_stringFiler);
    if (stringsTouched())
        m_stringFiler.cutW();
    PvDwgFSplitStreamFiler::finishW();
}

bool PvDwgR21FSplitStreamFiler::restartW()
{
    // The string filer is asked first, so the base class is not restarted when the texts cannot
    // follow.
    if (!m_stringFiler.isWriting() || !PvDwgFSplitStreamFiler::restartW())
        return false;
    if (stringsTouched())
        (void)m_stringFiler.restartStreamW();
    return true;
}

void PvDwgR21FSplitStreamFiler::prepareReuse()
{
    PvDwgFSplitStreamFiler::prepareReuse();
    // writeString copies the string filer's status into this filer, so a failure left over from
    // one record would mark the next one.
    m_stringFiler.resetFilerStatus();
}

void PvDwgR21FSplitStreamFiler::openR(PvStreamBuf *buf, KtDbFilerController *controller)
{
    PvDwgFSplitStreamFiler::openR(buf, controller);
    m_stringFiler.openR(buf, controller);
}

void PvDwgR21FSplitStreamFiler::openW(PvStreamBuf *data, PvStreamBuf *handles, PvStreamBuf *strings,
                                      KtDbFilerController *controller)
{
    PvDwgFSplitStreamFiler::openW(data, handles, controller);
    m_stringFiler.openW(strings, controller);
}

PvDwgFSplitStreamFiler::Pos PvDwgR21FSplitStreamFiler::tellPos()
{
    Pos pos = PvDwgFSplitStreamFiler::tellPos();
    if (PvDwgStream *strings = m_stringFiler.stream())
        pos.stringPos = static_cast<long long>(strings->tell());
    return pos;
}

void PvDwgR21FSplitStreamFiler::seekPos(const Pos &pos)
{
    PvDwgFSplitStreamFiler::seekPos(pos);
    // A negative stringPos means that no string position was recorded, and the string filer then
    // stays where it is.
    if (pos.stringPos >= 0 && m_stringFiler.stream() != nullptr)
        (void)m_stringFiler.seekBit(pos.stringPos, 0);
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::getObjectStrData(PvBitBinaryData &data)
{
    return m_stringFiler.getObjectData(data);
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::writeObjectStrData(const PvBitBinaryData &)
{
    return Tavo::eNotImplementedYet;
}
