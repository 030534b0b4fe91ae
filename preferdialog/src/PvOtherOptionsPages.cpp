// The Drafting, Online, Plot, Profiles, Selection and User Preferences pages.
#include "PvOtherOptionsPages.h"

#include <QCoreApplication>

#include "ui_DraftingOptionsPage.h"
#include "ui_OnlineOptionsPage.h"
#include "ui_PlotOptionsPage.h"
#include "ui_ProfilesOptionsPage.h"
#include "ui_SelectionOptionsPage.h"
#include "ui_UserPreferOptionsPage.h"

namespace {

template <class Form> Form *pagesSetUpForm(QWidget *widget)
{
    auto *form = new Form;
    form->setupUi(widget);
    return form;
}

} // namespace

PvDraftingOptionsWidget::PvDraftingOptionsWidget(QWidget *parent)
    : QWidget(parent), ui(pagesSetUpForm<Ui_DraftingOptionsPage>(this))
{}

PvDraftingOptionsWidget::~PvDraftingOptionsWidget()
{
    delete ui;
}

QString PvDraftingOptionsPage::name() const
{
    return QCoreApplication::translate("PvDraftingOptionsPage", "Drafting");
}

PvOnlineOptionsWidget::PvOnlineOptionsWidget(QWidget *parent)
    : QWidget(parent), ui(pagesSetUpForm<Ui_OnlineOptionsPage>(this))
{}

PvOnlineOptionsWidget::~PvOnlineOptionsWidget()
{
    delete ui;
}

QString PvOnlineOptionsPage::name() const
{
    return QCoreApplication::translate("PvOnlineOptionsPage", "Online");
}

PvPlotOptionsWidget::PvPlotOptionsWidget(QWidget *parent)
    : QWidget(parent), ui(pagesSetUpForm<Ui_PlotOptionsPage>(this))
{}

PvPlotOptionsWidget::~PvPlotOptionsWidget()
{
    delete ui;
}

QString PvPlotOptionsPage::name() const
{
    return QCoreApplication::translate("PvPlotOptionsPage", "Plot");
}

PvProfilesOptionsWidget::PvProfilesOptionsWidget(QWidget *parent)
    : QWidget(parent), ui(pagesSetUpForm<Ui_ProfilesOptionsPage>(this))
{}

PvProfilesOptionsWidget::~PvProfilesOptionsWidget()
{
    delete ui;
}

QString PvProfilesOptionsPage::name() const
{
    return QCoreApplication::translate("PvProfilesOptionsPage", "Profiles");
}

PvSelectionOptionsWidget::PvSelectionOptionsWidget(QWidget *parent)
    : QWidget(parent), ui(pagesSetUpForm<Ui_SelectionOptionsPage>(this))
{}

PvSelectionOptionsWidget::~PvSelectionOptionsWidget()
{
    delete ui;
}

QString PvSelectionOptionsPage::name() const
{
    return QCoreApplication::translate("PvSelectionOptionsPage", "Selection");
}

PvUserPreferOptionsWidget::PvUserPreferOptionsWidget(QWidget *parent)
    : QWidget(parent), ui(pagesSetUpForm<Ui_UserPreferOptionsPage>(this))
{}

PvUserPreferOptionsWidget::~PvUserPreferOptionsWidget()
{
    delete ui;
}

QString PvUserPreferOptionsPage::name() const
{
    return QCoreApplication::translate("PvUserPreferOptionsPage", "User Preferences");
}
