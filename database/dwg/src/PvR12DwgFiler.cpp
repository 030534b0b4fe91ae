// The byte filer of R12 files and its stream.
#include "PvR12DwgFiler.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvDwgR12Loader.h"
#include "PvDwgStreamFiler.h"
#include "PvException.h"

#include <cstring>
#include <vector>

// Reads and writes R12 drawing data as whole bytes of a PvStreamBuf, in two layers. PvDwgStreamR12
// handles positions and bounds and remembers in m_pastEnd that a seek or read went beyond the end.
// PvR12DwgFiler puts getBytes and putBytes on top of it, the pair that the typed reads and writes
// of PvFlatFiler end in. open has to come first: without a stream, getBytes delivers nothing and
// tell gives 0. A short read moves the stream to its end and, if m_throwPastEnd is set, throws
// eDwgNeedsRecovery.
KTRX_DEFINE_CLASS(PvR12DwgFiler, PvFlatFiler, L"PvR12DwgFiler", L"PvFlatFiler", 0, 0, 0, nullptr,
                  nullptr, nullptr)

PvDwgStreamR12::PvDwgStreamR12(PvStreamBuf *buf) : PvBitStream(buf), m_pBuf(buf) {}

PvDwgStreamR12::~PvDwgStreamR12() = default;

std::uint64_t PvDwgStreamR12::tell()
{
    // This counts bytes, while PvFlatFiler treats the tell() of its own stream as bits and divides
    // by 8.
    return m_pBuf ? m_pBuf->tell() : 0;
}

std::uint64_t PvDwgStreamR12::bytesLeft()
{
    if (!m_pBuf)
        return 0;
    const std::uint64_t length = m_pBuf->length();
    const std::uint64_t pos = m_pBuf->tell();
    return pos < length ? length - pos : 0;
}

void PvDwgStreamR12::seek(std::uint64_t position, PvIO::SeekType type)
{
    seekByte(position, type);
}

void PvDwgStreamR12::seekByte(std::uint64_t bytes, PvIO::SeekType type)
{
    if (!m_pBuf)
        return;
    const std::uint64_t length = m_pBuf->length();
    const std::uint64_t pos = m_pBuf->tell();
    std::uint64_t target = pos;
    switch (type) {
    case PvIO::eSeekBegin:
        target = bytes;
        break;
    case PvIO::eSeekForward:
        // Comparing with the bytes that remain avoids an overflow of pos + bytes. With length 100
        // and pos 90, moving 10 gives 100, the end, and is accepted; moving 20 gives the marker
        // 101, which the test below turns into past-end.
        target = bytes > length - (pos < length ? pos : length) ? length + 1 : pos + bytes;
        break;
    case PvIO::eSeekBackward:
        // Going back too far stops at 0 and does not set m_pastEnd.
        target = bytes > pos ? 0 : pos - bytes;
        break;
    case PvIO::eSeekEnd:
        target = bytes > length ? 0 : length - bytes;
        break;
    }
    if (target > length) {
        // Past the end: the stream stands at its end and says so.
        m_pastEnd = true;
        target = length;
    }
    (void)m_pBuf->seek(target, PvIO::eSeekBegin);
}

void PvDwgStreamR12::readBytes(void *buf, std::uint32_t count)
{
    if (!m_pBuf || !buf || count == 0)
        return;
    // A block is delivered whole or not at all: on a short read buf stays untouched and the rest
    // of the data is skipped.
    if (bytesLeft() < count) {
        m_pastEnd = true;
        (void)m_pBuf->seek(m_pBuf->length(), PvIO::eSeekBegin);
        return;
    }
    m_pBuf->readBytes(buf, count);
}

void PvDwgStreamR12::writeBytes(const void *buf, std::uint32_t count)
{
    if (!m_pBuf || !buf || count == 0)
        return;
    m_pBuf->writeBytes(buf, count);
}

PvR12DwgFiler::PvR12DwgFiler() = default;

PvR12DwgFiler::~PvR12DwgFiler() = default;

void PvR12DwgFiler::open(PvStreamBuf *buffer, PvDwgR12FileLoader *controller)
{
    if (!buffer || !controller)
        return;
    m_pLoader = controller;
    (void)setController(controller);
    if (controller->database())
        (void)setDatabase(controller->database());
    m_pR12Stream = std::make_unique<PvDwgStreamR12>(buffer);
    // The stream works on the buffer's own position, which it starts at.
}

int PvR12DwgFiler::filerType() const
{
    return KtDb::kFileFiler;
}

KtDbFilerController *PvR12DwgFiler::controller() const
{
    return m_pLoader;
}

long long PvR12DwgFiler::tell() const
{
    return m_pR12Stream ? static_cast<long long>(m_pR12Stream->tell()) : 0;
}

Tavo::ErrorStatus PvR12DwgFiler::seek(int offset, int method)
{
    if (!m_pR12Stream)
        return Tavo::eOk;
    const std::uint64_t magnitude = offset < 0 ? static_cast<std::uint64_t>(-(long long)offset)
                                               : static_cast<std::uint64_t>(offset);
    switch (method) {
    case 0:
        m_pR12Stream->seekByte(magnitude, PvIO::eSeekBegin);
        break;
    case 1:
        m_pR12Stream->seekByte(magnitude, offset < 0 ? PvIO::eSeekBackward : PvIO::eSeekForward);
        break;
    case 2:
        m_pR12Stream->seekByte(magnitude, PvIO::eSeekEnd);
        break;
    default:
        m_pR12Stream->seekByte(magnitude, PvIO::eSeekBackward);
        break;
    }
    return Tavo::eOk;
}

std::uint64_t PvR12DwgFiler::bytesLeft() const
{
    return m_pR12Stream ? m_pR12Stream->bytesLeft() : 0;
}

bool PvR12DwgFiler::pastEnd() const
{
    return m_pR12Stream && m_pR12Stream->pastEnd();
}

bool PvR12DwgFiler::getBytes(void *bytes, unsigned int count)
{
    // A zero count yields false as well, so false alone does not mean the end was passed;
    // pastEnd() tells that.
    if (!m_pR12Stream || count == 0)
        return false;
    if (m_pR12Stream->bytesLeft() < count) {
        // This call copies nothing; it sets the past-end flag and moves to the end. After a 4-byte
        // read with 3 bytes left, a 1-byte read fails too and does not pick up the leftovers.
        m_pR12Stream->readBytes(bytes, count);
        // A read the file cannot serve: the data is damaged, and nothing further is trusted.
        if (m_throwPastEnd)
            throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
        return false;
    }
    m_pR12Stream->readBytes(bytes, count);
    return true;
}

void PvR12DwgFiler::putBytes(const void *bytes, unsigned int count)
{
    if (m_pR12Stream)
        m_pR12Stream->writeBytes(bytes, count);
}

KtString pvR12DwgText(const KtDbDatabase *database, const char *bytes, std::size_t count)
{
    code_page_id page = CPID_UNDEFINED;
    if (const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database))
        page = imp->drawingCodePage();
    // The extra zeroed element terminates the text. codePageText is given no capacity, so it must
    // not write more than count characters.
    std::vector<wchar_t> wide(count + 1, L'\0');
    (void)PvDwgStreamFiler::codePageText(page, bytes, count, wide.data());
    return KtString(wide.data());
}

Tavo::ErrorStatus PvR12DwgFiler::readString(KtString &text)
{
    // If the count cannot be read it stays 0, which gives an empty text and eOk unless getBytes
    // throws. A signed 16-bit length also limits the allocation below to 32768 bytes.
    short length = 0;
    (void)readInt16(&length);
    if (length < 0)
        return Tavo::eDwgObjectImproperlyRead;
    std::vector<char> bytes(static_cast<std::size_t>(length) + 1, '\0');
    if (length > 0)
        (void)readBytes(bytes.data(), static_cast<unsigned int>(length));
    text = pvR12DwgText(m_pLoader ? m_pLoader->database() : database(), bytes.data(),
                        static_cast<std::size_t>(length));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvR12DwgFiler::readString(wchar_t **text)
{
    KtString read;
    // The text is read even when no target is given, so the position still moves past it.
    const Tavo::ErrorStatus es = readString(read);
    if (es != Tavo::eOk || !text)
        return es;
    const wchar_t *wide = read.kwszPtr();
    const std::size_t n = wide ? std::wcslen(wide) : 0;
    // The old string is released with delete[], so *text must be null or come from new[]; the
    // caller owns the new copy.
    delete[] * text;
    auto *copy = new wchar_t[n + 1];
    if (n)
        std::memcpy(copy, wide, n * sizeof(wchar_t));
    copy[n] = L'\0';
    *text = copy;
    return Tavo::eOk;
}
