// The section streams of the 2004 container: data pages coded, check-summed, masked and written
// as they fill; read back, checked and expanded when a read first reaches them.
#include "PvDwgR18PagedMemStreamBuf.h"

#include "PvDwgBytes.h"
#include "PvDwgCompressor.h"
#include "PvDwgR18FileController.h"
#include "PvException.h"
#include "PvStreamBuf.h"

#include <algorithm>
#include <cstring>

namespace {

// XORs every word of a 32-byte page header with the mask of the page at file offset at.
void r18pMask(unsigned char *head, std::uint64_t at)
{
    // The mask takes the low 32 bits of the offset, so equal headers at different offsets are
    // stored differently. XOR undoes itself: putPage masks and getPage unmasks with this same
    // call, provided both pass the offset where the header starts.
    const std::uint32_t mask = kPvDwgR18PageMask ^ std::uint32_t(at);
    for (int w = 0; w < 32; w += 4)
        pvDwgPut32(head + w, pvDwgGet32(head + w) ^ mask);
}

} // namespace

PvDwgR18PagedMemStreamBuf::PvDwgR18PagedMemStreamBuf(PvDwgR18FileController *controller)
    : PvDwgPageMemBuf(0x7400), m_pController(controller)
{}

PvDwgR18PagedMemStreamBuf::~PvDwgR18PagedMemStreamBuf() = default;

void PvDwgR18PagedMemStreamBuf::openW()
{
    clearPages();
    m_curPage = m_pages.length();
    if (m_pageSize != 0)
        seekNextPage(true, m_pageSize);
}

int PvDwgR18PagedMemStreamBuf::storedPageCount() const
{
    int count = 0;
    for (int i = 0; i < m_pages.length(); ++i) {
        // Page id 0 marks a page that was never stored; putPage sets the id once the page's bytes
        // are out.
        if (m_pages[i]->pageId() != 0)
            ++count;
    }
    return count;
}

void PvDwgR18PagedMemStreamBuf::pageDamaged()
{
    ++m_damagedPages;
    if (m_pController != nullptr)
        ++m_pController->m_damagedPages;
}

// The order matters: code, sum, encipher, sum again, then build and mask the header, since the
// header that goes out first describes the bytes that follow it.
void PvDwgR18PagedMemStreamBuf::putPage()
{
    Page *page = currentPage();
    PvDwgR18FileController *c = m_pController;
    PvStreamBuf *raw = c != nullptr ? c->rawStream() : nullptr;
    if (page == nullptr || page->data() == nullptr || raw == nullptr || m_pageSize == 0)
        throw PvErrorStatus(Tavo::eFilerError);
    // The page always holds a full page size of data.
    const std::uint64_t written = std::min<std::uint64_t>(page->dataSize(), m_pageSize);
    // The whole page is coded whatever its fill, so the unused tail is cleared to keep stale
    // memory out of the file. With a page size of 0x7400 and 0x7000 bytes written, the last 0x400
    // become zero.
    std::memset(page->data() + written, 0, m_pageSize - written);
    const unsigned char *sequence = c->m_fileHeader.sequence().data();
    const std::uint64_t rest = raw->tell() % 32;
    // Pages start on 32-byte boundaries: at position 100 the remainder is 4, so 28 filler bytes
    // move the header to 128. The offset for the mask is taken only after this.
    if (rest != 0)
        raw->writeBytes(sequence, std::uint32_t(32 - rest));
    const std::uint64_t at = raw->tell();
    // The buffer belongs to the controller and getPage uses it too, so its contents last only
    // until the next page is stored or loaded.
    PvBinaryData &stored = c->m_pageBuffer;
    if (m_compression == 2)
        c->m_pCompressor->compress(page->data(), m_pageSize, stored);
    else
        stored.assign(page->data(), page->data() + m_pageSize);
    const std::uint32_t n = std::uint32_t(stored.size());
    // Taken before enciphering, so that getPage can tell after deciphering whether the plain bytes
    // came back.
    const std::uint32_t dataSum = PvDwgR18FileController::checksum(0, stored);
    std::uint32_t seed = dataSum;
    if (m_encryption == 1) {
        // A section listed as enciphered is never written in clear.
        if (c->cipher() == nullptr)
            throw PvErrorStatus(Tavo::eSecErrorCipherNotSupported);
        const Tavo::ErrorStatus es = c->encryptData(stored.data(), n);
        if (es != Tavo::eOk)
            throw PvErrorStatus(es);
        // The header's seed must come from the bytes as they lie in the file, which lets getPage
        // check the page before it deciphers anything.
        seed = PvDwgR18FileController::checksum(0, stored);
    }
    // For n = 100 this gives 28 and an extent of 160; the outer remainder turns 32 into 0 when n
    // is already a multiple of 32.
    const std::uint32_t padding = (32 - n % 32) % 32;
    PageHeader header;
    header.m_sectionId = m_sectionId;
    header.m_storedSize = n;
    header.m_extent = 32 + n + padding;
    header.m_dataOffset = page->dataOffset();
    header.m_dataChecksum = dataSum;
    unsigned char head[32];
    header.write(head);
    // The header is laid out twice because its sum is taken before the checksum field is filled
    // in. Masking follows, as the sum covers the unmasked bytes.
    header.m_headerChecksum = PvDwgR18FileController::checksum(seed, head, 32);
    header.write(head);
    r18pMask(head, at);
    raw->writeBytes(head, 32);
    if (n != 0)
        raw->writeBytes(stored.data(), n);
    if (m_compression == 2 && padding != 0)
        raw->writeBytes(sequence, padding);
    page->setPageId(c->appendPageEntry(32 + n + padding));
    page->setComprSize(n);
    page->freeData();
    ++m_curPage;
}

void PvDwgR18PagedMemStreamBuf::getPage()
{
    Page *page = currentPage();
    if (page == nullptr || m_pageSize == 0)
        return;
    page->allocData(m_pageSize);
    unsigned char *data = page->data();

    // Whatever fails below, a throw included, leaves the page as zeros. A page filled whole is
    // not cleared first: the expander defines every byte of its output.
    struct ZerosUnlessFilled
    {
        unsigned char *data;
        std::size_t size;
        bool filled = false;

        ~ZerosUnlessFilled()
        {
            if (!filled)
                std::memset(data, 0, size);
        }
    } zeros{data, m_pageSize};

    const std::uint64_t id = page->pageId();
    if (id == 0) {
        page->setReloadable(true);
        return; // not stored: the section's size alone makes it
    }
    PvDwgR18FileController *c = m_pController;
    PvStreamBuf *raw = c != nullptr ? c->rawStream() : nullptr;
    bool good = false;
    // Each failed check breaks out with good still false, which leads to the damage count at the
    // end.
    do {
        if (raw == nullptr || id >= std::uint64_t(c->m_pagesMap.length()))
            break;
        const PvDwgR18PagesMapEntry &entry = c->m_pagesMap[int(id)];
        const std::uint64_t length = raw->length();
        const std::uint64_t at = entry.offset;
        // Testing at > length first keeps the unsigned subtraction from wrapping. With length 1000
        // and at 980 only 20 bytes remain, too few for a header.
        if (entry.id != std::int32_t(id) || at > length || length - at < 32)
            break;
        unsigned char head[32];
        raw->seek(at, PvIO::eSeekBegin);
        raw->readBytes(head, 32);
        r18pMask(head, at);
        PageHeader header;
        // The size bound also limits the resize below to what the file can hold.
        if (!header.read(head) || header.m_sectionId != m_sectionId
            || header.m_storedSize > length - at - 32)
            break;
        const std::uint32_t storedSize = header.m_storedSize;
        // Uncompressed bytes are copied straight into the page, so a larger count would overrun
        // it; the expander is given the page size as its limit instead.
        if (m_compression != 2 && storedSize > m_pageSize)
            break;
        const std::uint32_t headerSum = header.m_headerChecksum;
        const std::uint32_t dataSum = header.m_dataChecksum;
        // The four checksum bytes are zeroed to repeat the sum as putPage took it.
        pvDwgPut32(head + 0x18, 0);
        PvBinaryData &stored = c->m_pageBuffer;
        stored.resize(storedSize);
        if (storedSize != 0)
            raw->readBytes(stored.data(), storedSize);
        c->m_rawWindow.read(raw, 32 + std::uint64_t(storedSize));
        const std::uint32_t fileSum = PvDwgR18FileController::checksum(0, stored);
        if (PvDwgR18FileController::checksum(fileSum, head, 32) != headerSum)
            break;
        if (m_encryption == 1) {
            // Without the cipher the bytes cannot be read.
            if (c->cipher() == nullptr || c->decryptData(stored.data(), storedSize) != Tavo::eOk
                || PvDwgR18FileController::checksum(0, stored) != dataSum)
                break;
        }
        if (m_compression == 2) {
            try {
                c->m_pCompressor->decompress(stored.data(), storedSize, data, m_pageSize);
            } catch (const PvException &) {
                // Leaves the do block with filled still false, so output the expander had begun is
                // wiped.
                break;
            }
            // An uncompressed page with no stored bytes sets no flag and is cleared on leaving,
            // yet still counts as good.
            zeros.filled = true;
        } else if (storedSize != 0) {
            std::memcpy(data, stored.data(), storedSize);
            std::memset(data + storedSize, 0, m_pageSize - storedSize);
            zeros.filled = true;
        }
        good = true;
    } while (false);
    page->setDataSize(m_pageSize);
    // A damaged page keeps its zeros (cleared on leaving), so that it is counted once.
    if (!good)
        pageDamaged();
    else
        page->setReloadable(true);
}
