// Conversion of drawing text between 8-bit and wide form, escape forms and big-font code pages.
#pragma once

#include "PvCodePage.h"
#include "PvOsBaseExport.h"
#include "PvVector.h"

#include <map>
#include <string>

/// Reader of the user's big-font list (BIGFONT.INI). The font layer provides the implementation;
/// the mapper calls only these two operations.
class PVOSBASE_EXPORT CReadUserDefBigfontIni
{
public:
    /// Reads the file at path and sets the entry of every font it names; a file that does not
    /// open leaves the map unchanged.
    virtual void ReadBigfontIni(const wchar_t *path, std::map<std::wstring, int> &fontMap) = 0;
    /// True with the full path of the named file in buffer (bufferSize characters with the NUL).
    virtual bool findFile(wchar_t *buffer, int bufferSize, const wchar_t *fileName) = 0;
    // Declared last so that the two operations keep the first two slots.
    virtual ~CReadUserDefBigfontIni();
};

/// The user big-font list: font file name (with ".shx", as written) to its double-byte code-page
/// index. Filled once per process from BIGFONT.INI; entries are never removed.
extern PVOSBASE_EXPORT std::map<std::wstring, int> g_mapCP2Bigfont;
/// Whether BIGFONT.INI has been found and read into g_mapCP2Bigfont.
extern PVOSBASE_EXPORT bool g_bUserBigfontLoaded;

/// Turns drawing text between 8-bit and wide form. Static only; nothing throws.
///
/// Code-page text holds the characters of its code page as bytes (PvCodePageConv.h has the
/// tables) and carries the others as escapes: "\U+XXXX" (a UTF-16 code unit; characters above
/// U+FFFF as a surrogate pair of two escapes) and "\M+nXXXX" (a double-byte code of code page n).
/// Ids without a Windows code page (undefined, ascii, most ISO ids, ANSI_1200) have no table: a
/// byte above 127 is taken as the code point of the same value.
///
/// The whole-text conversions replace the contents of the output vector and end it with a zero
/// element.
class PVOSBASE_EXPORT PvCharMapper
{
public:
    PvCharMapper() = delete;

    /// Decodes UTF-8 (1 to 4 bytes a character). Reads at most length bytes, all bytes up to
    /// the first zero byte when length is 0, and stops early at a zero byte. A byte that starts
    /// no valid sequence is taken as the code point of its value.
    static void utf8ToUnicode(const char *bytes, int length, PvVector<wchar_t> &out);

    /// Encodes up to length characters or the first zero as UTF-8 (characters above U+FFFF as
    /// four bytes). Null text or length 0 leaves out unchanged; values above U+10FFFF are dropped.
    static void unicodeToUtf8(const wchar_t *text, int length, PvVector<char> &out);

    /// Code-page text to wide text, decoding both escape forms; a "\M+" code its code page lacks
    /// stays as the escape. A negative length reads up to the first zero byte.
    static void multiByteToWideChar(code_page_id id, const char *bytes, int length,
                                    PvVector<wchar_t> &out);

    /// For UTF8 (45): bytes that must hold exactly one character; that character, or "?" when
    /// they do not, is appended to out, with no zero element. Every other id converts as the
    /// four-argument form.
    static void multiByteToWideChar(code_page_id id, unsigned long flags, const char *bytes,
                                    int length, PvVector<wchar_t> &out);

    /// Wide text to code-page text: ASCII and the characters of the code page as bytes,
    /// everything else as "\U+" escapes; escapes already in the text are kept. A negative length
    /// reads up to the first zero.
    static void wideCharToMultiByte(code_page_id id, const wchar_t *text, int length,
                                    PvVector<char> &out);

    /// True with the character's code (lead * 256 + trail for two bytes) when the code page has
    /// it; ASCII always, as itself.
    static bool unicodeToCodepage(wchar_t ch, code_page_id id, unsigned short &code,
                                  bool flag = false);
    /// True with the character of a code of the code page (one byte, or lead * 256 + trail);
    /// codes 0-127 always, as themselves.
    static bool codepageToUnicode(unsigned short code, code_page_id id, wchar_t &ch);
    static bool codepageToUnicode(unsigned short code, unsigned long flags, code_page_id id,
                                  wchar_t &ch);
    /// True when the byte starts a two-byte character of the code page.
    static bool isLeadByte(unsigned char byte, code_page_id id);

    /// The code-page id of a GDI character set; 0 for sets without one.
    static code_page_id getCodepageByCharset(int charSet);
    /// The GDI character set of an id; 1 (default) for ids outside ANSI_1250..ANSI_1258.
    static int getCharSetByCodepageId(code_page_id id);

    /// The code-page id that an SHX big font implies, from the built-in list and the user's
    /// BIGFONT.INI (read through reader, which may be null). 0 when nothing is known.
    static code_page_id getCpByBigFont(const wchar_t *fontFile, CReadUserDefBigfontIni *reader);
    /// The double-byte code-page index of the font name as given.
    static int getCpIndexByBigFont(const wchar_t *fontFile, CReadUserDefBigfontIni *reader);
    /// The index that the user big-font list gives the name (any case); loads BIGFONT.INI
    /// through reader on first use.
    static int findCodepageByBigfontInUserDefined(const wchar_t *fontFile,
                                                  CReadUserDefBigfontIni *reader);
    /// Reads a BIGFONT.INI file into g_mapCP2Bigfont.
    static void ReadBigfontIni(const wchar_t *path);
    /// Reads a BIGFONT.INI file into fontMap; false when the file does not open. Shared with the
    /// font layer's reader so that both read the format alike.
    static bool readBigfontIniFile(const wchar_t *path, std::map<std::wstring, int> &fontMap);

    /// Sum of (i + 1) * code unit i, each product wrapped to 32 bits as a signed value. Stored
    /// checksums depend on the exact values. 0.0 for count below 1.
    static double getCheckSumUnicode(const wchar_t *buffer, int count);
    /// The same over the bytes taken as signed 8-bit values.
    static double getCheckSumAnsi(const char *buffer, int count);
};

/// Recogniser of the MIF escape "\M+nXXXX".
class PVOSBASE_EXPORT PvCharConverter
{
public:
    PvCharConverter() = delete;

    /// True when the NUL-terminated bytes begin with a MIF escape; gives its 16-bit code and the
    /// code-page id that its digit n names.
    static bool parseMIFString(const char *bytes, unsigned short &code, code_page_id &id);
};
