// The two rule sets of symbol names and their checking and repairing scan.

#include "KtDbSymbolNameRules.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvCharType.h"

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <vector>
#include <wctype.h>

namespace {

locale_t rulesUnicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

// Characters that the classes do not call letters but that names of Japanese drawings use as
// such (iteration and sound marks, the prolonged sound marks).
bool isSupplementaryLetter(wchar_t c)
{
    return c == 0x3005 || (c >= 0x309B && c <= 0x309E) || (c >= 0x30FC && c <= 0x30FE)
           || c == 0xFF70 || c == 0xFF9E || c == 0xFF9F;
}

bool hostCodePageIs932()
{
    // The much-less-than and much-greater-than signs are letters of the Japanese code page.
    // Without host services the system's own code page decides.
    const KtDbHostApplicationServices *services = s_pServices;
    const code_page_id codePage =
            services ? services->systemCodePage() : _getDefaultSystemCodePage();
    return static_cast<int>(codePage) == CPID_ANSI_932;
}

} // namespace

void KtDbSymbolFixInfo::appendValidString(const wchar_t *text, int count)
{
    if (text && count > 0)
        m_fixed.append(text, static_cast<std::size_t>(count));
}

void KtDbSymbolFixInfo::fixInvalidString()
{
    m_fixed.push_back(L'_');
    ++m_replaced;
}

KtDbSymbolValidateRules::KtDbSymbolValidateRules(bool) {}

KtDbSymbolValidateRules::~KtDbSymbolValidateRules() = default;

unsigned short KtDbSymbolValidateRules::characterClass(wchar_t character)
{
    const auto c = static_cast<wint_t>(character);
    const locale_t l = rulesUnicodeLocale();
    unsigned short word = 0;
    if (l) {
        if (iswalpha_l(c, l))
            word |= kPvCtAlpha;
        if (iswupper_l(c, l))
            word |= kPvCtUpper;
        if (iswlower_l(c, l))
            word |= kPvCtLower;
        if (iswdigit_l(c, l))
            word |= kPvCtDigit;
        if (iswspace_l(c, l))
            word |= kPvCtSpace;
        if (iswcntrl_l(c, l))
            word |= kPvCtControl;
        return word;
    }
    // Without the Unicode locale only ASCII is classified.
    if (c < 128) {
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))
            word |= kPvCtAlpha;
        if (c >= L'0' && c <= L'9')
            word |= kPvCtDigit;
        if (c == L' ' || (c >= 9 && c <= 13))
            word |= kPvCtSpace;
        if (c < 32 || c == 127)
            word |= kPvCtControl;
    }
    return word;
}

Tavo::ErrorStatus KtDbSymbolValidateRules::auditSymbolName(const wchar_t *name, int *position)
{
    if (position)
        *position = 0;
    if (!name || !*name)
        return Tavo::eInvalidInput;
    const int count = static_cast<int>(std::wcslen(name));
    std::vector<unsigned short> classes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        classes[static_cast<std::size_t>(i)] = characterClass(name[i]);
    return fixCharacterType(name, classes.data(), count, position);
}

bool KtDbSymbolValidateRules::recordFixedInfo(bool &, bool valid, const wchar_t *character,
                                              int count)
{
    if (!m_pFixInfo)
        return valid;
    if (valid)
        m_pFixInfo->appendValidString(character, count);
    else
        m_pFixInfo->fixInvalidString();
    return true;
}

Tavo::ErrorStatus KtDbSymbolValidateRules::fixCharacterType(const wchar_t *name,
                                                            unsigned short *classes, int count,
                                                            int *position)
{
    bool seenNonSpace = false;
    const bool is932 = hostCodePageIs932();
    for (int i = 0; i < count; ++i) {
        const wchar_t c = name[i];
        unsigned short k = classes[i];
        bool acceptable = true;
        if (k & kPvCtAlpha) {
            acceptable = c < 0x2000 || c > 0x2FFF || (is932 && (c == 0x226A || c == 0x226B));
        } else if (isSupplementaryLetter(c)) {
            k |= kPvCtAlpha;
        }
        bool valid = false;
        if (acceptable && auditCharacter(c, k)) {
            valid = true;
            if (c == L' ') {
                if (!seenNonSpace)
                    valid = false;
            } else {
                seenNonSpace = true;
            }
            if (c == L'|' && (!m_allowVerticalBar || i == 0 || i == count - 1))
                valid = false;
        }
        if (!recordFixedInfo(seenNonSpace, valid, name + i, 1)) {
            if (position)
                *position = i + 1;
            return Tavo::eInvalidInput;
        }
    }
    if (position)
        *position = count;
    return Tavo::eOk;
}

KtDbValidateShortSymbolRules::KtDbValidateShortSymbolRules(bool allowVerticalBar)
    : KtDbSymbolValidateRules(allowVerticalBar)
{}

bool KtDbValidateShortSymbolRules::auditCharacter(wchar_t character, unsigned short charClass) const
{
    if (charClass & kPvCtControl)
        return false;
    if (charClass & (kPvCtDigit | kPvCtAlpha))
        return true;
    return isSpecialChar(character);
}

bool KtDbValidateShortSymbolRules::auditType(unsigned short charClass) const
{
    if (charClass & kPvCtControl)
        return false;
    return (charClass & (kPvCtDigit | kPvCtAlpha)) != 0;
}

bool KtDbValidateShortSymbolRules::isSpecialChar(wchar_t character) const
{
    return character != 0 && std::wcschr(L"$-_|()", character) != nullptr;
}

KtDbValidateExtentSymbolRules::KtDbValidateExtentSymbolRules(bool allowVerticalBar)
    : KtDbSymbolValidateRules(allowVerticalBar)
{}

bool KtDbValidateExtentSymbolRules::auditCharacter(wchar_t character,
                                                   unsigned short charClass) const
{
    if (charClass & kPvCtControl)
        return false;
    return !isSpecialChar(character);
}

bool KtDbValidateExtentSymbolRules::auditType(unsigned short charClass) const
{
    return (charClass & kPvCtControl) == 0;
}

bool KtDbValidateExtentSymbolRules::isSpecialChar(wchar_t character) const
{
    return character != 0 && std::wcschr(L"*\\;><?\"/:,=`", character) != nullptr;
}
