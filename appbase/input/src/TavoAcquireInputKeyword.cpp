// The keyword side of the input requester: the keyword list of the next request, the keyword
// request, reading back the keyword or text of the last answer, and the yes/no questions.

#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoCmdKeywordList.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoMemory.h"
#include "TavoPromptStatus.h"
#include "TavoResourceManager.h"
#include "TavoUserInteraction.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// Returned keyword texts are at most this long; the callers' buffers hold one more.
constexpr int kKeywordTextMax = 130;
constexpr int kKeywordYesNoListId = 2501;
// The answer buffer of the yes/no question through the string request.
constexpr int kKeywordYesNoAnswerSize = 133;

bool keywordIsIndex(int status)
{
    return status >= 0 && status <= Tavo::RTKWORDLAST;
}

void keywordSetInputRequested(int requested)
{
    TavoCommandGlobal::getInstance()->setInputRequested(requested);
}

// text cut at its first comma.
void keywordCutAtComma(wchar_t *text)
{
    if (wchar_t *comma = std::wcschr(text, L','))
        *comma = L'\0';
}

// Copies text into out (131 characters) when it has at most 130: true; else out is emptied.
bool keywordCopyOut(wchar_t *out, const wchar_t *text)
{
    const std::size_t length = std::wcslen(text);
    if (length > std::size_t(kKeywordTextMax)) {
        out[0] = L'\0';
        return false;
    }
    std::wmemcpy(out, text, length + 1);
    return true;
}

// The question without its trailing question marks and spaces (any white space when
// anyWhiteSpace is set).
std::wstring keywordTrimQuestion(const wchar_t *question, bool anyWhiteSpace)
{
    std::wstring text = question ? question : L"";
    while (!text.empty()
           && (text.back() == L'?' || text.back() == L' '
               || (anyWhiteSpace && std::iswspace(text.back()))))
        text.pop_back();
    return text;
}

} // namespace

void TavoAcquireInput::setKeywordList(const wchar_t *keywords)
{
    if (keywords && keywords[0] != L'\0') {
        if (!(m_ctxFlags & kKeywords))
            changeCtxFlags(m_ctxFlags | kKeywords);
        (void)m_keywordList->InitKeyWordList(keywords);
        (void)lastKwl().InitKeyWordList(keywords);
        m_keywords = keywords;
        return;
    }
    if (m_ctxFlags & kKeywords)
        changeCtxFlags(m_ctxFlags & ~unsigned(kKeywords));
    (void)m_keywordList->InitKeyWordList(nullptr);
    (void)lastKwl().InitKeyWordList(nullptr);
    m_keywords.clear();
}

const wchar_t *TavoAcquireInput::getKeywordList() const
{
    return m_keywordList->GetKeyWordList(kKwListFull);
}

TavoCmdKeywordList &TavoAcquireInput::lastKwl()
{
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    return data ? data->lastKeywordList() : m_ownLastKwl;
}

const TavoCmdKeywordList &TavoAcquireInput::lastKwl() const
{
    const TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    return data ? data->lastKeywordList() : m_ownLastKwl;
}

bool TavoAcquireInput::keywordText(wchar_t *out, int size) const
{
    const TavoUserInteraction *ui = userInteraction();
    if (!ui || !out || size < 1)
        return false;
    out[0] = L'\0';
    const bool whole = ui->getInputString(out, size);
    out[size - 1] = L'\0';
    return whole;
}

int TavoAcquireInput::getKeyWord()
{
    if (!(m_ctxFlags & kKeywords)) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    keywordSetInputRequested(1);
    TavoAppResourceScope resources;
    applyRequestedCursor();
    const unsigned entry = m_ctxFlags;
    changeCtxFlags(entry | kAnyBlankEnds);
    m_status = Tavo::PromptStatus(-1);
    preProcInteraction();
    KtEdInputPointManager *manager = inputPointManager();
    if (manager)
        static_cast<KtEdImpInputPointManager *>(manager)->notifyBeginGetKeyword(
                getLastPromptFromCmdLine(), int(inputControls(m_ctxFlags)), getKeywordList());

    wchar_t *answer = keywordBuffer();
    int status = Tavo::RTFAILED;
    for (;;) {
        answer[0] = L'\0';
        status = _getString(answer, kKeywordBufferSize);
        if (status == Tavo::RTNORMAL) {
            const int index = m_keywordList->GetKeyWordIndex(answer, this);
            if (index >= 0) {
                status = index;
                keywordSetInputRequested(0);
            } else if (index == Tavo::RTCANCELLED) {
                status = index;
            } else if (!(m_ctxFlags & kAcceptText)) {
                reportId(true, 2430u);
                continue;
            }
        } else if (keywordIsIndex(status)) {
            keywordSetInputRequested(0);
        }
        break;
    }
    postProcInteraction();
    restoreCtxFlags(entry);
    m_status = Tavo::PromptStatus(status);
    if (manager) {
        const auto translated = Tavo::PromptStatus(ktedTranslateRTState(status));
        wchar_t keyword[kKeywordBufferSize] = {};
        static_cast<KtEdImpInputPointManager *>(manager)->notifyEndGetKeyword(
                translated, endKeyword(translated, keyword));
    }
    return status;
}

int TavoAcquireInput::getKeywordFromInput(wchar_t *out)
{
    if (!out) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    const int r = getKeyWord();
    wchar_t text[TavoCmdKeywordList::kFullSize] = {};
    if (keywordIsIndex(r)) {
        m_keywordList->GetKeyWordFromIndex(text, r, keywordBuffer(), TavoCmdKeywordList::kFullSize);
    } else if (r == Tavo::RTNORMAL && (m_ctxFlags & kAcceptText)) {
        wchar_t typed[kTextBufferSize] = {};
        (void)keywordText(typed, kTextBufferSize);
        if (lastKwl().GetKeyWordIndex(typed) < 0) {
            typed[kKeywordTextMax] = L'\0';
            std::wmemcpy(text, typed, std::wcslen(typed) + 1);
        }
    }
    keywordCutAtComma(text);
    const int result = keywordCopyOut(out, text) ? r : int(Tavo::RTFAILED);
    m_status = Tavo::PromptStatus(result);
    return result;
}

int TavoAcquireInput::getKeywordFromInput(wchar_t *keyword, int size)
{
    if (!keyword || size < 1)
        return Tavo::RTFAILED;
    wchar_t text[kKeywordBufferSize] = {};
    int r = getKeywordFromInput(text);
    if (keywordIsIndex(r))
        r = Tavo::RTNORMAL;
    if (r != Tavo::RTNORMAL)
        return r;
    const std::size_t length = std::wcslen(text);
    if (length >= std::size_t(size))
        return Tavo::RTFAILED;
    std::wmemcpy(keyword, text, length + 1);
    return Tavo::RTNORMAL;
}

int TavoAcquireInput::getKeywordAfterInput(wchar_t *out)
{
    if (!out || !m_docContext)
        return Tavo::RTFAILED;
    wchar_t typed[kTextBufferSize] = {};
    if (!keywordText(typed, kTextBufferSize) || typed[0] == L'\0')
        return Tavo::RTFAILED;
    const TavoCmdKeywordList &last = lastKwl();
    const int index = last.GetKeyWordIndex(typed);
    if (index < 0)
        return Tavo::RTFAILED;
    wchar_t text[TavoCmdKeywordList::kFullSize] = {};
    last.GetKeyWordFromIndex(text, index, typed, TavoCmdKeywordList::kFullSize);
    keywordCutAtComma(text);
    return keywordCopyOut(out, text) ? int(Tavo::RTNORMAL) : int(Tavo::RTFAILED);
}

int TavoAcquireInput::getKeywordAfterInput(wchar_t *keyword, int size)
{
    if (!keyword || size < 1)
        return Tavo::RTFAILED;
    wchar_t text[kKeywordBufferSize] = {};
    if (getKeywordAfterInput(text) != Tavo::RTNORMAL)
        return Tavo::RTFAILED;
    const std::size_t length = std::wcslen(text);
    if (length >= std::size_t(size))
        return Tavo::RTFAILED;
    std::wmemcpy(keyword, text, length + 1);
    return Tavo::RTNORMAL;
}

const wchar_t *TavoAcquireInput::endKeyword(int translated, wchar_t *buffer)
{
    if (translated != Tavo::RTKWORD)
        return nullptr;
    return getKeywordAfterInput(buffer, kKeywordBufferSize) == Tavo::RTNORMAL ? buffer : nullptr;
}

int TavoAcquireInput::getFullKeywordAfterInput(wchar_t *&out)
{
    wchar_t text[kKeywordBufferSize] = {};
    const int r = getKeywordAfterInput(text);
    if (r != Tavo::RTNORMAL)
        text[0] = L'\0';
    if (ktutUpdString(text, out) != Tavo::eOk)
        return Tavo::RTFAILED;
    return r;
}

int TavoAcquireInput::getInputString(wchar_t *out)
{
    if (!out)
        return Tavo::RTFAILED;
    if (getKeywordAfterInput(out) == Tavo::RTNORMAL)
        return Tavo::RTNORMAL;
    wchar_t typed[kTextBufferSize] = {};
    (void)keywordText(typed, kTextBufferSize);
    if (typed[0] == L'\0')
        return Tavo::RTFAILED;
    typed[kKeywordTextMax] = L'\0';
    std::wmemcpy(out, typed, std::wcslen(typed) + 1);
    return Tavo::RTNORMAL;
}

int TavoAcquireInput::getFullInputString(wchar_t *&out)
{
    wchar_t text[kKeywordBufferSize] = {};
    if (getKeywordAfterInput(text) == Tavo::RTNORMAL) {
        if (ktutUpdString(text, out) != Tavo::eOk)
            return Tavo::RTFAILED;
        return Tavo::RTNORMAL;
    }
    wchar_t typed[kTextBufferSize] = {};
    (void)keywordText(typed, kTextBufferSize);
    if (typed[0] == L'\0')
        return Tavo::RTFAILED;
    ktutDelBuffer(reinterpret_cast<void *&>(out));
    if (ktutNewString(typed, out) != Tavo::eOk)
        return Tavo::RTFAILED;
    return Tavo::RTNORMAL;
}

void TavoAcquireInput::getKeywordFromIndex(int index, wchar_t *out)
{
    if (index < -1 || !out || !m_keywordList)
        return;
    m_keywordList->GetKeyWordFromIndex(out, index, kKwListLocal, TavoCmdKeywordList::kFullSize);
}

int TavoAcquireInput::getChosenIdxFromKeywordList(bool)
{
    if (!(m_ctxFlags & kKeywords) || !keywordText(m_textBuffer, kTextBufferSize))
        return -1;
    return m_keywordList->GetKeyWordIndex(m_textBuffer);
}

int TavoAcquireInput::getChosenIdxFromKeywordList(const wchar_t *keywords)
{
    if (!keywordText(m_textBuffer, kTextBufferSize))
        return -1;
    TavoCmdKeywordList list;
    if (!list.SetKeyWordList(keywords))
        return -1;
    return list.GetKeyWordIndex(m_textBuffer);
}

int TavoAcquireInput::getChosenIdxFromGivenKeywordList(const wchar_t *keyword, const wchar_t *list)
{
    return _getChosenIdxFromGivenKeywordList(keyword, list);
}

int TavoAcquireInput::_getChosenIdxFromGivenKeywordList(const wchar_t *input,
                                                        const wchar_t *keywords)
{
    // Without text there is nothing to match.
    if (!input || !keywords)
        return -1;
    TavoCmdKeywordList list;
    if (!list.SetKeyWordList(keywords))
        return -1;
    const int index = list.GetKeyWordIndex(input);
    if (index != -1 || input[0] == L'_' || input[0] == L'\0')
        return index;
    // Callers hand back the global name the read-back operations deliver: it picks its choice
    // in the global list as well.
    const std::wstring global = L"_" + std::wstring(input);
    return list.GetKeyWordIndex(global.c_str());
}

bool TavoAcquireInput::answerYesOrNo(const wchar_t *question, short defaultAnswer)
{
    TavoAppResourceScope resources;
    std::wstring text = keywordTrimQuestion(question, false);
    if (defaultAnswer == 1 || defaultAnswer == 0) {
        text += pvGetMorvaResourceString(defaultAnswer == 1 ? 2002u : 2001u).kwszPtr();
        changeCtxFlags(m_ctxFlags | kAcceptNull);
    } else if (defaultAnswer == -1) {
        text += L'?';
        changeCtxFlags(m_ctxFlags & ~unsigned(kAcceptNull));
    }
    setKeywordList(pvGetMorvaResourceString(kKeywordYesNoListId).kwszPtr());
    prompt(text.c_str());
    const int r = getKeyWord();
    int answer = 0;
    if (r == 0 || r == 1)
        answer = r;
    else if (r == Tavo::RTNONE)
        answer = defaultAnswer < 0 ? int(Tavo::RTNONE) : (defaultAnswer != 0 ? 1 : 0);
    return answer == 1;
}

bool TavoAcquireInput::answerYesOrNoWithBDI(const wchar_t *question, short defaultAnswer)
{
    if (!question || question[0] == L'\0')
        return false;
    const unsigned entry = m_ctxFlags;
    const bool hasDefault = defaultAnswer >= 0;
    if (!hasDefault) {
        prompt(question);
        changeCtxFlags(m_ctxFlags & ~unsigned(kAcceptNull));
    } else {
        TavoAppResourceScope resources;
        std::wstring text = keywordTrimQuestion(question, true);
        text += L" <";
        text += pvGetMorvaResourceString(defaultAnswer != 0 ? 2025u : 2024u).kwszPtr();
        text += L">: ";
        prompt(text.c_str());
        changeCtxFlags(m_ctxFlags | kAcceptNull);
    }
    changeCtxFlags(m_ctxFlags | kAcceptText);
    m_status = Tavo::RTNONE;

    TavoCmdKeywordList yesNo;
    (void)yesNo.SetKeyWordList(pvGetMorvaResourceString(kKeywordYesNoListId).kwszPtr());
    bool answer = false;
    for (;;) {
        changeCtxFlags(m_ctxFlags | kAnyBlankEnds | kInitialBlankEnds);
        wchar_t typed[kKeywordYesNoAnswerSize] = {};
        const int r = getString(typed, kKeywordYesNoAnswerSize);
        m_status = Tavo::PromptStatus(r);
        if (r == Tavo::RTNONE) {
            if (!hasDefault) {
                TavoAppResourceScope resources;
                reportId(true, 2026u);
                continue;
            }
            answer = defaultAnswer != 0;
            break;
        }
        if (r == Tavo::RTNORMAL || r == Tavo::RTKWORD) {
            const int index = typed[0] != L'\0' ? yesNo.GetKeyWordIndex(typed) : -1;
            if (index == 0 || index == 1) {
                answer = index == 1;
                break;
            }
            TavoAppResourceScope resources;
            reportId(true, 2026u);
            continue;
        }
        answer = false;
        break;
    }
    restoreCtxFlags(entry);
    return answer;
}

void TavoAcquireInput::reportId(bool reprompt, unsigned id)
{
    const KtString text = pvGetMorvaResourceString(id);
    if (!text.isEmpty())
        badInput(reprompt, text.kwszPtr());
}
