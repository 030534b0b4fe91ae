// Prints a long text page by page, asking between pages.
#include "PaginalPrintIO.h"

#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "FlowStates.h"
#include "GUIStates.h"
#include "IOrelSysvarManager.h"
#include "StateInterface.h"
#include "TgString.h"

namespace {

/// CMDACTIVE bits of input that no user answers: a script, a program through the fiber data
/// exchange.
constexpr int kPaginalNoQuestionBits = 0x4 | 0x20;

constexpr unsigned int kPaginalPromptId = 11263;
constexpr unsigned int kPaginalKeywordsId = 11264;

void paginalReplaceAll(std::wstring &text, const std::wstring &from, const std::wstring &to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::wstring::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

/// The lines [first, last), each followed by a line end.
OrelString paginalJoin(const std::vector<TgString> &lines, std::size_t first, std::size_t last)
{
    std::wstring joined;
    for (std::size_t i = first; i < last; ++i) {
        joined += lines[i].c_str();
        joined += L'\n';
    }
    return OrelString(joined.c_str());
}

} // namespace

PaginalPrintIO::PaginalPrintIO() = default;

PaginalPrintIO::~PaginalPrintIO() = default;

void PaginalPrintIO::setOutputText(ContainerBase<OrelString> &text)
{
    m_outputText = &text;
}

int PaginalPrintIO::prepareInterface()
{
    return RTNORMAL;
}

void PaginalPrintIO::leaveStateHandler(int &) {}

int PaginalPrintIO::acquire()
{
    ITavoBuildInCommandContext *context = getCommandContext();

    int commandActive = 0;
    if (IOrelSysvarManager *sysvars = bicmdsexSysvars(context)) {
        if (sysvars->getVar(L"CMDACTIVE", commandActive, nullptr) != RTNORMAL)
            commandActive = 0;
    }

    if (!m_outputText)
        return RTFAILED;
    const OrelString source = m_outputText->get();
    std::wstring text = source.WChar_str();
    paginalReplaceAll(text, L"\r\n", L"\n");
    paginalReplaceAll(text, L"\r", L"\n");
    // The lines print as typed (bicmdsexPrint never reads them as a format): a percent sign
    // needs no doubling.
    std::vector<TgString> lines;
    OrelString(text.c_str()).splitString(L"\n", lines, false);
    if (lines.empty())
        return RTFAILED;

    std::size_t next = 0;
    for (;;) {
        const std::size_t pageEnd = std::min(lines.size(), next + kLinesPerPage);
        bicmdsexPrint(context, paginalJoin(lines, next, pageEnd));
        next = pageEnd;
        if (next >= lines.size())
            return RTNORMAL;
        if (commandActive & kPaginalNoQuestionBits)
            break;

        GUIAcquiringKeywordState question;
        BlankExitPoint exitPoint;
        question.registerNextState(exitPoint);
        question.registerNextStateForKeyword(L"SCROLL", exitPoint);
        const OrelString prompt =
                bicmdsexText(kPaginalPromptId, L"\nScroll/<ENTER to view next screen>:");
        const OrelString keywords = bicmdsexText(kPaginalKeywordsId, L"Scroll _Scroll");
        question.setDispPrompt(prompt.WChar_str());
        question.setKeywordList(keywords.WChar_str());
        StateResult *result = question.executeState(context);
        if (!result)
            continue;
        const int code = result->getStateErrorCode();
        if (code == RTCANCEL)
            return RTCANCEL;
        if (code == RTKWORD && question.get().tgString().compareNoCase(L"SCROLL") == 0)
            break;
    }
    bicmdsexPrint(context, paginalJoin(lines, next, lines.size()));
    return RTNORMAL;
}
