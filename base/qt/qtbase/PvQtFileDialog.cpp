// The Win32-style file dialog run as a Qt file dialog.

#include "PvQtFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "QPvMessageCenter.h" // IDOK, IDCANCEL

namespace {

// Reads at most `limit` characters: the record's buffers need not be terminated within it.
QString fromWide(const wchar_t *text, std::size_t limit = static_cast<std::size_t>(-1))
{
    if (!text)
        return QString();
    std::size_t length = 0;
    while (length < limit && text[length] != L'\0')
        ++length;
    return QString::fromWCharArray(text,
                                   static_cast<int>(std::min<std::size_t>(length, INT32_MAX)));
}

CStdStrW toWide(const QString &text)
{
    return CStdStrW(text.toStdWString());
}

PvFileDialogAnswerHook g_fileDialogAnswerHook = nullptr;

} // namespace

PvFileDialogAnswerHook PvSetFileDialogAnswerHook(PvFileDialogAnswerHook hook)
{
    PvFileDialogAnswerHook previous = g_fileDialogAnswerHook;
    g_fileDialogAnswerHook = hook;
    return previous;
}

PvQtFileDialog::PvQtFileDialog(bool openFileDialog, const wchar_t *, const wchar_t *, unsigned,
                               const wchar_t *filter, CWnd *parent, unsigned, bool)
    : m_pParent(parent), m_filter(fromWide(filter))
{
    m_attri.acceptMode = openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave;
    m_attri.fileMode = openFileDialog ? QFileDialog::ExistingFiles : QFileDialog::AnyFile;
    // Callers fill only the fields they use; the rest must not hold stray pointers.
    std::memset(&m_ofn, 0, sizeof m_ofn);
    m_ofn.lStructSize = sizeof m_ofn;
}

PvQtFileDialog::~PvQtFileDialog()
{
    delete m_pDialog;
}

OPENFILENAMEW &PvQtFileDialog::GetOFN()
{
    return m_ofn;
}

bool PvQtFileDialog::isOpenDialog() const
{
    return m_attri.acceptMode == QFileDialog::AcceptOpen;
}

void PvQtFileDialog::readRecord()
{
    m_caption = fromWide(m_ofn.lpstrTitle);
    m_directory = fromWide(m_ofn.lpstrInitialDir).replace(QLatin1Char('\\'), QLatin1Char('/'));
    m_attri.nameFilter = fromWide(m_ofn.lpstrFilter);
    m_attri.nameFilters = m_attri.nameFilter.split(QStringLiteral(";;"), Qt::KeepEmptyParts);
    m_attri.selectFile = m_ofn.nMaxFile > 0 ? fromWide(m_ofn.lpstrFile, m_ofn.nMaxFile)
                                            : fromWide(m_ofn.lpstrFile);
    // An index outside the list selects nothing, so the dialog starts on its first filter.
    const DWORD index = m_ofn.nFilterIndex;
    m_attri.initialNameFilter = index >= 1 && index <= DWORD(m_attri.nameFilters.size())
                                        ? m_attri.nameFilters.at(int(index - 1))
                                        : QString();
}

QFileDialog *PvQtFileDialog::prepareDialog()
{
    readRecord();
    delete m_pDialog;
    // The parent is the shell's window interface, not a widget: the active window stands in.
    m_pDialog = new QFileDialog(QApplication::activeWindow(), m_caption, m_directory, m_filter);
    m_pDialog->setAcceptMode(static_cast<QFileDialog::AcceptMode>(m_attri.acceptMode));
    m_pDialog->selectFile(m_attri.selectFile);
    m_pDialog->setFileMode(static_cast<QFileDialog::FileMode>(m_attri.fileMode));
    m_pDialog->setNameFilter(m_attri.nameFilter);
    if (!m_attri.initialNameFilter.isEmpty())
        m_pDialog->selectNameFilter(m_attri.initialNameFilter);
    m_pDialog->setLabelText(QFileDialog::FileType, QStringLiteral("File Format:"));
    m_pDialog->setVisible(true);
    m_pDialog->setDirectory(m_directory);
    return m_pDialog;
}

int PvQtFileDialog::DoModal()
{
    if (g_fileDialogAnswerHook) {
        readRecord();
        return g_fileDialogAnswerHook(*this) == IDOK ? IDOK : IDCANCEL;
    }
    // Widgets cannot exist without a widget application; treat that like a cancelled run.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return IDCANCEL;
    prepareDialog();
    if (m_pDialog->exec() != QDialog::Accepted)
        return IDCANCEL;
    acceptSelection(m_pDialog->selectedFiles(), m_pDialog->selectedNameFilter());
    return IDOK;
}

void PvQtFileDialog::acceptSelection(const QStringList &files, const QString &nameFilter)
{
    m_chosenFiles = files;
    m_chosenCount = files.size();
    m_chosenNameFilter = nameFilter;
    PraseFileInfo();
}

void PvQtFileDialog::PraseFileInfo()
{
    if (m_chosenFiles.isEmpty())
        return;
    const QString &first = m_chosenFiles.first();
    const QFileInfo info(first);
    m_pathName = toWide(first);
    m_fileName = toWide(info.fileName());
    m_fileExt = toWide(info.suffix());
    const int at = m_attri.nameFilters.indexOf(m_chosenNameFilter);
    m_ofn.nFilterIndex = at < 0 ? 0 : DWORD(at + 1);
}

CStdStrW PvQtFileDialog::GetPathName() const
{
    return m_pathName;
}

CStdStrW PvQtFileDialog::GetFileName() const
{
    return m_fileName;
}

CStdStrW PvQtFileDialog::GetFileExt() const
{
    return m_fileExt;
}

POSITION PvQtFileDialog::GetStartPosition() const
{
    // The position is the count of files still to visit, handed out as an opaque pointer.
    return reinterpret_cast<POSITION>(m_chosenCount);
}

CStdStrW PvQtFileDialog::GetNextPathName(POSITION &pos) const
{
    const std::intptr_t remaining = reinterpret_cast<std::intptr_t>(pos);
    if (remaining < 1 || remaining > m_chosenCount)
        return CStdStrW();
    pos = reinterpret_cast<POSITION>(remaining - 1);
    return toWide(m_chosenFiles.at(int(m_chosenCount - remaining)));
}
