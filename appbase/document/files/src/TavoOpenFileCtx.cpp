#include "TavoOpenFileCtx.h"

#include "CKtUiPathname.h"

KtString TavoOpenFileCtx::m_strTemplateName;
KtString TavoOpenFileCtx::m_strLastDrawingDir;
KtString TavoOpenFileCtx::m_strLastDrawingName;
int TavoOpenFileCtx::m_nUntitledDocNum = 0;

TavoOpenFileCtx::TavoOpenFileCtx(CTavoDwgDoc *document, bool readOnly, bool interactive)
    : m_flags(kAlwaysSet | kNamedDrawing),
      m_pDocument(document),
      m_pTemplateName(new KtString),
      m_pPrevHandle(nullptr),
      m_pPrevPath(nullptr)
{
    if (readOnly)
        m_flags |= kReadOnly;
    if (interactive)
        m_flags |= kInteractive | kShowMessages;
}

TavoOpenFileCtx::~TavoOpenFileCtx()
{
    delete m_pTemplateName;
    delete m_pPrevPath;
}
