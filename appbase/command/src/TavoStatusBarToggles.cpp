// The status-bar procedures: each takes the document lock and an undo group of its own (unless
// a command has one open), toggles its drafting aid through the system variables and echoes
// the new state.

#include "TavoStatusBarToggles.h"

#include "ITavoCoreUserIO.h"
#include "KtApDocImpManager.h"
#include "KtEdFlatFunctions.h"
#include "TavoActiveDocument.h"
#include "TavoCoordinateDisplay.h"
#include "TavoDocContext.h"
#include "TavoFlatUtil.h"
#include "TavoResBuf.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"
#include "TavoUserInteraction.h"

namespace {

// Object snap is suppressed while this bit of OSMODE is set.
constexpr int kStbOsnapSuppressed = 0x4000;
// The AUTOSNAP bits of polar tracking and object snap tracking.
constexpr int kStbPolarBit = 0x8;
constexpr int kStbTrackBit = 0x10;

// The lock, undo group and resource module of one run of a procedure; the destructor closes
// what the constructor opened, in reverse.
class _StatusBarCommandWrapper
{
public:
    _StatusBarCommandWrapper(const wchar_t *globalName, const wchar_t *localName)
    {
        if (KtApDocImpManager *manager = getKtApDocImpManager())
            m_locked = manager->lockCurDocument(globalName, KtAp::kLockWrite, true, false)
                       == Tavo::eOk;
        TavoUndoController *undo = curDocUndoController();
        if (undo && !undo->currentRecord()) {
            (void)undo->beginCommand(globalName, localName, false, TavoUndo::kUndoCmdStandard);
            m_undo = undo->currentRecord() != nullptr;
        }
    }

    ~_StatusBarCommandWrapper()
    {
        if (m_undo) {
            if (TavoUndoController *undo = curDocUndoController())
                (void)undo->endCommand(false);
            (void)ktutPrintf(L"\n");
        }
        // Only a lock this run took is given back: releasing another holder's lock would
        // leave its changes unguarded.
        if (m_locked) {
            if (KtApDocImpManager *manager = getKtApDocImpManager())
                (void)manager->unlockDocument(manager->curDocument());
        }
    }

    _StatusBarCommandWrapper(const _StatusBarCommandWrapper &) = delete;
    _StatusBarCommandWrapper &operator=(const _StatusBarCommandWrapper &) = delete;

private:
    // Made first, so that the resource module is restored last.
    TavoAppResourceScope m_resources;
    bool m_locked = false;
    bool m_undo = false;
};

// The variable's integer value; false when it cannot be read or holds no integer.
bool stbRead(const wchar_t *name, int &value, short &type)
{
    resbuf rb{};
    if (ktedGetVar(name, &rb) != RTNORM)
        return false;
    type = rb.restype;
    if (rb.restype == RTSHORT)
        value = rb.resval.rint;
    else if (rb.restype == RTLONG)
        value = static_cast<int>(rb.resval.rlong);
    else
        return false;
    return true;
}

// Writes value back in the type the variable was read in.
bool stbWrite(const wchar_t *name, int value, short type)
{
    resbuf rb{};
    rb.restype = type;
    if (type == RTLONG)
        rb.resval.rlong = value;
    else
        rb.resval.rint = static_cast<short>(value);
    return ktedSetVar(name, &rb) == RTNORM;
}

void stbPrint(const wchar_t *message)
{
    (void)ktutPrintf(L"%s", message);
}

// An on/off variable: non-zero becomes 0, 0 becomes 1.
void stbToggleOnOff(const wchar_t *name, const wchar_t *on, const wchar_t *off)
{
    int value = 0;
    short type = RTSHORT;
    if (!stbRead(name, value, type))
        return;
    const bool wasOn = value != 0;
    if (stbWrite(name, wasOn ? 0 : 1, type))
        stbPrint(wasOn ? off : on);
}

// One bit of AUTOSNAP flipped; the other bits stay.
void stbToggleAutoSnapBit(int bit, const wchar_t *on, const wchar_t *off)
{
    int value = 0;
    short type = RTSHORT;
    if (!stbRead(L"AUTOSNAP", value, type))
        return;
    const bool wasSet = (value & bit) != 0;
    if (stbWrite(L"AUTOSNAP", value ^ bit, type))
        stbPrint(wasSet ? off : on);
}

// The drafting-settings dialog as a transparent command: the text with its terminator typed
// into the active document's input object.
void stbStartDraftingSettings()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    ITavoCoreUserIO *input = context ? context->coreUserIO() : nullptr;
    if (!input)
        return;
    static const wchar_t kText[] = L"'DSETTINGS";
    const TavoCoreUIO::InputEvent record{};
    (void)input->postInputText(&record, kText, static_cast<int>(sizeof kText / sizeof *kText));
}

void stbCoordinate()
{
    _StatusBarCommandWrapper frame(L"Coordinate", L"坐标");
    int value = 0;
    short type = RTSHORT;
    if (!stbRead(L"COORDS", value, type))
        return;
    const TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    const bool tracking =
            ktedIsDragging() != 0 || (interaction && interaction->isRubberBandShown());
    int next = 0;
    if (tracking)
        next = value > 0 ? (value > 2 ? 2 : value - 1) : 2;
    else
        next = value != 0 ? 0 : 2;
    if (!stbWrite(L"COORDS", next, type))
        return;
    stbPrint(next == 0 ? L" <Coords off> " : L" <Coords on> ");
    ktedUpdateCoordinateDisplay();
}

void stbSnapMode()
{
    _StatusBarCommandWrapper frame(L"Snapmode", L"捕捉模式");
    stbToggleOnOff(L"SNAPMODE", L" <Snap on> ", L" <Snap off> ");
}

void stbGrid()
{
    _StatusBarCommandWrapper frame(L"Grid", L"栅格");
    stbToggleOnOff(L"GRIDMODE", L" <Grid on> ", L" <Grid off> ");
}

void stbOrtho()
{
    _StatusBarCommandWrapper frame(L"Ortho", L"正交");
    stbToggleOnOff(L"ORTHOMODE", L" <Ortho on> ", L" <Ortho off> ");
}

void stbPolarTrack()
{
    _StatusBarCommandWrapper frame(L"PolarTrack", L"极轴追踪");
    stbToggleAutoSnapBit(kStbPolarBit, L" <Polar on> ", L" <Polar off> ");
}

void stbObjectSnap()
{
    _StatusBarCommandWrapper frame(L"ObjectSnap", L"对象捕捉");
    int value = 0;
    short type = RTSHORT;
    if (!stbRead(L"OSMODE", value, type))
        return;
    if (value & kStbOsnapSuppressed) {
        // Suppressed with no mode chosen: turning it on would snap to nothing.
        if (value == kStbOsnapSuppressed) {
            stbStartDraftingSettings();
            return;
        }
        if (stbWrite(L"OSMODE", value & ~kStbOsnapSuppressed, type))
            stbPrint(L" <Object Snap on> ");
        return;
    }
    if (value == 0) {
        stbStartDraftingSettings();
        return;
    }
    if (stbWrite(L"OSMODE", value | kStbOsnapSuppressed, type))
        stbPrint(L" <Object Snap off> ");
}

void stbObjectTrack()
{
    _StatusBarCommandWrapper frame(L"ObjectTrack", L"对象追踪");
    stbToggleAutoSnapBit(kStbTrackBit, L" <Object Snap Tracking on> ",
                         L" <Object Snap Tracking off> ");
}

void stbDynInput()
{
    _StatusBarCommandWrapper frame(L"DynamicInput", L"动态输入");
}

void stbLineWeight()
{
    _StatusBarCommandWrapper frame(L"LineWeight", L"线宽");
    stbToggleOnOff(L"LWDISPLAY", L" <Linewidth on> ", L" <Linewidth off> ");
    ktedUpdateDisplay();
}

void stbCycleSelection()
{
    _StatusBarCommandWrapper frame(L"CycleSel", L"循环选择");
    stbToggleOnOff(L"SELECTIONCYCLING", L" <SelectionCycling on> ", L" <SelectionCycling off> ");
}

// The buttons whose action the application window carries out itself still record their undo
// group under their name.
void stbModel()
{
    _StatusBarCommandWrapper frame(L"ModelSpace", L"模型空间");
}

void stbPaper()
{
    _StatusBarCommandWrapper frame(L"PaperSpace", L"图纸空间");
}

void stbDynamic() {}

void stbVpMax()
{
    _StatusBarCommandWrapper frame(L"ViewportMax", L"视口最大化");
}

void stbVpMin()
{
    _StatusBarCommandWrapper frame(L"ViewportMin", L"视口还原");
}

void stbSpaceSwitch()
{
    _StatusBarCommandWrapper frame(L"SwitchWorkingSpace", L"切换工作空间");
}

void stbFullScreen()
{
    _StatusBarCommandWrapper frame(L"FullScreen", L"全屏显示");
}

void stbLockUi()
{
    _StatusBarCommandWrapper frame(L"LockUI", L"锁定界面");
}

const TavoStatusBarToggle kStbToggles[] = {
        {L"COORDINATE_STB", &stbCoordinate},
        {L"SNAPMODE_STB", &stbSnapMode},
        {L"GRID_STB", &stbGrid},
        {L"ORTHO_STB", &stbOrtho},
        {L"POLARTRACK_STB", &stbPolarTrack},
        {L"OBJSNAP_STB", &stbObjectSnap},
        {L"OBJTRACK_STB", &stbObjectTrack},
        {L"DYNINPUT_STB", &stbDynInput},
        {L"LINEWEIGHT_STB", &stbLineWeight},
        {L"CYCLESELECTION_STB", &stbCycleSelection},
        {L"MODEL_STB", &stbModel},
        {L"PAPER_STB", &stbPaper},
        {L"DYNAMIC_STB", &stbDynamic},
        {L"VPMAX_STB", &stbVpMax},
        {L"VPMIN_STB", &stbVpMin},
        {L"SPACESWITCH_STB", &stbSpaceSwitch},
        {L"FULLSCREEN_STB", &stbFullScreen},
        {L"LOCKUI_STB", &stbLockUi},
};

constexpr int kStbToggleCount = static_cast<int>(sizeof kStbToggles / sizeof *kStbToggles);

} // namespace

const TavoStatusBarToggle *tavoStatusBarToggles(int &count)
{
    count = kStbToggleCount;
    return kStbToggles;
}

void InitStatusBarCmd()
{
    for (const TavoStatusBarToggle &toggle : kStbToggles)
        (void)TavoUserInteraction::registerTransparentExecuteProc(toggle.name, toggle.proc);
}

void UnInitStatusBarCmd()
{
    for (const TavoStatusBarToggle &toggle : kStbToggles)
        TavoUserInteraction::unregisterTransparentExecuteProc(toggle.name);
}
