// The workbench's settings in the user's store.
#pragma once

#include <memory>

#include "SettingsInterface.h"

class QSettings;

namespace PVUI {

/// The user's store ("belnik"/"MorvaViewer"), inside the user-interface group from construction
/// to destruction. A store that cannot be written loses the values.
class Settings : public SettingsInterface
{
public:
    Settings();
    ~Settings() override;

    /// The group every key lies in, as the store spells it.
    static QString groupKey();

    void beginGroup(const QString &group) override;
    void endGroup() override;
    bool contains(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const override;
    void remove(const QString &key) override;
    void clear() override;

private:
    Q_DISABLE_COPY(Settings)

    std::unique_ptr<QSettings> m_settings;
};

} // namespace PVUI
