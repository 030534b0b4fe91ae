// Drawing code-page ids and their translation to Windows code-page numbers.
#pragma once

#include "PvOsBaseExport.h"

/// The code-page numbering that DWG and DXF files store. The values are part of the file formats
/// and never change; the comments give the name the drawing header uses.
enum code_page_id {
    CPID_UNDEFINED = 0,  // undefined
    CPID_ASCII = 1,      // ascii
    CPID_8859_1 = 2,     // iso8859-1
    CPID_8859_2 = 3,     // iso8859-2
    CPID_8859_3 = 4,     // iso8859-3
    CPID_8859_4 = 5,     // iso8859-4
    CPID_8859_5 = 6,     // iso8859-5
    CPID_8859_6 = 7,     // iso8859-6
    CPID_8859_7 = 8,     // iso8859-7
    CPID_8859_8 = 9,     // iso8859-8
    CPID_8859_9 = 10,    // iso8859-9
    CPID_DOS437 = 11,    // dos437
    CPID_DOS850 = 12,    // dos850
    CPID_DOS852 = 13,    // dos852
    CPID_DOS855 = 14,    // dos855
    CPID_DOS857 = 15,    // dos857
    CPID_DOS860 = 16,    // dos860
    CPID_DOS861 = 17,    // dos861
    CPID_DOS863 = 18,    // dos863
    CPID_DOS864 = 19,    // dos864
    CPID_DOS865 = 20,    // dos865
    CPID_DOS869 = 21,    // dos869
    CPID_DOS932 = 22,    // dos932_m
    CPID_MACINTOSH = 23, // mac_roman
    CPID_BIG5 = 24,      // big5_m
    CPID_KSC5601 = 25,   // ksc5601_m
    CPID_JOHAB = 26,     // johab_m
    CPID_DOS866 = 27,    // dos866
    CPID_ANSI_1250 = 28, // ANSI_1250
    CPID_ANSI_1251 = 29, // ANSI_1251
    CPID_ANSI_1252 = 30, // ANSI_1252
    CPID_GB2312 = 31,    // gb2312_m
    CPID_ANSI_1253 = 32, // ANSI_1253
    CPID_ANSI_1254 = 33, // ANSI_1254
    CPID_ANSI_1255 = 34, // ANSI_1255
    CPID_ANSI_1256 = 35, // ANSI_1256
    CPID_ANSI_1257 = 36, // ANSI_1257
    CPID_ANSI_874 = 37,  // ANSI_874
    CPID_ANSI_932 = 38,  // ANSI_932
    CPID_ANSI_936 = 39,  // ANSI_936
    CPID_ANSI_949 = 40,  // ANSI_949
    CPID_ANSI_950 = 41,  // ANSI_950
    CPID_ANSI_1361 = 42, // ANSI_1361
    CPID_ANSI_1200 = 43, // ANSI_1200
    CPID_ANSI_1258 = 44, // ANSI_1258
    CPID_UTF8 = 45,      // UTF8
    CPID_COUNT = 46
};

/// Translates between drawing code-page ids and Windows code-page numbers. Static only.
class PVOSBASE_EXPORT PvCodePageMapper
{
public:
    PvCodePageMapper() = delete;

    /// The Windows number of the id; 3 for ascii, for ids outside the table and for ids that
    /// have no Windows number (undefined, ANSI_1200).
    static int tavoCpToAnsiCp(code_page_id id);

    /// The id with that Windows number; where several ids share one number the highest id wins
    /// (932 gives ANSI_932, not dos932_m). 0 gives ANSI_1200; an unknown number gives undefined.
    static code_page_id ansiCpToTavoCp(int ansiCp);

    /// The process's ANSI code page as GetACP reports it (0 on this platform).
    static int currentSystemAnsiCp();

    /// The ANSI code page nearest the process's locale (LC_ALL, LC_CTYPE, LANG), which the
    /// 8-bit text of a new drawing takes: the one holding the characters of the locale's
    /// character set, 1252 for UTF-8, for the C locale and for a set no ANSI page holds.
    static int localeAnsiCp();

    /// The ANSI code page holding the characters of a character set named as locales name it
    /// ("ISO-8859-2", "eucJP", "KOI8-R"; case, "-" and "_" do not count); 1252 for UTF-8, for
    /// null and for unknown names.
    static int ansiCpOfCharset(const char *charset);

    /// One Windows code-page number per id, indexed by code_page_id.
    static const int arrAnsiTavoCpMapper[CPID_COUNT];
};
