/*
 * Feeds token lists from a command or LISP fiber to the document's input requests, one token at a
 * time. On the server's fiber, tavoFDEHandOverCmdList pushes a list on the exchange context and
 * switches to the parent. On the document's fiber, acquireFromFiberDataExchange runs a
 * TavoFDEClient, which switches to the server when no token is left, and
 * praseDataFromFiberDataExchange turns the token at the cursor into typed events, a pick or a
 * pause. Both sides share that context; its current action is the message between them, so it is
 * set before a switch and read after it.
 */
#include "TavoFiberDataExchangeContext.h"

#include "ITavoCoreUserIO.h"
#include "KtApDocImpManager.h"
#include "KtGePoint3d.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "PvFormat.h"
#include "PvSysvarStateAccessors.h"
#include "TavoActiveDocument.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoRxContext.h"
#include "TavoSelectSetList.h"
#include "TavoUserInteraction.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

#include "TgCNumericScope.h"

namespace {

// Result codes the server side hands back.
constexpr int kFdeResNormal = 5100;
constexpr int kFdeResError = -5001;
constexpr int kFdeResCancel = -5002;
constexpr int kFdeResRejected = -5003;

// The 16-bit form of -5002 a cancel leaves as the buffer's token type.
constexpr short kFdeCancelTokenType = static_cast<short>(60534);

// Bit 2 of the LISP context's flags, cleared before each request; bits 2 and 3 together ask for
// the namespace to be set up.
constexpr unsigned char kFdeLispRequestBit = 0x04;
constexpr unsigned char kFdeLispNamespaceBits = 0x0c;

// Owns nothing. The destructor of the input it points to clears it, so
// GetActiveFiberDataExchangeInput does not hand out a deleted one.
TavoFiberDataExchangeInput *s_activeFDEInput = nullptr;

bool fdeIsPointType(int type)
{
    return type == RB_POINT2D || type == RB_POINT3D;
}

bool fdeCommandInProgress(TavoDocData *data)
{
    return data && data->cmdInProgFlags() != 0;
}

TavoCoreUIO::InputEvent fdeRecord(int kind, int value)
{
    TavoCoreUIO::InputEvent record;
    record.kind = kind;
    record.value = value;
    return record;
}

} // namespace

ITavoCoreUIOContext::~ITavoCoreUIOContext() = default;

// ---------------------------------------------------------------------------------------------
// Token lists

ITavoFiberDataExchangeData::~ITavoFiberDataExchangeData() = default;

// The result is a list of one RB_VOID token, which putNoneVoid turns into an Escape unless the
// exchange is idle.
void buildCancelCmd(resbuf *item)
{
    if (!item)
        return;
    item->rbnext = nullptr;
    item->restype = RB_VOID;
    item->resval.rint = -1;
}

namespace {

// Walks list as far as it is well formed; false at the first item that is not.
bool fdeWalkCmdList(const resbuf *list)
{
    // A null list and one that opens with RB_NONE are well formed. Single tokens pass when their
    // type lies between RB_REAL and RB_LONG; a list begin must be followed by an entity name, a 2D
    // or 3D point and a list end. For begin, name, point, end, real the walk jumps from the begin
    // to the real; begin, name, end fails because the third item is not a point.
    for (const resbuf *rb = list; rb && rb->restype != RB_NONE;) {
        const int type = rb->restype;
        if (type >= RB_REAL && type <= RB_LONG) {
            rb = rb->rbnext;
            continue;
        }
        if (type != RB_LIST_BEGIN)
            return false;
        const resbuf *name = rb->rbnext;
        const resbuf *point = name ? name->rbnext : nullptr;
        const resbuf *end = point ? point->rbnext : nullptr;
        if (!name || name->restype != RB_ENAME || !point || !fdeIsPointType(point->restype) || !end
            || end->restype != RB_LIST_END)
            return false;
        rb = end->rbnext;
    }
    return true;
}

} // namespace

bool ktedCheckValidationCmdRbList(const resbuf *list)
{
    return fdeWalkCmdList(list);
}

// The tokens stay the caller's; just the built-in cancel item belongs to this object. A malformed
// list is marked but kept, so whoever hands it on has to ask isMalformed first.
TavoFiberDataExchangeData::TavoFiberDataExchangeData(resbuf *list)
    : m_pList(list), m_pBuiltIn(new resbuf{})
{
    buildCancelCmd(m_pBuiltIn);
    if (!list || list->restype == RB_NONE) {
        // An empty list cancels the command it was to drive.
        m_pList = m_pBuiltIn;
        m_flags |= kEmptyList;
        return;
    }
    if (!fdeWalkCmdList(list))
        m_flags |= kMalformed;
}

TavoFiberDataExchangeData::~TavoFiberDataExchangeData()
{
    delete m_pBuiltIn;
}

// Drops the pointer without freeing the tokens. A later wrap or pop that returns to this list then
// finds nothing left to send.
void TavoFiberDataExchangeData::clearCmd()
{
    m_pList = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Exchange context

ITavoFiberDataExchangeContext::~ITavoFiberDataExchangeContext() = default;

TavoFiberDataExchangeContext::TavoFiberDataExchangeContext(TavoFiberDataExchangeInput *input)
    : m_pInput(input)
{}

TavoFiberDataExchangeContext::~TavoFiberDataExchangeContext()
{
    // resetFDEBuffer builds the buffer by placement new in raw storage, so destroying it and
    // releasing the storage are two separate steps here.
    if (m_pBuffer) {
        m_pBuffer->~TavoFDEBuffer();
        ::operator delete(m_pBuffer);
    }
    relKtEdCmdRes();
}

void TavoFiberDataExchangeContext::setCancelCommand(bool cancel)
{
    if (cancel)
        setFlag(kCancelRequested);
    else
        clearFlag(kCancelRequested);
}

bool TavoFiberDataExchangeContext::cancelCommand() const
{
    return hasFlag(kCancelRequested);
}

// Ends an exchange that is running or suspended so that a new one can begin. The data stack, the
// cursor and a pending cancel request stay as they are.
void TavoFiberDataExchangeContext::endForNew()
{
    if (m_state == kIdle)
        return;
    m_state = kIdle;
    clearFlag(kHasCmdList);
    m_lastReqAction = FDEAction::eNothingMore;
}

// The stack stores the bare pointer, so the data must live until it is popped. The cursor moves to
// the new list's first token at once.
void TavoFiberDataExchangeContext::pushFiberExchangeData(TavoFiberDataExchangeData *data)
{
    if (!data)
        return;
    m_dataStack.push_back(data);
    m_pCursor = data->cmdList();
}

// The cursor goes to the head of the list below, not to the token reached there before the push;
// with an empty stack it becomes null.
TavoFiberDataExchangeData *TavoFiberDataExchangeContext::popFiberExchangeData()
{
    if (m_dataStack.empty())
        return nullptr;
    TavoFiberDataExchangeData *data = m_dataStack.back();
    m_dataStack.pop_back();
    m_pCursor = m_dataStack.empty() ? nullptr : m_dataStack.back()->cmdList();
    return data;
}

TavoFiberDataExchangeData *TavoFiberDataExchangeContext::topFiberExchangeData() const
{
    return m_dataStack.empty() ? nullptr : m_dataStack.back();
}

// Both entries point at the same data, so clearing it through one empties the other too. The
// cursor does not move.
void TavoFiberDataExchangeContext::pushTop()
{
    if (!m_dataStack.empty())
        m_dataStack.push_back(m_dataStack.back());
}

void TavoFiberDataExchangeContext::clearTopData()
{
    if (TavoFiberDataExchangeData *top = topFiberExchangeData())
        top->clearCmd();
    m_pCursor = nullptr;
}

// Moves the cursor n tokens on. A step that starts from null returns to the head of the top list
// instead, and the result is false if the cursor met null on the way. On the first of two tokens,
// one step gives true, two give false with a null cursor, and a third lands on the head again,
// still with false.
bool TavoFiberDataExchangeContext::stepKtEdCmdArgs(int n)
{
    bool found = true;
    for (int i = 0; i < n; ++i) {
        if (!m_pCursor) {
            TavoFiberDataExchangeData *top = topFiberExchangeData();
            m_pCursor = top ? top->cmdList() : nullptr;
            found = false;
            continue;
        }
        m_pCursor = m_pCursor->rbnext;
        if (!m_pCursor)
            found = false;
    }
    return found;
}

// action is changed in place, so the caller's request itself becomes the cancel. The tokens must
// go, because requestCmdArgs would otherwise serve the next one from the cursor and the server
// would not hear of the cancel. Lowering the flag makes one cancel count for one acquisition.
void TavoFiberDataExchangeContext::checkCancel(int &action)
{
    if (!cancelCommand())
        return;
    action = FDEAction::eCancel;
    clearTopData();
    setCancelCommand(false);
}

// Takes over the list and frees the former one. Handing in the list already held must not free it,
// hence the comparison.
void TavoFiberDataExchangeContext::setResultList(resbuf *list)
{
    if (list != m_pResult)
        relKtEdCmdRes();
    m_pResult = list;
}

// An RB_VOID item replaces the result, so there is still a token to convert after the server has
// ended, but the old value no longer reaches the request.
void TavoFiberDataExchangeContext::discardKtEdCmdRes()
{
    relKtEdCmdRes();
    m_pResult = ktutNewRb(RB_VOID);
}

void TavoFiberDataExchangeContext::relKtEdCmdRes()
{
    if (m_pResult)
        (void)ktutRelRb(m_pResult);
    m_pResult = nullptr;
}

// The caller takes over the duty to release the list; clearing the member keeps the destructor
// from freeing it as well.
resbuf *TavoFiberDataExchangeContext::takeResultList()
{
    resbuf *list = m_pResult;
    m_pResult = nullptr;
    return list;
}

// A null text is kept apart from an empty one: evalExpr gives null for the former and an empty
// string for the latter.
void TavoFiberDataExchangeContext::setEvalExpr(const wchar_t *text)
{
    m_hasEvalText = text != nullptr;
    m_evalText = text ? text : L"";
}

const wchar_t *TavoFiberDataExchangeContext::evalExpr() const
{
    return m_hasEvalText ? m_evalText.c_str() : nullptr;
}

unsigned char TavoFiberDataExchangeContext::rxCmdActiveFlag() const
{
    return static_cast<unsigned char>(m_flags & (kRxCmdActive | kLispEvalActive));
}

bool TavoFiberDataExchangeContext::verifyCmdActiveFlag(unsigned char flags) const
{
    return (flags & m_flags & (kRxCmdActive | kLispEvalActive)) != 0;
}

// Replaces the two activity bits and keeps the rest of m_flags. If both are up and flags holds
// kLispEvalActive alone, just kRxCmdActive goes down.
void TavoFiberDataExchangeContext::setCmdActiveFlag(unsigned char flags)
{
    const unsigned char active = kRxCmdActive | kLispEvalActive;
    m_flags = static_cast<unsigned char>((m_flags & ~active) | (flags & active));
}

// Picks the kind of buffer anew for the next token: with a command in progress, InteractiveBuffer
// writes text to be typed; without one, FDEPrintBuffer shows values to the user. The storage is
// reused, which is why the sizes must agree, and a pointer taken from fdeBuffer before this call
// has to be fetched again.
void TavoFiberDataExchangeContext::resetFDEBuffer()
{
    static_assert(sizeof(InteractiveBuffer) == sizeof(TavoFDEBuffer)
                          && sizeof(FDEPrintBuffer) == sizeof(TavoFDEBuffer),
                  "both kinds of buffer live in the same storage");
    TavoDocData *data = m_pInput ? m_pInput->docData() : nullptr;
    void *storage = m_pBuffer;
    if (m_pBuffer)
        m_pBuffer->~TavoFDEBuffer();
    else
        storage = ::operator new(sizeof(TavoFDEBuffer));
    if (fdeCommandInProgress(data))
        m_pBuffer = new (storage) InteractiveBuffer(m_pInput, this, data);
    else
        m_pBuffer = new (storage) FDEPrintBuffer(m_pInput, this, data);
}

// ---------------------------------------------------------------------------------------------
// Conversion buffers

TavoFDEBuffer::TavoFDEBuffer(TavoFiberDataExchangeInput *input,
                             TavoFiberDataExchangeContext *context, TavoDocData *docData)
    : m_pInput(input), m_pContext(context), m_pDocData(docData)
{}

TavoFDEBuffer::~TavoFDEBuffer() = default;

void TavoFDEBuffer::putInt(int) {}

void TavoFDEBuffer::putReal(const double &) {}

void TavoFDEBuffer::putString(const wchar_t *text)
{
    if (text && text[0]) {
        // A longer text is cut: the count is what the buffer holds, never the text's length.
        const int n = static_cast<int>(wcsnlen(text, kCapacity));
        wmemcpy(m_text, text, static_cast<size_t>(n));
        m_text[n] = L'\0';
        m_count = n;
    } else {
        // An empty or null text still counts as one character, the null character, which
        // syncBufferToEventQueue sends as a bare Enter. A count of 0 would mean that nothing was
        // made.
        append(L'\0');
    }
    markToEvent(true);
}

void TavoFDEBuffer::putPoint2d(const double *) {}

void TavoFDEBuffer::putPoint3d(const double *) {}

void TavoFDEBuffer::putEname(resbuf *item)
{
    putEname(item, nullptr, nullptr);
}

void TavoFDEBuffer::putPicks() {}

// With an idle exchange the buffer stays empty. Otherwise the void token becomes an Escape,
// character 27, and the token type changes to the cancel code, so a reader can tell it from a
// plain value.
void TavoFDEBuffer::putNoneVoid()
{
    if (!exchangeRuns())
        return;
    if (m_pContext)
        m_pContext->setFlag(TavoFiberDataExchangeContext::kKeyboardData);
    append(27);
    markToEvent(true);
    m_tokenType = kFdeCancelTokenType;
}

// The request decides the form of the point. Without kRTPoint3d the point goes to putPoint2d,
// which uses its first two coordinates; with it, all three go to the user interaction and the
// buffer holds a line feed in their place.
void TavoFDEBuffer::procPoint(double *point)
{
    TavoCoreUserInteractionCtx *context = m_pInput ? m_pInput->coreUIOContextImp() : nullptr;
    if (!context || !context->hasRTFlag(TavoCoreUserInteractionCtx::kRTPoint3d)) {
        putPoint2d(point);
        m_tokenType = RB_POINT2D;
        return;
    }
    // A request for a 3D point takes the point itself, not its text.
    if (m_pInput)
        m_pInput->setPendingPoint(point);
    append(10);
    m_tokenType = RB_POINT3D;
}

// The name must pass isValidKey, lead to a selection set and arrive during a command; otherwise
// the token is passed over and nothing is added. The set itself travels in the request, since the
// buffer carries no more than a placeholder.
void TavoFDEBuffer::procPicks(resbuf *item)
{
    if (!item || !m_pInput || !m_pInput->isValidKey(item->resval.rlname)
        || !fdeCommandInProgress(m_pDocData))
        return;
    TavoSelectSet *set = m_pInput->selectionSetOf(item->resval.rlname);
    if (!set)
        return;
    if (TavoCoreUserInteractionCtx *context = m_pInput->coreUIOContextImp())
        context->setSelectionSet(set);
    putPicks();
    m_tokenType = RB_PICKSET;
}

void TavoFDEBuffer::putEname(resbuf *, double *, short *) {}

// Refuses a name that belongs to a selection set, which is the business of procPicks. With
// withPoint the next item is examined for a pick point; if it is not one, the name is still stored
// in the request but putEname is not called.
void TavoFDEBuffer::procEname(resbuf *item, bool withPoint)
{
    if (!item || !m_pInput || !m_pInput->isValidKey(item->resval.rlname)
        || m_pInput->selectionSetOf(item->resval.rlname) || !fdeCommandInProgress(m_pDocData))
        return;
    if (TavoCoreUserInteractionCtx *context = m_pInput->coreUIOContextImp())
        context->setEntityName(item->resval.rlname);
    if (withPoint) {
        resbuf *point = item->rbnext;
        // Three numbers are read from the point further on, so a 2D point first gets the elevation
        // as its third.
        if (point && point->restype == RB_POINT2D)
            point->resval.rpoint[2] = m_pInput->activeElevation();
        if (point && fdeIsPointType(point->restype)) {
            short type = point->restype;
            putEname(item, point->resval.rpoint, &type);
        }
    } else {
        putEname(item, nullptr, nullptr);
    }
    m_tokenType = RB_ENAME;
}

void TavoFDEBuffer::markToEvent(bool toEvent)
{
    m_bToEvent = toEvent;
}

bool TavoFDEBuffer::toEvent() const
{
    return m_bToEvent;
}

void TavoFDEBuffer::clear()
{
    m_count = 0;
    m_text[0] = L'\0';
    m_tokenType = RB_NONE;
}

// A character beyond kCapacity is dropped silently. For a null character the count still rises
// although the text reads as empty, which tells an empty answer from none.
void TavoFDEBuffer::append(wchar_t c)
{
    if (m_count >= kCapacity)
        return;
    m_text[m_count++] = c;
    m_text[m_count] = L'\0';
}

// kCapacity itself is a valid index, because the text has one more element for the terminator. The
// count is not changed, so writing here does not lengthen the text.
void TavoFDEBuffer::setAtIndex(int index, wchar_t c)
{
    if (index >= 0 && index <= kCapacity)
        m_text[index] = c;
}

void TavoFDEBuffer::formatText(const wchar_t *format, ...)
{
    // Typed numbers are read back by the "C" rules, so they are written by them too.
    TgCNumericScope cNumbers;
    va_list args;
    va_start(args, format);
    // A negative result, given when the text does not fit or cannot be converted, leaves the
    // buffer empty with a count of 0.
    const int written = std::vswprintf(m_text, kCapacity + 1, format, args);
    va_end(args);
    m_count = written > 0 ? written : 0;
    m_text[m_count] = L'\0';
}

bool TavoFDEBuffer::exchangeRuns() const
{
    return m_pContext && m_pContext->curFDEState() != ITavoFiberDataExchangeContext::kIdle;
}

namespace {

void fdeBufferPrint(TavoFiberDataExchangeInput *input, const wchar_t *format, ...)
{
    TavoUserInteraction *ui = input ? input->userInteraction() : nullptr;
    if (!ui)
        return;
    va_list args;
    va_start(args, format);
    ui->printVS(format, args);
    va_end(args);
}

} // namespace

void InteractiveBuffer::putInt(int value)
{
    formatText(L"%d", value);
    markToEvent(true);
}

void InteractiveBuffer::putReal(const double &value)
{
    // Fifteen significant digits hide binary rounding: 0.1 is written as 0.1 and not as
    // 0.10000000000000001, and 1e20 as 1e+20.
    formatText(L"%0.15g", value);
    markToEvent(true);
}

void InteractiveBuffer::putPoint2d(const double *point)
{
    if (!point)
        return;
    // For 1.5 and 2 the text is 1.5,2. The comma separates the coordinates, so a decimal comma
    // would make the text ambiguous; the numeric scope in formatText prevents that.
    formatText(L"%0.15g,%0.15g", point[0], point[1]);
    markToEvent(true);
}

void InteractiveBuffer::putPoint3d(const double *) {}

// The space is a placeholder that brings the count to 1. No event mark is set here, so the token
// is not typed, and the input pump answers with the token type instead.
void InteractiveBuffer::putPicks()
{
    if (m_pContext)
        m_pContext->clearFlag(TavoFiberDataExchangeContext::kKeyboardData);
    append(L' ');
}

// A pick point counts only if both point and type are given. Otherwise the request's mark is taken
// down, so it does not keep a point from an earlier pick.
void InteractiveBuffer::putEname(resbuf *, double *point, short *type)
{
    TavoCoreUserInteractionCtx *context = m_pInput ? m_pInput->coreUIOContextImp() : nullptr;
    if (type && point && fdeIsPointType(*type)) {
        if (context) {
            context->setPickPoint(point);
            context->setHasPickPoint(true);
        }
        if (m_pInput)
            m_pInput->setLastPoint(point);
    } else if (context) {
        context->setHasPickPoint(false);
    }
    if (m_pContext)
        m_pContext->clearFlag(TavoFiberDataExchangeContext::kKeyboardData);
    append(L' ');
}

void FDEPrintBuffer::putInt(int value)
{
    if (exchangeRuns()) {
        if (m_pContext)
            m_pContext->setFlag(TavoFiberDataExchangeContext::kKeyboardData);
        append(27);
        markToEvent(true);
    }
    fdeBufferPrint(m_pInput, L"%d\n", value);
}

void FDEPrintBuffer::putReal(const double &value)
{
    fdeBufferPrint(m_pInput, L"%g\n", value);
}

void FDEPrintBuffer::putPoint2d(const double *point)
{
    if (point)
        fdeBufferPrint(m_pInput, L"(%g, %g)\n", point[0], point[1]);
}

void FDEPrintBuffer::putPoint3d(const double *) {}

void FDEPrintBuffer::putPicks() {}

void FDEPrintBuffer::putEname(resbuf *, double *, short *) {}

void FDEPrintBuffer::markToEvent(bool)
{
    // Nothing printed is ever typed.
    m_bToEvent = false;
}

// ---------------------------------------------------------------------------------------------
// Fiber selection

TavoRxContext *TavoFDEHelper::selectCurrentFiber(TavoFiberDataExchangeInput *input)
{
    if (!input)
        return nullptr;
    TavoRxLispContext *lisp = input->lispContext();
    if (lisp && lisp->isRunning())
        return lisp;
    return input->rxCmdContext();
}

// The counterpart of selectCurrentFiber: while LISP runs this is the command context, otherwise
// the LISP context.
TavoRxContext *TavoFDEHelper::selectKtEdCmdArgClientFiber(TavoFiberDataExchangeInput *input)
{
    if (!input)
        return nullptr;
    TavoRxLispContext *lisp = input->lispContext();
    if (lisp && lisp->isRunning())
        return input->rxCmdContext();
    return lisp;
}

TavoRxContext *TavoFDEHelper::selectKtEdCmdArgServerFiber(TavoFiberDataExchangeInput *input,
                                                          TavoRuntimeContext *runtime,
                                                          unsigned char *flag)
{
    // Away from a server's fiber, a busy command is served before LISP. In the remaining cases
    // LISP is chosen, even if there is no LISP context: flag then says kLispEvalActive while the
    // result is null.
    if (!input)
        return nullptr;
    TavoRxCmdContext *command = input->rxCmdContext();
    if (!verifyServerFiber(runtime) && command && command->isBusy()) {
        if (flag)
            *flag = TavoFiberDataExchangeContext::kRxCmdActive;
        return command;
    }
    if (flag)
        *flag = TavoFiberDataExchangeContext::kLispEvalActive;
    return input->lispContext();
}

// A server's fiber is recognised by exclusion, as neither the document's nor the application's.
// Without a runtime the answer is no.
bool TavoFDEHelper::verifyServerFiber(TavoRuntimeContext *runtime)
{
    return runtime && !runtime->isInDocContext() && !runtime->isInAppContext();
}

// ---------------------------------------------------------------------------------------------
// The client: one acquisition on the document fiber

class TavoFDEClient;

/// The root of the request and response actions.
class FDEBaseAction
{
public:
    virtual ~FDEBaseAction() = default;

    // Actions are created without arguments, so this has to run before their other methods use the
    // pointers; buildRequest and buildResponse see to that. The pointers are borrowed.
    void syncFDEEnv(TavoFiberDataExchangeInput *input, TavoFiberDataExchangeContext *context,
                    TavoDocContext *docContext, TavoFDEClient *client, FDEAcquireContext *acquire)
    {
        m_pInput = input;
        m_pContext = context;
        m_pDocContext = docContext;
        m_pClient = client;
        m_pAcquire = acquire;
    }

protected:
    TavoFiberDataExchangeInput *m_pInput = nullptr;
    TavoFiberDataExchangeContext *m_pContext = nullptr;
    TavoDocContext *m_pDocContext = nullptr;
    TavoFDEClient *m_pClient = nullptr;
    FDEAcquireContext *m_pAcquire = nullptr;
};

/// A request of the client. doCommunicateToServer: 0 done, 1 repeat, 2 go on to the response.
class FDEClientBaseReqAction : public FDEBaseAction
{
public:
    // False ends the acquisition before the server is asked. action is a reference so that a
    // request can turn itself into another kind, and the client then rebuilds it by the new
    // number.
    virtual bool syncState(int &action);
    virtual int doCommunicateToServer(int &action);
};

class FDEClientBaseRespAction : public FDEBaseAction
{
public:
    // False ends the acquisition; true lets the client go round again unless kStopAfterResp is
    // set.
    virtual bool syncState();
};

/// The client state machine of one acquisition.
class TavoFDEClient
{
public:
    TavoFDEClient(TavoFiberDataExchangeInput *input, TavoFiberDataExchangeContext *context)
        : m_pInput(input), m_pContext(context)
    {}

    void proc(int action, FDEAcquireContext &acquire);
    void acquireCmdArgsFromServer(int &action);
    void clientRequestCmdArgs();
    void requestCmdArgs();
    void communicateToServer();
    void postEndKtEdCmdOwnerCmd(TavoRxContext *server, FDEAcquireContext &acquire);
    void acquireBySendAppMessage(int action, FDEAcquireContext &acquire);
    static int actionToMsg(int action);

    TavoFiberDataExchangeInput *input() const { return m_pInput; }

    TavoFiberDataExchangeContext *context() const { return m_pContext; }

    FDEAcquireContext &acquire() const { return *m_pAcquire; }

private:
    FDEClientBaseReqAction *buildRequest(int action);
    FDEClientBaseRespAction *buildResponse(int action);

    // Each buildRequest destroys the request before it, so an action must not cause a rebuild
    // while one of its own methods is running.
    std::unique_ptr<FDEClientBaseReqAction> m_pRequest;
    std::unique_ptr<FDEClientBaseRespAction> m_pResponse;
    // Refers to the caller's object and is set by proc, so acquire must not be called earlier.
    FDEAcquireContext *m_pAcquire = nullptr;
    TavoDocContext *m_pDocContext = nullptr;
    TavoRuntimeContext *m_pRuntime = nullptr;
    TavoFiberDataExchangeInput *m_pInput;
    TavoFiberDataExchangeContext *m_pContext;
};

bool FDEClientBaseReqAction::syncState(int &action)
{
    m_pContext->setLastReqAction(action);
    m_pContext->setCurAction(action);
    return true;
}

int FDEClientBaseReqAction::doCommunicateToServer(int &action)
{
    // Numbers in this range do not go through a fiber here. Neither does a request made without a
    // document or without an active server, which acquireBySendAppMessage then settles.
    const bool appMessage =
            action >= FDEAction::eLispInitNamespace && action <= FDEAction::eSendAppMsg8;
    if (!m_pInput->hasDocuments() || m_pContext->rxCmdActiveFlag() == 0 || appMessage) {
        m_pClient->acquireBySendAppMessage(action, *m_pAcquire);
        return 0;
    }
    m_pClient->clientRequestCmdArgs();
    // For a finished command, clientRequestCmdArgs has already set the final action, so no
    // response is processed. A finished LISP evaluation goes on to the response, as does a server
    // that waits with a message.
    if (m_pAcquire->flags & FDEAcquireContext::kRxCmdEnded)
        return 0;
    if (!(m_pAcquire->flags & FDEAcquireContext::kLispEnded))
        return 2;
    TavoRxLispContext *lisp = m_pInput->lispContext();
    if (!lisp)
        return 2;
    // The bits are read before the next line clears one of them. With 0x0c set the namespace is
    // wanted, with 0x04 alone it is not; clearing turns 0x0c into 0x08.
    const bool namespaceWanted = (lisp->flags() & kFdeLispNamespaceBits) == kFdeLispNamespaceBits;
    lisp->setFlags(static_cast<unsigned char>(lisp->flags() & ~kFdeLispRequestBit));
    if (m_pInput->isSDIMode() && namespaceWanted) {
        action = FDEAction::eLispInitNamespace;
        return 1;
    }
    return 2;
}

/// Requests that send an application message to all plug-in modules (10 to 12).
class FDESendAppMessageAction : public FDEClientBaseReqAction
{
public:
    int doCommunicateToServer(int &action) override
    {
        m_pClient->acquireBySendAppMessage(action, *m_pAcquire);
        return 0;
    }
};

/// The common base of the LISP requests: the request is served on the LISP fiber.
class FDEClientLispAction : public FDEClientBaseReqAction
{
public:
    int doCommunicateToServer(int &) override
    {
        switchToLisp();
        return 2;
    }

protected:
    // False without a LISP context to switch to.
    bool switchToLisp()
    {
        // An old result must go first, since the evaluation request judges by resultList whether
        // this run left one.
        m_pContext->relKtEdCmdRes();
        TavoRxLispContext *lisp = m_pInput->lispContext();
        if (!lisp)
            return false;
        lisp->createLispRuntimeContext();
        if (!lisp->rxRTContext())
            return false;
        // Busy and kLispEvalActive go up before the switch, because LISP runs inside it. Coming
        // back busy means LISP waits with a message and will be resumed, so the flag stays; coming
        // back free means the evaluation is over.
        lisp->setBusy(true);
        m_pContext->setFlag(TavoFiberDataExchangeContext::kLispEvalActive);
        lisp->switchToCmdRTCtx();
        if (!lisp->isBusy())
            m_pContext->clearFlag(TavoFiberDataExchangeContext::kLispEvalActive);
        return true;
    }
};

class FDEClientLispEvalAction : public FDEClientLispAction
{
public:
    int doCommunicateToServer(int &) override
    {
        (void)switchToLisp();
        // eCmdList means that LISP has posted tokens and waits, so the response must mark the list
        // as ready. Otherwise the evaluation is taken as finished, and the current action tells
        // whether a result is left to convert.
        if (m_pContext->curAction() == FDEAction::eCmdList)
            return 2;
        if (m_pAcquire->flags & FDEAcquireContext::kInteractive)
            m_pContext->discardKtEdCmdRes();
        m_pContext->setCurAction(m_pContext->resultList() ? FDEAction::eResetCmdList
                                                          : FDEAction::eNothingMore);
        return 0;
    }
};

class FDEClientLispInitNamesapceAction : public FDEClientLispAction
{
public:
    int doCommunicateToServer(int &) override
    {
        (void)switchToLisp();
        if (m_pContext->curAction() == FDEAction::eCmdList)
            return 2;
        m_pContext->setCurAction(FDEAction::eNothingMore);
        return 0;
    }
};

/// Cancel (14), token-list reset (18) and LISP reset (20): the exchange goes idle.
class FDEClientResetBaseAction : public FDEClientBaseReqAction
{
public:
    bool syncState(int &action) override
    {
        if (m_pInput->hasDocuments())
            m_pContext->setFDEState(ITavoFiberDataExchangeContext::kIdle);
        // A mark left standing would make the next eGetCommand return without asking the server.
        // It goes down even without open documents, unlike the state.
        m_pContext->clearFlag(TavoFiberDataExchangeContext::kHasCmdList);
        m_pContext->setLastReqAction(action);
        m_pContext->setCurAction(action);
        return true;
    }
};

class FDEClientCancelAction : public FDEClientResetBaseAction
{};

class FDEClientCmdListResetAction : public FDEClientResetBaseAction
{};

class FDEClientLispResetAction : public FDEClientResetBaseAction
{};

class FDEClientGetCommandAction : public FDEClientBaseReqAction
{
public:
    // A list already marked as ready answers the request, so false stops the client before it
    // switches fibers.
    bool syncState(int &) override
    {
        m_pContext->setLastReqAction(FDEAction::eGetCommand);
        if (m_pContext->hasFlag(TavoFiberDataExchangeContext::kHasCmdList))
            return false;
        m_pContext->setCurAction(FDEAction::eGetCommand);
        return true;
    }
};

class FDEClientGetCommandQAction : public FDEClientBaseReqAction
{
public:
    // The Q form becomes a plain eGetCommand through the reference, so the server sees one kind of
    // request; only the last requested action keeps the difference.
    bool syncState(int &action) override
    {
        m_pContext->setLastReqAction(FDEAction::eGetCommandQ);
        if (m_pContext->hasFlag(TavoFiberDataExchangeContext::kHasCmdList))
            return false;
        action = FDEAction::eGetCommand;
        m_pContext->setCurAction(FDEAction::eGetCommand);
        return true;
    }
};

class FDEClientGotCommandAction : public FDEClientBaseReqAction
{
public:
    // Taking the mark down acknowledges the list without a fiber switch. defaultHandleServerMsg
    // requests this just before it converts a token, and the next eGetCommand then has to ask
    // again.
    bool syncState(int &) override
    {
        m_pContext->setLastReqAction(FDEAction::eGotCommand);
        if (m_pContext->hasFlag(TavoFiberDataExchangeContext::kHasCmdList)) {
            m_pContext->clearFlag(TavoFiberDataExchangeContext::kHasCmdList);
            return false;
        }
        m_pContext->setCurAction(FDEAction::eGotCommand);
        return true;
    }
};

bool FDEClientBaseRespAction::syncState()
{
    m_pAcquire->flags |= FDEAcquireContext::kStopAfterResp;
    return true;
}

class FDEClientRespErrorAction : public FDEClientBaseRespAction
{
public:
    bool syncState() override
    {
        if (m_pInput->hasDocuments())
            m_pContext->setFDEState(ITavoFiberDataExchangeContext::kIdle);
        return false;
    }
};

// With tokens at hand, the mark lets defaultHandleServerMsg acknowledge them and kRunning opens
// the exchange's turn in the input pump. False ends the acquisition with the cursor still on the
// token to convert.
class FDEClientRespCmdListAction : public FDEClientBaseRespAction
{
public:
    bool syncState() override
    {
        m_pContext->setFlag(TavoFiberDataExchangeContext::kHasCmdList);
        m_pContext->setFDEState(ITavoFiberDataExchangeContext::kRunning);
        return false;
    }
};

// The server still waits inside sendMessageToClient after posting the end. The action therefore
// becomes eNothingMore and true sends the client round once more: on that switch the server reads
// eNothingMore as its answer, and tavoFDEHandOverCmdList returns kFdeResNormal.
class FDEClientRespCmdListEndAction : public FDEClientBaseRespAction
{
public:
    bool syncState() override
    {
        m_pContext->setFDEState(ITavoFiberDataExchangeContext::kIdle);
        if (!(m_pAcquire->flags & FDEAcquireContext::kStopAfterResp))
            m_pContext->setCurAction(FDEAction::eNothingMore);
        return true;
    }
};

// Unlike the plain end, this leaves the state alone: the other server is still busy with a list of
// its own, and an idle state would shut out its tokens.
class FDEClientRespCmdListEndExAction : public FDEClientBaseRespAction
{
public:
    bool syncState() override
    {
        if (!(m_pAcquire->flags & FDEAcquireContext::kStopAfterResp))
            m_pContext->setCurAction(FDEAction::eNothingMore);
        return true;
    }
};

class FDEClientRespResetCmdListAction : public FDEClientBaseRespAction
{
public:
    bool syncState() override { return false; }
};

FDEClientBaseReqAction *TavoFDEClient::buildRequest(int action)
{
    switch (action) {
    case FDEAction::eLispInitNamespace:
        m_pRequest.reset(new FDEClientLispInitNamesapceAction);
        break;
    case FDEAction::eLispEval:
        m_pRequest.reset(new FDEClientLispEvalAction);
        break;
    case FDEAction::eSendAppMsg7:
    case FDEAction::eSendAppMsg9:
    case FDEAction::eSendAppMsg8:
        m_pRequest.reset(new FDESendAppMessageAction);
        break;
    case FDEAction::eCancel:
        m_pRequest.reset(new FDEClientCancelAction);
        break;
    case FDEAction::eGetCommand:
        m_pRequest.reset(new FDEClientGetCommandAction);
        break;
    case FDEAction::eGotCommand:
        m_pRequest.reset(new FDEClientGotCommandAction);
        break;
    case FDEAction::eGetCommandQ:
        m_pRequest.reset(new FDEClientGetCommandQAction);
        break;
    case FDEAction::eCmdListReset:
        m_pRequest.reset(new FDEClientCmdListResetAction);
        break;
    case FDEAction::eLispReset:
        m_pRequest.reset(new FDEClientLispResetAction);
        break;
    // Other numbers get the base request, which asks whichever server is active.
    default:
        m_pRequest.reset(new FDEClientBaseReqAction);
        break;
    }
    m_pRequest->syncFDEEnv(m_pInput, m_pContext, m_pDocContext, this, m_pAcquire);
    return m_pRequest.get();
}

FDEClientBaseRespAction *TavoFDEClient::buildResponse(int action)
{
    switch (action) {
    case FDEAction::eServerError:
        m_pResponse.reset(new FDEClientRespErrorAction);
        break;
    case FDEAction::eCmdList:
        m_pResponse.reset(new FDEClientRespCmdListAction);
        break;
    case FDEAction::eCmdListEnd:
        m_pResponse.reset(new FDEClientRespCmdListEndAction);
        break;
    case FDEAction::eCmdListEndEx:
        m_pResponse.reset(new FDEClientRespCmdListEndExAction);
        break;
    case FDEAction::eResetCmdList:
        m_pResponse.reset(new FDEClientRespResetCmdListAction);
        break;
    default:
        m_pResponse.reset(new FDEClientBaseRespAction);
        break;
    }
    m_pResponse->syncFDEEnv(m_pInput, m_pContext, m_pDocContext, this, m_pAcquire);
    return m_pResponse.get();
}

// Input and context come from acquire where given, else from the constructor. syncState may settle
// the request alone; if it does not, the loop below builds a new request object from the possibly
// changed action.
void TavoFDEClient::proc(int action, FDEAcquireContext &acquire)
{
    m_pAcquire = &acquire;
    m_pInput = acquire.input ? acquire.input : m_pInput;
    m_pContext = acquire.context ? acquire.context : m_pContext;
    m_pDocContext = m_pInput ? m_pInput->docContext() : nullptr;
    m_pRuntime = m_pInput ? m_pInput->runtimeContext() : nullptr;
    if (!m_pInput || !m_pContext)
        return;
    if (!buildRequest(action)->syncState(action))
        return;
    acquireCmdArgsFromServer(action);
}

// Goes round until a request is done, a response returns false or the stop mark is set. When a
// list has run out, the server posts eCmdListEnd and the response asks for another round; if the
// server then posts a new list, eCmdList ends the loop.
void TavoFDEClient::acquireCmdArgsFromServer(int &action)
{
    for (;;) {
        m_pAcquire->flags &= static_cast<unsigned char>(~FDEAcquireContext::kStopAfterResp);
        const int step = buildRequest(action)->doCommunicateToServer(action);
        if (step == 1)
            continue;
        if (step == 0)
            return;
        if ((m_pAcquire->flags & FDEAcquireContext::kLispDlgPending) && !m_pInput->procDlgForLisp())
            continue;
        if (!buildResponse(m_pContext->curAction())->syncState())
            return;
        if (m_pAcquire->flags & FDEAcquireContext::kStopAfterResp)
            return;
    }
}

void TavoFDEClient::requestCmdArgs()
{
    m_pAcquire->flags &= static_cast<unsigned char>(
            ~(FDEAcquireContext::kLispEnded | FDEAcquireContext::kRxCmdEnded));
    if (TavoRxLispContext *lisp = m_pInput->lispContext())
        lisp->setFlags(static_cast<unsigned char>(lisp->flags() & ~kFdeLispRequestBit));
    if (m_pContext->rxCmdActiveFlag() == 0)
        return;
    // While the cursor holds a token the server is not woken: it goes on waiting in
    // sendMessageToClient, and the list is reported as ready again. A list of three tokens thus
    // leads back to the server only after the third.
    if (m_pContext->cursor())
        m_pContext->setCurAction(FDEAction::eCmdList);
    else
        communicateToServer();
}

void TavoFDEClient::clientRequestCmdArgs()
{
    requestCmdArgs();
    // An interactive request does not use the server's result value. The exchange must come before
    // the tests below, which then find the RB_VOID item and choose eResetCmdList for an ended
    // command.
    if (m_pAcquire->flags & FDEAcquireContext::kInteractive)
        m_pContext->discardKtEdCmdRes();
    if (m_pAcquire->flags & FDEAcquireContext::kRxCmdEnded) {
        m_pContext->setCurAction(m_pContext->resultList() ? FDEAction::eResetCmdList
                                                          : FDEAction::eNothingMore);
        return;
    }
    if (m_pAcquire->flags & FDEAcquireContext::kLispEnded)
        m_pContext->setCurAction(FDEAction::eResetCmdList);
}

void TavoFDEClient::communicateToServer()
{
    unsigned char flag = 0;
    TavoRxContext *server = TavoFDEHelper::selectKtEdCmdArgServerFiber(m_pInput, m_pRuntime, &flag);
    // A server without a fiber has nothing to answer with.
    if (!server || !server->rxRTContext())
        return;
    server->switchToCmdRTCtx();
    // A busy server waits in sendMessageToClient; the current action holds its message.
    if (server->isBusy())
        return;
    // Just the bit of the server that ended goes down. If a command finishes while LISP is active
    // too, kLispEvalActive stays and later requests still find a server.
    m_pContext->setCmdActiveFlag(static_cast<unsigned char>(m_pContext->rxCmdActiveFlag() & ~flag));
    postEndKtEdCmdOwnerCmd(server, *m_pAcquire);
}

void TavoFDEClient::postEndKtEdCmdOwnerCmd(TavoRxContext *server, FDEAcquireContext &acquire)
{
    if (server == m_pInput->lispContext()) {
        acquire.flags |= FDEAcquireContext::kLispEnded;
    } else {
        m_pInput->popRxCmd();
        acquire.flags |= FDEAcquireContext::kRxCmdEnded;
    }
    if (TavoDocData *data = m_pInput->docData())
        data->setCmdInProgFlags(0, false);
}

// A cancel has no message, so with no server to tell it ends here as eNothingMore. Other actions
// without a message leave the current action unchanged.
void TavoFDEClient::acquireBySendAppMessage(int action, FDEAcquireContext &)
{
    if (const int message = actionToMsg(action))
        m_pInput->sendAppMessageToAll(message);
    else if (action == FDEAction::eCancel)
        m_pContext->setCurAction(FDEAction::eNothingMore);
}

int TavoFDEClient::actionToMsg(int action)
{
    switch (action) {
    case FDEAction::eSendAppMsg7:
        return KtRx::kCfgMsg;
    case FDEAction::eSendAppMsg9:
        return KtRx::kQuitMsg;
    case FDEAction::eSendAppMsg8:
        return KtRx::kEndMsg;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Action handles: how the current token is turned into input

/// Converts the current token.
class BaseActionHandle
{
public:
    explicit BaseActionHandle(TavoFiberDataExchangeInput *input) : m_pInput(input) {}

    virtual ~BaseActionHandle() = default;
    BaseActionHandle(const BaseActionHandle &) = delete;
    BaseActionHandle &operator=(const BaseActionHandle &) = delete;

    // Gives the number of characters made, 0 for none, or -1 when there was nothing to convert.
    virtual int handle() { return m_pInput->defaultHandleServerMsg(); }

protected:
    TavoFiberDataExchangeInput *m_pInput;
};

/// Converts the current token of a posted list, unless a pause handed the request to the user.
class RespCmdListActionHandle : public BaseActionHandle
{
public:
    using BaseActionHandle::BaseActionHandle;

    // During a pause the user answers, so no token may be used up: -1 is returned before the
    // cursor can move.
    int handle() override
    {
        const TavoFiberDataExchangeContext *context = m_pInput->tavoFDEContext();
        if (context->curFDEState() == ITavoFiberDataExchangeContext::kSuspended)
            return -1;
        return BaseActionHandle::handle();
    }
};

namespace {

static_assert(sizeof(RespCmdListActionHandle) == sizeof(BaseActionHandle),
              "both handles live in the same storage");

// Rebuilds the handle in its storage as the kind the action needs.
BaseActionHandle *fdeRebuildHandle(BaseActionHandle *handle, TavoFiberDataExchangeInput *input,
                                   bool cmdList)
{
    // One block serves both kinds of handle. The old object is destroyed here, so this must not be
    // called while its handle method is running.
    void *storage = handle;
    if (handle)
        handle->~BaseActionHandle();
    else
        storage = ::operator new(sizeof(BaseActionHandle));
    if (cmdList)
        return new (storage) RespCmdListActionHandle(input);
    return new (storage) BaseActionHandle(input);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Exchange input

TavoFiberDataExchangeInput::TavoFiberDataExchangeInput(TavoRuntimeContext *runtimeContext,
                                                       TavoDocContext *docContext)
    : m_pRuntimeContext(runtimeContext),
      m_pDocContext(docContext),
      m_pContext(new TavoFiberDataExchangeContext(this)),
      m_pHandle(fdeRebuildHandle(nullptr, this, false))
{}

TavoFiberDataExchangeInput::~TavoFiberDataExchangeInput()
{
    if (s_activeFDEInput == this)
        s_activeFDEInput = nullptr;
    m_pHandle->~BaseActionHandle();
    ::operator delete(m_pHandle);
    delete m_pContext;
}

TavoFiberDataExchangeContext *TavoFiberDataExchangeInput::tavoFDEContext()
{
    return m_pContext;
}

const TavoFiberDataExchangeContext *TavoFiberDataExchangeInput::tavoFDEContext() const
{
    return m_pContext;
}

void TavoFiberDataExchangeInput::acquireFromFiberDataExchange(int action, bool interactive)
{
    // This comes first because it may turn action into eCancel, so the current action afterwards
    // need not answer what the caller asked for.
    m_pContext->checkCancel(action);
    FDEAcquireContext acquire;
    acquire.flags = interactive ? FDEAcquireContext::kInteractive : 0;
    acquire.context = m_pContext;
    acquire.input = this;
    TavoFDEClient client(this, m_pContext);
    client.proc(action, acquire);
}

int TavoFiberDataExchangeInput::praseDataFromFiberDataExchange(bool &produced, bool &suspended,
                                                               int action)
{
    // These values stand when the count is 0 or -1. Otherwise a lone backslash makes both true,
    // text makes produced depend on the queue taking it, and a pick without the event mark makes
    // it false, which leaves the answer to the token type.
    suspended = false;
    produced = true;
    const int made = syncDataAndEnvFromFDE(action);
    if (made > 0) {
        TavoFDEBuffer *buffer = m_pContext->fdeBuffer();
        if (buffer && buffer->count() == 1 && buffer->text()[0] == L'\\') {
            // A pause: the user answers this request himself.
            suspendFDEInput();
            suspended = true;
        } else if (buffer && buffer->toEvent()) {
            produced = syncBufferToEventQueue();
        } else {
            produced = false;
        }
        produced = produced || suspended;
    }
    return made;
}

void TavoFiberDataExchangeInput::setCoreUIOContext(ITavoCoreUIOContext *context)
{
    m_pCoreUIOContext = context;
}

void TavoFiberDataExchangeInput::setTavoCoreUserIO(ITavoCoreUserIO *userIO)
{
    m_pCoreUserIO = userIO;
}

void TavoFiberDataExchangeInput::suspendFDEInput()
{
    m_pContext->setFDEState(ITavoFiberDataExchangeContext::kSuspended);
}

// Acts only on a pause, so an exchange that went idle meanwhile is not started again.
void TavoFiberDataExchangeInput::resumePDEInput()
{
    if (m_pContext->curFDEState() == ITavoFiberDataExchangeContext::kSuspended)
        m_pContext->setFDEState(ITavoFiberDataExchangeContext::kRunning);
}

// Takes its own flag down at the end, so it works once in a requireNextOperation round. The
// command flags are tested before they are zeroed; the other order would keep the exchange from
// being set running.
void TavoFiberDataExchangeInput::syncCmdInProcFlags()
{
    if (!m_pContext->hasFlag(TavoFiberDataExchangeContext::kInRequireNextOp))
        return;
    TavoDocData *data = docData();
    if (m_pContext->rxCmdActiveFlag() != 0 && fdeCommandInProgress(data))
        m_pContext->setFDEState(ITavoFiberDataExchangeContext::kRunning);
    if (data)
        data->setCmdInProgFlags(0, false);
    m_pContext->clearFlag(TavoFiberDataExchangeContext::kInRequireNextOp);
}

TavoDocData *TavoFiberDataExchangeInput::docData()
{
    TavoDocDataContext *data = m_pDocContext ? m_pDocContext->tavoDocDataContext() : nullptr;
    return data ? data->docData() : GetTavoAppCtxActiveDocData();
}

TavoRxCmdContext *TavoFiberDataExchangeInput::rxCmdContext()
{
    return m_pDocContext ? m_pDocContext->rxCmdContext() : nullptr;
}

TavoRxLispContext *TavoFiberDataExchangeInput::lispContext()
{
    return m_pDocContext ? m_pDocContext->lispContext() : nullptr;
}

void TavoFiberDataExchangeInput::popRxCmd()
{
    if (m_pDocContext)
        (void)m_pDocContext->popRxCmd(nullptr, true);
}

// Without a document manager, having a document context counts as having a document.
bool TavoFiberDataExchangeInput::hasDocuments()
{
    KtApDocManager *manager = ktDocManagerPtr();
    return manager ? manager->documentCount() > 0 : m_pDocContext != nullptr;
}

// With false, the base request does not repeat itself as eLispInitNamespace.
bool TavoFiberDataExchangeInput::isSDIMode()
{
    return false;
}

void TavoFiberDataExchangeInput::sendAppMessageToAll(int message)
{
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxDynamicLinkerImp *linker =
            registry ? KtRxDynamicLinkerImp::cast(registry->at(L"DynamicLinker")) : nullptr;
    if (linker)
        linker->sendMessageToAllApp(static_cast<KtRx::AppMsgCode>(message), nullptr);
}

int TavoFiberDataExchangeInput::commandActive()
{
    short active = 0;
    (void)ktGetCMDACTIVE(RTSHORT, nullptr, &active);
    return active;
}

// 2D point tokens get this as their third coordinate.
double TavoFiberDataExchangeInput::activeElevation()
{
    return 0.0;
}

TavoUserInteraction *TavoFiberDataExchangeInput::userInteraction()
{
    return m_pDocContext ? m_pDocContext->userInteraction() : ktedGetActiveUserInteraction();
}

void TavoFiberDataExchangeInput::repromptUser()
{
    if (TavoUserInteraction *interaction = userInteraction())
        interaction->reprompt();
}

void TavoFiberDataExchangeInput::showCommandPrompt()
{
    if (TavoUserInteraction *interaction = userInteraction())
        interaction->promptDefault(1);
}

// The point request that reads the line feed standing for the point takes it as its answer.
void TavoFiberDataExchangeInput::setPendingPoint(const double *point)
{
    TavoUserInteraction *interaction = userInteraction();
    if (interaction && point)
        interaction->setPendingPoint(KtGePoint3d(point[0], point[1], point[2]),
                                     TavoUserInteraction::kProgramPointEvent);
}

void TavoFiberDataExchangeInput::setLastPoint(const double *point)
{
    TavoUserInteraction *interaction = userInteraction();
    if (interaction && point)
        interaction->setPoint(KtGePoint3d(point[0], point[1], point[2]));
}

bool TavoFiberDataExchangeInput::isValidKey(const long long *name)
{
    return ktedValkey(name);
}

TavoSelectSet *TavoFiberDataExchangeInput::selectionSetOf(const long long *name)
{
    TavoSelectSet *set = nullptr;
    return ktdbGetSelectionSetByHqsName(&set, name) ? set : nullptr;
}

int TavoFiberDataExchangeInput::syncDataAndEnvFromFDE(int action)
{
    // eCmdList gets the handle that respects a pause; other actions, such as the input pump's
    // eGetCommand, get the plain one.
    m_pHandle = fdeRebuildHandle(m_pHandle, this, action == FDEAction::eCmdList);
    return m_pHandle->handle();
}

int TavoFiberDataExchangeInput::defaultHandleServerMsg()
{
    // Acknowledges the list before the buffer is rebuilt. If a cancel is pending, this acquisition
    // becomes that cancel and the remaining tokens are dropped.
    if (m_pContext->curFDEState() != ITavoFiberDataExchangeContext::kIdle
        && m_pContext->hasFlag(TavoFiberDataExchangeContext::kHasCmdList))
        acquireFromFiberDataExchange(FDEAction::eGotCommand, true);
    m_pContext->resetFDEBuffer();
    m_pContext->setFlag(TavoFiberDataExchangeContext::kKeyboardData);
    TavoFDEBuffer *buffer = m_pContext->fdeBuffer();
    if (m_pContext->curAction() == FDEAction::eServerError) {
        m_pContext->clearFlag(TavoFiberDataExchangeContext::kKeyboardData);
        buffer->clear();
        buffer->append(L'\0');
        return 0;
    }
    // An idle exchange has nothing to convert except the result left by a server that ended, which
    // eResetCmdList announces.
    if (m_pContext->curAction() != FDEAction::eResetCmdList
        && m_pContext->curFDEState() == ITavoFiberDataExchangeContext::kIdle)
        return -1;
    if (m_pContext->cursor() || m_pContext->resultList())
        syncDataFromFDE();
    return buffer->count();
}

void TavoFiberDataExchangeInput::syncDataFromFDE()
{
    TavoFDEBuffer *buffer = m_pContext->fdeBuffer();
    if (!buffer)
        return;
    // Posted tokens go before the result list. The cursor moves on before the conversion, so the
    // next call takes the next token, while a result is released as a whole at the end.
    resbuf *token = m_pContext->cursor();
    const bool fromResult = token == nullptr;
    if (token)
        m_pContext->setCursor(token->rbnext);
    else
        token = m_pContext->resultList();
    if (!token)
        return;
    buffer->clear();
    buffer->setTokenType(token->restype);
    switch (token->restype) {
    case RB_NONE:
    case RB_VOID:
        buffer->putNoneVoid();
        // An idle exchange typed nothing for the void token, so the user needs a prompt again: the
        // running command's for 1 or 2, the command prompt for 0, and none for other values.
        if (m_pContext->curFDEState() == ITavoFiberDataExchangeContext::kIdle) {
            const int active = commandActive();
            if (active == 1 || active == 2)
                repromptUser();
            else if (active == 0)
                showCommandPrompt();
        }
        break;
    case RB_REAL:
        buffer->putReal(token->resval.rreal);
        break;
    case RB_SHORT:
        buffer->putInt(token->resval.rint);
        break;
    case RB_LONG:
        buffer->putInt(token->resval.rlong);
        break;
    case RB_POINT2D:
        token->resval.rpoint[2] = activeElevation();
        buffer->procPoint(token->resval.rpoint);
        break;
    case RB_POINT3D:
        buffer->procPoint(token->resval.rpoint);
        break;
    case RB_STRING:
        buffer->putString(token->resval.rstring);
        break;
    case RB_ENAME:
        buffer->procEname(token, false);
        break;
    case RB_PICKSET:
        buffer->procPicks(token);
        break;
    case RB_LIST_BEGIN: {
        resbuf *name = token->rbnext;
        if (name && name->restype == RB_ENAME) {
            // The group is handed on as one entity name with its pick point.
            resbuf localName{};
            resbuf localPoint{};
            localName.restype = RB_ENAME;
            localName.resval = name->resval;
            const resbuf *point = name->rbnext;
            const bool withPoint = point && fdeIsPointType(point->restype);
            if (withPoint) {
                localPoint.restype = point->restype;
                localPoint.resval = point->resval;
                // procEname looks for the pick point in the item after the name, so the copies are
                // chained. An elevation is then written into the copy and not into the posted
                // list.
                localName.rbnext = &localPoint;
            }
            // The cursor already stands on the name. For begin, name, point, end, string, three
            // steps pass name, point and end and reach the string. A result list has no cursor to
            // move.
            if (!fromResult)
                (void)m_pContext->stepKtEdCmdArgs(withPoint ? 3 : 1);
            buffer->procEname(&localName, true);
        } else {
            buffer->procEname(token, true);
        }
        break;
    }
    default:
        buffer->append(L'\0');
        break;
    }
    if (fromResult)
        m_pContext->relKtEdCmdRes();
}

bool TavoFiberDataExchangeInput::syncBufferToEventQueue()
{
    TavoFDEBuffer *buffer = m_pContext->fdeBuffer();
    if (!buffer || !buffer->toEvent() || !m_pCoreUserIO)
        return false;
    const TavoCoreUIO::InputEvent enter = fdeRecord(TavoCoreUIO::kExchangeText, 13);
    // A lone null character is an empty answer and needs just the Enter. A lone 27 goes out as a
    // typed key, because it stands for Escape and not for text.
    if (buffer->count() == 1 && buffer->text()[0] == L'\0') {
        (void)m_pCoreUserIO->postKeyAfterText(&enter);
    } else if (buffer->count() == 1 && buffer->text()[0] == 27) {
        const TavoCoreUIO::InputEvent escape = fdeRecord(TavoCoreUIO::kTypedKey, 27);
        (void)m_pCoreUserIO->postInputRecord(&escape);
    } else {
        // The text goes in only together with the Enter that ends it: a text cut short or left
        // without its Enter would be read as a different answer.
        const TavoCoreUIO::InputQueue *queue = m_pCoreUserIO->inputQueue();
        // A missing queue counts as full, so the text is refused. Otherwise a text of 4 characters
        // needs 5 free places: with 4 free, 5 is greater than 4 and nothing is posted.
        const int waiting = queue ? queue->count : TavoCoreUIO::InputQueue::kCapacity;
        if (buffer->count() + 1 > TavoCoreUIO::InputQueue::kCapacity - waiting)
            return false;
        const TavoCoreUIO::InputEvent text = fdeRecord(TavoCoreUIO::kExchangeText, 0);
        if (!m_pCoreUserIO->postInputText(&text, buffer->text(), buffer->count()))
            return false;
        (void)m_pCoreUserIO->postKeyAfterText(&enter);
    }
    return true;
}

void TavoFiberDataExchangeInput::syncBufferToKeyboardBufffer(TavoFDEBuffer *buffer)
{
    if (!buffer || !m_pCoreUserIO
        || !m_pContext->hasFlag(TavoFiberDataExchangeContext::kKeyboardData) || !buffer->toEvent())
        return;
    TavoTextEditorBuffer *line = m_pCoreUserIO->textBuffer();
    if (!line)
        return;
    if (buffer->count() == 0) {
        line->text[0] = L'\0';
        line->text[1] = L'\0';
        line->length = 2;
        line->selStart = 1;
        line->selEnd = 1;
        line->modified = 1;
        return;
    }
    if (buffer->text()[0] == L'\0')
        return;
    // The cut leaves room for the terminator, which the length includes. For LINE, n is 4, the
    // length is 5 and the caret stands at 4, behind the last letter.
    const int n = buffer->count() < TavoTextEditorBuffer::kCapacity - 1
                          ? buffer->count()
                          : TavoTextEditorBuffer::kCapacity - 1;
    wmemcpy(line->text, buffer->text(), static_cast<size_t>(n));
    line->text[n] = L'\0';
    line->length = n + 1;
    line->selStart = static_cast<uint16_t>(n);
    line->selEnd = static_cast<uint16_t>(n);
    line->modified = 1;
}

// Puts the first token into the edit line instead of the event queue. Setting the state and the
// mark by hand has the effect of a response to eCmdList, so the list counts as delivered and is
// acknowledged without a switch to the server.
int TavoFiberDataExchangeInput::syncFirstKtEdCmdFromFDE()
{
    m_pContext->setFDEState(ITavoFiberDataExchangeContext::kRunning);
    m_pContext->setFlag(TavoFiberDataExchangeContext::kHasCmdList);
    m_pHandle = fdeRebuildHandle(m_pHandle, this, false);
    const int made = m_pHandle->handle();
    if (made < 0)
        return made;
    syncBufferToKeyboardBufffer(m_pContext->fdeBuffer());
    return made;
}

int TavoFiberDataExchangeInput::sendMessageToClient(int action)
{
    TavoRxLispContext *lisp = lispContext();
    TavoRxCmdContext *command = rxCmdContext();
    const bool onLisp = lisp && lisp->isRunning();
    // The sender is LISP while it runs, else the command context. The call belongs on a server's
    // fiber; from the document's or application's fiber, or without a runtime, it is refused with
    // kFdeResError.
    TavoRxContext *server = onLisp ? static_cast<TavoRxContext *>(lisp) : command;
    if (!server)
        return kFdeResError;
    if (!m_pRuntimeContext || m_pRuntimeContext->isInDocContext()
        || m_pRuntimeContext->isInAppContext())
        return kFdeResError;
    // If the other server is itself waiting in this method and is busy, the end code goes up by
    // one, so the client can tell that another list is still open.
    if (action == FDEAction::eCmdListEnd) {
        TavoRxContext *other = onLisp ? static_cast<TavoRxContext *>(command) : lisp;
        if (other && other->isKtEdCmd())
            action = FDEAction::eCmdListEnd + (other->isBusy() ? 1 : 0);
    }
    m_pContext->setCurAction(action);
    // The mark is up exactly while this fiber is switched away, which lets the other server's end
    // message see it waiting. After the switch, the current action holds the client's answer and
    // no longer the message sent.
    server->setKtEdCmd(true);
    server->switchBackToParentRTCtx();
    server->setKtEdCmd(false);
    return m_pContext->curAction();
}

void TavoFiberDataExchangeInput::mapDoAction(int &action)
{
    if (action != FDEAction::eCmdListEnd)
        return;
    TavoRxContext *other = TavoFDEHelper::selectKtEdCmdArgClientFiber(this);
    if (other && other->isKtEdCmd() && other->isBusy())
        action = FDEAction::eCmdListEndEx;
}

// False would make acquireCmdArgsFromServer repeat the request while kLispDlgPending is set; true
// lets it go on to the response.
bool TavoFiberDataExchangeInput::procDlgForLisp()
{
    return true;
}

TavoCoreUserInteractionCtx *TavoFiberDataExchangeInput::coreUIOContextImp() const
{
    return dynamic_cast<TavoCoreUserInteractionCtx *>(m_pCoreUIOContext);
}

// Holds the server's fiber until the client asks for more than the list has. data is a local
// object pushed by address, so it must be popped before this returns. After the end message
// eNothingMore gives 5100 and eCancel -5002, a negative answer is passed through and another gives
// -5003. A malformed list is refused with -5001 before the client hears of it.
int tavoFDEHandOverCmdList(TavoFiberDataExchangeInput *input, resbuf *list)
{
    if (!input)
        return kFdeResError;
    TavoFiberDataExchangeData data(list);
    if (data.isMalformed())
        return kFdeResError;
    TavoFiberDataExchangeContext *context = input->tavoFDEContext();
    context->pushFiberExchangeData(&data);
    int answer = input->sendMessageToClient(FDEAction::eCmdList);
    (void)context->popFiberExchangeData();
    if (answer < 0)
        return answer;
    // An empty list was itself a wish to cancel, so eCancel does not cut the exchange short there
    // and the end message still goes out.
    if (!data.isEmptyList() && answer == FDEAction::eCancel)
        return kFdeResCancel;
    answer = input->sendMessageToClient(FDEAction::eCmdListEnd);
    if (answer < 0)
        return answer;
    if (answer == FDEAction::eNothingMore)
        return kFdeResNormal;
    if (answer == FDEAction::eCancel)
        return kFdeResCancel;
    return kFdeResRejected;
}

// ---------------------------------------------------------------------------------------------
// Queries

TavoFiberDataExchangeInput *GetActiveFiberDataExchangeInput()
{
    // An input installed for the active document stands in for its context's.
    if (s_activeFDEInput)
        return s_activeFDEInput;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->tavoFDEInput() : nullptr;
}

// Returns the former input so that the caller can put it back. Null restores the lookup through
// the active document; ownership does not change.
TavoFiberDataExchangeInput *tavoSetActiveFiberDataExchangeInput(TavoFiberDataExchangeInput *input)
{
    TavoFiberDataExchangeInput *former = s_activeFDEInput;
    s_activeFDEInput = input;
    return former;
}

// A paused exchange counts as running too.
bool ktedCurFDERunning()
{
    return ktedCurFDEState() != ITavoFiberDataExchangeContext::kIdle;
}

int ktedCurFDEState()
{
    // The active document's exchange, else the exchange input installed for it.
    const TavoFiberDataExchangeContext *context = GetActiveFiberDataExchangeInputContext();
    if (!context) {
        TavoFiberDataExchangeInput *input = GetActiveFiberDataExchangeInput();
        context = input ? input->tavoFDEContext() : nullptr;
    }
    if (!context)
        return 0;
    const int state = context->curFDEState();
    return state == ITavoFiberDataExchangeContext::kRunning
                           || state == ITavoFiberDataExchangeContext::kSuspended
                   ? state
                   : 0;
}

TavoFiberDataExchangeContext *tavoFDEContextFromFDEInput(TavoFiberDataExchangeInput *input)
{
    return input ? dynamic_cast<TavoFiberDataExchangeContext *>(input->tavoFDEContext()) : nullptr;
}

bool ktedIsFDEActionDependOnAppMsg(int action, bool flag)
{
    return action >= FDEAction::eLispInitNamespace && action <= FDEAction::eSendAppMsg8 && flag;
}

int ktedIntRuntimeCode(int code)
{
    return code;
}

void printfToUserInteraction(const wchar_t *format, ...)
{
    TavoUserInteraction *ui = ktedGetActiveUserInteraction();
    if (!ui || !format)
        return;
    va_list args;
    va_start(args, format);
    ui->printVS(format, args);
    va_end(args);
}

int sprintfToStringBuffer(wchar_t *buffer, int size, const wchar_t *format, ...)
{
    if (!buffer || size <= 0 || !format)
        return -1;
    va_list args;
    va_start(args, format);
    // OutputWithFormat gets the address of this copy, so the caller's own pointer is not moved.
    wchar_t *cursor = buffer;
    const int written = OutputWithFormat(&cursor, size, format, &args);
    va_end(args);
    return written;
}

bool ktedValkey(const long long *name)
{
    return ktdbValKey(name) == Tavo::eOk;
}

bool ktedIsInInactiveLayout(const long long *)
{
    return false;
}

bool ktedIsDrawableEntity(const long long *)
{
    return true;
}

// holder must offer two items and outlive the result. count is 1 for a name alone and 3 for name,
// point and list end, the same steps syncDataFromFDE takes. If the list does not open with such a
// group, or holder is null, the list itself comes back with a count of 0.
resbuf *StackRbListUtil::selectSetRbFromRbList(resbuf *list, unsigned short &count, resbuf *holder)
{
    count = 0;
    if (!list || list->restype != RB_LIST_BEGIN || !holder)
        return list;
    const resbuf *name = list->rbnext;
    if (!name || name->restype != RB_ENAME)
        return list;
    holder[0].rbnext = nullptr;
    holder[0].restype = RB_ENAME;
    holder[0].resval = name->resval;
    count = 1;
    const resbuf *point = name->rbnext;
    if (point && fdeIsPointType(point->restype)) {
        holder[1].rbnext = nullptr;
        holder[1].restype = point->restype;
        holder[1].resval = point->resval;
        holder[0].rbnext = &holder[1];
        count = 3;
    }
    return holder;
}

// Answers for the given document, while ktedCurFDEState looks at the active one. Null comes back
// if the context or its input is missing.
TavoFiberDataExchangeContext *ktedGetFDEContextByDocContext(TavoDocContext *context)
{
    TavoFiberDataExchangeInput *input = context ? context->tavoFDEInput() : nullptr;
    return input ? input->tavoFDEContext() : nullptr;
}
