// The product's identity: names, version, edition, language and help file.
#pragma once

#include "PvUInfoExport.h"

#include "MorvaLanguage.h"

/// What the rest of the system asks of the product. The slot order is part of the interface.
class PVUINFO_EXPORT IMorvaProduct
{
public:
    virtual const wchar_t *productName() const = 0;
    virtual const wchar_t *programName() const = 0;
    virtual const wchar_t *companyName() const = 0;
    virtual const wchar_t *version() const = 0;
    virtual const wchar_t *helpFile() = 0;
    virtual const MorvaLanguage *language() = 0;
    virtual int specialize() const = 0;
    virtual int edition() const = 0;
    virtual int releaseMajorVer() const = 0;
    virtual int releaseMinorVer() const = 0;
    virtual int buildVer() const = 0;

protected:
    ~IMorvaProduct() = default; // the one product object is never deleted through the interface
};

/// The product of this build: "MORVA Viewer", version "2017", language "en-US".
class PVUINFO_EXPORT MorvaProduct : public IMorvaProduct
{
public:
    MorvaProduct();
    ~MorvaProduct();
    MorvaProduct(const MorvaProduct &) = delete;
    MorvaProduct &operator=(const MorvaProduct &) = delete;

    const wchar_t *productName() const override;
    const wchar_t *programName() const override;
    const wchar_t *companyName() const override;
    const wchar_t *version() const override;
    /// The help file's path once the language exists, else "TAVO.chm".
    const wchar_t *helpFile() override;
    /// Created on the first call and kept.
    const MorvaLanguage *language() override;

    int specialize() const override { return m_specialization; }

    int edition() const override { return m_edition; }

    int releaseMajorVer() const override { return 27; }

    int releaseMinorVer() const override { return 1; }

    int buildVer() const override { return 1; }

    /// Replace the name when it is not empty, fits in 1023 bytes (4 per character, terminator
    /// included) and differs from the current one; true when replaced.
    bool setProduceName(const wchar_t *name);
    bool setCompanyName(const wchar_t *name);
    /// The program's folder, the language's short name and "/Help/MORVA.chm"; its length when
    /// it is shorter than `size`, else 0. 0 before the language exists.
    int getHelpFile(wchar_t *buffer, int size);

private:
    MorvaLanguage *m_pLanguage;
    int m_specialization;
    int m_edition;
    wchar_t m_helpFile[512];
};

/// The product object.
PVUINFO_EXPORT IMorvaProduct *tavoGetProduct();
