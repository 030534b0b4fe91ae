// The command line's bar: the close button, the command-name button and the edit line.
#pragma once

#include <QStringList>
#include <QWidget>

namespace PVUI {

class CommandLineEditor;
class CommandLineHistory;
class Workbench;

/// The typed-input channel of the shell, a presenter of the active document's command-line
/// data source.
class CommandLineWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CommandLineWidget(Workbench *workbench);
    ~CommandLineWidget() override;

    CommandLineEditor *editor() const { return m_editor; }

    CommandLineHistory *history() const { return m_history; }

signals:
    void closePress();

private:
    CommandLineEditor *m_editor = nullptr;
    CommandLineHistory *m_history = nullptr;
};

} // namespace PVUI
