// Messages delivered to widgets as events, and the engine's message box.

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
    case QMessageBox::Abort:
        return IDABORT;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDABORT;
    }
}

PvMessageBoxAnswerHook g_messageBoxAnswerHook = nullptr;

// The buttons of a style, in the order Windows shows them.
QList<QMessageBox::StandardButton> buttonsOf(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case MB_ABORTRETRYIGNORE:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case MB_YESNOCANCEL:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MB_YESNO:
        return {QMessageBox::Yes, QMessageBox::No};
    case MB_RETRYCANCEL:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok};
    }
}

QMessageBox::Icon iconOf(UINT style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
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

PvMessageBoxAnswerHook PvSetMessageBoxAnswerHook(PvMessageBoxAnswerHook hook)
{
    PvMessageBoxAnswerHook previous = g_messageBoxAnswerHook;
    g_messageBoxAnswerHook = hook;
    return previous;
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT helpId)
{
    if (g_messageBoxAnswerHook)
        return g_messageBoxAnswerHook(text ? text : L"", type);
    // A process without a widget application (a batch run, a test) has no one to ask: the box
    // counts as closed without a button.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return IDABORT;

    const QString message = text ? QString::fromWCharArray(text) : QString();
    QMessageBox box(iconOf(type), QString(), message);
    const QList<QMessageBox::StandardButton> buttons = buttonsOf(type);
    for (QMessageBox::StandardButton button : buttons)
        box.addButton(button);
    // The default is the first button unless the style names the second or third.
    const int defaultIndex = int((type & MB_DEFMASK) >> 8);
    box.setDefaultButton(buttons.value(defaultIndex < buttons.size() ? defaultIndex : 0));
    box.exec();
    return dialogResultOf(box.standardButton(box.clickedButton()));
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId)
{
    CStdStrW text;
    (void)text.LoadString(stringId); // an id without text shows an empty box, as before
    return AfxMessageBox(text.c_str(), type, helpId);
}
