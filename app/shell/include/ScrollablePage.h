// One ribbon page in a scroll area that scrolls up and down only.
#pragma once

#include <QScrollArea>
#include <QSize>

class QEvent;
class QResizeEvent;

namespace PVUI {

/// Holds one page as its widget. Never scrolls sideways; asks for no more height than two
/// thirds of the available screen and scrolls vertically past that, with a 4-pixel bar.
class ScrollablePage : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollablePage(QWidget *page, QWidget *parent = nullptr);
    ~ScrollablePage() override;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
};

} // namespace PVUI
