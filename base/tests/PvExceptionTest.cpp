/*
 * Checks the exception classes and the tracer from outside: which description, code, file, line
 * and inner pointer an exception hands back, what survives a copy, and which text reaches the
 * trace hooks. The tracer keeps its two hooks in static members, so they are shared by the whole
 * process. The hook test installs two capture functions, reads the globals they fill after each
 * trace, and puts the default hooks back at its end.
 */
#include "PvException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring g_tracedW;
std::string g_tracedA;

void captureW(const wchar_t *text)
{
    g_tracedW = text;
}

// Copies the text into the global, so the assertions do not depend on how long the tracer keeps
// its buffer.
void captureA(const char *text)
{
    g_tracedA = text;
}

} // namespace

TEST(PvException, BaseAndMessageExceptions)
{
    PvException plain;
    EXPECT_STREQ(plain.description(), L"PvException");
    EXPECT_EQ(plain.code(), 0);
    EXPECT_STREQ(plain.file(), L"");
    EXPECT_EQ(plain.innerException(), nullptr);

    wchar_t message[] = L"disk full";
    PvExceptionWithMsg outer(L"writer.cpp", 12, message, &plain);
    message[0] = L'X'; // the exception holds its own copy
    EXPECT_STREQ(outer.description(), L"disk full");
    EXPECT_STREQ(outer.file(), L"writer.cpp");
    EXPECT_EQ(outer.line(), 12);
    EXPECT_EQ(outer.innerException(), &plain);

    try {
        // Caught by base reference, so nothing is sliced off and the message must come out through
        // the base interface.
        throw PvExceptionWithMsg(L"f", 1, L"thrown");
    } catch (const PvException &e) {
        EXPECT_STREQ(e.description(), L"thrown");
    }
    PvExceptionWithMsg copy = outer;
    // Null file and message read back as empty strings. Assigning over the copy must leave the
    // text of outer alone.
    copy = PvExceptionWithMsg(nullptr, 0, nullptr);
    EXPECT_STREQ(copy.description(), L"");
    EXPECT_STREQ(outer.description(), L"disk full");
}

TEST(PvErrorStatus, Description)
{
    struct Case
    {
        const char *name;
        PvErrorStatus error;
        const wchar_t *expected;
    };

    const std::wstring longMessage(5000, L'm');
    // Without a message the label stays, with nothing after it. In the third row the text and
    // number are taken as file and line, so "f.cpp" must not show up as the message.
    const Case cases[] = {
            {"message", PvErrorStatus(Tavo::eInvalidInput, L"abc", L"f.cpp", 7),
             L"error type: 3\tmessage:abc"},
            {"no message", PvErrorStatus(Tavo::eInvalidInput), L"error type: 3\tmessage:"},
            {"file only", PvErrorStatus(Tavo::eFilerError, L"f.cpp", 9),
             L"error type: 53\tmessage:"},
            {"null message", PvErrorStatus(Tavo::eOk, nullptr, nullptr, 0),
             L"error type: 0\tmessage:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.error.description(), c.expected);
        EXPECT_EQ(c.error.code(), 0);
    }
    // A message longer than any fixed buffer.
    PvErrorStatus big(Tavo::eInvalidInput, longMessage.c_str(), nullptr, 0);
    EXPECT_EQ(std::wstring(big.description()), L"error type: 3\tmessage:" + longMessage);
    const wchar_t *first = big.description();
    EXPECT_EQ(big.description(), first); // cached

    PvErrorStatus none(Tavo::eNotApplicable);
    EXPECT_STREQ(none.file(), L"");
    EXPECT_EQ(none.line(), 0);
    EXPECT_EQ(none.errorType(), Tavo::eNotApplicable);
}

TEST(PvErrorStatus, CopyDropsInnerAndOwnsItsDescription)
{
    PvException inner;
    auto *source = new PvErrorStatus(Tavo::eFilerError, L"short read", L"reader.cpp", 40);
    // Assigns the base part alone, which plants an inner exception while the derived part keeps
    // its message and error type.
    static_cast<PvException &>(*source) = PvException(L"reader.cpp", 40, &inner);
    ASSERT_EQ(source->innerException(), &inner);
    // Builds the description before the copy is made, so a copy that merely shared the text would
    // be left with freed memory after the delete.
    source->description();

    PvErrorStatus copy(*source);
    delete source;
    EXPECT_EQ(copy.innerException(), nullptr);
    EXPECT_STREQ(copy.description(), L"error type: 53\tmessage:short read");
    EXPECT_STREQ(copy.file(), L"reader.cpp");
    EXPECT_EQ(copy.line(), 40);
    EXPECT_EQ(copy.errorType(), Tavo::eFilerError);

    try {
        throw PvErrorStatus(Tavo::eFilerError, L"io.cpp", 3);
    } catch (const PvErrorStatus &e) {
        EXPECT_EQ(e.errorType(), Tavo::eFilerError);
    }
}

TEST(PvTracer, HooksReceiveFormattedText)
{
    PvTracer::setTraceFunctionW(captureW);
    PvTracer::setTraceFunctionA(captureA);
    PvTracer(L"n=%d", 5);
    EXPECT_EQ(g_tracedW, L"n=5");
    PvTracer("%s=%d%%", "pct", 50);
    EXPECT_EQ(g_tracedA, "pct=50%");
    const std::wstring longW(3000, L'w');
    PvTracer(L"%ls!", longW.c_str());
    EXPECT_EQ(g_tracedW, longW + L"!");
    const std::string longA(3000, 'a');
    PvTracer("%s!", longA.c_str());
    EXPECT_EQ(g_tracedA, longA + "!");
    // Null selects the default hook again; it does not switch tracing off.
    PvTracer::setTraceFunctionW(nullptr);
    PvTracer::setTraceFunctionA(nullptr);
    EXPECT_EQ(PvTracer::sm_pfnTraceW, &PvTracer::defaultTraceW);
    EXPECT_EQ(PvTracer::sm_pfnTraceA, &PvTracer::defaultTraceA);
}

TEST(PvTracer, DefaultHooksPrintTextUnchanged)
{
    testing::internal::CaptureStdout();
    // The default hooks take finished text, not a format, so "%d" must come out as typed.
    PvTracer::defaultTraceA("100% done %d\n");
    // Wide text is expected as UTF-8: U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
    PvTracer::defaultTraceW(L"50% \u00e9\u20ac\n");
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100% done %d\n50% \xc3\xa9\xe2\x82\xac\n");
}
