// The command line's edit line: keys typed into the document, lines drawn from its data source.
#include "CommandLineEditor.h"

#include "ITavoCoreUserIO.h"
#include "PvKeyMacro.h"
#include "TavoDocContext.h"
#include "TavoRuntimeContext.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>

namespace PVUI {

namespace {

const char *const kCmdLineFoldedIcon = ":/ribbonMinimize.png";
const char *const kCmdLineUnfoldedIcon = ":/ribbonMaximize.png";

// Posts one typed key and returns what postEvent reports; processCommandStr stops at the first
// false, while the key handlers go on regardless.
bool cmdLinePostKey(ITavoCoreUserIO *input, int value, uint16_t modifiers)
{
    TavoCoreUIO::InputEvent record;
    record.kind = TavoCoreUIO::kTypedKey;
    record.modifiers = modifiers;
    record.value = value;
    return input->postEvent(&record);
}

// Lets the document fiber take what was just posted.
void cmdLineSwitchToDocument()
{
    // Without an active runtime context nothing is switched, and the call has no effect.
    if (TavoWin32RuntimeContext *runtime = GetTavoAppCtxActiveRTContext())
        runtime->switchBackFromAppContext();
}

} // namespace

CommandLineEditor::CommandLineEditor(QWidget *parent)
    : QLineEdit(parent), TavoCmdLinePresenterBase(kDisplayHistory)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_foldAction = addAction(QIcon(QString::fromLatin1(kCmdLineFoldedIcon)), TrailingPosition);
    connect(m_foldAction, &QAction::triggered, this, &CommandLineEditor::folderClicked);
    setMinimumWidth(200);
}

// The source keeps a list of its presenters, so this one leaves it before it is gone.
CommandLineEditor::~CommandLineEditor()
{
    if (m_source)
        m_source->RemoveCommandLinePresenter(this);
}

QSize CommandLineEditor::sizeHint() const
{
    return QSize(600, 20);
}

// Replaces the whole text with the prompt and typed text the source holds. A partial update counts
// only when the edit line is among the changes; a full one skips that test.
void CommandLineEditor::UpdateDisplay(bool full)
{
    if (!m_source)
        return;
    if ((!full && !(m_source->changeBits() & TavoCmdLineDataSrc::kEditLineChanged))
        || GetDisplayMode() != kDisplayHistory)
        return;
    const TavoEditorCmdLine *line = m_source->EditorLine();
    QString prompt = QString::fromWCharArray(line->GetPrompText());
    // The lower bound matters: fromWCharArray takes a length of -1 as "read up to the terminator",
    // so a negative length becomes 0 and reads nothing.
    const int typedLength =
            qBound(0, line->GetUserTextLength(), TavoTextEditorBuffer::kCapacity - 1);
    const QString typed = QString::fromWCharArray(line->GetUserText(), typedLength);
    // The idle prompt is never shown, only what is typed after it.
    if (prompt == tr("Command: "))
        prompt.clear();
    setText(prompt + typed);
}

// Leaves the old source before joining the new one, so binding the same source twice still
// registers once. Null only unbinds.
void CommandLineEditor::BindDataSource(TavoCmdLineDataSrc *source)
{
    if (m_source)
        m_source->RemoveCommandLinePresenter(this);
    m_source = source;
    if (m_source)
        m_source->AddCommandLinePresenter(this);
}

// The source is going away itself, so it is just forgotten; the destructor and BindDataSource then
// make no call on it.
void CommandLineEditor::OnDataSourceDestroyed(TavoCmdLineDataSrc *source)
{
    if (source == m_source)
        m_source = nullptr;
}

// Posts the text as typed keys without modifiers and switches to the document once, after the last
// one. A refused key ends the loop, but those before it stay posted. Blanks go as they are, unlike
// in keyPressEvent, which turns them into Return.
void CommandLineEditor::processCommandStr(const QString &text)
{
    ITavoCoreUserIO *input = GetTavoCoreUIO();
    if (!input)
        return;
    for (const QChar unit : text) {
        if (!cmdLinePostKey(input, unit.unicode(), 0))
            break;
    }
    cmdLineSwitchToDocument();
    setFocus(Qt::OtherFocusReason);
}

// Keys that carry text go to the document and not to QLineEdit; the line shows them once
// UpdateDisplay brings them back from the source. Keys without text, such as the arrows, fall
// through to QLineEdit.
void CommandLineEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_A) {
        // The macro is posted only while the application context runs; at other times the key is
        // swallowed, so the line's own text is never selected by it.
        ITavoCoreUserIO *input = GetTavoCoreUIO();
        TavoWin32RuntimeContext *runtime = GetTavoAppCtxActiveRTContext();
        if (input && runtime && runtime->isInAppContext())
            pvPostBuiltInKeyMacro(input, QStringLiteral("^C^C_ai_selall"));
        return;
    }
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy))
        return;
    if (event->key() == Qt::Key_End)
        setCursorPosition(text().size());
    else if (event->key() == Qt::Key_Home)
        setCursorPosition(0);

    ITavoCoreUserIO *input = GetTavoCoreUIO();
    if (!input) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString keyText = event->text();
    // X11 gives the Delete key the delete character as its text, which would type a backspace:
    // the Delete key is the Delete key whatever its text.
    const bool deleteKey = event->key() == Qt::Key_Delete
                           && (keyText.isEmpty() || keyText == QString(QChar(0x7F)));
    if (!keyText.isEmpty() && !deleteKey) {
        const uint16_t modifiers = pvInputModifiers(event->modifiers());
        // Switches after each unit, so the document can take one before the next is posted. The
        // text "a b" would go as 97, 13, 98.
        for (const QChar unit : keyText) {
            int value = unit.unicode();
            // A blank ends the input as Return does; the delete character takes one back.
            if (value == 0x20)
                value = 13;
            else if (value == 0x7F)
                value = 8;
            (void)cmdLinePostKey(input, value, modifiers);
            cmdLineSwitchToDocument();
        }
        return;
    }
    // Delete goes as value 0xFF with 0x2E in the modifiers field, so the keyboard's modifiers are
    // not passed on. QLineEdit gets the key afterwards as well.
    if (deleteKey) {
        (void)cmdLinePostKey(input, 0xFF, 0x2E);
        cmdLineSwitchToDocument();
    }
    QLineEdit::keyPressEvent(event);
}

// Escape is posted as 27 on its release and does not reach QLineEdit here; with no input object
// the release is dropped.
void CommandLineEditor::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    ITavoCoreUserIO *input = GetTavoCoreUIO();
    if (!input)
        return;
    (void)cmdLinePostKey(input, 27, pvInputModifiers(event->modifiers()));
    cmdLineSwitchToDocument();
}

void CommandLineEditor::mousePressEvent(QMouseEvent *event)
{
    // The mouse only steps the cursor: it never selects text.
    const int pressed = cursorPositionAt(event->pos());
    // A press moves one step towards the pointer, not to it: with the cursor at 5, a press at 12
    // gives 6. The false argument moves without marking.
    const int cursor = cursorPosition();
    if (pressed < cursor)
        cursorBackward(false);
    else if (pressed > cursor)
        cursorForward(false);
}

// Left empty so that QLineEdit sees no drag and no double click, both of which would select text.
void CommandLineEditor::mouseMoveEvent(QMouseEvent *) {}

void CommandLineEditor::mouseDoubleClickEvent(QMouseEvent *) {}

void CommandLineEditor::focusInEvent(QFocusEvent *event)
{
    emit focusState(true);
    QLineEdit::focusInEvent(event);
}

void CommandLineEditor::focusOutEvent(QFocusEvent *event)
{
    emit focusState(false);
    QLineEdit::focusOutEvent(event);
}

// The signal follows the base call, here and in resizeEvent, because
// CommandLineHistory::adjustGeometry places its window by the editor's position and width.
void CommandLineEditor::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    emit geometryChanged();
}

void CommandLineEditor::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    emit geometryChanged();
}

// The state flips before the signal, which makes the history show its fading page for true and its
// full page for false. The history's autoHide and the tool bar's setVisible also call this, but
// only while the full page is current, to fold it.
void CommandLineEditor::folderClicked()
{
    m_folded = !m_folded;
    emit folded(m_folded);
    m_foldAction->setIcon(
            QIcon(QString::fromLatin1(m_folded ? kCmdLineFoldedIcon : kCmdLineUnfoldedIcon)));
}

} // namespace PVUI
