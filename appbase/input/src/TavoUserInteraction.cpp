// The core input dispatcher: the input cycle, the character handler, line completion, the caret
// and the request operations.

#include "TavoUserInteraction.h"

#include "ITavoCoreUserIO.h"
#include "KtEdCommand.h"
#include "PvSysvarValue.h"
#include "TavoBlipMarkerManager.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCmdMainLoop.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoInputParsing.h"
#include "TavoOSnapManager.h"
#include "TavoResourceManager.h"
#include "TavoRxContext.h"
#include "TavoScriptInput.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

TavoUserInteraction::TransparentProcMap TavoUserInteraction::sm_tpMap;

bool TavoUserInteraction::TransparentNameLess::operator()(const KtString &a,
                                                          const KtString &b) const
{
    return a.compare(b) < 0;
}

namespace {

using namespace TavoCoreUIO;

// Statuses of the request operations.
constexpr int kDispatchNormal = 5100;
constexpr int kDispatchNone = 5000;
constexpr int kDispatchFailed = -5001;
constexpr int kDispatchCancelled = -5002;
constexpr int kDispatchString = 5005;
constexpr int kDispatchEntity = 5006;
constexpr int kDispatchPicks = 5007;
constexpr int kDispatchInterrupted = 5027;
constexpr int kDispatchScreenPick = 186;

// The record kind of a menu-macro character.
constexpr int kDispatchMacroType = 0x10000;
// Bits of the document data's macro-input flags the input cycle owns.
constexpr std::uint32_t kDispatchMacroSpace = 0x4;
constexpr std::uint32_t kDispatchMacroChar = 0x8;
constexpr std::uint32_t kDispatchMacroDone = 0x10;

// A pointer kind is recognised both as the whole word and as its low byte.
bool dispatchKindIs(std::uint32_t kind, std::uint32_t wanted)
{
    return kind == wanted || (kind & 0xFFu) == wanted;
}

TavoDocData *dispatchDocData(TavoDocContext *context)
{
    TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
    return data ? data->docData() : nullptr;
}

TavoGraphics *dispatchGraphics(TavoDocContext *context)
{
    TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
    return data ? data->graphics() : nullptr;
}

short dispatchShortVar(const wchar_t *name)
{
    short value = 0;
    return tavoGetShortSysvar(name, value) ? value : 0;
}

// The number of characters of the buffer's text, checked against its capacity.
int dispatchTextLength(const TavoTextEditorBuffer *buffer)
{
    if (!buffer)
        return 0;
    const int length = std::min(buffer->length, TavoTextEditorBuffer::kCapacity) - 1;
    return length < 0 ? 0 : length;
}

// Takes one trailing space off the buffer.
void dispatchDropTrailingSpace(TavoTextEditorBuffer *buffer)
{
    const int length = dispatchTextLength(buffer);
    if (length <= 0 || buffer->text[length - 1] != L' ')
        return;
    buffer->text[length - 1] = L'\0';
    buffer->length = length;
    buffer->selStart = std::min<std::uint16_t>(buffer->selStart, std::uint16_t(length - 1));
    buffer->selEnd = std::min<std::uint16_t>(buffer->selEnd, std::uint16_t(length - 1));
    buffer->modified = 1;
}

void dispatchEmptyBuffer(TavoTextEditorBuffer *buffer)
{
    if (!buffer)
        return;
    buffer->length = 1;
    buffer->text[0] = L'\0';
    buffer->selStart = 0;
    buffer->selEnd = 0;
}

// The innermost plug-in command's flags ask the input object for interrupt events too.
bool dispatchPlugInWantsInterrupts(TavoDocContext *context)
{
    TavoRxCmdContext *rx = context ? context->rxCmdContext() : nullptr;
    KtEdCommand *command = rx ? rx->topCmd() : nullptr;
    return command && (unsigned(command->commandFlags()) & 0x620800u) == 0x400000u;
}

std::wstring dispatchUpper(const wchar_t *text, int length)
{
    std::wstring upper(text, std::size_t(length));
    for (wchar_t &c : upper)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return upper;
}

// The caller's request context, or own when the caller gave none of the dispatcher's kind.
TavoCoreUserInteractionCtx *dispatchRequest(ITavoCoreUIOContext *context,
                                            TavoCoreUserInteractionCtx &own)
{
    auto *request = dynamic_cast<TavoCoreUserInteractionCtx *>(context);
    return request ? request : &own;
}

// Parses the keyboard buffer's text as a typed value (TypedValue) into value.
int dispatchTypedValue(ITavoCoreUserIO *io, double value[3])
{
    const TavoTextEditorBuffer *buffer = io ? io->textBuffer() : nullptr;
    return TavoUserInteraction::string2Value(buffer ? buffer->text : nullptr,
                                             dispatchTextLength(buffer), value);
}

// Reports the text of a string id and prompts again. The two id forms of badInput read alike
// without further arguments: the one without them is named.
void dispatchReport(TavoUserInteraction *interaction, unsigned int id)
{
    void (TavoUserInteraction::*report)(bool, unsigned int) = &TavoUserInteraction::badInput;
    (interaction->*report)(true, id);
}

} // namespace

// ---- Construction -----------------------------------------------------------------------------

TavoUserInteraction::TavoUserInteraction() : m_pDocContext(GetTavoAppCtxActiveDocContext()) {}

TavoUserInteraction::TavoUserInteraction(TavoDocContext *docContext) : m_pDocContext(docContext) {}

TavoUserInteraction::~TavoUserInteraction() = default;

void TavoUserInteraction::_bindDocumentContext(TavoDocContext *docContext)
{
    m_pDocContext = docContext;
}

bool TavoUserInteraction::_isActiveDocument() const
{
    return m_pDocContext && GetTavoAppCtxActiveDocContext() == m_pDocContext;
}

void TavoUserInteraction::_handleInterruptCtx(TavoCoreUIO::TavoCoreUIOEventFilter &filter) const
{
    if (dispatchPlugInWantsInterrupts(m_pDocContext))
        filter |= 0x10u;
}

ITavoCoreUserIO *TavoUserInteraction::coreUserIO() const
{
    return m_pDocContext ? m_pDocContext->coreUserIO() : nullptr;
}

bool TavoUserInteraction::waitForInput()
{
    return false;
}

void TavoUserInteraction::restoreOSnapMode()
{
    // The object-snap manager takes its modes from OSMODE again.
    if (TavoGraphics *graphics = osnapGraphics())
        if (TavoOSnapManager *manager = graphics->osnapManager())
            manager->applySysOsMode();
}

// ---- What the cycle asks of the pipeline and the blip markers ---------------------------------

void TavoUserInteraction::_dispatchScreenPoint(TavoCoreUserInteractionCtx *context)
{
    // Without a view the pipeline cannot convert the position and leaves the point alone: the
    // screen position then stands for it, as the command loop's pick has always read it. With a
    // view only the pipeline writes the point, and a click that switched views keeps the last
    // one: a position in pixels is never handed on as a drawing point.
    TavoGraphics *graphics = dispatchGraphics(m_pDocContext);
    if (!graphics || !graphics->activeGsView())
        m_cache.point.set(double(m_cache.screenX), double(m_cache.screenY), 0.0);
    _handleScreenPoint(context);
}

int TavoUserInteraction::_dispatchTangentBase()
{
    if (!m_rubberBandShown)
        return kTangentBaseUnchanged;
    return _updateRubberBandBasePoint(dispatchGraphics(m_pDocContext), m_cache.point);
}

void TavoUserInteraction::_dispatchBlip()
{
    if (TavoGraphics *graphics = dispatchGraphics(m_pDocContext))
        if (TavoBlipMarkerManager *blips = graphics->blipMarkerManager())
            blips->addBlipPoint(m_cache.point);
}

// ---- Request operations -----------------------------------------------------------------------

int TavoUserInteraction::getCoreInput(ITavoCoreUIOContext *context)
{
    if (!_isActiveDocument())
        return kDispatchFailed;
    return readNextEvent(context);
}

int TavoUserInteraction::readNextEvent(ITavoCoreUIOContext *context)
{
    ITavoCoreUserIO *io = coreUserIO();
    if (!io)
        return kDispatchFailed;
    TavoCoreUserInteractionCtx own(m_pDocContext);
    TavoCoreUserInteractionCtx *request = dispatchRequest(context, own);
    ITavoCoreUIOContext *waitContext = context ? context : request;

    *request->eventFilter() |= 0x2Fu;
    _handleInterruptCtx(*request->eventFilter());
    TavoDocData *data = dispatchDocData(m_pDocContext);
    if (data)
        data->_scriptCmdLineState &=
                ~(kDispatchMacroSpace | kDispatchMacroChar | kDispatchMacroDone);
    TavoTextEditorBuffer *buffer = io->textBuffer();
    TavoAppResourceScope strings;

    for (;;) {
        const int event = io->waitForEvent(waitContext);
        int result = 0;
        switch (event) {
        case kPointerEvent: {
            int x = 0;
            int y = 0;
            int kind = 0;
            int modifiers = 0;
            if (io->readPointerEvent(&x, &y, &kind, &modifiers) != 0)
                continue;
            m_cache.screenX = x;
            m_cache.screenY = y;
            m_cache.pointerKind = std::uint32_t(kind);
            m_cache.modifiers = std::uint32_t(modifiers);
            const short shortcutMenu = dispatchShortVar(L"SHORTCUTMENU");
            const std::uint32_t read = m_cache.pointerKind;
            if (dispatchKindIs(read, kPointerMove)) {
                _dispatchScreenPoint(request);
                if (request->hasRTFlag(TavoCoreUserInteractionCtx::kRTMotionEnds))
                    return kPointerResult;
            } else if (dispatchKindIs(read, kPointerPress)) {
                _dispatchScreenPoint(request);
                if (!request->hasRTFlag(TavoCoreUserInteractionCtx::kRTPickEnds))
                    continue;
                if (dispatchShortVar(L"BLIPMODE") != 0)
                    _dispatchBlip();
                const int tangent = _dispatchTangentBase();
                if (tangent == kTangentBaseFailed) {
                    dispatchReport(this, 5131u);
                    continue;
                }
                if (tangent == kTangentBaseFound)
                    m_deferredEntity = KtDbObjectId();
                return kPointerResult;
            } else if (dispatchKindIs(read, kPointerRelease)) {
                if (request->hasRTFlag(TavoCoreUserInteractionCtx::kRTButtonEnds))
                    return kPointerResult;
            } else if (dispatchKindIs(read, 4)) {
                if (shortcutMenu == 0 && (m_cache.modifiers & 0xFu) == 0)
                    _dispatchPostKey(13);
            } else if (dispatchKindIs(read, 5)) {
                if (request->hasRTFlag(TavoCoreUserInteractionCtx::kRTButtonEnds))
                    return kPointerResult;
                if (shortcutMenu != 0)
                    _dispatchPostKey(13);
            } else if (dispatchKindIs(read, kPointerDoubleClick)) {
                _dispatchScreenPoint(request);
            }
            continue;
        }
        case kCharEvent: {
            m_cache.pointerKind = kCharacterKind;
            int character = 0;
            int flags = 0;
            if (io->readCharEvent(&character, &flags) != 0)
                return kCharReadFailed;
            int current = 0;
            int previous = 0;
            (void)io->readEventTypes(&current, &previous);
            if (current == kDispatchMacroType && data)
                data->_scriptCmdLineState |= kDispatchMacroChar;
            bool done = false;
            const int handled = _handleCharInput(character, std::uint32_t(flags), current, previous,
                                                 request, buffer, result, done);
            if (done)
                return result;
            if (handled == kCharHandled) {
                if (request->hasRTFlag(TavoCoreUserInteractionCtx::kRTCharacterEnds))
                    return kCharacterResult;
                continue;
            }
            if (handled == kCharNoProc
                && request->hasRTFlag(TavoCoreUserInteractionCtx::kRTCharacterEnds))
                return kCharacterResult;
            if (_completeLine(request, buffer, false, result))
                return result;
            continue;
        }
        case kLineComplete:
            if (_completeLine(request, buffer, true, result))
                return result;
            continue;
        case kCaretEvent:
            _handleCaret();
            continue;
        case kInterrupted:
            return kInputInterrupted;
        case kInputRestarted:
            return kInputRestarted;
        case kNoEvent:
            // Wait where the document can. A polling read answers at once: with nothing queued
            // there is nothing to wait for either, and a request that waited again would spin.
            if (!io->isPolling() && waitForInput())
                continue;
            return kDispatchFailed;
        default:
            return kUnhandledEvent;
        }
    }
}

void TavoUserInteraction::_dispatchPostKey(int character)
{
    ITavoCoreUserIO *io = coreUserIO();
    if (!io)
        return;
    InputEvent record;
    record.kind = kTypedKey;
    record.value = character;
    (void)io->postInputRecord(&record);
}

int TavoUserInteraction::_handleCharInput(int character, std::uint32_t flags, int currentType,
                                          int previousType, TavoCoreUserInteractionCtx *context,
                                          TavoTextEditorBuffer *buffer, int &result, bool &done)
{
    TavoDocData *data = dispatchDocData(m_pDocContext);
    switch (character) {
    case 0: {
        // A transparent procedure named after the last apostrophe runs without ending the line.
        const int length = dispatchTextLength(buffer);
        int apostrophe = length - 1;
        while (apostrophe >= 0 && buffer->text[apostrophe] != L'\'')
            --apostrophe;
        if (apostrophe < 0)
            return kCharNoProc;
        const std::wstring name =
                dispatchUpper(buffer->text + apostrophe + 1, length - apostrophe - 1);
        const TransparentProc proc =
                name.empty() ? nullptr : findTransparentExecuteProc(name.c_str());
        if (!proc)
            return kCharNoProc;
        const int cut = length - apostrophe;
        buffer->text[apostrophe] = L'\0';
        buffer->length = apostrophe + 1;
        buffer->selStart = buffer->selEnd = std::uint16_t(apostrophe);
        buffer->modified = 1;
        if (TavoCmdLineDataSrc *line = _cmdLineDataSrc())
            line->EditorDeleteLastSubString(cut);
        proc();
        return kCharHandled;
    }
    case 3:
    case 27:
        m_cache.lastChar = 27;
        m_cache.lastCharFlags = flags;
        echoCancel();
        result = kCancelResult;
        done = true;
        doCancel(context);
        return kCharHandled;
    case 13:
        echo(wchar_t(13), flags);
        return kCharEndsLine;
    case 8:
        if (context->inputCharacterIsOk()) {
            m_cache.lastChar = 8;
            result = kBackspaceAsInput;
            done = true;
            return kCharHandled;
        }
        break;
    case 32: {
        if (flags & 0x3u) {
            dispatchDropTrailingSpace(buffer);
            if (dispatchShortVar(L"SELECTIONCYCLING") != 0)
                if (TavoGraphics *graphics = dispatchGraphics(m_pDocContext))
                    graphics->hoverHLProc(m_cache.screenX, m_cache.screenY, true,
                                          context->isHoverHLEnabled());
            return kCharHandled;
        }
        const LispScan scan = _scanKeyboardBuf(buffer);
        const bool loneSpaceEnds = scan.singleSpace && context->initialBlankTerminates();
        if (scan.inParentheses || scan.inString
            || (!context->anyBlankTerminates() && !loneSpaceEnds)) {
            m_cache.lastChar = 32;
            echo(L' ', flags);
            return kCharHandled;
        }
        if (currentType == kDispatchMacroType && previousType == kDispatchMacroType) {
            // The space that ends a macro's word is always shown.
            echo(L' ');
            dispatchDropTrailingSpace(buffer);
            if (data)
                data->_scriptCmdLineState |= kDispatchMacroSpace;
            return kCharEndsLine;
        }
        dispatchDropTrailingSpace(buffer);
        echo(wchar_t(13), flags);
        return kCharEndsLine;
    }
    default:
        break;
    }
    m_cache.lastChar = character;
    m_cache.lastCharFlags = flags;
    echo(static_cast<wchar_t>(character), flags);
    return kCharHandled;
}

bool TavoUserInteraction::_completeLine(TavoCoreUserInteractionCtx *context,
                                        TavoTextEditorBuffer *buffer, bool fromLineEvent,
                                        int &result)
{
    ITavoCoreUserIO *io = coreUserIO();
    m_cache.pointerKind = kCharacterKind;
    int lineFlags = 0;
    if (io)
        (void)io->readLineFlags(&lineFlags);
    const int length = dispatchTextLength(buffer);
    if (io && buffer && io->inputSource() == 1 && lineFlags != kLineNotEchoed)
        echo(buffer->text, length);
    if (fromLineEvent && lineFlags != kLineNotEchoed)
        echo();

    if (length == 0) {
        if (context->hasRTFlag(TavoCoreUserInteractionCtx::kRTNullEnds)) {
            result = kNullResult;
            return true;
        }
        const bool keywords = context->getAcceptKeyWord();
        switch (context->getAcquireType()) {
        case TavoCoreUserInteractionCtx::kAcquireNone:
            dispatchReport(this, 5124u);
            break;
        case TavoCoreUserInteractionCtx::kAcquirePoint:
            dispatchReport(this, keywords ? 5126u : 5125u);
            break;
        case TavoCoreUserInteractionCtx::kAcquireDistance:
            dispatchReport(this, keywords ? 5128u : 5127u);
            break;
        case TavoCoreUserInteractionCtx::kAcquireAngle:
            dispatchReport(this, keywords ? 5130u : 5129u);
            break;
        default:
            break;
        }
        return false;
    }

    const std::wstring text(buffer->text, std::size_t(length));
    std::uint8_t states = 0;
    (void)tavoGetCmdStrPrefixStates(text.c_str(), states);
    std::wstring examined = text;
    if (!(states & kCmdPrefixLisp)) {
        // The word after the last apostrophe is what a snap override or a transparent command
        // would be.
        const std::size_t apostrophe = text.rfind(L'\'');
        examined = dispatchUpper(
                text.c_str() + (apostrophe == std::wstring::npos ? 0 : apostrophe),
                int(text.size() - (apostrophe == std::wstring::npos ? 0 : apostrophe)));
        states = 0;
    }
    const wchar_t *p = tavoGetCmdStrPrefixStates(examined.c_str(), states);

    bool consumed = false;
    TavoDocData *data = dispatchDocData(m_pDocContext);
    const int commands = data ? data->activeCommandCount() : 0;
    const std::wstring active = commands > 0 ? data->activeCommand(commands - 1) : std::wstring();
    const bool commandRuns = commands > 0 || dispatchShortVar(L"CMDACTIVE") != 0;
    if (commandRuns && !(data && data->_transparentCommand)) {
        if (!active.empty() && dispatchUpper(active.c_str(), int(active.size())) != L"-OSNAP"
            && context->isOsnapEnable() && p && setSubstituteOSnapMode(p, true)) {
            if (io)
                io->clearKeyboardBuffer();
            consumed = true;
        } else if ((states & kCmdPrefixTransparent) && p && *p
                   && TryToParseExecuteAsATransparentCmd(p)) {
            if (io)
                io->clearKeyboardBuffer();
            consumed = true;
        }
    }

    if (!consumed && (states & kCmdPrefixLisp) && context->isTextEvalAsLisp()
        && !tavoGetGlobalVars()->isDragging() && !ktedCurFDERunning()
        && beginLispCmd(text.c_str()) == Tavo::eOk) {
        doExecLispCmd(text.c_str(), context);
        dispatchEmptyBuffer(buffer);
        result = kLispExprStarted;
        return true;
    }

    if (!consumed && context->hasRTFlag(TavoCoreUserInteractionCtx::kRTTextEnds)) {
        result = kTextResult;
        return true;
    }
    // A line nobody takes is dropped.
    if (!consumed && io)
        io->clearKeyboardBuffer();
    return false;
}

void TavoUserInteraction::_handleCaret()
{
    ITavoCoreUserIO *io = coreUserIO();
    TavoCmdLineDataSrc *line = _cmdLineDataSrc();
    int kind = 0;
    int first = 0;
    int second = 0;
    if (!io || !line || io->readCaretEvent(&kind, &first, &second) != 0)
        return;
    TavoTextEditorBuffer &edit = line->EditorLine()->buffer();
    const int length = std::max(1, std::min(edit.length, TavoTextEditorBuffer::kCapacity));
    // A caret beyond the line moves from the line's end.
    int caret = std::min<int>(edit.selStart, length - 1);
    switch (kind) {
    case 16:
        if (first >= 0 && second >= 0 && first < length && second < length) {
            edit.selStart = std::uint16_t(first);
            edit.selEnd = std::uint16_t(second);
        }
        return;
    case 32:
        caret = std::max(0, caret - 1);
        break;
    case 48:
        caret = std::min(length - 1, caret + 1);
        break;
    case 64:
        caret = 0;
        break;
    case 80:
        caret = length - 1;
        break;
    default:
        return;
    }
    edit.selStart = edit.selEnd = std::uint16_t(caret);
}

TavoUserInteraction::LispScan TavoUserInteraction::_scanText(const wchar_t *text, int length,
                                                             int caret)
{
    LispScan scan;
    if (!text || length <= 0)
        return scan;
    scan.singleSpace = length == 1 && text[0] == L' ';
    int depth = 0;
    const int end = std::min(caret, length);
    for (int i = 0; i < end; ++i) {
        const wchar_t c = text[i];
        if (scan.inString) {
            if (c == L'\\')
                ++i;
            else if (c == L'"')
                scan.inString = false;
        } else if (c == L'"') {
            scan.inString = true;
        } else if (c == L'(') {
            ++depth;
        } else if (c == L')' && depth > 0) {
            --depth;
        }
    }
    scan.inParentheses = depth > 0;
    return scan;
}

TavoUserInteraction::LispScan
TavoUserInteraction::_scanKeyboardBuf(const TavoTextEditorBuffer *buffer)
{
    if (!buffer)
        return LispScan();
    const int caret = std::min(buffer->selStart, buffer->selEnd);
    return _scanText(buffer->text, dispatchTextLength(buffer), caret);
}

int TavoUserInteraction::requireNextOperation()
{
    ITavoCoreUserIO *io = coreUserIO();
    if (!_isActiveDocument() || !io)
        return kDispatchFailed;
    if (TavoDocData *data = dispatchDocData(m_pDocContext))
        data->_messageDisplay = 1;
    promptDefault(1);
    _clearInputBuffer();
    TavoCoreUserInteractionCtx request(m_pDocContext);
    request.setRTFlag(15);
    (void)request.enableOsnap(false);
    if (m_rubberBandShown)
        setDisplayRubberband(false);
    for (;;) {
        switch (getCoreInput(&request)) {
        case kPointerResult:
            if (!dispatchKindIs(m_cache.pointerKind, kPointerPress))
                continue;
            tavoEndDynamicInputBox(true);
            return kDispatchScreenPick;
        case kCancelResult:
            tavoEndDynamicInputBox(true);
            return kDispatchCancelled;
        case kTextResult:
            tavoEndDynamicInputBox(false);
            return kDispatchString;
        case kNullResult:
            tavoEndDynamicInputBox(false);
            return kDispatchNone;
        case kEntityPicked:
            return kDispatchEntity;
        case kSelectionSetPicked:
            return kDispatchPicks;
        case kDispatchFailed:
            // Nothing can be read and there is no way to wait.
            return kDispatchFailed;
        default:
            continue;
        }
    }
}

int TavoUserInteraction::getPoint(double point[3], ITavoCoreUIOContext *context)
{
    if (!_isActiveDocument() || !point)
        return kDispatchFailed;
    TavoCoreUserInteractionCtx own(m_pDocContext);
    TavoCoreUserInteractionCtx *request = dispatchRequest(context, own);
    const bool callerWantsText = request->hasRTFlag(TavoCoreUserInteractionCtx::kRTTextEnds);
    (void)request->addRTFlag(TavoCoreUserInteractionCtx::kRTTextEnds);
    ITavoCoreUserIO *io = coreUserIO();
    smartHandleKeyboardInputBuffer(request, io);
    const bool getZ = request->isGetZ();
    // Messages come from the application's string module for the whole request.
    TavoAppResourceScope strings;
    auto copyOut = [&](const KtGePoint3d &from) {
        point[0] = from.x;
        point[1] = from.y;
        if (getZ)
            point[2] = from.z;
    };

    int status = kDispatchFailed;
    for (bool waiting = true; waiting;) {
        waiting = false;
        switch (getCoreInput(request)) {
        case kPointerResult:
            copyOut(m_cache.point);
            status = kDispatchNormal;
            break;
        case kCancelResult:
            copyOut(m_cache.point);
            status = kDispatchCancelled;
            break;
        case kTextResult: {
            double value[3] = {0.0, 0.0, 0.0};
            const int code = dispatchTypedValue(io, value);
            if (code != kTypedPoint2d && code != kTypedPoint3d) {
                if (callerWantsText) {
                    status = kDispatchString;
                    break;
                }
                dispatchReport(this, 5124u);
                waiting = true;
                break;
            }
            m_cache.point.set(value[0], value[1], value[2]);
            m_cache.pointerKind |= kTypedPointKind;
            if (dispatchShortVar(L"BLIPMODE") != 0)
                _dispatchBlip();
            updateRubberBand(m_cache.point);
            if (m_rubberBandShown && _dispatchTangentBase() == kTangentBaseFailed) {
                dispatchReport(this, 5131u);
                waiting = true;
                break;
            }
            point[0] = value[0];
            point[1] = value[1];
            if (getZ || code == kTypedPoint3d)
                point[2] = value[2];
            status = (code == kTypedPoint2d || getZ) ? kDispatchNormal : kDispatchString;
            break;
        }
        case kNullResult:
        case kBackspaceAsInput:
            status = kDispatchNone;
            break;
        case kInputInterrupted:
            status = kDispatchInterrupted;
            break;
        case kEntityPicked:
            status = kDispatchEntity;
            break;
        case kSelectionSetPicked:
            status = kDispatchPicks;
            break;
        case kKeepWaiting:
            waiting = true;
            break;
        default:
            status = kDispatchFailed;
            break;
        }
    }
    if (!callerWantsText)
        (void)request->removeRTFlag(TavoCoreUserInteractionCtx::kRTTextEnds);
    return status;
}

int TavoUserInteraction::getPoint(double *x, double *y, double *z, ITavoCoreUIOContext *context)
{
    if (!x || !y)
        return kDispatchFailed;
    double point[3] = {*x, *y, z ? *z : 0.0};
    const int status = getPoint(point, context);
    if (status == kDispatchNormal) {
        *x = point[0];
        *y = point[1];
        if (z)
            *z = point[2];
    }
    return status;
}

int TavoUserInteraction::getOppositeCorner(const double first[3], double out[3],
                                           ITavoCoreUIOContext *context)
{
    if (!_isActiveDocument() || !first || !out)
        return kDispatchFailed;
    TavoCoreUserInteractionCtx own(m_pDocContext);
    TavoCoreUserInteractionCtx *request = dispatchRequest(context, own);
    const std::uint32_t callerFlags = request->rtFlag();
    (void)request->addRTFlag(TavoCoreUserInteractionCtx::kRTMotionEnds
                             | TavoCoreUserInteractionCtx::kRTTextEnds
                             | TavoCoreUserInteractionCtx::kRTPickEnds);
    _clearInputBuffer();
    const bool cursorDisplay = m_cursorDisplay;
    m_cursorDisplay = false;
    TavoGraphics *graphics = dispatchGraphics(m_pDocContext);
    if (graphics)
        graphics->beginWindowAlpha(KtGePoint3d(first[0], first[1], first[2]));
    ITavoCoreUserIO *io = coreUserIO();

    int status = kDispatchFailed;
    for (bool waiting = true; waiting;) {
        waiting = false;
        switch (getCoreInput(request)) {
        case kPointerResult:
            if (dispatchKindIs(m_cache.pointerKind, kPointerPress)) {
                out[0] = m_cache.point.x;
                out[1] = m_cache.point.y;
                out[2] = m_cache.point.z;
                status = kDispatchNormal;
                break;
            }
            if (dispatchKindIs(m_cache.pointerKind, kPointerMove) && graphics)
                graphics->updateAlphaWndOppositeCornerPoint(m_cache.screenX, m_cache.screenY);
            waiting = true;
            break;
        case kCancelResult:
            status = kDispatchCancelled;
            break;
        case kTextResult: {
            double value[3] = {0.0, 0.0, 0.0};
            const int code = dispatchTypedValue(io, value);
            if (code != kTypedPoint2d && code != kTypedPoint3d) {
                status = kDispatchString;
                break;
            }
            m_cache.point.set(value[0], value[1], value[2]);
            m_cache.pointerKind |= kTypedPointKind;
            std::copy(value, value + 3, out);
            status = kDispatchNormal;
            break;
        }
        case kInputInterrupted:
            status = kDispatchInterrupted;
            break;
        default:
            status = kDispatchFailed;
            break;
        }
    }
    if (graphics)
        graphics->endWindowAlpha();
    m_cursorDisplay = cursorDisplay;
    request->setRTFlag(callerFlags);
    return status;
}

int TavoUserInteraction::getString(wchar_t *buffer, int maxLen, ITavoCoreUIOContext *context)
{
    if (!_isActiveDocument() || !buffer || maxLen <= 1)
        return kDispatchFailed;
    TavoCoreUserInteractionCtx own(m_pDocContext);
    TavoCoreUserInteractionCtx *request = dispatchRequest(context, own);
    const bool callerWantsText = request->hasRTFlag(TavoCoreUserInteractionCtx::kRTTextEnds);
    (void)request->addRTFlag(TavoCoreUserInteractionCtx::kRTTextEnds);
    ITavoCoreUserIO *io = coreUserIO();
    smartHandleKeyboardInputBuffer(request, io);
    TavoAppResourceScope strings;

    int status = kDispatchFailed;
    for (bool waiting = true; waiting;) {
        waiting = false;
        switch (getCoreInput(request)) {
        case kCancelResult:
            status = kDispatchCancelled;
            break;
        case kTextResult: {
            TavoTextEditorBuffer *typed = io ? io->textBuffer() : nullptr;
            const int length = dispatchTextLength(typed);
            if (length == 0 && request->hasRTFlag(TavoCoreUserInteractionCtx::kRTNullEnds)) {
                status = kDispatchNone;
                break;
            }
            if (length == 0 || length >= maxLen) {
                badInput(true, 5123u, maxLen);
                _clearInputBuffer();
                waiting = true;
                break;
            }
            const wchar_t *from = typed->text;
            int count = length;
            TavoScriptInput *script = m_pDocContext->scriptInput();
            if (script && script->scriptWorking() && io->inputSource() == 1 && count >= 2
                && from[0] == L'"' && from[count - 1] == L'"') {
                ++from;
                count -= 2;
            }
            std::wmemcpy(buffer, from, std::size_t(count));
            buffer[count] = L'\0';
            status = kDispatchNormal;
            break;
        }
        case kNullResult:
            status = kDispatchNone;
            break;
        case kInputInterrupted:
            status = kDispatchInterrupted;
            break;
        case kEntityPicked:
            status = kDispatchEntity;
            break;
        case kSelectionSetPicked:
            status = kDispatchPicks;
            break;
        case kDispatchFailed:
            // Nothing can be read and there is no way to wait.
            status = kDispatchFailed;
            break;
        default:
            waiting = true;
            break;
        }
    }
    if (!callerWantsText)
        (void)request->removeRTFlag(TavoCoreUserInteractionCtx::kRTTextEnds);
    return status;
}

int TavoUserInteraction::getChar()
{
    return kDispatchNone;
}

bool TavoUserInteraction::getInputString(wchar_t *buffer, int size) const
{
    ITavoCoreUserIO *io = coreUserIO();
    const TavoTextEditorBuffer *typed = io ? io->textBuffer() : nullptr;
    if (!buffer || size <= 0 || !typed)
        return false;
    const int length = dispatchTextLength(typed);
    if (length < size) {
        std::wmemcpy(buffer, typed->text, std::size_t(length));
        buffer[length] = L'\0';
        return true;
    }
    std::wmemcpy(buffer, typed->text, std::size_t(size - 1));
    buffer[size - 1] = L'\0';
    return false;
}

bool TavoUserInteraction::getInputPoint(double point[3]) const
{
    if (!point)
        return false;
    point[0] = m_cache.point.x;
    point[1] = m_cache.point.y;
    point[2] = m_cache.point.z;
    return true;
}

bool TavoUserInteraction::getInputPoint(KtGePoint3d &point) const
{
    point = m_cache.point;
    return true;
}

bool TavoUserInteraction::wasCanceled() const
{
    return m_cache.lastChar == 27;
}

bool TavoUserInteraction::wasNullInput() const
{
    ITavoCoreUserIO *io = coreUserIO();
    const TavoTextEditorBuffer *typed = io ? io->textBuffer() : nullptr;
    return typed && typed->length <= 1;
}

bool TavoUserInteraction::isShiftHolding() const
{
    return (m_cache.modifiers & 0x3u) != 0;
}

void TavoUserInteraction::clearInputBuf()
{
    _clearInputBuffer();
}

void TavoUserInteraction::_clearInputBuffer()
{
    if (ITavoCoreUserIO *io = coreUserIO())
        io->clearKeyboardBuffer();
    m_cache.lastChar = 0;
    m_cache.snapResult = 0;
}

void TavoUserInteraction::smartHandleKeyboardInputBuffer(ITavoCoreUIOContext *context,
                                                         ITavoCoreUserIO *io)
{
    if (!context || !io)
        return;
    if (!context->hasRTFlag(TavoCoreUserInteractionCtx::kRTMotionEnds)) {
        io->clearKeyboardBuffer();
        m_cache.lastChar = 0;
        m_cache.snapResult = 0;
        return;
    }
    TavoCmdLineDataSrc *line = _cmdLineDataSrc();
    _syncronizeInputBuffer(io->textBuffer(), line ? &line->EditorLine()->buffer() : nullptr);
}

void TavoUserInteraction::_syncronizeInputBuffer(TavoTextEditorBuffer *keyboard,
                                                 const TavoTextEditorBuffer *editLine)
{
    m_cache.lastChar = 0;
    m_cache.snapResult = 0;
    if (!keyboard || !editLine || keyboard == editLine)
        return;
    std::wmemcpy(keyboard->text, editLine->text, TavoTextEditorBuffer::kCapacity);
    // A length beyond the buffer is no length: the keyboard buffer keeps its own.
    if (editLine->length >= 1 && editLine->length <= TavoTextEditorBuffer::kCapacity)
        keyboard->length = editLine->length;
    keyboard->modified = editLine->modified;
    keyboard->modifiedCopy = editLine->modifiedCopy;
    const int last = std::max(1, std::min(keyboard->length, TavoTextEditorBuffer::kCapacity)) - 1;
    keyboard->text[last] = L'\0';
    keyboard->selStart = std::uint16_t(std::min<int>(editLine->selStart, last));
    keyboard->selEnd = std::uint16_t(std::min<int>(editLine->selEnd, last));
}

void TavoUserInteraction::doCancel(ITavoCoreUIOContext *) {}

Tavo::ErrorStatus TavoUserInteraction::beginLispCmd(const wchar_t *)
{
    return Tavo::eOk;
}

int TavoUserInteraction::endLispCmd()
{
    return 0;
}

void TavoUserInteraction::doExecLispCmd(const wchar_t *, ITavoCoreUIOContext *) {}
