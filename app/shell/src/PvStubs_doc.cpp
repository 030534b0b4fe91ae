// Stand-in bodies of the drawing document and the document template: the template records what
// it is asked to open and has the workbench make a document for it, which loads nothing.
#include "DrawingDoc.h"
#include "MultiDocTemplate.h"
#include "Workbench.h"

namespace PVUI {

MultiDocTemplate::MultiDocTemplate(Workbench *workbench) : m_workbench(workbench) {}

MultiDocTemplate::~MultiDocTemplate() = default;

CTavoDwgDoc *MultiDocTemplate::OpenDocumentFile(const wchar_t *fileName, bool makeVisible)
{
    (void)makeVisible;
    m_requested.append(fileName ? QString::fromWCharArray(fileName) : QString());
    // As an opening does, a document and its window first; nothing loads into it yet.
    if (m_workbench)
        m_workbench->createDrawingDoc();
    return nullptr;
}

CTavoDwgDoc *MultiDocTemplate::OpenExistDocument(const wchar_t *name)
{
    m_requested.append(name ? QString::fromWCharArray(name) : QString());
    return nullptr;
}

DrawingDoc::DrawingDoc() = default;

DrawingDoc::~DrawingDoc() = default;

} // namespace PVUI
