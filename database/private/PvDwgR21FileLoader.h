#pragma once

// Not public: The loader of 2007 files.

#include "PvDwgFileLoader.h"
#include "PvDwgR21FileController.h"
#include "PvDwgR21FileSection.h"
#include "PvFlatMemBuf.h"

#include <memory>

/// The loader of 2007 files ("AC1021"). The paged container is read through
/// PvDwgR21FileController; the object map, the classes and the header variables are read by the
/// generic section readers from the expanded sections; the objects are read on demand from the
/// paged objects section, whose pages are expanded when first reached. Texts of the classes, the header variables and the
/// objects come from the records' string streams (PvDwgR21FSplitStreamFiler).
class PVDATABASE_EXPORT PvDwgR21FileLoader : public PvDwgFileLoader, public PvDwgR21FileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgR21FileLoader)

    PvDwgR21FileLoader();
    ~PvDwgR21FileLoader() override;

    /// Stores the database and the meter and reads all but the objects.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
    /// The plain file header, the container's maps, the object map, the classes, the header
    /// variables, the template, the preview (when the database keeps it) and the summary
    /// information.
    Tavo::ErrorStatus loadFileHeader() override;
    Tavo::ErrorStatus loadClasses() override;
    Tavo::ErrorStatus loadHeader() override;
    /// A new database holding only the header variables of the file, or null.
    KtDbDatabase *loadDbHeader(KtDbHostApplicationServices *services) override;
    /// Reads the object at an offset of the objects section; null when it cannot be read.
    KtDbObject *loadObject(std::uint64_t location) override;
    using PvDwgFileLoader::loadObject;

    /// The UTF-16 texts of the plain sections (readWideString, readWideString32).
    KtString readString() override;
    KtString readString32() override;
    using PvDwgFileController::readString32;
    /// The password tried first on a protected drawing; null or empty leaves it to the host.
    void setPassword(const wchar_t *password) override;
    /// The first size bytes of the macro project (after the section's 16-byte preamble): data
    /// points to the loader's copy, valid until the next call or the loader's end. Size 0: size
    /// 0, data null, eOk. No such section, or one holding fewer bytes: size 0, data null,
    /// eDwgNeedsRecovery.
    Tavo::ErrorStatus getVbaProjectData(std::uint32_t &size, unsigned char *&data) override;

    /// The security flags of the plain file header.
    std::uint32_t securityFlags() const { return m_securityFlags; }

private:
    /// The plain file header, the header page and the two maps; throws PvErrorStatus.
    void loadContainer();
    /// Expands a section that must be present and not empty into out.
    void requireSection(const wchar_t *name, PvFlatMemBuf &out);
    /// Sentinel, size (and the 2010 extra size) of a section buffer, then its data with the
    /// R21 filer set up on it: the data starts in the filer's buffer.
    std::uint32_t openSectionData(PvFlatMemBuf &section);
    /// The preview through its file offset (a damaged one keeps what was read) and the summary
    /// information section (a damaged one gives nothing).
    void loadPreviewAndSummary();

    PvStreamBuf *m_file = nullptr;
    std::unique_ptr<PvDwgR21FileSection> m_objects;
    PvFlatMemBuf m_work;
    PvFlatMemBuf m_vbaProject;
    std::uint32_t m_securityFlags = 0;
};
