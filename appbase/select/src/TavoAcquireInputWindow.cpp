// The window, raw-read and colour requests of the input requester.

#include "KtCmColor.h"
#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoCmdKeywordList.h"
#include "TavoCommandGlobal.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoPromptStatus.h"
#include "TavoResourceManager.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <cwchar>
#include <string>
#include <utility>

namespace {

// String ids of the window and colour requests.
constexpr unsigned kWindowIdFirstCorner = 2027;
constexpr unsigned kWindowIdOppositeCorner = 2028;
constexpr unsigned kWindowIdInvalid = 2431;
constexpr unsigned kColorIdIllegalIndex = 2019;
constexpr unsigned kColorIdInvalid = 2020;
constexpr unsigned kColorIdIndexOrName = 2021;
constexpr unsigned kColorIdEnterRGB = 2022;
constexpr unsigned kColorIdInvalidRGB = 2023;
constexpr unsigned kColorIdKeywords = 2504;
constexpr unsigned kColorIdBookName = 2446;
constexpr unsigned kColorIdColorName = 2448;
constexpr unsigned kColorIdNoColor = 2449;
constexpr unsigned kColorIdNoBook = 2450;

// The colour keywords: 0 to 6 the seven colours, then ByBlock, ByLayer, true colour and book.
constexpr int kColorKeywordByBlock = 7;
constexpr int kColorKeywordByLayer = 8;
constexpr int kColorKeywordTrueColor = 9;
// Also the highest index taken from the keyword list; a greater one is treated as not found.
constexpr int kColorKeywordColorBook = 10;

// Colour options.
constexpr unsigned short kColorAllowByBlock = 0x1;
constexpr unsigned short kColorAllowByLayer = 0x2;
// Lets the indexes -255 to -1 through; zero is refused whatever the options are.
constexpr unsigned short kColorAllowNegative = 0x4;

// The room of the string answers of the colour request.
constexpr int kColorTextRoom = 133;

// The flag lives in the one command global, so nested requests share it: a value set by an inner
// request is what the outer one finds afterwards.
void windowSetInputRequested(int requested)
{
    TavoCommandGlobal::getInstance()->setInputRequested(requested);
}

KtEdImpInputPointManager *windowNotifier(KtEdInputPointManager *manager)
{
    // Null for a null manager and for one of another dynamic type. The requests test the result
    // before each notification and run the same way without a notifier.
    return dynamic_cast<KtEdImpInputPointManager *>(manager);
}

// The text of id of the current string module; fallback when it has none.
std::wstring windowText(unsigned id, const wchar_t *fallback = L"")
{
    const KtString text = pvGetMorvaResourceString(id);
    // The text is copied, so the result does not depend on the local KtString. Callers pass
    // c_str() of the returned temporary straight into a call, where it lives until that statement
    // ends.
    return text.isEmpty() ? std::wstring(fallback) : std::wstring(text.kwszPtr());
}

// Gives the graphics back the translucent style they had before a window request, on every way
// out of it.
class WindowStyleScope
{
public:
    WindowStyleScope(TavoGraphics *graphics, const AlphaWinStyle &style) : m_graphics(graphics)
    {
        // The current style has to be copied before the new one is set, because it could not be
        // read back afterwards. Without a current style m_hasSaved stays false and the destructor
        // restores nothing.
        if (const AlphaWinStyle *current = graphics ? graphics->alphaWindowStyle() : nullptr) {
            m_saved = *current;
            m_hasSaved = true;
        }
        if (graphics)
            graphics->setAlphaWindowStyle(style);
    }

    ~WindowStyleScope()
    {
        if (m_graphics && m_hasSaved)
            m_graphics->setAlphaWindowStyle(m_saved);
    }

    // A copy would put the saved style back a second time, at the end of its own life.
    WindowStyleScope(const WindowStyleScope &) = delete;
    WindowStyleScope &operator=(const WindowStyleScope &) = delete;

private:
    // Not owned and possibly null; it has to outlive the scope, because the destructor calls it.
    TavoGraphics *m_graphics;
    AlphaWinStyle m_saved;
    bool m_hasSaved = false;
};

// The three lookups of the colour library, loaded by its module name for each request.
class ColorBookLibrary
{
public:
    ColorBookLibrary() : m_module(LoadLibrary(L"PvColor.dll"))
    {
        // Without the module all three lookups stay null and hasBook answers false, so the colour
        // request treats every book name as unknown. An export that is not found is likewise null,
        // which is why each lookup is tested on its own.
        if (!m_module)
            return;
        m_hasBook =
                reinterpret_cast<HasBook>(GetProcAddress(m_module, "IsColorBookNameInBookList"));
        m_hasColor = reinterpret_cast<HasColor>(GetProcAddress(m_module, "IsColorNameInColorBook"));
        m_getColor =
                reinterpret_cast<GetColor>(GetProcAddress(m_module, "GetColorFromColorBookName"));
    }

    ~ColorBookLibrary()
    {
        // The lookup pointers point into the module and must not be called after this, so they
        // stay private to the object that holds the module.
        if (m_module)
            (void)FreeLibrary(m_module);
    }

    // A copy would free the same module handle twice.
    ColorBookLibrary(const ColorBookLibrary &) = delete;
    ColorBookLibrary &operator=(const ColorBookLibrary &) = delete;

    bool hasBook(const wchar_t *book) const { return m_hasBook && m_hasBook(book); }

    bool hasColor(const wchar_t *book, const wchar_t *name) const
    {
        return m_hasColor && m_hasColor(book, name);
    }

    void getColor(const wchar_t *book, const wchar_t *name, KtCmColor &colour) const
    {
        // Without the lookup the colour keeps the value it came with.
        if (m_getColor)
            (void)m_getColor(book, name, colour, nullptr);
    }

private:
    using HasBook = bool (*)(const wchar_t *);
    using HasColor = bool (*)(const wchar_t *, const wchar_t *);
    using GetColor = bool (*)(const wchar_t *, const wchar_t *, KtCmColor &, bool *);

    HMODULE m_module;
    HasBook m_hasBook = nullptr;
    HasColor m_hasColor = nullptr;
    GetColor m_getColor = nullptr;
};

// One decimal integer after optional white space at text[at]; at moves past it. False for no
// digits or more than fit the 0 to 255 check.
bool colorReadComponent(const wchar_t *text, std::size_t &at, long &value)
{
    while (text[at] && pvIswSpace(text[at]))
        ++at;
    bool negative = false;
    if (text[at] == L'+' || text[at] == L'-') {
        negative = text[at] == L'-';
        ++at;
    }
    // A digit has to follow the sign directly, so "- 5" fails. On failure value is untouched, but
    // at has already moved past the blanks and the sign.
    if (text[at] < L'0' || text[at] > L'9')
        return false;
    long number = 0;
    while (text[at] >= L'0' && text[at] <= L'9') {
        // Anything above three digits is out of range already; stop growing.
        if (number < 100000)
            number = number * 10 + (text[at] - L'0');
        // The position moves on even when the number has stopped growing, so that the caller finds
        // the comma behind the digits. For "1234567" the number stays at 123456, which fits a long
        // and is refused by the later range check.
        ++at;
    }
    value = negative ? -number : number;
    return true;
}

std::wstring colorUpper(const wchar_t *text)
{
    // A null text gives an empty string, so the result can be compared or passed on without a
    // test.
    std::wstring upper = text ? text : L"";
    for (wchar_t &c : upper)
        c = pvTowUpper(c);
    return upper;
}

bool colorSameText(const wchar_t *a, const wchar_t *b)
{
    // An empty b never matches, so a standard colour without a name cannot be taken for an empty
    // answer.
    return a && b && *b && colorUpper(a) == colorUpper(b);
}

// Three decimal integers separated by commas, each after optional white space, the first two
// followed directly by their comma; what follows the third is ignored. False unless all three
// lie in 0 to 255.
bool colorParseTriple(const wchar_t *text, int &red, int &green, int &blue)
{
    if (!text)
        return false;
    // The numbers are gathered here first, so a text that fails halfway leaves red, green and blue
    // unchanged.
    long value[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (!colorReadComponent(text, at, value[i]))
            return false;
        // The first two numbers are followed directly by a comma; what follows the third is
        // ignored.
        if (i < 2) {
            // Blanks are skipped before a number but not before a comma: "10, 20, 30" is read,
            // while "10 ,20,30" fails here.
            if (text[at] != L',')
                return false;
            ++at;
        }
    }
    // The range is checked once all three are read: "0,128,255" passes, "0,128,256" and "-1,0,0"
    // do not.
    for (long v : value) {
        if (v < 0 || v > 255)
            return false;
    }
    red = int(value[0]);
    green = int(value[1]);
    blue = int(value[2]);
    return true;
}

} // namespace

// Window requests ---------------------------------------------------------------------------

int TavoAcquireInput::getWindow(const double *first, double *second, bool update)
{
    TavoGraphics *view = m_docContext ? graphics() : nullptr;
    TavoUserInteraction *ui = userInteraction();
    // These tests come before any flag, scope or notification, so this way out has nothing to
    // undo.
    if (!first || !second || !ui || !view || !view->activeTavoViewport()) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    TavoCoreUserInteractionCtx context(m_docContext);
    windowSetInputRequested(1);
    TavoAppResourceScope resources;
    applyRequestedCursor();
    RequestFrame frame;
    frame.kind = kWindowRequest;
    frame.update = update;
    fillRequestContext(context, frame);
    // The scope lasts until the method returns, so the former style comes back only after the
    // post-processing and the last notification.
    const WindowStyleScope style(view, m_alphaWindowStyle);
    preProcInteraction();

    // Taken before the change below and put back at the end. Meanwhile the limits check is off and
    // the last values are kept.
    const unsigned entry = m_ctxFlags;
    changeCtxFlags((m_ctxFlags & ~kCheckLimits) | kKeepLastValues);
    // Tells whether the notifier gets the z of the picked point or 0. It is set when the call
    // comes through getWindow2, which turns kAccept3dPoint on.
    const bool z = (m_ctxFlags & kAccept3dPoint) != 0;
    KtEdImpInputPointManager *manager = windowNotifier(inputPointManager());
    const wchar_t *keywords =
            (m_ctxFlags & kKeywords) ? m_keywordList->GetKeyWordList(kKwListFull) : nullptr;
    const unsigned controls = inputControls(m_ctxFlags);
    // One corner notification pair encloses the whole request, and a point pair encloses each
    // attempt inside the loop. The loop is left by break rather than return so that the closing
    // corner notification is always sent.
    if (manager) {
        const KtGePoint3d firstCorner(first[0], first[1], first[2]);
        manager->notifyBeginGetCorner(&firstCorner, getLastPromptFromCmdLine(), int(controls),
                                      keywords);
    }

    int status = Tavo::RTFAILED;
    for (bool asking = true; asking;) {
        if (manager)
            manager->notifyBeginGetPoint(nullptr, getLastPromptFromCmdLine(), int(controls),
                                         keywords);
        const int r = ui->getOppositeCorner(first, second, &context);
        if (manager) {
            // The notifier hears the raw result of this attempt, before typed text is evaluated. A
            // typed distance is therefore first reported as a string, and its final status follows
            // with the end of the corner.
            const int translated = ktedTranslateRTState(r);
            wchar_t keyword[kKeywordBufferSize] = {};
            manager->notifyEndGetPoint(Tavo::PromptStatus(translated),
                                       KtGePoint3d(second[0], second[1], z ? second[2] : 0.0),
                                       endKeyword(translated, keyword));
        }
        // Only typed text needs more work. A picked point, a cancel or a failure is the answer
        // itself and ends the request.
        if (r != Tavo::RTSTRING) {
            status = r;
            break;
        }
        if (!ui->getInputString(m_textBuffer, kTextBufferSize)) {
            status = Tavo::RTFAILED;
            break;
        }
        // This makes the current pass the last one but does not skip the tests below: a keyword or
        // a number still replaces RTKWORD as the status.
        if (m_ctxFlags & kAcceptText) {
            status = Tavo::RTKWORD;
            asking = false;
        }
        if ((m_ctxFlags & kKeywords) && m_keywordList) {
            // Keywords are tested before numbers, so a keyword that looks like a number wins. The
            // status is then the keyword's index itself, not RTKWORD.
            const int index = m_keywordList->GetKeyWordIndex(m_textBuffer, this);
            if (index != -1) {
                windowSetInputRequested(0);
                status = index;
                break;
            }
        }
        double value[3] = {0.0, 0.0, 0.0};
        const int code = TavoUserInteraction::string2Value(m_textBuffer,
                                                           int(std::wcslen(m_textBuffer)), value);
        if (code == TavoUserInteraction::kTypedInvalid) {
            // With kAcceptText the message is shown and the text still ends the request.
            badInput(true, kWindowIdInvalid);
        } else if (code == TavoUserInteraction::kTypedNumber) {
            const double d = value[0];
            // With a base angle the typed number is a length along that angle. Otherwise it is a
            // length measured in the direction given by the cursor.
            if (m_ctxFlags & kBaseAngle) {
                (void)calculatePointByBaseAngleAndLength(d, second, true);
            } else {
                const KtGePoint3d cursor = ui->point();
                second[0] = cursor.x;
                second[1] = cursor.y;
                // Starts as the cursor position with the z of second, so it holds a usable point
                // even if the calculation sets nothing.
                double out[3] = {second[0], second[1], second[2]};
                // An undefined direction leaves out at the reference point.
                (void)calculatePointByLength(d, second, out, true);
                // Read from the current point so that its z survives; only x and y are replaced.
                // It has to be stored before the rubber band is updated below, which reads the
                // point back.
                KtGePoint3d moved = ui->point();
                moved.x = out[0];
                moved.y = out[1];
                ui->setPoint(moved);
                second[0] = out[0];
                second[1] = out[1];
            }
            ui->updateRubberBand(ui->point());
            // The bit is added to the kind already there, so the other bits are kept.
            ui->setPointerKind(ui->pointerKind() | TavoUserInteraction::kTypedPointKind);
            windowSetInputRequested(0);
            status = Tavo::RTNORMAL;
            break;
        }
    }

    // The post-processing still runs under the flags of the request; the caller's flags return
    // only after it.
    postProcInteraction();
    restoreCtxFlags(entry);
    if (manager) {
        const int translated = ktedTranslateRTState(status);
        wchar_t keyword[kKeywordBufferSize] = {};
        manager->notifyEndGetCorner(Tavo::PromptStatus(translated),
                                    KtGePoint3d(second[0], second[1], second[2]),
                                    endKeyword(translated, keyword));
    }
    m_status = Tavo::PromptStatus(status);
    return status;
}

int TavoAcquireInput::getWindow2(double *corner1, double *corner2)
{
    if (!corner1 || !corner2 || !m_docContext) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    TavoAppResourceScope resources;
    windowSetInputRequested(1);
    // These are the caller's flags. The nested getWindow saves and restores flags too, but what it
    // restores are the ones set here, so the caller's own come back only through this value.
    const unsigned entry = m_ctxFlags;
    changeCtxFlags((m_ctxFlags & ~(kCheckLimits | kBaseAngle | kHoverHighlight)) | kNoDirectDistance
                   | kAccept3dPoint);
    preProcInteraction();
    setPrompt(windowText(kWindowIdFirstCorner).c_str());

    // Ends the request with r before the opposite corner is asked.
    auto endEarly = [&](int r) {
        // The same closing steps as at the end of the method, in the same order. Every return
        // after preProcInteraction has to go through one of the two, or the changed flags would
        // stay.
        postProcInteraction();
        restoreCtxFlags(entry);
        m_status = Tavo::PromptStatus(r);
        return r;
    };
    // With a base point the first corner is not asked for. The point is held in world coordinates
    // and the corners are in user coordinates, so it needs the viewport for the conversion.
    if (m_ctxFlags & kUseBasePoint) {
        TavoGraphics *view = graphics();
        TavoViewport *viewport = view ? view->activeTavoViewport() : nullptr;
        if (!viewport)
            return endEarly(Tavo::RTFAILED);
        const KtGePoint3d base = viewport->wcs2ucs(std::as_const(m_basePoint));
        corner1[0] = base.x;
        corner1[1] = base.y;
        corner1[2] = base.z;
    } else {
        changeCtxFlags(m_ctxFlags | kKeepLastValues);
        const int r = getPoint(corner1);
        // Without a first corner there is nothing to span, so any other result, a keyword or a
        // cancel for instance, becomes the answer of the whole request.
        if (r != Tavo::RTNORMAL)
            return endEarly(r);
    }

    windowSetInputRequested(1);
    prompt(windowText(kWindowIdOppositeCorner).c_str());
    const int r = getWindow(corner1, corner2, false);
    if (r == Tavo::RTNORMAL) {
        windowSetInputRequested(0);
        // Sorts x and y separately: (8,2) and (3,5) become (3,2) and (8,5), and z is left alone.
        // This loses the direction in which the window was drawn, so a caller that needs it sets
        // kKeepCornerOrder.
        if (!(m_ctxFlags & kKeepCornerOrder)) {
            for (int i = 0; i < 2; ++i) {
                if (corner1[i] > corner2[i])
                    std::swap(corner1[i], corner2[i]);
            }
        }
    }
    postProcInteraction();
    restoreCtxFlags(entry);
    m_status = Tavo::PromptStatus(r);
    return r;
}

// Raw read ----------------------------------------------------------------------------------

int TavoAcquireInput::grRead(bool track, int cursor)
{
    TavoUserInteraction *ui = userInteraction();
    if (!m_docContext || !ui) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    const unsigned entry = m_ctxFlags;
    // Zero means no change, so the cursor requested earlier stays in force.
    if (cursor != 0)
        (void)setCursor(cursor);
    windowSetInputRequested(1);
    applyRequestedCursor();
    TavoCoreUserInteractionCtx context(m_docContext);
    RequestFrame frame;
    frame.kind = kRawRead;
    frame.tracking = track;
    fillRequestContext(context, frame);
    m_status = Tavo::RTNONE;
    preProcInteraction();

    int status = Tavo::RTNONE;
    for (bool waiting = true; waiting;) {
        // Cleared at the start of each pass, so every case ends the read unless it sets the flag
        // again. A break inside the switch leaves only the switch, which is why the loop needs
        // this flag.
        waiting = false;
        const int result = ui->getCoreInput(&context);
        switch (result) {
        case TavoUserInteraction::kPointerResult:
            status = Tavo::RTPOINT;
            break;
        case TavoUserInteraction::kCharacterResult:
            status = Tavo::RTSTRING;
            break;
        case TavoUserInteraction::kCancelResult:
            status = Tavo::RTCANCELLED;
            break;
        case TavoUserInteraction::kInputInterrupted:
            status = Tavo::RTCOREINPUT10;
            break;
        default:
            // A failed read has no event to wait for: asking again would never end.
            if (result < 0) {
                status = Tavo::RTFAILED;
                break;
            }
            // An event that is none of the above and no failure is passed over, and the next one
            // is read.
            waiting = true;
            break;
        }
    }
    // Set before the post-processing here, so that m_status no longer holds the RTNONE of the wait
    // when that runs.
    m_status = Tavo::PromptStatus(status);
    postProcInteraction();
    restoreCtxFlags(entry);
    _updateScreenDisplay();
    return status;
}

// Colour request ----------------------------------------------------------------------------

int TavoAcquireInput::getColor(KtCmColor &color, unsigned short options)
{
    if (!m_docContext) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    TavoAppResourceScope resources;
    windowSetInputRequested(0);
    const unsigned entry = m_ctxFlags;
    // Each mode changes the flags for its own questions, so this is called on every way out of a
    // mode and before a new index question.
    auto restore = [&] { restoreCtxFlags(entry); };
    KtEdImpInputPointManager *manager = windowNotifier(inputPointManager());
    if (manager) {
        const wchar_t *keywords =
                (m_ctxFlags & kKeywords) ? m_keywordList->GetKeyWordList(kKwListFull) : nullptr;
        manager->notifyBeginGetColor(nullptr, getLastPromptFromCmdLine(),
                                     int(inputControls(m_ctxFlags)), keywords);
    }

    // The colour names have a list of their own, apart from m_keywordList, which holds the
    // keywords of the caller.
    TavoCmdKeywordList colorKeywords;
    (void)colorKeywords.SetKeyWordList(windowText(kColorIdKeywords).c_str());
    TavoGlobalVars *globals = tavoGetGlobalVars();

    // The request starts with kIndex and repeats it until the answer is accepted or refused for
    // good. From there it may move to true colour or book, and neither of these leads back to the
    // index question.
    enum class Mode { kIndex, kTrueColor, kColorBook, kDone };
    Mode mode = Mode::kIndex;
    int status = Tavo::RTFAILED;
    wchar_t text[kColorTextRoom] = {};
    while (mode != Mode::kDone) {
        if (mode == Mode::kIndex) {
            // The caller's keywords are switched off and free text is allowed, so a colour name
            // comes back as RTKWORD and is looked up below.
            changeCtxFlags((m_ctxFlags & ~kKeywords) | kAcceptText);
            // The 16-bit request brings the integer range into 16 bits and answers the low 16
            // bits of the value, signed.
            short v = 0;
            const int r = getInt16(v);
            if (r == Tavo::RTNORMAL) {
                // 7 is accepted, 0 and 256 are not, and -7 needs kColorAllowNegative. A negative
                // index is stored as its unsigned 16-bit value, 65529 for -7.
                const bool accepted = v >= -255 && v <= 255 && v != 0
                                      && (v > 0 || (options & kColorAllowNegative));
                restore();
                if (accepted) {
                    (void)color.setColorIndex(static_cast<unsigned short>(v));
                    status = Tavo::RTNORMAL;
                    mode = Mode::kDone;
                } else {
                    badInput(true, kColorIdIllegalIndex);
                }
                // After a refused number the mode is still kIndex, so the question is asked again.
                continue;
            }
            if (r != Tavo::RTKWORD) {
                restore();
                status = r;
                mode = Mode::kDone;
                continue;
            }
            TavoUserInteraction *ui = userInteraction();
            // The number request only tells that text was typed, so the text itself is fetched
            // here.
            if (!ui || !ui->getInputString(m_textBuffer, kTextBufferSize)) {
                restore();
                status = Tavo::RTFAILED;
                mode = Mode::kDone;
                continue;
            }
            // One leading minus is dropped before the lookup, so "-red" is looked up as "red".
            const wchar_t *answer = m_textBuffer[0] == L'-' ? m_textBuffer + 1 : m_textBuffer;
            int index = colorKeywords.GetKeyWordIndex(answer, nullptr);
            if (index < 0 || index > kColorKeywordColorBook) {
                index = -1;
                // The standard names, global and local: ByBlock, ByLayer, then red to white.
                static const int kOrder[9] = {1, 0, 2, 3, 4, 5, 6, 7, 8};
                // The search ends at the first match. Without the global variables it is skipped
                // and index stays -1, which leads to the error message.
                for (int k = 0; k < 9 && index < 0 && globals; ++k) {
                    const int name = kOrder[k];
                    if (!colorSameText(answer, globals->getStdIndexedColor(name, false))
                        && !colorSameText(answer, globals->getStdIndexedColor(name, true)))
                        continue;
                    if (name == 1)
                        index = kColorKeywordByBlock;
                    else if (name == 0)
                        index = kColorKeywordByLayer;
                    else
                        index = name - 2; // red is keyword 0, colour 1
                }
            }
            restore();
            if (index < 0) {
                badInput(true, kColorIdIndexOrName);
            } else if (index <= 6) {
                (void)color.setColorIndex(static_cast<unsigned short>(index + 1));
                status = Tavo::RTNORMAL;
                mode = Mode::kDone;
            } else if (index == kColorKeywordByBlock || index == kColorKeywordByLayer) {
                const bool byBlock = index == kColorKeywordByBlock;
                // ByBlock is stored as index 0 and ByLayer as 256, values that cannot be typed as
                // numbers above. A choice the options do not allow gives a message and the index
                // question again.
                if (options & (byBlock ? kColorAllowByBlock : kColorAllowByLayer)) {
                    (void)color.setColorIndex(byBlock ? 0 : 256);
                    status = Tavo::RTNORMAL;
                    mode = Mode::kDone;
                } else {
                    badInput(true, kColorIdInvalid);
                }
            } else if (index == kColorKeywordTrueColor) {
                mode = Mode::kTrueColor;
            } else {
                mode = Mode::kColorBook;
            }
            continue;
        }

        if (mode == Mode::kTrueColor) {
            prompt(windowText(kColorIdEnterRGB).c_str());
            changeCtxFlags(m_ctxFlags | kAcceptText);
            for (;;) {
                // The components may be typed with spaces between them: a space is part of the
                // answer here, Enter ends it.
                changeCtxFlags(m_ctxFlags & ~(kAnyBlankEnds | kInitialBlankEnds));
                const int r = getString(text, kColorTextRoom);
                // An empty answer, RTNONE, does not end this mode: it falls through to the error
                // message and a new try. The book mode below does end on it.
                if (r != Tavo::RTNONE && r != Tavo::RTNORMAL && r != Tavo::RTKWORD) {
                    restore();
                    status = r;
                    break;
                }
                int red = 0, green = 0, blue = 0;
                if (r != Tavo::RTNONE && colorParseTriple(text, red, green, blue)) {
                    (void)color.setRGB(static_cast<unsigned char>(red),
                                       static_cast<unsigned char>(green),
                                       static_cast<unsigned char>(blue));
                    restore();
                    status = Tavo::RTNORMAL;
                    break;
                }
                badInput(true, kColorIdInvalidRGB);
            }
            // Reached after a valid triple as well as after a cancel; status already tells them
            // apart.
            mode = Mode::kDone;
            continue;
        }

        // Colour-book mode.
        ColorBookLibrary books;
        // The library object above is created anew in each pass of this mode, so an unknown book
        // name unloads the module and loads it again.
        changeCtxFlags(m_ctxFlags | kAcceptText);
        prompt(windowText(kColorIdBookName, L"\nEnter Color Book name:").c_str());
        changeCtxFlags(m_ctxFlags & ~(kAnyBlankEnds | kInitialBlankEnds));
        int r = getString(text, kColorTextRoom);
        if (r == Tavo::RTCANCELLED || r == Tavo::RTFAILED || r == Tavo::RTNONE) {
            restore();
            status = r;
            mode = Mode::kDone;
            continue;
        }
        // Book and colour names are put in upper case before the lookup, so the case in which they
        // were typed makes no difference.
        const std::wstring book = colorUpper(text);
        if (!books.hasBook(book.c_str())) {
            prompt(windowText(kColorIdNoBook, L"\nCan't find the color book.").c_str());
            // The mode is unchanged, so the book name is asked for again, until a book is found or
            // the answer is empty, cancelled or failed. The flags are left as they are, because
            // the next pass sets the same ones.
            continue;
        }
        // The book stays chosen while colour names are tried; an unknown name repeats only this
        // question.
        for (;;) {
            prompt(windowText(kColorIdColorName, L"\nEnter color name:").c_str());
            changeCtxFlags(m_ctxFlags & ~(kAnyBlankEnds | kInitialBlankEnds));
            r = getString(text, kColorTextRoom);
            if (r == Tavo::RTNONE || r == Tavo::RTCANCELLED || r == Tavo::RTFAILED) {
                status = r;
                break;
            }
            if (r != Tavo::RTNORMAL)
                continue;
            const std::wstring name = colorUpper(text);
            if (books.hasColor(book.c_str(), name.c_str())) {
                books.getColor(book.c_str(), name.c_str(), color);
                status = Tavo::RTNORMAL;
                break;
            }
            prompt(windowText(kColorIdNoColor, L"\nCan't find the color.").c_str());
        }
        // Covers both ways out of the loop, a colour found and a request given up.
        restore();
        mode = Mode::kDone;
    }

    if (manager) {
        const int translated = ktedTranslateRTState(status);
        wchar_t keyword[kKeywordBufferSize] = {};
        // The notifier gets a colour whatever the outcome. After a cancel it is the one the caller
        // passed in, as colour is written only on accepted answers.
        const int packed = int(color.color());
        manager->notifyEndGetColor(Tavo::PromptStatus(translated), packed,
                                   endKeyword(translated, keyword));
    }
    m_status = Tavo::PromptStatus(status);
    return status;
}
