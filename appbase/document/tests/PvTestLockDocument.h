// Test support of the document-lock tests: execution contexts to switch between, an active
// document that answers the lock question and counts the UCS applied to it, and a drawing.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbLock.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbUCSInfo.h"
#include "KtRxModuleGlobal.h"
#include "PvTestActiveDocument.h"
#include "TavoAcquireInput.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Two execution contexts; the current one of the lock is restored at the end of the scope.
struct PvTestLockContexts
{
    PvTestLockContexts() : saved(KtDbLockImp::curContext()) { KtDbLockImp::setCurContext(&a); }

    ~PvTestLockContexts() { KtDbLockImp::setCurContext(saved); }

    PvTestLockContexts(const PvTestLockContexts &) = delete;
    PvTestLockContexts &operator=(const PvTestLockContexts &) = delete;

    void enterA() { KtDbLockImp::setCurContext(&a); }

    void enterB() { KtDbLockImp::setCurContext(&b); }

    int a = 0;
    int b = 0;
    void *saved;
};

/// Writes down what is printed.
class PvTestLockInteraction : public TavoUserInteraction
{
public:
    void displayText(const wchar_t *text, int) override { printed += text; }

    void print(const wchar_t *text) override { printed += text; }

    using TavoUserInteraction::prompt;

    /// Prompts are written down apart from what is printed.
    void prompt(const wchar_t *text) override
    {
        if (text)
            prompted += text;
    }

    std::wstring printed;
    std::wstring prompted;
};

/// Answers each keyword request with the next scripted answer (RTERROR when none is left);
/// onAsk runs before the answer is given.
class PvTestLockInput : public TavoAcquireInput
{
public:
    struct Answer
    {
        int rc;
        const wchar_t *keyword;
    };

    void onCtxFlagChange(unsigned oldFlags) override { flagChanges.push_back(oldFlags); }

    void prompt(const wchar_t *text) override { prompts += text; }

    int getKeywordFromInput(wchar_t *keyword, int size) override
    {
        ++asked;
        keywordsAsked = keywordList();
        flagsAsked = ctxFlags();
        if (onAsk)
            onAsk();
        if (answers.empty())
            return RTERROR;
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        if (answer.rc == RTNORM)
            std::wcsncpy(keyword, answer.keyword, std::size_t(size));
        return answer.rc;
    }

    std::vector<Answer> answers;
    std::function<void()> onAsk;
    std::vector<unsigned> flagChanges;
    std::wstring prompts;
    std::wstring keywordsAsked;
    unsigned flagsAsked = 0;
    int asked = 0;
};

/// The active document of a lock test: asks through its own interaction and input, and counts
/// the UCSs applied to its graphics.
class PvTestLockActiveDocument : public PvTestActiveDocument
{
public:
    TavoUserInteraction *userInteraction() override { return &interaction; }

    TavoAcquireInput *acquireInput() override { return &input; }

    void applyUCS(const KtDbUCSInfo &ucs, bool setCurrent) override
    {
        applied.push_back(ucs);
        appliedAsCurrent.push_back(setCurrent);
    }

    PvTestLockInteraction interaction;
    PvTestLockInput input;
    std::vector<KtDbUCSInfo> applied;
    std::vector<bool> appliedAsCurrent;
};

/// A new drawing with its default contents.
inline std::unique_ptr<KtDbDatabase> pvTestLockDrawing()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    return std::unique_ptr<KtDbDatabase>(new KtDbDatabase(true, true));
}
