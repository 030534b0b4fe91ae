// Reads and evaluates arbitrary text with the stand-in LISP interpreter: the bytes are the text
// (UTF-8 bytes taken one character each), evaluated twice in one namespace against a host that
// defines one function. Every evaluation must end with a value or with a message. Shared by the
// fuzz harness and the test that replays its seeds.
#pragma once

#include "PvLispReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PvLispFuzz {

// A host whose one function ID answers its first argument, or nil without one.
class EchoHost : public PvLisp::Host
{
public:
    bool isFunction(const std::wstring &name) override { return name == L"ID"; }

    bool call(const std::wstring &, const std::vector<PvLisp::Value> &args, PvLisp::Value &result,
              std::wstring &) override
    {
        result = args.empty() ? PvLisp::Value::nil() : args.front();
        return true;
    }
};

inline bool run(const uint8_t *data, size_t size)
{
    std::wstring text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<wchar_t>(data[i]));
    PvLisp::Interpreter interpreter;
    EchoHost host;
    for (int pass = 0; pass < 2; ++pass) {
        PvLisp::Value value;
        std::wstring error;
        const bool evaluated = interpreter.evaluate(text, &host, value, error);
        if (evaluated == !error.empty())
            return false;
    }
    return true;
}

} // namespace PvLispFuzz
