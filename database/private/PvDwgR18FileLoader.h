#pragma once

// Not public: The loader of 2004 files.

#include "PvDwgFileLoader.h"
#include "PvDwgR18FileController.h"

/// The loader of 2004 files: the R13 to 2000 section readers over the sections of the paged
/// container. A damaged container throws PvErrorStatus(eDwgNeedsRecovery) out of the load.
class PVDATABASE_EXPORT PvDwgR18FileLoader : public PvDwgFileLoader, public PvDwgR18FileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgR18FileLoader)

    PvDwgR18FileLoader();
    ~PvDwgR18FileLoader() override;

    /// Reads the object at a location within "AcDb:AcDbObjects"; null when it cannot be read.
    KtDbObject *loadObject(std::uint64_t location) override;
    /// A new database holding only the header variables of the file, or null.
    KtDbDatabase *loadDbHeader(KtDbHostApplicationServices *services) override;
    /// The container, the object map, the auxiliary header, the classes, the header variables,
    /// the template, the preview and the summary information.
    Tavo::ErrorStatus loadFileHeader() override;

    /// The plain file header, the scrambled block, the page map and the section map.
    void loadR18Metadata();
    /// The data-storage records of the current section into the database (nothing without a
    /// database); eDwgNeedsRecovery for a damaged section, whose records read before the damage
    /// stay.
    Tavo::ErrorStatus loadDsPrototype();

private:
    // Makes a section current, answers it loaded (null when absent or empty).
    PvDwgR18FileSection *useSection(PvSectionMap::SectionType type);

protected:
    /// The objects section, kept for the objects read on demand.
    PvDwgR18FileSection *m_pObjects = nullptr;
};
