// The plot-stamp settings: which fields the stamp shows, where and how it is placed, and the log.
#pragma once

#include "KtArray.h"
#include "KtString.h"
#include "PvPlotConfigExport.h"

#include <cstdint>

#include "CStdStr.h"

/// The ids of the stamp's fields and settings, as the settings file and the stamp composer name
/// them. Ids between these name nothing.
enum PlotStampFieldId {
    kPssDrawingName = 2,
    kPssLayoutName = 3,
    kPssDateTime = 4,
    kPssLoginName = 5,
    kPssDeviceName = 6,
    kPssPaperSize = 7,
    kPssPlotScale = 8,
    kPssStrArray = 12,
    kPssStr = 13,
    kPssSelection1 = 14,
    kPssSelection2 = 17,
    kPssLocation = 22,
    kPssOrientation = 23,
    kPssUpsideDown = 24,
    kPssXOffset = 25,
    kPssYOffset = 26,
    kPssDimensionalXOffset = 27,
    kPssDimensionalYOffset = 28,
    kPssNonDimensionalXOffset = 29,
    kPssNonDimensionalYOffset = 30,
    kPssRelativeOffset = 31,
    kPssFont = 34,
    kPssFontHeight = 35,
    kPssDimensionalFontHeight = 36,
    kPssNonDimensionalFontHeight = 37,
    kPssTextFontPitch = 38,
    kPssTextFontCharset = 39,
    kPssSingleLine = 40,
    kPssUnits = 43,
    kPssCreateLogfile = 46,
    kPssLogfileName = 47,
};

/// One set of plot-stamp settings, a plain value. Flags are 0 or 1 and tested as non-zero; the
/// offsets and the height count in `units` (0 inches, 1 millimetres, other values device dots).
/// The dimensional and non-dimensional values, `textfontpitch` and `textfontcharset` are only
/// carried: read, written, copied and listed.
struct PVPLOTCONFIG_EXPORT PlotStampData
{
    /// The defaults of SetDefault.
    PlotStampData();
    PlotStampData(const PlotStampData &other);
    /// Copies every field; assigning a record to itself changes nothing.
    PlotStampData &operator=(const PlotStampData &other);

    /// Every field to its default, the user-defined list emptied.
    void SetDefault();
    /// One line per field, "name = value": each list element on a line "strArray = ", the
    /// selections as "selection1 = " and "selection2 = ", reals with 17 significant digits.
    CStdStr<wchar_t> OutPut() const;

    std::int32_t drawing_name;
    std::int32_t layout_name;
    std::int32_t date_time;
    std::int32_t login_name;
    std::int32_t device_name;
    std::int32_t papersize;
    std::int32_t plotscale;
    /// The user-defined field texts.
    KtArray<KtString> strArray;
    /// A further user-defined text; the stamp does not show it.
    KtString str;
    /// The two user-defined fields the stamp shows when they are not empty.
    KtString selection1;
    KtString selection2;
    /// Corner: 0 bottom left, 1 top left, 2 top right, 3 bottom right.
    std::int32_t location;
    /// 0 along the side, 1 across.
    std::int32_t orientation;
    std::int32_t upsidedown;
    double xoffset;
    double yoffset;
    double dimensional_xoffset;
    double dimensional_yoffset;
    double non_dimensional_xoffset;
    double non_dimensional_yoffset;
    /// 0: the offsets count from the printable area; 1: from the paper's edge.
    std::int32_t relative_offset;
    /// Empty means "fsimple.shx".
    KtString font;
    double font_height;
    double dimensional_font_height;
    double non_dimensional_font_height;
    std::int32_t textfontpitch;
    std::int32_t textfontcharset;
    /// Never break the stamp into two lines.
    std::int32_t single_line;
    std::int32_t units;
    std::int32_t create_logfile;
    KtString logfile_name;
};
