// The widgets made for one widget action.
#pragma once

#include "PvCommandExport.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace WdCs {

/// Keeps weak references to the widgets made for one widget action; a widget deleted elsewhere
/// simply drops out of widgets().
class PVCOMMAND_EXPORT WidgetMapper : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Hook for a new widget, called before it is listed; the base class does nothing.
    virtual void map(QWidget *widget);

    /// The listed widgets that still exist, in the order they were made.
    QList<QWidget *> widgets() const;

    /// Lists a widget after its map() call.
    void append(QWidget *widget);

private:
    QList<QPointer<QWidget>> m_widgets;
};

} // namespace WdCs
