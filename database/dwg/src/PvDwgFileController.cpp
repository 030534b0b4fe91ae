// The controller base of the DWG loaders and writers, its reading side, and the window over a
// mapped file that a loader reads.
#include "PvDwgFileController.h"

#include "PvDwgFileWindow.h"
#include "PvDwgUtf16.h"
#include "PvException.h"
#include "PvFileStreamBuf.h"
#include "PvFlatMemBuf.h"
#include "PvStreamBuf.h"
#include "PvThumbnailImage.h"

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

// Reads and writes the counted strings, little-endian longs and variable-length offsets of a DWG
// file at the current position of the controller's stream. Counts from the file are compared with
// bytesLeft before memory is taken for them; one that does not fit ends in an error status, thrown
// or returned. The reading controller also owns a scratch buffer, into which loadBitBuffer copies
// a section for a filer to decode. Readers and writers share the one stream position, so calls
// must follow the order of the fields in the file.
KTRX_DEFINE_CLASS(PvDwgFileController, KtDbFilerController, L"PvDwgFileController",
                  L"AcDbFilerController", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(PvDwgInController, PvDwgFileController, L"PvDwgInController",
                  L"PvDwgFileController", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// Does not check the length itself: callers first make sure that four bytes are left. Putting the
// value together by shifts gives the same result on any host: 10 27 00 00 is 0x2710, or 10000.
std::uint32_t dwgCtlRawLong(PvStreamBuf *stream)
{
    unsigned char bytes[4];
    stream->readBytes(bytes, 4);
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8)
           | (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
}

void dwgCtlWriteRawLong(PvStreamBuf *stream, std::uint32_t value)
{
    const unsigned char bytes[4] = {
            static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    stream->writeBytes(bytes, 4);
}

} // namespace

PvDwgFileController::PvDwgFileController() = default;

PvDwgFileController::~PvDwgFileController() = default;

std::uint64_t PvDwgFileController::bytesLeft() const
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return 0;
    const std::uint64_t at = s->tell();
    const std::uint64_t end = s->length();
    // A position past the end gives 0; the plain unsigned difference would wrap to a huge count
    // and let every length check pass.
    return at < end ? end - at : 0;
}

KtString PvDwgFileController::readString()
{
    PvStreamBuf *s = stream();
    if (s == nullptr || bytesLeft() < 2)
        throw PvErrorStatus(Tavo::eDwgObjectImproperlyRead);
    unsigned char raw[2];
    s->readBytes(raw, 2);
    // The count includes the terminator, so an empty string has count 1, and 0 is refused like a
    // negative count. The bytes 03 00 41 42 00 give length 3 and the text "AB".
    const short length = static_cast<short>(raw[0] | (raw[1] << 8));
    if (length <= 0 || std::uint64_t(length) > bytesLeft())
        throw PvErrorStatus(Tavo::eDwgObjectImproperlyRead);
    // The extra zero byte ends the text even when the counted bytes hold no terminator.
    std::vector<char> bytes(std::size_t(length) + 1, '\0');
    s->readBytes(bytes.data(), std::uint32_t(length));
    return KtString(bytes.data());
}

// Takes a count of 16-bit units, not bytes. The doubling below cannot wrap for the callers here,
// which pass at most 65535 or half of a positive 32-bit value.
KtString PvDwgFileController::readUnits(std::uint64_t count)
{
    PvStreamBuf *s = stream();
    if (s == nullptr || count * 2 > bytesLeft())
        throw PvErrorStatus(Tavo::eDwgObjectImproperlyRead);
    std::vector<unsigned char> bytes(std::size_t(count) * 2);
    if (!bytes.empty())
        s->readBytes(bytes.data(), std::uint32_t(bytes.size()));
    const std::wstring wide = pvDwgUtf16Text(bytes.data(), bytes.size(), true);
    return KtString(wide.c_str());
}

KtString PvDwgFileController::readWideString()
{
    PvStreamBuf *s = stream();
    if (s == nullptr || bytesLeft() < 2)
        throw PvErrorStatus(Tavo::eDwgObjectImproperlyRead);
    unsigned char count[2] = {0, 0};
    s->readBytes(count, 2);
    // This count is in units, while the one in readWideString32 is in bytes.
    return readUnits(std::uint64_t(count[0] | (count[1] << 8)));
}

KtString PvDwgFileController::readWideString32()
{
    PvStreamBuf *s = stream();
    if (s == nullptr || bytesLeft() < 4)
        throw PvErrorStatus(Tavo::eDwgObjectImproperlyRead);
    const auto bytes = static_cast<std::int32_t>(dwgCtlRawLong(s));
    if (bytes < 0 || std::uint64_t(bytes) > bytesLeft())
        throw PvErrorStatus(Tavo::eDwgObjectImproperlyRead);
    if (bytes < 2) {
        if (bytes == 1)
            s->seek(1, PvIO::eSeekForward);
        return KtString();
    }
    // An odd count leaves one byte that is no whole unit: 5 bytes are read as 2 units and the last
    // is skipped, so that the stream stands exactly behind the counted bytes for the next field.
    KtString text = readUnits(std::uint64_t(bytes) / 2);
    if (bytes % 2 != 0)
        s->seek(1, PvIO::eSeekForward);
    return text;
}

KtString PvDwgFileController::readString32()
{
    char *text = nullptr;
    if (readString32(&text) != Tavo::eOk)
        throw PvErrorStatus(Tavo::eDwgObjectImproperlyRead);
    KtString result(text != nullptr ? text : "");
    delete[] text;
    return result;
}

// On success the caller owns the array and frees it with delete[]. A length of 0 is a success that
// leaves the pointer null, so null has to be taken as the empty text.
Tavo::ErrorStatus PvDwgFileController::readString32(char **text)
{
    if (text == nullptr)
        return Tavo::eNullPtr;
    *text = nullptr;
    PvStreamBuf *s = stream();
    if (s == nullptr || bytesLeft() < 4)
        return Tavo::eDwgObjectImproperlyRead;
    const std::int32_t length = static_cast<std::int32_t>(dwgCtlRawLong(s));
    if (length < 0 || std::uint64_t(length) > bytesLeft())
        return Tavo::eDwgObjectImproperlyRead;
    if (length == 0)
        return Tavo::eOk;
    char *buffer = new char[std::size_t(length) + 1];
    s->readBytes(buffer, std::uint32_t(length));
    buffer[length] = '\0';
    *text = buffer;
    return Tavo::eOk;
}

// Null is written as an empty string. "AB" becomes 03 00 41 42 00, the form readString takes back.
void PvDwgFileController::writeString(const char *text)
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return;
    std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > 0x7FFE)
        length = 0x7FFE; // the count is a signed 16-bit value that includes the terminator
    // For the longest text kept this is 0x7FFE + 1 = 0x7FFF; one more would be read back as a
    // negative count and refused.
    const unsigned short count = static_cast<unsigned short>(length + 1);
    const unsigned char raw[2] = {static_cast<unsigned char>(count),
                                  static_cast<unsigned char>(count >> 8)};
    s->writeBytes(raw, 2);
    if (length > 0)
        s->writeBytes(text, std::uint32_t(length));
    s->writeByte(0);
}

// Unlike writeString, this counts and writes no terminator: "AB" becomes 02 00 00 00 41 42, and
// readString32 adds the zero itself.
void PvDwgFileController::writeString32(const char *text)
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return;
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    dwgCtlWriteRawLong(s, std::uint32_t(length));
    if (length > 0)
        s->writeBytes(text, std::uint32_t(length));
}

PvDwgInController::PvDwgInController() : m_pScratch(new PvFlatMemBuf)
{
    m_pScratch->reserve(4096);
}

PvDwgInController::~PvDwgInController()
{
    delete m_pScratch;
}

Tavo::ErrorStatus PvDwgInController::openR(PvStreamBuf *s)
{
    return KtDbFilerController::openR(s);
}

// The buffer stays the controller's. The next loadBitBuffer replaces its contents, so a filer
// opened on it must be finished by then.
PvFlatMemBuf *PvDwgInController::getBuffer()
{
    return m_pScratch;
}

// Having no project data is a success here: callers must look at size, not at the status.
Tavo::ErrorStatus PvDwgInController::getVbaProjectData(std::uint32_t &size, unsigned char *&data)
{
    size = 0;
    data = nullptr;
    return Tavo::eOk;
}

void PvDwgInController::requireBytes(std::uint64_t count) const
{
    if (bytesLeft() < count)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
}

// Leaves the stream behind the copied bytes and the scratch buffer at its start, ready for a filer
// to open. The upper limit keeps the size within the 32-bit count that readBytes is given.
void PvDwgInController::loadBitBuffer(long long size)
{
    PvStreamBuf *s = stream();
    if (s == nullptr || size < 0 || std::uint64_t(size) > bytesLeft() || size > 0x7FFFFFFF)
        throw PvErrorStatus(Tavo::eInvalidInput);
    m_pScratch->resize(std::uint64_t(size));
    m_pScratch->rewind();
    if (size > 0)
        s->readBytes(m_pScratch->buffer(), std::uint32_t(size));
}

// Seven bits come from each byte, lowest group first, and a set top bit means that another byte
// follows. 96 01 gives 0x16 + (1 << 7) = 150 and returns 2, the number of bytes taken, which
// callers can subtract from what is left.
int PvDwgInController::readHandleOffset(std::uint64_t &value)
{
    PvStreamBuf *s = stream();
    value = 0;
    // Each byte read takes one of the bytes left.
    std::uint64_t left = bytesLeft();
    // Ten groups are needed for 64 bits: the tenth is shifted by 63, so only its lowest bit
    // counts.
    for (int count = 1; count <= 10; ++count) {
        if (left == 0)
            throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
        --left;
        const unsigned char byte = s->readByte();
        const int shift = 7 * (count - 1);
        if (shift < 64)
            value |= std::uint64_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return count;
    }
    throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
}

// Coded like the handle offset, except that the last byte carries the sign in bit 0x40 and only
// six bits of value. 85 41 gives 5 + (1 << 7) = 133 with the sign set, so the value is -133 and 2
// is returned.
int PvDwgInController::readMapOffset(std::int32_t &value)
{
    PvStreamBuf *s = stream();
    std::uint32_t magnitude = 0;
    for (int count = 1; count <= 6; ++count) {
        requireBytes(1);
        const unsigned char byte = s->readByte();
        const int shift = 7 * (count - 1);
        if ((byte & 0x80) == 0) {
            // A sixth byte would be shifted by 35, which is undefined for a 32-bit value: its
            // value bits are dropped, but its sign still counts.
            if (shift < 32)
                magnitude |= std::uint32_t(byte & 0x3F) << shift;
            value = (byte & 0x40) ? -static_cast<std::int32_t>(magnitude)
                                  : static_cast<std::int32_t>(magnitude);
            return count;
        }
        if (shift < 32)
            magnitude |= std::uint32_t(byte & 0x7F) << shift;
    }
    throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
}

// Fetches the preview's address itself, so it works before any section is loaded. The address
// takes four bytes from 0x0D, hence the least length of 0x11.
Tavo::ErrorStatus PvDwgInController::getPreviewImg(PvThumbnailImage *image)
{
    PvStreamBuf *s = stream();
    if (s == nullptr || s->length() < 0x11)
        return Tavo::eOk;
    s->seek(0x0D, PvIO::eSeekBegin);
    m_sections.previewAddress = dwgCtlRawLong(s);
    return loadPreviewImg(image);
}

// Relies on m_sections.previewAddress being set already, by getPreviewImg or by the loader's
// reading of the file header.
Tavo::ErrorStatus PvDwgInController::loadPreviewImg(PvThumbnailImage *image)
{
    PvStreamBuf *s = stream();
    if (s == nullptr || image == nullptr)
        return Tavo::eOk;
    try {
        const std::uint64_t fileLength = s->length();
        const std::uint64_t start = std::uint64_t(m_sections.previewAddress) + 16;
        // The five bytes are the overall size and the entry count. The sum is made in 64 bits, so
        // an address near the 32-bit limit cannot wrap past this test.
        if (start + 5 > fileLength)
            return Tavo::eOk;
        s->seek(start, PvIO::eSeekBegin);
        (void)dwgCtlRawLong(s); // overall size
        const int count = s->readByte();
        if (count < 1 || count > kPvDwgPreviewMaxEntries)
            return Tavo::eOk;

        struct Part
        {
            int slot;
            std::uint32_t address;
            std::uint32_t size;
        };

        // The check of count above keeps found within this array.
        Part parts[kPvDwgPreviewMaxEntries];
        int found = 0;
        bool seen[PvThumbnailImage::kCount] = {};
        for (int i = 0; i < count; ++i) {
            // One code byte and two longs. If they are missing, the throw ends in the catch below
            // with the image still untouched, since no data is read until the whole table is.
            requireBytes(9);
            const int code = s->readByte();
            int slot = -1;
            switch (code) {
            case kPvDwgPreviewHeader:
                slot = PvThumbnailImage::kHeader;
                break;
            case kPvDwgPreviewBmp:
                slot = PvThumbnailImage::kBitmap;
                break;
            case kPvDwgPreviewWmf:
                slot = PvThumbnailImage::kWmf;
                break;
            case kPvDwgPreviewPng:
                slot = PvThumbnailImage::kPng;
                break;
            default:
                return Tavo::eOk; // an unknown entry: nothing is read
            }
            const std::uint32_t address = dwgCtlRawLong(s);
            const std::uint32_t size = dwgCtlRawLong(s);
            // The first entry of a kind wins. The test comes after both longs are read, so that
            // the next entry starts at its own code byte.
            if (seen[slot])
                continue;
            seen[slot] = true;
            parts[found++] = Part{slot, address, size};
        }
        // The data is fetched in a second pass because each seek to it would lose the place in the
        // table.
        for (int i = 0; i < found; ++i) {
            const Part &part = parts[i];
            if (std::uint64_t(part.address) + part.size > fileLength)
                continue; // an entry past the end of the file is left out
            std::vector<std::uint8_t> &bytes = image->data[part.slot];
            bytes.resize(part.size);
            s->seek(part.address, PvIO::eSeekBegin);
            if (part.size > 0)
                s->readBytes(bytes.data(), part.size);
        }
    } catch (const PvException &) {
        // A damaged preview keeps what was read.
    }
    return Tavo::eOk;
}

void PvDwgFileWindow::release(PvStreamBuf *stream)
{
    m_read = 0;
    // The null test must come first, as typeid on a null pointer's target throws. The exact class
    // is asked for, so a stream of a derived class is left as it is.
    if (stream == nullptr || typeid(*stream) != typeid(PvFileIStreamBuf))
        return;
    auto *file = static_cast<PvFileIStreamBuf *>(stream);
    if (!file->isMapped())
        return;
    // A new mapping holds no page until a read touches it. When the file can no longer be
    // mapped, the stream reads it through the C library from the same position.
    const std::uint64_t at = file->mappedPosition();
    file->init();
    if (file->isMapped())
        file->seekMapped(at);
    else
        (void)file->seek(at, PvIO::eSeekBegin);
}
