// The Files page of the options dialog: support search paths and font files.
#include "PvFilesOptionsPage.h"

#include "ITavoConfigDataManager.h"
#include "KtEdFlatFunctions.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include "OrelInterfaceGetters.h"
#include "ui_FilesOptionsPage.h"

namespace {

// Stands for an empty setting in the tree; as the first entry it is read back as empty.
const QString kFilesEmptyEntry = QStringLiteral("Empty");

QString filesToTree(const std::wstring &text)
{
    return QString::fromStdWString(text);
}

QTreeWidgetItem *filesAddEntry(QTreeWidgetItem *heading, const QString &text)
{
    auto *entry = new QTreeWidgetItem(heading);
    entry->setText(0, text);
    entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    return entry;
}

// Marks the entry that stands for an empty setting, unlike a folder or font named "Empty".
constexpr int kFilesPlaceholderRole = Qt::UserRole + 1;

// The heading's entries joined with ";"; the placeholder of an empty setting, first and still
// reading "Empty", counts as empty.
std::wstring filesJoinEntries(const QTreeWidgetItem *heading)
{
    std::wstring text;
    for (int i = 0; i < heading->childCount(); ++i) {
        const QString entry = heading->child(i)->data(0, Qt::DisplayRole).toString();
        const bool placeholder = heading->child(i)->data(0, kFilesPlaceholderRole).toBool();
        if (i > 0)
            text += L';';
        if (i > 0 || !placeholder || entry != kFilesEmptyEntry)
            text += entry.toStdWString();
    }
    return text;
}

// Every folder ends with ";" and each comes once. Folder names differ by case on this
// platform, so pieces are compared exactly. Pieces may be of any length.
std::wstring filesNormaliseSearchPath(std::wstring text)
{
    if (!text.empty() && text.back() != L';')
        text += L';';
    std::vector<std::wstring> kept;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(L';', start);
        std::wstring piece = text.substr(start, end - start + 1);
        if (std::find(kept.begin(), kept.end(), piece) == kept.end())
            kept.push_back(std::move(piece));
        start = end + 1;
    }
    std::wstring normalised;
    for (const std::wstring &piece : kept)
        normalised += piece;
    return normalised;
}

// The text of a system variable; empty when it cannot be read or is no text.
std::wstring filesSysvarText(const wchar_t *name)
{
    resbuf value = {};
    if (ktedGetVar(name, &value) != RTNORM || value.restype != RTSTR)
        return std::wstring();
    std::wstring text = value.resval.rstring ? value.resval.rstring : L"";
    void *buffer = value.resval.rstring;
    ktutDelBuffer(buffer);
    return text;
}

// The font variables take "." for empty: an empty name is one they cannot find and refuse.
void filesSetFontVar(const wchar_t *name, const std::wstring &text)
{
    resbuf value = {};
    value.restype = RTSTR;
    // ktedSetVar copies the text and leaves the buffer alone.
    value.resval.rstring = const_cast<wchar_t *>(text.empty() ? L"." : text.c_str());
    (void)ktedSetVar(name, &value);
}

std::wstring filesSearchPath(ITavoConfigDataManager *manager)
{
    resbuf value = {};
    if (!manager || !manager->tavoGetRegVar(L"MORVASEARCHPATH", &value) || value.restype != RTSTR)
        return std::wstring();
    std::wstring text = value.resval.rstring ? value.resval.rstring : L"";
    void *buffer = value.resval.rstring;
    ktutDelBuffer(buffer);
    return text;
}

} // namespace

PvFilesOptionsWidget::PvFilesOptionsWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui_FilesOptionsPage)
{
    ui->setupUi(this);
    connect(ui->BrowseButton, &QPushButton::clicked, this, &PvFilesOptionsWidget::SlotBrowse);
    connect(ui->AddButton, &QPushButton::clicked, this, &PvFilesOptionsWidget::SlotAdd);
    connect(ui->RemoveButton, &QPushButton::clicked, this, &PvFilesOptionsWidget::SlotRemove);
    connect(ui->MoveUpButton, &QPushButton::clicked, this, &PvFilesOptionsWidget::SlosMoveUp);
    connect(ui->MoveDownButton, &QPushButton::clicked, this, &PvFilesOptionsWidget::SlotMoveDown);
}

PvFilesOptionsWidget::~PvFilesOptionsWidget()
{
    delete ui;
}

QTreeWidgetItem *PvFilesOptionsWidget::currentEntry() const
{
    QTreeWidgetItem *item = ui->treeWidget->currentItem();
    return item && item->parent() ? item : nullptr;
}

void PvFilesOptionsWidget::SlotBrowse()
{
    QTreeWidgetItem *entry = currentEntry();
    if (!entry)
        return;
    const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Browse Files"), QDir::currentPath(), QFileDialog::ShowDirsOnly);
    // The chooser runs an event loop: the entry may have gone meanwhile.
    if (folder.isEmpty() || currentEntry() != entry)
        return;
    entry->setData(0, Qt::DisplayRole, folder);
}

void PvFilesOptionsWidget::SlotAdd()
{
    QTreeWidgetItem *entry = currentEntry();
    if (!entry)
        return;
    QTreeWidgetItem *added = filesAddEntry(entry->parent(), QString());
    ui->treeWidget->setCurrentItem(added);
    ui->treeWidget->editItem(added, 0);
}

void PvFilesOptionsWidget::SlotRemove()
{
    QTreeWidgetItem *entry = currentEntry();
    if (!entry)
        return;
    QTreeWidgetItem *heading = entry->parent();
    delete heading->takeChild(heading->indexOfChild(entry));
}

void PvFilesOptionsWidget::SlosMoveUp()
{
    moveCurrentEntry(-1);
}

void PvFilesOptionsWidget::SlotMoveDown()
{
    moveCurrentEntry(1);
}

void PvFilesOptionsWidget::moveCurrentEntry(int step)
{
    QTreeWidgetItem *entry = currentEntry();
    if (!entry)
        return;
    QTreeWidgetItem *heading = entry->parent();
    const int from = heading->indexOfChild(entry);
    const int to = from + step;
    if (to < 0 || to >= heading->childCount())
        return;
    heading->insertChild(to, heading->takeChild(from));
    ui->treeWidget->setCurrentItem(entry);
}

PvFilesOptionsPage::PvFilesOptionsPage() = default;

PvFilesOptionsPage::~PvFilesOptionsPage() = default;

QString PvFilesOptionsPage::name() const
{
    return QCoreApplication::translate("PvFilesOptionsPage", "Files");
}

void PvFilesOptionsPage::fillPage()
{
    m_tree = widget()->GetUi()->treeWidget;
    (void)OnInitDialog();
}

bool PvFilesOptionsPage::OnInitDialog()
{
    if (!widget() || !m_tree)
        return false;
    m_tree->clear();
    m_tree->header()->hide();
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setColumnCount(1);

    ITavoConfigDataManager *manager = getConfigDataManager();
    m_searchPathHeading =
            new QTreeWidgetItem(m_tree, QStringList(QCoreApplication::translate(
                                                "PvFilesOptionsPage", "Support File Search Path")));
    InitData(filesSearchPath(manager), m_searchPathHeading);

    m_alternateFontHeading = new QTreeWidgetItem(
            m_tree,
            QStringList(QCoreApplication::translate("PvFilesOptionsPage", "Alternate Font File")));
    InitData(filesSysvarText(L"FONTALT"), m_alternateFontHeading);

    m_fontMapHeading = new QTreeWidgetItem(m_tree, QStringList(QCoreApplication::translate(
                                                           "PvFilesOptionsPage", "Font Map File")));
    InitData(filesSysvarText(L"FONTMAP"), m_fontMapHeading);
    return true;
}

void PvFilesOptionsPage::InitData(const CStdStr<wchar_t> &text, QTreeWidgetItem *heading)
{
    if (!heading)
        return;
    const std::wstring whole(text.c_str(), text.size());
    std::size_t start = 0;
    for (std::size_t end = whole.find(L';'); end != std::wstring::npos;
         end = whole.find(L';', start)) {
        filesAddEntry(heading, filesToTree(whole.substr(start, end - start)));
        start = end + 1;
    }
    if (start < whole.size())
        filesAddEntry(heading, filesToTree(whole.substr(start)));
    else if (whole.empty())
        filesAddEntry(heading, kFilesEmptyEntry)->setData(0, kFilesPlaceholderRole, true);
}

void PvFilesOptionsPage::apply()
{
    if (!widget() || !m_tree)
        return;
    ITavoConfigDataManager *manager = getConfigDataManager();

    // Every entry ends with ";", an empty last one too; the placeholder of an empty setting
    // writes nothing.
    std::wstring joined = filesJoinEntries(m_searchPathHeading);
    if (!joined.empty()
        || (m_searchPathHeading->childCount() == 1
            && m_searchPathHeading->child(0)->text(0).isEmpty()))
        joined += L';';
    m_searchPath = filesNormaliseSearchPath(joined);
    if (manager)
        (void)manager->SetPathSupport(CStdStr<wchar_t>(m_searchPath));
    m_alternateFont = filesJoinEntries(m_alternateFontHeading);
    m_fontMap = filesJoinEntries(m_fontMapHeading);

    if (manager)
        (void)manager->NRS_VarsToReg();
    filesSetFontVar(L"FONTALT", m_alternateFont);
    filesSetFontVar(L"FONTMAP", m_fontMap);
}
