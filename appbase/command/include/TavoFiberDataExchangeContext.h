// The fiber data exchange of a document: code on a nested fiber (a plug-in command or a LISP
// evaluation) hands the document's command loop a list of command tokens and waits; the document
// fiber turns each token into typed input when its command loop asks for input.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdarg>
#include <deque>
#include <string>

class ITavoCoreUIOContext;
class ITavoCoreUserIO;
class TavoCoreUserInteractionCtx;
class TavoDocContext;
class TavoDocData;
class TavoFiberDataExchangeInput;
class TavoRuntimeContext;
class TavoRxCmdContext;
class TavoRxContext;
class TavoRxLispContext;
class TavoSelectSet;
class TavoUserInteraction;
struct resbuf;

namespace FDEAction {
/// What the client (the document fiber) asks for and what the server (the nested fiber) answers.
enum eAction : int {
    eNone = 0,
    eServerError = 3,
    eCmdList = 4,      ///< the server posted a token list
    eCmdListEnd = 5,   ///< the server ended its token list
    eCmdListEndEx = 6, ///< the same while the other nested context runs a busy handed-over command
    eResetCmdList = 7, ///< results are available
    eLispInitNamespace = 8,
    eLispEval = 9,
    eSendAppMsg7 = 10,
    eSendAppMsg9 = 11,
    eSendAppMsg8 = 12,
    eNothingMore = 13,
    eCancel = 14,
    eGetCommand = 15,
    eGotCommand = 16,
    eGetCommandQ = 17,
    eCmdListReset = 18,
    eLispReset = 20,
};
} // namespace FDEAction

/// One handed-over token list.
class PVAPPBASE_EXPORT ITavoFiberDataExchangeData
{
public:
    virtual ~ITavoFiberDataExchangeData();
    virtual void clearCmd() = 0;
};

/// A token list checked when it is handed over: an empty list (null, or one starting with type
/// 5000) is replaced by the built-in cancel item; a malformed one is flagged. The list is not
/// owned.
class PVAPPBASE_EXPORT TavoFiberDataExchangeData : public ITavoFiberDataExchangeData
{
public:
    enum Flag : unsigned char {
        kEmptyList = 0x01,
        kMalformed = 0x02,
    };

    explicit TavoFiberDataExchangeData(resbuf *list);
    ~TavoFiberDataExchangeData() override;
    TavoFiberDataExchangeData(const TavoFiberDataExchangeData &) = delete;
    TavoFiberDataExchangeData &operator=(const TavoFiberDataExchangeData &) = delete;

    void clearCmd() override;

    unsigned char flags() const { return m_flags; }

    bool isEmptyList() const { return (m_flags & kEmptyList) != 0; }

    bool isMalformed() const { return (m_flags & kMalformed) != 0; }

    /// The list, the built-in cancel item for an empty one, or null after clearCmd.
    resbuf *cmdList() const { return m_pList; }

private:
    unsigned char m_flags = 0;
    resbuf *m_pList;
    resbuf *m_pBuiltIn; // owned: the cancel item
};

/// Whether list is well formed or empty: types 5001 to 5010 pass, 5016 only as the group 5016,
/// 5006, 5002 or 5009, 5017; the walk ends at the end or at an item of type 5000.
PVAPPBASE_EXPORT bool ktedCheckValidationCmdRbList(const resbuf *list);
/// Makes item the cancel form: type 5014, no successor, value -1.
PVAPPBASE_EXPORT void buildCancelCmd(resbuf *item);

/// The exchange state shared by the fibers of one document.
class PVAPPBASE_EXPORT ITavoFiberDataExchangeContext
{
public:
    enum eState : int {
        kIdle = 0,
        kRunning = 1,   ///< tokens are being consumed
        kSuspended = 2, ///< a pause token gave control to the user
    };

    virtual ~ITavoFiberDataExchangeContext();
    virtual eState curFDEState() const = 0;
    virtual void setFDEState(eState state) = 0;
    virtual void setCancelCommand(bool cancel) = 0;
    virtual bool cancelCommand() const = 0;
    virtual void endForNew() = 0;
};

class BaseActionHandle;
class TavoFDEBuffer;

/// The exchange context of one document, owned by its exchange input.
class PVAPPBASE_EXPORT TavoFiberDataExchangeContext : public ITavoFiberDataExchangeContext
{
public:
    /// Flag bits.
    enum Flag : unsigned char {
        kHasCmdList = 0x01, ///< the client has the server's token list
        kCancelRequested = 0x02,
        kRxCmdActive = 0x04,     ///< a plug-in command is active on its fiber
        kLispEvalActive = 0x08,  ///< a LISP evaluation is active
        kKeyboardData = 0x10,    ///< the buffer holds data that must reach the input as text
        kInRequireNextOp = 0x20, ///< the user interaction is asking for the next operation
        kLispCmdCancelled = 0x40,
        kExtLispRunning = 0x80,
    };

    explicit TavoFiberDataExchangeContext(TavoFiberDataExchangeInput *input = nullptr);
    ~TavoFiberDataExchangeContext() override;
    TavoFiberDataExchangeContext(const TavoFiberDataExchangeContext &) = delete;
    TavoFiberDataExchangeContext &operator=(const TavoFiberDataExchangeContext &) = delete;

    eState curFDEState() const override { return m_state; }

    void setFDEState(eState state) override { m_state = state; }

    void setCancelCommand(bool cancel) override;
    bool cancelCommand() const override;
    /// Back to idle when not idle: the token list is dropped and the last request is 13.
    void endForNew() override;

    unsigned char flags() const { return m_flags; }

    void setFlag(unsigned char flag) { m_flags = static_cast<unsigned char>(m_flags | flag); }

    void clearFlag(unsigned char flag) { m_flags = static_cast<unsigned char>(m_flags & ~flag); }

    bool hasFlag(unsigned char flag) const { return (m_flags & flag) != 0; }

    int curAction() const { return m_curAction; }

    void setCurAction(int action) { m_curAction = action; }

    int lastReqAction() const { return m_lastReqAction; }

    void setLastReqAction(int action) { m_lastReqAction = action; }

    /// Pushes data (not owned); the cursor moves to its list.
    void pushFiberExchangeData(TavoFiberDataExchangeData *data);
    /// Pops the top data and answers it (null on an empty stack); the cursor moves to the list
    /// of the new top, or null.
    TavoFiberDataExchangeData *popFiberExchangeData();
    /// The top data; null on an empty stack.
    TavoFiberDataExchangeData *topFiberExchangeData() const;
    /// Pushes the top once more; nothing on an empty stack.
    void pushTop();
    /// Clears the top data's list and the cursor.
    void clearTopData();

    int dataCount() const { return static_cast<int>(m_dataStack.size()); }

    /// The next token of the top list; null when none is left.
    resbuf *cursor() const { return m_pCursor; }

    void setCursor(resbuf *cursor) { m_pCursor = cursor; }

    /// Advances the cursor n items (n <= 0: nothing, true). An advance from a null cursor
    /// restarts at the first item of the top list and makes the answer false.
    bool stepKtEdCmdArgs(int n);
    /// Turns action into 14 when a cancel was requested, dropping the top list and the request.
    void checkCancel(int &action);

    /// The server's results (owned).
    resbuf *resultList() const { return m_pResult; }

    /// Replaces the results by list (owned).
    void setResultList(resbuf *list);
    /// Replaces the results by a list of one void item.
    void discardKtEdCmdRes();
    /// Releases the results.
    void relKtEdCmdRes();
    /// Answers the results and gives up their ownership.
    resbuf *takeResultList();

    /// Keeps a copy of text (null: none) as the expression to evaluate.
    void setEvalExpr(const wchar_t *text);
    /// The expression to evaluate; null when none was set.
    const wchar_t *evalExpr() const;

    /// The bits 0x08 and 0x04 of the flags.
    unsigned char rxCmdActiveFlag() const;
    bool verifyCmdActiveFlag(unsigned char flags) const;
    void setCmdActiveFlag(unsigned char flags);

    /// Builds the conversion buffer anew, for typing while a command is in progress, else for
    /// printing.
    void resetFDEBuffer();

    /// The conversion buffer; null before the first reset.
    TavoFDEBuffer *fdeBuffer() const { return m_pBuffer; }

    TavoFiberDataExchangeInput *fdeInput() const { return m_pInput; }

private:
    unsigned char m_flags = 0;
    eState m_state = kIdle;
    int m_curAction = 0;
    int m_lastReqAction = 0;
    resbuf *m_pResult = nullptr; // owned
    resbuf *m_pCursor = nullptr;
    TavoFDEBuffer *m_pBuffer = nullptr; // owned
    bool m_hasEvalText = false;
    std::wstring m_evalText;
    TavoFiberDataExchangeInput *m_pInput;
    std::deque<TavoFiberDataExchangeData *> m_dataStack;
};

/// The conversion buffer: the text one token makes and how it reaches the input.
class PVAPPBASE_EXPORT TavoFDEBuffer
{
public:
    /// Characters the text holds, without its terminator.
    static constexpr int kCapacity = 2048;

    TavoFDEBuffer(TavoFiberDataExchangeInput *input, TavoFiberDataExchangeContext *context,
                  TavoDocData *docData);
    virtual ~TavoFDEBuffer();
    TavoFDEBuffer(const TavoFDEBuffer &) = delete;
    TavoFDEBuffer &operator=(const TavoFDEBuffer &) = delete;

    virtual void putInt(int value);
    virtual void putReal(const double &value);
    /// Copies at most kCapacity characters of text; the count is what was copied. An empty text
    /// gives one null character (Enter).
    virtual void putString(const wchar_t *text);
    virtual void putPoint2d(const double *point);
    virtual void putPoint3d(const double *point);
    virtual void putEname(resbuf *item);
    virtual void putPicks();
    virtual void putNoneVoid();
    virtual void procPoint(double *point);
    virtual void procPicks(resbuf *item);
    virtual void putEname(resbuf *item, double *point, short *type);
    virtual void procEname(resbuf *item, bool withPoint);
    virtual void markToEvent(bool toEvent);
    virtual bool toEvent() const;

    /// Count 0, token type 5000.
    void clear();
    /// Appends one character; nothing when full.
    void append(wchar_t c);
    /// Writes c at index (within the capacity).
    void setAtIndex(int index, wchar_t c);

    const wchar_t *text() const { return m_text; }

    int count() const { return m_count; }

    short tokenType() const { return m_tokenType; }

    void setTokenType(short type) { m_tokenType = type; }

protected:
    /// Formats into the text, replacing it; the count is what was written.
    void formatText(const wchar_t *format, ...);
    bool exchangeRuns() const;

    wchar_t m_text[kCapacity + 1] = {};
    int m_count = 0;
    TavoFiberDataExchangeInput *m_pInput;
    TavoFiberDataExchangeContext *m_pContext;
    TavoDocData *m_pDocData;
    bool m_bToEvent = false;
    short m_tokenType = 5000;
};

/// Tokens become input text while a command is in progress.
class PVAPPBASE_EXPORT InteractiveBuffer : public TavoFDEBuffer
{
public:
    using TavoFDEBuffer::putEname;
    using TavoFDEBuffer::TavoFDEBuffer;
    void putInt(int value) override;
    void putReal(const double &value) override;
    void putPoint2d(const double *point) override;
    void putPoint3d(const double *point) override;
    void putPicks() override;
    void putEname(resbuf *item, double *point, short *type) override;
};

/// Numbers are echoed on the command line while no command is in progress; nothing is typed.
class PVAPPBASE_EXPORT FDEPrintBuffer : public TavoFDEBuffer
{
public:
    using TavoFDEBuffer::putEname;
    using TavoFDEBuffer::TavoFDEBuffer;
    void putInt(int value) override;
    void putReal(const double &value) override;
    void putPoint2d(const double *point) override;
    void putPoint3d(const double *point) override;
    void putPicks() override;
    void putEname(resbuf *item, double *point, short *type) override;
    void markToEvent(bool toEvent) override;
};

/// The exchange's side of one input acquisition.
struct FDEAcquireContext
{
    enum Flag : unsigned char {
        kStopAfterResp = 0x01,
        kLispEnded = 0x02,
        kRxCmdEnded = 0x04,
        kLispDlgPending = 0x08,
        kInteractive = 0x10,
    };

    unsigned char flags = 0;
    TavoFiberDataExchangeContext *context = nullptr;
    TavoFiberDataExchangeInput *input = nullptr;
};

/// The exchange input of one document: the client side (on the document fiber) and the server
/// side (on a nested fiber) of the exchange.
///
/// What the exchange needs of the document beyond its fibers (its data, its nested contexts,
/// the user interaction, the selection sets, the active viewport) it asks through the virtual
/// operations after `syncCmdInProcFlags`.
class PVAPPBASE_EXPORT TavoFiberDataExchangeInput
{
public:
    TavoFiberDataExchangeInput(TavoRuntimeContext *runtimeContext, TavoDocContext *docContext);
    virtual ~TavoFiberDataExchangeInput();
    TavoFiberDataExchangeInput(const TavoFiberDataExchangeInput &) = delete;
    TavoFiberDataExchangeInput &operator=(const TavoFiberDataExchangeInput &) = delete;

    virtual TavoFiberDataExchangeContext *tavoFDEContext();
    virtual const TavoFiberDataExchangeContext *tavoFDEContext() const;
    /// One acquisition on the document fiber: a pending cancel turns action into 14.
    virtual void acquireFromFiberDataExchange(int action, bool interactive);
    /// Converts the current token and queues it; the number of characters made, or -1.
    virtual int praseDataFromFiberDataExchange(bool &produced, bool &suspended, int action);
    virtual void setCoreUIOContext(ITavoCoreUIOContext *context);
    virtual void setTavoCoreUserIO(ITavoCoreUserIO *userIO);
    virtual void suspendFDEInput();
    virtual void resumePDEInput();
    virtual void syncCmdInProcFlags();

    // What the exchange asks of its document.
    /// The document's data; here the active document's.
    virtual TavoDocData *docData();
    /// The document's plug-in command context, or null.
    virtual TavoRxCmdContext *rxCmdContext();
    /// The document's LISP context, or null.
    virtual TavoRxLispContext *lispContext();
    /// Pops the finished plug-in command of the document.
    virtual void popRxCmd();
    /// Whether any document is open.
    virtual bool hasDocuments();
    /// Whether the application runs with a single document.
    virtual bool isSDIMode();
    /// Sends message to every plug-in module.
    virtual void sendAppMessageToAll(int message);
    /// CMDACTIVE.
    virtual int commandActive();
    /// The arbitrary elevation of the document's active viewport.
    virtual double activeElevation();
    /// The user interaction prints to; null when there is none.
    virtual TavoUserInteraction *userInteraction();
    /// Shows the current prompt again (CMDACTIVE 1 or 2 while idle).
    virtual void repromptUser();
    /// Shows the command prompt (CMDACTIVE 0 while idle).
    virtual void showCommandPrompt();
    /// Hands point over as the user interaction's pending point (event 0x7002).
    virtual void setPendingPoint(const double *point);
    /// Makes point the user interaction's last point.
    virtual void setLastPoint(const double *point);
    /// Whether name is a valid entity key.
    virtual bool isValidKey(const long long *name);
    /// The selection set named name, or null.
    virtual TavoSelectSet *selectionSetOf(const long long *name);

    /// Picks the handle for action and answers what it made.
    int syncDataAndEnvFromFDE(int action);
    /// Starts a handed-over command name: runs the exchange and copies the converted token into
    /// the document's keyboard text. A negative answer when nothing was converted.
    int syncFirstKtEdCmdFromFDE();
    /// Server side: hands action to the client and answers the action the client set meanwhile;
    /// -5001 without a server context or when called from the document or application fiber.
    int sendMessageToClient(int action);
    /// Turns 5 into 6 when the nested context opposite to the running fiber runs a busy
    /// handed-over command.
    void mapDoAction(int &action);
    bool procDlgForLisp();
    /// Queues the buffer's text in the core user-input object; false when it is not to-event,
    /// or when the text and the Enter behind it do not both fit (nothing is queued then).
    bool syncBufferToEventQueue();
    /// Writes the buffer into the keyboard text of the document.
    void syncBufferToKeyboardBufffer(TavoFDEBuffer *buffer);
    /// Converts one token into the buffer.
    void syncDataFromFDE();
    /// The base handle's work.
    int defaultHandleServerMsg();

    TavoCoreUserInteractionCtx *coreUIOContextImp() const;

    ITavoCoreUIOContext *coreUIOContext() const { return m_pCoreUIOContext; }

    ITavoCoreUserIO *coreUserIO() const { return m_pCoreUserIO; }

    TavoRuntimeContext *runtimeContext() const { return m_pRuntimeContext; }

    TavoDocContext *docContext() const { return m_pDocContext; }

private:
    TavoRuntimeContext *m_pRuntimeContext;
    TavoDocContext *m_pDocContext;
    ITavoCoreUserIO *m_pCoreUserIO = nullptr;
    ITavoCoreUIOContext *m_pCoreUIOContext = nullptr;
    TavoFiberDataExchangeContext *m_pContext; // owned
    BaseActionHandle *m_pHandle;              // owned; rebuilt in place as each action needs
};

/// Which nested context of a document serves and which asks.
class PVAPPBASE_EXPORT TavoFDEHelper
{
public:
    static TavoRxContext *selectCurrentFiber(TavoFiberDataExchangeInput *input);
    static TavoRxContext *selectKtEdCmdArgClientFiber(TavoFiberDataExchangeInput *input);
    static TavoRxContext *selectKtEdCmdArgServerFiber(TavoFiberDataExchangeInput *input,
                                                      TavoRuntimeContext *runtime,
                                                      unsigned char *flag);
    static bool verifyServerFiber(TavoRuntimeContext *runtime);
};

/// Server side of ktedCommand: hands list to the document's command loop and waits for it to
/// be used up. 5100, -5001 for a malformed list or a wrong fiber, -5002 when cancelled, -5003.
PVAPPBASE_EXPORT int tavoFDEHandOverCmdList(TavoFiberDataExchangeInput *input, resbuf *list);

/// The exchange input installed for the active document; null without one.
PVAPPBASE_EXPORT TavoFiberDataExchangeInput *GetActiveFiberDataExchangeInput();
/// Installs input (null: none) as the active document's; answers the previous one.
PVAPPBASE_EXPORT TavoFiberDataExchangeInput *
tavoSetActiveFiberDataExchangeInput(TavoFiberDataExchangeInput *input);

PVAPPBASE_EXPORT bool ktedCurFDERunning();
PVAPPBASE_EXPORT int ktedCurFDEState();
PVAPPBASE_EXPORT TavoFiberDataExchangeContext *
tavoFDEContextFromFDEInput(TavoFiberDataExchangeInput *input);
PVAPPBASE_EXPORT bool ktedIsFDEActionDependOnAppMsg(int action, bool flag);
PVAPPBASE_EXPORT int ktedIntRuntimeCode(int code);
PVAPPBASE_EXPORT void printfToUserInteraction(const wchar_t *format, ...);
/// Formats into buffer of size characters; the formatter's result.
PVAPPBASE_EXPORT int sprintfToStringBuffer(wchar_t *buffer, int size, const wchar_t *format, ...);
PVAPPBASE_EXPORT bool ktedValkey(const long long *name);
PVAPPBASE_EXPORT bool ktedIsInInactiveLayout(const long long *name);
PVAPPBASE_EXPORT bool ktedIsDrawableEntity(const long long *name);

namespace StackRbListUtil {
/// For 5016 followed by 5006: the entity-name item copied into holder[0] (with the point item
/// copied into holder[1] and linked behind it when the third item is 5002 or 5009), count 1 or
/// 3; holder (two items) is answered. Otherwise list, count 0.
PVAPPBASE_EXPORT resbuf *selectSetRbFromRbList(resbuf *list, unsigned short &count, resbuf *holder);
} // namespace StackRbListUtil

/// The exchange context of a document context's exchange input; null without one.
PVAPPBASE_EXPORT TavoFiberDataExchangeContext *
ktedGetFDEContextByDocContext(TavoDocContext *context);
