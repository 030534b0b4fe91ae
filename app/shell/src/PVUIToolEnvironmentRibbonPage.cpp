// The ribbon page reader of the environment: the groups of a page, their buttons bound to
// pooled actions, the buttons' drop-down menus and the groups' option menus.
#include "PVUIDefaultRibbonData.h"
#include "PVUIToolEnvironment.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QMenu>
#include <QToolButton>

#include "CUnityXml.h"
#include "WdCsAction.h"
#include "WdRcRibbonToolGroup.h"
#include "WdRcRibbonToolPage.h"

namespace PVUI {

namespace {

bool ribbonBoolOf(const QDomElement &element, const QString &attribute)
{
    return CUnityXml::QStringtoBool(element.attribute(attribute));
}

// The "text" attribute translated in the context of the element's "name".
QString ribbonDisplayTextOf(const QDomElement &element)
{
    const QByteArray context = element.attribute(QStringLiteral("name")).toLocal8Bit();
    const QByteArray source = element.attribute(QStringLiteral("text")).toUtf8();
    return QCoreApplication::translate(context.constData(), source.constData());
}

// The button style a control's "mode" names; a value outside the styles shows the icon only,
// as an absent one does.
Qt::ToolButtonStyle ribbonButtonStyleOf(const QDomElement &control)
{
    const int mode = control.attribute(QStringLiteral("mode")).toInt();
    switch (mode) {
    case Qt::ToolButtonTextOnly:
    case Qt::ToolButtonTextBesideIcon:
    case Qt::ToolButtonTextUnderIcon:
    case Qt::ToolButtonFollowStyle:
        return static_cast<Qt::ToolButtonStyle>(mode);
    default:
        return Qt::ToolButtonIconOnly;
    }
}

// Widget actions whose widget is a tool button of the group rather than the widget itself.
bool ribbonWidgetIsButton(const QString &widgetClass)
{
    return widgetClass == QLatin1String("WdUi::DispModeWidget")
           || widgetClass == QLatin1String("WdUi::WinPickModeWidget");
}

} // namespace

int ToolEnvironment::loadRibbonPage(QDomElement &element, WdRc::RibbonToolPage *page)
{
    if (!page)
        return 0;
    int handled = 0;
    for (QDomElement groupElement = element.firstChildElement(QStringLiteral("Group"));
         !groupElement.isNull();
         groupElement = groupElement.nextSiblingElement(QStringLiteral("Group"))) {
        ++handled;
        const bool groupVisible = ribbonBoolOf(groupElement, QStringLiteral("visible"));
        WdRc::RibbonToolGroup *group = page->addGroup(ribbonDisplayTextOf(groupElement));
        m_pRibbonData->groups[page].append(group);
        group->setObjectName(groupElement.attribute(QStringLiteral("name")));
        group->setVisible(groupVisible);
        group->setProperty("CuiVisible", groupVisible);

        int controls = 0;
        int resolved = 0;
        const QDomElement panel = groupElement.firstChildElement(QStringLiteral("Panel"));
        for (QDomElement control = panel.firstChildElement(QStringLiteral("Control"));
             !control.isNull(); control = control.nextSiblingElement(QStringLiteral("Control"))) {
            ++controls;
            WdCs::Action *action = findAction(control.attribute(QStringLiteral("action")));
            if (!action)
                continue;
            // The group's icon is that of its first control the pool knows, button or not.
            if (++resolved == 1)
                group->setIcon(action->icon());

            const QString type = action->type();
            const bool visible = ribbonBoolOf(control, QStringLiteral("visible"));
            if (type == QLatin1String("widget")) {
                QAction *clone = action->clone(group, 0);
                if (!clone)
                    continue;
                clone->setVisible(visible);
                if (ribbonWidgetIsButton(action->widget()))
                    group->addAction(clone, Qt::ToolButtonIconOnly, nullptr,
                                     QToolButton::MenuButtonPopup);
                else
                    static_cast<QWidget *>(group)->addAction(clone);
            } else if (type != QLatin1String("gallery")) {
                const Qt::ToolButtonStyle style = ribbonButtonStyleOf(control);
                QAction *clone = action->clone(group, 1); // shows the ribbon text
                if (!clone)
                    continue;
                clone->blockSignals(true);
                clone->setVisible(visible);
                clone->setEnabled(true);
                QMenu *dropDown = nullptr;
                QDomElement menuElement = control.firstChildElement(QStringLiteral("Menu"));
                if (!menuElement.isNull()) {
                    dropDown = new QMenu(group);
                    loadMenu(menuElement, dropDown, 1);
                }
                group->addAction(clone, style, dropDown, QToolButton::MenuButtonPopup);
                m_pRibbonData->actions[group].append(StRibbonAct{dropDown, clone});
                clone->blockSignals(false);
            }
        }

        QDomElement optionElement = groupElement.firstChildElement(QStringLiteral("Menu"));
        if (!optionElement.isNull()) {
            auto *options = new QMenu(group);
            loadMenu(optionElement, options, 0);
            if (options->actions().isEmpty()) {
                options->deleteLater();
            } else {
                group->setOptionButtonVisible(true);
                group->setOptionButtonMenu(options);
            }
        }

        if (controls != 0 && resolved == 0) {
            // Nothing the panel names exists: the group leaves the page and the ribbon data.
            page->removeGroup(group);
            QList<WdRc::RibbonToolGroup *> &groups = m_pRibbonData->groups[page];
            groups.removeOne(group);
            if (groups.isEmpty())
                m_pRibbonData->groups.remove(page);
            m_pRibbonData->actions.remove(group);
            continue;
        }
        if (!m_textOn)
            group->setAllButtonsTextOn(false);
        if (!m_largeIcon)
            group->setAllButtonsLargeIcon(false);
    }
    return handled;
}

} // namespace PVUI
