// The command line's bar: the close button, the command-name button and the edit line.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;
class TavoCmdLineDataSrc;

namespace PVUI {

class CommandLineEditor;
class CommandLineHistory;
class CommandLineMenu;
class CommandLineWidgetPrivate;
class PersistentHistory;
class ServicesInterface;
class Workbench;

/// The typed-input channel of the shell, a presenter of the active document's command-line
/// data source. Its palette object, handed to the workbench's services, is how the framework
/// binds it to each newly active document.
class CommandLineWidget : public QWidget
{
    Q_OBJECT
public:
    /// The recent-command list keeps at most this many names.
    static constexpr int kMaxRecentCommands = 9;

    explicit CommandLineWidget(Workbench *workbench);
    /// Unbinds the edit line and the history and takes the palette back from the services.
    ~CommandLineWidget() override;

    CommandLineEditor *editor() const { return m_editor; }

    CommandLineHistory *history() const { return m_history; }

    CommandLineWidgetPrivate *cmdLinePalette() const { return m_palette; }

    CommandLineMenu *contextMenu() const { return m_menu; }

    QPushButton *commandNameButton() const { return m_commandButton; }

    QPushButton *closeButton() const { return m_closeButton; }

    /// The names of the recent commands, newest first.
    const QStringList &recentCommands() const { return m_recentCommands; }

    /// Binds the edit line, then the history window, to source (null: none).
    void bindCmdLineDataSrc(TavoCmdLineDataSrc *source);
    /// Shows name and ":" on the command-name button and, unless name is empty or "Command",
    /// puts it at the front of the recent list and its menu.
    void setCommandName(const QString &name);

signals:
    void closePress();

public slots:
    void slotExcuteCmd();
    void slotCopyHistory();
    void slotCopy();
    void slotPaste();
    void slotPasteToCmdLine();
    void showContextMenu(const QPoint &position);

private:
    bool fullHistoryShown() const;
    /// Types the clipboard's text into the active document.
    void pasteClipboard();

    CommandLineWidgetPrivate *m_palette = nullptr;
    CommandLineEditor *m_editor = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_commandButton = nullptr;
    CommandLineHistory *m_history = nullptr;
    CommandLineMenu *m_menu = nullptr;
    PersistentHistory *m_persistent = nullptr;
    QStringList m_recentCommands;
    QPointer<ServicesInterface> m_services;
};

} // namespace PVUI
