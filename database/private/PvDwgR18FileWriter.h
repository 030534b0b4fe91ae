#pragma once

// Not public: The writer of 2004 files.

#include "PvDwgFileWriter.h"
#include "PvDwgR18FileController.h"

/// The writer of 2004 files: the R13 to 2000 section writers, each into a section of the paged
/// container, whose pages then go to the file; the section map, the page map and the scrambled
/// file header close the file.
class PVDATABASE_EXPORT PvDwgR18FileWriter : public PvDwgFileWriter, public PvDwgR18FileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgR18FileWriter)

    PvDwgR18FileWriter();
    ~PvDwgR18FileWriter() override;

    /// The whole 2004, 2010 or 2013 file (versions 25, 29 and 31, which share this container and
    /// these steps); statuses as the base writer's. Any other version is the base writer's.
    Tavo::ErrorStatus writeDatabase(KtDbDatabase *database = nullptr) override;

    /// The record of "AcDb:AppInfo" into the current stream.
    virtual void writeAppInfo();
    /// Three 32-bit zeros into the current stream.
    virtual void writeRevHistory();
    /// Nothing in this generation.
    virtual void writeAcDsPrototype();
    /// False in this generation.
    virtual bool hasDsRecords();

    /// Ends a section: its full pages are in the file already; the last one follows unless all
    /// it holds is zero.
    void flushSection(PvDwgR18FileSection *section);
    /// One system page of the given type holding data; answers its file offset.
    std::uint64_t writeSysSection(std::uint32_t type, const PvBinaryData &data);
    void writeSectionsMap();
    void writePagesMap();
    /// The header copy at the end and the plain file header with the block at 0; the security
    /// flags are 0 for a drawing written without a password.
    void writeR18FileHeader(std::uint32_t securityFlags = 0);

private:
    PvDwgR18FileSection *createSection(PvSectionMap::SectionType type, const char *name,
                                       std::uint32_t pageSize, std::uint32_t compression,
                                       std::uint32_t encryption);
    // Makes section current (through a CRC stream when crc is set).
    void useSection(PvDwgR18FileSection *section, bool crc);
    // Aligns the raw stream to 32 with sequence bytes.
    void alignRaw();

    std::uint32_t m_summaryOffset = 0;
    std::uint32_t m_vbaOffset = 0;
    std::uint32_t m_appInfoOffset = 0;
    std::uint64_t m_sectionMapOffset = 0;
    // The project bytes of "AcDb:VBAProject", taken from the database as the sections are made.
    PvVector<unsigned char> m_vbaProject;
};
