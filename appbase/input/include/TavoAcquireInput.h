// The input requester of a document: one question on the command line at a time.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "TavoCmdKeywordList.h"
#include "TavoPromptStatus.h"
#include "TavoUserInteraction.h"

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AlphaWinStyle.h"

class ITavoCoreUIOContext;
class ITavoViewport;
class KtCmColor;
class KtDbObjectId;
class KtEdInputPointManager;
class KtGeLine3d;
class TavoCoreUserInteractionCtx;
class TavoDocContext;
class TavoDocData;
class TavoGraphics;
class TavoSelectSet;
class TavoUserInteraction;
struct TavoLastInput;
class TavoViewport;

/// Asks the user of its document for one value at a time: it turns its state (flags word,
/// prompt, keyword list, ranges, base point) into a request context, hands it to the document's
/// dispatcher, checks the answer and either returns a status or reports the bad input and asks
/// again. Nothing is reset between requests but by resetContext.
class PVAPPBASE_EXPORT TavoAcquireInput
{
public:
    /// Control flags of a request (the older names of kKeywords and kAcceptNull).
    enum ContextFlag : unsigned {
        kCtxKeywordsActive = 0x10,   ///< a keyword list is active
        kCtxNullReplyAllowed = 0x20, ///< a null reply (Enter) is allowed
    };

    /// The bits of the flags word; each is read by the requests as its comment says.
    enum Flag : unsigned {
        kUseBasePoint = 0x1,                ///< basePoint is valid: rubber band and relative input
        kJigOrtho = 0x2,                    ///< ortho may use LASTPOINT as its base
        kReportMotion = 0x4,                ///< pointer moves end the request too
        kAccept3dPoint = 0x8,               ///< points carry z
        kKeywords = 0x10,                   ///< the keyword list is active
        kAcceptNull = 0x20,                 ///< a null answer is accepted
        kNoZero = 0x40,                     ///< zero is refused
        kNoNegative = 0x80,                 ///< negative values are refused
        kAcceptText = 0x100,                ///< text that is no value ends the request (RTKWORD)
        kCheckLimits = 0x200,               ///< picks outside the drawing limits are refused
        kDistanceBeforeKeyword = 0x400,     ///< a direct distance wins over a matching keyword
        kNoDirectDistance = 0x800,          ///< a typed number is never a direct distance
        kInitGetOption200 = 0x1000,         ///< kept for the function interface; not read
        kInitGetOption800 = 0x2000,         ///< kept for the function interface; not read
        kBaseAngle = 0x10000,               ///< baseAngle is valid: points go onto its line
        kNoRubberBand = 0x20000,            ///< no rubber band from the base point
        kNormalizeAngle = 0x40000,          ///< a typed angle is brought into [0, 2 pi)
        kAnyBlankEnds = 0x100000,           ///< any space ends the typed input
        kInitialBlankEnds = 0x200000,       ///< a space typed first ends the input
        kPassRTFlag20 = 0x400000,           ///< handed to the request context as its RT flag 0x20
        kCursorRequested = 0x800000,        ///< a cursor type was requested; not read
        kKeepLastValues = 0x1000000,        ///< LASTPOINT, last distance and angle stay
        kKeepCornerOrder = 0x2000000,       ///< window corners come in the order entered
        kOrientation = 0x4000000,           ///< angles ignore ANGBASE and ANGDIR
        kNoOsnap = 0x8000000,               ///< object snap is off
        kCustomInvalidMessage = 0x10000000, ///< refused points report invalidInputMessage
        kHoverHighlight = 0x20000000,       ///< entities under the cursor are highlighted
        kNoGraphicsUpdate = 0x40000000,     ///< the views are not updated during the request
        kDefaultFlags = 0x300028,           ///< 3D points, null answers, both space rules
    };

    /// The process-wide translucent styles by name; any other value is the automatic one.
    enum NamedAlphaWindowStyle : int {
        kEntitySelectWindowAutoStyle = 0,
        kEntitySelectWindowStyle = 1,
        kEntitySelectCrossStyle = 2,
        kZoomSelectWindowStyle = 3,
        kPlotSelectWindowStyle = 4,
    };

    /// Makes the requester of one new request; the caller deletes it.
    typedef TavoAcquireInput *(*Maker)();

    /// The requester of the active document's context (none without one).
    TavoAcquireInput();
    /// The requester of doc (not owned; may be null). Only the pointer is kept while doc is
    /// being built, so a document context can hand itself over from its member list.
    explicit TavoAcquireInput(TavoDocContext *doc);
    virtual ~TavoAcquireInput();

    /// A new requester from the installed maker; without one, a requester of the active
    /// document's context, which asks on that document's command line. Never null.
    static TavoAcquireInput *create();
    /// Installs maker (null: none) for create and answers the one it replaces; tests install
    /// their scripted requesters.
    static Maker setMaker(Maker maker);
    TavoAcquireInput(const TavoAcquireInput &) = delete;
    TavoAcquireInput &operator=(const TavoAcquireInput &) = delete;

    /// Prepares the requester for a new request: empty keyword list and prompts, default
    /// ranges, flags 0x300028 (with kCheckLimits when LIMCHECK is on), status RTNORMAL, cursor
    /// requests dropped and the command globals' input flag set.
    virtual void resetContext();

    unsigned ctxFlags() const { return m_ctxFlags; }

    /// Sets the control flags directly; the caller announces the change with onCtxFlagChange.
    void setCtxFlags(unsigned flags) { m_ctxFlags = flags; }

    /// Keeps the dispatcher's rubber band in step with kUseBasePoint after the flags changed
    /// from oldFlags: off when it was cleared; from LASTPOINT (shown unless kNoRubberBand) when
    /// it was set.
    virtual void onCtxFlagChange(unsigned oldFlags);
    /// The keywords of the next request, local names first and "_" before the global ones;
    /// null clears them.
    virtual void setKeywordList(const wchar_t *keywords);

    const std::wstring &keywordList() const { return m_keywords; }

    /// The graphics' current cursor type; 1 without graphics.
    int cursor() const;
    /// Requests type as the cursor of the next request (restored when that request ends);
    /// answers type.
    virtual int setCursor(int type);

    /// Shows text now (with the transparent marker) and empties the stored prompt; a null text
    /// does nothing.
    virtual void prompt(const wchar_t *text);
    /// Keeps text (null: none) as the prompt shown when the next request starts.
    virtual void setPrompt(const wchar_t *text);

    const std::wstring &promptText() const { return m_storedPrompt; }

    /// The integer range as 32-bit limits (the older form of the integer range).
    void setLimits(int lower, int upper)
    {
        m_intMin = lower;
        m_intMax = upper;
    }

    /// The integer range clamped to 32 bits.
    int lowerLimit() const;
    int upperLimit() const;

    // The requests of one value. Each answers RTNORM with the value written, RTCAN when the
    // user cancelled, or another result (RTNONE for an empty answer, another code when a keyword
    // was given, RTERROR) with the value untouched.

    /// A distance in drawing units.
    virtual int getDistance(double &value);
    /// An angle in radians.
    virtual int getAngle(double &value);
    /// A point of three doubles.
    virtual int getPoint(double *point);
    /// A 16-bit integer within the limits, clamped first to the 16-bit range.
    virtual int getInt16(short &value);
    /// A 32-bit integer within the limits.
    virtual int getInt32(int &value);
    /// getKeywordAfterInput into a caller's buffer of size characters with the terminator:
    /// RTNORM, or RTERROR with keyword untouched when no keyword was given or it does not fit.
    virtual int getKeywordAfterInput(wchar_t *keyword, int size);
    /// _getChosenIdxFromGivenKeywordList: the choice keyword picks in list by the keyword-list
    /// rules (abbreviations, case ignored; a word that is no local keyword is also tried as a
    /// global one); -1 for a null or empty keyword or list, or a keyword in neither.
    static int getChosenIdxFromGivenKeywordList(const wchar_t *keyword, const wchar_t *list);
    /// getKeywordFromInput into a caller's buffer of size characters with the terminator:
    /// RTNORM with the global name of the keyword chosen (or the text typed, with kAcceptText),
    /// RTNONE when the user pressed Enter, or another result code (RTCAN, RTERROR also when the
    /// text does not fit) with keyword untouched.
    virtual int getKeywordFromInput(wchar_t *keyword, int size);
    /// Reads a string into buffer (at most size characters with the terminator): RTNORM, RTNONE
    /// for an empty answer, RTCAN when cancelled, RTFAILED for a null buffer or a size below 2.
    virtual int getString(wchar_t *buffer, int size);
    /// Asks for a colour: an index (with the colour keywords and the standard colour names), a
    /// true colour or a colour-book colour. flags 0x1 allows ByBlock, 0x2 ByLayer, 0x4 negative
    /// indexes from -255 to -1. RTNORM with color set, or the status that ended the request
    /// (RTNONE, RTCAN, RTERROR, ...) with color untouched.
    virtual int getColor(KtCmColor &color, unsigned short flags);
    /// Whether the document's keyboard text is empty (the dispatcher's); false without one.
    virtual bool wasNullInput() const;
    /// Whether the last character the dispatcher handled was a cancel; false without one.
    virtual bool wasCanceled() const;

    // Requester state, frame, base point, prompts, cursor
    /// The document context (not owned), or null.
    TavoDocContext *docContext() const { return m_docContext; }

    /// A new requester for the same document with a copy of this one's state (keywords,
    /// prompts, base point and angle, ranges, flags, style, cursor state, tracking mark and
    /// status); its text buffer is empty and it holds no picked entity or set. The caller owns
    /// it.
    TavoAcquireInput *_cloneAIContext() const;

    /// Sets the flags word and reports the change to onCtxFlagChange.
    void changeCtxFlags(unsigned flags);

    bool hasCtxFlag(unsigned bits) const { return (m_ctxFlags & bits) != 0; }

    /// The flags a request found at entry, with both space rules added: what it leaves behind.
    static unsigned restoredFlags(unsigned entryFlags)
    {
        return entryFlags | kAnyBlankEnds | kInitialBlankEnds;
    }

    /// Puts back the flags a request found at entry by the restoring rule (through
    /// onCtxFlagChange).
    void restoreCtxFlags(unsigned entryFlags);

    /// The input controls of the begin notifications, from the flags word.
    static unsigned inputControls(unsigned flags);

    /// angle brought into [0, 2 pi); a value too large to lose 1 gives 0.
    static double normalizeAngle(double angle);

    // Base point and last point. WCS points are world points, UCS points are in the active
    // viewport's UCS.
    /// Sets kUseBasePoint and makes point the base point and the rubber band's base.
    void setWCSBasePoint(const double point[3]);
    void setWCSBasePoint(const KtGePoint3d &point);
    /// The same for a UCS point; RTFAILED (nothing changed) without graphics or active
    /// viewport, else RTNORMAL.
    int setUCSBasePoint(const double point[3]);
    /// Clears kUseBasePoint: the rubber band goes off.
    void resetBasePoint();
    /// False (nothing written) without a base point; else the world base point.
    bool getWCSBasePoint(double point[3]) const;
    /// The same in UCS; false also without graphics or active viewport.
    bool getUCSBasePoint(double point[3]) const;
    /// LASTPOINT of the current space (world); false (nothing written) without document data.
    bool getLastPoint(double point[3]) const;
    /// The same in UCS; false also without graphics or active viewport.
    bool getUCSLastPoint(double point[3]) const;

    /// The stored base angle (radians from ANGBASE), valid while kBaseAngle is set.
    double rawBaseAngle() const { return m_baseAngle; }

    void setBaseAngle(double angle) { m_baseAngle = angle; }

    // The value ranges of the number requests.
    void setIntRange(std::int64_t lower, std::int64_t upper)
    {
        m_intMin = lower;
        m_intMax = upper;
    }

    void setUIntRange(std::uint64_t lower, std::uint64_t upper)
    {
        m_uintMin = lower;
        m_uintMax = upper;
    }

    void setRealRange(double lower, double upper)
    {
        m_realMin = lower;
        m_realMax = upper;
    }

    std::int64_t intMin() const { return m_intMin; }

    std::int64_t intMax() const { return m_intMax; }

    std::uint64_t uintMin() const { return m_uintMin; }

    std::uint64_t uintMax() const { return m_uintMax; }

    double realMin() const { return m_realMin; }

    double realMax() const { return m_realMax; }

    // Translucent window style.
    void setAlphaWindowStyle(bool on, std::uint32_t windowColour, std::uint32_t crossingColour,
                             std::uint32_t opacity, bool flagA, bool flagB);
    /// Copies the named process-wide style.
    void setAlphaWindowStyle(NamedAlphaWindowStyle style);

    AlphaWinStyle *getAlphaWindowStyle() { return &m_alphaWindowStyle; }

    const AlphaWinStyle *getAlphaWindowStyle() const { return &m_alphaWindowStyle; }

    // Prompts and messages.
    /// Shows the stored prompt, when there is one, with the transparent marker.
    void _prompt();
    /// Shows the prompt again (the dispatcher's reprompt).
    void reprompt();
    /// text with ">>" put in while a transparent command runs in the document.
    std::wstring withTransparentMarker(const wchar_t *text) const;
    /// The command line's last prompt; null without document, data or command line.
    const wchar_t *getLastPromptFromCmdLine() const;
    /// Keeps text (null: empty) as the message of refused points under kCustomInvalidMessage.
    void setInvalidInputMsg(const wchar_t *text);

    const wchar_t *getInvalidInputMsg() const { return m_invalidInputMessage.c_str(); }

    /// Reports text on the command line (a line break added when it has none at its end) and,
    /// with reprompt, shows the prompt again; an empty or null text only re-prompts.
    void badInput(bool reprompt, const wchar_t *text);
    void badInputF(bool reprompt, const wchar_t *format, ...);
    void badInputVS(bool reprompt, const wchar_t *format, va_list args);
    /// Reports the text of string id of the current string module (formatted with the further
    /// arguments); an id without text reports nothing.
    void badInput(bool reprompt, unsigned id);

    /// The form with further arguments (a template, so that a call with the id alone takes the
    /// plain form).
    template <class First, class... Rest>
    void badInput(bool reprompt, unsigned id, First first, Rest... rest)
    {
        badInputIdF(reprompt, id, first, rest...);
    }

    void badInputIdF(bool reprompt, unsigned id, ...);

    /// The cursor type the graphics had before the requester changed it.
    unsigned savedCursor() const { return m_savedCursorType; }

    // Pass-throughs to the dispatcher.
    bool isShiftHolding() const;
    void clearInputBuf();
    /// The dispatcher's last-event block (screen position, point, pointer kind, modifiers,
    /// last character); null without dispatcher.
    TavoUserInteraction::InputCache *getInputCache();
    const TavoUserInteraction::InputCache *getInputCache() const;

    /// The status of the last request.
    Tavo::PromptStatus status() const { return m_status; }

    void setStatus(Tavo::PromptStatus status) { m_status = status; }

    /// Whether this is the temporary clone that asks for a temporary tracking point.
    bool isTrackingClone() const { return m_isTrackingClone; }

    void setTrackingClone(bool clone) { m_isTrackingClone = clone; }

    /// The text of the last typed answer (2048 characters with the terminator).
    static constexpr int kTextBufferSize = 2048;

    wchar_t *textBuffer() { return m_textBuffer; }

    const wchar_t *textBuffer() const { return m_textBuffer; }

    /// The requester's own keyword answer (131 characters with the terminator).
    static constexpr int kKeywordBufferSize = 131;

    wchar_t *keywordBuffer() { return m_keywordBuffer; }

    const wchar_t *keywordBuffer() const { return m_keywordBuffer; }

    /// The request context's payload of RTENAME: entity, its flags and the pick point.
    std::int64_t pickedEntity() const { return m_pickedEntity; }

    std::uint16_t pickedFlags() const { return m_pickedFlags; }

    const double *pickedPoint() const { return m_pickedPoint; }

    void setPicked(std::int64_t entity, std::uint16_t flags, const double point[3]);

    /// The request context's payload of RTPICKS (not owned).
    TavoSelectSet *pickedSelectionSet() const { return m_pickedSelectionSet; }

    void setPickedSelectionSet(TavoSelectSet *set) { m_pickedSelectionSet = set; }

    // The request frame.
    /// Which row of the context settings a request takes.
    enum RequestKind : int {
        kPointRequest,  ///< point, distance and angle requests
        kStringRequest, ///< the string request
        kNumberRequest, ///< the real and integer requests
        kWindowRequest, ///< the window request
        kRawRead,       ///< the raw read
    };

    /// What one request hands to the frame.
    struct RequestFrame
    {
        RequestKind kind = kPointRequest;
        /// The request context's acquire type (0 none, 1 point, 2 string, 3 distance, 4 angle).
        int acquireType = 0;
        /// The point request also accepts keywords when kKeywords is set.
        bool isGetPoint = false;
        /// Real or integer range handed to the context (number requests).
        bool realRange = false;
        bool intRange = false;
        /// The window request's update argument.
        bool update = true;
        /// The raw read asks for tracking.
        bool tracking = false;
        /// The begin notification: the manager, the UCS base point (null without one), the
        /// command line's last prompt, the input controls and the keywords' display form (null
        /// without kKeywords). Not called without a manager.
        std::function<void(KtEdInputPointManager *manager, const KtGePoint3d *base,
                           const wchar_t *prompt, unsigned controls, const wchar_t *keywords)>
                begin;
        /// The end notification with the translated status and the keyword text of the last
        /// input (null unless the translated status is RTKWORD).
        std::function<void(KtEdInputPointManager *manager, int status, const wchar_t *keyword)> end;
    };

    /// The request's own loop: reads through the dispatcher with context and answers the
    /// request's status.
    using RequestLoop = std::function<int(TavoCoreUserInteractionCtx &context)>;

    /// Runs loop inside the frame every request shares: context built and filled from the
    /// flags, string module made current, cursor applied, prompt shown, begin and end
    /// notifications, screen cleaned; RTENAME and RTPICKS payloads are copied. Answers the
    /// status (also kept in status()); RTFAILED, with nothing read, without a document context
    /// and, for point and window requests, without graphics or active viewport.
    int runRequestFrame(const RequestFrame &frame, const RequestLoop &loop);
    /// Fills context from the flags for frame's kind of request.
    void fillRequestContext(TavoCoreUserInteractionCtx &context, const RequestFrame &frame) const;
    /// Shows the stored prompt and brings the fiber data exchange in step.
    void preProcInteraction();
    /// Resumes the fiber data exchange input unless the last event was a pointer move.
    void postProcInteraction();
    /// LASTPOINT and the last distance after an accepted point.
    void _updateLastX();
    /// Cleans the screen after a request: rubber band off, snaps restored, screen repaired,
    /// cursor restored or redrawn.
    void _updateScreenDisplay();
    /// Applies a requested cursor to the graphics (the frame's step before the context).
    void applyRequestedCursor();

    /// The document's dispatcher, graphics and input point manager, or null.
    TavoUserInteraction *userInteraction() const;
    TavoGraphics *graphics() const;
    KtEdInputPointManager *inputPointManager() const;
    /// Reads the translucent style from the system variables into this requester and into the
    /// five process-wide styles.
    void _initAlphaWinStyle();
    // Point requests
    /// A point relative to the base point (LASTPOINT for this request when none is set); a
    /// typed "<angle" constrains the next pick to the line through the base at that angle.
    /// The statuses of getPoint.
    virtual int getPointLA(double *point);
    /// The same after setUCSBasePoint(base); the base point stays set afterwards.
    virtual int getPointLA(const double *base, double *point);
    /// The loop of getPoint with the request context ctx; -5001 for a null ctx or point.
    int _getPoint(double *point, ITavoCoreUIOContext *ctx);
    /// The loop of getPointLA; -5001 for a null ctx or point, or without base point.
    int _getPointLA(double *point, ITavoCoreUIOContext *ctx);
    /// Whether the UCS point lies within the drawing limits of the active view's space (true
    /// while that space's limits check is off); viewport null: the active view's viewport.
    bool isPointInLimits(const KtGePoint3d &point, ITavoViewport *viewport = nullptr) const;
    /// out = the point length away from the reference (base point, else LASTPOINT) toward
    /// toward, all UCS; with updateLast it becomes LASTPOINT. False, out = the reference, when
    /// toward is the reference.
    bool calculatePointByLength(double length, const double *toward, double *out, bool updateLast);
    /// out = the point length away from the reference along the base angle.
    bool calculatePointByBaseAngleAndLength(double length, double *out, bool updateLast);
    /// x and y of out = point projected onto the base-angle line through the reference.
    bool calculatePointByBaseAngle(const double *point, double *out, bool updateLast);
    /// The base angle plus ANGBASE, normalised into [0, 2pi).
    double baseAngle() const;
    /// Asks for a temporary tracking point and hands it to the tracking engine.
    void _addTTPoint(ITavoCoreUIOContext *ctx);
    /// Asks a clone of this requester for the temporary tracking point: 5100 with point set,
    /// or the status that ended the question; -5001 without graphics.
    int _getTemporaryTrackPoint(double *point, ITavoCoreUIOContext *ctx);
    // Distance, angle and scale requests
    /// A distance: a typed number, or the length between two points (the second measured from
    /// the first). 5100 with d set, 5000, -5002, -5005 (text, with kAcceptText), a keyword
    /// index or -5001.
    int getDistAndDir(double &d, bool *hasDir = nullptr, double *dir = nullptr,
                      double *angle = nullptr);
    /// The same from base (UCS) as first point. When two points were used and hasDir is given,
    /// *hasDir becomes true, dir (when given) the vector between them and angle (when given)
    /// its direction, normalised; *hasDir is false otherwise.
    int getDistAndDir(const double *base, double &d, bool *hasDir = nullptr, double *dir = nullptr,
                      double *angle = nullptr);
    virtual int getDistance(const double *base, double &d);
    /// An angle from ANGBASE in radians: a typed angle in degrees (normalised) or the direction
    /// between two points. The statuses of getDistAndDir.
    virtual int getAngle(const double *base, double &a);
    /// getAngle without normalising a typed angle.
    int getAngleNoFix(double &a);
    int getAngleNoFix(const double *base, double &a);
    /// An orientation angle: ANGBASE and ANGDIR are ignored.
    virtual int getOrtAngle(double &a);
    virtual int getOrtAngle(const double *base, double &a);
    /// X and Y factors: from a point (its offsets from the base point or LASTPOINT, 5100) or a
    /// typed number (x, with y 1: 5050). Without keywords of the caller the keyword "Corner"
    /// asks for the opposite corner of a rectangle from the base point.
    int getScaleFactor(double &x, double &y);
    int getScaleFactor(const double *base, double &x, double &y);
    /// X and Y offsets between two points (twoPoints true, 5100), or a typed number in dx with
    /// dy 1 (5100, twoPoints false).
    int getDeltaXY(bool &twoPoints, double &dx, double &dy);

    /// The keyword typed for the keyword list: its index (0 to 4999), 5100 for other text
    /// with kAcceptText, 5000, -5002, or -5001 (also at once without keywords).
    virtual int getKeyWord();
    /// getKeyWord and the keyword's text (cut at its first comma) into out, which holds 131
    /// characters; -5001 for a null out or a longer text.
    int getKeywordFromInput(wchar_t *out);
    /// The keyword of the last answer, matched against the last keyword list, into out (131
    /// characters): 5100, or -5001 without one.
    int getKeywordAfterInput(wchar_t *out);
    /// getKeywordAfterInput into the heap string out (replaced; empty on failure).
    int getFullKeywordAfterInput(wchar_t *&out);
    /// The keyword of the last answer, or else its raw text cut to 130 characters, into out (131
    /// characters): 5100, or -5001 for a null out or no text.
    virtual int getInputString(wchar_t *out);
    /// getInputString into the heap string out (replaced; null for an empty text).
    int getFullInputString(wchar_t *&out);
    /// The local text of keyword index of the keyword list into out (512 characters).
    void getKeywordFromIndex(int index, wchar_t *out);
    /// The index in the keyword list of the last answer's text, -1 without keywords or match.
    int getChosenIdxFromKeywordList(bool unused);
    /// The index of the last answer's text in a list made from keywords, or -1.
    int getChosenIdxFromKeywordList(const wchar_t *keywords);
    /// The index of input in a list made from keywords, or -1 (also for null arguments); input
    /// that is no local keyword is also matched as a global one.
    static int _getChosenIdxFromGivenKeywordList(const wchar_t *input, const wchar_t *keywords);
    /// Asks question with the keywords Yes and No; defaultAnswer 1 or 0 is the answer to Enter,
    /// -1 asks for an answer. True for Yes.
    bool answerYesOrNo(const wchar_t *question, short defaultAnswer);
    /// The same through a string request; a negative defaultAnswer has no default.
    bool answerYesOrNoWithBDI(const wchar_t *question, short defaultAnswer);
    /// The keywords of the last keyword list set: the document's, or this requester's own.
    TavoCmdKeywordList &lastKwl();
    const TavoCmdKeywordList &lastKwl() const;
    /// The display form of the keyword list.
    const wchar_t *getKeywordList() const;

protected:
    int _getDistance(ITavoCoreUIOContext *ctx, double &d, bool *hasDir, double *dir, double *angle);
    /// The first point, or a typed distance (5001, the distance in point[0]).
    int _getPointForDist(double *point, ITavoCoreUIOContext *ctx);
    int _getAngle(double &a, ITavoCoreUIOContext *ctx);
    /// A point, or a typed angle (5004, radians in point[0]).
    int _getPointForAngle(double *point, ITavoCoreUIOContext *ctx);
    /// The last distance becomes the distance from the base point (or LASTPOINT) to point (UCS).
    void _updateLastDist(TavoDocData *data, const double *point);
    /// The last angle becomes the direction from the base point (or LASTPOINT) to point (UCS).
    void _updataLastAngle(TavoDocData *data, const double *point);

private:
    // Helpers of the requests above.
    int distanceRequest(const double *base, double &d, bool *hasDir, double *dir, double *angle);
    /// normalize: 1 sets kNormalizeAngle for the run, 0 clears it, -1 keeps the caller's.
    int angleRequest(const double *base, double &a, int acquireType, int normalize,
                     bool orientation);
    int scaleFactorRequest(double &x, double &y);
    TavoLastInput *distanceLastX() const;
    void distanceSetLast(double distance);
    void angleSetLast(double angle);
    /// ANGBASE and ANGDIR of the document's current drawing (0 and false without one).
    double angleBase() const;
    bool angleClockwise() const;
    /// The keyboard text copied into the text buffer and parsed: the parser's code, -1 when it
    /// cannot be copied.
    int distanceTypedText(double *value);
    /// The keyboard text copied into the text buffer; false when it cannot be.
    bool distanceCopyText();
    void distanceMarkTyped();
    bool distancePickedOrTyped() const;
    void distanceShowPrompt(unsigned id);
    int distanceNotifiedPoint(double *point, ITavoCoreUIOContext *ctx, bool relative);
    bool distanceReference(double *reference) const;
    /// The keyword text of the last answer for the end notifications (into buffer, 131
    /// characters), or null when translated is not a keyword status or no keyword was given.
    const wchar_t *endKeyword(int translated, wchar_t *buffer);
    /// The document's keyboard text into out (size characters, terminated): true when all of
    /// it fitted, false also without dispatcher.
    bool keywordText(wchar_t *out, int size) const;
    /// Reports the text of string id (nothing when it has none) and with reprompt asks again.
    void reportId(bool reprompt, unsigned id);

public:
    // String, name, number and keyword requests
    /// Free text: with spacesAllowed a space is part of the text, otherwise a space ends it.
    /// getString (buffer, 133): buffer must hold 133 characters.
    int getString(bool spacesAllowed, wchar_t *buffer);
    /// The text loop of getString under context: RTNORMAL with the typed text (or the text of a
    /// typed point) in buffer, RTENAME or RTPICKS with the delivered entity or set, or RTNONE,
    /// RTCANCELLED, RTFAILED. RTFAILED for a null buffer or a size below 2.
    int _getString(wchar_t *buffer, int size, ITavoCoreUIOContext *context);
    /// The text loop inside a request frame of its own, without notifications: for the keyword
    /// and name requests.
    int _getString(wchar_t *buffer, int size);
    /// A symbol-table name, cleaned; a space ends it while a script or menu macro types it.
    int getSymbol(wchar_t *buffer, int size);
    /// A symbol-table name, kept in the case typed when keepCase is set; a name in double quotes
    /// loses the quotes and the blanks inside them at either end; cut to size - 1 characters.
    int getSymbolCustomCase(wchar_t *buffer, int size, bool keepCase);
    /// A record name of one symbol table of the current drawing and its id (null when the name
    /// names no record). options bit 1: the record must exist; bit 2: handed to the name check.
    /// RTNORMAL, or the status of the name request with buffer emptied.
    int getKtDbBlockTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size, unsigned options);
    int getKtDbDimStyleTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size, unsigned options);
    int getKtDbLinetypeTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size, unsigned options);
    int getKtDbRegAppTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size, unsigned options);
    int getKtDbTextStyleTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                      unsigned options);
    int getKtDbUCSTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size, unsigned options);
    int getKtDbViewTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size, unsigned options);
    int getKtDbViewportTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size, unsigned options);
    int getKtDbLayerTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size, unsigned options);
    /// A real within the real range, refused when negative with kNoNegative or within 1e-10 of
    /// zero with kNoZero: RTNORMAL, RTNONE, RTKWORD (typed text with kAcceptText), a keyword
    /// index, RTCANCELLED or RTFAILED.
    virtual int getReal(double &value);
    int _getReal(double &value, ITavoCoreUIOContext *context);
    /// The loop of getInt32 under context.
    int _getInt32(int &value, ITavoCoreUIOContext *context);

private:
    TavoCmdKeywordList *m_keywordList = nullptr; // owned
    std::wstring m_storedPrompt;
    std::wstring m_invalidInputMessage;
    KtGePoint3d m_basePoint;
    double m_baseAngle = 0.0;
    std::int64_t m_intMin = INT64_MIN;
    std::int64_t m_intMax = INT64_MAX;
    std::uint64_t m_uintMin = 0;
    std::uint64_t m_uintMax = UINT64_MAX;
    double m_realMin = -1.7976931348623157e308;
    double m_realMax = 1.7976931348623157e308;
    unsigned m_ctxFlags = 0;
    TavoDocContext *m_docContext = nullptr;
    wchar_t m_textBuffer[kTextBufferSize] = {};
    std::unique_ptr<KtGeLine3d> m_baseAngleLine;
    std::unique_ptr<KtGeLine3d> m_probeLine;
    AlphaWinStyle m_alphaWindowStyle;
    std::int64_t m_pickedEntity = 0;
    std::uint16_t m_pickedFlags = 0;
    double m_pickedPoint[3] = {0.0, 0.0, 0.0};
    TavoSelectSet *m_pickedSelectionSet = nullptr;
    unsigned m_savedCursorType = 1;
    unsigned m_cursorType = 1;
    bool m_cursorChanged = false;
    bool m_cursorRequested = false;
    bool m_isTrackingClone = false;
    Tavo::PromptStatus m_status = Tavo::RTNORMAL;
    wchar_t m_keywordBuffer[kKeywordBufferSize] = {};
    // The keyword list as it was set, for the callers that read it whole.
    std::wstring m_keywords;
    // The point requests' steps.
    /// A refused answer was reported: the loop asks again (no status has this value).
    static constexpr int kPointAskAgain = -0x7FFF0001;
    TavoViewport *pointActiveViewport() const;
    double pointAngbase() const;
    /// The base point, else LASTPOINT, in UCS; false without them or without viewport.
    bool pointReference(KtGePoint3d &reference) const;
    /// ucs (UCS) becomes LASTPOINT of the current space.
    void pointSetLastPoint(const KtGePoint3d &ucs);
    /// Reports the text of string id (badInput without arguments).
    void pointReport(bool reprompt, unsigned id);
    /// Forgets what object snap and tracking remembered for the request.
    void pointClearSnapContexts();
    /// Reports a refused text answer; keywordForm chooses between the keyword and point ids.
    void pointReportRefused(bool keywordForm);
    /// A typed text at a point request: keyword, temporary tracking, direct distance or refusal.
    int pointTypedText(double *point, ITavoCoreUIOContext *ctx);
    /// The frame of both getPointLA forms.
    int pointRunLA(double *point);
    /// The last keyword list of a requester without document.
    TavoCmdKeywordList m_ownLastKwl;

public:
    // Window and raw-read requests. Corners are three doubles in the active viewport's UCS.
    /// Asks for the corner opposite first while the graphics draw the translucent window from
    /// it; second receives it. update false keeps the views from updating during the request.
    /// RTNORM, a keyword index (0 to 4999), RTKWORD (text, with kAcceptText), RTCAN, RTERROR
    /// (also for null corners, or without document, graphics or active viewport) or another
    /// status of the dispatcher. LASTPOINT and the last distance stay as they are.
    virtual int getWindow(const double *first, double *second, bool update);
    /// Asks for the first corner (the base point when kUseBasePoint is set) and the opposite
    /// one. Unless kKeepCornerOrder is set, corner1 comes back lower-left and corner2
    /// upper-right (x and y exchanged as needed; z never). The status of the request that
    /// ended it; RTERROR for null corners.
    virtual int getWindow2(double *corner1, double *corner2);
    /// Reads one raw event: 5002 a pointer event (point and kind in the input cache), 5005 a
    /// character (the input cache's lastChar), RTCAN, or 5027. track true also reports pointer
    /// moves; a cursor other than 0 is shown during the read. RTERROR without a document.
    virtual int grRead(bool track, int cursor);
};

// Free functions
/// Reads SELECTIONAREA into on, WINDOWAREACOLOR and CROSSINGAREACOLOR (colour indexes, as RGB
/// words) into windowColour and crossingColour and SELECTIONAREAOPACITY into opacity, each only
/// when it can be read; sets flagA and clears flagB.
PVAPPBASE_EXPORT void getAlphaStyleBySysVar(bool &on, std::uint32_t &windowColour,
                                            std::uint32_t &crossingColour, std::uint32_t &opacity,
                                            bool &flagA, bool &flagB);
