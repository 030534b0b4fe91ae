// The user interaction of a document: what the command line prints and asks.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoErrorStatus.h"

#include <cstdarg>
#include <cstdint>
#include <map>

#include "DragRubberBand.h"

class ITavoCoreUIOContext;
class ITavoCoreUserIO;
class ITavoOSnapManager;
class KtDbObjectId;
class KtGeMatrix3d;
class KtGsView;
class TavoCmdLineDataSrc;
class TavoDocContext;
class TavoGraphics;
struct TavoTextEditorBuffer;

/// The core input dispatcher of one document: it waits on the document's input object for the
/// next event, turns pointer events into drawing points and typed characters into lines,
/// echoes them on the command line, takes snap overrides, transparent commands and LISP
/// expressions out of completed lines and hands the rest to the request that waits. A request
/// says what it accepts with its context (TavoCoreUserInteractionCtx).
class PVAPPBASE_EXPORT TavoUserInteraction
{
public:
    TavoUserInteraction(const TavoUserInteraction &) = delete;
    TavoUserInteraction &operator=(const TavoUserInteraction &) = delete;

    // Field accessors, request operations and the input cycle
    /// Core input results of getCoreInput; the request operations turn them into statuses.
    enum InputResult : int {
        kPointerResult = 1,       ///< a pointer event ended the request; point holds the point
        kCharacterResult = 2,     ///< the character handler consumed a character (RT 0x40)
        kCancelResult = 3,        ///< Escape or Ctrl+C
        kTextResult = 4,          ///< a completed line that was not consumed (RT 0x2)
        kUnhandledEvent = 7,      ///< an event kind the dispatcher does not handle
        kNullResult = 9,          ///< an empty line (RT 0x1)
        kInputInterrupted = 10,   ///< the input object's interrupt event
        kCharReadFailed = 11,     ///< reading the character event failed
        kBackspaceAsInput = 12,   ///< a backspace read while characters are accepted as input
        kInputRestarted = 13,     ///< a wake-up record: the other input sources are to be asked
        kEntityPicked = 14,       ///< the exchange delivered an entity name
        kSelectionSetPicked = 15, ///< the exchange delivered a selection set
        kKeepWaiting = 16,        ///< the exchange asks the request to go on waiting
        kLispExprStarted = 17,    ///< a typed LISP expression was handed to doExecLispCmd
    };

    /// Bits of pointerKind beyond the pointer event kinds (1 move, 2 left press, 3 release,
    /// 4 and 5 from the input object, 10 left double-click, 12 right double-click).
    enum PointerKindBit : std::uint32_t {
        kTypedPointKind = 0x10000000, ///< the point came from typed text
        kCharacterKind = 0x80000000,  ///< the last event was a character
    };

    /// Bits of snapResult: what changed the last point.
    enum SnapResultBit : std::uint32_t {
        kSnapObject = 0x1,     ///< an object-snap point
        kSnapTrackKind1 = 0x2, ///< a tracking point of kind 1
        kSnapGrip = 0x4,       ///< a grip attraction
        kSnapTrackOther = 0x8, ///< any other tracking point
    };

    /// The last-event block: what the last pointer or character event left. The raw read of
    /// the function interface reads the point, the kind and the character here.
    struct InputCache
    {
        std::int32_t screenX = 0; ///< screen position of the last pointer event, view pixels
        std::int32_t screenY = 0;
        KtGePoint3d point; ///< the current input point, current UCS
        std::uint32_t pointerKind = 0;
        std::uint32_t modifiers = 0; ///< 0x3 Shift, 0xC Control, 0x10 Alt
        std::int32_t lastChar = 0;   ///< the last character handled (27 after a cancel)
        std::uint32_t lastCharFlags = 0;
        std::uint32_t snapResult = 0; ///< SnapResultBit
    };

    /// Orders the names of the transparent procedures.
    struct TransparentNameLess
    {
        bool operator()(const KtString &a, const KtString &b) const;
    };

    /// Upper-case name to procedure, shared by all documents.
    typedef std::map<KtString, void (*)(), TransparentNameLess> TransparentProcMap;

    /// The dispatcher of the active document context (none when there is none).
    TavoUserInteraction();
    /// The dispatcher of docContext (not owned; may be null).
    explicit TavoUserInteraction(TavoDocContext *docContext);
    virtual ~TavoUserInteraction();

    // Request operations. Each answers -5001 when the dispatcher has no document or its
    // document is not the active one, and reads nothing then.
    /// The command-prompt wait: 186 for a left press, -5002 for a cancel, 5005 for a text line
    /// (in the keyboard buffer), 5000 for an empty line, 5006 and 5007 for what the exchange
    /// delivered.
    virtual int requireNextOperation();
    /// A point (current UCS) into point: 5100, -5002 (cancel; the point is copied too), 5005
    /// for text that is no 2D point where the caller set RT 0x2 or a 3D form without getZ,
    /// 5000 for a null answer, 5027 for an interrupt, 5006, 5007; -5001 otherwise. A null
    /// context is replaced by one of the dispatcher's own.
    virtual int getPoint(double point[3], ITavoCoreUIOContext *context);
    /// The same into three doubles; -5001 for a null x or y. z is written only when given.
    virtual int getPoint(double *x, double *y, double *z, ITavoCoreUIOContext *context);
    /// Routes a cancel to the other input sources of the document; nothing here.
    virtual void doCancel(ITavoCoreUIOContext *context);
    /// One input cycle: waits for events until one of them ends the request; a core input
    /// result (InputResult), or -5001 when there is nothing to read and no way to wait.
    virtual int getCoreInput(ITavoCoreUIOContext *context);
    /// Starts the LISP command of a typed expression; eOk (0) here.
    virtual Tavo::ErrorStatus beginLispCmd(const wchar_t *text);
    /// Ends the LISP command; 0 here.
    virtual int endLispCmd();
    /// Evaluates a typed LISP expression; nothing here.
    virtual void doExecLispCmd(const wchar_t *text, ITavoCoreUIOContext *context);

    /// Whether the last character handled was a cancel (27).
    bool wasCanceled() const;
    /// Whether the keyboard buffer exists and is empty.
    bool wasNullInput() const;
    /// Whether Shift was held at the last pointer event (modifiers & 3).
    bool isShiftHolding() const;

    /// getCoreInput under its other name.
    int _getPoint(ITavoCoreUIOContext *context) { return getCoreInput(context); }

    /// The opposite corner of a window from first (current UCS) into out: 5100, -5002, 5005
    /// for typed text that is no point, 5027; -5001 otherwise. The translucent window is drawn
    /// while the request runs.
    int getOppositeCorner(const double first[3], double out[3], ITavoCoreUIOContext *context);
    /// A line of fewer than maxLen characters into buffer (terminated): 5100, 5000 for an empty
    /// line (RT 0x1) or a null answer, -5002, 5027, 5006, 5007; -5001 for a null buffer or
    /// maxLen below 2. A longer line reports "Please input a length of string less than
    /// <maxLen>." and is asked again.
    int getString(wchar_t *buffer, int maxLen, ITavoCoreUIOContext *context);
    /// 5000 without reading anything.
    int getChar();
    /// Copies the keyboard text into buffer (size elements, the last one the terminator when
    /// the text fills them): whether the whole text fitted; false without buffer or text.
    bool getInputString(wchar_t *buffer, int size) const;
    /// Copies point into point; true.
    bool getInputPoint(double point[3]) const;
    /// The same into a point (the command loop's form).
    bool getInputPoint(KtGePoint3d &point) const;
    /// Empties the keyboard buffer (when there is one) and zeroes lastChar and snapResult.
    void clearInputBuf();
    void _clearInputBuffer();
    /// With RT 0x4 the keyboard buffer takes the command line's edit line; otherwise it is
    /// cleared like _clearInputBuffer. Null arguments do nothing.
    void smartHandleKeyboardInputBuffer(ITavoCoreUIOContext *context, ITavoCoreUserIO *io);
    /// Copies editLine (length, text, the two bytes, the two carets) into keyboard unless they
    /// are the same; an edit-line length beyond the buffer keeps keyboard's length. Zeroes
    /// lastChar and snapResult. Null arguments copy nothing.
    void _syncronizeInputBuffer(TavoTextEditorBuffer *keyboard,
                                const TavoTextEditorBuffer *editLine);

    /// The document context; null for none.
    TavoDocContext *docContext() const { return m_pDocContext; }

    /// Serves docContext from now on.
    void _bindDocumentContext(TavoDocContext *docContext);

    /// The rubber band (world coordinates) and whether it is shown.
    DragRubberBand &rubberBand() { return m_rubberBand; }

    const DragRubberBand &rubberBand() const { return m_rubberBand; }

    bool isRubberBandShown() const { return m_rubberBandShown; }

    void _setRubberBandShown(bool shown) { m_rubberBandShown = shown; }

    int screenX() const { return m_cache.screenX; }

    int screenY() const { return m_cache.screenY; }

    void setScreenPosition(int x, int y)
    {
        m_cache.screenX = x;
        m_cache.screenY = y;
    }

    const KtGePoint3d &point() const { return m_cache.point; }

    void setPoint(const KtGePoint3d &point) { m_cache.point = point; }

    std::uint32_t pointerKind() const { return m_cache.pointerKind; }

    void setPointerKind(std::uint32_t kind) { m_cache.pointerKind = kind; }

    std::uint32_t modifiers() const { return m_cache.modifiers; }

    void setModifiers(std::uint32_t modifiers) { m_cache.modifiers = modifiers; }

    int lastChar() const { return m_cache.lastChar; }

    /// lastChar under the command loop's name.
    int lastCharacter() const { return m_cache.lastChar; }

    std::uint32_t lastCharFlags() const { return m_cache.lastCharFlags; }

    std::uint32_t snapResult() const { return m_cache.snapResult; }

    void setSnapResult(std::uint32_t result) { m_cache.snapResult = result; }

    /// The last-event block.
    InputCache *getInputCache() { return &m_cache; }

    const InputCache *getInputCache() const { return &m_cache; }

    /// Whether the cursor is redrawn at each new position (else only moved).
    bool cursorDisplay() const { return m_cursorDisplay; }

    void setCursorDisplay(bool display) { m_cursorDisplay = display; }

    /// The pending point filter (PointFilter), tracking snap code and tracking requests.
    int pointFilter() const { return m_pointFilter; }

    void setPointFilter(int filter) { m_pointFilter = filter; }

    int trackingOsnap() const { return m_trackingOsnap; }

    void setTrackingOsnap(int code) { m_trackingOsnap = code; }

    bool tempTracking() const { return m_tempTracking; }

    void setTempTracking(bool pending) { m_tempTracking = pending; }

    bool fromPending() const { return m_fromPending; }

    void setFromPending(bool pending) { m_fromPending = pending; }

    bool midBetweenPending() const { return m_midBetweenPending; }

    void setMidBetweenPending(bool pending) { m_midBetweenPending = pending; }

    /// The entity of a deferred tangent snap (null id: none) and the pick point on it (WCS).
    const KtDbObjectId &deferredEntity() const { return m_deferredEntity; }

    void setDeferredEntity(const KtDbObjectId &entity) { m_deferredEntity = entity; }

    const KtGePoint3d &deferredPickPoint() const { return m_deferredPickPoint; }

    void setDeferredPickPoint(const KtGePoint3d &point) { m_deferredPickPoint = point; }

    /// The transparent procedures; the library empties the map when it unloads.
    static TransparentProcMap &transparentProcMap() { return sm_tpMap; }

    /// Gives the object-snap manager its modes from OSMODE again, ending a typed override.
    virtual void restoreOSnapMode();

    // Typed-value parsing, snap overrides, transparent procedures
    /// What string2Value found in a typed text.
    enum TypedValue : int {
        kTypedPoint2d = 0, ///< a point of two coordinates; z is the current elevation
        kTypedPoint3d = 1, ///< three coordinates, a polar, cylindrical or spherical point, or "@"
        kTypedNumber = 2,  ///< a plain number (a distance) in the first element
        kTypedAngle = 3,   ///< an angle override "<a": the degrees as typed in the first element
        kTypedInvalid = 4, ///< no value; the output is zeroed
    };

    /// Point-filter codes of a typed ".X" ... ".XZ" (the pending filter of the next point).
    enum PointFilter : int {
        kFilterNone = 0,
        kFilterX = 1,
        kFilterY = 2,
        kFilterZ = 3,
        kFilterXY = 4,
        kFilterYZ = 5,
        kFilterXZ = 6,
    };

    /// A procedure that runs from an apostrophe-prefixed word in the middle of typing.
    typedef void (*TransparentProc)();

    /// Reads a typed value from the first length characters of text (it stops earlier at a
    /// terminator): a number, an angle override, or a point absolute, relative to LASTPOINT
    /// ("@"), in world coordinates ("*"), polar (d<a), cylindrical (d<a,z) or spherical
    /// (d<a<b). Answers a TypedValue code with out filled; kTypedInvalid zeroes out.
    static int string2Value(const wchar_t *text, int length, double out[3]);
    /// Up to three comma- or "<"-separated numbers into out; out[2] starts as the current
    /// elevation. False for a null text, length < 1, a bad number or a fourth component.
    static bool string2Point(const wchar_t *text, int length, double out[3]);
    /// A real number: sign, digits, a fraction ".5", a quotient "3/4" or an exponent "2e3".
    static bool string2Real(const wchar_t *text, int length, double &out);
    /// A signed 32-bit integer.
    static bool string2Int(const wchar_t *text, int length, int &out);

    /// Applies an object-snap override keyword ("END", "mid", ...; case ignored): its mode
    /// becomes the mode of the document's object-snap manager until restoreOSnapMode, and with
    /// echo "Current object snap mode: <name>" is printed. False for a null, empty or unknown
    /// keyword, which changes nothing.
    bool setSubstituteOSnapMode(const wchar_t *keyword, bool echo);
    /// Writes mode as the object-snap mode word of the document's graphics (nothing without
    /// graphics or object-snap manager).
    void setSubstituteOSnapMode(unsigned mode);
    /// Records a point filter (".X" ...), temporary tracking ("TT"), a from point ("FROM"), a
    /// mid-between-two-points request ("M2P") or a tracking snap ("ENDP" ...), each also with a
    /// leading "_": true when recorded, false for anything else or when it conflicts with what
    /// is pending.
    bool parseStringToTrackingStatus(const wchar_t *text);

    /// Registers proc under name (upper-cased). False for a null or empty name, a null proc,
    /// or a name already registered (the first procedure is kept).
    static bool registerTransparentExecuteProc(const wchar_t *name, TransparentProc proc);
    /// Removes the procedure of name (upper-cased), when registered.
    static void unregisterTransparentExecuteProc(const wchar_t *name);
    /// Whether the text after the last apostrophe of buffer names a registered procedure.
    /// length receives the characters from the apostrophe to the end of the text (apostrophe
    /// included) and, on a match, name a new copy of the upper-cased name that the caller frees
    /// with ktutDelBuffer. name is null and length 0 when there is no apostrophe or buffer. The flag
    /// is kept for callers; it changes nothing.
    static bool parseAsTransparentProc(const TavoTextEditorBuffer *buffer, wchar_t *&name,
                                       int &length, bool flag = false);
    /// Runs the procedure registered under name (upper-cased), when there is one.
    static void executeTransparentProc(const wchar_t *name);
    /// The procedure registered under name (upper-cased), or null.
    static TransparentProc findTransparentExecuteProc(const wchar_t *name);
    /// The graphics whose object-snap manager takes the override modes: the document's (the
    /// active document's for a dispatcher without document); null when it has none.
    TavoGraphics *osnapGraphics() const;

    // Echo, prompts and messages
    // Texts given by id are loaded from the string module current at the call; an id without
    // text writes nothing. Formatted texts keep at most 511 characters ("%s" takes wide text,
    // "%I64d" a 64-bit integer); a null or empty format, or one that cannot be formatted,
    // writes nothing.

    /// Shows text as the prompt of the edit line; 1 and 2 cast to a pointer are the command
    /// line's default prompts (1 the command prompt).
    virtual void prompt(const wchar_t *text);
    void prompt(unsigned int id);
    void promptF(const wchar_t *format, ...);
    void promptF(unsigned int id, ...);
    void promptVS(const wchar_t *format, va_list args);
    /// promptF under its older name.
    void promptf(const wchar_t *format, ...);
    /// Shows default prompt n (1 or 2); any other value shows nothing.
    void promptDefault(int n);
    /// Shows the current prompt again.
    void reprompt();

    /// Adds a non-empty text as a history line of the command line.
    virtual void print(const wchar_t *text);
    void print(unsigned int id);
    void printF(const wchar_t *format, ...);
    void printF(unsigned int id, ...);
    virtual void printVS(const wchar_t *format, va_list args);

    /// Echoes the character of the input object's current character event, unless it cannot be
    /// read or is marked not to be echoed (flag 0x8000).
    void echo();
    /// Echoes ch unless flags has 0x8000.
    void echo(wchar_t ch, unsigned int flags);
    void echo(wchar_t ch);
    /// Echoes count characters of text (-1: up to its terminator) in one edit; nothing for a
    /// null text or a count of 0.
    void echo(const wchar_t *text, int count);
    /// Echoes an escape, except for a cancel of a menu macro or a script, or while the
    /// document's input flags keep cancels quiet.
    void echoCancel();

    /// Adds ch at the end of the edit line.
    void displayChar(wchar_t ch);
    /// Adds length characters of text (negative: up to its terminator) at the end of the edit
    /// line, in one edit; nothing for a null text or a length of 0. Line breaks end the line as
    /// typed ones do; Latin-1 letters are kept although typing refuses them.
    virtual void displayText(const wchar_t *text, int length);
    void displayText(unsigned int id);

    /// The text of id formatted with the arguments.
    template <class First, class... Rest>
    void displayText(unsigned int id, First first, Rest... rest)
    {
        _displayTextById(id, first, rest...);
    }

    void displayTextF(const wchar_t *format, ...);
    void displayTextVS(const wchar_t *format, va_list args);

    /// Reports bad input. Without reprompt the text is displayed as it is; with it a non-empty
    /// text is displayed and followed by a line break unless it ends in one, and the prompt is
    /// shown again (also for an empty or null text).
    void badInput(bool reprompt, const wchar_t *text);
    /// The text of id as it is.
    void badInput(bool reprompt, unsigned int id);

    /// The text of id formatted with the arguments.
    template <class First, class... Rest>
    void badInput(bool reprompt, unsigned int id, First first, Rest... rest)
    {
        _badInputById(reprompt, id, first, rest...);
    }

    void badInputF(bool reprompt, const wchar_t *format, ...);
    void badInputVS(bool reprompt, const wchar_t *format, va_list args);

    /// A character read at the command prompt: -5002 for an escape; else the character is
    /// echoed unless flags has 0x8000, and 5100.
    int _handleInputCharInRNO(wchar_t ch, unsigned int flags);
    /// The forms of displayText and badInput that format the text of id with further arguments.
    void _displayTextById(unsigned int id, ...);
    void _badInputById(bool reprompt, unsigned int id, ...);

    // Screen-point pipeline
    /// What _updateRubberBandBasePoint did.
    enum TangentBaseResult : int {
        kTangentBaseUnchanged = 0, ///< nothing to do: no deferred tangent or perpendicular
        kTangentBaseFound = 1,     ///< success: the base moved onto the tangent, or stays
        kTangentBaseFailed = 2,    ///< no tangent possible
    };

    /// Turns the point of a pointer event (kinds 1, 2, 10) into the input point: view switch,
    /// clamping, grip magnet, grid snap, object snap, tracking, ortho, the input point
    /// manager, the rubber band and the screen feedback.
    void _handleScreenPoint(ITavoCoreUIOContext *ctx);
    /// The double-click switch between paper space and a floating viewport: posts Escape and
    /// "PSPACE " or "MSPACE "; whether it switched.
    bool _doSpaceSwitch(KtGsView *activeView, KtGsView *viewUnderPointer);
    /// out = cursor moved onto the horizontal or vertical (in the snap angle) through base;
    /// all UCS.
    void calcOrthoPoint(const KtGePoint3d &base, const KtGePoint3d &cursor, KtGePoint3d &out) const;
    /// The tangent point in the plane from cursor to the circle entity, the one nearer
    /// pickPoint; false when there is none (cursor inside, entity not open); unsupported is set
    /// for an entity that is not a circle.
    bool _calTanPoint(const KtDbObjectId &entity, const KtGePoint3d &pickPoint,
                      const KtGePoint3d &cursor, const KtGeMatrix3d &worldToPlane,
                      KtGePoint3d &tangent, bool &unsupported) const;
    /// Moves the rubber band's base onto the tangent of a deferred tangent snap for cursor.
    TangentBaseResult _updateRubberBandBasePoint(TavoGraphics *graphics, const KtGePoint3d &cursor);
    /// The rubber band's current point becomes point (UCS).
    void updateRubberBand(const KtGePoint3d &point);
    /// Shows or hides the rubber band.
    void setDisplayRubberband(bool show);
    /// Writes point into the application's coordinate display.
    void _updateCoordText(const KtGePoint3d &point);

protected:
    // Command line
    /// The command line of the dispatcher's document, or null.
    TavoCmdLineDataSrc *_cmdLineDataSrc() const;
    // The input object, the input cycle and its steps
    /// The document context's input object, or null.
    virtual ITavoCoreUserIO *coreUserIO() const;
    /// One input cycle (getCoreInput without the document check); the document's subclass
    /// runs its other input sources around it.
    virtual int readNextEvent(ITavoCoreUIOContext *context);
    /// Waits until input is queued when a read finds nothing; false (no way to wait) here.
    virtual bool waitForInput();

    void setLastCharacter(int character) { m_cache.lastChar = character; }

    /// Whether the dispatcher has a document and it is the active one.
    bool _isActiveDocument() const;
    /// Adds the interrupt events (0x10) to filter when the innermost plug-in command of the
    /// document asks for them (its flags masked with 0x620800 are 0x400000).
    void _handleInterruptCtx(TavoCoreUIO::TavoCoreUIOEventFilter &filter) const;

    /// What the character handler tells the input cycle.
    enum CharHandlerResult : int {
        kCharHandled = 1,  ///< consumed (result 2 with RT 0x40)
        kCharNoProc = 2,   ///< character 0 without a transparent procedure
        kCharEndsLine = 3, ///< the line is complete
    };

    /// The character handler: handles character with its flags and the current and previous
    /// event types; may set result (then done is set) and answers a CharHandlerResult.
    int _handleCharInput(int character, std::uint32_t flags, int currentType, int previousType,
                         TavoCoreUserInteractionCtx *context, TavoTextEditorBuffer *buffer,
                         int &result, bool &done);
    /// Line completion; fromLineEvent tells a line-complete event from a character. Whether a
    /// result was set.
    bool _completeLine(TavoCoreUserInteractionCtx *context, TavoTextEditorBuffer *buffer,
                       bool fromLineEvent, int &result);
    /// Moves the edit caret as the current caret event says.
    void _handleCaret();
    /// Queues a key record (13 Enter, 27 Escape) in the input object.
    void _dispatchPostKey(int character);

    // Where the cycle meets the screen-point pipeline and the blip markers.
    /// Runs the screen-point pipeline for the pointer event just read.
    void _dispatchScreenPoint(TavoCoreUserInteractionCtx *context);
    /// Recomputes the deferred tangent base while the rubber band is shown (TangentBaseResult).
    int _dispatchTangentBase();
    /// Records the current point (UCS) among the blips of the document's graphics, when it
    /// keeps any.
    void _dispatchBlip();

public:
    /// The LISP state at the caret: whether the position just before the smaller caret lies
    /// inside open parentheses or inside a string, and whether the text is exactly one space.
    struct LispScan
    {
        bool inParentheses = false;
        bool inString = false;
        bool singleSpace = false;
    };

    /// Scans the first length characters of text up to caret.
    static LispScan _scanText(const wchar_t *text, int length, int caret);
    /// Scans the keyboard buffer up to its smaller caret.
    static LispScan _scanKeyboardBuf(const TavoTextEditorBuffer *buffer);

private:
    TavoDocContext *m_pDocContext = nullptr;
    DragRubberBand m_rubberBand;
    InputCache m_cache;
    bool m_cursorDisplay = true;
    bool m_rubberBandShown = false;
    int m_pointFilter = 0;
    int m_trackingOsnap = 0;
    bool m_tempTracking = false;
    bool m_fromPending = false;
    bool m_midBetweenPending = false;
    KtDbObjectId m_deferredEntity;
    KtGePoint3d m_deferredPickPoint;
    static TransparentProcMap sm_tpMap;
    // The pipeline's steps and what they read.
    TavoGraphics *pipelineGraphics() const;
    /// Whether ortho applies to the point now: ORTHOMODE inverted by Shift, no perspective.
    bool pipelineOrthoApplies(const ITavoCoreUIOContext *ctx) const;
    /// Running object snap and tracking of the current point; whether the screen needs repair.
    bool pipelineObjectSnap(ITavoCoreUIOContext *ctx, ITavoOSnapManager &osnap, KtGsView *active,
                            KtGsView *under, bool gridSnap);
    /// The snap of a paper-space view run again in the floating viewport under the cursor.
    bool pipelinePaperSpaceRerun(ITavoOSnapManager &osnap, KtGsView *paper, KtGsView *floating,
                                 const KtGePoint3d &cursor);

public:
    // The pending point: a point handed over as the answer of the point request that reads the
    // line feed standing for it.
    /// The pending event code of a point given by a program.
    enum PendingEvent : int {
        kNoPendingEvent = 0,
        kProgramPointEvent = 0x7002,
    };

    /// Makes point (world coordinates) the pending point with event code eventCode.
    void setPendingPoint(const KtGePoint3d &point, int eventCode)
    {
        m_pendingPoint = point;
        m_pendingEventCode = eventCode;
    }

    /// The pending point (world coordinates); meaningful while pendingEventCode is not 0.
    const KtGePoint3d &pendingPoint() const { return m_pendingPoint; }

    /// The pending event code; kNoPendingEvent when nothing is pending.
    int pendingEventCode() const { return m_pendingEventCode; }

    /// Whether eventCode is pending; then point receives the pending point. Nothing is pending
    /// afterwards, whatever was.
    bool takePendingPoint(int eventCode, KtGePoint3d &point)
    {
        const bool pending = eventCode != kNoPendingEvent && m_pendingEventCode == eventCode;
        if (pending)
            point = m_pendingPoint;
        clearPendingPoint();
        return pending;
    }

    /// Drops the pending point and its event code.
    void clearPendingPoint()
    {
        m_pendingPoint = KtGePoint3d::kOrigin;
        m_pendingEventCode = kNoPendingEvent;
    }

private:
    KtGePoint3d m_pendingPoint;
    int m_pendingEventCode = kNoPendingEvent;
};
