// Widgets and widget mappers of widget actions, made by the registered factories.
#pragma once

#include "PvCommandExport.h"

class QObject;
class QString;
class QWidget;

namespace WdCs {

/// Asks the registered factories in turn; the first that knows the name makes the object.
class PVCOMMAND_EXPORT Builder
{
public:
    /// The first widget a factory makes for the name, null when none knows it.
    static QWidget *createWidget(const QString &name, QWidget *parent);

    /// The first mapper a factory makes for the name, null when none knows it.
    static QObject *createMapper(const QString &name, QObject *parent);
};

} // namespace WdCs
