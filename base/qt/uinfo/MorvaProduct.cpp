// The product of this build.

#include "MorvaProduct.h"

#include "PvKernel32.h"
#include "PvProfile.h"
#include "PvUInfoText.h"

#include <cwchar>
#include <string>

namespace {

constexpr std::size_t kNameSize = 1024;
wchar_t s_productName[kNameSize];
wchar_t s_companyName[kNameSize];

// The company name comes from the first source that gives a text: the environment variable
// "company", then CompanyName in "MORVA.ini", then the built-in name.
void fillNames()
{
    std::wcscpy(s_productName, pvuinfo::kProductName);
    if (GetEnvironmentVariable(L"company", s_companyName, kNameSize) != 0 && s_companyName[0])
        return;
    GetPrivateProfileString(L"Product", L"CompanyName", L"", s_companyName, kNameSize,
                            L"MORVA.ini");
    if (!s_companyName[0])
        std::wcscpy(s_companyName, L"BElnik");
}

// The names must hold 4 bytes per character and a terminator in 1023 bytes.
bool replaceName(wchar_t *target, const wchar_t *name)
{
    if (!name || !name[0])
        return false;
    const std::size_t length = std::wcslen(name);
    // With 4-byte characters, 254 characters and the terminator take 1020 bytes and pass; 255 take
    // 1024 and are refused. An equal name is refused too, so the setters return true only for a
    // real change.
    if ((length + 1) * sizeof(wchar_t) > 1023 || std::wcscmp(target, name) == 0)
        return false;
    std::wcscpy(target, name);
    return true;
}

MorvaProduct s_product;

} // namespace

MorvaProduct::MorvaProduct() : m_pLanguage(nullptr), m_specialization(0), m_edition(2), m_helpFile()
{
    fillNames();
}

MorvaProduct::~MorvaProduct()
{
    delete m_pLanguage;
}

const wchar_t *MorvaProduct::productName() const
{
    return s_productName;
}

const wchar_t *MorvaProduct::programName() const
{
    return pvuinfo::kProductName;
}

const wchar_t *MorvaProduct::companyName() const
{
    return s_companyName;
}

const wchar_t *MorvaProduct::version() const
{
    return pvuinfo::kVersion;
}

const wchar_t *MorvaProduct::helpFile()
{
    // A path that was built once is kept. While getHelpFile gives 0 the buffer stays empty, so a
    // later call tries again, for example after language() has created the language.
    if (m_helpFile[0])
        return m_helpFile;
    if (getHelpFile(m_helpFile, 511) > 0)
        return m_helpFile;
    return L"TAVO.chm";
}

const MorvaLanguage *MorvaProduct::language()
{
    if (!m_pLanguage) {
        // Index 13 is the fallback when no short name equals kLanguageName. "en-US" matches at i =
        // 2 and ends the search.
        int index = 13;
        for (int i = 0; i < 15; ++i) {
            if (std::wcscmp(MorvaLanguage(i).shortName(), pvuinfo::kLanguageName) == 0) {
                index = i;
                break;
            }
        }
        m_pLanguage = new MorvaLanguage(index);
    }
    return m_pLanguage;
}

bool MorvaProduct::setProduceName(const wchar_t *name)
{
    return replaceName(s_productName, name);
}

bool MorvaProduct::setCompanyName(const wchar_t *name)
{
    return replaceName(s_companyName, name);
}

int MorvaProduct::getHelpFile(wchar_t *buffer, int size)
{
    // The language is not created here, so a call to language() has to come first.
    if (!m_pLanguage || !buffer || size <= 0)
        return 0;
    const std::wstring path =
            pvuinfo::programFolder() + m_pLanguage->shortName() + L"/Help/MORVA.chm";
    // A path of exactly `size` characters is refused as well, because the terminator needs a
    // place.
    if (path.size() >= static_cast<std::size_t>(size))
        return 0;
    std::wmemcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}

IMorvaProduct *tavoGetProduct()
{
    return &s_product;
}
