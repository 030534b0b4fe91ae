// The stand-in LISP interpreter: what it reads, what setq keeps, the calls it hands its host,
// and the texts it refuses with a message.
#include "PvLispReader.h"

#include "PvLispFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using PvLisp::Value;

// A host with the function ADD (the sum of integer arguments; fails on anything else) that
// records each call.
class AddHost : public PvLisp::Host
{
public:
    bool isFunction(const std::wstring &name) override { return name == L"ADD"; }

    bool call(const std::wstring &name, const std::vector<Value> &args, Value &result,
              std::wstring &error) override
    {
        calls.push_back(name);
        std::int32_t sum = 0;
        for (const Value &arg : args) {
            if (arg.kind != Value::kInt) {
                error = L"bad argument type";
                return false;
            }
            sum += arg.integer;
        }
        result = Value::fromInt(sum);
        return true;
    }

    std::vector<std::wstring> calls;
};

TEST(PvLispInterpreter, ReadsAtomsAndSetsSymbols)
{
    struct Case
    {
        const wchar_t *text;
        Value value;
    };

    const Case cases[] = {
            {L"42", Value::fromInt(42)},
            {L"  -7 ; trailing comment", Value::fromInt(-7)},
            {L"2.5", Value::fromReal(2.5)},
            {L"1e3", Value::fromReal(1000.0)},
            // Beyond 32 bits an integer is read as a real.
            {L"3000000000", Value::fromReal(3000000000.0)},
            {L"\"a \\\"b\\\"\\n\"", Value::fromString(L"a \"b\"\n")},
            {L"nil", Value::nil()},
            {L"T", Value::t()},
            {L"()", Value::nil()},
            {L"unbound", Value::nil()},
            {L"(setq a 5)", Value::fromInt(5)},
            {L"a", Value::fromInt(5)},
            {L"A", Value::fromInt(5)},
            {L"(setq b a c \"x\")", Value::fromString(L"x")},
            {L"b", Value::fromInt(5)},
            {L"1+", Value::nil()},
    };
    PvLisp::Interpreter interpreter;
    AddHost host;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
        Value value;
        std::wstring error;
        ASSERT_TRUE(interpreter.evaluate(c.text, &host, value, error));
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(interpreter.symbolValue(L"c"), Value::fromString(L"x"));
    EXPECT_TRUE(host.calls.empty());
}

TEST(PvLispInterpreter, CallsTheHostsFunctionsWithEvaluatedArguments)
{
    PvLisp::Interpreter interpreter;
    AddHost host;
    Value value;
    std::wstring error;
    ASSERT_TRUE(interpreter.evaluate(L"(setq x 2)", &host, value, error));
    ASSERT_TRUE(interpreter.evaluate(L"(add x (Add 3 4) 1)", &host, value, error));
    EXPECT_EQ(value, Value::fromInt(10));
    EXPECT_EQ(host.calls, (std::vector<std::wstring>{L"ADD", L"ADD"}));

    // A failing call is an error with the host's message, and setq keeps nothing of it.
    EXPECT_FALSE(interpreter.evaluate(L"(setq y (add \"s\"))", &host, value, error));
    EXPECT_EQ(error, L"bad argument type");
    EXPECT_EQ(interpreter.symbolValue(L"y"), Value::nil());
    // Without a host no function exists.
    EXPECT_FALSE(interpreter.evaluate(L"(add 1)", nullptr, value, error));
    EXPECT_EQ(error, L"no function definition: ADD");
}

TEST(PvLispInterpreter, RefusesWhatItDoesNotReadWithAMessage)
{
    const wchar_t *texts[] = {
            L"",           L"   ",        L"(setq a 1",   L")",      L"\"open",
            L"'(1 2)",     L"(1 2)",      L"((add) 1)",   L"(setq)", L"(setq a)",
            L"(setq 1 2)", L"(setq t 1)", L"(unknown 1)", L"1 2",    L"(setq a 1) x",
    };
    PvLisp::Interpreter interpreter;
    AddHost host;
    for (const wchar_t *text : texts) {
        SCOPED_TRACE(testing::Message() << std::string(text, text + std::wcslen(text)));
        Value value = Value::fromInt(1);
        std::wstring error;
        EXPECT_FALSE(interpreter.evaluate(text, &host, value, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(value, Value::nil());
    }
    EXPECT_EQ(interpreter.symbolValue(L"a"), Value::nil());

    // Nesting is bounded: at the limit the text reads, one level more is refused.
    auto nested = [](int depth) {
        std::wstring text;
        for (int i = 0; i < depth; ++i)
            text += L"(add 1 ";
        return text + std::wstring(std::size_t(depth), L')');
    };
    const int depth = PvLisp::Interpreter::kMaxDepth;
    Value value;
    std::wstring error;
    ASSERT_TRUE(interpreter.evaluate(nested(depth), &host, value, error));
    EXPECT_EQ(value, Value::fromInt(depth));
    EXPECT_FALSE(interpreter.evaluate(nested(depth + 1), &host, value, error));
    EXPECT_EQ(error, L"expression nested too deeply");
}

// The fuzz harness's seeds end with a value or a message, evaluated twice.
TEST(PvLispInterpreter, FuzzSeedsEndWithAValueOrAMessage)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("lisp-reader");
    ASSERT_FALSE(seeds.empty());
    for (const PvFuzzSeed &seed : seeds)
        EXPECT_TRUE(PvLispFuzz::run(seed.bytes.data(), seed.bytes.size())) << seed.name;
}

} // namespace
