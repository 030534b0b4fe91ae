// Turns a request for a drawing into a document whose database is loaded.
#pragma once

#include "PvAppBaseExport.h"

class TavoOpenFileCtx;

/// Opens or creates the drawing of one open context. Results are drawing-init modes: above 7
/// the drawing is ready. No drawing is opened yet: every request answers 0.
class PVAPPBASE_EXPORT TavoOpenFileHelper
{
public:
    explicit TavoOpenFileHelper(TavoOpenFileCtx *context) : m_pContext(context) {}

    TavoOpenFileHelper(const TavoOpenFileHelper &) = delete;
    TavoOpenFileHelper &operator=(const TavoOpenFileHelper &) = delete;

    /// Opens fileName (null: asks for one).
    int openDrawing(const wchar_t *fileName, bool atStartup, const wchar_t *furtherName);
    /// A new drawing from templateName (null: the template rules choose).
    int createDrawingByTemplate(const wchar_t *templateName, bool atStartup, bool quickNew);

    TavoOpenFileCtx *context() const { return m_pContext; }

    /// The process-wide switch: the next new drawing starts from the quick-new template.
    static void setUseQuickNewTemplate(bool use) { s_bUseQuickNewTemplate = use; }

    static bool useQuickNewTemplate() { return s_bUseQuickNewTemplate; }

private:
    TavoOpenFileCtx *m_pContext;

    static bool s_bUseQuickNewTemplate;
};
