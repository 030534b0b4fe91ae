// The input requester of a document: its state, flags, prompts, cursor and the frame that every
// request runs in.

#include "TavoAcquireInput.h"

#include "ITavoConfigDataManager.h"
#include "KtApDocument.h"
#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "KtGeLine3d.h"
#include "PvFormat.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoCmdKeywordList.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCommandGlobal.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGraphics.h"
#include "TavoMenuCmdInteraction.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <climits>
#include <cmath>
#include <cwctype>
#include <string>
#include <utility>

#include "OrelInterfaceGetters.h"

// Keeps the input state of one document's requests and runs a request from its prompt to its
// closing notification. Flags, limits, base point and cursor wishes are set first; runRequestFrame
// copies them into a request context, calls the loop it was given and translates the result. The
// user interaction and the graphics are reached through the document context, and calls that need
// them do nothing or fail when they are absent. Points are held in world coordinates and converted
// through the active viewport for callers that work in UCS. The named translucent styles are
// shared by the class and rewritten when a requester is constructed.
AlphaWinStyle AlphaWinStyle::sEntitySelectWindowAutoStyle;
AlphaWinStyle AlphaWinStyle::sEntitySelectWindowStyle;
AlphaWinStyle AlphaWinStyle::sEntitySelectCrossStyle;
AlphaWinStyle AlphaWinStyle::sZoomSelectWindowStyle;
AlphaWinStyle AlphaWinStyle::sPlotSelectWindowStyle;

namespace {

// Optional factory used by create(); while it is null, create() builds a plain TavoAcquireInput.
TavoAcquireInput::Maker g_acquireInputMaker = nullptr;

// The dispatcher's pointer kind of a move and of a left press.
constexpr std::uint32_t kAcquirePointerMove = 1;
constexpr std::uint32_t kAcquireLeftPress = 2;

// A left press, or a point typed as text.
bool acquireIsPickOrTyped(const TavoUserInteraction &ui)
{
    const std::uint32_t kind = ui.pointerKind();
    // A left press is compared as a whole value, but the typed mark is a bit that may sit on top
    // of another kind and so has to be masked out.
    return kind == kAcquireLeftPress || (kind & TavoUserInteraction::kTypedPointKind) != 0;
}

void acquireSetInputRequested(int requested)
{
    TavoCommandGlobal::getInstance()->setInputRequested(requested);
}

// A 16-bit system variable read by name; false (value untouched) when it cannot be read.
bool acquireReadShortVar(const wchar_t *name, short &value)
{
    short read = 0;
    if (!tavoGetShortSysvar(name, read))
        return false;
    value = read;
    return true;
}

// The RGB word the configuration shows for a colour index; 0 without configuration.
std::uint32_t acquireRGBFromIndexColor(int index)
{
    ITavoConfigDataManager *manager = getConfigDataManager();
    return manager ? std::uint32_t(manager->NRS_RGBFromIndexColor(index)) : 0u;
}

} // namespace

TavoAcquireInput::TavoAcquireInput() : TavoAcquireInput(GetTavoAppCtxActiveDocContext()) {}

// A new requester gets its state from resetContext and so starts like one that was reset. The
// style step after it also rewrites the class-wide named styles, so constructing a requester
// affects the others that pick a named style later.
TavoAcquireInput::TavoAcquireInput(TavoDocContext *doc)
    : m_keywordList(new TavoCmdKeywordList),
      m_docContext(doc),
      m_baseAngleLine(new KtGeLine3d),
      m_probeLine(new KtGeLine3d)
{
    resetContext();
    _initAlphaWinStyle();
}

TavoAcquireInput::~TavoAcquireInput()
{
    delete m_keywordList;
}

TavoAcquireInput *TavoAcquireInput::create()
{
    TavoAcquireInput *input = g_acquireInputMaker ? g_acquireInputMaker() : nullptr;
    // A maker that returns null is treated like no maker at all, so the result is not null. The
    // object is handed over as a raw pointer.
    return input ? input : new TavoAcquireInput;
}

// Returns the maker that was in place before, so a temporary replacement can be undone by passing
// that value back. Passing null returns create() to the plain class.
TavoAcquireInput::Maker TavoAcquireInput::setMaker(Maker maker)
{
    const Maker former = g_acquireInputMaker;
    g_acquireInputMaker = maker;
    return former;
}

// Opens the integer, unsigned and real ranges to the full width of their types, so a range left
// unset refuses nothing. The picked entity and the picked selection set are not cleared here.
void TavoAcquireInput::resetContext()
{
    m_keywords.clear();
    (void)m_keywordList->SetKeyWordList(nullptr);
    m_intMin = INT64_MIN;
    m_intMax = INT64_MAX;
    m_uintMin = 0;
    m_uintMax = UINT64_MAX;
    m_realMin = -1.7976931348623157e308;
    m_realMax = 1.7976931348623157e308;
    // The flags go through changeCtxFlags and not a plain assignment, so that a change of
    // kUseBasePoint also reaches the rubber band.
    changeCtxFlags(kDefaultFlags);
    short limcheck = 0;
    // A LIMCHECK that cannot be read leaves the default flags as they are. The bit may be set
    // without a notification because onCtxFlagChange reacts to kUseBasePoint alone.
    if (acquireReadShortVar(L"LIMCHECK", limcheck) && limcheck != 0)
        m_ctxFlags |= kCheckLimits;
    m_status = Tavo::RTNORMAL;
    m_savedCursorType = 1;
    m_cursorType = 1;
    m_cursorChanged = false;
    m_cursorRequested = false;
    acquireSetInputRequested(1);
    m_storedPrompt.clear();
    m_invalidInputMessage.clear();
}

TavoAcquireInput *TavoAcquireInput::_cloneAIContext() const
{
    // The constructor resets the new object and, on the way, sets the global input-requested state
    // to 1, so the copies have to come after it. The caller receives the clone as a raw pointer.
    TavoAcquireInput *clone = new TavoAcquireInput(m_docContext);
    // The keyword list behind the pointer is copied by value as well: each requester deletes its
    // own list, and a shared one would be deleted twice.
    clone->m_keywords = m_keywords;
    *clone->m_keywordList = *m_keywordList;
    clone->m_storedPrompt = m_storedPrompt;
    clone->m_invalidInputMessage = m_invalidInputMessage;
    clone->m_basePoint = m_basePoint;
    clone->m_baseAngle = m_baseAngle;
    clone->m_intMin = m_intMin;
    clone->m_intMax = m_intMax;
    clone->m_uintMin = m_uintMin;
    clone->m_uintMax = m_uintMax;
    clone->m_realMin = m_realMin;
    clone->m_realMax = m_realMax;
    // The clone's own rubber band is the document's: no notification.
    clone->m_ctxFlags = m_ctxFlags;
    clone->m_alphaWindowStyle = m_alphaWindowStyle;
    clone->m_savedCursorType = m_savedCursorType;
    clone->m_cursorType = m_cursorType;
    clone->m_cursorChanged = m_cursorChanged;
    clone->m_cursorRequested = m_cursorRequested;
    clone->m_isTrackingClone = m_isTrackingClone;
    clone->m_status = m_status;
    return clone;
}

void TavoAcquireInput::changeCtxFlags(unsigned flags)
{
    // The new flags are stored before the notification, because onCtxFlagChange is passed the old
    // ones and reads the new ones from m_ctxFlags.
    const unsigned previous = m_ctxFlags;
    m_ctxFlags = flags;
    onCtxFlagChange(previous);
}

void TavoAcquireInput::restoreCtxFlags(unsigned entryFlags)
{
    // Applied with the notification, so the rubber band follows when kUseBasePoint differs between
    // now and the restored value.
    changeCtxFlags(restoredFlags(entryFlags));
}

void TavoAcquireInput::onCtxFlagChange(unsigned oldFlags)
{
    // The exclusive or leaves the bits that differ between old and new, so changes of other flags
    // end here. Switching kNoRubberBand while a base point is already in use, for instance, does
    // not touch the display.
    if (((oldFlags ^ m_ctxFlags) & kUseBasePoint) == 0)
        return;
    TavoUserInteraction *ui = userInteraction();
    if (!(m_ctxFlags & kUseBasePoint)) {
        if (ui)
            ui->setDisplayRubberband(false);
        return;
    }
    // The base point starts at LASTPOINT; the base-point setters then overwrite it.
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    TavoDocData *docData = data ? data->docData() : nullptr;
    // Without document data the base point keeps its former value.
    if (docData)
        m_basePoint = docData->_currentLastX().lastPoint;
    if (!ui)
        return;
    ui->rubberBand().setBasePoint(m_basePoint);
    // With kNoRubberBand the band still receives its base point but is not switched on.
    if (!(m_ctxFlags & kNoRubberBand))
        ui->setDisplayRubberband(true);
}

// Translates the context flags into the control bits given to the begin notifications. Bits 0x1
// and 0x8 are inverted: they stand for a missing kAcceptNull and a missing kCheckLimits. Flags of
// 0 therefore give 0x9, and kNoZero with kNoNegative gives 0xF.
unsigned TavoAcquireInput::inputControls(unsigned flags)
{
    unsigned controls = 0;
    if (!(flags & kAcceptNull))
        controls |= 0x1;
    if (flags & kNoZero)
        controls |= 0x2;
    if (flags & kNoNegative)
        controls |= 0x4;
    if (!(flags & kCheckLimits))
        controls |= 0x8;
    if (flags & kUseBasePoint)
        controls |= 0x20;
    if (flags & kAcceptText)
        controls |= 0x80;
    return controls;
}

// Maps an angle in radians into the range from 0 up to, but not including, a full turn. For
// example, 5π/2 is 1.25 turns, of which 0.25 remain, giving π/2; -π/2 is -0.25 turns and becomes
// 3π/2.
double TavoAcquireInput::normalizeAngle(double angle)
{
    const double twoPi = 2.0 * M_PI;
    // Infinity, NaN and values so large that subtracting 1 no longer changes them, such as 1e17,
    // carry no usable direction and give 0.
    if (!std::isfinite(angle) || angle - 1.0 == angle)
        return 0.0;
    const double turns = angle / twoPi;
    double result = (turns - std::trunc(turns)) * twoPi;
    if (result < 0.0)
        result += twoPi;
    // Needed for tiny negative angles: -1e-20 plus a full turn rounds to exactly a full turn,
    // which must come out as 0.
    if (result >= twoPi)
        result -= twoPi;
    return result;
}

// Clamps the 64-bit limit into int and does not cut off its upper bits. The reset value INT64_MIN
// becomes INT_MIN, and a lower limit of 5000000000 becomes INT_MAX.
int TavoAcquireInput::lowerLimit() const
{
    return int(m_intMin < INT_MIN ? INT_MIN : (m_intMin > INT_MAX ? INT_MAX : m_intMin));
}

int TavoAcquireInput::upperLimit() const
{
    return int(m_intMax < INT_MIN ? INT_MIN : (m_intMax > INT_MAX ? INT_MAX : m_intMax));
}

// Base point and last point ------------------------------------------------------------------

void TavoAcquireInput::setWCSBasePoint(const double point[3])
{
    if (!point)
        return;
    setWCSBasePoint(KtGePoint3d(point[0], point[1], point[2]));
}

void TavoAcquireInput::setWCSBasePoint(const KtGePoint3d &point)
{
    // The flag has to change first: when it is newly set, onCtxFlagChange fills m_basePoint with
    // LASTPOINT, which would overwrite a point stored earlier.
    changeCtxFlags(m_ctxFlags | kUseBasePoint);
    m_basePoint = point;
    // When the flag was already set there was no notification, so the band must be given the new
    // point here.
    if (TavoUserInteraction *ui = userInteraction())
        ui->rubberBand().setBasePoint(point);
}

// Takes a point in UCS and stores it in world coordinates. Without a point or an active viewport
// it returns RTFAILED and leaves flag and base point untouched.
int TavoAcquireInput::setUCSBasePoint(const double point[3])
{
    TavoGraphics *view = graphics();
    TavoViewport *viewport = view ? view->activeTavoViewport() : nullptr;
    if (!point || !viewport)
        return Tavo::RTFAILED;
    setWCSBasePoint(viewport->ucs2wcs(KtGePoint3d(point[0], point[1], point[2])));
    return Tavo::RTNORMAL;
}

void TavoAcquireInput::resetBasePoint()
{
    // The coordinates stay in m_basePoint, but the getters refuse them once the flag is off.
    changeCtxFlags(m_ctxFlags & ~unsigned(kUseBasePoint));
}

bool TavoAcquireInput::getWCSBasePoint(double point[3]) const
{
    if (!point || !(m_ctxFlags & kUseBasePoint))
        return false;
    point[0] = m_basePoint.x;
    point[1] = m_basePoint.y;
    point[2] = m_basePoint.z;
    return true;
}

// Converts with the viewport that is active now, so the answer follows a change of UCS made after
// the base point was set. On false the caller's array is not written.
bool TavoAcquireInput::getUCSBasePoint(double point[3]) const
{
    TavoGraphics *view = graphics();
    TavoViewport *viewport = view ? view->activeTavoViewport() : nullptr;
    if (!point || !viewport || !(m_ctxFlags & kUseBasePoint))
        return false;
    const KtGePoint3d ucs = viewport->wcs2ucs(m_basePoint);
    point[0] = ucs.x;
    point[1] = ucs.y;
    point[2] = ucs.z;
    return true;
}

// Gives LASTPOINT in world coordinates; getUCSLastPoint builds on it and adds the conversion.
bool TavoAcquireInput::getLastPoint(double point[3]) const
{
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    const TavoDocData *docData = data ? data->docData() : nullptr;
    if (!point || !docData)
        return false;
    const KtGePoint3d &last = docData->_currentLastX().lastPoint;
    point[0] = last.x;
    point[1] = last.y;
    point[2] = last.z;
    return true;
}

bool TavoAcquireInput::getUCSLastPoint(double point[3]) const
{
    TavoGraphics *view = graphics();
    TavoViewport *viewport = view ? view->activeTavoViewport() : nullptr;
    double world[3];
    if (!point || !viewport || !getLastPoint(world))
        return false;
    const KtGePoint3d ucs = viewport->wcs2ucs(KtGePoint3d(world[0], world[1], world[2]));
    point[0] = ucs.x;
    point[1] = ucs.y;
    point[2] = ucs.z;
    return true;
}

// Translucent style -------------------------------------------------------------------------

void TavoAcquireInput::setAlphaWindowStyle(bool on, std::uint32_t windowColour,
                                           std::uint32_t crossingColour, std::uint32_t opacity,
                                           bool flagA, bool flagB)
{
    (void)m_alphaWindowStyle.setAlphaWinStyle(on, windowColour, crossingColour, opacity, flagA,
                                              flagB);
}

void TavoAcquireInput::setAlphaWindowStyle(NamedAlphaWindowStyle style)
{
    // The style is copied, so a later refresh of the shared styles does not alter a requester that
    // has already chosen one. Values without a case of their own get the automatic style.
    switch (style) {
    case kEntitySelectWindowStyle:
        m_alphaWindowStyle = AlphaWinStyle::sEntitySelectWindowStyle;
        break;
    case kEntitySelectCrossStyle:
        m_alphaWindowStyle = AlphaWinStyle::sEntitySelectCrossStyle;
        break;
    case kZoomSelectWindowStyle:
        m_alphaWindowStyle = AlphaWinStyle::sZoomSelectWindowStyle;
        break;
    case kPlotSelectWindowStyle:
        m_alphaWindowStyle = AlphaWinStyle::sPlotSelectWindowStyle;
        break;
    default:
        m_alphaWindowStyle = AlphaWinStyle::sEntitySelectWindowAutoStyle;
        break;
    }
}

// Overwrites a value when its system variable can be read and otherwise keeps what the caller
// passed in, so the arguments must hold usable defaults. The two flags are set regardless.
void getAlphaStyleBySysVar(bool &on, std::uint32_t &windowColour, std::uint32_t &crossingColour,
                           std::uint32_t &opacity, bool &flagA, bool &flagB)
{
    short value = 0;
    if (acquireReadShortVar(L"SELECTIONAREA", value))
        on = value != 0;
    // The variable holds a colour index, which is turned into an RGB word; a readable index
    // without a configuration manager gives 0.
    if (acquireReadShortVar(L"WINDOWAREACOLOR", value))
        windowColour = acquireRGBFromIndexColor(value);
    if (acquireReadShortVar(L"CROSSINGAREACOLOR", value))
        crossingColour = acquireRGBFromIndexColor(value);
    if (acquireReadShortVar(L"SELECTIONAREAOPACITY", value))
        opacity = std::uint32_t(value);
    flagA = true;
    flagB = false;
}

void TavoAcquireInput::_initAlphaWinStyle()
{
    bool on = m_alphaWindowStyle.isOn();
    std::uint32_t w = m_alphaWindowStyle.windowColor();
    std::uint32_t c = m_alphaWindowStyle.crossingColor();
    std::uint32_t o = m_alphaWindowStyle.opacity();
    bool flagA = true;
    bool flagB = false;
    // The present values of this requester serve as defaults. With window colour W and crossing
    // colour C, the automatic and plot styles get W and C, the window style W twice, and the
    // crossing and zoom styles C twice, so those three look the same in both directions.
    getAlphaStyleBySysVar(on, w, c, o, flagA, flagB);
    (void)m_alphaWindowStyle.setAlphaWinStyle(on, w, c, o, flagA, flagB);
    (void)AlphaWinStyle::sEntitySelectWindowAutoStyle.setAlphaWinStyle(on, w, c, o, flagA, flagB);
    (void)AlphaWinStyle::sEntitySelectWindowStyle.setAlphaWinStyle(on, w, w, o, flagA, flagA);
    (void)AlphaWinStyle::sEntitySelectCrossStyle.setAlphaWinStyle(on, c, c, o, flagB, flagB);
    (void)AlphaWinStyle::sZoomSelectWindowStyle.setAlphaWinStyle(on, c, c, o, flagA, c != 0);
    (void)AlphaWinStyle::sPlotSelectWindowStyle.setAlphaWinStyle(on, w, c, o, flagA, flagB);
}

// Prompts and messages ----------------------------------------------------------------------

std::wstring TavoAcquireInput::withTransparentMarker(const wchar_t *text) const
{
    std::wstring shown = text ? text : L"";
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    const TavoDocData *docData = data ? data->docData() : nullptr;
    if (!docData || !docData->_transparentCommand)
        return shown;
    // After the leading line feeds; at the end for a text of line feeds only.
    const std::size_t at = shown.find_first_not_of(L'\n');
    // While a transparent command runs, a line feed followed by "Specify point:" becomes a line
    // feed, ">>" and then the text, so the marker starts the visible line. An empty text becomes
    // ">>".
    shown.insert(at == std::wstring::npos ? shown.size() : at, L">>");
    return shown;
}

void TavoAcquireInput::setPrompt(const wchar_t *text)
{
    // Nothing is shown yet: the text waits until preProcInteraction prints it at the start of the
    // next request. Null clears it.
    m_storedPrompt = text ? text : L"";
}

void TavoAcquireInput::prompt(const wchar_t *text)
{
    if (!text)
        return;
    // Text shown at once replaces a stored prompt, which would otherwise be printed after it when
    // the next request starts. A null text returns earlier and leaves the stored prompt alone.
    m_storedPrompt.clear();
    if (TavoUserInteraction *ui = userInteraction())
        ui->prompt(withTransparentMarker(text).c_str());
}

void TavoAcquireInput::_prompt()
{
    // The stored prompt is not consumed by showing it, so later requests print it again until it
    // is replaced or cleared.
    if (m_storedPrompt.empty())
        return;
    if (TavoUserInteraction *ui = userInteraction())
        ui->prompt(withTransparentMarker(m_storedPrompt.c_str()).c_str());
}

void TavoAcquireInput::reprompt()
{
    if (TavoUserInteraction *ui = userInteraction())
        ui->reprompt();
}

const wchar_t *TavoAcquireInput::getLastPromptFromCmdLine() const
{
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    const TavoCmdLineDataSrc *source = data ? data->cmdLineDataSrc() : nullptr;
    // The pointer is the command line source's own; copy the text if it has to outlast further
    // prompts.
    return source ? source->GetLastPrompt() : nullptr;
}

void TavoAcquireInput::setInvalidInputMsg(const wchar_t *text)
{
    m_invalidInputMessage = text ? text : L"";
}

void TavoAcquireInput::badInput(bool reprompt, const wchar_t *text)
{
    if (TavoUserInteraction *ui = userInteraction())
        ui->badInput(reprompt, text);
}

void TavoAcquireInput::badInputF(bool reprompt, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    badInputVS(reprompt, format, args);
    va_end(args);
}

void TavoAcquireInput::badInputVS(bool reprompt, const wchar_t *format, va_list args)
{
    if (TavoUserInteraction *ui = userInteraction())
        ui->badInputVS(reprompt, format, args);
}

void TavoAcquireInput::badInput(bool reprompt, unsigned id)
{
    // The dispatcher's variadic form takes the same two arguments: name the plain one.
    void (TavoUserInteraction::*report)(bool, unsigned) = &TavoUserInteraction::badInput;
    if (TavoUserInteraction *ui = userInteraction())
        (ui->*report)(reprompt, id);
}

void TavoAcquireInput::badInputIdF(bool reprompt, unsigned id, ...)
{
    TavoUserInteraction *ui = userInteraction();
    if (!ui)
        return;
    const KtString format = pvGetMorvaResourceString(id);
    // An id without text reports nothing. Both early returns come before va_start, so no argument
    // list is left open.
    if (format.isEmpty())
        return;
    va_list args;
    va_start(args, id);
    ui->badInputVS(reprompt, format.kwszPtr(), args);
    va_end(args);
}

// Cursor ------------------------------------------------------------------------------------

int TavoAcquireInput::setCursor(int type)
{
    // Records the wish and nothing more; applyRequestedCursor changes the cursor on screen when
    // the next request starts. The flag needs no notification because the base point is not
    // involved.
    m_ctxFlags |= kCursorRequested;
    m_cursorRequested = true;
    m_cursorType = unsigned(type);
    return type;
}

int TavoAcquireInput::cursor() const
{
    const TavoGraphics *view = graphics();
    return view ? int(view->cursorType()) : 1;
}

void TavoAcquireInput::applyRequestedCursor()
{
    // Without graphics the wish stays pending for a later request.
    TavoGraphics *view = graphics();
    if (!m_cursorRequested || !view)
        return;
    const unsigned current = view->cursorType();
    if (current != m_cursorType)
        view->setCursorType(m_cursorType);
    // The cursor to return to is saved at the first change only. If 1 is replaced by 14 and then
    // by another type before the screen is restored, the saved type stays 1 and not 14.
    if (!m_cursorChanged)
        m_savedCursorType = current;
    m_cursorChanged = true;
    m_cursorRequested = false;
}

// Pass-throughs -----------------------------------------------------------------------------

TavoUserInteraction *TavoAcquireInput::userInteraction() const
{
    // The result may be null, and the methods that use it test for that.
    return m_docContext ? m_docContext->userInteraction() : nullptr;
}

TavoGraphics *TavoAcquireInput::graphics() const
{
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    return data ? data->graphics() : nullptr;
}

KtEdInputPointManager *TavoAcquireInput::inputPointManager() const
{
    KtApDocument *document = m_docContext ? m_docContext->document() : nullptr;
    return document ? document->inputPointManager() : nullptr;
}

bool TavoAcquireInput::isShiftHolding() const
{
    const TavoUserInteraction *ui = userInteraction();
    return ui && ui->isShiftHolding();
}

void TavoAcquireInput::clearInputBuf()
{
    if (TavoUserInteraction *ui = userInteraction())
        ui->clearInputBuf();
}

TavoUserInteraction::InputCache *TavoAcquireInput::getInputCache()
{
    TavoUserInteraction *ui = userInteraction();
    return ui ? ui->getInputCache() : nullptr;
}

const TavoUserInteraction::InputCache *TavoAcquireInput::getInputCache() const
{
    const TavoUserInteraction *ui = userInteraction();
    return ui ? ui->getInputCache() : nullptr;
}

bool TavoAcquireInput::wasNullInput() const
{
    const TavoUserInteraction *ui = userInteraction();
    return ui && ui->wasNullInput();
}

bool TavoAcquireInput::wasCanceled() const
{
    const TavoUserInteraction *ui = userInteraction();
    return ui && ui->wasCanceled();
}

void TavoAcquireInput::setPicked(std::int64_t entity, std::uint16_t flags, const double point[3])
{
    m_pickedEntity = entity;
    m_pickedFlags = flags;
    // A pick without a point is stored as the origin, so no coordinates of an earlier pick remain.
    for (int i = 0; i < 3; ++i)
        m_pickedPoint[i] = point ? point[i] : 0.0;
}

// The request frame -------------------------------------------------------------------------

void TavoAcquireInput::fillRequestContext(TavoCoreUserInteractionCtx &context,
                                          const RequestFrame &frame) const
{
    // Turns the flags into settings of the request context, by kind of request. A point request
    // with kAcceptNull and kReportMotion, for example, gets 0x8, 0x1 and 0x4, together 0xD.
    const unsigned f = m_ctxFlags;
    unsigned rt = 0;
    switch (frame.kind) {
    case kPointRequest:
        rt = 0x8;
        if (f & kAcceptNull)
            rt |= 0x1;
        // For a request marked isGetPoint, keywords alone do not add 0x2; they are announced
        // through setAcceptKeyWord further down.
        if ((f & kAcceptText) || (!frame.isGetPoint && (f & kKeywords)))
            rt |= 0x2;
        if (f & kReportMotion)
            rt |= 0x4;
        if (f & kPassRTFlag20)
            rt |= 0x20;
        break;
    case kStringRequest:
    case kNumberRequest:
        // Text is the answer itself here, so 0x2 is set whatever the flags say.
        rt = 0x2;
        if (f & kAcceptNull)
            rt |= 0x1;
        if (f & kPassRTFlag20)
            rt |= 0x20;
        break;
    case kWindowRequest:
        rt = 0x8;
        if (f & kAcceptNull)
            rt |= 0x1;
        if (f & (kAcceptText | kKeywords))
            rt |= 0x2;
        break;
    case kRawRead:
        // A raw read ignores the caller's flags: it uses 0x5B, or 0x5F while tracking.
        rt = 0x5B | (frame.tracking ? 0x4u : 0u);
        break;
    }
    context.setRTFlag(rt);
    if (frame.kind == kPointRequest || frame.kind == kWindowRequest)
        context.setGetZ((f & kAccept3dPoint) != 0);
    // The window request keeps the context's own space rules.
    if (frame.kind != kWindowRequest) {
        context.setAnyBlankTerminates((f & kAnyBlankEnds) != 0);
        context.setInitialBlankTerminates((f & kInitialBlankEnds) != 0);
    }
    (void)context.enableOsnap(!(f & kNoOsnap));
    context.enableHoverHL(frame.kind != kWindowRequest && (f & kHoverHighlight) != 0);
    context.setDoGraphicsUpdate(frame.kind == kWindowRequest ? frame.update
                                                             : !(f & kNoGraphicsUpdate));
    if (frame.acquireType != 0)
        context.setAcquireType(frame.acquireType);
    if (frame.kind == kPointRequest && frame.isGetPoint)
        context.setAcceptKeyWord((f & kKeywords) != 0);
    // The limits are passed on when the frame asks for them, so a range left over from another
    // request does not restrict this one.
    if (frame.realRange)
        context.setInputRealRange(m_realMin, m_realMax);
    if (frame.intRange)
        context.setInputIntRange(m_intMin, m_intMax);
    if (frame.kind == kStringRequest)
        context.setTextEvalAsLisp(ktedIsTextEval());
}

void TavoAcquireInput::preProcInteraction()
{
    _prompt();
    if (TavoFiberDataExchangeInput *fde = m_docContext ? m_docContext->tavoFDEInput() : nullptr)
        fde->syncCmdInProcFlags();
}

void TavoAcquireInput::postProcInteraction()
{
    const TavoUserInteraction *ui = userInteraction();
    // A move is an interim report and the request is still going on, so the data exchange is not
    // resumed and the menu stays pending.
    if (ui && ui->pointerKind() == kAcquirePointerMove)
        return;
    if (TavoFiberDataExchangeInput *fde = m_docContext ? m_docContext->tavoFDEInput() : nullptr)
        fde->resumePDEInput();
    if (TavoMenuCmdInteraction *menu =
                m_docContext ? tavoMenuCmdInteraction(m_docContext) : nullptr)
        menu->setPending(false);
}

// Writes the last distance and LASTPOINT after a pick or a typed point. A mere move, or
// kKeepLastValues, leaves both unchanged.
void TavoAcquireInput::_updateLastX()
{
    const TavoUserInteraction *ui = userInteraction();
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    TavoDocData *docData = data ? data->docData() : nullptr;
    if ((m_ctxFlags & kKeepLastValues) || !ui || !docData || !acquireIsPickOrTyped(*ui))
        return;
    TavoGraphics *view = graphics();
    TavoViewport *viewport = view ? view->activeTavoViewport() : nullptr;
    // Both steps convert between UCS and world: nothing happens without the viewport.
    if (!viewport)
        return;
    TavoLastInput &last = docData->_currentLastX();
    // The reference has to be read before LASTPOINT is overwritten below, since it is the old
    // LASTPOINT when no base point is in use.
    KtGePoint3d reference = viewport->wcs2ucs(
            std::as_const((m_ctxFlags & kUseBasePoint) ? m_basePoint : last.lastPoint));
    const KtGePoint3d &point = ui->point();
    if (!(m_ctxFlags & kAccept3dPoint))
        reference.z = 0.0;
    // With a reference of (1,2,0) and a point at (4,6,0) the last distance becomes 5. The point
    // itself is in UCS and is stored in world coordinates.
    last.pointInputValue = point.distanceTo(reference);
    last.lastPoint = viewport->ucs2wcs(point);
}

void TavoAcquireInput::_updateScreenDisplay()
{
    // A tracking clone works while another request owns the screen, so it must not take down the
    // band or the cursor.
    if (m_isTrackingClone)
        return;
    TavoGraphics *view = graphics();
    // With kReportMotion a normal result may be just a move. The display then stays up for the
    // next call and is taken down once a point is picked or typed.
    if (m_status == Tavo::RTNORMAL && (m_ctxFlags & kReportMotion)) {
        const TavoUserInteraction *ui = userInteraction();
        if (!ui || !acquireIsPickOrTyped(*ui) || (view && view->isAlphaDrawing()))
            return;
    }
    if (TavoUserInteraction *ui = userInteraction()) {
        ui->setDisplayRubberband(false);
        ui->restoreOSnapMode();
    }
    if (!view)
        return;
    view->repairScreenRect(nullptr);
    // Puts back the cursor saved by applyRequestedCursor and clears the mark, so that the next
    // change saves a fresh one.
    if (m_cursorChanged) {
        m_cursorChanged = false;
        view->setCursorType(m_savedCursorType);
    } else {
        view->drawCursor();
    }
}

// Runs one request: checks, cursor, context, prompt, begin notification, loop, result, clean-up,
// end notification. The status returned is also kept in m_status.
int TavoAcquireInput::runRequestFrame(const RequestFrame &frame, const RequestLoop &loop)
{
    // Requests of points convert between UCS and world: without graphics and active viewport
    // they fail before anything is read.
    TavoGraphics *view = m_docContext ? graphics() : nullptr;
    const bool convertsPoints = frame.kind == kPointRequest || frame.kind == kWindowRequest;
    // A refusal here shows no prompt and sends no notification, so begin and end still come in
    // pairs.
    if (!m_docContext || !loop || (convertsPoints && (!view || !view->activeTavoViewport()))) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    TavoCoreUserInteractionCtx context(m_docContext);
    acquireSetInputRequested(1);
    TavoAppResourceScope resources;
    applyRequestedCursor();
    fillRequestContext(context, frame);
    m_status = Tavo::RTNONE;
    // The prompt goes out before the begin notification, which passes on the last prompt of the
    // command line.
    preProcInteraction();
    KtEdInputPointManager *manager = inputPointManager();
    if (manager && frame.begin) {
        KtGePoint3d ucsBase;
        double base[3];
        const bool hasBase = getUCSBasePoint(base);
        if (hasBase)
            ucsBase.set(base[0], base[1], base[2]);
        const wchar_t *keywords =
                (m_ctxFlags & kKeywords) ? m_keywordList->GetKeyWordList(kKwListFull) : nullptr;
        // The base point lives on this stack frame, so its pointer is good for the length of the
        // call.
        frame.begin(manager, hasBase ? &ucsBase : nullptr, getLastPromptFromCmdLine(),
                    inputControls(m_ctxFlags), keywords);
    }
    int result = loop(context);
    // A point handed over for this request is not left for a later one.
    if (TavoUserInteraction *ui = userInteraction())
        ui->clearPendingPoint();
    if (result == Tavo::RTENAME)
        setPicked(context.pickedEntity(), context.pickedFlags(), context.pickedPoint());
    else if (result == Tavo::RTPICKS)
        m_pickedSelectionSet = context.selectionSet();
    // Other results, such as a keyword or a cancel, leave the input-requested state at 1.
    if (result == Tavo::RTNORMAL)
        acquireSetInputRequested(0);
    // Callers see typed text as RTKWORD, so they need not tell it from a keyword by the status.
    if (result == Tavo::RTSTRING)
        result = Tavo::RTKWORD;
    // Must be stored before the clean-up, because _updateScreenDisplay decides by m_status whether
    // the request is over.
    m_status = Tavo::PromptStatus(result);
    postProcInteraction();
    _updateScreenDisplay();
    if (manager && frame.end) {
        // The translated status goes to the reactors alone; the caller gets the untranslated one.
        const int translated = ktedTranslateRTState(m_status);
        wchar_t keyword[kKeywordBufferSize] = {};
        frame.end(manager, translated, endKeyword(translated, keyword));
    }
    return m_status;
}
