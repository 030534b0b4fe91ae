#include "PvCcLineComboBoxes.h"

#include "PvCcLineWeightDialog.h"
#include "PvCcLineWeightRows.h"
#include "PvCcSamplePix.h"

#include <QListWidgetItem>
#include <QPainter>

namespace {

const QSize kLineSampleSize(48, 16);
const QSize kLineComboSize(150, 20);
// The lineweight drop-down keeps this height when its rows grow, so the longer list scrolls.
constexpr int kLineWeightDropDownHeight = 210;
// The rows the lineweight combo box has before its drop-down first opens.
constexpr int kLineWeightFirstRows = 9;

// The drop-down panel shows up to ten rows above its settings button; more rows scroll.
int lineComboDropDownHeight(int rows, int rowHeight)
{
    return (rows > 9 ? 10 : rows) * rowHeight + 30;
}

// A framed sample of a text style: the text centred on white.
QPixmap textStyleSample(const QString &text)
{
    QPixmap pixmap(kLineSampleSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), 1, Qt::SolidLine));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    painter.drawRect(1, 1, 44,
                     13); // with its one-pixel outline the frame covers (1, 1) to (45, 14)
    painter.end();
    return pixmap;
}

} // namespace

namespace PvCc {

LineTypeComboBox::LineTypeComboBox(QWidget *parent)
    : BaseComboBox(parent),
      lineTypeNames{QStringLiteral("By Layer"), QStringLiteral("By Block"),
                    QStringLiteral("Continuous")},
      penStyles{Qt::SolidLine, Qt::SolidLine, Qt::SolidLine}
{
    setButtonText(QStringLiteral("Others..."));
    setFixedSize(kLineComboSize);
    setItemIconSize(kLineSampleSize);
    for (int row = 0; row < lineTypeNames.size(); ++row)
        addItem(drawLineType(penStyles.at(row)), lineTypeNames.at(row));
    setListWidgetHeight(lineComboDropDownHeight(lineTypeNames.size(), 20));
    setCurrentIndex(0);
}

LineTypeComboBox::~LineTypeComboBox() = default;

void LineTypeComboBox::openDialog() {}

LineWidthComboBox::LineWidthComboBox(QWidget *parent)
    : BaseComboBox(parent), settingsDialog(new PvLineWeightDialog)
{
    setItemIconSize(kLineSampleSize);
    setButtonText(QStringLiteral("Lineweight settings..."));
    setFixedSize(kLineComboSize);
    mmNames = lineWeightRowTexts(lineWeightLeadRows(), false);
    inchNames = lineWeightRowTexts(lineWeightLeadRows(), true);
    weightSamples = lineWeightRowIcons(mmNames.size());
    for (int row = 0; row < kLineWeightFirstRows && row < mmNames.size(); ++row)
        addItem(weightSamples.at(row), mmNames.at(row));
    setListWidgetHeight(kLineWeightDropDownHeight);
    setCurrentIndex(0);
    connect(this, &BaseComboBox::addMoreItem, this, &LineWidthComboBox::slotAddMoreItem);
    connect(settingsDialog, &PvLineWeightDialog::lineWeightChanged, this,
            &LineWidthComboBox::slotSettingsChanged);
}

LineWidthComboBox::~LineWidthComboBox()
{
    delete settingsDialog;
}

void LineWidthComboBox::slotAddMoreItem()
{
    if (allRowsAdded)
        return;
    allRowsAdded = true;
    if (mmNames.size() <= kLineWeightFirstRows)
        return;
    const QStringList &names = isInitMM ? mmNames : inchNames;
    for (int row = kLineWeightFirstRows; row < names.size(); ++row)
        addItem(weightSamples.at(row), names.at(row));
    setListWidgetHeight(kLineWeightDropDownHeight);
}

void LineWidthComboBox::slotSettingsChanged(bool isInitMM, int currentRow)
{
    this->isInitMM = isInitMM;
    dialogRow = currentRow;
}

void LineWidthComboBox::openDialog()
{
    // The dialog offers all 27 rows, so the combo box has them all before one is chosen, also
    // when the dialog is run before the drop-down ever opened.
    slotAddMoreItem();
    settingsDialog->setCurrentLineweight(currentRow());
    if (settingsDialog->exec() != QDialog::Accepted)
        return;
    // The rows show the unit the dialog reported, millimetres again after an earlier choice of
    // inches too.
    const QStringList &names = isInitMM ? mmNames : inchNames;
    for (int row = 0; row < names.size(); ++row) {
        if (QListWidgetItem *rowItem = item(row))
            rowItem->setText(names.at(row));
    }
    // A dialog accepted with no row current keeps the row, shown in the new unit.
    setCurrentIndex(item(dialogRow) ? dialogRow : currentRow());
}

TextStyleComboBox::TextStyleComboBox(QWidget *parent)
    : BaseComboBox(parent),
      styleNames{QStringLiteral("Standard")},
      sampleTexts{QStringLiteral("AaBbCc")}
{
    setFixedSize(kLineComboSize);
    setItemIconSize(kLineSampleSize);
    setViewMode(1);
    setButtonText(QStringLiteral("Manager Text Styles..."));
    hideShowIcon();
    for (int row = 0; row < styleNames.size() && row < sampleTexts.size(); ++row)
        addItem(textStyleSample(sampleTexts.at(row)), styleNames.at(row));
    setListWidgetHeight(lineComboDropDownHeight(styleNames.size(), 80));
    setCurrentIndex(0);
}

TextStyleComboBox::~TextStyleComboBox() = default;

void TextStyleComboBox::openDialog() {}

} // namespace PvCc
