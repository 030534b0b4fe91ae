// The history window's page of the full history.
#pragma once

#include <QTextEdit>

namespace PVUI {

class CommandLineHistory;

/// A read-only text box of every history line, white on a dark ground. Its mouse moves go on
/// to the history window, so that the window's top edge can be dragged over it.
class PersistentHistory : public QTextEdit
{
    Q_OBJECT
public:
    PersistentHistory(CommandLineHistory *history, QWidget *parent = nullptr);
    ~PersistentHistory() override;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CommandLineHistory *m_history;
};

} // namespace PVUI
