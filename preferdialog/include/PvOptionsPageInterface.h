// What the options dialog asks of each of its pages.
#pragma once

#include "PvPreferDialogExport.h"

#include <QString>

class QWidget;

/// One page of the options dialog: the dialog deletes its pages through this interface.
class PVPREFERDIALOG_EXPORT PvOptionsPageInterface
{
public:
    virtual ~PvOptionsPageInterface() = default;

    /// The translated tab title.
    virtual QString name() const = 0;
    /// Makes the page's widget with the given parent.
    virtual QWidget *createPage(QWidget *parent) = 0;
    /// Writes the values shown in the widget to their settings.
    virtual void apply() = 0;
    /// Called when the dialog closes through its buttons: after apply() on OK, alone on Cancel.
    virtual void finish() = 0;
};
