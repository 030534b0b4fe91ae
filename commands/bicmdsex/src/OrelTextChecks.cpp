// The text, number and angle checks of the common command services.
#include "KtEdFlatFunctions.h"
#include "PvCrtShims.h"
#include "TavoRtCodes.h"

#include <cmath>
#include <cwchar>

#include "OrelCommonServices.h"
#include "OrelRealText.h"

namespace {

// The working copy of a number text holds this many characters, terminator included.
constexpr std::size_t kRealTextBufferSize = 512;
// Coordinate differences within this distance count as none.
constexpr double kAngleTolerance = 1e-10;
constexpr double kFullTurn = 6.283185307179586;

bool orelTextIsDecimalDigit(wchar_t c)
{
    return c <= 255 && c >= L'0' && c <= L'9';
}

} // namespace

bool ud_strIsValidReal(const wchar_t *text, bool allowNegative, bool trim, double *result)
{
    if (!text)
        return false;
    if (result)
        *result = 0.0;
    const std::size_t length = std::wcslen(text);
    if (length >= kRealTextBufferSize)
        return false;
    wchar_t work[kRealTextBufferSize];
    std::wmemcpy(work, text, length + 1);
    if (trim)
        trimWhiteSpace(work, L"bme");
    if (work[0] == L'\0')
        return false;

    bool minusSeen = false;
    bool pointSeen = false;
    bool digitSeen = false;
    for (std::size_t i = 0; work[i] != L'\0'; ++i) {
        const wchar_t c = work[i];
        if (c == L'-') {
            if (i != 0 || minusSeen || !allowNegative)
                return false;
            minusSeen = true;
        } else if (c == L' ') {
            return false;
        } else if (c == L'.') {
            if (pointSeen)
                return false;
            pointSeen = true;
        } else if (orelTextIsDecimalDigit(c)) {
            digitSeen = true;
        } else {
            return false;
        }
    }
    // A lone sign or point, or both, is no number.
    if (!digitSeen)
        return false;
    if (result)
        *result = _wtof(work);
    return true;
}

double OrelAngle(const KtGePoint3d &from, const KtGePoint3d &to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (dx >= -kAngleTolerance && dx <= kAngleTolerance && dy >= -kAngleTolerance
        && dy <= kAngleTolerance)
        return 0.0;
    const double angle = std::atan2(dy, dx);
    return angle < 0.0 ? angle + kFullTurn : angle;
}

int OrelFindFile(const wchar_t *name, wchar_t *result, int size)
{
    wchar_t found[kKtEdEnvBufferSize] = {};
    const int code = ktedFindFile(name, found);
    if (code != RTNORM || !result || size <= 0)
        return code;
    // The result holds size characters with its terminator.
    std::size_t count = wcsnlen(found, kKtEdEnvBufferSize);
    if (count > static_cast<std::size_t>(size) - 1)
        count = static_cast<std::size_t>(size) - 1;
    std::wmemcpy(result, found, count);
    result[count] = L'\0';
    return code;
}

KtEdJig::UserInputControls convertUdEdJigToKt(UdEdJig::UserInputControls controls)
{
    struct BitRow
    {
        unsigned int from;
        unsigned int to;
        bool inverted;
    };

    static const BitRow kRows[] = {
            {0x000001u, 0x200u, false}, {0x000002u, 0x020u, false}, {0x000004u, 0x040u, false},
            {0x000008u, 0x010u, false}, {0x000040u, 0x080u, true},  {0x000080u, 0x800u, false},
            {0x000100u, 0x002u, true},  {0x020000u, 0x100u, false}, {0x080000u, 0x008u, false},
            {0x400000u, 0x001u, true},
    };
    const unsigned int bits = static_cast<unsigned int>(controls);
    unsigned int converted = 0;
    for (const BitRow &row : kRows) {
        const bool set = (bits & row.from) != 0;
        if (set != row.inverted)
            converted |= row.to;
    }
    return static_cast<KtEdJig::UserInputControls>(converted);
}
