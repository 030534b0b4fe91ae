// The four internal tool windows: ribbon, layer manager, command line and option tools.
#include "PvCcLayerManager.h"
#include "TavoStatusBarToggles.h"

#include <QHBoxLayout>
#include <QIcon>

#include "CommandLineHistory.h"
#include "CommandLineToolBar.h"
#include "CommandLineToolWindow.h"
#include "CommandLineWidget.h"
#include "LayerPropertiesToolWindow.h"
#include "LayoutSwitch.h"
#include "MainWindow.h"
#include "OptionToolsToolWindow.h"
#include "RibbonWidget.h"
#include "RibbonWidgetToolWindow.h"
#include "ServicesInterface.h"
#include "SettingsHelper.h"
#include "StatusBarButton.h"

namespace PVUI {

namespace {

// Gives a content widget its object name and window title.
template <typename W> W *namedToolWidget(W *widget, const QString &name)
{
    // The object name is more than a label: LayerPropertiesToolWindow builds a settings key from
    // it. The callers pass the name through tr(), so it may change with the language, and that key
    // changes with it.
    widget->setObjectName(name);
    widget->setWindowTitle(name);
    return widget;
}

// Gives null for a null workbench, so that an initialiser list can ask for the services without a
// check of its own.
ServicesInterface *servicesOf(Workbench *workbench)
{
    return workbench ? workbench->core() : nullptr;
}

} // namespace

// The ribbon is made inside the initialiser list because the base class takes the content widget
// as a constructor argument. Without services it gets a null environment. The toolbar starts on
// the left and is allowed on the right as well, both upright edges, hence the vertical
// orientation.
RibbonWidgetToolWindow::RibbonWidgetToolWindow(Workbench *workbench)
    : ToolBarToolWindow(
            workbench,
            namedToolWidget(new RibbonWidget(servicesOf(workbench)
                                                     ? servicesOf(workbench)->environment()
                                                     : nullptr,
                                             nullptr),
                            QObject::tr("ribbonWidget")),
            Qt::LeftToolBarArea, Qt::LeftToolBarArea | Qt::RightToolBarArea, workbench)
{
    setOrientation(Qt::Vertical);
}

RibbonWidgetToolWindow::~RibbonWidgetToolWindow() = default;

RibbonWidget *RibbonWidgetToolWindow::ribbonWidget() const
{
    // The unchecked cast holds because the constructor handed a RibbonWidget to the base class as
    // the content widget. A different content widget would need a change here too.
    return static_cast<RibbonWidget *>(widget());
}

QToolBar *RibbonWidgetToolWindow::createToolBar()
{
    return new RibbonToolBar(ribbonWidget(), nullptr);
}

// Links the layer manager and the workbench in both directions. Both connections are queued, so a
// change on one side reaches the other from the event loop, not inside the call that emitted it.
LayerPropertiesToolWindow::LayerPropertiesToolWindow(Workbench *workbench)
    : DockWidgetToolWindow(
            workbench,
            namedToolWidget(new PvCc::LayerManager(nullptr), QObject::tr("Layer Manager")),
            Qt::RightDockWidgetArea, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, workbench)
{
    // The base class is complete at this point, so layerManager() already finds the widget. Its
    // object name also forms the settings key below: untranslated, that is "Layer
    // Manager_dock/visible".
    PvCc::LayerManager *manager = layerManager();
    connect(workbench, &Workbench::upLayerManager, manager, &PvCc::LayerManager::slotUpLayerModel,
            Qt::QueuedConnection);
    connect(manager, &PvCc::LayerManager::layerManagerChanged, workbench,
            &Workbench::slotUpLayerComboBox, Qt::QueuedConnection);
    // The dock comes up hidden after every start, whatever it was when the program ended.
    SettingsHelper(servicesOf(workbench))
            .setValue(manager->objectName() + QStringLiteral("_dock/visible"), false);
}

LayerPropertiesToolWindow::~LayerPropertiesToolWindow() = default;

PvCc::LayerManager *LayerPropertiesToolWindow::layerManager() const
{
    return static_cast<PvCc::LayerManager *>(widget());
}

CommandLineToolWindow::CommandLineToolWindow(Workbench *workbench)
    : ToolBarToolWindow(
            workbench,
            namedToolWidget(new CommandLineWidget(workbench), QObject::tr("commandLine")),
            Qt::BottomToolBarArea, Qt::BottomToolBarArea, workbench)
{}

CommandLineToolWindow::~CommandLineToolWindow() = default;

CommandLineWidget *CommandLineToolWindow::commandLine() const
{
    return static_cast<CommandLineWidget *>(widget());
}

// The base class attaches first, because connectHistory() asks mainwindow() for the window to
// listen to. When no container comes of it, the history stays unconnected.
void CommandLineToolWindow::attachTo(QMainWindow *window, Workbench::UIMode mode)
{
    ToolBarToolWindow::attachTo(window, mode);
    if (container())
        connectHistory(true);
}

// Runs in the reverse order of attachTo(): the links are cut while mainwindow() can still be asked
// for the window they were made with.
void CommandLineToolWindow::detach()
{
    connectHistory(false);
    ToolBarToolWindow::detach();
}

// Makes or cuts the links that let the history follow the main window. It does nothing when the
// window is not a MainWindow or there is no history, and cutting links that were never made is
// harmless.
void CommandLineToolWindow::connectHistory(bool connected)
{
    auto *main = qobject_cast<MainWindow *>(mainwindow());
    CommandLineHistory *history = commandLine() ? commandLine()->history() : nullptr;
    if (!main || !history)
        return;
    if (connected) {
        // The unique connection keeps a repeated attach from calling the history twice for one
        // signal. On a move or resize MainWindow::event() emits stateChanged first and
        // geometryChanged second, so autoHide() runs before adjustGeometry().
        connect(main, &MainWindow::geometryChanged, history, &CommandLineHistory::adjustGeometry,
                Qt::UniqueConnection);
        connect(main, &MainWindow::stateChanged, history, &CommandLineHistory::autoHide,
                Qt::UniqueConnection);
    } else {
        disconnect(main, &MainWindow::geometryChanged, history,
                   &CommandLineHistory::adjustGeometry);
        disconnect(main, &MainWindow::stateChanged, history, &CommandLineHistory::autoHide);
    }
}

QToolBar *CommandLineToolWindow::createToolBar()
{
    return new CommandLineToolBar(commandLine(), nullptr);
}

namespace {

QWidget *newToolControls()
{
    auto *controls = namedToolWidget(new QWidget(nullptr), QObject::tr("toolControls"));
    controls->setFixedHeight(20);
    // Passing the widget as parent installs the layout on it. The OptionToolsToolWindow
    // constructor fetches it again through layout() and casts it to QHBoxLayout, so the two places
    // must agree on the kind of layout.
    new QHBoxLayout(controls);
    return controls;
}

// The status-bar buttons of the option tools, in their order.
struct StatusButtonRow
{
    const char *icon;
    // Untranslated source text. QT_TRANSLATE_NOOP marks it under the context "QObject", and
    // QObject::tr() looks it up under the same context when the button is built.
    const char *toolTip;
    const char *command;
    int index;
};

// The row order is the order of the buttons in m_buttons and, after the combo box, in the layout.
const StatusButtonRow kStatusButtons[] = {
        {":/PVSTATUS_16_GRID.png", QT_TRANSLATE_NOOP("QObject", "Grid Display"), "'GRID_STB",
         StatusBarButton::Grid},
        {":/PVSTATUS_16_OSNAP.png", QT_TRANSLATE_NOOP("QObject", "Object Snap"), "'OBJSNAP_STB",
         StatusBarButton::ObjectSnap},
        {":/PVSTATUS_16_LWEIGHT.png", QT_TRANSLATE_NOOP("QObject", "Show/Hide Lineweight"),
         "'LINEWEIGHT_STB", StatusBarButton::LineweightDisplay},
};

} // namespace

// Builds the layout combo box with its controller and the status-bar buttons, then lays them out.
// The controls widget is the parent of the combo box and the buttons, while the controller gets
// the workbench as parent and is deleted in the destructor.
OptionToolsToolWindow::OptionToolsToolWindow(Workbench *workbench)
    : ToolBarToolWindow(workbench, newToolControls(), Qt::BottomToolBarArea, Qt::BottomToolBarArea,
                        workbench),
      m_services(servicesOf(workbench))
{
    QWidget *controls = widget();
    m_combo = new LayoutSwitchCombo(controls);
    m_switchCtrl = new LayoutSwitchCtrl(m_combo, workbench);
    if (m_services)
        m_services->setLayoutSwitchCtrl(m_switchCtrl);
    // Queued, so the layout list is read again from the event loop and not in the middle of the
    // change that was announced.
    connect(workbench, &Workbench::layoutItemsChanged, m_switchCtrl.data(),
            &LayoutSwitchCtrl::slotUpdateContents, Qt::QueuedConnection);

    for (const StatusButtonRow &row : kStatusButtons) {
        auto *button = new StatusBarButton(controls);
        button->setCheckable(true);
        button->setIcon(QIcon(QString::fromLatin1(row.icon)));
        button->setToolTip(QObject::tr(row.toolTip));
        const QString command = QString::fromLatin1(row.command);
        // For "'GRID_STB", nine characters with the leading apostrophe, the length set below is
        // 10.
        button->setCmdName(command);
        // The terminator is counted; the input module ignores it.
        button->setCmdlength(command.size() + 1);
        button->setCurrentIndex(row.index);
        connect(workbench, &Workbench::statusBarChanged, button, &StatusBarButton::updateStatusBar);
        m_buttons.append(button);
    }

    auto *layout = static_cast<QHBoxLayout *>(controls->layout());
    layout->addWidget(m_combo);
    for (StatusBarButton *button : qAsConst(m_buttons))
        layout->addWidget(button);
    layout->setSpacing(2);
    layout->setContentsMargins(1, 0, 0, 0);

    // Comes last, when the buttons exist; the destructor calls UnInitStatusBarCmd() as its
    // counterpart.
    InitStatusBarCmd();
}

LayoutSwitchCtrl *OptionToolsToolWindow::layoutSwitchCtrl() const
{
    return m_switchCtrl;
}

// Withdraws the controller from the services before deleting it, but leaves the entry alone if
// another controller has been registered there since.
OptionToolsToolWindow::~OptionToolsToolWindow()
{
    UnInitStatusBarCmd();
    // The controller drives the combo box, which goes with the widget: it must not outlive it.
    if (m_services && m_services->layoutSwitchCtrl() == m_switchCtrl.data())
        m_services->setLayoutSwitchCtrl(nullptr);
    delete m_switchCtrl.data();
}

} // namespace PVUI
