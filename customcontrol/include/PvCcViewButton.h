// A flat push button that shows the current standard view and drops down the ten standard views.
#pragma once

#include "PvCustomControlExport.h"

#include <QPointer>
#include <QPushButton>

class QAction;
class QActionGroup;
class QMenu;

namespace PvCc {

/// Shows the name of the chosen standard view as its caption and fits its width to it. A host
/// reads the choice from the caption or from the checked entry of the menu; the button issues
/// no command of its own. The drop-down menu has no parent widget and goes with the button.
class PVCUSTOMCONTROL_EXPORT ViewButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ViewButton(QWidget *parent = nullptr);
    ~ViewButton() override;

signals:
    /// The button's width has changed with its caption: a container lays it out again.
    void geometryChanged();

protected slots:
    /// Makes the entry's name the caption, fits the width to it and moves the check mark to it.
    void options(QAction *action);

private:
    void fitWidth();

    QActionGroup *actionGroup;
    // Guarded: a host that deletes the menu itself leaves nothing to release twice.
    QPointer<QMenu> viewMenu;
};

} // namespace PvCc
