#include "PvQtFileDialog.h"

#include "PvQtTestApp.h"
#include "PvTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The dialog is shown before its modal run starts, so Qt never lists it as the active modal
// widget: look for it among the visible windows instead.
QFileDialog *runningDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget)) {
            if (dialog->isVisible())
                return dialog;
        }
    }
    return nullptr;
}

// Acts on the running file dialog until it closes: the dialog lists its folder in the
// background and refuses to accept a file it has not listed yet, so a busy machine needs more
// than one try. One still open after the deadline is rejected, so a failing test cannot hang in
// the modal loop.
class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(std::function<void(QFileDialog *)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_clock.start();
        m_poll.start(50);
    }

private:
    void poll()
    {
        QFileDialog *dialog = runningDialog();
        if (!dialog)
            return;
        if (m_clock.elapsed() > 20000)
            dialog->reject();
        else
            m_act(dialog);
    }

    std::function<void(QFileDialog *)> m_act;
    QTimer m_poll;
    QElapsedTimer m_clock;
};

const wchar_t kFilters[] = L"Drawings (*.dwg);;DXF files (*.dxf)";

// The temporary folder, with the named empty files put in it.
QString scratchFolder(const PvTempDir &temp, const QStringList &files = {})
{
    const QString folder = QString::fromStdString(temp.path());
    for (const QString &file : files) {
        QFile f(QDir(folder).filePath(file));
        (void)f.open(QIODevice::WriteOnly);
    }
    return folder;
}

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

} // namespace

TEST(PvQtFileDialog, OpenAndSaveDialogsTakeTheirModesAndTheRecord)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = scratchFolder(temp);
    // Written with backslashes, the folder must still be the one opened.
    std::wstring backslashed = wide(folder);
    for (wchar_t &ch : backslashed) {
        if (ch == L'/')
            ch = L'\\';
    }

    struct Case
    {
        const char *name;
        bool open;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode mode;
    };

    const Case cases[] = {
            {"open: several existing files", true, QFileDialog::AcceptOpen,
             QFileDialog::ExistingFiles},
            {"save: any one name", false, QFileDialog::AcceptSave, QFileDialog::AnyFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvQtFileDialog dlg(c.open, L"dwg", nullptr, 0, nullptr, nullptr);
        OPENFILENAMEW &ofn = dlg.GetOFN();
        ofn.lpstrFilter = kFilters;
        ofn.nFilterIndex = 2;
        ofn.lpstrInitialDir = backslashed.c_str();
        ofn.lpstrTitle = L"Select File";
        QFileDialog *qt = dlg.prepareDialog();
        ASSERT_NE(qt, nullptr);
        EXPECT_EQ(qt->acceptMode(), c.accept);
        EXPECT_EQ(qt->fileMode(), c.mode);
        EXPECT_EQ(qt->windowTitle(), QStringLiteral("Select File"));
        EXPECT_EQ(qt->nameFilters(), QStringList({QStringLiteral("Drawings (*.dwg)"),
                                                  QStringLiteral("DXF files (*.dxf)")}));
        EXPECT_EQ(qt->selectedNameFilter(), QStringLiteral("DXF files (*.dxf)"));
        EXPECT_EQ(qt->labelText(QFileDialog::FileType), QStringLiteral("File Format:"));
        EXPECT_EQ(qt->directory().absolutePath(), folder);
    }
}

TEST(PvQtFileDialog, FilterIndexOutsideTheListStartsOnTheFirstFilter)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    for (DWORD index : {DWORD(0), DWORD(3), DWORD(0xFFFFFFFF)}) {
        SCOPED_TRACE(index);
        PvQtFileDialog dlg(true);
        dlg.GetOFN().lpstrFilter = kFilters;
        dlg.GetOFN().nFilterIndex = index;
        EXPECT_EQ(dlg.prepareDialog()->selectedNameFilter(), QStringLiteral("Drawings (*.dwg)"));
    }
}

TEST(PvQtFileDialog, AcceptedSelectionGivesNamesFilterIndexAndEveryPath)
{
    PvQtFileDialog dlg(true);
    dlg.GetOFN().lpstrFilter = kFilters;
    dlg.GetOFN().nFilterIndex = 2;
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    dlg.prepareDialog();
    const QStringList files = {QStringLiteral("/d/Zeichnung \u00e4.v1.dwg"),
                               QStringLiteral("/d/b.dwg"), QStringLiteral("/d/c")};
    dlg.acceptSelection(files, QStringLiteral("Drawings (*.dwg)"));

    EXPECT_EQ(dlg.GetOFN().nFilterIndex, 1u);
    EXPECT_EQ(dlg.GetPathName(), CStdStrW(L"/d/Zeichnung \u00e4.v1.dwg"));
    EXPECT_EQ(dlg.GetFileName(), CStdStrW(L"Zeichnung \u00e4.v1.dwg"));
    EXPECT_EQ(dlg.GetFileExt(), CStdStrW(L"dwg"));

    POSITION pos = dlg.GetStartPosition();
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(pos), 3);
    std::vector<CStdStrW> visited;
    while (pos && visited.size() < 5)
        visited.push_back(dlg.GetNextPathName(pos));
    ASSERT_EQ(visited.size(), 3u);
    EXPECT_EQ(visited[0], CStdStrW(L"/d/Zeichnung \u00e4.v1.dwg"));
    EXPECT_EQ(visited[1], CStdStrW(L"/d/b.dwg"));
    EXPECT_EQ(visited[2], CStdStrW(L"/d/c"));
    EXPECT_EQ(pos, nullptr);

    // A position the dialog never handed out reads nothing and stays as it was.
    POSITION forged = reinterpret_cast<POSITION>(std::intptr_t(4));
    EXPECT_TRUE(dlg.GetNextPathName(forged).IsEmpty());
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(forged), 4);

    // A filter the list does not hold gives index 0.
    dlg.acceptSelection({QStringLiteral("/d/x.dxf")}, QStringLiteral("All (*)"));
    EXPECT_EQ(dlg.GetOFN().nFilterIndex, 0u);
}

TEST(PvQtFileDialog, NothingChosenGivesEmptyResults)
{
    PvQtFileDialog dlg(false);
    EXPECT_EQ(dlg.GetStartPosition(), nullptr);
    POSITION pos = reinterpret_cast<POSITION>(std::intptr_t(1));
    EXPECT_TRUE(dlg.GetNextPathName(pos).IsEmpty());
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(pos), 1);
    EXPECT_TRUE(dlg.GetPathName().IsEmpty());
}

// The accepted path is covered through acceptSelection above: choosing a file in the real
// dialog from a test did not work reliably on the offscreen platform.
TEST(PvQtFileDialog, DoModalCancelledLeavesResultsUntouched)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = scratchFolder(temp, {QStringLiteral("a.dwg")});
    const std::wstring dir = wide(folder);

    {
        SCOPED_TRACE("cancelled: results untouched");
        PvQtFileDialog dlg(true);
        dlg.GetOFN().lpstrFilter = kFilters;
        dlg.GetOFN().nFilterIndex = 2;
        dlg.GetOFN().lpstrInitialDir = dir.c_str();
        FileDialogAnswer answer([](QFileDialog *d) { d->reject(); });
        EXPECT_EQ(dlg.DoModal(), 2);
        EXPECT_EQ(dlg.GetStartPosition(), nullptr);
        EXPECT_EQ(dlg.GetOFN().nFilterIndex, 2u);
    }
}

namespace {

// An installed answer hook stands in for the user: it sees the record read, its answer is the
// run's, and no dialog is shown.
int g_hookRuns = 0;
QString g_hookInitialFilter;

int answerSecondFilter(PvQtFileDialog &dlg)
{
    ++g_hookRuns;
    g_hookInitialFilter = dlg.attributes().initialNameFilter;
    if (!dlg.isOpenDialog())
        return IDCANCEL;
    dlg.acceptSelection({QStringLiteral("/d/a.dxf"), QStringLiteral("/d/b.dxf")},
                        dlg.attributes().nameFilters.value(1));
    return IDOK;
}

} // namespace

TEST(PvQtFileDialog, AnswerHookRunsInPlaceOfTheDialog)
{
    g_hookRuns = 0;
    const PvFileDialogAnswerHook former = PvSetFileDialogAnswerHook(answerSecondFilter);
    {
        PvQtFileDialog open(true);
        open.GetOFN().lpstrFilter = L"Drawing (*.dwg);;DXF (*.dxf)";
        open.GetOFN().nFilterIndex = 2;
        EXPECT_EQ(open.DoModal(), IDOK);
        EXPECT_EQ(g_hookInitialFilter, QStringLiteral("DXF (*.dxf)"));
        EXPECT_EQ(open.GetPathName(), CStdStrW(L"/d/a.dxf"));
        EXPECT_EQ(open.GetOFN().nFilterIndex, 2u);
        POSITION pos = open.GetStartPosition();
        (void)open.GetNextPathName(pos);
        EXPECT_EQ(open.GetNextPathName(pos), CStdStrW(L"/d/b.dxf"));

        PvQtFileDialog save(false);
        save.GetOFN().nFilterIndex = 1;
        EXPECT_EQ(save.DoModal(), IDCANCEL);
        EXPECT_TRUE(save.GetPathName().IsEmpty());
    }
    EXPECT_EQ(PvSetFileDialogAnswerHook(former), answerSecondFilter);
    EXPECT_EQ(g_hookRuns, 2);
}
