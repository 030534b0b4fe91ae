// The General page of the options dialog.

#include "PvGeneralOptionsPage.h"

#include "ITavoConfigDataManager.h"
#include "KtEdFlatFunctions.h"
#include "PvSettingsPath.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

#include <iterator>
#include <limits>
#include <memory>

#include "OrelInterfaceGetters.h"
#include "ui_GeneralOptionsPage.h"

namespace {

// The shell keeps its user interface state in this group of the user's settings store.
const char *const kUiGroup = "\\2017\\en-US\\Profiles\\UI";

// The circle zoom percent is an unsigned 16-bit setting.
constexpr int kZoomPercentHighest = 65535;

// The recent file list keeps at most nine files.
constexpr int kRecentFilesHighest = 9;

// The tool bars whose saved visibility the page shows, in the order of the page's flags: the
// shell names each after its tool window, and keeps the visibility of a widget under its name
// followed by "/visible".
const struct
{
    const char *toolWindow;
    QCheckBox *Ui_GeneralOptionsPage::*box;
} kToolBars[] = {
        {"ribbonWidget", &Ui_GeneralOptionsPage::m_DisToolSetsCheckBox},
        {"commandLine", &Ui_GeneralOptionsPage::m_DisCmdLineCheckBox},
        {"toolControls", &Ui_GeneralOptionsPage::m_DisSatBarCheckBox},
};

QString toolBarKey(const char *toolWindow)
{
    return QLatin1String(toolWindow) + QLatin1String("_toolbar") + QLatin1String("/visible");
}

// The settings store opened on the shell's user interface group.
std::unique_ptr<QSettings> openUiGroup()
{
    std::unique_ptr<QSettings> settings(pvuinfo::newUserSettings());
    settings->beginGroup(pvuinfo::settingsKey(QLatin1String(kUiGroup)));
    return settings;
}

// A number as the fields show it, and the field's text read back: text that is not a decimal
// integer reads as 0.
QString numberText(int value)
{
    return QStringLiteral("%1").arg(value);
}

int fieldNumber(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok, 10);
    return ok ? value : 0;
}

// The 16-bit value of a result buffer widened with its sign; 0 for one that could not be read.
int shortValue(bool read, const resbuf &value)
{
    return read && value.restype == RTSHORT ? int(value.resval.rint) : 0;
}

int readShortSysvar(const wchar_t *name)
{
    resbuf value{};
    const bool read = ktedGetVar(name, &value) == RTNORM;
    return shortValue(read, value);
}

// Fields can hold numbers their validators would not accept (those still being typed, or text
// set otherwise). Such a number is written only when the setting's 16 bits hold it: its low 16
// bits would be another, valid-looking number (70000 would become 4464). What the setting does
// with a number it holds is its own range check.
bool fitsShort(int value)
{
    return value >= std::numeric_limits<short>::min() && value <= std::numeric_limits<short>::max();
}

bool fitsUnsignedShort(int value)
{
    return value >= 0 && value <= kZoomPercentHighest;
}

resbuf shortBuffer(int value)
{
    resbuf buffer{};
    buffer.restype = RTSHORT;
    buffer.resval.rint = static_cast<short>(value);
    return buffer;
}

void writeShortSysvar(const wchar_t *name, int value)
{
    if (!fitsShort(value))
        return;
    const resbuf buffer = shortBuffer(value);
    (void)ktedSetVar(name, &buffer);
}

} // namespace

// PvGeneralOptionsWidget

PvGeneralOptionsWidget::PvGeneralOptionsWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui_GeneralOptionsPage)
{
    ui->setupUi(this);
}

PvGeneralOptionsWidget::~PvGeneralOptionsWidget()
{
    delete ui;
}

void PvGeneralOptionsWidget::OnKillfocusRecentFileNum()
{
    checkRange(ui->m_NumOfRecFilesLineEdit, 9, "Please enter an interger between 0 to 9.");
}

void PvGeneralOptionsWidget::OnKillfocusGripObjLimit()
{
    checkRange(ui->m_ObjSelOfGripLineEdit, 32767, "Please enter an interger between 0 to 32767.");
}

void PvGeneralOptionsWidget::OnKillfocusCrosshairSize()
{
    checkRange(ui->m_CrosshairSizeLineEdit, 100, "Please enter an interger between 0 to 100.");
}

void PvGeneralOptionsWidget::checkRange(QLineEdit *edit, unsigned int highest, const char *message)
{
    // Compared unsigned, a negative number fails like one above the range.
    if (static_cast<unsigned int>(fieldNumber(edit)) <= highest)
        return;
    (void)QMessageBox::warning(this, QString(), QObject::staticMetaObject.tr(message, nullptr),
                               QMessageBox::Ok);
    edit->setFocus();
}

// PvGeneralOptionsPage

QString PvGeneralOptionsPage::name() const
{
    return QCoreApplication::translate("PvGeneralOptionsPage", "General");
}

void PvGeneralOptionsPage::fillPage()
{
    (void)OnInitDialog();
}

bool PvGeneralOptionsPage::OnInitDialog()
{
    PvGeneralOptionsWidget *page = widget();
    if (!page)
        return false;
    Ui_GeneralOptionsPage *ui = page->GetUi();
    ITavoConfigDataManager *config = getConfigDataManager();

    m_zoomPercent = config ? int(static_cast<unsigned short>(config->getZoomPercent())) : 0;
    ui->m_ArcAndCirSmoothLineEdit->setValidator(new QIntValidator(0, kZoomPercentHighest, page));
    ui->m_ArcAndCirSmoothLineEdit->setText(numberText(m_zoomPercent));

    m_rasterWhilePanning = readShortSysvar(L"RTDISPLAY") == 0;
    ui->m_PanAndZoomRasteImageCheckBox->setChecked(m_rasterWhilePanning);
    m_hatchHiddenWhileZooming = readShortSysvar(L"ZOOMDISPHATCH") == 0;
    ui->m_NotDisHatZoomCheckBox->setChecked(m_hatchHiddenWhileZooming);

    m_crosshairSize = readShortSysvar(L"CURSORSIZE");
    ui->m_CrosshairSizeLineEdit->setValidator(new QIntValidator(1, 100, page));
    ui->m_CrosshairSizeLineEdit->setText(numberText(m_crosshairSize));

    m_gripObjectLimit = readShortSysvar(L"GRIPOBJLIMIT");
    ui->m_ObjSelOfGripLineEdit->setValidator(new QIntValidator(0, 32767, page));
    ui->m_ObjSelOfGripLineEdit->setText(numberText(m_gripObjectLimit));

    resbuf recent{};
    const bool read = config && config->tavoGetRegVar(L"MRUFILECNT", &recent);
    m_recentFileCount = shortValue(read, recent);
    ui->m_NumOfRecFilesLineEdit->setValidator(new QIntValidator(0, 9, page));
    ui->m_NumOfRecFilesLineEdit->setText(numberText(m_recentFileCount));

    ui->m_CrosshairColorComboBox->hide();
    ui->label_5->hide();

    static_assert(sizeof m_toolBarShown == std::size(kToolBars), "one flag per tool bar");
    const std::unique_ptr<QSettings> settings = openUiGroup();
    for (std::size_t i = 0; i < std::size(kToolBars); ++i) {
        m_toolBarShown[i] = settings->value(toolBarKey(kToolBars[i].toolWindow), true).toBool();
        (ui->*kToolBars[i].box)->setChecked(m_toolBarShown[i]);
    }
    settings->endGroup();
    return true;
}

void PvGeneralOptionsPage::apply()
{
    PvGeneralOptionsWidget *page = widget();
    if (!page)
        return;
    const Ui_GeneralOptionsPage *ui = page->GetUi();
    ITavoConfigDataManager *config = getConfigDataManager();

    const int zoomPercent = fieldNumber(ui->m_ArcAndCirSmoothLineEdit);
    if (config && fitsUnsignedShort(zoomPercent))
        (void)config->setZoomPercent(zoomPercent);

    writeShortSysvar(L"RTDISPLAY", ui->m_PanAndZoomRasteImageCheckBox->isChecked() ? 0 : 1);
    writeShortSysvar(L"ZOOMDISPHATCH", ui->m_NotDisHatZoomCheckBox->isChecked() ? 0 : 1);
    writeShortSysvar(L"CURSORSIZE", fieldNumber(ui->m_CrosshairSizeLineEdit));
    writeShortSysvar(L"GRIPOBJLIMIT", fieldNumber(ui->m_ObjSelOfGripLineEdit));
    const int recentFiles = fieldNumber(ui->m_NumOfRecFilesLineEdit);
    // The registry-backed count takes any number it is given: its range is checked here.
    if (config && recentFiles >= 0 && recentFiles <= kRecentFilesHighest) {
        const resbuf recent = shortBuffer(recentFiles);
        (void)config->tavoSetRegVar(L"MRUFILECNT", &recent);
    }

    const std::unique_ptr<QSettings> settings = openUiGroup();
    for (std::size_t i = 0; i < std::size(kToolBars); ++i) {
        m_toolBarShown[i] = (ui->*kToolBars[i].box)->isChecked();
        settings->setValue(toolBarKey(kToolBars[i].toolWindow), m_toolBarShown[i]);
    }
    settings->endGroup();
}
