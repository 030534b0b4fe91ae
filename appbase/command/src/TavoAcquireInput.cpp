// The input requester's settings of one request.

#include "TavoAcquireInput.h"

#include "TavoRtCodes.h"

TavoAcquireInput::~TavoAcquireInput() = default;

void TavoAcquireInput::resetContext()
{
    m_ctxFlags = 0;
    m_keywords.clear();
}

void TavoAcquireInput::onCtxFlagChange(unsigned) {}

void TavoAcquireInput::setKeywordList(const wchar_t *keywords)
{
    m_keywords = keywords ? keywords : L"";
}

void TavoAcquireInput::prompt(const wchar_t *) {}

int TavoAcquireInput::getKeywordFromInput(wchar_t *, int)
{
    return RTERROR;
}

int TavoAcquireInput::getString(wchar_t *, int)
{
    return RTERROR;
}

int TavoAcquireInput::getColor(KtCmColor &, unsigned short)
{
    return RTERROR;
}

bool TavoAcquireInput::wasNullInput() const
{
    return false;
}

bool TavoAcquireInput::wasCanceled() const
{
    return false;
}
