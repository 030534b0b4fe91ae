#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "TavoResBuf.h"
#include "TavoSysvarUtility.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

#include "OrelRealText.h"
#include "TgString.h"

namespace {

const unsigned int kSysvarOnTextId = 1016;
const unsigned int kSysvarOffTextId = 1017;
// The prompt shows at most this many characters of a string value, then "...".
const int kSysvarShownChars = 60;
// getStringFromDouble's callers give it this many characters for one coordinate.
const int kSysvarCoordTextSize = 1024;
const double kSysvarDegreesPerRadian = 57.29577951308232;

void sysvarPut(const wchar_t *text, size_t length, wchar_t *buffer, size_t size)
{
    const size_t count = std::min(length, size - 1);
    std::wmemcpy(buffer, text, count);
    buffer[count] = L'\0';
}

void sysvarPut(const TgString &text, wchar_t *buffer)
{
    sysvarPut(text.c_str(), size_t(text.getLength()), buffer, kSysvarValueTextSize);
}

// The coordinate texts of a point, joined by commas; a coordinate without a drawing is empty.
TgString sysvarPointText(const double *coords, int count)
{
    TgString text;
    for (int i = 0; i < count; ++i) {
        wchar_t coord[kSysvarCoordTextSize] = {};
        TavoSysvarUtility::getStringFromDouble(coords[i], coord);
        if (i > 0)
            text += L",";
        text += coord;
    }
    return text;
}

// Degrees rounded up to a whole number; "%d" when the result fits an int.
TgString sysvarAngleText(double radians)
{
    const double degrees = std::ceil(radians * kSysvarDegreesPerRadian);
    TgString text;
    if (degrees >= double(std::numeric_limits<int>::min())
        && degrees <= double(std::numeric_limits<int>::max()))
        text.format(L"%d", int(degrees));
    else
        text.format(L"%.0f", degrees);
    return text;
}

} // namespace

void TavoSysvarUtility::getSprintfValue(const PvSysvarLink *row, const resbuf *value,
                                        wchar_t *buffer)
{
    if (row == nullptr || value == nullptr || buffer == nullptr)
        return;
    TgString text;
    switch (row->type) {
    case RTREAL:
        text.format(L"%f", value->resval.rreal);
        break;
    case RTPOINT:
        text = sysvarPointText(value->resval.rpoint, 2);
        break;
    case RT3DPOINT:
        text = sysvarPointText(value->resval.rpoint, 3);
        break;
    case RTSHORT:
        if (row->flags & kSysvarOnOff) {
            const KtString word = pvGetMorvaResourceString(
                    value->resval.rint != 0 ? kSysvarOnTextId : kSysvarOffTextId);
            text = word.kwszPtr();
        } else {
            text.format(L"%d", int(value->resval.rint));
        }
        break;
    case RTANG:
        text = sysvarAngleText(value->resval.rreal);
        break;
    case RTSTR: {
        const wchar_t *string = value->resval.rstring;
        text = L"\"";
        if (string != nullptr) {
            const size_t length = std::wcslen(string);
            if (length > size_t(kSysvarShownChars)) {
                TgString shown;
                shown.assignCopy(kSysvarShownChars, string);
                text += shown;
                text += L"...";
            } else {
                text += string;
            }
        }
        text += L"\"";
        break;
    }
    case RTLONG:
        text.format(L"%u", unsigned(value->resval.rlong));
        break;
    default:
        return;
    }
    sysvarPut(text, buffer);
}

void TavoSysvarUtility::getStringFromDouble(double value, wchar_t *buffer)
{
    if (buffer == nullptr || s_pServices == nullptr)
        return;
    KtDbDatabase *db = s_pServices->workingDatabase();
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (imp == nullptr)
        return;
    const KtDbHeaderVar &vars = imp->headerVar();
    const int units = vars.lunits();
    const int zeroCode = units >= 1 && units <= 8 ? int(vars.dimzin()) : 0;
    wchar_t text[kOrelRealTextSize];
    if (OrelConvertRealToStringInternal(&vars, value, units, vars.luprec(), text, kOrelValueText,
                                        zeroCode)
        != RTNORM)
        return;
    sysvarPut(text, std::wcslen(text), buffer, kSysvarCoordTextSize);
}

bool TavoSysvarUtility::ConvertStringWithDimzin(double value, int precision, int mode, int zeroCode,
                                                wchar_t *buffer)
{
    return ::ConvertStringWithDimzin(value, precision, mode, zeroCode, buffer);
}
