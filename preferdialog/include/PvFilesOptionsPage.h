// The Files page of the options dialog: support search paths and font files.
#pragma once

#include "PvOptionsPage.h"
#include "PvPreferDialogExport.h"

#include <QWidget>

#include <string>

#include "CStdStr.h"

class QTreeWidget;
class QTreeWidgetItem;
class Ui_FilesOptionsPage;

/// The page's form: a tree of the settings' entries and the buttons that edit the current entry.
/// Every button does nothing while no entry (a child of a heading) is current.
class PVPREFERDIALOG_EXPORT PvFilesOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvFilesOptionsWidget(QWidget *parent = nullptr);
    ~PvFilesOptionsWidget() override;

    /// The form the widget owns.
    Ui_FilesOptionsPage *GetUi() const { return ui; }

public slots:
    /// Replaces the entry's text by a directory the user picks; a cancelled chooser keeps it.
    void SlotBrowse();
    /// Appends an empty entry to the current entry's heading and opens its editor.
    void SlotAdd();
    void SlotRemove();
    /// Moves the entry one place up; the first entry stays.
    void SlosMoveUp();
    /// Moves the entry one place down; the last entry stays.
    void SlotMoveDown();

private:
    /// The current item when it is an entry; null otherwise.
    QTreeWidgetItem *currentEntry() const;
    /// Moves the current entry by step places inside its heading, when it stays inside.
    void moveCurrentEntry(int step);

    Ui_FilesOptionsPage *ui;
};

/// Shows the support search path (MORVASEARCHPATH), FONTALT and FONTMAP as a heading each with
/// one entry per ";"-separated item; apply() joins the entries and writes the three back.
class PVPREFERDIALOG_EXPORT PvFilesOptionsPage : public PvOptionsPage<PvFilesOptionsWidget>
{
public:
    PvFilesOptionsPage();
    ~PvFilesOptionsPage() override;

    QString name() const override;
    /// Writes the search path, normalised, through the configuration-data manager, saves the
    /// registry-backed variables and sets FONTALT and FONTMAP. Nothing once the widget is gone.
    void apply() override;

    /// Fills the tree from the three settings; false, doing nothing, without widget or tree.
    bool OnInitDialog();
    /// Adds one entry per ";"-ended piece of text under heading, empty pieces too, then the piece
    /// after the last ";" unless it is empty; an empty text gives the single entry "Empty".
    void InitData(const CStdStr<wchar_t> &text, QTreeWidgetItem *heading);

    /// The texts the last apply() wrote; empty before the first.
    const std::wstring &searchPath() const { return m_searchPath; }

    const std::wstring &alternateFont() const { return m_alternateFont; }

    const std::wstring &fontMap() const { return m_fontMap; }

protected:
    void fillPage() override;

private:
    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_searchPathHeading = nullptr;
    QTreeWidgetItem *m_alternateFontHeading = nullptr;
    QTreeWidgetItem *m_fontMapHeading = nullptr;
    std::wstring m_searchPath;
    std::wstring m_alternateFont;
    std::wstring m_fontMap;
};
