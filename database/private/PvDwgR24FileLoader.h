#pragma once

// Not public: The loader of 2010 and 2013 files.

#include "PvDwgR18FileLoader.h"

/// The loader of 2010 and 2013 files (versions 28 to 31): the 2004 container and load steps;
/// object records in the 2010 form (PvDwgR24FSplitStreamFiler), the header and classes sections
/// with the 2007 filer, and the texts of the side sections as UTF-16 with counts.
class PVDATABASE_EXPORT PvDwgR24FileLoader : public PvDwgR18FileLoader
{
public:
    KTRX_DECLARE_CLASS(PvDwgR24FileLoader)

    PvDwgR24FileLoader();
    ~PvDwgR24FileLoader() override;

    /// Reads the object at a location within "AcDb:AcDbObjects"; null when it cannot be read.
    KtDbObject *loadObject(std::uint64_t location) override;
    using PvDwgFileLoader::loadObject;
    /// A 16-bit count of UTF-16 units, then the units; the text ends at its first zero unit. A
    /// count past the end of the stream throws eDwgObjectImproperlyRead.
    KtString readString() override;
    /// A 32-bit byte count (below 2: the empty text), then count / 2 UTF-16 units. A negative
    /// count or one past the end of the stream throws eDwgObjectImproperlyRead.
    KtString readString32() override;
    using PvDwgFileController::readString32;
    /// The header variables, read with the 2007 filer from the current section.
    Tavo::ErrorStatus loadHeader() override;
    /// The classes, read with the 2007 filer from the current section.
    Tavo::ErrorStatus loadClasses() override;

private:
    /// Sentinel, byte size and the 2010 extra size of the current section, then its data into
    /// the scratch buffer; answers the byte size. Throws eDwgNeedsRecovery when it does not fit.
    std::uint32_t loadSectionData();
};
