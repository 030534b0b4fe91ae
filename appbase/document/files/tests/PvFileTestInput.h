// A command-line requester for the file tests that answers from a script, one answer per
// request, and writes down every prompt and the settings of each request.
#pragma once

#include "TavoAcquireInput.h"
#include "TavoRtCodes.h"

#include <cwchar>
#include <deque>
#include <string>
#include <vector>

/// One scripted answer: the result code, the text of a string request, the keyword typed (its
/// global name) and the number of an integer request.
struct PvFileTestAnswer
{
    int rc = RTNORM;
    std::wstring text;
    std::wstring keyword;
    int number = 0;

    static PvFileTestAnswer enter() { return {RTNONE, L"", L"", 0}; }

    static PvFileTestAnswer cancel() { return {RTCAN, L"", L"", 0}; }

    static PvFileTestAnswer typed(const wchar_t *text) { return {RTNORM, text, L"", 0}; }

    static PvFileTestAnswer integer(int value) { return {RTNORM, L"", L"", value}; }

    // The command line answers a keyword typed at an integer request with its own code.
    static PvFileTestAnswer word(const wchar_t *name) { return {-5005, L"", name, 0}; }
};

/// The script and what the requesters saw. An exhausted script cancels.
struct PvFileTestScript
{
    std::deque<PvFileTestAnswer> answers;
    std::vector<std::wstring> prompts;
    std::vector<unsigned> flags;
    std::vector<int> sizes;
    int requests = 0;
    std::wstring lastKeyword;

    PvFileTestAnswer next()
    {
        ++requests;
        if (answers.empty())
            return PvFileTestAnswer::cancel();
        PvFileTestAnswer answer = answers.front();
        answers.pop_front();
        lastKeyword = answer.keyword;
        return answer;
    }

    static PvFileTestScript &current()
    {
        static PvFileTestScript script;
        return script;
    }
};

class PvFileTestInput : public TavoAcquireInput
{
public:
    void prompt(const wchar_t *text) override
    {
        PvFileTestScript::current().prompts.emplace_back(text ? text : L"");
    }

    int getInt32(int &value) override
    {
        const PvFileTestAnswer answer = take();
        if (answer.rc == RTNORM)
            value = answer.number;
        return answer.rc;
    }

    int getString(wchar_t *buffer, int size) override
    {
        PvFileTestScript::current().sizes.push_back(size);
        const PvFileTestAnswer answer = take();
        if (answer.rc == RTNORM || answer.rc == RTNONE) {
            const std::wstring text = answer.text.substr(0, std::size_t(size - 1));
            std::wmemcpy(buffer, text.c_str(), text.size() + 1);
        }
        return answer.rc;
    }

    int getKeywordFromInput(wchar_t *keyword, int size) override
    {
        const PvFileTestAnswer answer = take();
        // A keyword request answers a keyword with RTNORM.
        if (answer.keyword.empty())
            return answer.rc == RTNORM ? RTERROR : answer.rc;
        std::wcsncpy(keyword, answer.keyword.c_str(), std::size_t(size));
        return RTNORM;
    }

    // A keyword question answers the place of the keyword in the request's list.
    int getKeyWord() override
    {
        const PvFileTestAnswer answer = take();
        if (answer.keyword.empty())
            return answer.rc == RTNORM ? RTERROR : answer.rc;
        return getChosenIdxFromGivenKeywordList(answer.keyword.c_str(), keywordList().c_str());
    }

    int getKeywordAfterInput(wchar_t *keyword, int size) override
    {
        const std::wstring &typed = PvFileTestScript::current().lastKeyword;
        if (typed.empty())
            return RTERROR;
        std::wcsncpy(keyword, typed.c_str(), std::size_t(size));
        return RTNORM;
    }

    static TavoAcquireInput *make() { return new PvFileTestInput; }

private:
    PvFileTestAnswer take()
    {
        PvFileTestScript &script = PvFileTestScript::current();
        script.flags.push_back(ctxFlags());
        return script.next();
    }
};

/// Installs the scripted requester with an empty script for its lifetime.
class PvFileTestInputScope
{
public:
    PvFileTestInputScope() : m_former(TavoAcquireInput::setMaker(PvFileTestInput::make))
    {
        PvFileTestScript::current() = PvFileTestScript();
    }

    ~PvFileTestInputScope() { (void)TavoAcquireInput::setMaker(m_former); }

    PvFileTestInputScope(const PvFileTestInputScope &) = delete;
    PvFileTestInputScope &operator=(const PvFileTestInputScope &) = delete;

    PvFileTestScript &script() { return PvFileTestScript::current(); }

private:
    TavoAcquireInput::Maker m_former;
};
