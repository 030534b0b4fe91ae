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
constexpr std::uint32_t kDistFirstPromptId = 5301;
constexpr std::uint32_t kDistSecondPromptId = 5302;
constexpr std::uint32_t kDistDistanceId = 5303;
constexpr std::uint32_t kDistAngleInPlaneId = 5304;
constexpr std::uint32_t kDistAngleFromPlaneId = 5305;
constexpr std::uint32_t kDistDeltaXId = 5306;
constexpr std::uint32_t kDistDeltaYId = 5307;
constexpr std::uint32_t kDistDeltaZId = 5308;
constexpr std::uint32_t kDistNotADistanceId = 5309;

// Controls of the first request: any text is handed back, an empty answer is allowed.
constexpr int kDistAcceptText = 128;
// Controls of the second request: an empty answer is refused.
constexpr int kDistNoNull = 1;

// The text buffer of one run: the typed text and, in turn, each formatted number.
constexpr std::size_t kDistTextSize = 1024;

// The unit mode and precision that select the drawing's current setting.
constexpr int kDistCurrentUnits = -1;

// Below this a distance is none.
constexpr double kDistLeastDistance = 1e-16;
// Below this the line is upright and has no slope to measure.
constexpr double kDistLeastRun = 1e-11;

double distAtLeastZero(double distance)
{
    return distance < kDistLeastDistance ? 0.0 : distance;
}

// The typed text of the last answer into text, which holds kDistTextSize characters. The input
// keeps far more than the buffer holds, so the text is taken whole and cut to the buffer.
bool distTypedText(wchar_t (&text)[kDistTextSize])
{
    text[0] = L'\0';
    wchar_t *typed = nullptr;
    if (ktedGetFullInput(&typed) != RTNORMAL || !typed) {
        ktutDelBuffer(reinterpret_cast<void *&>(typed));
        return false;
    }
    const std::size_t length = std::min(std::wcslen(typed), kDistTextSize - 1);
    std::wmemcpy(text, typed, length);
    text[length] = L'\0';
    ktutDelBuffer(reinterpret_cast<void *&>(typed));
    return true;
}

// The value in LUNITS with all LUPREC places: DIMZIN, which the plain distance text follows,
// is a setting of dimensions, and a measurement shows the precision it was taken at.
void distLengthText(double value, wchar_t (&text)[kDistTextSize])
{
    text[0] = L'\0';
    const KtDbHeaderVar *vars = tavoGetCurrentHeaderVar();
    wchar_t formatted[kOrelRealTextSize] = {};
    if (!vars
        || OrelConvertRealToString(vars, value, kDistCurrentUnits, kDistCurrentUnits, formatted, 0)
                   != RTNORM) {
        (void)ktdbRToS(value, kDistCurrentUnits, kDistCurrentUnits, text);
        return;
    }
    const std::size_t length = std::min(std::wcslen(formatted), kDistTextSize - 1);
    std::wmemcpy(text, formatted, length);
    text[length] = L'\0';
}

void distPrintDistance(const KtString &format, double value, wchar_t (&text)[kDistTextSize])
{
    distLengthText(value, text);
    (void)ktutPrintf(format.kwszPtr(), text);
}

void distPrintAngle(const KtString &format, double angle, bool fullTurnIsZero,
                    wchar_t (&text)[kDistTextSize])
{
    text[0] = L'\0';
    (void)ktdbAngToS(angle, kDistCurrentUnits, kDistCurrentUnits, text);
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

    wchar_t text[kDistTextSize] = {};
    double distance = 0.0;
    const KtString firstPrompt = ktmdKtResourceString(kDistFirstPromptId);
    const KtString distanceFormat = ktmdKtResourceString(kDistDistanceId);

    double first[3] = {};
    for (;;) {
        (void)ktedInitGet(kDistAcceptText, nullptr);
        const int status = ktedGetPoint(nullptr, firstPrompt.kwszPtr(), first);
        if (status == RTNORMAL)
            break;
        // Escape and an error end the command; any other answer but typed text (an empty one,
        // or a request ended or refused from outside) asks again.
        if (status == RTCANCEL || status == RTFAILED)
            return status;
        if (status != RTKWORD)
            continue;
        if (distTypedText(text) && ktdbDisToF(text, kDistCurrentUnits, &distance) == RTNORMAL) {
            distPrintDistance(distanceFormat, distAtLeastZero(distance), text);
            return RTNORMAL;
        }
        (void)ktutPrintf(ktmdKtResourceString(kDistNotADistanceId).kwszPtr());
    }

    const KtString secondPrompt = ktmdKtResourceString(kDistSecondPromptId);
    double second[3] = {};
    (void)ktedInitGet(kDistNoNull, nullptr);
    const int status = ktedGetPoint(first, secondPrompt.kwszPtr(), second);
    if (status != RTNORMAL)
        return status;

    distance = distAtLeastZero(ktutDistance(first, second));
    if (data)
        data->_currentLastX().pointInputValue = distance;
    distPrintDistance(distanceFormat, distance, text);

    distPrintAngle(ktmdKtResourceString(kDistAngleInPlaneId), ktutAngle(first, second), true, text);
    const double dx = second[0] - first[0];
    const double dy = second[1] - first[1];
    const double dz = second[2] - first[2];
    const double run = std::sqrt(dx * dx + dy * dy);
    distPrintAngle(ktmdKtResourceString(kDistAngleFromPlaneId),
                   run > kDistLeastRun ? std::atan2(dz, run) : 0.0, false, text);

    distPrintDistance(ktmdKtResourceString(kDistDeltaXId), dx, text);
    distPrintDistance(ktmdKtResourceString(kDistDeltaYId), dy, text);
    distPrintDistance(ktmdKtResourceString(kDistDeltaZId), dz, text);
    return RTNORMAL;
}
