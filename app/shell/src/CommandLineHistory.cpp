// The history window of the command line: the fading lines and the full history.
#include "CommandLineHistory.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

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

void CommandLineHistory::resizeEvent(QResizeEvent *event)
{
    recalcTextHeight();
    QStackedWidget::resizeEvent(event);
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
    update();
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
    QStringList texts;
    for (const FadedData &line : m_lines)
        texts.append(line.text);
    QPainter painter(this);
    if (m_history)
        painter.setFont(m_history->font());
    QColor pen(Qt::white);
    pen.setAlpha(m_lines.last().alpha);
    painter.setPen(pen);
    painter.drawText(QRect(QPoint(8, 4), QPoint(width() - 1, height() - 5)),
                     Qt::AlignBottom | Qt::TextWordWrap, texts.join(QLatin1Char('\n')));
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
