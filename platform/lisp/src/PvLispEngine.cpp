// The stand-in LISP engine's side of the function interface: its two functions, the namespace
// of the functions plug-in modules define, and calls of those functions through the manager.
#include "PvLispEngine.h"

#include "KtEdCommandStack.h"
#include "KtEdFlatFunctions.h"
#include "KtRxDLinkerFunctions.h"
#include "KtRxEntryPoint.h"
#include "PvLispReader.h"
#include "TavoDocContext.h"
#include "TavoExternalLispCmdManager.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoLispEngine.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <cwchar>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kEvalCode = 1;
constexpr int kGetSymCode = 2;

// The functions plug-in modules defined, by global and by local name (upper case).
class EngineHost : public PvLisp::Host
{
public:
    bool isFunction(const std::wstring &name) override { return functions.count(name) != 0; }

    bool call(const std::wstring &name, const std::vector<PvLisp::Value> &args,
              PvLisp::Value &result, std::wstring &error) override;

    void sync(KtEdCommand *command, bool define)
    {
        if (!command)
            return;
        for (const wchar_t *name : {command->globalName(), command->localName()}) {
            if (!name)
                continue;
            const std::wstring key = PvLisp::upperName(name);
            if (define)
                functions[key] = command;
            else if (functions.count(key) && functions[key] == command)
                functions.erase(key);
        }
    }

    std::map<std::wstring, KtEdCommand *> functions;
};

struct Engine
{
    PvLisp::Interpreter interpreter;
    EngineHost host;
    bool started = false;
};

Engine &engine()
{
    static Engine instance;
    return instance;
}

void engineSync(KtEdCommand *command, bool define)
{
    engine().host.sync(command, define);
}

// One item of a value; false for a value that has no item form here.
bool engineItemOf(const PvLisp::Value &value, resbuf &item)
{
    item = resbuf{};
    switch (value.kind) {
    case PvLisp::Value::kNil:
        item.restype = RB_NIL;
        item.resval.rint = -1;
        return true;
    case PvLisp::Value::kTrue:
        item.restype = RB_TRUE;
        item.resval.rint = -1;
        return true;
    case PvLisp::Value::kInt:
        if (value.integer >= std::numeric_limits<short>::min()
            && value.integer <= std::numeric_limits<short>::max()) {
            item.restype = RB_SHORT;
            item.resval.rint = static_cast<short>(value.integer);
        } else {
            item.restype = RB_LONG;
            item.resval.rlong = value.integer;
        }
        return true;
    case PvLisp::Value::kReal:
        item.restype = RB_REAL;
        item.resval.rreal = value.real;
        return true;
    case PvLisp::Value::kString:
        // The item lends the value's text; whoever keeps it copies it.
        item.restype = RB_STRING;
        item.resval.rstring = const_cast<wchar_t *>(value.text.c_str());
        return true;
    default:
        return false;
    }
}

// The value of an item; false for items without a value form here.
bool engineValueOf(const resbuf *item, PvLisp::Value &value)
{
    if (!item) {
        value = PvLisp::Value::nil();
        return true;
    }
    switch (item->restype) {
    case RB_NIL:
    case RB_VOID:
        value = PvLisp::Value::nil();
        return true;
    case RB_TRUE:
        value = PvLisp::Value::t();
        return true;
    case RB_SHORT:
        value = PvLisp::Value::fromInt(item->resval.rint);
        return true;
    case RB_LONG:
        value = PvLisp::Value::fromInt(item->resval.rlong);
        return true;
    case RB_REAL:
    case RB_ANGLE:
    case RB_ORIENT:
        value = PvLisp::Value::fromReal(item->resval.rreal);
        return true;
    case RB_STRING:
        value = PvLisp::Value::fromString(item->resval.rstring ? item->resval.rstring : L"");
        return true;
    default:
        return false;
    }
}

bool EngineHost::call(const std::wstring &name, const std::vector<PvLisp::Value> &args,
                      PvLisp::Value &result, std::wstring &error)
{
    const auto found = functions.find(name);
    TavoExternalLispCmdBaseManager *manager = ktedExtenalLispCmdManager();
    if (found == functions.end() || !manager) {
        error = L"no function definition: " + name;
        return false;
    }
    std::vector<resbuf> items(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!engineItemOf(args[i], items[i])) {
            error = L"bad argument type";
            return false;
        }
        items[i].rbnext = i + 1 < args.size() ? &items[i + 1] : nullptr;
    }
    ExtLispInvokeResult called;
    const int code =
            manager->invoke(found->second, items.empty() ? nullptr : items.data(), called, nullptr);
    if (code != RTNORM) {
        error = L"function failed: " + name;
        return false;
    }
    if (!engineValueOf(called.result(), result)) {
        error = L"unsupported result type: " + name;
        return false;
    }
    return true;
}

// Stores value as the return value of the engine's function being called.
int engineReturn(const PvLisp::Value &value)
{
    if (value.kind == PvLisp::Value::kNil)
        return ktedRetNil();
    resbuf item{};
    if (!engineItemOf(value, item))
        return RTERROR;
    return ktedRetVal(&item);
}

// The one string argument of the call in progress; null when there is none.
const wchar_t *engineTextArgument()
{
    const resbuf *args = ktedGetArgs();
    return args && args->restype == RB_STRING ? args->resval.rstring : nullptr;
}

// The printed form of a value, as the command line shows the value of a typed expression.
std::wstring enginePrinted(const PvLisp::Value &value)
{
    switch (value.kind) {
    case PvLisp::Value::kNil:
        return L"nil";
    case PvLisp::Value::kTrue:
        return L"T";
    case PvLisp::Value::kInt:
        return std::to_wstring(value.integer);
    case PvLisp::Value::kReal: {
        wchar_t text[64] = {};
        (void)std::swprintf(text, 64, L"%.6g", value.real);
        return text;
    }
    case PvLisp::Value::kString: {
        std::wstring quoted = L"\"";
        for (wchar_t c : value.text) {
            if (c == L'"' || c == L'\\')
                quoted += L'\\';
            quoted += c;
        }
        return quoted + L"\"";
    }
    default:
        return std::wstring();
    }
}

// Evaluations of "EvalLispExpr" in progress; 1 while the outermost one runs.
int g_evalDepth = 0;

// Whether the evaluation in progress is the outermost one of an expression the document's
// command loop evaluates, whose value the user is to see: the exchange runs a LISP evaluation
// and no plug-in function asked for this one from inside it.
bool engineEvalIsTyped()
{
    const TavoFiberDataExchangeContext *exchange = GetActiveFiberDataExchangeInputContext();
    return g_evalDepth == 1 && exchange
           && exchange->hasFlag(TavoFiberDataExchangeContext::kLispEvalActive);
}

int engineEvalLispExpr()
{
    const wchar_t *text = engineTextArgument();
    if (!text)
        return RTERROR;

    struct Depth
    {
        Depth() { ++g_evalDepth; }

        ~Depth() { --g_evalDepth; }

        Depth(const Depth &) = delete;
        Depth &operator=(const Depth &) = delete;
    } depth;

    PvLisp::Value value;
    std::wstring error;
    if (!engine().interpreter.evaluate(text, &engine().host, value, error)) {
        printfToUserInteraction(L"\n; error: %ls\n", error.c_str());
        return RTERROR;
    }
    // The document's loop hands a typed expression's value on to a command waiting for input,
    // or drops it; printing it is the engine's part, as for every interpreter at its prompt.
    if (engineEvalIsTyped())
        printfToUserInteraction(L"%ls\n", enginePrinted(value).c_str());
    return engineReturn(value) == RTNORM ? RTNORM : RTERROR;
}

int engineGetSym()
{
    const wchar_t *name = engineTextArgument();
    if (!name)
        return RTERROR;
    return engineReturn(engine().interpreter.symbolValue(name)) == RTNORM ? RTNORM : RTERROR;
}

KtRx::AppRetCode engineMessage(KtRx::AppMsgCode message, void *appId)
{
    if (message == KtRx::kInitAppMsg) {
        (void)ktrxRegisterAppMDIAware(appId);
        return pvLispStartEngine() ? KtRx::kRetOK : KtRx::kRetError;
    }
    if (message == KtRx::kUnloadAppMsg)
        pvLispStopEngine();
    return KtRx::kRetOK;
}

} // namespace

bool pvLispStartEngine()
{
    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    if (!stack)
        return false;
    if (engine().started)
        return true;

    struct Function
    {
        const wchar_t *name;
        int (*body)();
        int code;
    };

    const Function functions[] = {{TavoLispEngine::kEvalExpr, &engineEvalLispExpr, kEvalCode},
                                  {TavoLispEngine::kGetSym, &engineGetSym, kGetSymCode}};
    for (const Function &function : functions) {
        KtEdCommand *command = nullptr;
        if (stack->addCommand(TavoLispEngine::kGroupName, function.name, function.name,
                              kEdCmdFlagLispDefined,
                              reinterpret_cast<KtRxFunctionPtr>(function.body), nullptr,
                              function.code, nullptr, &command)
            != Tavo::eOk) {
            (void)stack->removeGroup(TavoLispEngine::kGroupName);
            return false;
        }
    }
    static const TavoRegToLispNamespace bridge{&engine(), &engineSync};
    tavoSetBridgeToLispNamespace(&bridge);
    engine().started = true;
    return true;
}

void pvLispStopEngine()
{
    if (KtEdCommandStack *stack = ktedRegisteredCommandStack())
        (void)stack->removeGroup(TavoLispEngine::kGroupName);
    tavoSetBridgeToLispNamespace(nullptr);
    engine().interpreter.clear();
    engine().host.functions.clear();
    engine().started = false;
}

KTRX_DEFINE_ENTRY_POINT(engineMessage)
