// Plot-stamp settings files (".pss"): the text of a record and the record of a text.
#pragma once

#include "PvPlotConfigExport.h"

#include <string>

#include "CStdStr.h"

struct PlotStampData;

/// The reader and writer of plot-stamp settings files: 8-bit text of nested, named brace blocks
/// holding lines "key=number" or "key="text" (a text runs to the line end, without a closing
/// quote). Every operation is static.
class PVPLOTCONFIG_EXPORT CPssParse
{
public:
    /// What ReadPssStrFromFile answers when it read the file.
    static constexpr int kReadOk = 5;
    /// The file could not be opened.
    static constexpr int kReadCannotOpen = 2;
    /// The file opened but could not be read to its end.
    static constexpr int kReadFailed = 3;

    /// The kinds of GetFieldType.
    enum FieldType {
        kFlag = 0,
        kChoice = 1,
        kReal = 2,
        kText = 3,
        kListText = 4,
        kNone = 5,
    };

    CPssParse() {}

    ~CPssParse() {}

    /// Replaces `text` by the whole settings file of `data`; true.
    static bool PlotStampDataToPss(const PlotStampData &data, std::string &text);
    /// Empties the record's list, then stores every value of `text` into `data`. False when the
    /// text is not a well-formed settings file or a value does not convert: the values taken
    /// before the failure stay stored, every other field keeps its value. Fields the text does
    /// not name keep theirs too.
    static bool PssToPlotStampData(const std::string &text, PlotStampData &data);
    /// The file's whole content; kReadOk, kReadCannotOpen or kReadFailed (text emptied then).
    static int ReadPssStrFromFile(std::string &text, const CStdStr<wchar_t> &path);
    /// Makes `text` the file's whole content; false when it could not be written whole.
    static bool WritePssStrToFile(const std::string &text, const CStdStr<wchar_t> &path);
    /// Not supported: false, nothing changed.
    static bool ZlibCompress(const unsigned char *source, unsigned long sourceLength,
                             unsigned char *dest, unsigned long &destLength);
    static bool ZlibDeCompress(const unsigned char *source, unsigned long sourceLength,
                               unsigned char *dest, unsigned long &destLength);
    /// The kind (FieldType) of a field id; kNone for ids that name nothing.
    static int GetFieldType(int id);
    /// The short form of a decimal text: leading zeros go, a leading "." gets a "0", and in a
    /// text with a "." trailing zeros and then trailing dots go (2.5000 gives 2.5, 1.0000 gives
    /// 1, a lone 0 gives the empty text).
    static void RealNumStrTrim(std::string &text);
    static void RealNumStrTrim(CStdStr<wchar_t> &text);
};
