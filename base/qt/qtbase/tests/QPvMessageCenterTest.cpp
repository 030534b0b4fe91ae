// Messages delivered to widgets as events, and the message box.

#include "QPvMessageCenter.h"

#include "PvAfxResource.h"
#include "PvKernel32.h"
#include "PvMessageBoxAnswer.h"
#include "PvQtTestApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Acts once on the next modal widget; anything still modal after the deadline is rejected, so
// a failing test cannot hang in a modal loop.
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QWidget *)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_clock.start();
        m_poll.start(10);
    }

    bool acted() const { return m_acted; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!m_acted) {
            m_acted = true;
            m_act(modal);
            return;
        }
        if (m_clock.elapsed() > 3000) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    }

    std::function<void(QWidget *)> m_act;
    QTimer m_poll;
    QElapsedTimer m_clock;
    bool m_acted = false;
};

struct Received
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Recorder : public QWidget
{
public:
    std::vector<Received> received;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QPvMsgEvent::eventType())
            return QWidget::event(e);
        const auto *msg = static_cast<QPvMsgEvent *>(e);
        received.push_back({msg->message(), msg->wParam(), msg->lParam()});
        return true;
    }
};

HWND handleOf(QWidget &widget)
{
    return reinterpret_cast<HWND>(widget.winId());
}

} // namespace

TEST(QPvMessageCenter, EveryEventCarriesTheOneRegisteredType)
{
    const QPvMsgEvent before(1, 2, 3);
    const QEvent::Type type = QPvMsgEvent::eventType();
    const QPvMsgEvent after(4, 5, 6);
    EXPECT_GE(int(type), int(QEvent::User));
    EXPECT_EQ(before.type(), type);
    EXPECT_EQ(after.type(), type);
}

TEST(QPvMessageCenter, SentMessagesArriveAtOncePostedOnesOnTheNextPass)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    Recorder window;
    const WPARAM bigW = WPARAM(0xFEDCBA9876543210ull);

    EXPECT_EQ(SendMessage(handleOf(window), 0x400, bigW, -7), 0); // 0 though the receiver took it
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, 0x400u);
    EXPECT_EQ(window.received[0].wParam, bigW);
    EXPECT_EQ(window.received[0].lParam, -7);

    EXPECT_TRUE(PostMessage(handleOf(window), 0x401, 1, 2));
    EXPECT_EQ(window.received.size(), 1u);
    QCoreApplication::sendPostedEvents(&window, QPvMsgEvent::eventType());
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[1].message, 0x401u);
}

TEST(QPvMessageCenter, AWindowIdNoWidgetHasIsDropped)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    const HWND nobody = reinterpret_cast<HWND>(std::intptr_t(0x7ffffff1));
    EXPECT_EQ(SendMessage(nobody, 0x400, 0, 0), 0);
    EXPECT_TRUE(PostMessage(nobody, 0x400, 0, 0));
    EXPECT_EQ(SendMessage(nullptr, 0x400, 0, 0), 0);
    EXPECT_TRUE(PostMessage(nullptr, 0x400, 0, 0));
    QCoreApplication::processEvents();
}

TEST(QPvMessageCenter, MessageBoxShowsTheButtonsAndIconOfItsStyle)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    using QMB = QMessageBox;

    struct Case
    {
        const char *name;
        UINT type;
        QMB::StandardButtons buttons;
        QMB::StandardButton defaultButton;
        QMB::Icon icon;
        QMB::StandardButton press;
        int answer;
    };

    const Case cases[] = {
            {"ok", MB_OK, QMB::Ok, QMB::Ok, QMB::NoIcon, QMB::Ok, IDOK},
            {"ok/cancel, cancel", MB_OKCANCEL | MB_ICONEXCLAMATION, QMB::Ok | QMB::Cancel, QMB::Ok,
             QMB::Warning, QMB::Cancel, IDCANCEL},
            {"abort/retry/ignore", MB_ABORTRETRYIGNORE, QMB::Abort | QMB::Retry | QMB::Ignore,
             QMB::Abort, QMB::NoIcon, QMB::Retry, IDRETRY},
            {"yes/no/cancel, third default", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3,
             QMB::Yes | QMB::No | QMB::Cancel, QMB::Cancel, QMB::Question, QMB::Cancel, IDCANCEL},
            {"yes/no, no", MB_YESNO | MB_ICONHAND, QMB::Yes | QMB::No, QMB::Yes, QMB::Critical,
             QMB::No, IDNO},
            {"yes/no, second default", MB_YESNO | MB_ICONASTERISK | MB_DEFBUTTON2,
             QMB::Yes | QMB::No, QMB::No, QMB::Information, QMB::Yes, IDYES},
            {"retry/cancel", MB_RETRYCANCEL, QMB::Retry | QMB::Cancel, QMB::Retry, QMB::NoIcon,
             QMB::Retry, IDRETRY},
            {"a default past the last button", MB_OK | MB_DEFBUTTON3, QMB::Ok, QMB::Ok, QMB::NoIcon,
             QMB::Ok, IDOK},
            {"unknown button set", 0x7, QMB::Ok, QMB::Ok, QMB::NoIcon, QMB::Ok, IDOK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString title = QStringLiteral("unset"), text;
        QMB::Icon icon = QMB::NoIcon;
        QMB::StandardButtons buttons;
        QMB::StandardButton defaultButton = QMB::NoButton;
        ModalAnswer answer([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            defaultButton = box->standardButton(box->defaultButton());
            box->button(c.press)->click();
        });
        EXPECT_EQ(AfxMessageBox(L"Save changes to Drawing1.dwg?", c.type, 0), c.answer);
        EXPECT_TRUE(answer.acted());
        EXPECT_EQ(text, QStringLiteral("Save changes to Drawing1.dwg?"));
        EXPECT_TRUE(title.isEmpty());
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(defaultButton, c.defaultButton);
    }
}

TEST(QPvMessageCenter, AnInstalledHookAnswersInPlaceOfTheUser)
{
    // No application object is needed: the hook answers before any widget is made.
    {
        PvMessageBoxAnswer answer(IDNO);
        EXPECT_EQ(AfxMessageBox(L"Replace it?", MB_YESNO | MB_ICONQUESTION, 0), IDNO);
        EXPECT_EQ(answer.text, L"Replace it?");
        EXPECT_EQ(answer.style, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(AfxMessageBox(static_cast<LPCWSTR>(nullptr), MB_OK, 0), IDNO);
        EXPECT_EQ(answer.text, L"");
        EXPECT_EQ(answer.asked, 2);
    }
    // The scope put the hook it found (none) back.
    EXPECT_EQ(PvSetMessageBoxAnswerHook(nullptr), nullptr);
}

TEST(QPvMessageCenter, MessageBoxByIdShowsTheCurrentModulesText)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    HMODULE module = LoadLibrary(L"PvTestStrings.dll");
    ASSERT_NE(module, nullptr);
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);

    QString text;
    ModalAnswer answer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(AfxMessageBox(1u, MB_YESNO, 0), 7);
    EXPECT_EQ(text, QStringLiteral("abcdef"));

    AfxSetResourceHandle(previous);
    FreeLibrary(module);
}
