// The Drafting, Online, Plot, Profiles, Selection and User Preferences pages: forms of file
// handling options that keep no values, for a host that lists them.
#pragma once

#include "PvOptionsPage.h"
#include "PvPreferDialogExport.h"

#include <QWidget>

// Declarations are enough here because the widgets hold their forms by pointer, so including this
// header does not pull in the form classes.
class Ui_DraftingOptionsPage;
class Ui_OnlineOptionsPage;
class Ui_PlotOptionsPage;
class Ui_ProfilesOptionsPage;
class Ui_SelectionOptionsPage;
class Ui_UserPreferOptionsPage;

// Each widget only shows its form; each page's apply() and finish() write nothing.

class PVPREFERDIALOG_EXPORT PvDraftingOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    // createPage() of the page template builds the widget with the parent as its one argument, so
    // this signature has to stay callable that way.
    explicit PvDraftingOptionsWidget(QWidget *parent = nullptr);
    // Defined out of line, since deleting a form object needs its complete type, which this header
    // does not have.
    ~PvDraftingOptionsWidget() override;

private:
    Ui_DraftingOptionsPage *ui;
};

// The template supplies createPage(), apply() and finish(); name() is the one pure function left,
// and overriding it makes the page a class that can be created.
class PVPREFERDIALOG_EXPORT PvDraftingOptionsPage : public PvOptionsPage<PvDraftingOptionsWidget>
{
public:
    QString name() const override;
};

class PVPREFERDIALOG_EXPORT PvOnlineOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvOnlineOptionsWidget(QWidget *parent = nullptr);
    ~PvOnlineOptionsWidget() override;

private:
    Ui_OnlineOptionsPage *ui;
};

// Deleting the page does not delete its widget, which belongs to its Qt parent.
class PVPREFERDIALOG_EXPORT PvOnlineOptionsPage : public PvOptionsPage<PvOnlineOptionsWidget>
{
public:
    QString name() const override;
};

class PVPREFERDIALOG_EXPORT PvPlotOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvPlotOptionsWidget(QWidget *parent = nullptr);
    ~PvPlotOptionsWidget() override;

private:
    Ui_PlotOptionsPage *ui;
};

// The options dialog's public constructor does not make this page; a dialog subclass can supply it
// through makePages.
class PVPREFERDIALOG_EXPORT PvPlotOptionsPage : public PvOptionsPage<PvPlotOptionsWidget>
{
public:
    QString name() const override;
};

class PVPREFERDIALOG_EXPORT PvProfilesOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvProfilesOptionsWidget(QWidget *parent = nullptr);
    ~PvProfilesOptionsWidget() override;

private:
    Ui_ProfilesOptionsPage *ui;
};

class PVPREFERDIALOG_EXPORT PvProfilesOptionsPage : public PvOptionsPage<PvProfilesOptionsWidget>
{
public:
    QString name() const override;
};

class PVPREFERDIALOG_EXPORT PvSelectionOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvSelectionOptionsWidget(QWidget *parent = nullptr);
    ~PvSelectionOptionsWidget() override;

private:
    Ui_SelectionOptionsPage *ui;
};

class PVPREFERDIALOG_EXPORT PvSelectionOptionsPage : public PvOptionsPage<PvSelectionOptionsWidget>
{
public:
    QString name() const override;
};

class PVPREFERDIALOG_EXPORT PvUserPreferOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvUserPreferOptionsWidget(QWidget *parent = nullptr);
    ~PvUserPreferOptionsWidget() override;

private:
    Ui_UserPreferOptionsPage *ui;
};

// Calling createPage() again makes another widget, and widget() then answers the newer one.
class PVPREFERDIALOG_EXPORT PvUserPreferOptionsPage
    : public PvOptionsPage<PvUserPreferOptionsWidget>
{
public:
    QString name() const override;
};
