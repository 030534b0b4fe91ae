// Conversion of a value between two unit expressions.
#include "KtConvertUnitUtil.h"

#include "PvRealText.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

// Converts a value by reducing both unit expressions to a factor and five dimension exponents,
// then scaling by the ratio of the factors. Each expression is rewritten by pv_CVParseString and
// evaluated term by term through pv_CVCalculateValue, which looks names up in one process-wide
// linked list and follows definitions recursively. The list must be filled through
// pv_CVunitMakeLink before a conversion, and it owns its records until freeUnitList. Two static
// records carry the dimensions of the two sides, so conversions share state and must not overlap.
PV_CvFundamental::~PV_CvFundamental()
{
    if (names) {
        for (std::int32_t i = 0; i < nameCount; ++i)
            delete[] names[i];
        delete[] names;
    }
    // The next pointer is not followed, because freeUnitList walks the chain and deletes the
    // records one at a time.
    delete[] definition;
}

PV_CvFundamental *KtConvertUnitUtil::m_sBeginFundamental = nullptr;
PV_CvFundamental KtConvertUnitUtil::m_sFundamentalCompA;
PV_CvFundamental KtConvertUnitUtil::m_sFundamentalCompB;

namespace {

// Owns the unit list for the whole process and frees it at exit.
class PvCvFundamentalPtr
{
public:
    ~PvCvFundamentalPtr() { KtConvertUnitUtil::freeUnitList(); }
};

PvCvFundamentalPtr s_cvUnitListOwner;

// Definitions that refer to each other would otherwise recurse without end.
constexpr int kCvUnitMaxDepth = 32;

bool cvUnitIsSeparator(wchar_t c)
{
    // A blank is a separator in its own right: between two terms it means multiplication.
    return c == L' ' || c == L'*' || c == L'/';
}

bool cvUnitEndsToken(wchar_t c)
{
    return c == 0 || cvUnitIsSeparator(c) || c == L'^';
}

bool cvUnitSameDimension(const double a[5], const double b[5])
{
    for (int i = 0; i < 5; ++i) {
        // The exponents are doubles, so they are compared with a small tolerance.
        if (std::fabs(a[i] - b[i]) > 1e-9)
            return false;
    }
    return true;
}

// Evaluates [begin, end) left to right into value and dimension.
bool cvUnitEvaluate(const wchar_t *begin, const wchar_t *end, double &value, double dimension[5],
                    int depth)
{
    // The caller's expression has depth 0 and each definition followed adds one, so a circular
    // pair of definitions fails at depth 33.
    if (depth > kCvUnitMaxDepth)
        return false;
    while (begin < end && *begin == L' ')
        ++begin;
    while (end > begin && end[-1] == L' ')
        --end;
    const std::wstring text(begin, end); // NUL-terminated copy for the separator scan
    const wchar_t *s = text.c_str();
    double acc = 0;
    double accDim[5] = {};
    int operation = 0; // the first term is stored, not joined
    int pos = 0;
    const int length = static_cast<int>(text.size());
    for (;;) {
        const int tokenStart = pos;
        while (!cvUnitEndsToken(s[pos]))
            ++pos;
        // A term is missing, as in a blank expression or one with a leading slash.
        if (pos == tokenStart)
            return false;
        const std::wstring token(s + tokenStart, pos - tokenStart);
        double operand = 0;
        double dim[5] = {};
        // A letter starts a unit name; anything else is read as a plain number, so the 1 in 1/s
        // adds no exponents.
        if (std::iswalpha(token[0])) {
            PV_CvFundamental *record = nullptr;
            KtConvertUnitUtil::pv_CVSearchLink(record, token.c_str());
            if (!record)
                return false;
            if (record->definition) {
                const wchar_t *def = record->definition;
                if (!cvUnitEvaluate(def, def + std::wcslen(def), operand, dim, depth + 1))
                    return false;
            } else {
                operand = record->factor;
                KtConvertUnitUtil::pv_copyfund(record, &KtConvertUnitUtil::m_sFundamentalCompA);
                for (int i = 0; i < 5; ++i)
                    dim[i] = record->dimension[i];
            }
        } else {
            operand = pvStrToD(token.c_str(), nullptr);
        }
        // The power binds to this term alone, before it joins the total. A term with factor 1000
        // and an exponent of 1, raised to 2, becomes 1000000 with an exponent of 2.
        if (s[pos] == L'^') {
            ++pos;
            wchar_t *after = nullptr;
            const long power = std::wcstol(s + pos, &after, 10);
            pos = static_cast<int>(after - s);
            operand = KtConvertUnitUtil::pv_eval(operand, 1.0, KtConvertUnitUtil::kPower,
                                                 static_cast<int>(power));
            for (double &d : dim)
                d *= static_cast<double>(power);
        }
        if (operation == 0) {
            acc = operand;
            for (int i = 0; i < 5; ++i)
                accDim[i] = dim[i];
        } else {
            // Terms join from left to right without precedence, so a/b*c is (a/b)*c and the
            // exponents of c are added.
            acc = KtConvertUnitUtil::pv_eval(acc, operand, operation, 0);
            const double sign = operation == KtConvertUnitUtil::kDivide ? -1.0 : 1.0;
            for (int i = 0; i < 5; ++i)
                accDim[i] += sign * dim[i];
        }
        if (pos >= length)
            break;
        operation = KtConvertUnitUtil::pv_getactiontype(s, pos);
        if (operation == KtConvertUnitUtil::kBadOperation)
            return false;
        ++pos;
    }
    // The outputs are written only here, so a failed evaluation leaves them as they were.
    value = acc;
    for (int i = 0; i < 5; ++i)
        dimension[i] = accDim[i];
    return true;
}

} // namespace

KtConvertUnitUtil::KtConvertUnitUtil(double value, const KtString &fromUnits,
                                     const KtString &toUnits)
    : m_fromUnits(fromUnits), m_toUnits(toUnits), m_value(value)
{}

// Gives false and leaves m_result alone when the list is empty, an expression fails, the target
// factor is zero or the dimensions differ. The conversion is a pure ratio without an offset:
// factors 1000 and 1 turn the value 2 into 2000.
bool KtConvertUnitUtil::doConvertUnit()
{
    if (!m_sBeginFundamental)
        return false;
    wchar_t *from = pv_CVParseString(m_fromUnits.kwszPtr());
    wchar_t *to = pv_CVParseString(m_toUnits.kwszPtr());
    double fromFactor = 0;
    double toFactor = 0;
    bool ok = pv_CVCalculateValue(0, from, nullptr, fromFactor);
    // Both evaluations leave their dimensions in the first record, so the source side must be
    // saved before the target is evaluated.
    pv_copyfund(&m_sFundamentalCompA, &m_sFundamentalCompB);
    ok = pv_CVCalculateValue(0, to, nullptr, toFactor) && ok;
    delete[] from;
    delete[] to;
    if (!ok || toFactor == 0.0
        || !cvUnitSameDimension(m_sFundamentalCompA.dimension, m_sFundamentalCompB.dimension))
        return false;
    m_result = fromFactor / toFactor * m_value;
    return true;
}

Tavo::ErrorStatus KtConvertUnitUtil::readUntFileData()
{
    return Tavo::eOk;
}

// Moves a power modifier behind the unit it applies to; the caller must delete[] the returned
// buffer. A modifier is a record whose definition starts with a caret. If sq is defined as ^2, the
// text "sq m" holds back ^2, drops the blank and gives m^2.
wchar_t *KtConvertUnitUtil::pv_CVParseString(const wchar_t *expression)
{
    if (!expression)
        return nullptr;
    std::wstring out;
    std::wstring heldBack;
    const wchar_t *p = expression;
    while (*p) {
        const wchar_t *tokenStart = p;
        while (!cvUnitEndsToken(*p))
            ++p;
        const std::wstring token(tokenStart, p);
        const bool last = *p == 0;
        bool dropSeparator = false;
        // These tokens are copied without a lookup. An empty one arises after an exponent, when
        // the next separator follows at once.
        if (last || token.empty() || !std::iswalpha(token[0])) {
            out += token;
            if (last && !token.empty() && std::iswalpha(token[0])) {
                out += heldBack;
                heldBack.clear();
            }
        } else {
            PV_CvFundamental *record = nullptr;
            pv_CVSearchLink(record, token.c_str());
            if (record && record->definition && record->definition[0] == L'^') {
                heldBack = record->definition;
                dropSeparator = true;
            } else if (record) {
                out += token;
                out += heldBack;
                heldBack.clear();
            }
        }
        if (*p == 0)
            break;
        if (!dropSeparator) {
            out += *p;
            if (*p == L'^' && p[1] != 0)
                out += *++p;
        } else if (*p == L'^' && p[1] != 0) {
            ++p;
        }
        ++p;
    }
    wchar_t *result = new wchar_t[out.size() + 1];
    std::wmemcpy(result, out.c_str(), out.size() + 1);
    return result;
}

// Evaluates up to rest, or to the end of the text when rest is null. Multiply and divide combine
// the result with the number already in value; any other operation, such as 0, just stores it.
bool KtConvertUnitUtil::pv_CVCalculateValue(int operation, const wchar_t *expression,
                                            const wchar_t *rest, double &value)
{
    if (!expression)
        return false;
    const wchar_t *end = rest ? rest : expression + std::wcslen(expression);
    double result = 0;
    double dimension[5] = {};
    if (!cvUnitEvaluate(expression, end, result, dimension, 0))
        return false;
    for (int i = 0; i < 5; ++i)
        m_sFundamentalCompA.dimension[i] = dimension[i];
    value = (operation == kMultiply || operation == kDivide) ? pv_eval(value, result, operation, 0)
                                                             : result;
    return true;
}

// Reduces a run of separators to one operation and leaves pos on the last of them. Blanks mean
// multiplication only while no operator has been seen, so in "m / s" the answer is a division and
// pos goes from 1 to 3. No separator, or two operators, gives kBadOperation with pos unchanged.
int KtConvertUnitUtil::pv_getactiontype(const wchar_t *expression, int &pos)
{
    int operation = kBadOperation;
    int operators = 0;
    int p = pos;
    for (; cvUnitIsSeparator(expression[p]); ++p) {
        if (expression[p] == L'*') {
            operation = kMultiply;
            ++operators;
        } else if (expression[p] == L'/') {
            operation = kDivide;
            ++operators;
        } else if (operators == 0) {
            operation = kMultiply;
        }
    }
    if (p == pos || operators > 1)
        return kBadOperation;
    pos = p - 1;
    return operation;
}

double KtConvertUnitUtil::pv_eval(double base, double operand, int operation, int power)
{
    switch (operation) {
    case kMultiply:
        return base * operand;
    case kDivide:
        return base / operand;
    case kPower:
        return std::pow(base, power) / operand;
    default:
        return base;
    }
}

// Appends at the tail, so the list keeps the order of creation, which decides the winner when two
// records share a name.
bool KtConvertUnitUtil::pv_CVunitMakeLink(PV_CvFundamental *&record)
{
    record = new PV_CvFundamental;
    PV_CvFundamental **slot = &m_sBeginFundamental;
    while (*slot)
        slot = &(*slot)->next;
    *slot = record;
    return true;
}

// Returns the index of the matching name within its record. Without a match the number is the name
// count of the last record, or -1 for an empty list, so callers must test record instead.
int KtConvertUnitUtil::pv_CVSearchLink(PV_CvFundamental *&record, const wchar_t *name)
{
    record = nullptr;
    int result = -1;
    for (PV_CvFundamental *r = m_sBeginFundamental; r; r = r->next) {
        for (std::int32_t i = 0; i < r->nameCount; ++i) {
            if (r->names && strings_i_compare(r->names[i], name) == 0) {
                record = r;
                return i;
            }
        }
        result = r->nameCount;
    }
    return result;
}

// Copies only the numbers, or zeroes them for a null source. The names and definition stay out
// because the destructor frees them, and a shared pointer would be freed twice.
void KtConvertUnitUtil::pv_copyfund(const PV_CvFundamental *source, PV_CvFundamental *target)
{
    if (!target)
        return;
    for (int i = 0; i < 5; ++i)
        target->dimension[i] = source ? source->dimension[i] : 0.0;
    target->factor = source ? source->factor : 0.0;
    target->spare = source ? source->spare : 0.0;
}

// Folds only A to Z; other letters must match exactly. A null argument never compares equal, not
// even to another null.
int KtConvertUnitUtil::strings_i_compare(const wchar_t *a, const wchar_t *b)
{
    if (!a || !b)
        return -1;
    auto fold = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c; };
    for (;; ++a, ++b) {
        const wchar_t ca = fold(*a);
        const wchar_t cb = fold(*b);
        if (ca != cb)
            return static_cast<int>(ca) - static_cast<int>(cb);
        if (ca == 0)
            return 0;
    }
}

// Works in place and applies the letters in the order given: B removes leading blanks, E trailing
// ones and M those in between.
void KtConvertUnitUtil::pv_trim(wchar_t *text, const wchar_t *letters)
{
    if (!text)
        return;
    size_t n = std::wcslen(text);
    if (std::wcsspn(text, L" ") == n) {
        text[0] = 0;
        return;
    }
    for (const wchar_t *l = letters; l && *l; ++l) {
        n = std::wcslen(text);
        switch (*l) {
        case L'B':
        case L'b': {
            const size_t lead = std::wcsspn(text, L" ");
            std::wmemmove(text, text + lead, n - lead + 1);
            break;
        }
        case L'E':
        case L'e':
            while (n > 0 && text[n - 1] == L' ')
                text[--n] = 0;
            break;
        case L'M':
        case L'm': {
            const size_t first = std::wcsspn(text, L" ");
            size_t last = n;
            while (last > first && text[last - 1] == L' ')
                --last;
            size_t w = first;
            for (size_t r = first; r < last; ++r) {
                if (text[r] != L' ')
                    text[w++] = text[r];
            }
            // Pulls the trailing blanks and the terminator up to the packed text, so " a b "
            // becomes " ab ".
            std::wmemmove(text + w, text + last, n - last + 1);
            break;
        }
        default:
            break;
        }
    }
}

// The head ends up null, so a second call does nothing and a later conversion is refused.
void KtConvertUnitUtil::freeUnitList()
{
    while (m_sBeginFundamental) {
        PV_CvFundamental *next = m_sBeginFundamental->next;
        delete m_sBeginFundamental;
        m_sBeginFundamental = next;
    }
}
