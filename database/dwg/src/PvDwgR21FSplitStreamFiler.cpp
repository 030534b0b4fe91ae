// The object filers of 2007-and-later files.

#include "PvDwgR21FSplitStreamFiler.h"

#include "KtRxClass.h"
#include "KtString.h"
#include "PvDwgR24FSplitStreamFiler.h"
#include "PvDwgStream.h"

KTRX_DEFINE_CLASS(PvDwgR21FSplitStreamFiler, PvDwgFSplitStreamFiler, L"PvDwgR21FSplitStreamFiler",
                  L"PvDwgFSplitStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(PvDwgR24FSplitStreamFiler, PvDwgR21FSplitStreamFiler,
                  L"PvDwgR24FSplitStreamFiler", L"PvDwgR21FSplitStreamFiler", 0, 0, 0, nullptr,
                  nullptr, nullptr)

PvDwgR21FSplitStreamFiler::PvDwgR21FSplitStreamFiler() = default;

PvDwgR21FSplitStreamFiler::~PvDwgR21FSplitStreamFiler() = default;

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::readString(wchar_t **text)
{
    const Tavo::ErrorStatus es = m_stringFiler.readString(text);
    if (es != Tavo::eOk)
        setFilerStatus(es);
    return es;
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::writeString(const wchar_t *text)
{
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

KtString PvDwgR21FSplitStreamFiler::readString()
{
    KtString text;
    (void)readString(text);
    return text;
}

bool PvDwgR21FSplitStreamFiler::readStrDataLength(PvDwgStreamFiler &filer, std::uint64_t &p,
                                                  std::uint64_t &length, std::uint64_t dataStart)
{
    length = 0;
    if (p <= dataStart || p > filer.length())
        return false;
    --p;
    (void)filer.seekBit((long long)p, 0);
    if (!filer.readBool())
        return true;
    if (p < dataStart + 16)
        return false;
    p -= 16;
    (void)filer.seekBit((long long)p, 0);
    const unsigned short low = filer.readRawUInt16();
    length = low;
    if (low & 0x8000) {
        if (p < dataStart + 16)
            return false;
        p -= 16;
        (void)filer.seekBit((long long)p, 0);
        const unsigned short high = filer.readRawUInt16();
        length = (std::uint64_t(low) & 0x7FFF) | (std::uint64_t(high) << 15);
    }
    return length <= p - dataStart;
}

void PvDwgR21FSplitStreamFiler::readInitData()
{
    // A record opened through the split filer's openR alone: its texts lie in the same bytes.
    if (stream() != nullptr
        && (m_stringFiler.stream() == nullptr
            || m_stringFiler.stream()->streamBuf() != stream()->streamBuf()))
        m_stringFiler.openR(stream());
    const std::uint64_t start = std::uint64_t(tellBit());
    PvDwgFSplitStreamFiler::readInitData();
    if (currentHandleFiler() == this)
        return;
    const std::uint64_t fields = std::uint64_t(tellBit());
    const std::uint64_t end = length();
    std::uint64_t p = end;
    std::uint64_t bits = 0;
    if (filerStatus() != Tavo::eOk || !readStrDataLength(*this, p, bits, start + 32)) {
        // A damaged trailer: no texts, and the record is reported.
        setFilerStatus(Tavo::eDwgNeedsRecovery);
        (void)m_stringFiler.curTailEndBit(0);
        (void)curTailEndBit(end);
        (void)seekBit((long long)fields, 0);
        return;
    }
    (void)m_stringFiler.curTailEndBit(p);
    (void)m_stringFiler.seekBit((long long)(p - bits), 0);
    (void)curTailEndBit(p - bits);
    (void)seekBit((long long)fields, 0);
}

void PvDwgR21FSplitStreamFiler::appendStrData(PvDwgStreamFiler &data, PvDwgStreamFiler &strings)
{
    const long long bits = strings.tellBit();
    if (bits <= 0) {
        (void)data.writeBool(false);
        return;
    }
    (void)strings.seekBit(0, 0);
    long long done = 0;
    for (; done + 8 <= bits; done += 8)
        data.writeRawUInt8(strings.readRawUInt8());
    for (; done < bits; ++done)
        (void)data.writeBool(strings.readBool());
    (void)strings.seekBit(bits, 0);
    const auto length = static_cast<std::uint64_t>(bits);
    if (length >= 0x8000) {
        data.writeRawUInt16(static_cast<unsigned short>(length >> 15));
        data.writeRawUInt16(static_cast<unsigned short>(0x8000 | (length & 0x7FFF)));
    } else {
        data.writeRawUInt16(static_cast<unsigned short>(length));
    }
    (void)data.writeBool(true);
}

void PvDwgR21FSplitStreamFiler::close()
{
    if (m_writing && stream() != nullptr && currentHandleFiler() != this
        && m_stringFiler.stream() != nullptr)
        appendStrData(*this, m_stringFiler);
    m_stringFiler.close();
    PvDwgFSplitStreamFiler::close();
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

PvDwgR24FSplitStreamFiler::PvDwgR24FSplitStreamFiler() = default;

PvDwgR24FSplitStreamFiler::~PvDwgR24FSplitStreamFiler() = default;
