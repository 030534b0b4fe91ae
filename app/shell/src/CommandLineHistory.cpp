// The history window of the command line: the fading lines and the full history.
#include "CommandLineHistory.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

#include "CommandLineEditor.h"
#include "FadedHistory.h"
#include "PersistentHistory.h"
#include "QKtEditorReactor.h"

namespace PVUI {

namespace {

// Nearly transparent: the window takes the mouse, while the drawing shows through.
const QColor kHistoryGround(0, 30, 0, 1);

void historyFillGround(QWidget *widget)
{
    QPainter painter(widget);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(widget->rect(), kHistoryGround);
    painter.restore();
}

/// Whether a compositing manager owns the screen's _NET_WM_CM_S<n> selection. Other platforms
/// than X blend translucent windows themselves; an X server that cannot be asked is taken as one
/// without a compositor, where a window cut to its text is still seen rightly.
bool compositingManagerRunning()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(
            xcb_connect(nullptr, &screen), xcb_disconnect);
    if (!connection || xcb_connection_has_error(connection.get()))
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection.get(),
            xcb_intern_atom(connection.get(), 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            connection.get(), xcb_get_selection_owner(connection.get(), selection), nullptr);
    if (!owner)
        return false;
    const bool running = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return running;
}

/// The pixels text covers, drawn as painting draws it: antialiased edges are kept, so that the
/// glyphs keep their outline.
QRegion textRegion(const QSize &size, const QFont &font, const QRect &at, const QString &text)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(at, Qt::AlignBottom | Qt::TextWordWrap, text);
    }
    // As a bitmap has it: white is left out of the region, black is in it.
    QImage covered(size, QImage::Format_MonoLSB);
    covered.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    covered.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) > 0)
                covered.setPixel(x, y, 1);
    }
    return QRegion(QBitmap::fromImage(covered));
}

} // namespace

// The cursor starts as the arrow, the shape of no edge.
int CommandLineHistory::s_previousEdge = 8;

CommandLineHistory::CommandLineHistory(CommandLineEditor *editor, QWidget *parent)
    : QStackedWidget(parent), TavoCmdLinePresenterBase(kDisplayHistory), m_editor(editor)
{
    setMouseTracking(true);
    setMinimumHeight(105);
    QStackedWidget::hide();
    const Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (m_editor)
        setParent(m_editor, flags);
    else
        setWindowFlags(flags);
    setAttribute(Qt::WA_TranslucentBackground);
    // The fading page starts shown, and it lets the mouse through to the drawing.
    overrideWindowFlags(flags | Qt::WindowTransparentForInput);
    m_faded = new FadedHistory(this, this);
    m_persistent = new PersistentHistory(this, this);
    addWidget(m_faded);
    addWidget(m_persistent);
    if (m_editor) {
        connect(m_editor, &CommandLineEditor::folded, this,
                qOverload<bool>(&CommandLineHistory::hide));
        connect(m_editor, &CommandLineEditor::geometryChanged, this,
                &CommandLineHistory::adjustGeometry);
    }
    setContentsMargins(0, 2, 0, 0);
    setFocusPolicy(Qt::NoFocus);
}

CommandLineHistory::~CommandLineHistory()
{
    if (m_source)
        m_source->RemoveCommandLinePresenter(this);
}

QSize CommandLineHistory::sizeHint() const
{
    return QSize(200, 200);
}

void CommandLineHistory::setVisible(bool visible)
{
    QStackedWidget::setVisible(visible && m_editor && m_editor->isVisible());
}

void CommandLineHistory::UpdateDisplay(bool full)
{
    if (!m_source)
        return;
    emit cmdStateChange(QKtEditorReactor::getCmdState());
    if ((!full && !(m_source->changeBits() & TavoCmdLineDataSrc::kHistoryChanged))
        || GetDisplayMode() != kDisplayHistory)
        return;
    if (full) {
        // A full redraw shows the source's whole history: what the pages held goes first, or a
        // drawing shown again would repeat its lines, and one with no history yet would show
        // those of the drawing before.
        m_faded->clearData();
        m_persistent->clear();
    }
    const int count = m_source->NumberOfHistoryLines(false);
    if (count <= 0) {
        m_shownLines = 0;
        return;
    }
    int from = 0;
    if (!full) {
        // One redraw may follow several new lines (a message of many lines is one batch of
        // edits); a history cleared meanwhile starts again at its first line.
        from = m_shownLines <= count ? m_shownLines : 0;
    }
    m_shownLines = count;
    TavoCmdLine *const *line = m_source->IteratorAtHistoryLines(from, false);
    TavoCmdLine *const *end = m_source->EndOfHistoryLines();
    const QString idlePrompt = tr("Command: ");
    for (; line && line != end; ++line) {
        if (!*line)
            continue;
        QString text = QString::fromWCharArray((*line)->GetText(), (*line)->length());
        text.remove(QLatin1Char('\n'));
        if (text != idlePrompt)
            appendText(text);
    }
}

void CommandLineHistory::BindDataSource(TavoCmdLineDataSrc *source)
{
    if (m_source)
        m_source->RemoveCommandLinePresenter(this);
    m_source = source;
    m_shownLines = 0;
    if (m_source)
        m_source->AddCommandLinePresenter(this);
}

void CommandLineHistory::OnDataSourceDestroyed(TavoCmdLineDataSrc *source)
{
    if (source == m_source)
        m_source = nullptr;
}

void CommandLineHistory::appendText(const QString &text)
{
    if (currentIndex() == 0)
        m_faded->append(text);
    m_persistent->append(text);
    QScrollBar *bar = m_persistent->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void CommandLineHistory::hide(bool bHide)
{
    if (bHide) {
        setCurrentIndex(0);
        m_faded->clearData();
    } else {
        adjustGeometry();
        setCurrentIndex(1);
    }
    reshape();
    if (isHidden())
        setVisible(true);
}

void CommandLineHistory::adjustGeometry()
{
    if (!m_editor)
        return;
    if (width() != m_editor->width())
        resize(m_editor->width(), 8 * m_lineHeight);
    const QPoint editorTopLeft = m_editor->mapToGlobal(QPoint(0, 0));
    move(editorTopLeft.x(), editorTopLeft.y() - height());
}

void CommandLineHistory::autoHide()
{
    // Folding first: folding shows the window again, and it is to stay hidden.
    if (currentIndex() == 1 && m_editor)
        m_editor->folderClicked();
    QStackedWidget::hide();
}

void CommandLineHistory::startFading()
{
    if (currentIndex() == 0)
        m_faded->startFadingProcess();
}

void CommandLineHistory::stopFading()
{
    if (currentIndex() == 0)
        m_faded->endFadingProcess();
}

void CommandLineHistory::setTextFont(const QFont &font)
{
    m_font = font;
    recalcTextHeight();
}

void CommandLineHistory::recalcTextHeight()
{
    m_lineHeight = QFontMetrics(m_font).height();
    m_maxTextLine = m_lineHeight > 0 ? height() / m_lineHeight - 1 : 0;
}

void CommandLineHistory::reshape()
{
    if (!m_faded)
        return;
    const bool fading = currentIndex() == 0;
    // Only the full history, which the user opened, takes the mouse; the fading lines are
    // looked through and clicked through, or the drawing's pick lands on them.
    const Qt::WindowFlags flags = fading ? windowFlags() | Qt::WindowTransparentForInput
                                         : windowFlags() & ~Qt::WindowTransparentForInput;
    if (flags != windowFlags()) {
        // Set on the native window as it is: setting the widget's flags would make the window
        // anew and hide it.
        overrideWindowFlags(flags);
        if (QWindow *handle = windowHandle())
            handle->setFlags(flags);
    }
    if (m_composited || !fading) {
        clearMask();
        return;
    }
    // Unblended, the page's translucent ground is an opaque block over the drawing: only the
    // text is shown. With no text to show, a region outside the window shows nothing of it, where
    // an empty one would show it whole.
    const QRect at = m_faded->textRect().translated(m_faded->mapTo(this, QPoint(0, 0)));
    QRegion shown = textRegion(size(), font(), at, m_faded->shownText());
    if (shown.isEmpty())
        shown = QRegion(-1, -1, 1, 1);
    setMask(shown);
}

void CommandLineHistory::resizeEvent(QResizeEvent *event)
{
    recalcTextHeight();
    QStackedWidget::resizeEvent(event);
    reshape();
}

void CommandLineHistory::showEvent(QShowEvent *event)
{
    // A compositing manager may have come or gone while the window was hidden.
    const bool composited = compositingManagerRunning();
    if (composited != m_composited) {
        m_composited = composited;
        reshape();
    }
    QStackedWidget::showEvent(event);
}

void CommandLineHistory::paintEvent(QPaintEvent *event)
{
    historyFillGround(this);
    QStackedWidget::paintEvent(event);
}

void CommandLineHistory::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QStackedWidget::mousePressEvent(event);
        return;
    }
    m_resizing = true;
}

void CommandLineHistory::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QStackedWidget::mouseReleaseEvent(event);
        return;
    }
    m_resizing = false;
    m_edge = 8;
}

void CommandLineHistory::mouseMoveEvent(QMouseEvent *event)
{
    handleMouseMove(event);
}

void CommandLineHistory::handleMouseMove(QMouseEvent *event)
{
    const int y = event->globalPos().y();
    QRect frame = geometry();
    if (!m_resizing) {
        m_edge = (y >= frame.top() && y <= frame.top() + 4) ? 0 : 8;
        if (m_edge != s_previousEdge)
            setCursor(m_edge == 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
        s_previousEdge = m_edge;
    } else if (m_edge == 0 && frame.bottom() - y > minimumHeight()) {
        frame.setTop(y);
        setGeometry(frame);
    }
    QStackedWidget::mouseMoveEvent(event);
}

FadedHistory::FadedHistory(CommandLineHistory *history, QWidget *parent)
    : QWidget(parent), m_history(history), m_timer(this)
{
    setMinimumHeight(105);
    setMaximumHeight(105);
    m_timer.setInterval(100);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &FadedHistory::fade);
}

FadedHistory::~FadedHistory() = default;

bool FadedHistory::pageShown() const
{
    return m_history && m_history->currentIndex() == 0;
}

void FadedHistory::append(const QString &text)
{
    m_lines.append({text, 255});
    if (m_history && m_history->isHidden())
        m_history->setVisible(true);
    // The first line sits at the window's bottom, right on top of the edit line.
    if (m_history && m_lines.size() == 1 && height() != m_history->height())
        move(0, m_history->height() - height());
    if (m_history)
        m_history->reshape();
    update();
}

QString FadedHistory::shownText() const
{
    QStringList texts;
    for (int at = std::max(0, int(m_lines.size()) - kDrawnLines); at < m_lines.size(); ++at)
        texts.append(m_lines.at(at).text);
    return texts.join(QLatin1Char('\n'));
}

QRect FadedHistory::textRect() const
{
    return QRect(QPoint(8, 4), QPoint(width() - 1, height() - 5));
}

void FadedHistory::startFadingProcess()
{
    if (m_timer.isActive() || m_lines.isEmpty())
        return;
    m_timer.start();
    if (m_history && m_history->isHidden())
        m_history->setVisible(true);
}

void FadedHistory::endFadingProcess()
{
    m_timer.stop();
    for (FadedData &line : m_lines)
        line.alpha = 255;
    update();
}

void FadedHistory::clearData()
{
    m_lines.clear();
    if (m_history)
        m_history->reshape();
    update();
}

void FadedHistory::fade()
{
    if (m_lines.isEmpty()) {
        if (pageShown())
            m_history->hide();
        return;
    }
    int stop = -1;
    for (int at = m_lines.size() - 1; at >= 0; --at) {
        if (m_lines[at].alpha <= 5) {
            stop = at;
            break;
        }
        m_lines[at].alpha -= 5;
    }
    if (stop == m_lines.size() - 1)
        m_lines.clear();
    else if (stop >= 0)
        m_lines.erase(m_lines.begin(), m_lines.begin() + stop + 1);
    if (stop >= 0 && m_history)
        m_history->reshape();
    if (m_lines.isEmpty()) {
        if (pageShown())
            m_history->hide();
        m_timer.stop();
    }
    update();
}

void FadedHistory::paintEvent(QPaintEvent *)
{
    if (m_lines.isEmpty()) {
        if (m_history)
            m_history->hide();
        return;
    }
    historyFillGround(this);
    while (m_lines.size() > kDrawnLines)
        m_lines.removeFirst();
    QPainter painter(this);
    if (m_history)
        painter.setFont(m_history->font());
    QColor pen(Qt::white);
    pen.setAlpha(m_lines.last().alpha);
    painter.setPen(pen);
    painter.drawText(textRect(), Qt::AlignBottom | Qt::TextWordWrap, shownText());
}

PersistentHistory::PersistentHistory(CommandLineHistory *history, QWidget *parent)
    : QTextEdit(parent), m_history(history)
{
    setObjectName(tr("persistentHistory"));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::white);
    // A dark ground keeps the white text readable where no compositor blends the window.
    colours.setColor(QPalette::Base, QColor(32, 36, 32, 200));
    setPalette(colours);
    setTextColor(Qt::white);
    setReadOnly(true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

PersistentHistory::~PersistentHistory() = default;

void PersistentHistory::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    // Passed on to the history window, whose top edge resizes it.
    event->ignore();
}

void PersistentHistory::resizeEvent(QResizeEvent *event)
{
    const bool lower = event->size().height() < event->oldSize().height();
    QTextEdit::resizeEvent(event);
    if (lower && verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace PVUI
