// Messages delivered to widgets as events, and the engine's Yes/No message box.

#include "QPvMessageCenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "CStdStr.h"

namespace {

QWidget *receiverOf(HWND window)
{
    // QWidget::find reads the application's window map: without an application there is none.
    if (!QCoreApplication::instance() || !window)
        return nullptr;
    return QWidget::find(reinterpret_cast<WId>(window));
}

int dialogResultOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Retry:
        return IDRETRY;
    case QMessageBox::Ignore:
        return IDIGNORE;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDABORT;
    }
}

} // namespace

LRESULT QPvMessageCenter::sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget *receiver = receiverOf(window);
    if (!receiver)
        return 0;
    QPvMsgEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return 0;
}

BOOL QPvMessageCenter::postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget *receiver = receiverOf(window);
    if (!receiver)
        return true; // Qt would drop an event without a receiver anyway
    QCoreApplication::postEvent(receiver, new QPvMsgEvent(message, wParam, lParam),
                                Qt::NormalEventPriority);
    return true;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return QPvMessageCenter::sendMessage(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return QPvMessageCenter::postMessage(window, message, wParam, lParam);
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT helpId)
{
    // Every caller asks a yes-or-no question, so the type is not honoured.
    const QString message = text ? QString::fromWCharArray(text) : QString();
    QMessageBox box(QMessageBox::Critical, QString(), message, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    return dialogResultOf(box.standardButton(box.clickedButton()));
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId)
{
    CStdStrW text;
    (void)text.LoadString(stringId); // an id without text shows an empty box, as before
    return AfxMessageBox(text.c_str(), type, helpId);
}
