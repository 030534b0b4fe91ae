// The names a TrueType font goes by (its English family name, the name the platform's font
// enumeration gives in the user's language, its file and a packed style number), translated
// through the Win32-style font enumeration, font data and font registry. On this platform those
// report no fonts and no registry values, so every lookup here finds nothing.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvFontEnumerator.h"
#include "PvWin32Types.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class KtDbDatabase;

/// Style number bits: 0 to 7 pitch and family, 8 to 15 character set, 24 italic, 25 bold.
enum : std::uint32_t { kTtfStyleItalic = 1u << 24, kTtfStyleBold = 1u << 25 };

/// Requests waiting for resolveLocalNames: by upper-cased font file name, and by style number the
/// global names. Each holds the caller's out pointer, which gets a new array (freed with
/// delete[]) when the name is found.
class PVAPPBASE_EXPORT CGToLInfo
{
public:
    /// Empties the file requests.
    void clear();

    std::multimap<std::wstring, wchar_t **> fileRequests;
    std::map<std::uint32_t, std::vector<std::pair<std::wstring, wchar_t **>>> styleRequests;
};

/// The translator. One shared instance is built when the library loads.
class PVAPPBASE_EXPORT CTTFInfoGetter
{
public:
    CTTFInfoGetter();
    ~CTTFInfoGetter();
    CTTFInfoGetter(const CTTFInfoGetter &) = delete;
    CTTFInfoGetter &operator=(const CTTFInfoGetter &) = delete;

    static CTTFInfoGetter s_theGetter;

    /// Enumerates the TrueType fonts of face (every face for null) in charSet on dc (the
    /// screen's for null); an unchanged filter with fonts held answers their count at once.
    int fillFontsInfo(const wchar_t *face, int charSet, HDC dc);
    /// The enumeration's callback: keeps fonts of the TrueType type (bit 4); always goes on.
    static int enumProc(const tagENUMLOGFONTEXW *font, const void *metric, DWORD fontType,
                        LPARAM getter);

    /// The font file of face (a leading '@' marks the vertical variant and is kept) from the
    /// font registry, in out of size characters; false when the registry or the enumeration
    /// does not know it or it does not fit.
    bool getFontFileName(wchar_t *out, int size, const wchar_t *face, std::uint32_t style, HDC dc);
    static std::uint32_t styleNumByFontParams(int weight, bool italic, int pitchAndFamily,
                                              int charSet);
    /// Weight 700 for a bold style else 400, italic 255 or 0.
    static void fontParamsByStyleNum(int &weight, int &italic, int &pitchAndFamily, int &charSet,
                                     std::uint32_t style);
    /// 1 with the local name of global (English) name in out, else 0.
    int getLocalNameByGlobalName(const wchar_t *global, std::uint32_t style, wchar_t *out,
                                 int size);
    /// 1 with the English name and the style of local name, 2 with its own name and style when
    /// no font has an English name, 0 when no font is known.
    int getGlobalStyleByLocalName(const wchar_t *local, std::uint32_t &style, wchar_t *out,
                                  int size);
    /// face followed by ".ttf": 1, or 0 with out untouched when it does not fit.
    static int makeFontFileName(const wchar_t *face, wchar_t *out, int size);

    /// Queues a request of the font name of file, answered by resolveLocalNames.
    void addNameByFile(const wchar_t *file, wchar_t **out);
    /// Queues a request of the local name of global in style.
    void addGlobalToLocal(std::uint32_t style, const wchar_t *global, wchar_t **out);
    /// True: names getLocalNameByGlobalName does not find at once wait for resolveLocalNames,
    /// and the file requests are emptied. False discards every request.
    void setResolveLocalNames(bool resolveLater);
    /// Answers the queued requests and discards them.
    void resolveLocalNames();

    /// Fills outs[i] (empty ones only) with the face name of the font whose English family name
    /// starts with globals[i]; true when every name was found.
    static bool getLocalNameByStyle(CTTFInfoGetter &getter, std::uint32_t style,
                                    const std::vector<std::wstring> &globals,
                                    std::vector<std::wstring> &outs, HDC dc);

    /// The fonts the last enumeration gave.
    const std::vector<tagENUMLOGFONTEXW> &fonts() const { return m_fonts; }

private:
    std::vector<tagENUMLOGFONTEXW> m_fonts;
    bool m_resolveLater = false;
    CGToLInfo *m_pPending = nullptr;
};

/// The font name the font registry gives file, in out of size characters; false when none.
PVAPPBASE_EXPORT bool getTTFontNameByFile(wchar_t *out, int size, const wchar_t *file);
/// The character set of the system code page; 0 for a code page without one.
PVAPPBASE_EXPORT int GetSystemCharSet();
/// The code page of a character set (GetCodePageFromCharset); 0 for the sets without one.
PVAPPBASE_EXPORT int GetCodePageByCharset(int charSet);
/// The English family names (platform 3, encoding 1, language 1033, name 1) of a font's "name"
/// table of size bytes, in record order. Records past the table's end are not read, and a record
/// whose text lies outside the table gives no name.
PVAPPBASE_EXPORT std::vector<std::wstring> ttfEnglishFamilyNames(const unsigned char *table,
                                                                 std::size_t size);
/// Replaces the extension of path (held in size characters) by ext ("" removes it); the
/// extension starts at the last '.' after the last separator. False, path untouched, when the
/// result does not fit.
PVAPPBASE_EXPORT bool pv_setext(wchar_t *path, std::size_t size, const wchar_t *ext);

/// The values of a text style as a record.
class PVAPPBASE_EXPORT CTextStyleTableInfo
{
public:
    CTextStyleTableInfo();
    virtual ~CTextStyleTableInfo();

    KtDbDatabase *database = nullptr; ///< the host's working database when made
    double height = 0.0;
    double widthFactor = 1.0;
    double obliqueAngle = 0.0;
    std::int16_t flags = 0;
    std::uint8_t generation = 0;
    KtString name;
    KtString fileName;
    KtString bigFontFileName;
    KtString typeface;
    std::uint64_t styleNumber = 0x22; ///< pitch and family 0x22, character set 0
    std::uint8_t charSetByte = 0;
};
