// The input-context reactors of a document hear each request of its requester begin and end,
// with the status the request ends with and the keyword of a keyword answer.

#include "KtApDocument.h"
#include "KtEdInputPointManager.h"
#include "PvInputHarness.h"
#include "TavoAcquireInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Writes down the first word of every notification and, for the ends, the status and keyword.
class NotifyTestReactor : public KtEdInputContextReactor
{
public:
    void beginGetPoint(const KtGePoint3d *, const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(L"beginGetPoint");
    }

    void endGetPoint(Tavo::PromptStatus status, const KtGePoint3d &,
                     const wchar_t *&keyword) override
    {
        end(L"endGetPoint", status, keyword);
    }

    void beginGetAngle(const KtGePoint3d *, const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(L"beginGetAngle");
    }

    void endGetAngle(Tavo::PromptStatus status, const double &, const wchar_t *&keyword) override
    {
        end(L"endGetAngle", status, keyword);
    }

    void beginGetDistance(const KtGePoint3d *, const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(L"beginGetDistance");
    }

    void endGetDistance(Tavo::PromptStatus status, const double &, const wchar_t *&keyword) override
    {
        end(L"endGetDistance", status, keyword);
    }

    void beginGetScaleFactor(const KtGePoint3d *, const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(L"beginGetScaleFactor");
    }

    void endGetScaleFactor(Tavo::PromptStatus status, const double &,
                           const wchar_t *&keyword) override
    {
        end(L"endGetScaleFactor", status, keyword);
    }

    void beginGetString(const wchar_t *, int) override { events.push_back(L"beginGetString"); }

    void endGetString(Tavo::PromptStatus status, const wchar_t *text) override
    {
        end(L"endGetString", status, text);
    }

    void beginGetKeyword(const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(L"beginGetKeyword");
    }

    void endGetKeyword(Tavo::PromptStatus status, const wchar_t *&keyword) override
    {
        end(L"endGetKeyword", status, keyword);
    }

    void beginGetInteger(const int *, const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(L"beginGetInteger");
    }

    void endGetInteger(Tavo::PromptStatus status, int &, const wchar_t *&keyword) override
    {
        end(L"endGetInteger", status, keyword);
    }

    void beginGetReal(const double *, const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(L"beginGetReal");
    }

    void endGetReal(Tavo::PromptStatus status, const double &, const wchar_t *&keyword) override
    {
        end(L"endGetReal", status, keyword);
    }

    std::vector<std::wstring> events;

private:
    void end(const wchar_t *name, Tavo::PromptStatus status, const wchar_t *text)
    {
        events.push_back(std::wstring(name) + L" " + std::to_wstring(int(status))
                         + (text ? L" " + std::wstring(text) : std::wstring()));
    }
};

class TavoAcquireInputNotifyTest : public PvInputHarness
{
protected:
    void SetUp() override
    {
        PvInputHarness::SetUp();
        manager = ktedInputPointManagerOf(doc->document());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->addInputContextReactor(&reactor), Tavo::eOk);
    }

    void TearDown() override
    {
        if (manager)
            (void)manager->removeInputContextReactor(&reactor);
        PvInputHarness::TearDown();
    }

    KtEdImpInputPointManager *manager = nullptr;
    NotifyTestReactor reactor;
};

} // namespace

TEST_F(TavoAcquireInputNotifyTest, EachRequestIsToldAroundItsRun)
{
    struct Case
    {
        const char *name;
        const wchar_t *keywords; // null: none
        std::function<int(TavoAcquireInput &)> request;
        const wchar_t *typed;
        int status;
        // The first notification and the last one (the request's own end).
        const wchar_t *first;
        const wchar_t *last;
    };

    const double base[3] = {0.0, 0.0, 0.0};
    wchar_t text[133] = {};
    double real = 0.0;
    double second = 0.0;
    int integer = 0;
    double point[3] = {0.0, 0.0, 0.0};

    const Case cases[] = {
            {"point", nullptr, [&](TavoAcquireInput &in) { return in.getPoint(point); }, L"1,2\r",
             Tavo::RTNORMAL, L"beginGetPoint", L"endGetPoint 5100"},
            {"point keyword", L"Undo Close",
             [&](TavoAcquireInput &in) { return in.getPoint(point); }, L"c\r", 1, L"beginGetPoint",
             L"endGetPoint -5005 Close"},
            {"distance", nullptr, [&](TavoAcquireInput &in) { return in.getDistance(base, real); },
             L"5\r", Tavo::RTNORMAL, L"beginGetDistance", L"endGetDistance 5100"},
            {"angle", nullptr, [&](TavoAcquireInput &in) { return in.getAngle(base, real); },
             L"30\r", Tavo::RTNORMAL, L"beginGetAngle", L"endGetAngle 5100"},
            {"scale factor", nullptr,
             [&](TavoAcquireInput &in) { return in.getScaleFactor(base, real, second); }, L"\x1b",
             Tavo::RTCANCELLED, L"beginGetScaleFactor", L"endGetScaleFactor -5002"},
            // A typed number answers the request as well as two points do.
            {"scale factor typed", nullptr,
             [&](TavoAcquireInput &in) { return in.getScaleFactor(base, real, second); }, L"2\r",
             Tavo::RTSCALENUMBER, L"beginGetScaleFactor", L"endGetScaleFactor 5100"},
            {"string", L"Undo", [&](TavoAcquireInput &in) { return in.getString(text, 133); },
             L"u\r", Tavo::RTNORMAL, L"beginGetString", L"endGetString 5100 u"},
            {"string cancelled", nullptr,
             [&](TavoAcquireInput &in) { return in.getString(text, 133); }, L"\x1b",
             Tavo::RTCANCELLED, L"beginGetString", L"endGetString -5002 "},
            {"keyword", L"Undo Close", [&](TavoAcquireInput &in) { return in.getKeyWord(); },
             L"u\r", 0, L"beginGetKeyword", L"endGetKeyword -5005 Undo"},
            {"integer", nullptr, [&](TavoAcquireInput &in) { return in.getInt32(integer); }, L"4\r",
             Tavo::RTNORMAL, L"beginGetInteger", L"endGetInteger 5100"},
            {"integer keyword", L"Undo Close",
             [&](TavoAcquireInput &in) { return in.getInt32(integer); }, L"u\r", 0,
             L"beginGetInteger", L"endGetInteger -5005 Undo"},
            {"integer empty", nullptr, [&](TavoAcquireInput &in) { return in.getInt32(integer); },
             L"\r", Tavo::RTNONE, L"beginGetInteger", L"endGetInteger 5000"},
            {"real", nullptr, [&](TavoAcquireInput &in) { return in.getReal(real); }, L"2.5\r",
             Tavo::RTNORMAL, L"beginGetReal", L"endGetReal 5100"},
            {"real keyword", L"Undo Close", [&](TavoAcquireInput &in) { return in.getReal(real); },
             L"cl\r", 1, L"beginGetReal", L"endGetReal -5005 Close"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        requester()->resetContext();
        if (c.keywords)
            requester()->setKeywordList(c.keywords);
        reactor.events.clear();
        text[0] = L'\0';
        int status = 0;
        ASSERT_TRUE(run([&] { status = c.request(*requester()); }, c.typed));
        EXPECT_EQ(status, c.status);
        ASSERT_FALSE(reactor.events.empty());
        EXPECT_EQ(reactor.events.front(), c.first);
        EXPECT_EQ(reactor.events.back(), c.last);
        // Every begin is answered by one end.
        int open = 0;
        for (const std::wstring &event : reactor.events)
            open += event.compare(0, 5, L"begin") == 0 ? 1 : -1;
        EXPECT_EQ(open, 0) << ::testing::PrintToString(reactor.events);
    }
}
