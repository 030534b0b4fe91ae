// The data of one action, kept out of the public header.
#pragma once

#include <QString>
#include <QStringList>

namespace WdCs {

class Action;
class WidgetMapper;

class ActionImpl
{
public:
    explicit ActionImpl(Action *owner) : owner(owner) {}

    Action *owner;
    bool updating = false; // re-entry guard of Action::onChanged
    QString type;
    QString help;
    QString desc;
    QString hint;
    QString form;
    QString script;
    QString widget;
    QString mapper;
    QString options;
    QString iconName;
    QString ribbonText;
    QString menuText;
    QObject *actionMapper = nullptr;
    WidgetMapper *widgetMapper = nullptr; // a child of the action, not owned here

    static QStringList _iconDir;
};

} // namespace WdCs
