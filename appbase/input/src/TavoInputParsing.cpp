// Typed-value parsing, object-snap override keywords and the transparent procedures of the
// user interaction.

#include "TavoInputParsing.h"

#include "KtDbUcsConversion.h"
#include "KtString.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoMemory.h"
#include "TavoOSnapManager.h"
#include "TavoResBuf.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoTextEditorBuffer.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

double pvAngleToRadian(double degrees)
{
    return degrees * 3.141592653589793 / 180.0;
}

const wchar_t *tavoGetCmdStrPrefixStates(const wchar_t *text, std::uint8_t &states)
{
    states = 0;
    const wchar_t *cursor = text;
    while (cursor && *cursor) {
        const wchar_t c = *cursor;
        if (c == L'_')
            states |= kCmdPrefixUntranslated;
        else if (c == L'\'')
            states |= kCmdPrefixTransparent;
        else if (c == L'.')
            states |= kCmdPrefixBuiltIn;
        else if (c == L'(' || c == L'!')
            states |= kCmdPrefixLisp;
        else
            break;
        ++cursor;
    }
    // A text of prefixes only is answered whole.
    return cursor && *cursor ? cursor : text;
}

namespace {

// The characters of text before its terminator, at most length.
int typedTextLength(const wchar_t *text, int length)
{
    int n = 0;
    while (n < length && text[n] != L'\0')
        ++n;
    return n;
}

bool typedIsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// A variable read through the system-variable table; false when it cannot be read.
bool typedReadVar(const wchar_t *name, resbuf &value)
{
    const PvSysvarLink *row = tavoFindSysvarData(name);
    value = resbuf{};
    if (!row || tavoGetSysvar(row, &value, false) != RTNORM)
        return false;
    if (value.restype == RTSTR) {
        std::free(value.resval.rstring);
        return false;
    }
    return true;
}

double typedRealVar(const wchar_t *name)
{
    resbuf value;
    if (!typedReadVar(name, value))
        return 0.0;
    if (value.restype == RTREAL || value.restype == RTANG)
        return value.resval.rreal;
    if (value.restype == RTSHORT)
        return value.resval.rint;
    return 0.0;
}

// LASTPOINT in the current UCS; the origin when there is nothing to read it from.
void typedLastPoint(double point[3])
{
    point[0] = point[1] = point[2] = 0.0;
    resbuf value;
    if (typedReadVar(L"LASTPOINT", value)
        && (value.restype == RT3DPOINT || value.restype == RTPOINT)) {
        point[0] = value.resval.rpoint[0];
        point[1] = value.resval.rpoint[1];
        point[2] = value.restype == RT3DPOINT ? value.resval.rpoint[2] : 0.0;
    }
}

// The angle of a typed direction in degrees, measured from ANGBASE in the direction of ANGDIR.
double typedDirection(double degrees, double angBase, bool clockwise)
{
    return clockwise ? angBase - pvAngleToRadian(degrees) : angBase + pvAngleToRadian(degrees);
}

// The place after the leading spaces and one sign of the n characters of text; negative tells
// whether the sign was "-".
int typedSkipSpacesAndSign(const wchar_t *text, int n, bool &negative)
{
    int i = 0;
    while (i < n && text[i] == L' ')
        ++i;
    negative = false;
    if (i < n && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    return i;
}

} // namespace

bool TavoUserInteraction::string2Real(const wchar_t *text, int length, double &out)
{
    if (!text || length < 1)
        return false;
    const int n = typedTextLength(text, length);
    bool negative = false;
    int i = typedSkipSpacesAndSign(text, n, negative);
    if (i >= n || !(typedIsDigit(text[i]) || text[i] == L'.'))
        return false;

    double value = 0.0;
    for (; i < n && typedIsDigit(text[i]); ++i) {
        if (value > 1.7976931348623158e307)
            return false;
        value = value * 10.0 + (text[i] - L'0');
    }
    if (i < n) {
        const wchar_t c = text[i++];
        if (c == L'.') {
            double weight = 1.0;
            bool significant = true;
            for (; i < n; ++i) {
                if (!typedIsDigit(text[i]))
                    return false;
                if (significant && weight / 10.0 < 2.2250738585072014e-308)
                    significant = false;
                if (significant) {
                    weight /= 10.0;
                    value += (text[i] - L'0') * weight;
                }
            }
        } else if (c == L'/') {
            double divisor = 0.0;
            for (; i < n; ++i) {
                if (!typedIsDigit(text[i]) || divisor > 1.7976931348623158e307)
                    return false;
                divisor = divisor * 10.0 + (text[i] - L'0');
            }
            if (std::fabs(divisor) <= 1e-10)
                return false;
            value /= divisor;
        } else if (c == L'E' || c == L'e') {
            bool down = false;
            if (i < n && (text[i] == L'+' || text[i] == L'-')) {
                down = text[i] == L'-';
                ++i;
            }
            double exponent = 0.0;
            for (; i < n; ++i) {
                if (!typedIsDigit(text[i]))
                    return false;
                exponent = exponent * 10.0 + (text[i] - L'0');
                if (exponent >= 99.9999999999)
                    return false;
            }
            for (int k = 0; k < static_cast<int>(exponent); ++k)
                value *= down ? 0.1 : 10.0;
        } else {
            return false;
        }
    }
    // Large mantissas with large exponents leave the range of doubles.
    if (!std::isfinite(value))
        return false;
    out = negative ? -value : value;
    return true;
}

bool TavoUserInteraction::string2Int(const wchar_t *text, int length, int &out)
{
    if (!text || length < 1)
        return false;
    const int n = typedTextLength(text, length);
    bool negative = false;
    int i = typedSkipSpacesAndSign(text, n, negative);
    if (i >= n)
        return false;
    long long value = 0;
    for (; i < n; ++i) {
        if (!typedIsDigit(text[i]))
            return false;
        value = value * 10 + (text[i] - L'0');
        if (value > 2147483647LL)
            return false;
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

bool TavoUserInteraction::string2Point(const wchar_t *text, int length, double out[3])
{
    if (!text || length < 1 || !out)
        return false;
    out[0] = 0.0;
    out[1] = 0.0;
    // A point typed without z lies at the elevation of the active viewport (none under a
    // shallow UCS), else at ELEVATION.
    const TavoViewport *viewport = tavoActiveViewport();
    out[2] = viewport && viewport->graphics() ? viewport->elevation() : typedRealVar(L"ELEVATION");
    const int n = typedTextLength(text, length);
    int start = 0;
    for (int component = 0; start < n; ++component) {
        if (component == 3)
            return false;
        int end = start;
        while (end < n && text[end] != L',' && text[end] != L'<')
            ++end;
        if (!string2Real(text + start, end - start, out[component]))
            return false;
        // A separator at the very end closes the text.
        start = end + 1;
    }
    return true;
}

int TavoUserInteraction::string2Value(const wchar_t *text, int length, double out[3])
{
    if (!out)
        return kTypedInvalid;
    out[0] = out[1] = out[2] = 0.0;
    if (!text || length < 1)
        return kTypedInvalid;
    const int n = typedTextLength(text, length);
    int absolute = 0, relative = 0, world = 0, commas = 0, angles = 0;
    int relativeAt = -1, worldAt = -1;
    for (int i = 0; i < n; ++i) {
        switch (text[i]) {
        case L'#':
            ++absolute;
            relativeAt = relativeAt < 0 ? i : relativeAt;
            break;
        case L'@':
            ++relative;
            relativeAt = relativeAt < 0 ? i : relativeAt;
            break;
        case L'*':
            ++world;
            worldAt = i;
            break;
        case L',':
            ++commas;
            break;
        case L'<':
            ++angles;
            break;
        default:
            break;
        }
    }
    if (absolute + relative > 1 || world > 1 || commas + angles > 2)
        return kTypedInvalid;
    const int prefixes = absolute + relative + world;
    const wchar_t *rest = text + prefixes;
    const int restLength = n - prefixes;
    if (absolute + relative > 0 && world > 0) {
        if (worldAt < relativeAt || commas + angles == 0
            || (angles == 1 && commas == 0 && restLength > 0 && rest[0] == L'<'))
            return kTypedInvalid;
    }

    double base[3] = {0.0, 0.0, 0.0};
    if (relative > 0) {
        typedLastPoint(base);
        if (restLength == 0) {
            out[0] = base[0];
            out[1] = base[1];
            out[2] = base[2];
            return kTypedPoint3d;
        }
    }

    double value[3] = {0.0, 0.0, 0.0};
    if (angles == 1 && commas == 0 && restLength > 0 && rest[0] == L'<') {
        if (!string2Real(rest + 1, restLength - 1, value[0]))
            return kTypedInvalid;
        out[0] = value[0];
        return kTypedAngle;
    }
    if (commas == 0 && angles == 0) {
        if (!string2Real(rest, restLength, value[0]))
            return kTypedInvalid;
        out[0] = value[0];
        return kTypedNumber;
    }
    if (!string2Point(rest, restLength, value))
        return kTypedInvalid;
    if (angles == 0) {
        if (world > 0) {
            // World coordinates are carried into the drawing's current UCS.
            const double wcs[3] = {value[0], value[1], value[2]};
            (void)ktdbWcs2Ucs(wcs, value, false);
        }
        for (int k = 0; k < 3; ++k)
            out[k] = base[k] + value[k];
        return commas == 2 ? kTypedPoint3d : kTypedPoint2d;
    }
    const double angBase = typedRealVar(L"ANGBASE");
    const bool clockwise = typedRealVar(L"ANGDIR") == 1.0;
    const double distance = value[0];
    const double a = typedDirection(value[1], angBase, clockwise);
    if (angles == 1) {
        // Polar d<a, or cylindrical d<a,z with the height added to the base point's.
        out[0] = base[0] + distance * std::cos(a);
        out[1] = base[1] + distance * std::sin(a);
        out[2] = commas == 1 ? base[2] + value[2] : base[2];
        return kTypedPoint3d;
    }
    if (angles == 2 && commas == 0) {
        const double b = typedDirection(value[2], angBase, clockwise);
        out[0] = base[0] + distance * std::cos(b) * std::cos(a);
        out[1] = base[1] + distance * std::cos(b) * std::sin(a);
        out[2] = base[2] + distance * std::sin(b);
        return kTypedPoint3d;
    }
    out[0] = out[1] = out[2] = 0.0;
    return kTypedInvalid;
}

// ---- Object-snap overrides ---------------------------------------------------------------------

namespace {

// An override keyword, the mode word it puts in place and the id of the mode's name.
struct TypedOSnapOverride
{
    const wchar_t *keyword;
    unsigned mode;
    unsigned nameId;
};

const TypedOSnapOverride kTypedOSnapOverrides[] = {
        {L"NON", 0x0, 652},    {L"END", 0x1, 653},    {L"ENDP", 0x1, 653},  {L"MID", 0x2, 654},
        {L"CEN", 0x4, 655},    {L"NOD", 0x8, 656},    {L"QUA", 0x10, 657},  {L"INT", 0x20, 658},
        {L"EXT", 0x1000, 659}, {L"PAR", 0x2000, 660}, {L"INS", 0x40, 661},  {L"PER", 0x80, 662},
        {L"TAN", 0x8000, 663}, {L"NEA", 0x200, 664},  {L"APP", 0x800, 665}, {L"APPINT", 0x800, 665},
};

bool typedSameNoCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towupper(static_cast<wint_t>(*a)) != std::towupper(static_cast<wint_t>(*b)))
            return false;
    return *a == *b;
}

} // namespace

bool TavoUserInteraction::setSubstituteOSnapMode(const wchar_t *keyword, bool echo)
{
    TavoAppResourceScope resources;
    if (!keyword || !*keyword)
        return false;
    for (const TypedOSnapOverride &entry : kTypedOSnapOverrides) {
        if (!typedSameNoCase(keyword, entry.keyword))
            continue;
        setSubstituteOSnapMode(entry.mode);
        if (echo) {
            const KtString format = pvGetMorvaResourceString(666);
            const KtString name = pvGetMorvaResourceString(entry.nameId);
            if (format.kwszPtr() && *format.kwszPtr())
                (void)ktutPrintf(format.kwszPtr(), name.kwszPtr() ? name.kwszPtr() : L"");
        }
        return true;
    }
    return false;
}

void TavoUserInteraction::setSubstituteOSnapMode(unsigned mode)
{
    TavoGraphics *graphics = osnapGraphics();
    if (TavoOSnapManager *manager = graphics ? graphics->osnapManager() : nullptr)
        manager->inputContext().modeWord = mode;
}

// ---- Point filters and tracking ----------------------------------------------------------------

namespace {

struct TypedCode
{
    const wchar_t *text;
    int code;
};

const TypedCode kTypedPointFilters[] = {
        {L".X", TavoUserInteraction::kFilterX},   {L".Y", TavoUserInteraction::kFilterY},
        {L".Z", TavoUserInteraction::kFilterZ},   {L".XY", TavoUserInteraction::kFilterXY},
        {L".YX", TavoUserInteraction::kFilterXY}, {L".YZ", TavoUserInteraction::kFilterYZ},
        {L".ZY", TavoUserInteraction::kFilterYZ}, {L".XZ", TavoUserInteraction::kFilterXZ},
        {L".ZX", TavoUserInteraction::kFilterXZ},
};

const TypedCode kTypedTrackingSnaps[] = {
        {L"ENDP", 1}, {L"MID", 2},  {L"INT", 3},  {L"APPINT", 4}, {L"EXT", 5},
        {L"CEN", 6},  {L"QUA", 7},  {L"TAN", 8},  {L"PER", 9},    {L"PAR", 10},
        {L"NOD", 11}, {L"INS", 12}, {L"NEA", 13},
};

// Whether text is word, with or without a leading "_", compared exactly.
bool typedIsWord(const wchar_t *text, const wchar_t *word)
{
    if (*text == L'_')
        ++text;
    return std::wcscmp(text, word) == 0;
}

} // namespace

bool TavoUserInteraction::parseStringToTrackingStatus(const wchar_t *text)
{
    if (!text)
        return false;
    if (*text == L'.') {
        for (const TypedCode &filter : kTypedPointFilters)
            if (std::wcscmp(text, filter.text) == 0) {
                setPointFilter(filter.code);
                return true;
            }
        return false;
    }
    if (typedIsWord(text, L"TT")) {
        if (tempTracking() || fromPending() || pointFilter() != kFilterNone)
            return false;
        setTempTracking(true);
        return true;
    }
    if (typedIsWord(text, L"FROM")) {
        if (tempTracking())
            return false;
        setFromPending(true);
        return true;
    }
    if (typedIsWord(text, L"M2P")) {
        setMidBetweenPending(true);
        return true;
    }
    for (const TypedCode &snap : kTypedTrackingSnaps)
        if (typedIsWord(text, snap.text)) {
            if (trackingOsnap() != 0)
                return false;
            setTrackingOsnap(snap.code);
            return true;
        }
    return false;
}

// ---- Transparent procedures --------------------------------------------------------------------

namespace {

KtString typedProcKey(const wchar_t *name)
{
    std::wstring key = name ? name : L"";
    for (wchar_t &c : key)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return KtString(key.c_str());
}

} // namespace

bool TavoUserInteraction::registerTransparentExecuteProc(const wchar_t *name, TransparentProc proc)
{
    if (!name || !*name || !proc)
        return false;
    return transparentProcMap().emplace(typedProcKey(name), proc).second;
}

void TavoUserInteraction::unregisterTransparentExecuteProc(const wchar_t *name)
{
    if (name)
        transparentProcMap().erase(typedProcKey(name));
}

TavoUserInteraction::TransparentProc
TavoUserInteraction::findTransparentExecuteProc(const wchar_t *name)
{
    if (!name || !*name)
        return nullptr;
    const TransparentProcMap &map = transparentProcMap();
    const auto found = map.find(typedProcKey(name));
    return found == map.end() ? nullptr : found->second;
}

bool TavoUserInteraction::parseAsTransparentProc(const TavoTextEditorBuffer *buffer, wchar_t *&name,
                                                 int &length, bool)
{
    name = nullptr;
    length = 0;
    if (!buffer)
        return false;
    // The text ends at its terminator or at the end of the buffer, whatever its length says.
    int end = 0;
    while (end < TavoTextEditorBuffer::kCapacity && buffer->text[end] != L'\0')
        ++end;
    int apostrophe = end - 1;
    while (apostrophe >= 0 && buffer->text[apostrophe] != L'\'')
        --apostrophe;
    if (apostrophe < 0)
        return false;
    length = end - apostrophe;
    const std::wstring tail(buffer->text + apostrophe + 1, buffer->text + end);
    if (tail.empty() || !findTransparentExecuteProc(tail.c_str()))
        return false;
    const KtString key = typedProcKey(tail.c_str());
    if (ktutNewString(key.kwszPtr(), name) != Tavo::eOk) {
        name = nullptr;
        return false;
    }
    return true;
}

void TavoUserInteraction::executeTransparentProc(const wchar_t *name)
{
    if (TransparentProc proc = findTransparentExecuteProc(name))
        proc();
}

TavoGraphics *TavoUserInteraction::osnapGraphics() const
{
    // A dispatcher made without a document serves the active one.
    if (!docContext())
        return GetActiveGraphics();
    TavoDocDataContext *data = docContext()->tavoDocDataContext();
    return data ? data->graphics() : nullptr;
}
