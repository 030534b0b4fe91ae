// The framework half of a drawing view.
#pragma once

#include "TavoErrorStatus.h"

#include "CTavoDwgDoc.h"

namespace PVUI {

class DrawingDoc;
class DrawingView;

/// The framework's view of one drawing: owns the view's graphics and its mouse command targets,
/// turns the widget's events into input records for the document and chooses the cursor.
class DrawingViewPrivate : public CTavoDwgView
{
public:
    explicit DrawingViewPrivate(DrawingView *view);
    ~DrawingViewPrivate() override;

    DrawingView *view() const { return m_view; }

    CTavoDwgDoc *GetDocument() const override;

    DrawingDoc *document() const { return m_document; }

    void setDocument(DrawingDoc *document) { m_document = document; }

    TavoGraphics *GetGraphics() const override;
    void MakeActive() override;
    void update() override;

    /// Sizes and invalidates the graphics of a loaded drawing: eNoDatabase without a database,
    /// eSecInitializationFailure without graphics or when its layout does not initialise.
    Tavo::ErrorStatus initializeView();

private:
    DrawingView *m_view;
    DrawingDoc *m_document = nullptr;
};

} // namespace PVUI
