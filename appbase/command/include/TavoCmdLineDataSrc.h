// The model behind a document's command-line window.
#pragma once

#include "KtRxEvent.h"
#include "PvAppBaseExport.h"

class TavoDocDataContext;

/// The command line of one document. It hears the editor through its own reactor, which the
/// owning data context points at itself and registers for its lifetime.
class PVAPPBASE_EXPORT TavoCmdLineDataSrc
{
public:
    /// The data source's editor reactor; it knows the data context it serves (not owned).
    class PVAPPBASE_EXPORT EditorReactor : public KtEditorReactor
    {
    public:
        TavoDocDataContext *dataContext() const { return m_dataContext; }

        void setDataContext(TavoDocDataContext *context) { m_dataContext = context; }

    private:
        TavoDocDataContext *m_dataContext = nullptr;
    };

    TavoCmdLineDataSrc() = default;
    TavoCmdLineDataSrc(const TavoCmdLineDataSrc &) = delete;
    TavoCmdLineDataSrc &operator=(const TavoCmdLineDataSrc &) = delete;

    EditorReactor *editorReactor() { return &m_reactor; }

    const EditorReactor *editorReactor() const { return &m_reactor; }

private:
    EditorReactor m_reactor;
};
