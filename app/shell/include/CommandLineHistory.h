// The history window above the command line's edit line.
#pragma once

#include <QStackedWidget>

namespace PVUI {

class CommandLineEditor;

/// Shows the lines the command machinery writes: fading lines while the edit line is folded,
/// the full history while it is unfolded.
class CommandLineHistory : public QStackedWidget
{
    Q_OBJECT
public:
    CommandLineHistory(CommandLineEditor *editor, QWidget *parent = nullptr);
    ~CommandLineHistory() override;

signals:
    void cmdStateChange(bool running);

public slots:
    void adjustGeometry();
    void autoHide();
};

} // namespace PVUI
