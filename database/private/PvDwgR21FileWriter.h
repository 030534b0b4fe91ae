#pragma once

// Not public: The writer of 2007 files.

#include "PvDwgFileWriter.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgR21FileController.h"
#include "PvDwgR21FileSection.h"
#include "PvFlatMemBuf.h"
#include "PvSectionMap.h"

#include <cstdint>
#include <vector>

class PvDbAppInfo;

/// The writer of 2007 files: the R13 to 2000 section writers, each into a section of the paged
/// container whose pages then go to the file; the section map, the page map and the header page
/// close the file. Object records keep their texts in a string stream of their own
/// (PvDwgR21FSplitStreamFiler).
class PVDATABASE_EXPORT PvDwgR21FileWriter : public PvDwgFileWriter, public PvDwgR21FileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgR21FileWriter)

    /// The most code units a section text holds, its terminator included.
    static constexpr std::uint32_t kMaxTextUnits = 0xFFFF;

    PvDwgR21FileWriter();
    ~PvDwgR21FileWriter() override;

    /// A 16-bit count of UTF-16 units with the terminator, then the units. A longer text keeps
    /// its first 65,534 units and sets textStatus() to eStringTooLong.
    void writeString(const char *text) override;
    /// A 32-bit count of bytes (two a unit, no terminator), then the units.
    void writeString32(const char *text) override;
    using PvDwgFileController::writeString;
    using PvDwgFileController::writeString32;
    void writeWideString(const wchar_t *text);
    /// A text with the 16-bit count of units or the 32-bit count of bytes.
    void writeSectionText(const wchar_t *text, bool counted16);

    /// The whole 2007 file; statuses as the base writer's, eSecErrorCipherNotSupported when a
    /// password is set and no cipher can be made. Other versions are written by the base.
    Tavo::ErrorStatus writeDatabase(KtDbDatabase *database = nullptr) override;
    /// The object filer over the data, handle and string buffers; without separateHandles the
    /// data size is reserved at once (the header and the classes).
    void openBitStream(bool separateHandles) override;
    void closeBitStream() override;
    PvDwgFSplitStreamFiler *bitStream() override;

    /// eStringTooLong once a section text was cut, else eOk.
    Tavo::ErrorStatus textStatus() const { return m_textStatus; }

    /// Makes the sections of the file in their order; the security section first when the
    /// drawing is protected.
    void createSectionsMap();
    /// The section of that type, or null when the drawing has none.
    PvDwgR21FileSection *section(PvSectionMap::SectionType type);

private:
    struct WriterSection
    {
        PvSectionMap::SectionType type = PvSectionMap::kUnknown;
        PvDwgR21FileSection *stream = nullptr; // owned by the section map
    };

    WriterSection *makeSection(PvSectionMap::SectionType type, const wchar_t *name,
                               std::uint64_t hash, std::uint64_t pageSize, std::uint64_t encryption,
                               std::uint64_t encoding, bool compress);
    WriterSection *find(PvSectionMap::SectionType type);
    // Makes the section the writer's stream (through a CRC stream when crc is set).
    void openSection(WriterSection *section, bool crc);
    // Cuts the section's bytes into pages that go to the file.
    void closeSection(WriterSection *section);
    void writeVbaProject();
    void writeAppInfo();
    void writeAppInfoHistory();
    // The application record after its class version, as both application sections hold it.
    void writeAppInfoFields(const PvDbAppInfo &info);
    void writeRevHistory();
    void writeSectionsMap();
    void writePagesMap();
    void writeMetadata();

    PvDwgR21FSplitStreamFiler m_r21Filer;
    PvFlatMemBuf m_strings;
    std::vector<unsigned char> m_vbaBytes;
    std::vector<WriterSection> m_writerSections;
    Tavo::ErrorStatus m_textStatus = Tavo::eOk;
    std::uint32_t m_summaryOffset = 0;
    std::uint32_t m_vbaOffset = 0;
    std::uint32_t m_appInfoOffset = 0;
    std::uint32_t m_previewOffset = 0;
};
