// User input and command-line output of the internal interface layer.
#pragma once

#include "KtDb.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <cstdarg>
#include <cstdint>

class ITavoBuildInCommandContext;
class KtCmColor;
class KtDbDatabase;
class KtDbObjectId;
class KtGePoint3d;
class OrelString;
struct resbuf;

/// A printf-style function that writes to the command line; RTNORM, or RTERROR when the text
/// cannot be formatted.
typedef int (*OrelPrintfProc)(const wchar_t *format, ...);
/// A function run as a UI action with the two values handed to executeUIAction.
typedef void (*OrelUIActionProc)(std::int64_t first, std::int32_t second);
/// A UI action on a pointer and a number.
typedef void (*OrelUIDataActionProc)(void *data, std::int32_t value);
/// A UI action on a text and a number.
typedef void (*OrelUITextActionProc)(const wchar_t *text, std::int32_t value);
/// A dialog or a posted UI action run with its parameters.
typedef void (*OrelUIDialogProc)(void *parameters);

/// Questions to the user on the current document's command line and output to it. Results are
/// the input statuses: RTNORM (5100), RTNONE (5000), RTERROR (-5001), RTCAN (-5002) and -5005
/// for a keyword or other text. Plug-ins are built against the order of the operations, so the
/// ones that do nothing here keep their places.
class PVAPPBASE_EXPORT IOrelIOManager
{
public:
    /// What the coordinate display of a request shows.
    enum CoordsDisplayMode {
        kCoordsText = 0,     ///< text input
        kCoordsAngle = 1,    ///< angles
        kCoordsDistance = 2, ///< distances
        kCoordsPoint = 5,    ///< points
        kCoordsDefault = 6,  ///< no override in force
    };

    virtual ~IOrelIOManager();

    // Requests. Each forgets the keyword of the request before; one that ends with a keyword
    // or other text keeps that text for getKeyword.

    /// Sets the controls (the command framework's bits) and keyword list of the next request.
    virtual int initGet(int controls, const wchar_t *keywords) = 0;
    /// A distance from base (null: none).
    virtual int getDistance(const KtGePoint3d *base, const wchar_t *prompt, double &value) = 0;
    /// An orientation angle, which ignores the angle base and direction.
    virtual int getOrientation(const KtGePoint3d *base, const wchar_t *prompt, double &value) = 0;
    /// An angle; RTERROR without asking when base is null and baseOptional is false.
    virtual int getAngle(const KtGePoint3d *base, const wchar_t *prompt, double &value,
                         bool baseOptional) = 0;
    /// An angle that is not brought into one turn; the same rule for a null base.
    virtual int getAngleNoFix(const KtGePoint3d *base, const wchar_t *prompt, double &value,
                              bool baseOptional) = 0;
    /// A point; the flag is not used.
    virtual int getPoint(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                         bool flag) = 0;
    virtual int getReal(const wchar_t *prompt, double &value) = 0;
    virtual int getInt(const wchar_t *prompt, int &value) = 0;
    /// Text of at most 2048 characters; blanks belong to it when blanksAllowed is not 0. An
    /// empty answer gives an empty text and RTNORM; RTCAN and RTERROR leave text alone.
    virtual int getString(int blanksAllowed, const wchar_t *prompt, OrelString &text) = 0;
    /// The opposite corner of a window from base.
    virtual int getCorner(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                          bool flag) = 0;
    /// As getPoint; source is not written.
    virtual int askForPoint(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                            int &source, bool flag) = 0;
    /// A point without base; the context is not used.
    virtual int initialAskForPoint(const wchar_t *prompt, KtGePoint3d &point,
                                   ITavoBuildInCommandContext &context) = 0;
    /// A point of a jig: source becomes 1 for a pointer input, 4 for typed text, 2 for typed
    /// coordinates, 0 otherwise; text receives the typed text. Text that is no point gives
    /// -5005.
    virtual int jigAskForPoint(const wchar_t *prompt, KtGePoint3d &point, int &source,
                               OrelString &text, ITavoBuildInCommandContext *session) = 0;
    /// Text into buffer, at most size - 1 characters and a terminator.
    virtual int getString(int blanksAllowed, const wchar_t *prompt, wchar_t *buffer, int size,
                          bool flag, ITavoBuildInCommandContext *session) = 0;
    /// A distance with its own controls and keywords; a keyword ends it with -5005 and the
    /// keyword in keyword.
    virtual int getDistanceKWord(int controls, const wchar_t *keywords, const KtGePoint3d *base,
                                 const wchar_t *prompt, double &value, OrelString &keyword) = 0;
    /// Reads the next input event; the request's result code.
    virtual int grRead(int track, int *type, resbuf *result) = 0;

    // Keywords.

    /// The same as initGet.
    virtual int setKeywords(int controls, const wchar_t *keywords) = 0;
    /// The keyword list of the active document's request; empty without one.
    virtual OrelString getKeywords() = 0;
    /// The last keyword list of the active document.
    virtual OrelString getLastKeywords() = 0;
    /// The keyword or text the last request ended with, handed out once; when there is none,
    /// the text of the last input, or an empty text.
    virtual OrelString getKeyword() = 0;
    /// The same into keyword: RTNORM, or RTERROR when it is empty.
    virtual int getKeyword(OrelString &keyword) = 0;
    /// Prompts and delivers the chosen keyword in answer; the request's result code.
    virtual int getKeyword(const wchar_t *prompt, OrelString &answer) = 0;
    /// The place of input in the keyword list of the active document's request, with the
    /// keyword at that place; -1 when there is none or no active document.
    virtual int findKeyword(const wchar_t *input, OrelString &keyword) = 0;
    /// The place of input in the active document's last keyword list, with the keyword; -1.
    virtual int findKeywordAfterInput(const wchar_t *input, OrelString &keyword) = 0;
    /// The place of input in the keyword list written as list; -1.
    virtual int getKeywordIndex(const wchar_t *list, const wchar_t *input) = 0;
    /// The same with the keyword as the list writes it; -1 for an empty input.
    virtual int getKeywordIndexEx(const wchar_t *list, const wchar_t *input,
                                  OrelString &keyword) = 0;
    /// Nothing here.
    virtual void setSnappingByKeywordsMode(bool on) = 0;

    // Input controls.

    /// Replaces the flags of the active document's requester by those of the controls.
    virtual void setUserInputControls(int controls) = 0;
    /// The controls the requester's flags give; -1 without an active document.
    virtual int getUserInputControls() = 0;
    /// false here.
    virtual bool validateUserInputControlBits(int controls) = 0;

    // Messages.

    /// Loads text id, formats it with the arguments given (a null one ends them), prints it
    /// after a line feed when mode is -1, or 0 with WNDLCMD not 0, and keeps it as LASTPROMPT.
    virtual void errorPrompt(unsigned int id, short mode, const wchar_t *first = nullptr,
                             const wchar_t *second = nullptr, const wchar_t *third = nullptr) = 0;
    /// The function that prints formatted text on the command line.
    virtual OrelPrintfProc orelPrintf() = 0;
    /// Shows nothing here: RTNORM.
    virtual int orelDisplayAlert(const wchar_t *title, const wchar_t *text, unsigned int flags) = 0;
    /// Prints text as it is.
    virtual int orelPrintPrompt(const wchar_t *text) = 0;
    /// Formats with args and prints the result as it is.
    virtual int orelPrintFunc(va_list args, const wchar_t *format) = 0;
    /// Sets LASTPROMPT.
    virtual int setLastPrompt(const wchar_t *text) = 0;
    /// Nothing here: 0.
    virtual int printOnStatus(int field, const wchar_t *text) = 0;
    /// Opens a paged print session for owner: RTNORM, or RTERROR while one is open.
    virtual int startPaginalPrintSession(ITavoBuildInCommandContext *owner) = 0;
    /// The status of the last paged print: RTERROR before any.
    virtual int getPaginalPrintSessionStatus() = 0;
    /// Collects text for the current page; a full page of 500 prints goes out at once.
    virtual int orelPaginalPrint(const wchar_t *text) = 0;
    /// Prints what owner's session collected and closes it: RTNORM, RTNONE when nothing was
    /// collected, RTERROR without a session of that owner.
    virtual int endPaginalPrintSession(ITavoBuildInCommandContext *owner) = 0;

    // User interface and commands.

    /// Hands the low byte of mask to the active document's input object; its answer.
    virtual int setInputEventMask(int mask) = 0;
    /// Sends message to the main window.
    virtual std::intptr_t sendMessage(UINT message, std::uintptr_t wParam, LPARAM lParam) = 0;
    /// Sets the cursor of the active graphics: the one before, -1 without graphics.
    virtual int setCursorTypeForced(int type) = 0;
    /// Nothing here: -1.
    virtual int setCursorTypeDelayed(int type) = 0;
    virtual void setOsnapCursorDelayed(bool on) = 0;
    virtual void setOsnapCursorForced(bool on) = 0;
    /// Nothing here: 0.
    virtual int callUserCallBackFunc(void *function, void *data) = 0;
    /// Each runs function at once with its arguments (nothing for a null one): 0.
    virtual int executeUIDialog(OrelUIDialogProc function, void *parameters) = 0;
    virtual int executeUIAction(OrelUIActionProc function, std::int64_t first,
                                std::int32_t second) = 0;
    virtual int executeUIAction(OrelUIDataActionProc function, void *data, std::int32_t value) = 0;
    virtual int executeUIAction(OrelUITextActionProc function, const wchar_t *text,
                                std::int32_t value) = 0;
    virtual int postUIAction(OrelUIDialogProc function, void *parameters) = 0;
    /// Nothing here: 0.
    virtual int executeInUIContext(OrelUIDialogProc function, void *parameters) = 0;
    virtual int postToUIContext(OrelUIDialogProc function, void *parameters) = 0;
    /// Runs the command name in context: its result, RTERROR without context or command.
    virtual int executeCommand(const wchar_t *name, bool flag, ITavoBuildInCommandContext *context,
                               bool flag2) = 0;
    /// Shows the help topic: true.
    virtual bool invokeOrelHelp(const wchar_t *topic, int command, void *data) = 0;
    virtual void cancelAllPending() = 0;
    /// Nothing here: false.
    virtual bool terminateAll() = 0;
    /// Hands command to the command loop as typed text; mode, priority and context are not used.
    virtual int runCommandAsync(const wchar_t *command, int mode, int priority,
                                ITavoBuildInCommandContext *context) = 0;
    virtual void executeInCommandContextAsync(OrelUIDialogProc function, void *parameters) = 0;
    virtual void autoLoad(const wchar_t *name) = 0;
    /// Nothing here: RTERROR.
    virtual int ssGet(const wchar_t *mode, const resbuf *filter, std::int64_t *name) = 0;
    virtual int runScript(const wchar_t *path) = 0;
    virtual int runCommandQueue() = 0;
    virtual int runScriptBuffer(const wchar_t *text) = 0;
    /// false here.
    virtual bool isPointRequested() = 0;
    virtual bool isInXYZMode() = 0;
    virtual void setRecursiveCommandMode(bool on) = 0;
    virtual void setCoordsDisplayMode(int mode, const KtGePoint3d *base) = 0;
    /// kCoordsDefault; base is not written.
    virtual int getCoordsDisplayMode(KtGePoint3d *base) = 0;

    // Files and properties.

    /// The file dialog: RTNORM with a copy of the name chosen in result (type RTSTR) when
    /// result is given, RTNONE when closed without a choice, RTCAN when cancelled, else
    /// RTERROR.
    virtual int getFileDialog(const wchar_t *title, const wchar_t *defaultName,
                              const wchar_t *extensions, int flags, resbuf *result, void *reserved,
                              void *reserved2, int filterIndex, bool flag) = 0;
    /// The same under dialogName, with the filter chosen in chosenFilter.
    virtual int getFileDialog(const wchar_t *title, const wchar_t *defaultName,
                              const wchar_t *extensions, int flags, resbuf *result, void *reserved,
                              void *reserved2, int filterIndex, bool flag,
                              const wchar_t *dialogName, int &chosenFilter) = 0;
    /// Keeps keyword as the keyword of the last request.
    virtual void setKeywordAfterSelectSetRequest(const wchar_t *keyword) = 0;
    /// The full path of name along the search path.
    virtual int findFile(const wchar_t *name, OrelString &path) = 0;
    /// Reads the drawing name found along the search path into a new database handed to the
    /// caller (null when it cannot be read); name becomes the path found.
    virtual int readFile(OrelString &name, KtDbDatabase *&database) = 0;
    /// Whether a file dialog may be shown for a request with flags.
    virtual bool isAllowShowFileDialog(int flags) = 0;
    /// Nothing here: false.
    virtual bool convertFileXrefs(KtDbDatabase *database) = 0;
    /// A colour index on the command line (7 offered): color becomes the index answered, or 7.
    virtual int getColor(const wchar_t *prompt, KtCmColor &color) = 0;
    /// The colour dialog, which is not there: color becomes initial and the result RTCAN.
    virtual int getColor(int flags, const KtCmColor &initial, HWND window, KtCmColor &color) = 0;
    /// Nothing here: RTERROR.
    virtual int getColorAsRGB(int flags, std::uint32_t initial, HWND window,
                              std::uint32_t &rgb) = 0;
    /// Nothing here: 0, linetype untouched.
    virtual int getLinetype(KtDbDatabase *database, const KtDbObjectId &current, HWND window,
                            KtDbObjectId &linetype, int flags) = 0;
    /// Asks nothing: RTCAN in every case, lineWeight untouched.
    virtual int getLineWeight(KtDbDatabase *database, KtDb::LineWeight current, HWND window,
                              KtDb::LineWeight &lineWeight, int flag) = 0;
    /// Asks nothing: RTCAN, style untouched.
    virtual int getPrintStyle(KtDbDatabase *database, const wchar_t *current, HWND window,
                              OrelString &style, int flags) = 0;
};

/// The requester flags that controls (the command framework's bits) give, without the two
/// blank bits.
PVAPPBASE_EXPORT unsigned int UdEdFlag2UserInputControls(int controls);
/// The controls that the requester flags give.
PVAPPBASE_EXPORT int UserInputControls2UdEdFlag(unsigned int flags);
/// Sets LASTPROMPT to text.
PVAPPBASE_EXPORT int OrelSetLastPrompt(const wchar_t *text);
