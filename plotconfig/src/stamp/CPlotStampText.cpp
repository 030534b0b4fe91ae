// The plot stamp's text, its multiline text on the sheet and the plot log.

#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayoutManager.h"
#include "KtDbMText.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "CPlotStamp.h"
#include "CPssParse.h"

namespace {

// Counts characters, including the closing NUL, so 2048 remain for text.
constexpr int kTextBufferSize = 2049;
// Turns millimetre lengths into inches, which the dots-per-inch values can then scale.
constexpr double kStampMillimetresPerInch = 25.4;

// The fields of the stamp in their fixed order.
const int kStampFieldOrder[] = {kPssDrawingName, kPssLayoutName, kPssDateTime,
                                kPssLoginName,   kPssDeviceName, kPssPaperSize,
                                kPssPlotScale,   kPssSelection1, kPssSelection2};

// A non-null result also proves that s_pServices is set, which layoutNameText relies on when it
// uses the pointer without a further test.
KtDbDatabase *stampWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// A system variable's text through the host's internal services; empty when it cannot be read.
CStdStr<wchar_t> systemVariableText(const wchar_t *name)
{
    TavoInternalServices *services = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!services)
        return CStdStr<wchar_t>();
    // Zeroed so that the checks below see no string if the call fills nothing in.
    resbuf value{};
    const int status = services->ktedGetSystemVar(name, &value);
    CStdStr<wchar_t> text;
    // The string is freed whatever the status, but its text is taken only when the call succeeded.
    if (value.restype == RB_STRING && value.resval.rstring) {
        if (status == RS_NORMAL)
            text = value.resval.rstring;
        std::free(value.resval.rstring);
    }
    return text;
}

// A name set through SetSourceDrawingName takes precedence over the open drawing's folder and
// name. A drive letter is put in upper case, so c:\a.dwg becomes C:\a.dwg.
CStdStr<wchar_t> drawingNameText()
{
    CStdStr<wchar_t> name = CPlotStamp::strSourceDrawingName;
    if (name.empty()) {
        name = systemVariableText(L"DWGPREFIX");
        name += systemVariableText(L"DWGNAME");
    }
    if (name.size() > 1 && name[1] == L':')
        name[0] = static_cast<wchar_t>(std::towupper(name[0]));
    return name;
}

// The record's own layout name comes first; the active layout is asked for only when there is no
// record or its name is empty.
CStdStr<wchar_t> layoutNameText(const PvPlotConfigData *record)
{
    if (!stampWorkingDatabase())
        return CStdStr<wchar_t>();
    if (record && !record->layoutName.empty())
        return record->layoutName;
    KtDbLayoutManager *manager = s_pServices->layoutManager();
    const wchar_t *name = manager ? manager->findActiveLayout(true) : nullptr;
    return CStdStr<wchar_t>(name);
}

CStdStr<wchar_t> loginNameText()
{
    wchar_t name[kTextBufferSize] = {};
    DWORD size = kTextBufferSize;
    if (!GetUserNameW(name, &size))
        return CStdStr<wchar_t>();
    return CStdStr<wchar_t>(name);
}

CStdStr<wchar_t> scaleNumberText(double value)
{
    CStdStr<wchar_t> text;
    (void)text.Format(L"%.4f", value);
    CPssParse::RealNumStrTrim(text);
    return text;
}

// A value taken to the nearest whole number, halves away from zero, within 32 bits.
long long roundedToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are tested before rounding because llround has no defined result for values
    // outside its range. Within them 2.5 gives 3 and -2.5 gives -3.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return std::llround(value);
}

// Where each corner puts the text: which edges, the direction and the attachment, by
// location, orientation and upside-down.
struct StampPlacement
{
    // right and top choose the edges the offsets are measured from, dx and dy form the text
    // direction, and attachment is later cast to KtDbMText::AttachmentPoint.
    bool right;
    bool top;
    double dx, dy;
    int attachment;
};

// Bottom left, across and upright is [0][1][0]: left and bottom edges, direction (1, 0),
// attachment 7. Turning it upside down reverses the direction and changes the attachment to 3,
// while the corner stays the same.
const StampPlacement kStampPlacements[4][2][2] = {
        // bottom left: orientation 0 (along the side), then 1 (across); upright, upside down
        {{{false, false, 0, 1, 1}, {false, false, 0, -1, 9}},
         {{false, false, 1, 0, 7}, {false, false, -1, 0, 3}}},
        // top left
        {{{false, true, 0, 1, 3}, {false, true, 0, -1, 7}},
         {{false, true, 1, 0, 1}, {false, true, -1, 0, 9}}},
        // top right
        {{{true, true, 0, 1, 9}, {true, true, 0, -1, 1}},
         {{true, true, 1, 0, 3}, {true, true, -1, 0, 7}}},
        // bottom right
        {{{true, false, 0, 1, 7}, {true, false, 0, -1, 3}},
         {{true, false, 1, 0, 9}, {true, false, -1, 0, 1}}},
};

} // namespace

// Numbers are not padded, so minute 7 prints as 7 and not 07. tm_year counts from 1900 and tm_mon
// from 0, hence the two additions.
CStdStr<wchar_t> CPlotStamp::dateTimeText(const std::tm &local)
{
    CStdStr<wchar_t> text;
    (void)text.Format(L"%d-%d-%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Without a record the device, paper and scale fields come out empty. Every backslash is doubled
// at the end because multiline text reads a single one as the start of a format code;
// CreateLogFile turns the pairs back.
CStdStr<wchar_t> CPlotStamp::ComputeFieldStr(int id, PvPlotConfigData *record) const
{
    CStdStr<wchar_t> text;
    switch (id) {
    case kPssDrawingName:
        text = drawingNameText();
        break;
    case kPssLayoutName:
        text = layoutNameText(record);
        break;
    case kPssDateTime: {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local))
            text = dateTimeText(local);
        break;
    }
    case kPssLoginName:
        text = loginNameText();
        break;
    case kPssDeviceName:
        if (record)
            text = record->plotConfig;
        break;
    case kPssPaperSize:
        if (record)
            text = record->paperSize;
        break;
    case kPssPlotScale:
        if (record) {
            text = scaleNumberText(record->customScaleNumerator);
            text += L':';
            text += scaleNumberText(record->customScaleDenominator);
        }
        break;
    case kPssSelection1:
        text = m_data.selection1.kwszPtr();
        break;
    case kPssSelection2:
        text = m_data.selection2.kwszPtr();
        break;
    default:
        break;
    }
    (void)text.Replace(L"\\", L"\\\\");
    return text;
}

// Joins the enabled fields with a comma and a space. The two selections have no switch of their
// own and count as enabled when they hold text. An enabled field whose text turns out empty still
// gets its separator, as in "a, , b".
CStdStr<wchar_t> CPlotStamp::GetPlotStampStr(PvPlotConfigData *record) const
{
    CStdStr<wchar_t> text;
    int count = 0;
    bool breakAllowed = m_data.single_line == 0;
    for (const int id : kStampFieldOrder) {
        bool enabled = false;
        switch (id) {
        case kPssDrawingName:
            enabled = m_data.drawing_name != 0;
            break;
        case kPssLayoutName:
            enabled = m_data.layout_name != 0;
            break;
        case kPssDateTime:
            enabled = m_data.date_time != 0;
            break;
        case kPssLoginName:
            enabled = m_data.login_name != 0;
            break;
        case kPssDeviceName:
            enabled = m_data.device_name != 0;
            break;
        case kPssPaperSize:
            enabled = m_data.papersize != 0;
            break;
        case kPssPlotScale:
            enabled = m_data.plotscale != 0;
            break;
        case kPssSelection1:
            enabled = !m_data.selection1.isEmpty();
            break;
        case kPssSelection2:
            enabled = !m_data.selection2.isEmpty();
            break;
        default:
            break;
        }
        if (!enabled)
            continue;
        // The break goes in once, before the fourth enabled field, and only when single_line is 0.
        // Five fields give "a, b, c, " on the first line and "d, e" on the second.
        if (count >= 3 && breakAllowed) {
            text += L'\n';
            breakAllowed = false;
        }
        text += ComputeFieldStr(id, record);
        text += L", ";
        ++count;
    }
    if (text.size() >= 2 && text[text.size() - 2] == L',' && text[text.size() - 1] == L' ')
        text.resize(text.size() - 2);
    return text;
}

// Works out the text's place, height, direction and contents without touching a drawing object.
// Each length is divided by printGeometry[7], which therefore must not be 0.
void CPlotStamp::computeMTextLayout(const double *centre, const PvPlotConfigData &record,
                                    const CStdStr<wchar_t> &text,
                                    PlotStampMTextLayout &layout) const
{
    const double dots = record.printGeometry[7];
    const double dpiX = record.dpiX;
    const double dpiY = record.dpiY;

    // The font name goes through a buffer of 2049 characters.
    CStdStr<wchar_t> font = m_data.font.isEmpty() ? L"fsimple.shx" : m_data.font.kwszPtr();
    if (font.size() >= kTextBufferSize)
        font.resize(kTextBufferSize - 1);

    double height = 0.0, ox = 0.0, oy = 0.0;
    // Units 0 takes lengths as inches and 1 as millimetres. With units 1, a font height of 5.08,
    // dpiY 300 and a divisor of 60, the height is 5.08 / 25.4 * 300 / 60 = 1. Any other unit skips
    // the dpi step and divides by 60 directly.
    if (m_data.units == 0 || m_data.units == 1) {
        const double perUnit = m_data.units == 1 ? kStampMillimetresPerInch : 1.0;
        height = m_data.font_height / perUnit * dpiY / dots;
        ox = dpiX * (m_data.xoffset / perUnit) / dots;
        oy = m_data.yoffset / perUnit * dpiY / dots;
    } else {
        height = m_data.font_height / dots;
        ox = m_data.xoffset / dots;
        oy = m_data.yoffset / dots;
    }

    const int location = m_data.location;
    // Measures the offset from the paper's edge instead of the printable area's edge by taking off
    // the margin on the chosen side. The result may be negative, which moves the text out of the
    // area towards the paper's edge.
    if (m_data.relative_offset == 1 && location >= 0 && location <= 3) {
        const double across = dpiX / dots / kStampMillimetresPerInch;
        const double up = dpiY / dots / kStampMillimetresPerInch;
        const double left = record.leftMarginX * across;
        const double bottom = record.leftMarginY * up;
        // The record holds no right or top margin, so they are what remains: paper 210, left
        // margin 5 and printable width 198 leave 7.
        const double right =
                (record.paperSizeX - record.leftMarginX - record.printableWidth) * across;
        const double top = (record.paperSizeY - record.leftMarginY - record.printableHeight) * up;
        ox -= location <= 1 ? left : right;
        oy -= location == 1 || location == 2 ? top : bottom;
    }

    layout.areaWidth = record.printGeometry[2] / dots;
    layout.areaHeight = record.printGeometry[3] / dots;
    layout.height = height;

    const int orientation = m_data.orientation;
    const int upsideDown = m_data.upsidedown;
    // These numbers come from the settings file as arbitrary integers, so they are checked before
    // they index the table. Anything out of range puts the text at the origin, running along x.
    if (location >= 0 && location <= 3 && (orientation == 0 || orientation == 1)
        && (upsideDown == 0 || upsideDown == 1)) {
        const StampPlacement &place = kStampPlacements[location][orientation][upsideDown];
        const double cx = centre[0], cy = centre[1];
        // With centre 10, width 20 and offset 1, the right edge gives 10 + 10 - 1 = 19 and the
        // left edge 10 - 10 + 1 = 1, so a positive offset moves inwards.
        const double x =
                place.right ? cx + layout.areaWidth / 2 - ox : cx - layout.areaWidth / 2 + ox;
        const double y =
                place.top ? cy + layout.areaHeight / 2 - oy : cy - layout.areaHeight / 2 + oy;
        layout.location = KtGePoint3d(x, y, 0.0);
        layout.direction = KtGeVector3d(place.dx, place.dy, 0.0);
        layout.attachment = place.attachment;
    } else {
        layout.location = KtGePoint3d(0.0, 0.0, 0.0);
        layout.direction = KtGeVector3d(1.0, 0.0, 0.0);
        layout.attachment = KtDbMText::kTopLeft;
    }

    // These codes set width factor 1, colour 7, no slant and the font, whose name ends at the
    // semicolon. They stand before the text so that they apply to all of it.
    layout.contents = L"\\W1;\\C7;\\Q0;\\f";
    layout.contents += font;
    layout.contents += L';';
    layout.contents += text;
}

// Sizes the text box from the side the text runs along. Text shorter than twice that side and
// lower than twice the text height gets a multiple of the side; everything else gets the fallback.
double CPlotStamp::computeMTextWidth(const PlotStampMTextLayout &layout, double width,
                                     double height, const PvPlotConfigData &record) const
{
    const double fallback = 5.0 * record.printGeometry[6];
    double along = 0.0;
    if (m_data.orientation == 1)
        along = layout.areaWidth;
    else if (m_data.orientation == 0)
        along = layout.areaHeight;
    else
        return fallback;
    // Written as a negation so that a NaN in either comparison also leads to the fallback.
    if (!(2.0 * along > width && 2.0 * layout.height > height))
        return fallback;
    // Twice the length may round to 0, which leaves no quotient to take.
    const long long twice = roundedToInt(2.0 * along);
    if (twice == 0)
        return fallback;
    // Whole-number division: side 10 and width 15 give 15 / 20 = 0 and a box of 10, but width 19.6
    // rounds to 20, gives 1 and a box of 20.
    const long long quotient = roundedToInt(width) / twice;
    return along * static_cast<double>(quotient + 1);
}

// Needs a text object, a centre, a working database and a record, the last from the caller or else
// from the context. The wording comes from the context's stamp when there is a context; font,
// offsets and placement come from this object.
bool CPlotStamp::CreatePlotStampMtext(KtDbMText *mtext, const double *centre,
                                      PvPlotConfigContext *context, PvPlotConfigData *record) const
{
    if (!mtext || !centre || !stampWorkingDatabase())
        return false;
    if (!record && context)
        record = context->getPlotConfigData();
    if (!record)
        return false;
    const CPlotStamp *source = context ? context->getPlotStamp() : this;
    const CStdStr<wchar_t> text = source->GetPlotStampStr(record);

    PlotStampMTextLayout layout;
    computeMTextLayout(centre, *record, text, layout);

    (void)mtext->setContents(layout.contents.c_str());
    (void)mtext->setLineSpacingStyle(KtDb::kAtLeast);
    (void)mtext->setLineSpacingFactor(1.0);
    (void)mtext->setLayer(L"0", true, false);
    (void)mtext->setLinetype(L"BYLAYER", true);
    (void)mtext->setColorIndex(1, true);
    (void)mtext->setAttachment(static_cast<KtDbMText::AttachmentPoint>(layout.attachment));
    (void)mtext->setFlowDirection(KtDbMText::kLtoR);
    (void)mtext->setLocation(layout.location);
    (void)mtext->setTextHeight(layout.height);

    // Measured while the text still runs along x, as a new text does.
    double width = 0.0, height = 0.0;
    KtDbExtents extents;
    // Contents and height have to be set before this measurement, and the direction after it, or
    // width and height would not describe the unrotated text. If measuring fails both stay 0, and
    // an area and text height above 0 then give a box of one side length.
    if (mtext->getGeomExtents(extents) == Tavo::eOk) {
        width = extents.maxPoint().x - extents.minPoint().x;
        height = extents.maxPoint().y - extents.minPoint().y;
    }
    (void)mtext->setWidth(computeMTextWidth(layout, width, height, *record));
    (void)mtext->setDirection(layout.direction);
    return true;
}

// An empty result means there is no usable place for the log. The ending is compared with case, so
// "plot" becomes plot.log and "A.LOG" becomes A.LOG.log.
CStdStr<wchar_t> CPlotStamp::logFilePath() const
{
    CStdStr<wchar_t> name = m_data.logfile_name.kwszPtr();
    if (name.size() < 4 || name.Right(4).Compare(L".log") != 0)
        name += L".log";
    // A name with a folder is used as given, provided the folder exists. A name such as C:plot has
    // a colon but no slash, so no folder is found and the result is empty.
    if (name.FindOneOf(L"\\/:") >= 0) {
        const int slash = std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
        const CStdStr<wchar_t> folder = slash > 0 ? name.Left(slash) : CStdStr<wchar_t>();
        if (folder.empty() || _waccess(folder.c_str(), 0) != 0)
            return CStdStr<wchar_t>();
        return name;
    }
    wchar_t documents[MAX_PATH] = {};
    // A bare name goes to the user's documents folder, which TRUE asks the system to create if it
    // is absent.
    if (!SHGetSpecialFolderPath(nullptr, documents, 5, TRUE))
        return CStdStr<wchar_t>();
    CStdStr<wchar_t> path(documents);
    path += L'/';
    path += name;
    return path;
}

// Appends one entry per call and keeps what the log already holds. An entry takes two lines when
// the stamp text contains its own break.
bool CPlotStamp::CreateLogFile(PvPlotConfigData *record) const
{
    const CStdStr<wchar_t> path = logFilePath();
    if (path.empty())
        return false;
    CStdStr<wchar_t> line = GetPlotStampStr(record);
    (void)line.Replace(L"\\\\", L"\\");
    line += L'\n';
    FILE *file = _wfopen(path.c_str(), L"ab");
    if (!file)
        return false;
    const std::string bytes = pvWideToUtf8(line.c_str());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}
