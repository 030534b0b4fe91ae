// Answers the Win32-style file dialog in place of the user for a scope, keeping what the last
// dialog was set up with.
#pragma once

#include "PvQtFileDialog.h"

#include <QStringList>

#include <string>

#include "QPvMessageCenter.h"

/// Installs itself as the file dialog's answer hook and puts the former hook back at its end.
/// With no files set it cancels. One lives at a time.
class PvFileDialogAnswer
{
public:
    PvFileDialogAnswer()
    {
        s_current = this;
        m_previous = PvSetFileDialogAnswerHook(&PvFileDialogAnswer::hook);
    }

    ~PvFileDialogAnswer()
    {
        (void)PvSetFileDialogAnswerHook(m_previous);
        s_current = nullptr;
    }

    PvFileDialogAnswer(const PvFileDialogAnswer &) = delete;
    PvFileDialogAnswer &operator=(const PvFileDialogAnswer &) = delete;

    /// What the user chooses: the files in order and the filter left selected (empty: the
    /// first of the dialog's filters).
    QStringList files;
    QString nameFilter;

    /// How the last dialog was set up, and how many were shown.
    int shown = 0;
    bool open = false;
    OPENFILENAMEW record = {};
    std::wstring filter;
    std::wstring defExt;
    std::wstring startName;
    std::wstring initialDir;
    std::wstring caption;
    QStringList nameFilters;
    QString initialNameFilter;

private:
    static std::wstring text(const wchar_t *value) { return value ? value : L""; }

    static int hook(PvQtFileDialog &dialog)
    {
        PvFileDialogAnswer *self = s_current;
        if (!self)
            return IDCANCEL;
        ++self->shown;
        self->open = dialog.isOpenDialog();
        self->record = dialog.GetOFN();
        self->filter = text(self->record.lpstrFilter);
        self->defExt = text(self->record.lpstrDefExt);
        self->startName = text(self->record.lpstrFile);
        self->initialDir = text(self->record.lpstrInitialDir);
        self->caption = text(self->record.lpstrTitle);
        self->nameFilters = dialog.attributes().nameFilters;
        self->initialNameFilter = dialog.attributes().initialNameFilter;
        if (self->files.isEmpty())
            return IDCANCEL;
        const QString chosen = self->nameFilter.isEmpty() && !self->nameFilters.isEmpty()
                                       ? self->nameFilters.first()
                                       : self->nameFilter;
        dialog.acceptSelection(self->files, chosen);
        return IDOK;
    }

    static inline PvFileDialogAnswer *s_current = nullptr;
    PvFileDialogAnswerHook m_previous = nullptr;
};
