// The settings store as the workbench sees it.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace PVUI {

/// A settings store with groups; keys are relative to the current group.
class SettingsInterface
{
public:
    virtual ~SettingsInterface() = default;

    virtual void beginGroup(const QString &group) = 0;
    virtual void endGroup() = 0;
    virtual bool contains(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const = 0;
    virtual void remove(const QString &key) = 0;
    /// Removes every key of the store.
    virtual void clear() = 0;
};

} // namespace PVUI
