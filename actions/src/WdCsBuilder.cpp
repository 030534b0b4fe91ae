#include "WdCsBuilder.h"

#include <QString>
#include <QWidget>

#include "WdCsFactory.h"

namespace WdCs {

QList<QSharedPointer<Factory>> _factories;

// A factory may register or drop others while it builds, so each call walks its own copy.
QWidget *Builder::createWidget(const QString &name, QWidget *parent)
{
    const QList<QSharedPointer<Factory>> factories = _factories;
    for (const QSharedPointer<Factory> &factory : factories) {
        if (!factory)
            continue;
        if (QWidget *widget = factory->createWidget(name, parent))
            return widget;
    }
    return nullptr;
}

QObject *Builder::createMapper(const QString &name, QObject *parent)
{
    const QList<QSharedPointer<Factory>> factories = _factories;
    for (const QSharedPointer<Factory> &factory : factories) {
        if (!factory)
            continue;
        if (QObject *mapper = factory->createMapper(name, parent))
            return mapper;
    }
    return nullptr;
}

} // namespace WdCs
