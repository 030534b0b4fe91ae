// The shell's document template.
#pragma once

#include <QStringList>

#include "CTavoDwgDoc.h"

namespace PVUI {

class Workbench;

/// Opens drawings into documents made by the workbench. This form opens nothing yet: it records
/// the names it is asked to open and answers no document.
class MultiDocTemplate : public CTavoDocTemplate
{
public:
    explicit MultiDocTemplate(Workbench *workbench);
    ~MultiDocTemplate() override;

    CTavoDwgDoc *OpenDocumentFile(const wchar_t *fileName, bool makeVisible) override;
    /// Opens a drawing chosen by the user; name is carried only.
    virtual CTavoDwgDoc *OpenExistDocument(const wchar_t *name);

    /// The names asked for, oldest first; an open with no name records an empty one.
    const QStringList &requestedNames() const { return m_requested; }

private:
    Workbench *m_workbench;
    QStringList m_requested;
};

} // namespace PVUI
