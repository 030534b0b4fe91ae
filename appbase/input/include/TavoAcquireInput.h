// The input requester of a document: one question on the command line at a time.
#pragma once

#include "PvAppBaseExport.h"

#include <string>

class ITavoCoreUIOContext;
class ITavoViewport;
class KtCmColor;
class KtDbObjectId;
class KtGePoint3d;

/// Asks the user of its document for input. The settings of one request (keywords, control
/// flags) are cleared by resetContext. Here nothing is read: the requests answer RTERROR; the
/// requester of a document overrides them.
class PVAPPBASE_EXPORT TavoAcquireInput
{
public:
    /// Control flags of a request.
    enum ContextFlag : unsigned {
        kCtxKeywordsActive = 0x10,   ///< a keyword list is active
        kCtxNullReplyAllowed = 0x20, ///< a null reply (Enter) is allowed
    };

    /// Makes the requester of one new request; the caller deletes it.
    typedef TavoAcquireInput *(*Maker)();

    TavoAcquireInput() = default;
    virtual ~TavoAcquireInput();

    /// A new requester from the installed maker, a TavoAcquireInput without one; never null.
    static TavoAcquireInput *create();
    /// Installs maker (null: none) for create and answers the one it replaces. The command line
    /// installs the requester of its documents, a test its fake.
    static Maker setMaker(Maker maker);
    TavoAcquireInput(const TavoAcquireInput &) = delete;
    TavoAcquireInput &operator=(const TavoAcquireInput &) = delete;

    /// Clears the keywords and the control flags.
    virtual void resetContext();

    unsigned ctxFlags() const { return m_ctxFlags; }

    /// Sets the control flags directly; the caller announces the change with onCtxFlagChange.
    void setCtxFlags(unsigned flags) { m_ctxFlags = flags; }

    /// Reacts to a change of the control flags from oldFlags; nothing here.
    virtual void onCtxFlagChange(unsigned oldFlags);
    /// The keywords of the next request, local names first and "_" before the global ones;
    /// null clears them.
    virtual void setKeywordList(const wchar_t *keywords);

    const std::wstring &keywordList() const { return m_keywords; }

    /// The cursor kind of the next request.
    int cursor() const { return m_cursor; }

    virtual void setCursor(int kind) { m_cursor = kind; }

    /// Shows text as the prompt of the next request.
    virtual void prompt(const wchar_t *text);
    /// Keeps text (null: none) as the prompt of the next request, without showing it.
    virtual void setPrompt(const wchar_t *text);

    const std::wstring &promptText() const { return m_prompt; }

    /// The lower and upper limit of the integer requests.
    void setLimits(int lower, int upper)
    {
        m_lowerLimit = lower;
        m_upperLimit = upper;
    }

    int lowerLimit() const { return m_lowerLimit; }

    int upperLimit() const { return m_upperLimit; }

    // The requests of one value. Each answers RTNORM with the value written, RTCAN when the
    // user cancelled, or another result (RTNONE for an empty answer, another code when a keyword
    // was given, RTERROR) with the value untouched. Here nothing is read: RTERROR.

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
    /// The keyword given at the last request into keyword (at most size characters with the
    /// terminator): RTNORM, or RTERROR with keyword untouched when none was given (here always).
    virtual int getKeywordAfterInput(wchar_t *keyword, int size);
    /// The 0-based place of keyword among the local names of list (the names before "_"), or
    /// among its global names when it is no local one, letter case ignored; -1 for a null or
    /// empty keyword or list, or a keyword in neither.
    static int getChosenIdxFromGivenKeywordList(const wchar_t *keyword, const wchar_t *list);
    /// Reads a keyword into keyword (at most size characters with the terminator): RTNORM
    /// with the global name of the keyword chosen, RTNONE when the user pressed Enter, or
    /// another result code (RTCAN, RTERROR) with keyword untouched.
    virtual int getKeywordFromInput(wchar_t *keyword, int size);
    /// Reads a string into buffer (at most size characters with the terminator): RTNORM, RTNONE
    /// for an empty answer, RTCAN when cancelled; RTERROR here.
    virtual int getString(wchar_t *buffer, int size);
    /// Asks for a colour, color being the one offered and the answer; flags 1, 2 and 4 allow
    /// a colour index, a true colour and a colour-book colour. RTNORM with color set, RTCAN when
    /// cancelled, or another result code with color untouched; RTERROR here.
    virtual int getColor(KtCmColor &color, unsigned short flags);
    /// Whether the last answer was empty; false here.
    virtual bool wasNullInput() const;
    /// Whether the last request was cancelled; false here.
    virtual bool wasCanceled() const;

    // (A2) requester state, frame, base point, prompts, cursor
    // (A2) end
    // (D) point requests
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
    // (D) end
    // (E) distance, angle and scale requests
    // (E) end
    // (E2) string, name, number and keyword requests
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
    int getReal(double &value);
    int _getReal(double &value, ITavoCoreUIOContext *context);
    /// The loop of getInt32 under context.
    int _getInt32(int &value, ITavoCoreUIOContext *context);
    // (E2) end

private:
    unsigned m_ctxFlags = 0;
    int m_cursor = 0;
    int m_lowerLimit = 0;
    int m_upperLimit = 0;
    std::wstring m_keywords;
    std::wstring m_prompt;
    // (A2) fields
    // (A2) end
    // (D) fields
    // (D) end
    // (E) fields
    // (E) end
};
