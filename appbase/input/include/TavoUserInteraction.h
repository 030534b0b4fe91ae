// The user interaction of a document: what the command line prints and asks.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdarg>
#include <cstdint>

class ITavoCoreUIOContext;
class ITavoCoreUserIO;
class KtDbObjectId;
class KtGeMatrix3d;
class KtGsView;
class TavoCmdLineDataSrc;
class TavoGraphics;
struct TavoTextEditorBuffer;

/// Prints on the command line of its document and reads its events. Here the text is only
/// formatted and handed to displayText, which does nothing, and a read only reports the kind of
/// the next event; the interaction of a document overrides them.
class PVAPPBASE_EXPORT TavoUserInteraction
{
public:
    /// Results of getCoreInput beyond the input object's event kinds.
    enum InputResult : int {
        kInputInterrupted = 10, ///< the input object's interrupt event
        kBackspaceAsInput = 12, ///< a backspace read while characters are accepted as input
        kInputRestarted = 13,   ///< a wake-up record: the other input sources are to be asked
        kLispExprStarted = 17,  ///< a typed LISP expression was started
    };

    TavoUserInteraction() = default;
    virtual ~TavoUserInteraction();
    TavoUserInteraction(const TavoUserInteraction &) = delete;
    TavoUserInteraction &operator=(const TavoUserInteraction &) = delete;

    /// Reads the running object snaps again after OSMODE changed; nothing here.
    virtual void restoreOSnapMode();
    /// Whether the user holds a shift key; false here.
    virtual bool isShiftHolding() const;

    /// The next operation of the command loop, read from the input object: 5005 when a line
    /// ended by Enter holds text (in the input object's text buffer), 5000 for Enter or a space
    /// on an empty line, -5002 for an escape (the text is dropped), 186 for a pointer press
    /// outside any command (its position is kept for getInputPoint). -5001 without an input
    /// object or when nothing can be read and there is no way to wait for it.
    virtual int requireNextOperation();
    /// The point of the last pick, in the coordinates of the active viewport's UCS; false when
    /// the last operation was no pick.
    virtual bool getInputPoint(KtGePoint3d &point) const;

    /// The screen position of the last pick.
    int screenX() const { return m_screenX; }

    int screenY() const { return m_screenY; }

    /// Whether the last input read was cancelled, or was empty; false before any read.
    virtual bool wasCanceled() const;
    virtual bool wasNullInput() const;
    /// Routes a cancel to the other input sources of the document; nothing here.
    virtual void doCancel(ITavoCoreUIOContext *context);
    /// Reads the next event of the document's input object (readNextEvent).
    virtual int getCoreInput(ITavoCoreUIOContext *context);
    /// Starts the LISP command of a typed expression; eNotImplementedYet here.
    virtual Tavo::ErrorStatus beginLispCmd(const wchar_t *text);
    /// Ends the LISP command; nothing here.
    virtual void endLispCmd();
    /// Evaluates a typed LISP expression; nothing here.
    virtual void doExecLispCmd(const wchar_t *text, ITavoCoreUIOContext *context);

    /// The code of the last character read: 27 for an escape or control-C, 8 for a backspace.
    int lastCharacter() const { return m_lastCharacter; }

    // (A1) dispatcher: fields accessors, request operations, input cycle
    // (A1) end
    // (B) typed-value parsing, snap overrides, transparent procedures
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
    /// with delete[]. name is null and length 0 when there is no apostrophe or buffer. The flag
    /// is kept for callers; it changes nothing.
    static bool parseAsTransparentProc(const TavoTextEditorBuffer *buffer, wchar_t *&name,
                                       int &length, bool flag = false);
    /// Runs the procedure registered under name (upper-cased), when there is one.
    static void executeTransparentProc(const wchar_t *name);
    /// The procedure registered under name (upper-cased), or null.
    static TransparentProc findTransparentExecuteProc(const wchar_t *name);
    /// The graphics whose object-snap manager takes the override modes: the document's.
    TavoGraphics *osnapGraphics() const;

    // (B) end
    // (C) echo, prompts and messages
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
    /// line, in one edit; nothing for a null text or a length of 0.
    virtual void displayText(const wchar_t *text, int length);
    void displayText(unsigned int id);
    void displayText(unsigned int id, ...);
    void displayTextF(const wchar_t *format, ...);
    void displayTextVS(const wchar_t *format, va_list args);

    /// Reports bad input. Without reprompt the text is displayed as it is; with it a non-empty
    /// text is displayed and followed by a line break unless it ends in one, and the prompt is
    /// shown again (also for an empty or null text).
    void badInput(bool reprompt, const wchar_t *text);
    void badInput(bool reprompt, unsigned int id);
    void badInput(bool reprompt, unsigned int id, ...);
    void badInputF(bool reprompt, const wchar_t *format, ...);
    void badInputVS(bool reprompt, const wchar_t *format, va_list args);

    /// A character read at the command prompt: -5002 for an escape; else the character is
    /// echoed unless flags has 0x8000, and 5100.
    int _handleInputCharInRNO(wchar_t ch, unsigned int flags);
    // (C) end
    // (D) screen-point pipeline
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
    // (D) end

protected:
    /// The document's input object; null here.
    virtual ITavoCoreUserIO *coreUserIO() const;
    /// Reads one event of coreUserIO(): 0 when there is no input object or nothing to read
    /// without waiting, the input object's event kind otherwise, except a backspace taken as an
    /// input character (kBackspaceAsInput). A character read becomes the last character.
    virtual int readNextEvent(ITavoCoreUIOContext *context);

    void setLastCharacter(int character) { m_lastCharacter = character; }

    /// Waits until input is queued when a read finds nothing; false (no way to wait) here.
    virtual bool waitForInput();

    // (C) command line
    /// The command line of the dispatcher's document, or null.
    TavoCmdLineDataSrc *_cmdLineDataSrc() const;
    // (C) end

private:
    int m_lastCharacter = 0;
    int m_screenX = 0;
    int m_screenY = 0;
    bool m_hasPickPoint = false;
    bool m_canceled = false;
    bool m_nullInput = false;
    // (A1) fields
    // (A1) end
    // (B) fields
    // (B) end
    // (C) fields
    // (C) end
    // (D) fields
    // (D) end
};
