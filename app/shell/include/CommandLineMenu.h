// The context menu of the command line.
#pragma once

#include <QMenu>

namespace PVUI {

/// "Copy", "Copy History", "Paste", "Paste to CmdLine" and "Lines of Prompt History". "Paste" is
/// enabled just before the menu opens exactly when the clipboard holds text.
class CommandLineMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CommandLineMenu(QWidget *parent = nullptr);
    ~CommandLineMenu() override;

    QAction *copyAction() const { return m_copy; }

    QAction *copyHistoryAction() const { return m_copyHistory; }

    QAction *pasteAction() const { return m_paste; }

    QAction *pasteToCmdLineAction() const { return m_pasteToCmdLine; }

    QAction *promptLinesAction() const { return m_promptLines; }

signals:
    void textCopy();
    void copyHistory();
    void textPaste();
    void pasteToLineEdit();

private:
    void updatePaste();

    QAction *m_copy;
    QAction *m_copyHistory;
    QAction *m_paste;
    QAction *m_pasteToCmdLine;
    QAction *m_promptLines;
};

} // namespace PVUI
