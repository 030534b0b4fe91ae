// Small functions of the flat function interface.

#include "TavoFlatUtil.h"

#include "KtConvertUnitUtil.h"
#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "KtWildcardExpr.h"
#include "PvFormat.h"
#include "PvUnits.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <locale.h>

// --- Handles and entity names -------------------------------------------------------------------

bool string2handle(const wchar_t *text, unsigned char *bytes)
{
    // Null arguments and overlong text leave bytes as they were, but a bad digit is met only after
    // the clearing, perhaps with some digits already stored. Callers must not use bytes after a
    // false return.
    if (!text || !bytes)
        return false;
    // Spaces are skipped at the front only; one after the digits fails as a bad digit.
    while (*text == L' ')
        ++text;
    const std::size_t n = std::wcslen(text);
    // Sixteen hex digits fill the eight bytes. Leading zeros count towards the limit.
    if (n > 16)
        return false;
    std::memset(bytes, 0, 8);
    // Empty or blank text is accepted and gives the zero handle.
    if (n == 0)
        return true;
    // Right-aligned: an odd count starts in the low half of its first byte.
    std::size_t byte = 7 - (n - 1) / 2;
    bool high = (n % 2) == 0;
    // For "1A3", n is 3, so byte starts at 6 with the low half: bytes[6] becomes 0x01, then A and
    // 3 make bytes[7] 0xA3. The most significant byte comes first.
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        unsigned digit;
        if (c >= L'0' && c <= L'9')
            digit = static_cast<unsigned>(c - L'0');
        else if (c >= L'a' && c <= L'f')
            digit = static_cast<unsigned>(c - L'a' + 10);
        else if (c >= L'A' && c <= L'F')
            digit = static_cast<unsigned>(c - L'A' + 10);
        else
            return false;
        if (high) {
            bytes[byte] = static_cast<unsigned char>(bytes[byte] | (digit << 4));
        } else {
            bytes[byte] = static_cast<unsigned char>(bytes[byte] | digit);
            ++byte;
        }
        high = !high;
    }
    return true;
}

// No hex here, unlike string2handle: each wide character carries one byte value in its low eight
// bits. Eight characters are read whatever they hold, so text must have that many.
void convertHandle(unsigned char *bytes, const wchar_t *text)
{
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(text[i] & 0xFF);
}

// Writes eight characters and no terminator. A zero byte becomes a zero character, so the result
// must not be handled as a C string.
void convertHandle(wchar_t *text, const unsigned char *bytes)
{
    for (int i = 0; i < 8; ++i)
        text[i] = static_cast<wchar_t>(bytes[i]);
}

bool ktdbHandEntImpl(const wchar_t *handleText, long long *name)
{
    unsigned char bytes[8];
    if (!string2handle(handleText, bytes))
        return false;
    KtDbHandle handle;
    handle.copyFromOldType(bytes);
    if (!s_pServices || !s_pServices->workingDatabase())
        return false;
    KtDbObjectId id;
    const Tavo::ErrorStatus lookup =
            s_pServices->workingDatabase()->getKtDbObjectId(id, false, handle);
    bool openable = false;
    // Finding the id is not enough: the object is also opened for read as a trial and closed at
    // once, so nothing stays open for the caller.
    if (lookup == Tavo::eOk && !id.isNull()) {
        KtDbObject *object = nullptr;
        KtDbStub *stub = id;
        const Tavo::ErrorStatus es = stub->openObject(object, KtDb::kForRead, true, false, true);
        if (es == Tavo::eOk) {
            openable = true;
            (void)object->close();
        } else {
            // An object already open for write or notification refuses the read but plainly
            // exists, so it counts as usable. Other failures do not.
            openable = es == Tavo::eWasOpenForWrite || es == Tavo::eWasOpenForNotify;
        }
    }
    // The name is filled in as soon as an id is found, even if the object cannot be opened, so it
    // may be set when the result is false.
    if (!id.isNull() && name)
        (void)ktdbGetHqsName(name, id);
    return lookup == Tavo::eOk && !id.isNull() && openable;
}

int ktdbHandEnt(const wchar_t *handleText, long long *name)
{
    return ktdbHandEntImpl(handleText, name) ? RS_NORMAL : RS_ERROR;
}

// --- Extended-data size ------------------------------------------------------------------------

int ktdbXdSize(const resbuf *xdata, long *size)
{
    if (!size)
        return RS_ERROR;
    *size = 0;
    // A chain must begin at the -3 marker or at an application name (1001); one that starts with
    // plain data is refused with size 0.
    if (!xdata || (xdata->restype != -3 && xdata->restype != 1001))
        return RS_ERROR;
    long total = 0;
    // Adds a fixed or computed cost per node. A chain of 1001, 1070 and 1040 comes to 4 + 2 + 8 =
    // 14.
    for (const resbuf *rb = xdata; rb; rb = rb->rbnext) {
        switch (rb->restype) {
        case 1000:
            if (!rb->resval.rstring)
                return RS_ERROR;
            // Four bytes per character and four more per string: "WALL" costs 20.
            total += 4 * static_cast<long>(std::wcslen(rb->resval.rstring)) + 4;
            break;
        case 1001:
        case 1003:
            // A flat cost: the length of the name does not matter and its text is not looked at.
            total += 4;
            break;
        case 1002:
        case 1070:
        case 1071:
            total += 2;
            break;
        case 1004:
            // A negative count would shrink the total: no chunk has one.
            if (rb->resval.rbinary.clen < 0)
                return RS_ERROR;
            total += rb->resval.rbinary.clen;
            break;
        case 1005:
            total += 9;
            break;
        case 1010:
        case 1011:
        case 1012:
        case 1013:
            // Three doubles of eight bytes each.
            total += 24;
            break;
        case 1040:
        case 1041:
        case 1042:
            total += 8;
            break;
        case -3:
            // The marker costs nothing, so a chain measures the same with or without it.
            break;
        default:
            return RS_ERROR;
        }
        // Tested after each node, so the walk stops at the first one that passes the limit and
        // later nodes are not examined. Callers have to tell this 0 from that of a chain with no
        // cost.
        if (total > kMaxXDataSize)
            return RS_NORMAL; // size stays 0: the chain does not fit
    }
    *size = total;
    return RS_NORMAL;
}

int ktdbXdRoom(const long long *entityName, long *room)
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!room || !internal)
        return RS_ERROR;
    resbuf *apps = ktutNewRb(RB_STRING);
    if (!apps)
        return RS_ERROR;
    // The request carries the pattern "*" in place of a particular application name.
    ktutBuildRbString(apps, L"*");
    resbuf *data = internal->ktdbEntGetX(entityName, apps);
    (void)ktutRelRb(apps);
    if (!data)
        return RS_ERROR;
    const resbuf *xdata = data;
    // The entity's own data comes before the marker, and ktdbXdSize would refuse a chain that
    // starts there.
    while (xdata && xdata->restype != -3)
        xdata = xdata->rbnext;
    // Stays 0 when the entity has no -3 node, and the room is then the full kMaxXDataSize.
    long used = 0;
    if (xdata)
        (void)ktdbXdSize(xdata, &used);
    *room = kMaxXDataSize - used;
    (void)ktutRelRb(data);
    return RS_NORMAL;
}

// --- Characters ---------------------------------------------------------------------------------

namespace {

// Unicode rules independent of the process locale; null when the C library lacks the locale.
locale_t utf8Locale()
{
    // Made once, on the first call, and kept for the life of the process. A failure is kept as
    // well, so the ASCII fallbacks below then apply throughout.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

bool isCharacter(int c)
{
    // Screens out negative values such as an end-of-file mark, and anything above the last Unicode
    // code point, before the cast to wint_t.
    return c >= 0 && c <= 0x10FFFF;
}

wint_t upper(wint_t c)
{
    if (const locale_t l = utf8Locale())
        return towupper_l(c, l);
    // Without the locale only the ASCII letters change: 'a' is 97 and becomes 65. Accented letters
    // come back as they are.
    return c >= L'a' && c <= L'z' ? c - (L'a' - L'A') : c;
}

wint_t lower(wint_t c)
{
    if (const locale_t l = utf8Locale())
        return towlower_l(c, l);
    return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c;
}

} // namespace

int ktutToUpper(int c)
{
    // Values that are no character are handed back unchanged rather than reported.
    return isCharacter(c) ? static_cast<int>(upper(static_cast<wint_t>(c))) : c;
}

int ktutToLower(int c)
{
    return isCharacter(c) ? static_cast<int>(lower(static_cast<wint_t>(c))) : c;
}

int ktutIsLower(int c)
{
    if (!isCharacter(c))
        return 0;
    const locale_t l = utf8Locale();
    // The C library may answer with any nonzero number; callers get exactly 1 or 0.
    return (l ? iswlower_l(static_cast<wint_t>(c), l) : (c >= 'a' && c <= 'z')) ? 1 : 0;
}

int ktutIsUpper(int c)
{
    if (!isCharacter(c))
        return 0;
    const locale_t l = utf8Locale();
    return (l ? iswupper_l(static_cast<wint_t>(c), l) : (c >= 'A' && c <= 'Z')) ? 1 : 0;
}

// Needs no isCharacter test, since the range itself shuts out negative and large values. Digits of
// other scripts give 0.
int ktutIsDigit(int c)
{
    // Decimal digits only, as the C library defines them in every locale.
    return c >= '0' && c <= '9' ? 1 : 0;
}

int ktutIsSpace(int c)
{
    if (!isCharacter(c))
        return 0;
    const locale_t l = utf8Locale();
    // In the fallback, 9 to 13 are the tab, line feed, vertical tab, form feed and carriage
    // return.
    return (l ? iswspace_l(static_cast<wint_t>(c), l) : (c == ' ' || (c >= 9 && c <= 13))) ? 1 : 0;
}

// --- Strings ------------------------------------------------------------------------------------

Tavo::ErrorStatus ktutXStrNormalize(wchar_t *&text, bool keepCase)
{
    if (!text)
        return Tavo::eInvalidInput;
    // With keepCase the string is neither changed nor reallocated, and the caller's pointer stays
    // valid.
    if (keepCase)
        return Tavo::eOk;
    // Works in place, one character for one, so the length does not change.
    for (wchar_t *p = text; *p; ++p)
        *p = static_cast<wchar_t>(upper(static_cast<wint_t>(*p)));
    wchar_t *copy = nullptr;
    const Tavo::ErrorStatus es = ktutNewString(text, copy);
    // The old string is freed whether or not the copy succeeded, so it must come from the
    // allocator tavo_free serves, and other pointers to it go stale. Check the status before using
    // text.
    tavo_free(text);
    text = copy;
    return es;
}

bool ktutSplitString(std::size_t &count, const wchar_t *&rest, const wchar_t *text,
                     wchar_t separator)
{
    count = 0;
    rest = nullptr;
    // A zero separator is refused because wcschr would match it to the terminator, and at[1] would
    // then lie past the end of the string.
    if (!text || separator == 0)
        return false;
    const wchar_t *at = std::wcschr(text, separator);
    // No separator gives false with count 0, so the caller has to take the whole text as the last
    // piece itself.
    if (!at)
        return false;
    count = static_cast<std::size_t>(at - text);
    // Nothing is copied or cut: rest points into text and lives as long as it does. "a,b" gives
    // count 1 and rest "b"; "a," gives count 1 and a null rest.
    if (at[1] != 0)
        rest = at + 1;
    // One side is enough, so ",b" succeeds with count 0. A lone "," has neither side and fails.
    return count > 0 || rest;
}

void ktutTrimWhiteSpace(wchar_t *) {}

void ktutAssertMessage(const wchar_t *, const wchar_t *, int, const wchar_t *) {}

// --- Formatted output ---------------------------------------------------------------------------

namespace {

void loadUnitSettings()
{
    // Starts from a full set of defaults, so formatting works without services, document or
    // database; what is available then replaces its own part.
    TavoAppUnitSets units{};
    units.unitMode = 0;
    units.altUnits = 2;
    units.altPrecision = 4;
    units.lunits = 2;
    units.luprec = 4;
    units.aunits = 2;
    units.auprec = 4;
    units.angbase = 0.0;
    units.angdir = false;
    if (s_pServices) {
        if (TavoInternalServices *internal = s_pServices->tavoInternalServices()) {
            // Without a document the services answer 0, which is no unit: the defaults stay.
            const short altUnits = internal->GetAltUnitCurDoc();
            // Unit and precision are taken as a pair: an answer of 0 or 6 keeps the default 2 with
            // its precision of 4.
            if (altUnits >= 1 && altUnits <= 5) {
                units.altUnits = altUnits;
                units.altPrecision = internal->GetAltPrecisionCurDoc();
            }
        }
        if (const KtDbDatabase *db = s_pServices->workingDatabase()) {
            units.unitMode = db->unitmode();
            units.lunits = db->lunits();
            units.luprec = db->luprec();
            units.aunits = db->aunits();
            units.auprec = db->auprec();
            units.angbase = db->angbase();
            units.angdir = db->angdir();
        }
    }
    initOsBaseUnits(units);
}

bool isDoingTransparentCmd()
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    return internal && internal->isDoingTransparentCmd();
}

// Shows text with its leading line feed and the transparent-command mark as a separate prefix.
// Throws what the host throws.
void showOnCommandLine(const wchar_t *text)
{
    if (!s_pServices)
        return;
    // Room for the line feed, the two marks and a terminator.
    wchar_t prefix[4] = {};
    int prefixLength = 0;
    // During a transparent command "\nDone" is shown as "\n>>" and then "Done", which keeps the
    // mark at the start of the new line. Just one line feed is moved; a second stays in the text.
    if (*text == L'\n') {
        prefix[prefixLength++] = L'\n';
        ++text;
    }
    if (isDoingTransparentCmd()) {
        prefix[prefixLength++] = L'>';
        prefix[prefixLength++] = L'>';
    }
    if (prefixLength > 0)
        (void)s_pServices->displayString(prefix, prefixLength);
    (void)s_pServices->displayString(text, static_cast<int>(std::wcslen(text)));
}

} // namespace

int ktdbStringFormatVS(wchar_t **buffer, int capacity, const wchar_t *format, va_list *args)
{
    // Loaded afresh on each call, so settings of an earlier working database are not carried over.
    loadUnitSettings();
    return OutputWithFormat(buffer, capacity, format, args);
}

int ktdbStringFormatDfVS(wchar_t **buffer, int capacity, const wchar_t *format, va_list *args)
{
    return ktdbStringFormatVS(buffer, capacity, format, args);
}

int ktdbStringFormat(wchar_t *buffer, int capacity, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    // The formatter wants the address of a pointer, so it gets a local one and buffer is left
    // alone.
    wchar_t *cursor = buffer;
    const int n = ktdbStringFormatVS(&cursor, capacity, format, &args);
    va_end(args);
    return n;
}

void ktdbPrint(const wchar_t *text)
{
    // The text goes out as it is: percent signs are not interpreted, no transparent-command mark
    // is added, and what the host throws reaches the caller.
    if (!text || !*text || !s_pServices)
        return;
    (void)s_pServices->displayString(text, static_cast<int>(std::wcslen(text)));
}

int ktdbPrintf(const wchar_t *format, ...)
{
    wchar_t buffer[512] = {};
    va_list args;
    va_start(args, format);
    wchar_t *cursor = buffer;
    const int n = ktdbStringFormatVS(&cursor, 512, format, &args);
    va_end(args);
    // An empty result shows nothing, not even the transparent-command mark.
    if (n <= 0)
        return n;
    // An exception from the host is swallowed and the count still returned, so the result speaks
    // for the formatting and not for the display.
    try {
        showOnCommandLine(buffer);
    } catch (...) {
    }
    return n;
}

int ktutPrintf(const wchar_t *format, ...)
{
    wchar_t buffer[2048] = {};
    va_list args;
    va_start(args, format);
    wchar_t *cursor = buffer;
    const int n = ktdbStringFormatVS(&cursor, 2048, format, &args);
    va_end(args);
    // Zero passes, unlike in ktdbPrintf: an empty text still reaches the host, with the mark if a
    // transparent command is running.
    if (n < 0)
        return RS_ERROR;
    try {
        showOnCommandLine(buffer);
    } catch (...) {
        return RS_ERROR;
    }
    return RS_NORMAL;
}

int ktutSPrintf(wchar_t *buffer, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    wchar_t *cursor = buffer;
    // No capacity is passed in, so 256 characters are assumed: the caller's buffer must hold at
    // least that many.
    const int n = ktdbStringFormatVS(&cursor, 256, format, &args);
    va_end(args);
    return n;
}

// --- Points and units ---------------------------------------------------------------------------

double ktutAngle(const double *p1, const double *p2)
{
    if (!p1 || !p2)
        return 0.0;
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    // Points this close in both x and y have no usable direction and give 0. Z plays no part, so
    // points straight above each other do too.
    if (std::fabs(dx) <= 1e-10 && std::fabs(dy) <= 1e-10)
        return 0.0;
    const double angle = std::atan2(dy, dx);
    // atan2 answers from -pi to pi; negative angles are moved up a full turn. Straight down, -pi/2
    // becomes 3pi/2.
    return angle < 0.0 ? angle + 2.0 * M_PI : angle;
}

double ktutDistance(const double *p1, const double *p2)
{
    if (!p1 || !p2)
        return 0.0;
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    // Unlike ktutAngle this uses z, so both arrays need three coordinates.
    const double dz = p2[2] - p1[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void ktutPolar(const double *point, double angle, double distance, double *result)
{
    if (!point || !result)
        return;
    // The angle is in radians in the XY plane and z is carried over: from (1, 2, 5) at angle 0 and
    // distance 3 the result is (4, 2, 5). Each coordinate is read before its own slot is written,
    // so result may be the same array as point.
    result[0] = point[0] + distance * std::cos(angle);
    result[1] = point[1] + distance * std::sin(angle);
    result[2] = point[2];
}

int ktutCvUnit(double value, const wchar_t *fromUnit, const wchar_t *toUnit, double *result)
{
    if (!fromUnit || !toUnit || !result)
        return RS_ERROR;
    KtConvertUnitUtil converter(value, KtString(fromUnit), KtString(toUnit));
    // A failed conversion leaves *result as it was.
    if (!converter.doConvertUnit())
        return RS_ERROR;
    *result = converter.result();
    return RS_NORMAL;
}

// --- Wildcards ----------------------------------------------------------------------------------

int ktutWcMatch(const wchar_t *text, const wchar_t *pattern)
{
    if (!text || !pattern)
        return RS_ERROR;
    // RS_ERROR stands for no match as well as for a null argument; a caller that must tell them
    // apart has to test its pointers first.
    return watchMatch(KtString(text), KtString(pattern)) ? RS_NORMAL : RS_ERROR;
}

bool ktutWcMatchEx(const wchar_t *text, const wchar_t *pattern, bool ignoreCase)
{
    if (!text || !pattern)
        return false;
    return ignoreCase ? watchMatchNoCase(KtString(text), KtString(pattern))
                      : watchMatch(KtString(text), KtString(pattern));
}
