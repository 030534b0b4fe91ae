// The few settings operations of the workbench, its main windows and tool windows.
#include "SettingsHelper.h"

#include <QWidget>

#include "ServicesInterface.h"
#include "SettingsInterface.h"

namespace PVUI {

namespace {

const char *const kCurrentMode = "currentMode";

QString modeKey(const char *prefix, int mode)
{
    return QLatin1String(prefix) + QString::number(mode);
}

} // namespace

SettingsHelper::SettingsHelper(ServicesInterface *services)
    : m_settings(services ? services->settingsManager() : nullptr)
{}

void SettingsHelper::setValue(const QString &key, const QVariant &value)
{
    if (m_settings)
        m_settings->setValue(key, value);
}

QVariant SettingsHelper::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings ? m_settings->value(key, defaultValue) : defaultValue;
}

int SettingsHelper::uiMode() const
{
    return value(QLatin1String(kCurrentMode), 2).toInt();
}

void SettingsHelper::setUiMode(Workbench::UIMode mode)
{
    setValue(QLatin1String(kCurrentMode), int(mode));
}

void SettingsHelper::saveGeometryFor(QWidget *widget)
{
    if (!m_settings || !widget)
        return;
    m_settings->beginGroup(widget->objectName());
    m_settings->setValue(QStringLiteral("visible"), widget->isVisible());
    m_settings->setValue(QStringLiteral("geometry"), widget->saveGeometry());
    m_settings->endGroup();
}

void SettingsHelper::restoreGeometry(QWidget *widget, const QRect &defaultRect) const
{
    if (!widget)
        return;
    const QString name = widget->objectName();
    const QByteArray geometry =
            value(name + QStringLiteral("/geometry"), QByteArray()).toByteArray();
    const bool visible = value(name + QStringLiteral("/visible"), true).toBool();
    if (geometry.isEmpty() || !widget->restoreGeometry(geometry)) {
        QRect rect = defaultRect;
        if (rect.isNull())
            rect = QRect(QPoint(0, 0), widget->sizeHint());
        if (rect.width() == QWIDGETSIZE_MAX && rect.height() == QWIDGETSIZE_MAX)
            widget->setWindowState(widget->windowState() | Qt::WindowMaximized);
        else
            widget->setGeometry(rect);
    }
    if (visible)
        widget->show();
}

void SettingsHelper::saveVisible(QWidget *widget)
{
    if (!m_settings || !widget)
        return;
    m_settings->beginGroup(widget->objectName());
    m_settings->setValue(QStringLiteral("visible"), widget->isVisible());
    m_settings->endGroup();
}

void SettingsHelper::restoreVisible(QWidget *widget)
{
    if (!widget)
        return;
    const bool visible = value(widget->objectName() + QStringLiteral("/visible"), true).toBool();
    widget->setVisible(visible);
    if (visible && widget->isHidden())
        widget->show();
    else if (!visible && !widget->isHidden())
        widget->close();
}

QByteArray SettingsHelper::mainWindowState(int mode) const
{
    return value(modeKey("MainWindowState_mode", mode), QByteArray()).toByteArray();
}

void SettingsHelper::setMainWindowState(int mode, const QByteArray &state)
{
    setValue(modeKey("MainWindowState_mode", mode), state);
}

QByteArray SettingsHelper::toolBarsState(int mode) const
{
    return value(modeKey("toolBarState_mode", mode), QByteArray()).toByteArray();
}

void SettingsHelper::setToolBarsState(int mode, const QByteArray &state)
{
    setValue(modeKey("toolBarState_mode", mode), state);
}

void SettingsHelper::clearAllSettings()
{
    if (m_settings)
        m_settings->clear();
}

} // namespace PVUI
