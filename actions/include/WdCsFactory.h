// The extension point through which widget actions get their widgets and mappers.
#pragma once

#include "PvCommandExport.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>

class QWidget;

namespace WdCs {

/// Makes the widgets and widget mappers of widget actions by name. A factory answers null for a
/// name it does not know, so that the builder asks the next one.
class PVCOMMAND_EXPORT Factory : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// A new widget for the name with the given parent, or null when the name is unknown.
    virtual QWidget *createWidget(const QString &name, QWidget *parent) = 0;

    /// A new mapper for the name with the given parent, or null when the name is unknown.
    virtual QObject *createMapper(const QString &name, QObject *parent) = 0;
};

/// The registered factories, asked in registration order. Empty until somebody registers one;
/// the library registers none itself.
PVCOMMAND_EXPORT extern QList<QSharedPointer<Factory>> _factories;

} // namespace WdCs
