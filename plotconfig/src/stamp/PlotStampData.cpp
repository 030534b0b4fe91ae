// The plot-stamp settings record.

#include "PlotStampData.h"

#include <cmath>
#include <cwchar>

namespace {

// The two characters are written as universal character names, so the literal does not depend on
// the encoding in which the source is read.
const wchar_t kDefaultFont[] = L"\u5B8B\u4F53";

void listInt(CStdStr<wchar_t> &out, const wchar_t *label, std::int32_t value)
{
    // In a standard wide format %ls takes a wide string while plain %s takes a narrow one, and the
    // cast gives %d exactly the int it expects.
    out.AppendFormat(L"%ls = %d\n", label, static_cast<int>(value));
}

// Non-finite values are spelt out by hand, so their text does not depend on how the C library
// prints them. The sign of a NaN has to come from signbit, because every ordering comparison with
// a NaN is false. Finite values get 17 significant digits, enough to tell any two doubles apart:
// 0.1 is listed as 0.10000000000000001.
void listReal(CStdStr<wchar_t> &out, const wchar_t *label, double value)
{
    if (std::isnan(value))
        out.AppendFormat(L"%ls = %lsnan\n", label, std::signbit(value) ? L"-" : L"");
    else if (std::isinf(value))
        out.AppendFormat(L"%ls = %lsinfinity\n", label, value < 0 ? L"-" : L"");
    else
        out.AppendFormat(L"%ls = %.*g\n", label, 17, value);
}

// The value is appended as it is, not passed through a format, so a percent sign in it has no
// effect. Line breaks in it are not escaped either, so one value can cover several lines.
void listText(CStdStr<wchar_t> &out, const wchar_t *label, const KtString &value)
{
    out += label;
    out += L" = ";
    out += value.kwszPtr();
    out += L'\n';
}

} // namespace

PlotStampData::PlotStampData()
{
    SetDefault();
}

// The members are default-constructed first and then overwritten by the assignment, so a copy is
// only as complete as the list in operator=.
PlotStampData::PlotStampData(const PlotStampData &other)
{
    *this = other;
}

// Copies field by field. A field added to the record has to be added here too, as well as in
// SetDefault and OutPut; otherwise a copy silently keeps its former value.
PlotStampData &PlotStampData::operator=(const PlotStampData &other)
{
    if (this == &other)
        return *this;
    drawing_name = other.drawing_name;
    layout_name = other.layout_name;
    date_time = other.date_time;
    login_name = other.login_name;
    device_name = other.device_name;
    papersize = other.papersize;
    plotscale = other.plotscale;
    strArray = other.strArray;
    str = other.str;
    selection1 = other.selection1;
    selection2 = other.selection2;
    location = other.location;
    orientation = other.orientation;
    upsidedown = other.upsidedown;
    xoffset = other.xoffset;
    yoffset = other.yoffset;
    dimensional_xoffset = other.dimensional_xoffset;
    dimensional_yoffset = other.dimensional_yoffset;
    non_dimensional_xoffset = other.non_dimensional_xoffset;
    non_dimensional_yoffset = other.non_dimensional_yoffset;
    relative_offset = other.relative_offset;
    font = other.font;
    font_height = other.font_height;
    dimensional_font_height = other.dimensional_font_height;
    non_dimensional_font_height = other.non_dimensional_font_height;
    textfontpitch = other.textfontpitch;
    textfontcharset = other.textfontcharset;
    single_line = other.single_line;
    units = other.units;
    create_logfile = other.create_logfile;
    logfile_name = other.logfile_name;
    return *this;
}

// Sets the fields to fixed values whatever they held before, so it serves both the constructor and
// a record that is used again. The strings and the array are emptied explicitly, since earlier
// contents would otherwise survive a reset.
void PlotStampData::SetDefault()
{
    drawing_name = 1;
    layout_name = 0;
    date_time = 1;
    login_name = 0;
    device_name = 1;
    papersize = 0;
    plotscale = 0;
    strArray.removeAll();
    str.setEmpty();
    selection1.setEmpty();
    selection2.setEmpty();
    location = 0;
    orientation = 1;
    upsidedown = 0;
    // Each offset is kept three times. The dimensional value is the plain one times 25.4, so 0.1
    // gives 2.54, and the font height below follows the same rule with 0.2 giving 5.08. Change the
    // two together.
    xoffset = 0.1;
    yoffset = 0.1;
    dimensional_xoffset = 2.54;
    dimensional_yoffset = 2.54;
    non_dimensional_xoffset = 10.0;
    non_dimensional_yoffset = 10.0;
    relative_offset = 0;
    font = kDefaultFont;
    font_height = 0.2;
    dimensional_font_height = 5.08;
    non_dimensional_font_height = 10.0;
    textfontpitch = 0;
    textfontcharset = 0;
    single_line = 0;
    units = 0;
    create_logfile = 1;
    logfile_name = L"plot.log";
}

// Builds one "label = value" line per entry in a fixed order. Two records with equal fields give
// equal text, so whole records can be compared as strings.
CStdStr<wchar_t> PlotStampData::OutPut() const
{
    CStdStr<wchar_t> out;
    listInt(out, L"drawing_name", drawing_name);
    listInt(out, L"layout_name", layout_name);
    listInt(out, L"date_time", date_time);
    listInt(out, L"login_name", login_name);
    listInt(out, L"device_name", device_name);
    listInt(out, L"papersize", papersize);
    listInt(out, L"plotscale", plotscale);
    // Every element gets its own line under the same label. An empty array therefore leaves no
    // line at all, whereas an empty string below still leaves its label.
    for (int i = 0; i < strArray.length(); ++i)
        listText(out, L"strArray", strArray[i]);
    listText(out, L"str", str);
    listText(out, L"selection1", selection1);
    listText(out, L"selection2", selection2);
    listInt(out, L"location", location);
    listInt(out, L"orientation", orientation);
    listInt(out, L"upsidedown", upsidedown);
    listReal(out, L"xoffset", xoffset);
    listReal(out, L"yoffset", yoffset);
    listReal(out, L"dimensional_xoffset", dimensional_xoffset);
    listReal(out, L"dimensional_yoffset", dimensional_yoffset);
    listReal(out, L"non_dimensional_xoffset", non_dimensional_xoffset);
    listReal(out, L"non_dimensional_yoffset", non_dimensional_yoffset);
    listInt(out, L"relative_offset", relative_offset);
    listText(out, L"font", font);
    listReal(out, L"font_height", font_height);
    listReal(out, L"dimensional_font_height", dimensional_font_height);
    listReal(out, L"non_dimensional_font_height", non_dimensional_font_height);
    listInt(out, L"textfontpitch", textfontpitch);
    listInt(out, L"textfontcharset", textfontcharset);
    listInt(out, L"single_line", single_line);
    listInt(out, L"units", units);
    listInt(out, L"create_logfile", create_logfile);
    listText(out, L"logfile_name", logfile_name);
    return out;
}
