// DIESEL: string expressions "$(name,argument,...)" evaluated inside ordinary text.
#pragma once

#include "KtArray.h"
#include "KtDbDate.h"
#include "KtString.h"
#include "PvAppBaseExport.h"

#include <string>
#include <unordered_map>

struct resbuf;

namespace TavoDSLUtil {

/// Most characters an output text, an expression item or an appended result may hold.
constexpr int kMaxDSLText = 480;
/// Most items of one expression: the function name and 14 arguments.
constexpr int kMaxDSLItems = 15;
/// Longest variable name "getvar" reads.
constexpr int kMaxDSLVarName = 80;
/// Deepest re-evaluation by "eval".
constexpr int kMaxDSLEvalDepth = 15;

/// The arguments of a function, unevaluated; the function name comes first until it is taken off.
using DSLArgs = KtArray<KtString>;

/// One function of the evaluator.
class PVAPPBASE_EXPORT IIDSLEvaluator
{
public:
    // The operations keep their slots ahead of the destructor's.
    virtual KtString getEvaName() const = 0;
    virtual void setEvaName(const KtString &name) = 0;
    /// Evaluates the function over its unevaluated arguments into result; false on any failure.
    virtual bool EvaluateDSL(const DSLArgs &args, KtString &result) = 0;
    virtual ~IIDSLEvaluator();
};

/// Holds the name of a function; its EvaluateDSL empties the result and succeeds.
class PVAPPBASE_EXPORT IBaseDSLEvaluator : public IIDSLEvaluator
{
public:
    KtString getEvaName() const override;
    void setEvaName(const KtString &name) override;
    bool EvaluateDSL(const DSLArgs &args, KtString &result) override;

protected:
    KtString m_name;
};

// The functions; each constructor sets the name it is called by.
#define TAVO_DSL_EVALUATOR(ClassName)                                                              \
    class PVAPPBASE_EXPORT ClassName : public IBaseDSLEvaluator                                    \
    {                                                                                              \
    public:                                                                                        \
        ClassName();                                                                               \
        bool EvaluateDSL(const DSLArgs &args, KtString &result) override;                          \
    };

TAVO_DSL_EVALUATOR(DSLEvaluator_doubleEql)          // "="
TAVO_DSL_EVALUATOR(DSLEvaluator_doubleUnEql)        // "!="
TAVO_DSL_EVALUATOR(DSLEvaluator_doubleLess)         // "<"
TAVO_DSL_EVALUATOR(DSLEvaluator_doubleGreater)      // ">"
TAVO_DSL_EVALUATOR(DSLEvaluator_doubleLessOrEql)    // "<="
TAVO_DSL_EVALUATOR(DSLEvaluator_doubleGreaterOrEql) // ">="
TAVO_DSL_EVALUATOR(DSLEvaluator_doubleToString)     // "rtos"
TAVO_DSL_EVALUATOR(DSLEvaluator_Add)                // "+"
TAVO_DSL_EVALUATOR(DSLEvaluator_Deduct)             // "-"
TAVO_DSL_EVALUATOR(DSLEvaluator_Multiply)           // "*"
TAVO_DSL_EVALUATOR(DSLEvaluator_Divsion)            // "/"
TAVO_DSL_EVALUATOR(DSLEvaluator_boolIfTrue)         // "if"
TAVO_DSL_EVALUATOR(DSLEvaluator_doubleRoundToInt)   // "fix"
TAVO_DSL_EVALUATOR(DSLEvaluator_bitIntersect)       // "and"
TAVO_DSL_EVALUATOR(DSLEvaluator_bitOR)              // "or"
TAVO_DSL_EVALUATOR(DSLEvaluator_bitXOR)             // "xor"
TAVO_DSL_EVALUATOR(DSLEvaluator_getSystemVar)       // "getvar"
TAVO_DSL_EVALUATOR(DSLEvaluator_getRegVar)          // "getenv"
TAVO_DSL_EVALUATOR(DSLEvaluator_strSame)            // "eq"
TAVO_DSL_EVALUATOR(DSLEvaluator_strCharNum)         // "strlen"
TAVO_DSL_EVALUATOR(DSLEvaluator_strMid)             // "substr"
TAVO_DSL_EVALUATOR(DSLEvaluator_strToUppercase)     // "upper"
TAVO_DSL_EVALUATOR(DSLEvaluator_strEvDSL)           // "eval"

#undef TAVO_DSL_EVALUATOR

/// Hash of a function name over its wide text.
struct PVAPPBASE_EXPORT TavoDSLNameHash
{
    std::size_t operator()(const KtString &name) const;
};

/// Exact, case-sensitive equality of function names.
struct PVAPPBASE_EXPORT TavoDSLNameEqual
{
    bool operator()(const KtString &a, const KtString &b) const;
};

/// The function table: name to evaluator, names compared exactly. Owns its evaluators.
class PVAPPBASE_EXPORT TavoNameToDSLMap
{
public:
    using Map = std::unordered_map<KtString, IIDSLEvaluator *, TavoDSLNameHash, TavoDSLNameEqual>;

    /// Empty, with 193 buckets and a maximum load factor of 1.0.
    TavoNameToDSLMap();
    TavoNameToDSLMap(const TavoNameToDSLMap &) = delete;
    TavoNameToDSLMap &operator=(const TavoNameToDSLMap &) = delete;
    virtual ~TavoNameToDSLMap();

    /// Calls the function of that name; false when the name is empty, the map is empty, the
    /// name is unknown or the function fails.
    virtual bool FindAndEvaluateDSL(const KtString &name, const DSLArgs &args, KtString &result);
    /// Fills the map with one evaluator of every function, deleting those it held.
    virtual void initMap();

    const Map &map() const { return m_map; }

private:
    void clear();

    Map m_map;
};

/// The one function table, filled on the first evaluation.
PVAPPBASE_EXPORT extern TavoNameToDSLMap *g_pDSLEvaluatorMap;
/// The time of the latest status-line evaluation (see TavoDSLEditorTimer).
PVAPPBASE_EXPORT extern KtDbDate g_LastZeroTime;

/// Built around each evaluation of the status-line text: records the current local time into
/// g_LastZeroTime.
class PVAPPBASE_EXPORT TavoDSLEditorTimer
{
public:
    TavoDSLEditorTimer();
    ~TavoDSLEditorTimer();
};

/// Copies input to output (appended to), replacing every expression by its result. True when the
/// whole input was processed; after a failing expression "$?" ends the output and the rest of
/// the input is dropped. An output that grows past 480 characters is ended by " $(++)".
PVAPPBASE_EXPORT bool EvaluteDSLsInString(const KtString &input, KtString &output);
/// True when text holds an expression start "$(" outside double quotes.
PVAPPBASE_EXPORT bool hasDSLExpression(const KtString &text);
/// Menu text: without "$M=" an input starting with "$G" (any case) gives false and any other is
/// copied to output; with "$M=" every "$M=" is removed and the rest evaluated into output.
PVAPPBASE_EXPORT bool processDollarSymbolDSLorMenuG(const KtString &input, KtString &output);
/// Evaluates text and reads a real from the result; true on one conversion.
PVAPPBASE_EXPORT bool evaluate2Double(const KtString &text, double &value);
/// Evaluates text and reads an integer (decimal, "0x" hexadecimal, leading-0 octal); true on one
/// conversion.
PVAPPBASE_EXPORT bool evaluate2Int(const KtString &text, int &value);
/// Room trimSuffixZeroIntoStr needs in its output buffer, in characters.
constexpr int kDSLNumberRoom = 512;
/// Writes value as a decimal number of up to 8 places, its trailing zeros removed (3.5, 3), into
/// output, which holds kDSLNumberRoom characters. The document's alternate units are restored.
PVAPPBASE_EXPORT void trimSuffixZeroIntoStr(double value, wchar_t *output);
/// DIMZIN's zero bits as the formatter's zero flags: the two low bits 0, 1, 2, 3 become 3, 0, 2,
/// 1; bits 4 and 8 stay.
PVAPPBASE_EXPORT int convertOutputZeroFlag(int dimzin);

/// What the evaluator asks of the application: a variable by name and the active document's
/// alternate units. A null member answers as the system-variable table and the active document
/// do; tests put fakes here.
struct TavoDSLHostHooks
{
    /// Reads a variable into value (a string value is a C-heap text the caller frees); RTNORM
    /// or RTERROR.
    int (*getVar)(const wchar_t *name, resbuf &value) = nullptr;
    /// The active document's alternate unit and precision; false when there is no document.
    bool (*getAltUnits)(short &unit, short &precision) = nullptr;
    /// Sets them; false when there is no document.
    bool (*setAltUnits)(short unit, short precision) = nullptr;
};

/// The process-wide hooks.
PVAPPBASE_EXPORT TavoDSLHostHooks &tavoDSLHostHooks();

} // namespace TavoDSLUtil
