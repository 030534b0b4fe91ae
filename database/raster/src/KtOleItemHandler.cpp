// The OLE item handlers: the item header fields and the compound-document bytes.

#include "KtOleItemHandler.h"

#include "PvStreamBuf.h"

namespace {

// Reads and writes an OLE item as a header of fixed fields followed by the bytes of its compound
// document. KtOleItemHandlerBase::load and save carry the header in the same field order and leave
// the bytes to setCompoundDocument and getCompoundDocument, which the two handlers here serve from
// their m_data through shared helpers. Numbers are stored lowest byte first, whatever the
// machine's own order.
void oleItemPutUInt(PvStreamBuf *stream, std::uint32_t value, int size)
{
    // size may be 4 at most, the room in this buffer; 0x0102 with size 2 goes out as 02 01.
    unsigned char bytes[4];
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    stream->writeBytes(bytes, static_cast<std::uint32_t>(size));
}

std::uint32_t oleItemTakeUInt(PvStreamBuf *stream, int size)
{
    // Cleared first, so bytes the stream does not fill in count as zero.
    unsigned char bytes[4] = {};
    stream->readBytes(bytes, static_cast<std::uint32_t>(size));
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return value;
}

/// size bytes of stream into data. A size beyond what the stream has left is refused whole:
/// eInvalidInput, data and stream untouched. When the stream stops part way, data keeps the
/// bytes that came and the stream's exception goes on to the caller.
Tavo::ErrorStatus oleItemTakeData(PvVector<unsigned char> &data, std::uint32_t size,
                                  PvStreamBuf *stream)
{
    if (!stream)
        return Tavo::eNullPtr;
    const std::uint64_t length = stream->length();
    const std::uint64_t at = stream->tell();
    // The position is tested first because length - at is unsigned and would wrap round if the
    // stream stood beyond its end. With length 100 and position 90, a size of 10 passes and 11 is
    // refused.
    if (at > length || size > length - at)
        return Tavo::eInvalidInput;
    data.setLogicalLength(static_cast<int>(size));
    if (size == 0)
        return Tavo::eOk;
    try {
        stream->getBytes(data.begin(), size);
    } catch (...) {
        // The count comes from how far the stream has moved, held between 0 and size so that the
        // vector cannot grow here. Starting at 90 and stopping at 120 with size 50 keeps 30 bytes.
        const std::uint64_t got = stream->tell() > at ? stream->tell() - at : 0;
        data.setLogicalLength(static_cast<int>(got < size ? got : size));
        throw;
    }
    return Tavo::eOk;
}

// Writes the bytes alone; their count has to be in the stream already, as save puts it there.
Tavo::ErrorStatus oleItemPutData(const PvVector<unsigned char> &data, PvStreamBuf *stream)
{
    if (!stream)
        return Tavo::eNullPtr;
    stream->writeBytes(data.asArrayPtr(), static_cast<std::uint32_t>(data.length()));
    return Tavo::eOk;
}

} // namespace

KtOleItemHandler::~KtOleItemHandler() = default;

KtOleItemHandlerBase::~KtOleItemHandlerBase() = default;

void KtOleItemHandlerBase::draw(KtGiCommonDraw *, void *, int, int, int, int) const {}

// The widths 4, 4, 4, 2, 4, 4 and their order must match save, or all later fields shift. The size
// read last tells setCompoundDocument how many bytes follow, and its status becomes the result.
Tavo::ErrorStatus KtOleItemHandlerBase::load(PvStreamBuf *stream)
{
    if (!stream)
        return Tavo::eNullPtr;
    m_oleVersion = oleItemTakeUInt(stream, 4);
    m_itemId = oleItemTakeUInt(stream, 4);
    m_adviseType = static_cast<DvAspect>(oleItemTakeUInt(stream, 4));
    m_monikerAssigned = static_cast<std::int16_t>(oleItemTakeUInt(stream, 2));
    m_drawAspect = static_cast<DvAspect>(oleItemTakeUInt(stream, 4));
    const std::uint32_t size = oleItemTakeUInt(stream, 4);
    return setCompoundDocument(size, stream);
}

Tavo::ErrorStatus KtOleItemHandlerBase::save(PvStreamBuf *stream) const
{
    if (!stream)
        return Tavo::eNullPtr;
    oleItemPutUInt(stream, m_oleVersion, 4);
    oleItemPutUInt(stream, m_itemId, 4);
    oleItemPutUInt(stream, static_cast<std::uint32_t>(m_adviseType), 4);
    // Going through the unsigned type keeps the bits: -1 goes out as FF FF, and load's cast to a
    // signed 16-bit value makes it -1 again.
    oleItemPutUInt(stream, static_cast<std::uint16_t>(m_monikerAssigned), 2);
    oleItemPutUInt(stream, static_cast<std::uint32_t>(m_drawAspect), 4);
    // This must be exactly the number of bytes getCompoundDocument writes next, since load trusts
    // it to find the end of the data.
    oleItemPutUInt(stream, getCompoundDocumentDataSize(), 4);
    return getCompoundDocument(stream);
}

KtOleItemHandlerImp::~KtOleItemHandlerImp() = default;

std::uint32_t KtOleItemHandlerImp::getCompoundDocumentDataSize() const
{
    return static_cast<std::uint32_t>(m_data.length());
}

Tavo::ErrorStatus KtOleItemHandlerImp::getCompoundDocument(PvStreamBuf *stream) const
{
    return oleItemPutData(m_data, stream);
}

// Replaces the bytes held so far. A size the stream cannot supply is refused and the old bytes
// stay.
Tavo::ErrorStatus KtOleItemHandlerImp::setCompoundDocument(std::uint32_t size, PvStreamBuf *stream)
{
    return oleItemTakeData(m_data, size, stream);
}

KtOleItemSimplestHandler::~KtOleItemSimplestHandler() = default;

std::uint32_t KtOleItemSimplestHandler::getCompoundDocumentDataSize() const
{
    return static_cast<std::uint32_t>(m_data.length());
}

Tavo::ErrorStatus KtOleItemSimplestHandler::getCompoundDocument(PvStreamBuf *stream) const
{
    return oleItemPutData(m_data, stream);
}

Tavo::ErrorStatus KtOleItemSimplestHandler::setCompoundDocument(std::uint32_t size,
                                                                PvStreamBuf *stream)
{
    return oleItemTakeData(m_data, size, stream);
}
