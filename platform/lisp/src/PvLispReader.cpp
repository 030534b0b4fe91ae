// The reader and evaluator of the stand-in LISP interpreter.
#include "PvLispReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <limits>

namespace PvLisp {

Value Value::t()
{
    Value value;
    value.kind = kTrue;
    return value;
}

Value Value::fromInt(std::int32_t integer)
{
    Value value;
    value.kind = kInt;
    value.integer = integer;
    return value;
}

Value Value::fromReal(double real)
{
    Value value;
    value.kind = kReal;
    value.real = real;
    return value;
}

Value Value::fromString(const std::wstring &text)
{
    Value value;
    value.kind = kString;
    value.text = text;
    return value;
}

// Kinds must match first, so the integer 5 and the real 5.0 are not equal. Nil and true carry no
// data, so for them the kind alone settles it.
bool Value::operator==(const Value &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case kInt:
        return integer == other.integer;
    case kReal:
        return real == other.real;
    case kString:
    case kSymbol:
        return text == other.text;
    default:
        return true;
    }
}

Host::~Host() = default;

// Folds ASCII a to z only, independent of the locale; other letters keep their case. The reader
// and symbolValue both go through it, which is why a and A name the same symbol.
std::wstring upperName(const std::wstring &name)
{
    std::wstring upper(name);
    for (wchar_t &c : upper) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return upper;
}

namespace {

// Characters that end an atom without a blank in between, so a(b reads as the atom a followed by a
// list.
bool isDelimiter(wchar_t c)
{
    return c == L'(' || c == L')' || c == L'"' || c == L';' || c == L'\'' || std::iswspace(c);
}

// Reads the text one expression at a time from a position that only moves forward.
class FormReader
{
public:
    // The reader keeps a reference to the text, not a copy, so the string must outlive it.
    explicit FormReader(const std::wstring &text) : m_text(text) {}

    // Accepts exactly one expression with optional blanks and comments around it. "1 2" fails on
    // the 2, after the 1 has been read.
    bool read(Form &form, std::wstring &error)
    {
        skipBlanks();
        if (atEnd()) {
            error = L"no expression";
            return false;
        }
        if (!readForm(form, 0, error))
            return false;
        skipBlanks();
        if (!atEnd()) {
            error = L"extra text after the expression";
            return false;
        }
        return true;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }

    wchar_t peek() const { return atEnd() ? L'\0' : m_text[m_at]; }

    // A comment stops in front of its newline, which the next round then skips as a blank. A null
    // character inside the text counts as a blank too.
    void skipBlanks()
    {
        while (!atEnd()) {
            const wchar_t c = m_text[m_at];
            if (c == L';') {
                while (!atEnd() && m_text[m_at] != L'\n')
                    ++m_at;
            } else if (std::iswspace(c) || c == L'\0') {
                ++m_at;
            } else {
                return;
            }
        }
    }

    // Blanks must be skipped and the end ruled out before the call, because the first character
    // alone chooses the kind of form. The depth is the number of lists already open around it.
    bool readForm(Form &form, int depth, std::wstring &error)
    {
        const wchar_t c = peek();
        if (c == L'(')
            return readList(form, depth, error);
        if (c == L')') {
            error = L"extra right paren";
            return false;
        }
        if (c == L'"')
            return readString(form, error);
        if (c == L'\'') {
            error = L"quoted expressions are not supported";
            return false;
        }
        return readAtom(form, error);
    }

    bool readList(Form &form, int depth, std::wstring &error)
    {
        // The outermost list has depth 0, so kMaxDepth lists may nest and one more is refused.
        // This bounds the recursion here and also that of eval, which walks the same tree. Atoms
        // are not counted.
        if (depth >= Interpreter::kMaxDepth) {
            error = L"expression nested too deeply";
            return false;
        }
        ++m_at; // "("
        // Set before any item is read, so "()" becomes a list without items, which eval turns into
        // nil.
        form.isList = true;
        for (;;) {
            skipBlanks();
            if (atEnd()) {
                error = L"malformed list: missing right paren";
                return false;
            }
            if (peek() == L')') {
                ++m_at;
                return true;
            }
            form.items.emplace_back();
            // The reference to the new item stays valid during the recursion, since nested reads
            // append only to that item's own list.
            if (!readForm(form.items.back(), depth + 1, error))
                return false;
        }
    }

    bool readString(Form &form, std::wstring &error)
    {
        ++m_at; // opening quote
        std::wstring text;
        while (!atEnd()) {
            wchar_t c = m_text[m_at++];
            if (c == L'"') {
                form.atom = Value::fromString(text);
                return true;
            }
            // An escaped character without a special meaning stands for itself, which is how a
            // quote or a backslash gets into a string.
            if (c == L'\\') {
                // A backslash as the last character of the text leaves the loop and is reported as
                // a missing closing quote.
                if (atEnd())
                    break;
                c = m_text[m_at++];
                if (c == L'n')
                    c = L'\n';
                else if (c == L't')
                    c = L'\t';
                else if (c == L'r')
                    c = L'\r';
                else if (c == L'e')
                    c = 27;
            }
            text.push_back(c);
        }
        error = L"malformed string: missing closing quote";
        return false;
    }

    bool readAtom(Form &form, std::wstring &error)
    {
        const std::size_t start = m_at;
        while (!atEnd() && !isDelimiter(m_text[m_at]) && m_text[m_at] != L'\0')
            ++m_at;
        const std::wstring token = m_text.substr(start, m_at - start);
        // readNumber looks at the first character without checking the length, so an empty token
        // must stop here.
        if (token.empty()) {
            error = L"unreadable character";
            ++m_at;
            return false;
        }
        // Numbers are tried first and whatever does not fit entirely is a name: "1+", "-" and "1e"
        // all become symbols.
        if (readNumber(token, form.atom))
            return true;
        const std::wstring name = upperName(token);
        // These two become constants, not symbols, so setq refuses them as targets and they cannot
        // be rebound.
        if (name == L"NIL")
            form.atom = Value::nil();
        else if (name == L"T")
            form.atom = Value::t();
        else {
            form.atom.kind = Value::kSymbol;
            form.atom.text = name;
        }
        return true;
    }

    // A whole token of digits with an optional sign, point and exponent; an integer beyond 32
    // bits becomes a real.
    static bool readNumber(const std::wstring &token, Value &value)
    {
        std::size_t i = 0;
        if (token[i] == L'+' || token[i] == L'-')
            ++i;
        // Digits on both sides of the point are counted together: ".5" and "5." are reals, while
        // "." alone is not a number.
        std::size_t digits = 0;
        while (i < token.size() && std::iswdigit(token[i])) {
            ++i;
            ++digits;
        }
        bool real = false;
        if (i < token.size() && token[i] == L'.') {
            real = true;
            ++i;
            while (i < token.size() && std::iswdigit(token[i])) {
                ++i;
                ++digits;
            }
        }
        if (digits == 0)
            return false;
        if (i < token.size() && (token[i] == L'e' || token[i] == L'E')) {
            real = true;
            ++i;
            if (i < token.size() && (token[i] == L'+' || token[i] == L'-'))
                ++i;
            std::size_t exponent = 0;
            while (i < token.size() && std::iswdigit(token[i])) {
                ++i;
                ++exponent;
            }
            if (exponent == 0)
                return false;
        }
        if (i != token.size())
            return false;
        // The conversion reports overflow only through errno and never resets it, so a stale value
        // would look like a failure.
        errno = 0;
        if (!real) {
            const long long integer = std::wcstoll(token.c_str(), nullptr, 10);
            if (errno == 0 && integer >= std::numeric_limits<std::int32_t>::min()
                && integer <= std::numeric_limits<std::int32_t>::max()) {
                value = Value::fromInt(static_cast<std::int32_t>(integer));
                return true;
            }
            errno = 0;
        }
        // Reached by reals and by integers that did not fit: 3000000000 fails the 32-bit check
        // above and becomes 3000000000.0.
        const double number = std::wcstod(token.c_str(), nullptr);
        // A value too large for a double, such as 1e999, is not taken as a number, and readAtom
        // makes it a symbol.
        if (!std::isfinite(number))
            return false;
        value = Value::fromReal(number);
        return true;
    }

    const std::wstring &m_text;
    std::size_t m_at = 0;
};

} // namespace

bool readForm(const std::wstring &text, Form &form, std::wstring &error)
{
    form = Form();
    error.clear();
    FormReader reader(text);
    return reader.read(form, error);
}

bool Interpreter::evaluate(const std::wstring &text, Host *host, Value &result, std::wstring &error)
{
    result = Value::nil();
    Form form;
    // The whole text is read before anything is evaluated, so "(setq a 1) x" fails without setting
    // a.
    if (!readForm(text, form, error))
        return false;
    return eval(form, host, result, error);
}

// An unbound name gives nil and is not added to the table. The name is folded here because callers
// may pass it in any case.
Value Interpreter::symbolValue(const std::wstring &name) const
{
    const auto found = m_symbols.find(upperName(name));
    return found == m_symbols.end() ? Value::nil() : found->second;
}

bool Interpreter::eval(const Form &form, Host *host, Value &result, std::wstring &error)
{
    if (!form.isList) {
        result = form.atom.kind == Value::kSymbol ? symbolValue(form.atom.text) : form.atom;
        return true;
    }
    if (form.items.empty()) {
        result = Value::nil();
        return true;
    }
    const Form &head = form.items.front();
    // The head is never evaluated to find a function, so "((add) 1)" is refused.
    if (head.isList || head.atom.kind != Value::kSymbol) {
        error = L"bad function";
        return false;
    }
    const std::wstring &name = head.atom.text;
    // Handled ahead of the host, so a host function of this name is never reached.
    if (name == L"SETQ") {
        // The name plus whole pairs makes an odd count of at least 3: "(setq a 5)" has 3 items,
        // "(setq a 1 b)" has 4 and is refused.
        if (form.items.size() < 3 || form.items.size() % 2 == 0) {
            error = L"too few arguments: setq";
            return false;
        }
        result = Value::nil();
        // Pairs are assigned from left to right, so a later value sees earlier assignments: "(setq
        // a 1 b a)" sets b to 1. If a later pair fails, the earlier ones stay set.
        for (std::size_t i = 1; i + 1 < form.items.size(); i += 2) {
            const Form &symbol = form.items[i];
            if (symbol.isList || symbol.atom.kind != Value::kSymbol) {
                error = L"bad argument type: symbol expected";
                return false;
            }
            // Evaluated into a separate value, so a failure leaves the symbol as it was.
            Value value;
            if (!eval(form.items[i + 1], host, value, error))
                return false;
            m_symbols[symbol.atom.text] = value;
            result = value;
        }
        return true;
    }
    // Checked before the arguments are evaluated, so a setq inside a call of an unknown function
    // has no effect.
    if (!host || !host->isFunction(name)) {
        error = L"no function definition: " + name;
        return false;
    }
    std::vector<Value> args;
    for (std::size_t i = 1; i < form.items.size(); ++i) {
        args.emplace_back();
        if (!eval(form.items[i], host, args.back(), error))
            return false;
    }
    // Nested calls share this string, so it is emptied to make sure that any text found after the
    // call comes from this call.
    error.clear();
    if (!host->call(name, args, result, error)) {
        // A host may fail without giving a reason; the general message keeps the rule that a
        // failed evaluation has a text.
        if (error.empty())
            error = L"function failed: " + name;
        return false;
    }
    return true;
}

} // namespace PvLisp
