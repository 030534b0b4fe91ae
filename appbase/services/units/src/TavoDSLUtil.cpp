// DIESEL evaluator: the scanner of plain text and expressions, and the functions of its table.

#include "TavoDSLUtil.h"

#include "KtEdFlatFunctions.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoFlatUtil.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

#include "TgCNumericScope.h"

namespace TavoDSLUtil {

namespace {

// Stands in the output where an expression failed. The rest of the input after it is dropped,
// because dslEvaluateInto returns as soon as it has written this.
constexpr wchar_t kDslFailText[] = L"$?";
// Ends an output that reached the length limit. It is added after the length test, so a finished
// text can be longer than kMaxDSLText by this marker.
constexpr wchar_t kDslOverflowText[] = L" $(++)";
// Largest difference at which "=" still answers 1. The ordering functions compare exactly, so 1
// and 1.00000000001 are equal for "=" and also in order for "<".
constexpr double kDslEqualTolerance = 1e-10;
// A divisor of this size or smaller, of either sign, makes "/" fail instead of giving a huge
// quotient.
constexpr double kDslZeroDivisor = 1e-6;
// "substr" without a length takes this many characters.
constexpr int kDslDefaultSubstrLength = 513;

// Re-evaluations of "eval" under way.
int s_intEvDpth = 0;

// Where a plain-text stretch ended.
enum class DslScan {
    End,        // the input is used up
    Expression, // "$(" met; the cursor stands on the "("
    Overflow    // the output passed its limit and was ended
};

// The limits are compared as int, so the unsigned size is converted once here.
int dslLength(const std::wstring &text)
{
    return static_cast<int>(text.size());
}

// Copies plain text up to the next expression start outside quotes. A double quote opens or
// closes a quoted stretch and is dropped; inside one a doubled quote stands for one.
DslScan hasDSLAndIntoRsltStr(const wchar_t *&cursor, std::wstring &out)
{
    // Quote state lasts for one call only: text after an expression starts again outside quotes.
    bool quoted = false;
    for (;;) {
        const wchar_t c = *cursor;
        if (c == 0)
            return DslScan::End;
        if (c == L'"') {
            // A pair counts as a literal quote only inside a stretch. Outside, two quotes open and
            // close an empty one and leave nothing, while four in a row give one quote: open,
            // pair, close.
            if (quoted && cursor[1] == L'"') {
                out += L'"';
                cursor += 2;
            } else {
                quoted = !quoted;
                ++cursor;
                // Nothing was added to the output, so the length test below can be skipped.
                continue;
            }
        } else if (c == L'$' && !quoted && cursor[1] == L'(') {
            // Skips only the dollar sign, since dslCollectItems expects to find the bracket under
            // the cursor. A dollar sign without a bracket behind it is copied as plain text.
            ++cursor;
            return DslScan::Expression;
        } else {
            out += c;
            ++cursor;
        }
        if (dslLength(out) > kMaxDSLText) {
            out += kDslOverflowText;
            return DslScan::Overflow;
        }
    }
}

// Collects the items of the expression whose "(" the cursor stands on and leaves the cursor
// behind its ")". Nested expressions stay in their item as text. False for an input that ends
// first, a 16th item or an item longer than the limit.
bool dslCollectItems(const wchar_t *&cursor, DSLArgs &items)
{
    // From here depth counts only brackets opened inside the expression, so the ")" met at depth 0
    // is the one that closes it.
    ++cursor; // the "("
    std::wstring item;
    int depth = 0;
    bool quoted = false;
    // Closes the current item, even an empty one, so "$()" yields one empty item and later fails
    // on its empty name. The function name takes up one of the kMaxDSLItems places.
    auto addItem = [&items, &item]() {
        if (items.length() >= kMaxDSLItems)
            return false;
        items.append(KtString(item.c_str()));
        item.clear();
        return true;
    };
    for (;;) {
        const wchar_t c = *cursor;
        if (c == 0)
            return false;
        ++cursor;
        // Quotes are removed here, also those inside a nested expression, and the items are
        // scanned again when evaluated. They protect commas and brackets only in this pass:
        // "$(strlen,"a,b")" gives the items strlen and a,b.
        if (c == L'"') {
            if (quoted && *cursor == L'"') {
                item += L'"';
                ++cursor;
            } else {
                quoted = !quoted;
                continue;
            }
        } else if (quoted) {
            item += c;
        } else if (c == L'(') {
            // Deeper commas belong to the nested call: "$(+,1,$(*,2,3))" gives the three items +,
            // 1 and $(*,2,3). A bracket without a dollar sign nests in the same way.
            ++depth;
            item += c;
        } else if (c == L')') {
            if (depth == 0)
                return addItem();
            --depth;
            item += c;
        } else if (c == L',' && depth == 0) {
            if (!addItem())
                return false;
            continue;
        } else {
            item += c;
        }
        // Tested after each added character, so an item without end is refused early instead of
        // growing with the input.
        if (dslLength(item) > kMaxDSLText)
            return false;
    }
}

// Declared ahead because evaluation is recursive: an expression calls its function, the function
// evaluates its arguments through EvaluteDSLsInString, and that comes back here.
bool dslEvaluateInto(const wchar_t *input, std::wstring &out);

// One expression: its items, its evaluated name, the call. False on any error.
bool dslEvaluateExpression(const wchar_t *&cursor, KtString &result)
{
    DSLArgs items(0, 8);
    if (!dslCollectItems(cursor, items) || items.isEmpty())
        return false;
    // The name is itself evaluated, so an expression may compute which function to call.
    std::wstring name;
    if (!dslEvaluateInto(items[0].kwszPtr(), name))
        return false;
    // The arguments go to the function unevaluated. Each function decides which to evaluate, which
    // is what lets "if" leave the branch not taken alone.
    items.removeAt(0);
    return g_pDSLEvaluatorMap
           && g_pDSLEvaluatorMap->FindAndEvaluateDSL(KtString(name.c_str()), items, result);
}

// Appends to out whatever it already holds, alternating between plain text and expressions until
// the input ends. A null input counts as empty. The result of an expression is added as it is and
// not scanned again; only "eval" does that.
bool dslEvaluateInto(const wchar_t *input, std::wstring &out)
{
    if (dslLength(out) > kMaxDSLText)
        return false;
    const wchar_t *cursor = input ? input : L"";
    for (;;) {
        switch (hasDSLAndIntoRsltStr(cursor, out)) {
        case DslScan::End:
        case DslScan::Overflow:
            // Plain text that grows too long is cut and marked but still counts as success, unlike
            // the result of an expression that does not fit, further down.
            return true;
        case DslScan::Expression:
            break;
        }
        KtString result;
        if (!dslEvaluateExpression(cursor, result)) {
            // A failure inside an argument makes the enclosing function fail too, and its partial
            // text is dropped with that function's local strings. A failing nested call therefore
            // shows as one mark at the outermost expression.
            out += kDslFailText;
            return false;
        }
        const std::wstring text = result.kwszPtr();
        // The result is added whole or not at all. One that fills the output exactly to the limit
        // still fits.
        if (dslLength(out) + dslLength(text) > kMaxDSLText) {
            out += kDslOverflowText;
            return false;
        }
        out += text;
    }
}

// The argument evaluated as text.
bool dslText(const KtString &arg, KtString &text)
{
    // EvaluteDSLsInString appends, so the target must be emptied first. For that reason text must
    // not be the same object as arg.
    text.setEmpty();
    return EvaluteDSLsInString(arg, text);
}

// Results pass between functions as text with at most 8 decimal places, so nested arithmetic works
// on rounded values: 1/3 is handed on as 0.33333333, and three times that is 0.99999999.
KtString dslNumberText(double value)
{
    wchar_t buffer[kDSLNumberRoom];
    trimSuffixZeroIntoStr(value, buffer);
    return KtString(buffer);
}

// 32 characters hold every 64-bit value with its sign and terminator, so the print cannot run out
// of room.
KtString dslIntText(long long value)
{
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"%lld", value);
    return KtString(buffer);
}

// The two numbers of a comparison.
bool dslPair(const DSLArgs &args, double &a, double &b)
{
    // Exactly two arguments are required, and the second is not evaluated when the first fails.
    return args.length() == 2 && evaluate2Double(args[0], a) && evaluate2Double(args[1], b);
}

// Returns true whichever way the answer falls, so it can close a chain of && in which false means
// an error.
bool dslAnswer(bool truth, KtString &result)
{
    result = truth ? L"1" : L"0";
    return true;
}

// --- The application's side -----------------------------------------------------------------

// Variables are read by name through the function interface, with the global spellings of
// reserved names.
int dslReadVar(const wchar_t *name, resbuf &value)
{
    // An installed hook replaces the host call completely; its failure is not retried there.
    if (tavoDSLHostHooks().getVar)
        return tavoDSLHostHooks().getVar(name, value);
    return ktedGetVar(name, &value);
}

// False means there are no units to report, and the two outputs are then not to be used. This hook
// and the one for setting should be installed together, otherwise units saved from one place are
// put back in another.
bool dslGetAltUnits(short &unit, short &precision)
{
    if (tavoDSLHostHooks().getAltUnits)
        return tavoDSLHostHooks().getAltUnits(unit, precision);
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return false;
    unit = data->_altUnit;
    precision = data->_altPrecision;
    return true;
}

bool dslSetAltUnits(short unit, short precision)
{
    if (tavoDSLHostHooks().setAltUnits)
        return tavoDSLHostHooks().setAltUnits(unit, precision);
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return false;
    data->_altUnit = unit;
    data->_altPrecision = precision;
    return true;
}

// A 16-bit variable, or fallback when it cannot be read as one.
int dslShortVar(const wchar_t *name, int fallback)
{
    // Zeroed so that no stale union content is seen. The content is released only after a
    // successful read, and for every kind of value, including those that end in the fallback.
    resbuf value{};
    if (dslReadVar(name, value) != RTNORM)
        return fallback;
    int answer = fallback;
    if (value.restype == RTSHORT)
        answer = value.resval.rint;
    else if (value.restype == RTLONG)
        answer = value.resval.rlong;
    (void)ktutRelRbItemContent(value);
    return answer;
}

// Sets the document's alternate units for one formatting and puts the old ones back after it.
class DslAltUnitsScope
{
public:
    DslAltUnitsScope(short unit, short precision)
    {
        // The old units must be read before the new ones are set. If they cannot be read, the new
        // ones are still tried, but nothing is restored later.
        m_saved = dslGetAltUnits(m_unit, m_precision);
        (void)dslSetAltUnits(unit, precision);
    }

    // A copy would restore the units a second time, perhaps in the middle of another formatting.
    DslAltUnitsScope(const DslAltUnitsScope &) = delete;
    DslAltUnitsScope &operator=(const DslAltUnitsScope &) = delete;

    ~DslAltUnitsScope()
    {
        if (m_saved)
            (void)dslSetAltUnits(m_unit, m_precision);
    }

private:
    bool m_saved = false;
    short m_unit = 0;
    short m_precision = 0;
};

// Formats value with the flat formatter's real-in-units conversion; false when it fails.
bool dslFormatUnits(wchar_t *buffer, const wchar_t *format, int code, double value)
{
    // The buffer must have kDSLNumberRoom characters. A code below 0 means the format has no star
    // to take one, so value is then the only argument; code and format have to agree. On failure
    // the buffer holds an empty text.
    buffer[0] = 0;
    const int n = code < 0 ? ktdbStringFormat(buffer, kDSLNumberRoom, format, value)
                           : ktdbStringFormat(buffer, kDSLNumberRoom, format, code, value);
    if (n < 0) {
        buffer[0] = 0;
        return false;
    }
    buffer[kDSLNumberRoom - 1] = 0;
    return true;
}

// Creates the table empty while the library loads and deletes it, with its evaluators, when the
// library unloads.
struct DslMapHolder
{
    DslMapHolder() { g_pDSLEvaluatorMap = new TavoNameToDSLMap; }

    ~DslMapHolder()
    {
        delete g_pDSLEvaluatorMap;
        g_pDSLEvaluatorMap = nullptr;
    }
};

} // namespace

// Set to null before any constructor runs, filled by the holder below and null again after its
// destructor. Code that may run outside that span tests it first.
TavoNameToDSLMap *g_pDSLEvaluatorMap = nullptr;
KtDbDate g_LastZeroTime;

namespace {
const DslMapHolder s_dslMapHolder;
} // namespace

TavoDSLHostHooks &tavoDSLHostHooks()
{
    // Built on first use, so hooks can be installed from another file's static initialisation. An
    // unset hook selects the built-in path.
    static TavoDSLHostHooks hooks;
    return hooks;
}

// --- Evaluation -----------------------------------------------------------------------------

bool EvaluteDSLsInString(const KtString &input, KtString &output)
{
    // The table is filled on the first evaluation, not at load. While there is no table the flag
    // stays unset and a later call tries again.
    static bool s_initialized = false;
    if (!s_initialized && g_pDSLEvaluatorMap) {
        g_pDSLEvaluatorMap->initMap();
        s_initialized = true;
    }
    // Starts from the present content of output, so results accumulate over several calls. On
    // failure output still receives the text produced so far with its mark.
    std::wstring out = output.kwszPtr();
    const bool ok = dslEvaluateInto(input.kwszPtr(), out);
    output = out.c_str();
    return ok;
}

// Only looks for the first "$(" outside quotes. It does not test whether the expression is
// complete or its function known, so "a$(" answers true.
bool hasDSLExpression(const KtString &text)
{
    const wchar_t *cursor = text.kwszPtr();
    std::wstring scratch;
    return hasDSLAndIntoRsltStr(cursor, scratch) == DslScan::Expression;
}

bool processDollarSymbolDSLorMenuG(const KtString &input, KtString &output)
{
    std::wstring text = input.kwszPtr();
    if (text.find(L"$M=") == std::wstring::npos) {
        // Text without "$M=" is never evaluated. If it starts with "$G" or "$g" it is refused with
        // output untouched; otherwise it is appended unchanged.
        if (text.size() >= 2 && text[0] == L'$' && std::towupper(text[1]) == L'G')
            return false;
        output.append(input);
        return true;
    }
    // Searches from the start after each removal, so a marker formed by joining the remains goes
    // too: "$M$M==" becomes "$M=" and then empty.
    for (std::size_t at; (at = text.find(L"$M=")) != std::wstring::npos;)
        text.erase(at, 3);
    return EvaluteDSLsInString(KtString(text.c_str()), output);
}

// Reads a leading number and ignores what follows it, so "12abc" gives 12. Empty text or text
// without a number fails, and value is written only on success.
bool evaluate2Double(const KtString &text, double &value)
{
    KtString evaluated;
    if (!EvaluteDSLsInString(text, evaluated))
        return false;
    TgCNumericScope numeric;
    double read = 0.0;
    if (std::swscanf(evaluated.kwszPtr(), L"%lf", &read) != 1)
        return false;
    value = read;
    return true;
}

bool evaluate2Int(const KtString &text, int &value)
{
    KtString evaluated;
    if (!EvaluteDSLsInString(text, evaluated))
        return false;
    int read = 0;
    // "%i" takes the base from the prefix: "0x1F" reads as 31 and "010" as 8. Reading stops at a
    // decimal point, so "2.9" gives 2.
    if (std::swscanf(evaluated.kwszPtr(), L"%i", &read) != 1)
        return false;
    value = read;
    return true;
}

// Writes value without needless zeros: "2.50000000" becomes "2.5" and "3.00000000" becomes "3".
// The output needs room for kDSLNumberRoom characters; a null one is ignored, and a failed
// formatting leaves it empty.
void trimSuffixZeroIntoStr(double value, wchar_t *output)
{
    if (!output)
        return;
    {
        // Decimal with 8 places, whatever units the document shows.
        const DslAltUnitsScope units(2, 8);
        if (!dslFormatUnits(output, L"%.23q1", -1, value))
            return;
    }
    const int n = static_cast<int>(std::wcslen(output));
    const wchar_t *point = std::wcschr(output, L'.');
    // The test for an empty text must come first, since the search for the exponent starts at the
    // second character. A number with an exponent is left alone, or "1.5E+10" would lose the last
    // digit of its exponent.
    if (n == 0 || !point || std::wcschr(output + 1, L'E'))
        return;
    int end = n;
    const int afterPoint = static_cast<int>(point - output) + 1;
    // Stops with one digit left behind the point. If that digit is 0, the next step removes it
    // together with the point; for "3.00000000" end goes from 10 to 3 and then to 1.
    while (end > afterPoint + 1 && output[end - 1] == L'0')
        --end;
    if (end == afterPoint + 1 && output[afterPoint] == L'0')
        end = afterPoint - 1;
    output[end] = 0;
}

// Remaps the two low bits and keeps the others: 0, 1, 2, 3 become 3, 0, 2, 1. For 9, which is 8 +
// 1, the result is 8.
int convertOutputZeroFlag(int dimzin)
{
    static const int kFeetInchFlags[4] = {3, 0, 2, 1};
    return (dimzin & ~3) | kFeetInchFlags[dimzin & 3];
}

TavoDSLEditorTimer::TavoDSLEditorTimer()
{
    // The time is shared, so each new timer object overwrites the one set before.
    g_LastZeroTime.getLocalTime();
}

TavoDSLEditorTimer::~TavoDSLEditorTimer() = default;

// --- The table ------------------------------------------------------------------------------

std::size_t TavoDSLNameHash::operator()(const KtString &name) const
{
    return std::hash<std::wstring_view>()(std::wstring_view(name.kwszPtr()));
}

bool TavoDSLNameEqual::operator()(const KtString &a, const KtString &b) const
{
    return std::wcscmp(a.kwszPtr(), b.kwszPtr()) == 0;
}

TavoNameToDSLMap::TavoNameToDSLMap() : m_map(193)
{
    m_map.max_load_factor(1.0f);
}

TavoNameToDSLMap::~TavoNameToDSLMap()
{
    clear();
}

// The table owns its evaluators. They are deleted before the entries go, which also lets initMap
// run again without leaking the earlier set.
void TavoNameToDSLMap::clear()
{
    for (auto &entry : m_map)
        delete entry.second;
    m_map.clear();
}

bool TavoNameToDSLMap::FindAndEvaluateDSL(const KtString &name, const DSLArgs &args,
                                          KtString &result)
{
    if (name.isEmpty() || m_map.empty())
        return false;
    const auto found = m_map.find(name);
    if (found == m_map.end() || !found->second)
        return false;
    // The arguments are passed on as raw text. False from here covers both an unknown name and a
    // function that failed, and the caller treats them alike.
    return found->second->EvaluateDSL(args, result);
}

void TavoNameToDSLMap::initMap()
{
    clear();
    IIDSLEvaluator *const evaluators[] = {new DSLEvaluator_doubleEql,
                                          new DSLEvaluator_doubleUnEql,
                                          new DSLEvaluator_doubleLess,
                                          new DSLEvaluator_doubleGreater,
                                          new DSLEvaluator_doubleLessOrEql,
                                          new DSLEvaluator_doubleGreaterOrEql,
                                          new DSLEvaluator_doubleToString,
                                          new DSLEvaluator_Add,
                                          new DSLEvaluator_Deduct,
                                          new DSLEvaluator_Multiply,
                                          new DSLEvaluator_Divsion,
                                          new DSLEvaluator_boolIfTrue,
                                          new DSLEvaluator_doubleRoundToInt,
                                          new DSLEvaluator_bitIntersect,
                                          new DSLEvaluator_bitOR,
                                          new DSLEvaluator_bitXOR,
                                          new DSLEvaluator_getSystemVar,
                                          new DSLEvaluator_getRegVar,
                                          new DSLEvaluator_strSame,
                                          new DSLEvaluator_strCharNum,
                                          new DSLEvaluator_strMid,
                                          new DSLEvaluator_strToUppercase,
                                          new DSLEvaluator_strEvDSL};
    // The key is read once, here, so names must already be set by the constructors. They must also
    // differ: emplace ignores a second entry with the same name, and that evaluator would belong
    // to nobody. A new function needs its name constructor below and a line in the list above.
    for (IIDSLEvaluator *evaluator : evaluators)
        m_map.emplace(evaluator->getEvaName(), evaluator);
}

// --- The functions --------------------------------------------------------------------------

IIDSLEvaluator::~IIDSLEvaluator() = default;

KtString IBaseDSLEvaluator::getEvaName() const
{
    return m_name;
}

// Does not move an evaluator already in the table, which stays under the name it had when initMap
// ran.
void IBaseDSLEvaluator::setEvaName(const KtString &name)
{
    m_name = name;
}

// Default for a function without its own evaluation: it succeeds with empty text.
bool IBaseDSLEvaluator::EvaluateDSL(const DSLArgs &, KtString &result)
{
    result.setEmpty();
    return true;
}

#define TAVO_DSL_NAMED(ClassName, Name)                                                            \
    ClassName::ClassName()                                                                         \
    {                                                                                              \
        m_name = Name;                                                                             \
    }

TAVO_DSL_NAMED(DSLEvaluator_doubleEql, L"=")
TAVO_DSL_NAMED(DSLEvaluator_doubleUnEql, L"!=")
TAVO_DSL_NAMED(DSLEvaluator_doubleLess, L"<")
TAVO_DSL_NAMED(DSLEvaluator_doubleGreater, L">")
TAVO_DSL_NAMED(DSLEvaluator_doubleLessOrEql, L"<=")
TAVO_DSL_NAMED(DSLEvaluator_doubleGreaterOrEql, L">=")
TAVO_DSL_NAMED(DSLEvaluator_doubleToString, L"rtos")
TAVO_DSL_NAMED(DSLEvaluator_Add, L"+")
TAVO_DSL_NAMED(DSLEvaluator_Deduct, L"-")
TAVO_DSL_NAMED(DSLEvaluator_Multiply, L"*")
TAVO_DSL_NAMED(DSLEvaluator_Divsion, L"/")
TAVO_DSL_NAMED(DSLEvaluator_boolIfTrue, L"if")
TAVO_DSL_NAMED(DSLEvaluator_doubleRoundToInt, L"fix")
TAVO_DSL_NAMED(DSLEvaluator_bitIntersect, L"and")
TAVO_DSL_NAMED(DSLEvaluator_bitOR, L"or")
TAVO_DSL_NAMED(DSLEvaluator_bitXOR, L"xor")
TAVO_DSL_NAMED(DSLEvaluator_getSystemVar, L"getvar")
TAVO_DSL_NAMED(DSLEvaluator_getRegVar, L"getenv")
TAVO_DSL_NAMED(DSLEvaluator_strSame, L"eq")
TAVO_DSL_NAMED(DSLEvaluator_strCharNum, L"strlen")
TAVO_DSL_NAMED(DSLEvaluator_strMid, L"substr")
TAVO_DSL_NAMED(DSLEvaluator_strToUppercase, L"upper")
TAVO_DSL_NAMED(DSLEvaluator_strEvDSL, L"eval")

#undef TAVO_DSL_NAMED

bool DSLEvaluator_doubleEql::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double a = 0, b = 0;
    // The difference is absolute, not relative to the size of the numbers.
    return dslPair(args, a, b) && dslAnswer(std::fabs(a - b) <= kDslEqualTolerance, result);
}

bool DSLEvaluator_doubleUnEql::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double a = 0, b = 0;
    return dslPair(args, a, b) && dslAnswer(std::fabs(a - b) > kDslEqualTolerance, result);
}

bool DSLEvaluator_doubleLess::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double a = 0, b = 0;
    return dslPair(args, a, b) && dslAnswer(a < b, result);
}

bool DSLEvaluator_doubleGreater::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double a = 0, b = 0;
    return dslPair(args, a, b) && dslAnswer(a > b, result);
}

bool DSLEvaluator_doubleLessOrEql::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double a = 0, b = 0;
    return dslPair(args, a, b) && dslAnswer(a <= b, result);
}

bool DSLEvaluator_doubleGreaterOrEql::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double a = 0, b = 0;
    return dslPair(args, a, b) && dslAnswer(a >= b, result);
}

bool DSLEvaluator_doubleToString::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double value = 0;
    if (args.isEmpty() || !evaluate2Double(args[0], value))
        return false;
    int mode = 0;
    int precision = 0;
    if (args.length() > 1) {
        if (!evaluate2Int(args[1], mode))
            return false;
    } else {
        // The variables are read only when the argument is missing, so an explicit mode or
        // precision does not depend on the document.
        mode = dslShortVar(L"LUNITS", 2);
    }
    if (args.length() > 2) {
        if (!evaluate2Int(args[2], precision))
            return false;
    } else {
        precision = dslShortVar(L"LUPREC", 4);
    }
    // The formatter knows the five linear units; any other mode is refused rather than handed to
    // it. A precision has to be a count of places the document's alternate precision can hold
    // (the formatter itself shortens a text longer than its field).
    if (mode < -5 || mode > 5 || precision < 0 || precision > SHRT_MAX)
        return false;
    int code = 769; // both zeros suppressed
    // Only a mode of 0 or more follows DIMZIN, limited to its four low bits. DIMZIN 0 maps to 3
    // and gives 3 * 256 + 1 = 769, the same code as a negative mode; DIMZIN 8 maps to 11 and gives
    // 2817.
    if (mode >= 0)
        code = convertOutputZeroFlag(dslShortVar(L"DIMZIN", 0) & 0xF) * 256 + 1;
    wchar_t buffer[kDSLNumberRoom];
    {
        const DslAltUnitsScope units(static_cast<short>(std::abs(mode)),
                                     static_cast<short>(precision));
        if (!dslFormatUnits(buffer, L"%.24q*", code, value))
            return false;
    }
    result = buffer;
    return true;
}

bool DSLEvaluator_Add::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    // Without arguments the sum is 0. One argument that is not a number makes the whole call fail.
    double sum = 0;
    for (int i = 0; i < args.length(); ++i) {
        double value = 0;
        if (!evaluate2Double(args[i], value))
            return false;
        sum += value;
    }
    result = dslNumberText(sum);
    return true;
}

bool DSLEvaluator_Deduct::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double difference = 0;
    for (int i = 0; i < args.length(); ++i) {
        double value = 0;
        if (!evaluate2Double(args[i], value))
            return false;
        // The first argument is the starting value, so 10, 3, 2 gives 5 and a single 4 stays 4
        // instead of changing sign.
        difference = i == 0 ? value : difference - value;
    }
    result = dslNumberText(difference);
    return true;
}

bool DSLEvaluator_Multiply::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    // Starts at 1 so that the first factor is kept; without arguments the answer is therefore 1.
    double product = 1;
    for (int i = 0; i < args.length(); ++i) {
        double value = 0;
        if (!evaluate2Double(args[i], value))
            return false;
        product *= value;
    }
    result = dslNumberText(product);
    return true;
}

bool DSLEvaluator_Divsion::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double quotient = 0;
    for (int i = 0; i < args.length(); ++i) {
        double value = 0;
        if (!evaluate2Double(args[i], value))
            return false;
        // The first argument is the dividend and may be zero; only later ones are tested as
        // divisors. 100, 5, 2 gives 10.
        if (i == 0) {
            quotient = value;
            continue;
        }
        if (std::fabs(value) <= kDslZeroDivisor)
            return false;
        quotient /= value;
    }
    result = dslNumberText(quotient);
    return true;
}

bool DSLEvaluator_boolIfTrue::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    int condition = 0;
    // The condition is read as an integer, so "0.5" reads as 0 and counts as false.
    if (args.length() < 2 || !evaluate2Int(args[0], condition))
        return false;
    // Only the chosen branch is evaluated, so an error in the other does no harm. A false
    // condition without a third argument gives empty text and still succeeds.
    if (condition != 0)
        return dslText(args[1], result);
    if (args.length() > 2)
        return dslText(args[2], result);
    result.setEmpty();
    return true;
}

bool DSLEvaluator_doubleRoundToInt::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    double value = 0;
    if (args.length() != 1 || !evaluate2Double(args[0], value))
        return false;
    // Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
    const double whole = std::trunc(value);
    // An integer part "%d" cannot write is refused (it has no int value to convert to).
    if (!(whole >= static_cast<double>(INT_MIN) && whole <= static_cast<double>(INT_MAX)))
        return false;
    result = dslIntText(static_cast<int>(whole));
    return true;
}

namespace {

// Folds the arguments read as integers; the start value answers for none.
template <class Fold> bool dslFoldInts(const DSLArgs &args, int start, Fold fold, KtString &result)
{
    int accumulated = start;
    for (int i = 0; i < args.length(); ++i) {
        int value = 0;
        if (!evaluate2Int(args[i], value))
            return false;
        accumulated = fold(accumulated, value);
    }
    result = dslIntText(accumulated);
    return true;
}

} // namespace

bool DSLEvaluator_bitIntersect::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    // Answered separately because the fold would return its start value, -1.
    if (args.isEmpty()) {
        result = L"1";
        return true;
    }
    // Starts with all bits set, so the first argument passes through unchanged: 6 and 3 give 2.
    return dslFoldInts(
            args, -1, [](int a, int b) { return a & b; }, result);
}

bool DSLEvaluator_bitOR::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    return dslFoldInts(
            args, 0, [](int a, int b) { return a | b; }, result);
}

bool DSLEvaluator_bitXOR::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    // Starting from 0 leaves the first argument as it is: 6 and 3 give 5.
    return dslFoldInts(
            args, 0, [](int a, int b) { return a ^ b; }, result);
}

bool DSLEvaluator_getSystemVar::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    KtString text;
    if (args.isEmpty() || !dslText(args[0], text))
        return false;
    // Only leading blanks are skipped, and the length limit applies to what remains.
    const wchar_t *name = text.kwszPtr();
    while (*name && std::iswspace(*name))
        ++name;
    if (std::wcslen(name) > static_cast<std::size_t>(kMaxDSLVarName))
        return false;
    resbuf value{};
    if (dslReadVar(name, value) != RTNORM)
        return false;
    // Failure is kept in a flag instead of returned from the switch, so the content is released
    // for every kind of value. The result is built before that release.
    bool ok = true;
    switch (value.restype) {
    case RTREAL:
    case RTANG:
    case RB_ORIENT:
        result = dslNumberText(value.resval.rreal);
        break;
    case RTPOINT:
    case RT3DPOINT: {
        KtString joined = dslNumberText(value.resval.rpoint[0]);
        // A 2D point gives two coordinates and a 3D point three, joined by commas without blanks,
        // as in "1.5,2".
        const int count = value.restype == RTPOINT ? 2 : 3;
        for (int i = 1; i < count; ++i) {
            joined.append(L',');
            joined.append(dslNumberText(value.resval.rpoint[i]));
        }
        result = joined;
        break;
    }
    case RTSHORT:
        result = dslIntText(value.resval.rint);
        break;
    case RTLONG:
        // Written as unsigned 32 bits, so a stored -1 appears as 4294967295.
        result = dslIntText(static_cast<std::uint32_t>(value.resval.rlong));
        break;
    case RTSTR:
        result = value.resval.rstring ? value.resval.rstring : L"";
        break;
    default:
        // No text form for other kinds of value.
        ok = false;
        break;
    }
    (void)ktutRelRbItemContent(value);
    return ok;
}

bool DSLEvaluator_getRegVar::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    KtString name;
    if (args.isEmpty() || !dslText(args[0], name))
        return false;
    result.setEmpty();
    return true;
}

bool DSLEvaluator_strSame::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    KtString a, b;
    if (args.length() != 2 || !dslText(args[0], a) || !dslText(args[1], b))
        return false;
    // Compares text exactly, including case: "1" and "1.0" differ here although "=" finds them
    // equal.
    return dslAnswer(std::wcscmp(a.kwszPtr(), b.kwszPtr()) == 0, result);
}

bool DSLEvaluator_strCharNum::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    KtString text;
    if (args.isEmpty() || !dslText(args[0], text))
        return false;
    // Counts wchar_t units of the evaluated argument, not of its source text.
    result = dslIntText(static_cast<long long>(std::wcslen(text.kwszPtr())));
    return true;
}

bool DSLEvaluator_strMid::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    result.setEmpty();
    // No argument at all gives empty text, but a single one fails, because the start position is
    // required.
    if (args.isEmpty())
        return true;
    KtString text;
    int start = 0;
    int count = kDslDefaultSubstrLength;
    if (args.length() < 2 || !dslText(args[0], text) || !evaluate2Int(args[1], start))
        return false;
    if (args.length() > 2 && !evaluate2Int(args[2], count))
        return false;
    const std::wstring whole = text.kwszPtr();
    const long long length = static_cast<long long>(whole.size());
    // Positions count from 1. A start outside the text or a count below 1 gives empty text, not an
    // error, and the test also keeps substr from throwing for a start beyond the end.
    if (start < 1 || start > length || count <= 0)
        return true;
    // For "abcdef", 2, 3 this takes 3 characters from index 1, "bcd". A count reaching past the
    // end is cut to what is there.
    result = whole.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count))
                     .c_str();
    return true;
}

bool DSLEvaluator_strToUppercase::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    result.setEmpty();
    if (args.isEmpty())
        return true;
    KtString text;
    if (!dslText(args[0], text))
        return false;
    std::wstring upper = text.kwszPtr();
    // Converted one character at a time, so the length does not change.
    for (wchar_t &c : upper)
        c = static_cast<wchar_t>(ktutToUpper(c));
    result = upper.c_str();
    return true;
}

// Evaluates its argument and then the text that came out. If a variable holds "$(+,1,2)", getvar
// returns those characters and the second pass turns them into 3.
bool DSLEvaluator_strEvDSL::EvaluateDSL(const DSLArgs &args, KtString &result)
{
    if (args.length() != 1 || s_intEvDpth >= kMaxDSLEvalDepth)
        return false;
    KtString once;
    if (!dslText(args[0], once))
        return false;
    // Counts only the second pass, where text that yields a further "eval" could go on without
    // end. The count must come down on failure too, so the outcome is kept in ok and returned
    // afterwards.
    ++s_intEvDpth;
    const bool ok = dslText(once, result);
    --s_intEvDpth;
    return ok;
}

} // namespace TavoDSLUtil
