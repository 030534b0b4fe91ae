// LISP functions of the function interface: definitions, arguments and return values of the
// function being called, calls into LISP, symbols and queued expressions, all through the
// external LISP command manager.
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoExternalLispCmdManager.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoLispEngine.h"
#include "TavoLispExprInteraction.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <cstdint>

namespace {

TavoExternalLispCmdBaseManager *lispManager()
{
    return ktedExtenalLispCmdManager();
}

// Stores one element as the return value with the element's own type or with type.
int lispStoreReturn(const resbuf &element, short type = -1)
{
    return TavoExternalLispCmdBaseManager::syncRetValue(&element, type);
}

// An element of type with the 16-bit value -1, the form of the values that carry none.
int lispStoreMarker(int type)
{
    resbuf element{};
    element.restype = static_cast<short>(type);
    element.resval.rint = -1;
    return lispStoreReturn(element);
}

// Switches the active document's user break off for the scope and puts it back as it was.
class LispUserBreakOff
{
public:
    LispUserBreakOff() : m_saved(!ktedIsUsrbrkDisabled()) { ktedDisableUsrbrk(); }

    ~LispUserBreakOff() { ktedEnableUsrbrk(m_saved); }

    LispUserBreakOff(const LispUserBreakOff &) = delete;
    LispUserBreakOff &operator=(const LispUserBreakOff &) = delete;

private:
    bool m_saved;
};

} // namespace

// ---- Definitions --------------------------------------------------------------------------

int ktedDefunImpl(const wchar_t *name, int code)
{
    return ktedDefunExImpl(name, name, code);
}

int ktedDefun(const wchar_t *name, int code)
{
    return ktedDefunImpl(name, code);
}

int ktedDefunExImpl(const wchar_t *globalName, const wchar_t *localName, int code)
{
    TavoExternalLispCmdBaseManager *manager = lispManager();
    return manager ? manager->defineFunction(code, globalName, localName) : int(RTERROR);
}

int ktedDefunEx(const wchar_t *globalName, const wchar_t *localName, int code)
{
    return ktedDefunExImpl(globalName, localName, code);
}

int ktedUndefImpl(const wchar_t *name, int code)
{
    TavoExternalLispCmdBaseManager *manager = lispManager();
    return manager ? manager->undefineFunction(name, code) : int(RTERROR);
}

int ktedUndef(const wchar_t *name, int code)
{
    return ktedUndefImpl(name, code);
}

int ktedRegFuncImpl(int (*function)(), int code)
{
    TavoExternalLispCmdBaseManager *manager = lispManager();
    return manager ? manager->registerFunctionHandle(function, code) : int(RTERROR);
}

int ktedRegFunc(int (*function)(), int code)
{
    return ktedRegFuncImpl(function, code);
}

int ktedGetFunCodeImpl()
{
    return TavoExternalLispCmdBaseManager::getFuncCode();
}

int ktedGetFunCode()
{
    return ktedGetFunCodeImpl();
}

resbuf *ktedGetArgsImpl()
{
    return TavoExternalLispCmdBaseManager::getArgs();
}

resbuf *ktedGetArgs()
{
    return ktedGetArgsImpl();
}

// ---- Return values --------------------------------------------------------------------------

int ktedRetIntImpl(int value)
{
    resbuf element{};
    element.restype = RB_SHORT;
    element.resval.rint = static_cast<short>(static_cast<std::uint16_t>(value));
    return lispStoreReturn(element);
}

int ktedRetInt(int value)
{
    return ktedRetIntImpl(value);
}

int ktedRetRealImpl(double value)
{
    resbuf element{};
    element.restype = RB_REAL;
    element.resval.rreal = value;
    return lispStoreReturn(element);
}

int ktedRetReal(double value)
{
    return ktedRetRealImpl(value);
}

int ktedRetStrImpl(const wchar_t *text)
{
    // The element only lends the caller's text; the stored copy has its own.
    resbuf element{};
    element.restype = RB_STRING;
    element.resval.rstring = const_cast<wchar_t *>(text);
    return lispStoreReturn(element);
}

int ktedRetStr(const wchar_t *text)
{
    return ktedRetStrImpl(text);
}

int ktedRetNilImpl()
{
    return lispStoreMarker(RB_NIL);
}

int ktedRetNil()
{
    return ktedRetNilImpl();
}

int ktedRetTImpl()
{
    return lispStoreMarker(RB_TRUE);
}

int ktedRetT()
{
    return ktedRetTImpl();
}

int ktedRetVoidImpl()
{
    return lispStoreMarker(RB_VOID);
}

int ktedRetVoid()
{
    return ktedRetVoidImpl();
}

int ktedRetPointImpl(const double *point)
{
    if (!point)
        return RTERROR;
    resbuf element{};
    element.restype = RB_POINT3D;
    element.resval.rpoint[0] = point[0];
    element.resval.rpoint[1] = point[1];
    element.resval.rpoint[2] = point[2];
    return lispStoreReturn(element);
}

int ktedRetPoint(const double *point)
{
    return ktedRetPointImpl(point);
}

int ktedRetNameImpl(const long long *name, int type)
{
    if (!name || (type != RB_ENAME && type != RB_PICKSET))
        return RTERROR;
    resbuf element{};
    element.restype = static_cast<short>(type);
    element.resval.rlname[0] = name[0];
    element.resval.rlname[1] = name[1];
    return lispStoreReturn(element);
}

int ktedRetName(const long long *name, int type)
{
    return ktedRetNameImpl(name, type);
}

int ktedRetListImpl(const resbuf *list)
{
    return TavoExternalLispCmdBaseManager::syncRetValue(list, RB_LIST_BEGIN);
}

int ktedRetList(const resbuf *list)
{
    return ktedRetListImpl(list);
}

int ktedRetValImpl(const resbuf *value)
{
    if (!value)
        return RTERROR;
    // The element alone: the stored copy leaves its successors out.
    resbuf element = *value;
    element.rbnext = nullptr;
    return TavoExternalLispCmdBaseManager::syncRetValue(&element, RB_CHAIN);
}

int ktedRetVal(const resbuf *value)
{
    return ktedRetValImpl(value);
}

// ---- Calls into LISP --------------------------------------------------------------------------

int ktedInvokeImpl(const resbuf *args, resbuf **result)
{
    if (result)
        *result = nullptr;
    TavoExternalLispCmdBaseManager *manager = lispManager();
    if (!manager)
        return RTERROR;
    ExtLispInvokeResult holder;
    holder.setResultMask(result ? 3 : 0);
    const int code = manager->invoke(args, holder, nullptr);
    if (result)
        *result = holder.detachResult();
    return code;
}

int ktedInvoke(const resbuf *args, resbuf **result)
{
    return ktedInvokeImpl(args, result);
}

int ktedGetSymImpl(const wchar_t *name, resbuf **value)
{
    if (value)
        *value = nullptr;
    LispUserBreakOff noBreak;
    resbuf *request = ktutBuildList(RB_STRING, TavoLispEngine::kGetSym, RB_STRING,
                                    name ? name : L"", RB_NONE);
    if (!request)
        return RTERROR;
    resbuf *found = nullptr;
    const int code = ktedInvokeImpl(request, &found);
    (void)ktutRelRb(request);
    if (!found || (found->restype == RB_NIL && !found->rbnext)) {
        (void)ktutRelRb(found);
        return code;
    }
    resbuf *begin = ktutNewRb(RB_LIST_BEGIN);
    resbuf *end = ktutNewRb(RB_LIST_END);
    if (!begin || !end || !value) {
        (void)ktutRelRb(begin);
        (void)ktutRelRb(end);
        (void)ktutRelRb(found);
        return code;
    }
    begin->rbnext = found;
    ktutLastResBuf(found)->rbnext = end;
    *value = begin;
    return code;
}

int ktedGetSym(const wchar_t *name, resbuf **value)
{
    return ktedGetSymImpl(name, value);
}

int ktedPutSymImpl(const wchar_t *, resbuf *)
{
    return RTERROR;
}

int ktedPutSym(const wchar_t *name, resbuf *value)
{
    return ktedPutSymImpl(name, value);
}

int ktedEvaluateLisp(const wchar_t *expression, resbuf *&result)
{
    result = nullptr;
    TavoFiberDataExchangeContext *exchange = GetActiveFiberDataExchangeInputContext();
    if (exchange)
        exchange->relKtEdCmdRes();
    TavoExternalLispCmdBaseManager *manager = lispManager();
    const int code = manager ? manager->invoke(expression, exchange) : int(RTERROR);
    if (exchange && exchange->resultList() && ktutRbDup(exchange->resultList(), &result) != RTNORM)
        result = nullptr;
    return code;
}

int hqs_queueexprImpl(const wchar_t *expression)
{
    if (!expression || expression[0] == L'\0')
        return RTERROR;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoLispExprInput *expressions = context ? tavoLispExprInput(context) : nullptr;
    if (!expressions)
        return RTERROR;
    return expressions->queueExpr(TavoLispExprItem(expression)) ? RTNORM : RTERROR;
}

int hqs_queueexpr(const wchar_t *expression)
{
    return hqs_queueexprImpl(expression);
}

// ---- Commands ---------------------------------------------------------------------------------

int ktedCmd(const resbuf *list)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    if (!editor || !editor->canOperateDoc())
        return RTREJ;
    return ktedCmdImpl(list);
}
