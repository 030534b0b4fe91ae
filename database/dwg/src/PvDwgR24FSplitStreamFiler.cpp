// The object filer of 2010-and-later files: the type code and the record form without a
// data-end field.

#include "PvDwgR24FSplitStreamFiler.h"

#include "KtRxClass.h"
#include "PvDwgStream.h"

#include <algorithm>
#include <cstdint>

KTRX_DEFINE_CLASS(PvDwgR24FSplitStreamFiler, PvDwgR21FSplitStreamFiler,
                  L"PvDwgR24FSplitStreamFiler", L"PvDwgR21FSplitStreamFiler", 0, 0, 0, nullptr,
                  nullptr, nullptr)

PvDwgR24FSplitStreamFiler::PvDwgR24FSplitStreamFiler() = default;

PvDwgR24FSplitStreamFiler::~PvDwgR24FSplitStreamFiler() = default;

Tavo::ErrorStatus PvDwgR24FSplitStreamFiler::filerStatus() const
{
    return PvDwgR21FSplitStreamFiler::filerStatus();
}

void PvDwgR24FSplitStreamFiler::endR24Record()
{
    if (m_writing && stream() != nullptr && currentHandleFiler() != this) {
        if (m_stringFiler.stream() != nullptr)
            appendStrData(*this, m_stringFiler);
        const long long end = tellBit();
        setDataEnd(static_cast<std::uint32_t>(end));
        PvDwgFileStreamFiler &handles = handleFiler();
        const long long handleBits = handles.tellBit();
        if (handleBits > 0)
            writeBytes(handles.stream(), static_cast<unsigned long long>((handleBits + 7) / 8));
    }
}

void PvDwgR24FSplitStreamFiler::close()
{
    const bool split = currentHandleFiler() != this;
    endR24Record();
    m_stringFiler.close();
    if (split)
        handleFiler().close();
    PvDwgStreamFiler::close();
}

void PvDwgR24FSplitStreamFiler::finishW()
{
    const bool split = currentHandleFiler() != this;
    endR24Record();
    if (stringsTouched())
        m_stringFiler.cutW();
    if (split)
        handleFiler().cutW();
    cutW();
}

void PvDwgR24FSplitStreamFiler::readInitData()
{
    if (currentHandleFiler() == this)
        return;
    const std::uint64_t start = std::uint64_t(tellBit());
    const std::uint64_t held = heldLength();
    const std::uint64_t end = dataEnd();
    if (takeHeldRecordWithoutTexts(end, start)) {
        handleFiler().seekHeldFromStart(end);
        return;
    }
    std::uint64_t p = end;
    std::uint64_t bits = 0;
    if (end > held || end < start || !readStrDataLength(*this, p, bits, start)) {
        // A damaged record: no texts, the data up to what the record holds.
        setFilerStatus(end > held ? Tavo::eDwgObjectImproperlyRead : Tavo::eDwgNeedsRecovery);
        const std::uint64_t cut = std::min(end, held);
        m_stringFiler.setHeldEnd(0);
        setHeldEnd(cut);
        seekHeldFromStart(start);
        handleFiler().seekHeldFromStart(cut);
        return;
    }
    m_stringFiler.setHeldEnd(p);
    m_stringFiler.seekHeldFromStart(p - bits);
    setHeldEnd(p - bits);
    seekHeldFromStart(start);
    handleFiler().seekHeldFromStart(end);
}

unsigned short PvDwgR24FSplitStreamFiler::readDwgType()
{
    // Once a record: the stream read directly, as readBits, readRawUInt8 and readRawUInt16 of
    // the filer read it.
    if (m_pStream == nullptr)
        return 0;
    // The prefix and its byte or RS from one look at the held bits, when the bit length leaves
    // the whole form: the reads below give the same.
    std::uint64_t window = 0;
    const unsigned seen = m_pStream->peekHeldBits(window);
    const auto form = static_cast<unsigned>(window >> 62);
    if (seen >= (form <= 1 ? 10u : 18u)) {
        if (form <= 1) {
            m_pStream->skipHeldBits(10);
            const auto low = static_cast<unsigned short>((window >> 54) & 0xFF);
            return static_cast<unsigned short>(form == 0 ? low : low + 0x1F0);
        }
        m_pStream->skipHeldBits(18);
        return static_cast<unsigned short>(((window >> 54) & 0xFF) | ((window >> 38) & 0xFF00));
    }
    std::uint64_t prefix = 0;
    if (!m_pStream->readHeldBits(2, prefix)) {
        std::uint8_t bits = 0;
        m_pStream->readBits(bits, 2);
        prefix = bits;
    }
    if (prefix <= 1) {
        std::uint8_t low = 0;
        m_pStream->readUInt8(low);
        return static_cast<unsigned short>(prefix == 0 ? low : low + 0x1F0);
    }
    std::uint16_t type = 0;
    m_pStream->readRawUInt16(type);
    return type;
}

void PvDwgR24FSplitStreamFiler::writeDwgType(unsigned short type)
{
    // Once a record: the two-bit form and its byte or RS at the end of the data in one store
    // where the stream has room, as the writes below leave them.
    if (m_pStream != nullptr) {
        std::uint64_t bits = 0;
        const unsigned count = PvDwgR24FSplitStreamFiler::dwgTypeCode(type, bits);
        if (m_pStream->appendBits(bits, count))
            return;
    }
    if (type < 256) {
        writeBits(0, 2);
        writeRawUInt8(static_cast<unsigned char>(type));
    } else if (type >= 0x1F0 && type <= 0x2EF) {
        writeBits(1, 2);
        writeRawUInt8(static_cast<unsigned char>(type - 0x1F0));
    } else {
        writeBits(2, 2);
        writeRawUInt16(type);
    }
}

unsigned PvDwgR24FSplitStreamFiler::dwgTypeCode(unsigned short type, std::uint64_t &bits) const
{
    if (type < 256) {
        bits = type;
        return 10;
    }
    if (type >= 0x1F0 && type <= 0x2EF) {
        bits = (1u << 8) | unsigned(type - 0x1F0);
        return 10;
    }
    bits = (2u << 16) | (unsigned(type & 0xFF) << 8) | unsigned(type >> 8);
    return 18;
}
