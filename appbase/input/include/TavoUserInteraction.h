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

    /// Prints the formatted text ("%s" takes wide text).
    void printF(const wchar_t *format, ...);
    /// printF with an argument list; a format that cannot be formatted prints nothing.
    virtual void printVS(const wchar_t *format, va_list args);
    /// Shows length characters of text (all of them for -1) on the command line.
    virtual void displayText(const wchar_t *text, int length);

    /// Prints the formatted text as a prompt.
    void promptf(const wchar_t *format, ...);
    /// Shows text as a prompt on the command line; here it is displayed as it is.
    virtual void prompt(const wchar_t *text);

    /// Shows default prompt n again: 1 the command prompt, 2 the command line's other default;
    /// any other value shows nothing.
    void promptDefault(int n)
    {
        if (n == 1 || n == 2)
            prompt(reinterpret_cast<const wchar_t *>(static_cast<std::uintptr_t>(n)));
    }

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
