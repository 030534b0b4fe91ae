#pragma once

// Not public: The writers of 2010 and 2013 files.

#include "PvDwgR18FileWriter.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgR24FSplitStreamFiler.h"
#include "PvFlatMemBuf.h"

/// The writer of 2010 files: the 2004 container and save steps, with the 2007 forms inside.
/// Object records go through the 2010 object filer (type code, texts in a string stream, no
/// data-end field: the record frame carries the handle-stream size instead); the header and
/// classes sections through the 2007 filer with its data-size field; the side sections' texts
/// are UTF-16 with counts.
class PVDATABASE_EXPORT PvDwgR24FileWriter : public PvDwgR18FileWriter
{
public:
    KTRX_DECLARE_CLASS(PvDwgR24FileWriter)

    PvDwgR24FileWriter();
    ~PvDwgR24FileWriter() override;

    using PvDwgFileController::writeString;
    using PvDwgFileController::writeString32;
    /// RS count of UTF-16 units with the terminating zero, then the units and the zero. A text
    /// too long for the count is cut to 65,534 units (count 65,535) and the writer's filer
    /// status becomes eStringTooLong.
    void writeString(const char *text) override;
    /// RL byte count (2 x units, no terminator), then the units.
    void writeString32(const char *text) override;

    /// With forObject the 2010 object filer, else the 2007 filer with its data-size field
    /// reserved at once; either is opened on the data, handle and string buffers and becomes
    /// the current filer.
    void openBitStream(bool forObject) override;
    void closeBitStream() override;
    /// The current filer (the one last opened).
    PvDwgFSplitStreamFiler *bitStream() override;

    /// The application information record in the 2007 layout, on a page of 0x300 bytes.
    void writeAppInfo() override;
    /// Four 32-bit values 0, 0, 1, 0.
    void writeRevHistory() override;

    /// eStringTooLong once a side-section text was cut, else eOk.
    Tavo::ErrorStatus textStatus() const { return m_textStatus; }

protected:
    /// One text as counted UTF-16 units (count includes the terminator when terminated).
    void writeUnits(const char *text, bool counted16);

    PvDwgR21FSplitStreamFiler m_sectionFiler;
    PvDwgR24FSplitStreamFiler m_objectFiler;
    PvDwgFSplitStreamFiler *m_pCurrentFiler = nullptr;
    PvFlatMemBuf m_strings;
    Tavo::ErrorStatus m_textStatus = Tavo::eOk;
};

/// The writer of 2013 files: the 2010 writer with the data-storage section.
class PVDATABASE_EXPORT PvDwgR27FileWriter : public PvDwgR24FileWriter
{
public:
    KTRX_DECLARE_CLASS(PvDwgR27FileWriter)

    PvDwgR27FileWriter();
    ~PvDwgR27FileWriter() override;

    /// "AcDb:AcDsPrototype_1b" from the database's data-storage records (an empty store when it
    /// has none); the database's records are cleared afterwards, the section written or not.
    void writeAcDsPrototype() override;
    /// Whether the database holds data-storage records.
    bool hasDsRecords() override;
};
