// The palette through which the framework reaches the command line.
#pragma once

#include <QSize>

#include "CTavoDwgDoc.h"

class CTavoMainFrame;

namespace PVUI {

class CommandLineWidget;

/// The command line as the framework sees it: binds the active document's data source to the
/// bar and shows or hides the bar's tool bar.
class CommandLineWidgetPrivate : public CTavoCmdLinePalette
{
public:
    explicit CommandLineWidgetPrivate(CommandLineWidget *bar) : m_bar(bar) {}

    ~CommandLineWidgetPrivate() override;

    void BindCmdLineDataSrc(TavoCmdLineDataSrc *source) override;
    /// Nothing to make: true.
    virtual bool Create(CTavoMainFrame *frame);
    /// An empty size.
    virtual QSize CalcFixedLayout(bool stretch, bool horizontal);
    /// The visibility of the bar's parent widget (its tool bar); false without one.
    virtual bool isVisible() const;
    /// Shows or hides the bar's parent widget.
    virtual void SetVisible(bool visible);

    CommandLineWidget *bar() const { return m_bar; }

private:
    CommandLineWidget *m_bar;
};

} // namespace PVUI
