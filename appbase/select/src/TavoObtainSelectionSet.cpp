#include "TavoObtainSelectionSet.h"

#include "TavoPromptStatus.h"
#include "TavoResBuf.h"

TavoSSGetArgument TavoSSGetArgument::raw(const void *pointer)
{
    TavoSSGetArgument argument;
    if (pointer) {
        argument.m_kind = kRaw;
        argument.m_pointer = pointer;
    }
    return argument;
}

TavoSSGetArgument TavoSSGetArgument::point(const double *point)
{
    TavoSSGetArgument argument;
    if (point) {
        argument.m_kind = kPoint;
        argument.m_pointer = point;
    }
    return argument;
}

TavoSSGetArgument TavoSSGetArgument::list(const resbuf *list)
{
    TavoSSGetArgument argument;
    if (list) {
        argument.m_kind = kList;
        argument.m_pointer = list;
    }
    return argument;
}

TavoSSGetArgument TavoSSGetArgument::prompts(const std::wstring &addPrompt,
                                             const std::wstring &removePrompt)
{
    TavoSSGetArgument argument;
    argument.m_kind = kPromptPair;
    argument.m_first = addPrompt;
    argument.m_second = removePrompt;
    return argument;
}

TavoSSGetArgument TavoSSGetArgument::text(const std::wstring &text)
{
    TavoSSGetArgument argument;
    argument.m_kind = kText;
    argument.m_first = text;
    return argument;
}

const double *TavoSSGetArgument::asPoint() const
{
    return m_kind == kPoint || m_kind == kRaw ? static_cast<const double *>(m_pointer) : nullptr;
}

const resbuf *TavoSSGetArgument::asList() const
{
    return m_kind == kList || m_kind == kRaw ? static_cast<const resbuf *>(m_pointer) : nullptr;
}

bool TavoSSGetArgument::asPromptPair(std::wstring &, std::wstring &) const
{
    return false;
}

bool TavoSSGetArgument::asText(std::wstring &) const
{
    return false;
}

TavoObtainSelectionSet::TavoObtainSelectionSet() = default;

TavoObtainSelectionSet::TavoObtainSelectionSet(const TavoSSGetArgument &firstArgument,
                                               const TavoSSGetArgument &secondArgument,
                                               const wchar_t *mode, const resbuf *filter)
    : m_firstArgument(firstArgument),
      m_secondArgument(secondArgument),
      m_mode(mode),
      m_filter(filter)
{}

TavoObtainSelectionSet::~TavoObtainSelectionSet() = default;

int TavoObtainSelectionSet::addInitRejectFlag(int flags)
{
    const int previous = m_excludeFlags;
    if (flags != 0) {
        m_initExcludeFlags |= flags;
        m_excludeFlags |= flags;
    }
    return previous;
}

int TavoObtainSelectionSet::resetInitRejectFlag()
{
    const int previous = m_initExcludeFlags;
    m_initExcludeFlags = 0;
    return previous;
}

int TavoObtainSelectionSet::doObtainSelectionSet()
{
    return Tavo::RTFAILED;
}

int TavoObtainSelectionSet::doSingleSelectionSet(const wchar_t *, long long[2], double[3])
{
    return Tavo::RTFAILED;
}

void TavoObtainSelectionSet::initData() {}

int TavoObtainSelectionSet::getSelModeByStrParams()
{
    return Tavo::RTFAILED;
}

int TavoObtainSelectionSet::processCurSelectMode(int &length)
{
    length = 0;
    return Tavo::RTREFUSED;
}

int TavoObtainSelectionSet::processGlobalOption(const KtString &)
{
    return Tavo::RTREFUSED;
}

int TavoObtainSelectionSet::processColonGlobalOption(const KtString &)
{
    return Tavo::RTREFUSED;
}

int TavoObtainSelectionSet::processAddKeywordGlobalOption(const KtString &)
{
    return Tavo::RTNORMAL;
}

int TavoObtainSelectionSet::processRemoveKeywordGlobalOption(const KtString &)
{
    return Tavo::RTNORMAL;
}

int TavoObtainSelectionSet::processPresetKeywordGlobalOption(const KtString &)
{
    return Tavo::RTFAILED;
}

int TavoObtainSelectionSet::postObtainSelectionSet()
{
    return Tavo::RTNORMAL;
}

void TavoObtainSelectionSet::acquireForbidFlag() {}

int TavoObtainSelectionSet::processRbFilter()
{
    return Tavo::RTNORMAL;
}

void TavoObtainSelectionSet::deleteSSOptionChars(std::wstring &, const std::wstring &) {}

void TavoObtainSelectionSet::initSSGetOptionMarks() {}
