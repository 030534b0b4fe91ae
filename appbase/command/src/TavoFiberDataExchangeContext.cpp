#include "TavoFiberDataExchangeContext.h"

TavoFiberDataExchangeContext::~TavoFiberDataExchangeContext() = default;

void TavoFiberDataExchangeContext::setEvalExpr(const wchar_t *text)
{
    m_hasEvalText = text != nullptr;
    m_evalText = text ? text : L"";
}

const wchar_t *TavoFiberDataExchangeContext::evalExpr() const
{
    return m_hasEvalText ? m_evalText.c_str() : nullptr;
}

TavoFiberDataExchangeContext *ktedGetFDEContextByDocContext(TavoDocContext *)
{
    // No document context holds an exchange input yet.
    return nullptr;
}
