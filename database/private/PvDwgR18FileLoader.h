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
    /// The header variables of the current stream, texts counted unsigned.
    Tavo::ErrorStatus loadHeader() override;
    /// The classes of the current stream, texts counted unsigned.
    Tavo::ErrorStatus loadClasses() override;
    /// The first size bytes of the project in "AcDb:VBAProject" (after its 16-byte head): data
    /// points to the loader's copy, valid until the next call or the loader's end. Size 0 or no
    /// project section: size 0, data null, eOk. A size the section cannot hold: size 0, data
    /// null, eDwgNeedsRecovery.
    Tavo::ErrorStatus getVbaProjectData(std::uint32_t &size, unsigned char *&data) override;
    /// Hands the caller's password (null for none) to the security before the load.
    void setPassword(const wchar_t *password) override;
    /// The password the security checks when the file is protected.
    virtual void setPassword(const KtString &password);
    /// Reads the application information record from the current stream and keeps nothing;
    /// a text whose count is 0 throws PvErrorStatus(eDwgObjectImproperlyRead), one that runs
    /// past the stream PvErrorStatus(eDwgNeedsRecovery).
    virtual Tavo::ErrorStatus loadAppInfo();
    /// Reads the three words of the revision history from the current stream and passes over
    /// the rest of it.
    virtual Tavo::ErrorStatus loadRevHistory();

    /// The plain file header, the scrambled block, the page map and the section map, and for a
    /// protected file the security section. A protected file whose password is missing or wrong
    /// throws PvErrorStatus(eSecErrorDecryptingData), one without a usable cipher
    /// PvErrorStatus(eSecErrorCipherNotSupported), before any object is read.
    void loadR18Metadata();
    /// The data-storage records of the current section into the database (nothing without a
    /// database); eDwgNeedsRecovery for a damaged section, whose records read before the damage
    /// stay.
    Tavo::ErrorStatus loadDsPrototype();

private:
    // Makes a section current, answers it loaded (null when absent or empty).
    PvDwgR18FileSection *useSection(PvSectionMap::SectionType type);

    // The security section, read when the file header's flags are set.
    void loadSecurity(std::uint32_t securityFlags);

    PvBinaryData m_vbaProject;

protected:
    /// Reads the object at a location within the objects section with filer, the loader's
    /// stream set to that section meanwhile; null when it cannot be read or objects nest too deep.
    KtDbObject *loadObjectWith(PvDwgFSplitStreamFiler &filer, std::uint64_t location);

    /// The objects section, kept for the objects read on demand.
    PvDwgR18FileSection *m_pObjects = nullptr;
};
