// Polar tracking: rays at the polar increment and the additional polar angles from the rubber
// band's base point.

#include "KtDbHeaderVar.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoTrackAngles.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "OrelAngleText.h"

namespace {

constexpr double kPolarTwoPi = 6.283185307179586476925286766559;
// POLARADDANG holds at most this many characters.
constexpr int kPolarAddAngMaxText = 249;

} // namespace

double tavoTrackNormalizeAngle(double angle)
{
    if (!std::isfinite(angle) || angle - 1.0 == angle)
        return 0.0;
    const double turns = angle / kPolarTwoPi;
    double whole;
    if (turns > 2147483647.0)
        whole = std::floor(turns);
    else if (turns < -2147483648.0)
        whole = std::ceil(turns);
    else
        whole = std::trunc(turns);
    double rest = (turns - whole) * kPolarTwoPi;
    if (rest < 0.0)
        rest += kPolarTwoPi;
    if (rest >= kPolarTwoPi)
        rest -= kPolarTwoPi;
    return rest;
}

bool tavoParsePolarAddAngles(const KtDbHeaderVar *vars, const wchar_t *text,
                             PvVector<double> &angles)
{
    if (text && vars) {
        int length = 0;
        while (length < kPolarAddAngMaxText && text[length])
            ++length;
        std::wstring rest(text, std::size_t(length));
        // The entries are taken from the last one to the first.
        while (!rest.empty()) {
            const std::size_t separator = rest.rfind(L';');
            const std::wstring entry =
                    separator == std::wstring::npos ? rest : rest.substr(separator + 1);
            double angle = 0.0;
            // Unit 3: a plain number is radians. The entry is taken as an absolute angle: the
            // polar process turns it by ANGBASE and ANGDIR itself.
            if (!entry.empty()
                && OrelConvertAngleToFloat(vars, kOrelParseAbsolute | kOrelParseNoMirror,
                                           entry.c_str(), 3, angle)
                           == RTNORM)
                angles.push_back(angle);
            if (separator == std::wstring::npos)
                break;
            rest.resize(separator);
        }
    }
    return !angles.isEmpty();
}

bool _getPolarAddAngList(PvVector<double> &angles)
{
    const PvSysvarLink *row = tavoFindSysvarData(L"POLARADDANG");
    resbuf value{};
    if (!row || tavoGetSysvar(row, &value, false) != RTNORM)
        return !angles.isEmpty();
    if (value.restype == RTSTR && value.resval.rstring) {
        (void)tavoParsePolarAddAngles(tavoGetCurrentHeaderVar(), value.resval.rstring, angles);
        std::free(value.resval.rstring);
    }
    return !angles.isEmpty();
}
