// The stand-in LISP interpreter: it reads one expression of numbers, strings, symbols and
// lists, sets symbols with setq and calls the functions its host defines. Anything else is an
// error with a message, never a crash.
#pragma once

#include "PvLispExport.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PvLisp {

/// One value: nil, t, an integer, a real, a string or a symbol name.
struct PVLISP_EXPORT Value
{
    enum Kind : int { kNil, kTrue, kInt, kReal, kString, kSymbol };

    Kind kind = kNil;
    std::int32_t integer = 0;
    double real = 0.0;
    /// The text of a string, or a symbol's name in upper case.
    std::wstring text;

    static Value nil() { return Value(); }

    static Value t();
    static Value fromInt(std::int32_t value);
    static Value fromReal(double value);
    static Value fromString(const std::wstring &value);

    bool operator==(const Value &other) const;
};

/// The one expression of a text, read but not evaluated: a value or a list of expressions.
struct PVLISP_EXPORT Form
{
    bool isList = false;
    Value atom;
    std::vector<Form> items;
};

/// What the interpreter asks of its host: the functions defined outside it.
class PVLISP_EXPORT Host
{
public:
    virtual ~Host();
    /// Whether name (upper case) is a function of the host.
    virtual bool isFunction(const std::wstring &name) = 0;
    /// Calls the function name with the evaluated arguments; false with a message in error when
    /// the call failed.
    virtual bool call(const std::wstring &name, const std::vector<Value> &args, Value &result,
                      std::wstring &error) = 0;
};

/// Reads the one expression of text; false with a message in error for a malformed text, a
/// nesting deeper than kMaxDepth or text after the expression.
PVLISP_EXPORT bool readForm(const std::wstring &text, Form &form, std::wstring &error);

/// The symbols of one namespace and the evaluation of expressions in it.
class PVLISP_EXPORT Interpreter
{
public:
    /// The deepest nesting of lists a text may hold.
    static constexpr int kMaxDepth = 64;

    /// Reads and evaluates text; false with a message in error when it cannot be evaluated.
    /// Symbols set before the error stay set.
    bool evaluate(const std::wstring &text, Host *host, Value &result, std::wstring &error);
    /// The value of a symbol (any case); nil when unbound.
    Value symbolValue(const std::wstring &name) const;

    /// Forgets every symbol.
    void clear() { m_symbols.clear(); }

private:
    bool eval(const Form &form, Host *host, Value &result, std::wstring &error);

    std::map<std::wstring, Value> m_symbols;
};

/// name in upper case (ASCII letters only change).
PVLISP_EXPORT std::wstring upperName(const std::wstring &name);

} // namespace PvLisp
