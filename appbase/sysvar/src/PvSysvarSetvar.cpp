// The variable dialogue of the command line: shows a variable's value and asks for a new one.
#include "KtApLayoutManagerImp.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtEdPrompt.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoFlatUtil.h"
#include "TavoImpInternalServices.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSysvarUtility.h"

#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Texts of the main string module.
constexpr unsigned kSetvarHintDefault = 1008;
constexpr unsigned kSetvarHintWorld = 1009;
constexpr unsigned kSetvarHintNone = 1010;
constexpr unsigned kSetvarPrompt = 1011;
constexpr unsigned kSetvarRefused = 1014;
constexpr unsigned kSetvarReadOnly = 1015;
constexpr unsigned kSetvarByColor = 1019;
constexpr unsigned kSetvarYesNoKeywords = 1020;
constexpr unsigned kSetvarHyperlinkPrompt = 1021;

// A typed name of this many characters or more is no variable name.
constexpr std::size_t kSetvarNameBufferSize = 32;
// The buffers of the value text and the prompt.
constexpr int kSetvarPromptBufferSize = 128;
// The buffer a string answer is read into.
constexpr int kSetvarStringBufferSize = 260;
// The buffer of the keyword given with a number.
constexpr int kSetvarKeywordBufferSize = 64;

// The input-context flag words of the requests.
constexpr unsigned kSetvarInputFlags = 0x8300028;
constexpr unsigned kSetvarStringInputFlags = 0x300120;
constexpr unsigned kSetvarKeywordInputFlags = 0x300010;

std::wstring setvarText(unsigned id)
{
    const KtString text = pvGetMorvaResourceString(id);
    return text.kwszPtr() ? text.kwszPtr() : L"";
}

bool setvarIs(const wchar_t *name, const wchar_t *what)
{
    return std::wcscmp(name, what) == 0;
}

// The value read for the dialogue; its string is freed with it.
struct SetvarValue
{
    SetvarValue() = default;
    SetvarValue(const SetvarValue &) = delete;
    SetvarValue &operator=(const SetvarValue &) = delete;

    ~SetvarValue()
    {
        if (rb.restype == RTSTR)
            ktutFreeRbString(&rb);
    }

    resbuf rb{};
};

// The plot-style variables are fixed while the drawing uses colour-dependent plot styles.
bool setvarPlotStyleFixed(const wchar_t *typed)
{
    if (!setvarIs(typed, L"DEFLPLSTYLE") && !setvarIs(typed, L"DEFPLSTYLE")
        && !setvarIs(typed, L"CPLOTSTYLE"))
        return false;
    const KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    return db && db->plotStyleMode();
}

// The limits belong to the paper of a layout while it shows the paper or its margins.
bool setvarLimitsFixed(const wchar_t *typed)
{
    if (!setvarIs(typed, L"LIMMIN") && !setvarIs(typed, L"LIMMAX"))
        return false;
    MorvaMainAppServices *main = morvaMainAppService();
    if (!main || main->isCurrentModelSpace(nullptr))
        return false;
    const KtApLayoutManagerImp *layouts = KtApLayoutManagerImp::getInstance();
    return layouts
           && (layouts->showPaperBackground() || layouts->showPaperMargins()
               || layouts->showPrintBorder());
}

bool setvarTransparentCommandRunning()
{
    TavoInternalServices *services = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    return services && services->isDoingTransparentCmd();
}

// Prints the value of a variable that cannot be set.
void setvarShowReadOnly(const PvSysvarLink *row, const resbuf &value)
{
    (void)ktutPrintf(L"%ls = ", row->name);
    if (row->type == RTSTR && value.resval.rstring) {
        if (setvarIs(row->name, L"CMDNAMES")) {
            // While a transparent command runs, SETVAR is its transparent part.
            if (setvarTransparentCommandRunning())
                (void)ktutPrintf(L"\"%ls'SETVAR\"", value.resval.rstring);
            else
                (void)ktutPrintf(L"\"SETVAR\"");
        } else {
            (void)ktutPrintf(L"\"%ls\"", value.resval.rstring);
        }
    } else if (setvarIs(row->name, L"SCREENSIZE")) {
        (void)ktutPrintf(L"%.4f,%.4f", value.resval.rpoint[0], value.resval.rpoint[1]);
    } else {
        wchar_t text[kSysvarValueTextSize] = {};
        TavoSysvarUtility::getSprintfValue(row, &value, text);
        (void)ktutPrintf(L"%ls", text);
    }
    (void)ktutPrintf(L"%ls", setvarText(kSetvarReadOnly).c_str());
}

// text formatted with its arguments into buffer of kSetvarPromptBufferSize characters, a longer
// text cut there.
template <typename... Args> void setvarFormat(wchar_t *buffer, const wchar_t *format, Args... args)
{
    wchar_t wide[4 * kSetvarPromptBufferSize] = {};
    if (std::swprintf(wide, std::size(wide), format, args...) < 0)
        wide[0] = L'\0';
    std::wcsncpy(buffer, wide, kSetvarPromptBufferSize - 1);
    buffer[kSetvarPromptBufferSize - 1] = L'\0';
}

// Shows the prompt of a variable that can be set.
void setvarShowPrompt(const PvSysvarLink *row, const resbuf &value)
{
    std::wstring hint;
    if (row->type == RTSTR && !(row->flags & kSysvarNoNoneHint)) {
        unsigned id = kSetvarHintNone;
        if (setvarIs(row->name, L"DIMBLK") || setvarIs(row->name, L"DIMBLK1")
            || setvarIs(row->name, L"DIMBLK2") || setvarIs(row->name, L"DIMLDRBLK"))
            id = kSetvarHintDefault;
        else if (setvarIs(row->name, L"UCSBASE"))
            id = kSetvarHintWorld;
        hint = setvarText(id);
    }
    wchar_t current[kSetvarPromptBufferSize] = {};
    TavoSysvarUtility::getSprintfValue(row, &value, current);
    if (setvarIs(row->name, L"UCSBASE") && std::wcscmp(current, L"\"\"") == 0)
        std::wcscpy(current, L"World");

    wchar_t prompt[kSetvarPromptBufferSize] = {};
    if (setvarIs(row->name, L"HYPERLINKOPTIONS"))
        setvarFormat(prompt, setvarText(kSetvarHyperlinkPrompt).c_str(),
                     value.resval.rint != 0 ? L"Yes" : L"No");
    else
        setvarFormat(prompt, setvarText(kSetvarPrompt).c_str(), row->name, hint.c_str(), current);
    (void)ktedPrompt(prompt);
}

void setvarChangeFlags(TavoAcquireInput &input, unsigned flags)
{
    const unsigned former = input.ctxFlags();
    input.setCtxFlags(flags);
    input.onCtxFlagChange(former);
}

// Reads the new value of a 16-bit variable into value: the number typed, the value a yes/no
// keyword stands for, or the current value again after an empty answer. False when cancelled.
bool setvarReadShort(const PvSysvarLink *row, TavoAcquireInput &input, resbuf &value)
{
    int lower = -32768;
    int upper = 32767;
    const std::wstring keywords = setvarText(kSetvarYesNoKeywords);
    if (!row->range || !TavoSysvarUtility::getShortRange(row->range, lower, upper)) {
        lower = -32768;
        upper = 32767;
        if (row->flags & (kSysvarOnOff | kSysvarYesNo)) {
            lower = 0;
            upper = 1;
        }
        if (row->flags & kSysvarYesNo) {
            input.setKeywordList(keywords.c_str());
            setvarChangeFlags(input, input.ctxFlags() | kSetvarKeywordInputFlags);
        }
    }
    input.setLimits(lower, upper);
    short number = value.resval.rint;
    if (input.getInt16(number) == RTCAN)
        return false;
    wchar_t keyword[kSetvarKeywordBufferSize] = {};
    int chosen = -1;
    if (input.getKeywordAfterInput(keyword, kSetvarKeywordBufferSize) == RTNORM) {
        keyword[kSetvarKeywordBufferSize - 1] = L'\0';
        chosen = TavoAcquireInput::getChosenIdxFromGivenKeywordList(keyword, keywords.c_str());
    }
    // ON, True and Yes stand for 1; OFF, False and No for 0. Without a keyword the number
    // typed is taken as it is, DIMASO and DIMASSOC included: the range check of the write keeps
    // it within the variable's range.
    if (chosen >= 0 && chosen <= 5)
        number = chosen % 2 == 0 ? 1 : 0;
    value.restype = RTSHORT;
    value.resval.rint = number;
    return true;
}

// Reads the new value into value by the row's type; false when the dialogue ends without one.
bool setvarReadValue(const PvSysvarLink *row, TavoAcquireInput &input, resbuf &value)
{
    switch (row->type) {
    case RTREAL:
        return input.getDistance(value.resval.rreal) == RTNORM;
    case RTANG:
        return input.getAngle(value.resval.rreal) == RTNORM;
    case RTPOINT:
    case RT3DPOINT:
        return input.getPoint(value.resval.rpoint) == RTNORM;
    case RTLONG: {
        int number = value.resval.rlong;
        if (input.getInt32(number) != RTNORM)
            return false;
        value.resval.rlong = number;
        return true;
    }
    case RTSTR: {
        setvarChangeFlags(input, kSetvarStringInputFlags);
        wchar_t text[kSetvarStringBufferSize] = {};
        if (input.getString(text, kSetvarStringBufferSize) != RTNORM)
            return false;
        // A requester that fills the whole buffer leaves no terminator.
        text[kSetvarStringBufferSize - 1] = L'\0';
        ktutFreeRbString(&value);
        ktutBuildRbString(&value, text);
        return value.resval.rstring != nullptr;
    }
    case RTSHORT:
        return setvarReadShort(row, input, value);
    default:
        return false;
    }
}

} // namespace

int TavoSysvarUtility::setSysvarCmd(const wchar_t *typed)
{
    if (!typed)
        return -1;
    if (std::wcslen(typed) >= kSetvarNameBufferSize)
        return -1;
    const PvSysvarLink *row = tavoFindSysvarData(typed);
    if (!row)
        return -1;

    const bool plotStyleFixed = setvarPlotStyleFixed(typed);
    const bool limitsFixed = setvarLimitsFixed(typed);

    SetvarValue value;
    if (tavoGetSysvar(row, &value.rb, true) != RTNORM)
        return RTERROR;

    if (plotStyleFixed) {
        (void)ktutPrintf(setvarText(kSetvarByColor).c_str(), row->name);
        return 0;
    }
    if ((row->flags & kSysvarReadOnly) || limitsFixed) {
        setvarShowReadOnly(row, value.rb);
        return 0;
    }

    setvarShowPrompt(row, value.rb);
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    setvarChangeFlags(*input, kSetvarInputFlags);
    if (!setvarReadValue(row, *input, value.rb))
        return -1;
    // A refused write has recorded its undo and sent its notices already; the user is told.
    if (tavoSetSysvar(row, &value.rb) != RTNORM)
        (void)ktutPrintf(setvarText(kSetvarRefused).c_str(), row->name);
    return 0;
}
