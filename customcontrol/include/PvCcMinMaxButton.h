// The strip of minimise, restore and close buttons that a window without a title bar puts over
// its corner.
#pragma once

#include "PvCustomControlExport.h"

#include <QWidget>

class QPushButton;

namespace PvCc {

/// A frameless, always-on-top strip of three 20 × 20 buttons, fixed at 60 × 20. It reports the
/// clicks and the mouse entering or leaving it, and does nothing else itself.
class PVCUSTOMCONTROL_EXPORT MinMaxButton : public QWidget
{
    Q_OBJECT

public:
    explicit MinMaxButton(QWidget *parent = nullptr);
    ~MinMaxButton() override;

signals:
    void enter(bool entered);
    void clickedClosed();
    void clickedMin();
    void clickedNormal();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPushButton *minButton;
    QPushButton *normalButton;
    QPushButton *closeButton;
};

} // namespace PvCc
