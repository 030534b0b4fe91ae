// The workbench's settings in the user's store.
#include "Settings.h"

#include "PvSettingsPath.h"

#include <QSettings>

namespace PVUI {

Settings::Settings() : m_settings(pvuinfo::newUserSettings())
{
    m_settings->beginGroup(groupKey());
}

Settings::~Settings()
{
    m_settings->endGroup();
}

QString Settings::groupKey()
{
    // The one spelling of the store: backslashes become levels as everywhere else.
    return pvuinfo::settingsKey(QStringLiteral("\\2017\\en-US\\Profiles\\UI"));
}

void Settings::beginGroup(const QString &group)
{
    m_settings->beginGroup(group);
}

void Settings::endGroup()
{
    m_settings->endGroup();
}

bool Settings::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    // The store is written back whole on any change: a value it holds already is no change.
    // An empty list is kept as no value, and reads back so.
    if (m_settings->contains(key)) {
        const QVariant stored = m_settings->value(key);
        if (stored == value
            || (!stored.isValid() && value.type() == QVariant::StringList
                && value.toStringList().isEmpty()))
            return;
    }
    m_settings->setValue(key, value);
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings->value(key, defaultValue);
}

void Settings::remove(const QString &key)
{
    m_settings->remove(key);
}

void Settings::clear()
{
    m_settings->clear();
}

} // namespace PVUI
