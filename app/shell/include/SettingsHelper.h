// The few settings operations of the workbench, its main windows and tool windows.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QVariant>

#include "Workbench.h"

class QWidget;

namespace PVUI {

class ServicesInterface;
class SettingsInterface;

/// Made on the stack over a services object's settings for one use; owns nothing. With no
/// settings object every read gives its default and every write is lost.
class SettingsHelper
{
public:
    explicit SettingsHelper(ServicesInterface *services);

    void setValue(const QString &key, const QVariant &value);
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;

    /// The stored user-interface mode; 2 (docked) when none is stored.
    int uiMode() const;
    void setUiMode(Workbench::UIMode mode);

    /// Stores the widget's visibility and geometry under its object name.
    void saveGeometryFor(QWidget *widget);
    /// Restores the geometry stored under the widget's object name, else places it at
    /// defaultRect (a null one: the size hint at the top-left corner; the largest widget size:
    /// maximised); shows the widget when it was stored visible or nothing is stored.
    void restoreGeometry(QWidget *widget, const QRect &defaultRect) const;

    void saveVisible(QWidget *widget);
    void restoreVisible(QWidget *widget);

    QByteArray mainWindowState(int mode) const;
    void setMainWindowState(int mode, const QByteArray &state);
    QByteArray toolBarsState(int mode) const;
    void setToolBarsState(int mode, const QByteArray &state);

    void clearAllSettings();

private:
    SettingsInterface *m_settings;
};

} // namespace PVUI
