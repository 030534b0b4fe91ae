// Drawing code-page ids and their translation to Windows code-page numbers.
#include "PvCodePage.h"

#include "PvCrtShims.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>

const int PvCodePageMapper::arrAnsiTavoCpMapper[CPID_COUNT] = {
        0,     20127, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, // 0-9
        28599, 437,   850,   852,   855,   857,   860,   861,   863,   864,   // 10-19
        865,   869,   932,   10000, 10002, 949,   1361,  866,   1250,  1251,  // 20-29
        1252,  20936, 1253,  1254,  1255,  1256,  1257,  874,   932,   936,   // 30-39
        949,   950,   1361,  0,     1258,  65001,                             // 40-45
};

int PvCodePageMapper::tavoCpToAnsiCp(code_page_id id)
{
    // 3 is what callers have always received for "no specific code page"; ascii is folded into
    // it because 20127 is not a code page the text code handles.
    if (id <= CPID_ASCII || id >= CPID_COUNT)
        return 3;
    const int ansiCp = arrAnsiTavoCpMapper[id];
    return ansiCp == 0 ? 3 : ansiCp;
}

code_page_id PvCodePageMapper::ansiCpToTavoCp(int ansiCp)
{
    // From the top so that the ANSI ids win over the older DOS and Macintosh aliases.
    for (int id = CPID_COUNT - 1; id >= 1; --id) {
        if (arrAnsiTavoCpMapper[id] == ansiCp)
            return static_cast<code_page_id>(id);
    }
    return CPID_UNDEFINED;
}

int PvCodePageMapper::currentSystemAnsiCp()
{
    return static_cast<int>(GetACP());
}

namespace {

struct PvCharsetAnsiCp
{
    const char *charset; // upper case, without "-" and "_"
    int ansiCp;
};

// The character sets of the locales, by the ANSI code page that holds their characters.
const PvCharsetAnsiCp kCharsetAnsiCps[] = {
        {"ISO88592", 1250},    {"CP1250", 1250},      {"WINDOWS1250", 1250}, {"ISO88595", 1251},
        {"KOI8R", 1251},       {"KOI8U", 1251},       {"CP1251", 1251},      {"WINDOWS1251", 1251},
        {"ISO88597", 1253},    {"CP1253", 1253},      {"WINDOWS1253", 1253}, {"ISO88599", 1254},
        {"CP1254", 1254},      {"WINDOWS1254", 1254}, {"ISO88598", 1255},    {"CP1255", 1255},
        {"WINDOWS1255", 1255}, {"ISO88596", 1256},    {"CP1256", 1256},      {"WINDOWS1256", 1256},
        {"ISO885913", 1257},   {"ISO88594", 1257},    {"CP1257", 1257},      {"WINDOWS1257", 1257},
        {"CP1258", 1258},      {"WINDOWS1258", 1258}, {"TIS620", 874},       {"ISO885911", 874},
        {"CP874", 874},        {"EUCJP", 932},        {"SJIS", 932},         {"SHIFTJIS", 932},
        {"CP932", 932},        {"GB2312", 936},       {"GBK", 936},          {"GB18030", 936},
        {"EUCCN", 936},        {"CP936", 936},        {"EUCKR", 949},        {"CP949", 949},
        {"UHC", 949},          {"BIG5", 950},         {"BIG5HKSCS", 950},    {"EUCTW", 950},
        {"CP950", 950},
};

// The character set a locale name carries after its ".", up to its "@"; empty when none.
std::string charsetOfLocaleName(const char *name)
{
    const char *dot = name ? std::strchr(name, '.') : nullptr;
    if (!dot)
        return std::string();
    const char *end = std::strchr(dot + 1, '@');
    return end ? std::string(dot + 1, end) : std::string(dot + 1);
}

} // namespace

int PvCodePageMapper::ansiCpOfCharset(const char *charset)
{
    std::string key;
    for (const char *p = charset; p && *p; ++p) {
        if (*p != '-' && *p != '_')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    for (const PvCharsetAnsiCp &row : kCharsetAnsiCps) {
        if (key == row.charset)
            return row.ansiCp;
    }
    return 1252;
}

int PvCodePageMapper::localeAnsiCp()
{
    // The locale the environment names, as the C library resolves it (a name without a
    // character set takes the locale's own); a locale not installed is read from its name.
    std::string charset;
    if (const locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        const char *set = nl_langinfo_l(CODESET, loc);
        charset = set ? set : "";
        freelocale(loc);
    } else {
        for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char *value = std::getenv(variable);
            if (value && *value) {
                charset = charsetOfLocaleName(value);
                break;
            }
        }
    }
    return ansiCpOfCharset(charset.c_str());
}
