// Messages delivered to widgets as events, and the Yes/No message box.

#include "QPvMessageCenter.h"

#include "PvAfxResource.h"
#include "PvKernel32.h"
#include "PvQtTestApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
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

TEST(QPvMessageCenter, MessageBoxAsksYesOrNoWhateverTheType)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);

    struct Case
    {
        const char *name;
        UINT type;
        QMessageBox::StandardButton press;
        int answer;
    };

    const Case cases[] = {
            {"yes, plain type", 0, QMessageBox::Yes, 6},
            {"no, yes/no/cancel type", 0x40003, QMessageBox::No, 7},
            {"yes, ok/cancel type", 17, QMessageBox::Yes, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString title = QStringLiteral("unset"), text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool yesIsDefault = false;
        ModalAnswer answer([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
            box->button(c.press)->click();
        });
        EXPECT_EQ(AfxMessageBox(L"Save changes to Drawing1.dwg?", c.type, 0), c.answer);
        EXPECT_TRUE(answer.acted());
        EXPECT_EQ(text, QStringLiteral("Save changes to Drawing1.dwg?"));
        EXPECT_TRUE(title.isEmpty());
        EXPECT_EQ(icon, QMessageBox::Critical);
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_TRUE(yesIsDefault);
    }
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
    EXPECT_EQ(AfxMessageBox(1u, 0, 0), 7);
    EXPECT_EQ(text, QStringLiteral("abcdef"));

    AfxSetResourceHandle(previous);
    FreeLibrary(module);
}
