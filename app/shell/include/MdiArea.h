// The MDI area of the main windows.
#pragma once

#include <QMdiArea>

namespace PVUI {

/// The MDI area that holds the drawing frames; announces when it closed all of them.
class MdiArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit MdiArea(QWidget *parent = nullptr);

signals:
    void closeAllWindows();

public slots:
    void slotCloseAll();
    void slotRestoreAll();
    void slotSetCurrentWindow(QMdiSubWindow *window);
};

/// An MDI area with a see-through background: the sub-windows paint themselves.
class TranslucentMdiArea : public MdiArea
{
    Q_OBJECT
public:
    explicit TranslucentMdiArea(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace PVUI
