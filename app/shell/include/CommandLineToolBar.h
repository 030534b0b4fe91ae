// The tool bar that hosts the command line's bar.
#pragma once

#include <QToolBar>

namespace PVUI {

class CommandLineWidget;

/// Hosts the command line; resizable by its edges while floating, and starts the history's
/// fading when the pointer leaves it.
class CommandLineToolBar : public QToolBar
{
    Q_OBJECT
public:
    CommandLineToolBar(CommandLineWidget *bar, QWidget *parent = nullptr);
    ~CommandLineToolBar() override;

signals:
    void geometryChanged();

private:
    CommandLineWidget *m_bar;
};

} // namespace PVUI
