#include "PvDistCmd.h"

#include "ITavoBuildInCommandContext.h"
#include "KtEdFlatFunctions.h"
#include "TavoActiveDocument.h"
#include "TavoBuildInCmdsResUtil.h"
#include "TavoDocData.h"
#include "TavoFlatUtil.h"
#include "TavoMemory.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "OrelRealText.h"

namespace {

// Texts of the command string module.
constexpr std::uint32_t kFirstPromptId = 5301;
constexpr std::uint32_t kSecondPromptId = 5302;
constexpr std::uint32_t kDistanceId = 5303;
constexpr std::uint32_t kAngleInPlaneId = 5304;
constexpr std::uint32_t kAngleFromPlaneId = 5305;
constexpr std::uint32_t kDeltaXId = 5306;
constexpr std::uint32_t kDeltaYId = 5307;
constexpr std::uint32_t kDeltaZId = 5308;
constexpr std::uint32_t kNotADistanceId = 5309;

// Controls of the first request: any text is handed back, an empty answer is allowed.
constexpr int kAcceptText = 128;
// Controls of the second request: an empty answer is refused.
constexpr int kNoNull = 1;

// The text buffer of one run: the typed text and, in turn, each formatted number.
constexpr std::size_t kTextSize = 1024;

// The unit mode and precision that select the drawing's current setting.
constexpr int kCurrentUnits = -1;

// Below this a distance is none.
constexpr double kLeastDistance = 1e-16;
// Below this the line is upright and has no slope to measure.
constexpr double kLeastRun = 1e-11;

double atLeastZero(double distance)
{
    return distance < kLeastDistance ? 0.0 : distance;
}

// The typed text of the last answer into text, which holds kTextSize characters. The input keeps
// far more than the buffer holds, so the text is taken whole and cut to the buffer.
bool typedText(wchar_t (&text)[kTextSize])
{
    text[0] = L'\0';
    wchar_t *typed = nullptr;
    if (ktedGetFullInput(&typed) != RTNORMAL || !typed) {
        ktutDelBuffer(reinterpret_cast<void *&>(typed));
        return false;
    }
    const std::size_t length = std::min(std::wcslen(typed), kTextSize - 1);
    std::wmemcpy(text, typed, length);
    text[length] = L'\0';
    ktutDelBuffer(reinterpret_cast<void *&>(typed));
    return true;
}

// The value in LUNITS with all LUPREC places: DIMZIN, which the plain distance text follows,
// is a setting of dimensions, and a measurement shows the precision it was taken at.
void distanceText(double value, wchar_t (&text)[kTextSize])
{
    text[0] = L'\0';
    const KtDbHeaderVar *vars = tavoGetCurrentHeaderVar();
    wchar_t formatted[kOrelRealTextSize] = {};
    if (!vars
        || OrelConvertRealToString(vars, value, kCurrentUnits, kCurrentUnits, formatted, 0)
                   != RTNORM) {
        (void)ktdbRToS(value, kCurrentUnits, kCurrentUnits, text);
        return;
    }
    const std::size_t length = std::min(std::wcslen(formatted), kTextSize - 1);
    std::wmemcpy(text, formatted, length);
    text[length] = L'\0';
}

void printDistance(const KtString &format, double value, wchar_t (&text)[kTextSize])
{
    distanceText(value, text);
    (void)ktutPrintf(format.kwszPtr(), text);
}

void printAngle(const KtString &format, double angle, bool fullTurnIsZero,
                wchar_t (&text)[kTextSize])
{
    text[0] = L'\0';
    (void)ktdbAngToS(angle, kCurrentUnits, kCurrentUnits, text);
    // A line just short of a full turn reads as the turn it rounds to; in the plane that is the
    // direction of 0.
    if (fullTurnIsZero && wcscasecmp(text, L"360") == 0)
        std::wcscpy(text, L"0");
    (void)ktutPrintf(format.kwszPtr(), text);
}

} // namespace

int PvDistBuildInCommand::execute(ITavoBuildInCommandContext *context)
{
    const PvBiCmdsResourceScope strings(context);
    TavoDocData *data = context ? context->getDocData() : nullptr;

    wchar_t text[kTextSize] = {};
    double distance = 0.0;
    const KtString firstPrompt = ktmdKtResourceString(kFirstPromptId);
    const KtString distanceFormat = ktmdKtResourceString(kDistanceId);

    double first[3] = {};
    for (;;) {
        (void)ktedInitGet(kAcceptText, nullptr);
        const int status = ktedGetPoint(nullptr, firstPrompt.kwszPtr(), first);
        if (status == RTNORMAL)
            break;
        if (status == RTCANCEL || status == RTFAILED)
            return status;
        if (status != RTKWORD)
            continue;
        if (typedText(text) && ktdbDisToF(text, kCurrentUnits, &distance) == RTNORMAL) {
            printDistance(distanceFormat, atLeastZero(distance), text);
            return RTNORMAL;
        }
        (void)ktutPrintf(ktmdKtResourceString(kNotADistanceId).kwszPtr());
    }

    const KtString secondPrompt = ktmdKtResourceString(kSecondPromptId);
    double second[3] = {};
    (void)ktedInitGet(kNoNull, nullptr);
    const int status = ktedGetPoint(first, secondPrompt.kwszPtr(), second);
    if (status != RTNORMAL)
        return status;

    distance = atLeastZero(ktutDistance(first, second));
    if (data)
        data->_currentLastX().pointInputValue = distance;
    printDistance(distanceFormat, distance, text);

    printAngle(ktmdKtResourceString(kAngleInPlaneId), ktutAngle(first, second), true, text);
    const double dx = second[0] - first[0];
    const double dy = second[1] - first[1];
    const double dz = second[2] - first[2];
    const double run = std::sqrt(dx * dx + dy * dy);
    printAngle(ktmdKtResourceString(kAngleFromPlaneId), run > kLeastRun ? std::atan2(dz, run) : 0.0,
               false, text);

    printDistance(ktmdKtResourceString(kDeltaXId), dx, text);
    printDistance(ktmdKtResourceString(kDeltaYId), dy, text);
    printDistance(ktmdKtResourceString(kDeltaZId), dz, text);
    return RTNORMAL;
}
