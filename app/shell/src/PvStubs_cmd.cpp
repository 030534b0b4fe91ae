// Stand-in bodies of the command line: an empty bar with a history window and its tool bar.
#include "CommandLineHistory.h"
#include "CommandLineToolBar.h"
#include "CommandLineWidget.h"

namespace PVUI {

CommandLineWidget::CommandLineWidget(Workbench *) : QWidget(nullptr)
{
    setObjectName(QStringLiteral("console"));
    m_history = new CommandLineHistory(nullptr);
}

CommandLineWidget::~CommandLineWidget()
{
    delete m_history;
}

CommandLineHistory::CommandLineHistory(CommandLineEditor *, QWidget *parent)
    : QStackedWidget(parent)
{}

CommandLineHistory::~CommandLineHistory() = default;

void CommandLineHistory::adjustGeometry() {}

void CommandLineHistory::autoHide() {}

CommandLineToolBar::CommandLineToolBar(CommandLineWidget *bar, QWidget *parent)
    : QToolBar(parent), m_bar(bar)
{}

CommandLineToolBar::~CommandLineToolBar() = default;

} // namespace PVUI
