// The display state as the shell, the controls and the graphics module ask about it.
#include "TavoDisplayState.h"

#include "ITavoCmdTarget.h"
#include "ITavoGsDevice.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbViewport.h"
#include "KtEdDisplayRefresh.h"
#include "KtEdFlatFunctions.h"
#include "KtGsView.h"
#include "KtString.h"
#include "PvBasePalette.h"
#include "PvExUcsIconManager.h"
#include "PvGsHostServices.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDSLUtil.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUserPreference.h"

#include <cwchar>

#include "CTavoDwgDoc.h"
#include "CTavoMainFrame.h"

namespace {

// Answers questions about the display state and keeps the two status-line texts. Settings come
// from registry-backed variables, the function interface, the user preferences or the working
// database, with a fixed answer for a variable that cannot be read. For MODEMACRO, the macro is
// evaluated, compared with the last result and, if changed, sent through the status-text routine
// shared with the coordinates, which pads it in a static buffer and hands it to the main window.
// The last function offers some of these answers to the graphics module as callbacks.
constexpr int kStatusTextSize = 256;

// The status line's memory: what was shown last, so that a shorter text covers it.
int s_nPrevCoordLen = 0;
// Holds the length without padding, so a text is padded only as far as its direct predecessor
// reached.
int s_nPrevModeMacroLen = 0;

KtString &lastModeMacroText()
{
    static KtString s_szRescentMacroModeText;
    return s_szRescentMacroModeText;
}

// The last coordinate and MODEMACRO texts as handed to the main window.
wchar_t s_shownText[2][kStatusTextSize] = {};

bool readRegNumber(const wchar_t *name, std::int64_t &number)
{
    resbuf value{};
    if (!tavoGetRegVarValue(name, &value))
        return false;
    switch (value.restype) {
    case RTSHORT:
        number = value.resval.rint;
        return true;
    case RTLONG:
        number = value.resval.rlong;
        return true;
    default:
        return false;
    }
}

std::uint32_t regColor(const wchar_t *name, std::uint32_t unreadable)
{
    std::int64_t value = 0;
    if (!readRegNumber(name, value))
        return unreadable;
    return tavoColorFromVariableValue(value) & 0xFFFFFFu;
}

// A variable through the function interface as a 16-bit value; false when it does not read.
bool readShortVar(const wchar_t *name, short &number)
{
    resbuf value{};
    if (ktedGetVar(name, &value) != RS_NORMAL)
        return false;
    switch (value.restype) {
    case RTSHORT:
        number = value.resval.rint;
        return true;
    case RTLONG:
        // Keeps the low 16 bits: 65537 reads as 1.
        number = static_cast<short>(value.resval.rlong);
        return true;
    default:
        return false;
    }
}

// A text of 5 characters after one of 12 is sent as 5 characters and 7 blanks. text must not point
// into the slot's own buffer, which is wiped before the copy.
void showStatusText(int slot, int &previousLength, const wchar_t *text,
                    void (CTavoMainFrame::*show)(const wchar_t *))
{
    wchar_t *buffer = s_shownText[slot];
    std::wmemset(buffer, L'\0', kStatusTextSize);
    const int padTo = previousLength < kStatusTextSize ? previousLength : kStatusTextSize - 1;
    ktutCopyStringWithPaddingToOrderLen(buffer, kStatusTextSize, padTo, text ? text : L"",
                                        text ? -1 : 0);
    ITavoAppInterface *app = GetTavoAppInterface();
    // Without a main window the buffer and length are still updated, so ktedStatusAreaText stays
    // current.
    if (CTavoMainFrame *frame = app ? app->GetTavoMainFrame() : nullptr)
        (frame->*show)(buffer);
    const std::size_t length = text ? std::wcslen(text) : 0;
    previousLength = length < std::size_t(kStatusTextSize) ? int(length) : kStatusTextSize - 1;
}

} // namespace

// Space and views.

bool isPaperSpaceLayout()
{
    const KtDbHeaderVar *vars = tavoGetCurrentHeaderVar();
    return vars && !vars->tilemode();
}

ITavoGsDevice *tavoGetDisplayGsDevice()
{
    TavoGraphics *graphics = GetActiveGraphics();
    return graphics ? graphics->getDisplayDevice() : nullptr;
}

KtGsView *tavoGetGsViewByViewportNumber(int number)
{
    // The display device is always the graphics system's screen device.
    auto *device = tavoGetDisplayGsDevice();
    return device ? device->getGsViewByVpNumb(number) : nullptr;
}

void activateSmallVpById(KtDbObjectId id)
{
    KtDbViewport *viewport = nullptr;
    if (id.isNull() || ktdbOpenObjectAs(id, viewport, KtDb::kForRead) != Tavo::eOk || !viewport)
        return;
    // Fetched while the viewport is still open; the object is not touched after close.
    KtGsView *view = viewport->getGsView();
    (void)viewport->close();
    TavoGraphics *graphics = GetActiveGraphics();
    if (graphics && view)
        (void)graphics->activateGsView(ktgsTavoViewOf(view), true);
}

void pvSetLayerTableChanges()
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return;
    graphics->invalidate(4, true, true);
    graphics->drawCursor();
}

void invalidateGraphicCache()
{
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->invalidate(4, true, true);
}

bool tavoCurPanOrZoom()
{
    const ITavoCmdTarget *target = tavoActiveCmdTarget();
    if (!target || !target->isDragging())
        return false;
    // Types 1 and 2 count only during a drag; a target that is merely active gives false.
    const int type = target->getType();
    return type == 1 || type == 2;
}

// Colours and scale.

std::uint32_t tavoColorFromVariableValue(std::int64_t value)
{
    // Keeps the low 32 bits. Values from 1 to 255 are palette indices; others carry the colour in
    // their upper three bytes, so 0x11223344 becomes 0x112233 and 0 stays 0.
    const auto word = static_cast<std::uint32_t>(value);
    if (word >= 1 && word <= 255) {
        const unsigned char *palette = GetBasePaletteColors();
        if (!palette)
            return 0xFFFFFFu;
        // Index 1 is the first entry. Its first three bytes run from high to low: 0x10, 0x20, 0x30
        // give 0x102030.
        const unsigned char *entry = palette + std::size_t(word - 1) * kPvBasePaletteEntrySize;
        return (std::uint32_t(entry[0]) << 16) | (std::uint32_t(entry[1]) << 8) | entry[2];
    }
    return word >> 8;
}

std::uint32_t getBKGColor(bool modelSpace)
{
    return modelSpace ? regColor(L"BKGCOLOR", 0x000000u) : regColor(L"PVPSCOLOR", 0xFFFFFFu);
}

std::uint32_t getUseCrossColor(bool modelSpace)
{
    return regColor(modelSpace ? L"_PV_USECROSSCOLOR" : L"_PV_PSUSECROSSCOLOR", 0xFFFFFFu);
}

std::uint32_t getPrintPreviewBKGColor()
{
    return regColor(L"PVPREVIEWCOLOR", 0xFFFFFFu);
}

double tavoGetLWDISPSCALE()
{
    std::int64_t value = 0;
    if (!readRegNumber(L"LINEWEIGHTDISPLAYSCALE", value))
        return 1.0;
    // Counts steps of 0.05, so 20 gives 1.0, the same as an unreadable value.
    return double(static_cast<short>(value)) * 0.05;
}

std::uint32_t tavoRgbToDeviceColor(std::uint32_t rgb)
{
    // Swaps the outer bytes and drops the top one: 0x112233 becomes 0x332211. A second call swaps
    // them back.
    return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

// Drafting modes.

bool isPolarModeOn()
{
    return (TavoUserPreference::getUserPreference().AUTOSNAP & 8) != 0;
}

bool isAutoTrackModeOn()
{
    return (TavoUserPreference::getUserPreference().AUTOSNAP & 16) != 0;
}

bool isOrthoModeOn()
{
    short value = 0;
    return readShortVar(L"ORTHOMODE", value) && value != 0;
}

bool isOsnapModeOn()
{
    short value = 0;
    // Tests only bit 0x4000, so an OSMODE of 0 gives true; an unreadable one gives false.
    return readShortVar(L"OSMODE", value) && (value & 0x4000) == 0;
}

bool isSnapModeOn()
{
    short value = 0;
    return readShortVar(L"SNAPMODE", value) && value != 0;
}

bool isGridOn()
{
    short value = 0;
    return readShortVar(L"GRIDMODE", value) && value != 0;
}

bool isDisplayLineWeight()
{
    const KtDbDatabase *db = ktdbWorkingDatabase();
    return db && db->lineWeightDisplay();
}

bool isCoordsOn()
{
    const KtDbDatabase *db = ktdbWorkingDatabase();
    return db && db->coords() != 0;
}

// Status-line texts.

void ktutCopyStringWithPaddingToOrderLen(wchar_t *dst, int capacity, int padTo, const wchar_t *src,
                                         int length)
{
    if (!dst || capacity < 1)
        return;
    // -1 asks for the length to be measured; other negative values count as 0. An explicit length
    // must not exceed the text, or the padding would land behind an earlier terminator.
    if (length == -1)
        length = src ? int(std::wcslen(src)) : 0;
    if (!src || length < 0)
        length = 0;
    const int n = length < capacity ? length : capacity - 1;
    if (src)
        std::wcsncpy(dst, src, std::size_t(n));
    dst[n] = L'\0';
    // The pad and its terminator stay inside the buffer.
    if (padTo > capacity - 1)
        padTo = capacity - 1;
    // The blanks overwrite the terminator at n, hence the new one at padTo. A text abc with padTo
    // 6 ends with three blanks; one already long enough is left alone.
    if (n < padTo) {
        for (int i = n; i < padTo; ++i)
            dst[i] = L' ';
        dst[padTo] = L'\0';
    }
}

void ktedDisplayCoordinate(const wchar_t *text)
{
    showStatusText(0, s_nPrevCoordLen, text, &CTavoMainFrame::setCoordText);
}

void ktedDisplayModeMacro(const wchar_t *text)
{
    showStatusText(1, s_nPrevModeMacroLen, text, &CTavoMainFrame::setModeMacroText);
}

const wchar_t *ktedStatusAreaText(bool coordinates)
{
    // Points into the static buffer, padding included. The next display call for the same slot
    // changes it, so a caller that keeps the text must copy it.
    return s_shownText[coordinates ? 0 : 1];
}

void ktedEvaluateAndDisplayMacroMacro()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (!app || app->GetTavoDocumentCount() < 1)
        return;
    const wchar_t *macro = ktedModeMacroVar();
    if (macro && *macro) {
        KtString evaluated;
        {
            const TavoDSLUtil::TavoDSLEditorTimer timer;
            (void)ktedEvaluateDiesel(macro, evaluated);
        }
        const wchar_t *now = evaluated.kwszPtr();
        const wchar_t *last = lastModeMacroText().kwszPtr();
        // An unchanged result leaves the status line alone; null pointers compare as empty texts.
        if (std::wcscmp(now ? now : L"", last ? last : L"") == 0)
            return;
        lastModeMacroText() = evaluated;
    }
    // With an empty macro nothing is evaluated and the last text is shown again.
    ktedDisplayModeMacro(lastModeMacroText().kwszPtr());
}

void ktedUpdateMacroModeDisplay(int flags)
{
    // Forgetting the last text lets the evaluation below show a non-empty result even if it has
    // not changed. Flags 3 thus forces a refresh, and the clearing must come first.
    if (flags & 1)
        lastModeMacroText() = KtString();
    const wchar_t *macro = ktedModeMacroVar();
    if ((flags & 2) && macro && *macro)
        ktedEvaluateAndDisplayMacroMacro();
}

bool shouldDisplayMessage()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!context)
        return true;
    const TavoDocData *data = ktedDocDataByDocContext(context);
    // Only the low 16 bits decide. Without document data the test is passed over.
    if (data && static_cast<std::uint16_t>(data->_messageDisplay) == 0)
        return false;
    // NOMUTT and MENUECHO that cannot be read count as 0.
    short nomutt = 0;
    if (readShortVar(L"NOMUTT", nomutt) && nomutt != 0)
        return false;
    // Bits 4 and 8 must both be set before MENUECHO matters: with 8 alone the message is shown
    // whatever MENUECHO holds.
    const std::uint32_t sources = data ? data->_scriptCmdLineState : 0;
    short menuEcho = 0;
    if ((sources & 12) == 12 && readShortVar(L"MENUECHO", menuEcho) && (menuEcho & 2) != 0)
        return false;
    return true;
}

bool ktedIsInputPending()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context && context->hasUnhandledInput();
}

void tavoFillDisplayStateHostServices(PvGsHostServices &services)
{
    // The callbacks capture nothing and read the settings afresh at each call, so later changes
    // show without refilling the table. The colour is converted here because getBKGColor returns
    // the opposite byte order.
    services.getBKGColor = [](bool modelSpace) -> KtGsColor {
        return tavoRgbToDeviceColor(getBKGColor(modelSpace));
    };
    services.tavoGetLWDISPSCALE = [] { return tavoGetLWDISPSCALE(); };
    services.tavoCurPanOrZoom = [] { return tavoCurPanOrZoom(); };
    // The view may outlive the graphics it names; the icon managers know whether it has an
    // icon.
    services.deleteUcsIcon = [](ITavoGraphics *, KtGsView *view) {
        if (view)
            PvExUcsIconManager::forgetView(ktgsTavoViewOf(view));
    };
}
