#pragma once

// Not public: one section of a 2004-generation file as a paged stream. Its pages are coded and
// written to the file as they fill, and read, checked and expanded when a read first reaches them.

#include "PvDatabaseExport.h"
#include "PvDwgPageMemBuf.h"

#include <cstdint>

class PvDwgR18FileController;

/// A section of the 2004 container over the controller's raw stream, page map, coder, cipher and
/// page buffer. A page that fails its checks, or that the page map does not list, reads as zeros
/// and is counted as damaged; a page the section does not list at all reads as zeros.
class PVDATABASE_EXPORT PvDwgR18PagedMemStreamBuf : public PvDwgPageMemBuf
{
public:
    explicit PvDwgR18PagedMemStreamBuf(PvDwgR18FileController *controller = nullptr);
    ~PvDwgR18PagedMemStreamBuf() override;

    /// Codes the current page, writes it at the raw stream's end (aligned to 32 with sequence
    /// bytes), lists it in the page map and lets its data go. Enciphering a section without a
    /// cipher throws PvErrorStatus(eSecErrorCipherNotSupported).
    void putPage() override;
    /// Reads, checks, deciphers and expands the current page.
    void getPage() override;
    /// An empty section ready to be written from offset 0.
    void openW();

    /// The pages stored in the file.
    int storedPageCount() const;

    PvDwgR18FileController *controller() const { return m_pController; }

    void setController(PvDwgR18FileController *controller) { m_pController = controller; }

    /// 1 stored, 2 compressed.
    std::uint32_t m_compression = 2;
    /// 1: the pages are enciphered; 0 and 2 are kept as they stand.
    std::uint32_t m_encryption = 0;
    /// The section-map word written 1.
    std::uint32_t m_word1 = 1;
    std::uint32_t m_sectionId = 0;
    /// Pages of this section that read as zeros for damage.
    int m_damagedPages = 0;

protected:
    // Counts a page that could not be read, here and in the controller.
    void pageDamaged();

    PvDwgR18FileController *m_pController;
};
