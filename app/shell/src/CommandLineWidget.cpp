// The command line's bar, its palette and its context menu.
#include "CommandLineWidget.h"

#include "TavoDocContext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTextCursor>

#include "CommandLineEditor.h"
#include "CommandLineHistory.h"
#include "CommandLineMenu.h"
#include "CommandLineWidgetPrivate.h"
#include "PersistentHistory.h"
#include "ServicesInterface.h"
#include "Workbench.h"

namespace PVUI {

// Lays out the command line bar and carries text between the command menu, the clipboard, the
// history and the editor. A recent command picked from the button's menu goes to the editor's
// processCommandStr, as does a paste while a document is there, so both are handled as input. The
// context menu emits signals that the bar's slots answer, and the bar sets the entries that depend
// on a selection before opening it. The palette object passes the framework's calls on to the bar
// and to the widget hosting it.
CommandLineWidget::CommandLineWidget(Workbench *workbench) : QWidget(nullptr)
{
    m_palette = new CommandLineWidgetPrivate(this);
    setFixedHeight(20);
    setObjectName(QStringLiteral("console"));

    m_editor = new CommandLineEditor(this);
    m_closeButton = new QPushButton(this);
    m_closeButton->setFlat(true);
    m_closeButton->setFixedSize(16, 16);
    m_closeButton->setIconSize(QSize(16, 16));
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_commandButton = new QPushButton(this);
    m_commandButton->setFlat(true);
    m_commandButton->setFixedWidth(66);
    // The 66 pixels hold "Command:" and the menu arrow at 10.8 points of a 72-dot inch; on a
    // screen of more dots per inch that text is cut, so its size is given in pixels.
    QFont font = m_editor->font();
    font.setPixelSize(10);
    m_commandButton->setFont(font);
    m_commandButton->setText(tr("Command:"));
    m_commandButton->setObjectName(tr("commandName"));
    // The button needs a menu from the start: setCommandName refills it and uses the pointer
    // without a null test.
    m_commandButton->setMenu(new QMenu(m_commandButton));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_closeButton);
    layout->addWidget(m_commandButton);
    layout->addSpacerItem(new QSpacerItem(3, 0));
    layout->addWidget(m_editor);
    layout->setSpacing(0);
    layout->setContentsMargins(2, 0, 2, 0);

    m_history = new CommandLineHistory(m_editor, nullptr);
    connect(m_closeButton, &QPushButton::clicked, this, &CommandLineWidget::closePress);

    // Without a workbench or its core the palette is registered nowhere, so the destructor tests
    // m_services before it withdraws the palette.
    if (workbench && workbench->core()) {
        m_services = workbench->core();
        m_services->setCommandLinePalette(m_palette);
    }

    m_menu = new CommandLineMenu(m_editor);
    m_persistent = m_history->persistentPage();
    // With this policy Qt emits customContextMenuRequested instead of letting the widget open a
    // menu of its own. The editor and the history page then share one menu through
    // showContextMenu.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    m_persistent->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_menu, &CommandLineMenu::textCopy, this, &CommandLineWidget::slotCopy);
    connect(m_menu, &CommandLineMenu::copyHistory, this, &CommandLineWidget::slotCopyHistory);
    connect(m_menu, &CommandLineMenu::textPaste, this, &CommandLineWidget::slotPaste);
    connect(m_menu, &CommandLineMenu::pasteToLineEdit, this,
            &CommandLineWidget::slotPasteToCmdLine);
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            &CommandLineWidget::showContextMenu);
    connect(m_persistent, &QWidget::customContextMenuRequested, this,
            &CommandLineWidget::showContextMenu);
}

CommandLineWidget::~CommandLineWidget()
{
    // The data source would keep calling presenters that are gone, and the framework a palette.
    bindCmdLineDataSrc(nullptr);
    // The palette is withdrawn only while it is still the registered one, so another registered in
    // the meantime stays in place. This has to come before the delete below.
    if (m_services && m_services->commandLinePalette() == m_palette)
        m_services->setCommandLinePalette(nullptr);
    delete m_palette;
}

void CommandLineWidget::bindCmdLineDataSrc(TavoCmdLineDataSrc *source)
{
    m_editor->BindDataSource(source);
    m_history->BindDataSource(source);
}

void CommandLineWidget::setCommandName(const QString &name)
{
    m_commandButton->setText(name + tr(":"));
    // The name "Command" changes the caption alone: it never enters the recent list, and the menu
    // keeps its entries.
    if (name == QLatin1String("Command"))
        return;
    if (!name.isEmpty()) {
        // Removing the name first avoids duplicates and puts the newest in front: with LINE,
        // CIRCLE held, a new CIRCLE gives CIRCLE, LINE. An empty name leaves the list as it is and
        // the caption a bare colon.
        m_recentCommands.removeAll(name);
        m_recentCommands.prepend(name);
        while (m_recentCommands.size() > kMaxRecentCommands)
            m_recentCommands.removeLast();
    }
    QMenu *menu = m_commandButton->menu();
    menu->clear();
    for (const QString &recent : qAsConst(m_recentCommands)) {
        QAction *action = menu->addAction(recent);
        connect(action, &QAction::triggered, this, &CommandLineWidget::slotExcuteCmd);
    }
}

void CommandLineWidget::slotExcuteCmd()
{
    // The blank is appended as if typed after the name, so LINE is sent as "LINE ". A call that
    // does not come from an action's signal finds no such sender and sends nothing.
    if (auto *action = qobject_cast<QAction *>(sender()))
        m_editor->processCommandStr(action->text() + QLatin1Char(' '));
}

bool CommandLineWidget::fullHistoryShown() const
{
    // Page 1 of the history is the full one; the copy slots and the context menu rely on this
    // index.
    return m_history->currentIndex() == 1;
}

void CommandLineWidget::slotCopyHistory()
{
    if (!fullHistoryShown())
        return;
    // The whole text stays selected afterwards, so the next context menu offers Copy and Paste to
    // CmdLine.
    m_persistent->selectAll();
    m_persistent->copy();
}

void CommandLineWidget::slotCopy()
{
    m_persistent->copy();
}

void CommandLineWidget::pasteClipboard()
{
    // Pasted into the line itself, the text would only be shown: the document would never get
    // it, and its next redraw would wipe it. It is typed like a recent command instead; without
    // a document the line edits its shown text, as it does for keys.
    const QClipboard *clipboard = QApplication::clipboard();
    // Clipboard content without text, such as an image, gives an empty string and nothing is sent.
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty())
        return;
    if (GetTavoCoreUIO())
        m_editor->processCommandStr(text);
    else
        m_editor->paste();
}

void CommandLineWidget::slotPaste()
{
    pasteClipboard();
}

void CommandLineWidget::slotPasteToCmdLine()
{
    if (!fullHistoryShown())
        return;
    // The selection travels through the clipboard and replaces what was there. Without a selection
    // there is nothing to copy, which is why showContextMenu disables the entry then.
    m_persistent->copy();
    pasteClipboard();
}

void CommandLineWidget::showContextMenu(const QPoint &)
{
    // A selection counts only while the full history is shown, since a hidden page can still hold
    // one. The state is worked out at each opening because the menu object is reused.
    const bool selection = fullHistoryShown() && m_persistent->textCursor().hasSelection();
    m_menu->copyAction()->setEnabled(selection);
    m_menu->pasteToCmdLineAction()->setEnabled(selection);
    // The cursor's global position is used because the signal's point is relative to whichever of
    // the two widgets sent it.
    m_menu->exec(QCursor::pos());
}

CommandLineWidgetPrivate::~CommandLineWidgetPrivate() = default;

void CommandLineWidgetPrivate::BindCmdLineDataSrc(TavoCmdLineDataSrc *source)
{
    if (m_bar)
        m_bar->bindCmdLineDataSrc(source);
}

bool CommandLineWidgetPrivate::Create(CTavoMainFrame *)
{
    return true;
}

QSize CommandLineWidgetPrivate::CalcFixedLayout(bool, bool)
{
    // A default QSize is invalid (-1, -1), so no size is proposed here; the bar fixes its own
    // height.
    return QSize();
}

bool CommandLineWidgetPrivate::isVisible() const
{
    // Visibility is that of the widget around the bar. The bar is built without a parent, so until
    // it is placed in one this answers false and SetVisible does nothing.
    QWidget *host = m_bar ? m_bar->parentWidget() : nullptr;
    return host && host->isVisible();
}

void CommandLineWidgetPrivate::SetVisible(bool visible)
{
    if (QWidget *host = m_bar ? m_bar->parentWidget() : nullptr)
        host->setVisible(visible);
}

CommandLineMenu::CommandLineMenu(QWidget *parent) : QMenu(parent)
{
    m_copy = addAction(QObject::tr("Copy"));
    m_copyHistory = addAction(QObject::tr("Copy History"));
    m_paste = addAction(QObject::tr("Paste"));
    m_pasteToCmdLine = addAction(QObject::tr("Paste to CmdLine"));
    m_promptLines = addAction(QObject::tr("Lines of Prompt History"));
    m_copy->setEnabled(false);
    m_paste->setEnabled(false);
    m_pasteToCmdLine->setEnabled(false);
    connect(m_copy, &QAction::triggered, this, &CommandLineMenu::textCopy);
    connect(m_copyHistory, &QAction::triggered, this, &CommandLineMenu::copyHistory);
    connect(m_paste, &QAction::triggered, this, &CommandLineMenu::textPaste);
    connect(m_pasteToCmdLine, &QAction::triggered, this, &CommandLineMenu::pasteToLineEdit);
    // The clipboard can change between two openings, so Paste is decided again just before the
    // menu shows.
    connect(this, &QMenu::aboutToShow, this, &CommandLineMenu::updatePaste);
}

CommandLineMenu::~CommandLineMenu() = default;

void CommandLineMenu::updatePaste()
{
    const QClipboard *clipboard = QApplication::clipboard();
    m_paste->setEnabled(clipboard && !clipboard->text().isEmpty());
}

} // namespace PVUI
