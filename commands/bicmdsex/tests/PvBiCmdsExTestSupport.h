// Test support of the extended commands: a scripted input and output service, an in-memory
// system-variable service, a registry handing out both, a command context answering that
// registry, and a scope that makes the module's string table current. No window is needed.
#pragma once

#include "KtGePoint3d.h"
#include "TavoImpBuildInCommandContext.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "IOrelIOManager.h"
#include "IOrelInterfaces.h"
#include "IOrelSysvarManager.h"
#include "OrelString.h"

/// The input and output service of a test: every request takes the next answer of its script;
/// what is printed is kept as text. A request answers by the kind of the answer it takes:
/// - a point: RTNORM (5100) to the point requests (and, with a base, the distance and angle
///   requests, which measure from the base); RTERROR (-5001) to the others;
/// - a text (a keyword or anything typed): RTNORM with the text to getString and getKeyword;
///   -5005 to the point, number, distance and angle requests, keeping the text for getKeyword;
/// - an integer: RTNORM to getInt, getReal and the distance and angle requests;
/// - a real: RTNORM to getReal and the distance and angle requests; RTERROR to getInt;
/// - Enter: 5000 (RTNONE), but an empty text and RTNORM to getString, as the interface says;
/// - Esc: -5002 (RTCAN);
/// and when the script has run out every request answers -5002, as if the user pressed Esc.
/// The keyword lists set by initGet and setKeywords and the user input controls are kept; the
/// keyword lookups use the system's own keyword lists. The operations a test does not need
/// answer the "nothing here" value of the interface.
class PvBiCmdsExScriptedIO : public IOrelIOManager
{
public:
    /// One answer of the script.
    struct Answer
    {
        enum Kind { kPoint, kText, kInteger, kReal, kEnter, kEsc };

        Kind kind = kEnter;
        KtGePoint3d point;
        std::wstring text;
        int integer = 0;
        double real = 0.0;
    };

    /// While it exists this is the fake whose printed() the function of orelPrintf writes to
    /// (the last one made, until it goes).
    PvBiCmdsExScriptedIO();
    ~PvBiCmdsExScriptedIO() override;

    PvBiCmdsExScriptedIO(const PvBiCmdsExScriptedIO &) = delete;
    PvBiCmdsExScriptedIO &operator=(const PvBiCmdsExScriptedIO &) = delete;

    // The script, answered in the order given; each returns the fake for chaining.
    PvBiCmdsExScriptedIO &point(const KtGePoint3d &p);
    /// A keyword or any typed text.
    PvBiCmdsExScriptedIO &text(const std::wstring &typed);

    PvBiCmdsExScriptedIO &keyword(const std::wstring &typed) { return text(typed); }

    PvBiCmdsExScriptedIO &integer(int value);
    PvBiCmdsExScriptedIO &real(double value);
    PvBiCmdsExScriptedIO &enter();
    PvBiCmdsExScriptedIO &esc();

    /// The answers not taken yet.
    std::size_t remaining() const { return m_script.size(); }

    /// Everything printed, in order, as one text.
    const std::wstring &printed() const { return m_printed; }

    /// The single prints (orelPrintf, orelPrintPrompt, orelPrintFunc calls), one entry each.
    const std::vector<std::wstring> &prints() const { return m_prints; }

    void clearPrinted();

    /// The prompts of the requests, one per request, in order (null prompts as empty texts).
    const std::vector<std::wstring> &prompts() const { return m_prompts; }

    /// The controls and keyword list of the last initGet or setKeywords.
    int initGetControls() const { return m_initControls; }

    const std::wstring &initGetKeywords() const { return m_lastKeywords; }

    /// The text of the last setLastPrompt or errorPrompt.
    const std::wstring &lastPrompt() const { return m_lastPrompt; }

    // Requests.
    int initGet(int controls, const wchar_t *keywords) override;
    int getDistance(const KtGePoint3d *base, const wchar_t *prompt, double &value) override;
    int getOrientation(const KtGePoint3d *base, const wchar_t *prompt, double &value) override;
    int getAngle(const KtGePoint3d *base, const wchar_t *prompt, double &value,
                 bool baseOptional) override;
    int getAngleNoFix(const KtGePoint3d *base, const wchar_t *prompt, double &value,
                      bool baseOptional) override;
    int getPoint(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                 bool flag) override;
    int getReal(const wchar_t *prompt, double &value) override;
    int getInt(const wchar_t *prompt, int &value) override;
    int getString(int blanksAllowed, const wchar_t *prompt, OrelString &text) override;
    int getCorner(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                  bool flag) override;
    int askForPoint(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point, int &source,
                    bool flag) override;
    int initialAskForPoint(const wchar_t *prompt, KtGePoint3d &point,
                           ITavoBuildInCommandContext &context) override;
    /// A point answers with source 1 (picked), a text with -5005, source 4 and the text.
    int jigAskForPoint(const wchar_t *prompt, KtGePoint3d &point, int &source, OrelString &text,
                       ITavoBuildInCommandContext *session) override;
    int getString(int blanksAllowed, const wchar_t *prompt, wchar_t *buffer, int size, bool flag,
                  ITavoBuildInCommandContext *session) override;
    int getDistanceKWord(int controls, const wchar_t *keywords, const KtGePoint3d *base,
                         const wchar_t *prompt, double &value, OrelString &keyword) override;
    /// RTERROR: the script holds no input events.
    int grRead(int track, int *type, resbuf *result) override;

    // Keywords.
    int setKeywords(int controls, const wchar_t *keywords) override;
    /// The list set for the next request; empty once a request took it.
    OrelString getKeywords() override;
    OrelString getLastKeywords() override;
    OrelString getKeyword() override;
    int getKeyword(OrelString &keyword) override;
    /// A text answer gives the keyword of the list set by initGet that it names, else the text.
    int getKeyword(const wchar_t *prompt, OrelString &answer) override;
    int findKeyword(const wchar_t *input, OrelString &keyword) override;
    int findKeywordAfterInput(const wchar_t *input, OrelString &keyword) override;
    int getKeywordIndex(const wchar_t *list, const wchar_t *input) override;
    int getKeywordIndexEx(const wchar_t *list, const wchar_t *input, OrelString &keyword) override;
    void setSnappingByKeywordsMode(bool on) override;

    // Input controls: kept as set (0 at the start).
    void setUserInputControls(int controls) override;
    int getUserInputControls() override;
    bool validateUserInputControlBits(int controls) override;

    // Messages.
    /// Prints the text of id (the current string module's, empty when it has none) after a line
    /// feed when mode is -1 or 0, and keeps it as the last prompt.
    void errorPrompt(unsigned int id, short mode, const wchar_t *first, const wchar_t *second,
                     const wchar_t *third) override;
    /// A function that formats with the system's own formatter into 2,048 characters, as the
    /// command line's printer does, and appends the text to the current fake's printed();
    /// RTERROR, printing nothing, when the text does not fit or cannot be formatted.
    OrelPrintfProc orelPrintf() override;
    int orelDisplayAlert(const wchar_t *title, const wchar_t *text, unsigned int flags) override;
    int orelPrintPrompt(const wchar_t *text) override;
    int orelPrintFunc(va_list args, const wchar_t *format) override;
    int setLastPrompt(const wchar_t *text) override;
    int printOnStatus(int field, const wchar_t *text) override;
    /// A paged print session collects its texts and prints them at its end.
    int startPaginalPrintSession(ITavoBuildInCommandContext *owner) override;
    int getPaginalPrintSessionStatus() override;
    int orelPaginalPrint(const wchar_t *text) override;
    int endPaginalPrintSession(ITavoBuildInCommandContext *owner) override;

    // User interface and commands: nothing here.
    int setInputEventMask(int mask) override;
    std::intptr_t sendMessage(UINT message, std::uintptr_t wParam, LPARAM lParam) override;
    int setCursorTypeForced(int type) override;
    int setCursorTypeDelayed(int type) override;
    void setOsnapCursorDelayed(bool on) override;
    void setOsnapCursorForced(bool on) override;
    int callUserCallBackFunc(void *function, void *data) override;
    int executeUIDialog(OrelUIDialogProc function, void *parameters) override;
    int executeUIAction(OrelUIActionProc function, std::int64_t first,
                        std::int32_t second) override;
    int executeUIAction(OrelUIDataActionProc function, void *data, std::int32_t value) override;
    int executeUIAction(OrelUITextActionProc function, const wchar_t *text,
                        std::int32_t value) override;
    int postUIAction(OrelUIDialogProc function, void *parameters) override;
    int executeInUIContext(OrelUIDialogProc function, void *parameters) override;
    int postToUIContext(OrelUIDialogProc function, void *parameters) override;
    int executeCommand(const wchar_t *name, bool flag, ITavoBuildInCommandContext *context,
                       bool flag2) override;
    bool invokeOrelHelp(const wchar_t *topic, int command, void *data) override;
    void cancelAllPending() override;
    bool terminateAll() override;
    int runCommandAsync(const wchar_t *command, int mode, int priority,
                        ITavoBuildInCommandContext *context) override;
    void executeInCommandContextAsync(OrelUIDialogProc function, void *parameters) override;
    void autoLoad(const wchar_t *name) override;
    int ssGet(const wchar_t *mode, const resbuf *filter, std::int64_t *name) override;
    int runScript(const wchar_t *path) override;
    int runCommandQueue() override;
    int runScriptBuffer(const wchar_t *text) override;
    bool isPointRequested() override;
    bool isInXYZMode() override;
    void setRecursiveCommandMode(bool on) override;
    void setCoordsDisplayMode(int mode, const KtGePoint3d *base) override;
    int getCoordsDisplayMode(KtGePoint3d *base) override;

    // Files and properties: nothing here (no dialog, no file found).
    int getFileDialog(const wchar_t *title, const wchar_t *defaultName, const wchar_t *extensions,
                      int flags, resbuf *result, void *reserved, void *reserved2, int filterIndex,
                      bool flag) override;
    int getFileDialog(const wchar_t *title, const wchar_t *defaultName, const wchar_t *extensions,
                      int flags, resbuf *result, void *reserved, void *reserved2, int filterIndex,
                      bool flag, const wchar_t *dialogName, int &chosenFilter) override;
    void setKeywordAfterSelectSetRequest(const wchar_t *keyword) override;
    int findFile(const wchar_t *name, OrelString &path) override;
    int readFile(OrelString &name, KtDbDatabase *&database) override;
    bool isAllowShowFileDialog(int flags) override;
    bool convertFileXrefs(KtDbDatabase *database) override;
    int getColor(const wchar_t *prompt, KtCmColor &color) override;
    int getColor(int flags, const KtCmColor &initial, HWND window, KtCmColor &color) override;
    int getColorAsRGB(int flags, std::uint32_t initial, HWND window, std::uint32_t &rgb) override;
    int getLinetype(KtDbDatabase *database, const KtDbObjectId &current, HWND window,
                    KtDbObjectId &linetype, int flags) override;
    int getLineWeight(KtDbDatabase *database, KtDb::LineWeight current, HWND window,
                      KtDb::LineWeight &lineWeight, int flag) override;
    int getPrintStyle(KtDbDatabase *database, const wchar_t *current, HWND window,
                      OrelString &style, int flags) override;

    /// Appends text to printed() as one print.
    void appendPrinted(const std::wstring &text);

private:
    // Starts a request: records the prompt, hands the keyword list on to getLastKeywords and
    // forgets the keyword of the request before.
    void beginRequest(const wchar_t *prompt);
    // Takes the next answer; false when the script has run out.
    bool next(Answer &answer);
    // Starts the request of prompt and takes its answer; false when the script has run out.
    bool ask(const wchar_t *prompt, Answer &answer);
    // Adds an answer of kind to the end of the script, for the caller to fill in.
    Answer &queue(Answer::Kind kind);
    // The status of a point request for answer (kText keeps the text for getKeyword).
    int pointAnswer(const Answer &answer, KtGePoint3d &point);
    // The status of a distance or angle request for answer; a point is measured from base.
    int measureAnswer(const Answer &answer, const KtGePoint3d *base, bool angle, double &value);

    std::deque<Answer> m_script;
    std::wstring m_printed;
    std::vector<std::wstring> m_prints;
    std::vector<std::wstring> m_prompts;
    int m_initControls = 0;
    std::wstring m_keywords;
    std::wstring m_lastKeywords;
    std::wstring m_keywordAfterInput;
    std::wstring m_lastInput;
    std::wstring m_lastPrompt;
    int m_userInputControls = 0;
    bool m_sessionOpen = false;
    int m_sessionStatus = -5001;
    std::wstring m_session;
    PvBiCmdsExScriptedIO *m_previous = nullptr;
};

/// The system-variable service of a test: integers, reals and texts by name (names compare
/// without regard to case). A name that was never defined fails every read and write with
/// RTERROR (-5001), as does a read or write of another type or a write of a read-only one;
/// outputs are written only on RTNORM. Every write that took is recorded.
class PvBiCmdsExTestSysvars : public IOrelSysvarManager
{
public:
    /// One write that took: the name as written and the value as text.
    struct Write
    {
        std::wstring name;
        std::wstring value;
    };

    // Definitions (not recorded as writes).
    void defineInt(const std::wstring &name, int value, bool readOnly = false);
    void defineReal(const std::wstring &name, double value, bool readOnly = false);
    void defineString(const std::wstring &name, const std::wstring &value, bool readOnly = false);

    const std::vector<Write> &writes() const { return m_writes; }

    /// The integer under name, or fallback when there is none.
    int intOf(const std::wstring &name, int fallback = 0) const;

    // Integers (also read as bools and written as bools), reals and texts; the rest fail.
    int getVar(const OrelString &name, int &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, bool &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, double &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, OrelString &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtGePoint3d &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtGePoint2d &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtGeVector3d &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtGeVector2d &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtCmColor &value, const KtDbDatabase *database) override;
    int getAngVar(const OrelString &name, double &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, int &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, bool &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, double &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, OrelString &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtGePoint3d &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtGePoint2d &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtGeVector3d &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtGeVector2d &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtCmColor &value, const KtDbDatabase *database) override;
    int getAngVar(const wchar_t *name, double &value, const KtDbDatabase *database) override;
    int setVar(const OrelString &name, int value, KtDbDatabase *database, bool flag) override;
    int setVar(const OrelString &name, bool value, KtDbDatabase *database, bool flag) override;
    int setVar(const OrelString &name, double value, KtDbDatabase *database, bool flag) override;
    int setVar(const OrelString &name, const OrelString &value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtGePoint3d value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtGePoint2d value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtGeVector3d value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtGeVector2d value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtCmColor value, KtDbDatabase *database, bool flag) override;
    /// RTSHORT, RTREAL or RTSTR by the definition; RTNONE (5000) for an unknown name.
    int getVarType(const OrelString &name, const KtDbDatabase *database) override;
    bool getVarRange(const OrelString &name, double &minimum, double &maximum,
                     const KtDbDatabase *database) override;
    int numberOfSysVars() override;
    bool hasSysvar(const OrelString &name, KtSysVarInfo &info) override;
    void validateDWG(const KtDbDatabase *database, KtDbDatabase *&result) override;
    int getVar(const OrelString &name, KtDbObjectId &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtDbObjectId &value, const KtDbDatabase *database) override;
    int setVar(const OrelString &name, KtDbObjectId value, KtDbDatabase *database,
               bool flag) override;
    bool isReadOnly(const OrelString &name) override;
    bool isHidden(const OrelString &name) override;

private:
    struct Variable
    {
        enum Kind { kInt, kReal, kString };

        Kind kind = kInt;
        int integer = 0;
        double real = 0.0;
        std::wstring text;
        bool readOnly = false;
    };

    Variable *find(const wchar_t *name);
    // The variable under name when it is of kind and may be written; null otherwise.
    Variable *writable(const wchar_t *name, Variable::Kind kind);

    std::map<std::wstring, Variable> m_variables;
    std::vector<Write> m_writes;
};

/// The registry of a test: the scripted input and output service and the variable service under
/// their numbers, null for every other number and for all once deactivated.
class PvBiCmdsExTestInterfaces : public IOrelInterfaces
{
public:
    PvBiCmdsExTestInterfaces(IOrelIOManager *io, IOrelSysvarManager *sysvars)
        : m_io(io), m_sysvars(sysvars)
    {}

    void *getInterface(OrelInterfaceIID::OrelIID id) override;

    IOrelInternalServicesManager *internalServiceManager() override { return nullptr; }

    void deactivate() override { m_active = false; }

private:
    IOrelIOManager *m_io;
    IOrelSysvarManager *m_sysvars;
    bool m_active = true;
};

/// A command context whose registry hands out its own scripted input and output and its own
/// variables, and whose database is the one set (none at the start). The rest is the system's
/// context of the active document, which a test has none of.
class PvBiCmdsExTestContext : public TavoImpBuildInCommandContext
{
public:
    PvBiCmdsExTestContext() = default;

    IOrelInterfaces *getIOrelInterfaces() override { return &interfaces; }

    KtDbDatabase *database() override { return m_database; }

    void setDatabase(KtDbDatabase *database) { m_database = database; }

    PvBiCmdsExScriptedIO io;
    PvBiCmdsExTestSysvars sysvars;
    PvBiCmdsExTestInterfaces interfaces{&io, &sysvars};

private:
    KtDbDatabase *m_database = nullptr;
};

/// Loads the module's string table "PvBiCmdsExRes.dll" through the module manager (starting the
/// manager when it does not run, and stopping it again at the end) and makes it the current
/// string module for the scope; the module before it is current again afterwards.
class PvBiCmdsExStringModuleScope
{
public:
    PvBiCmdsExStringModuleScope();
    ~PvBiCmdsExStringModuleScope();

    PvBiCmdsExStringModuleScope(const PvBiCmdsExStringModuleScope &) = delete;
    PvBiCmdsExStringModuleScope &operator=(const PvBiCmdsExStringModuleScope &) = delete;

    /// Whether the string table was loaded and made current.
    bool pushed() const { return m_pushed; }

private:
    bool m_startedManager = false;
    bool m_pushed = false;
};
