// The colour dialog: the colour indexes as a grid of swatches, by layer and by block, the index
// or name typed, and red, green and blue for a true colour.

#include "PvColorDialog.h"

#include "PvBasePalette.h"
#include "PvColorDialogWidget.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cwchar>

namespace {

// Index 7 draws as the foreground and 256 (by layer) as the layer's colour; 0 (by block) has
// no colour of its own and shows as the foreground too.
QColor aciColor(int index)
{
    if (index < 1 || index > 255)
        index = 7;
    // Entries are four bytes and start at index 1: index 1 begins at byte 0, index 7 at byte 24.
    const unsigned char *entry =
            GetBasePaletteColors() + std::size_t(index - 1) * kPvBasePaletteEntrySize;
    return QColor(entry[0], entry[1], entry[2]);
}

QColor colorOf(const CpvColor &color)
{
    // GetRGB has red in the lowest byte where Qt's QRgb has blue, so the channels are unpacked one
    // by one; passing the value on as a QRgb would swap red and blue.
    const unsigned long rgb = color.GetRGB();
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// The text serves both as the caption and as the content of the typed field. takeTypedText can
// read back a number from 1 to 255 and the two names; "10,20,30" is no number to it and simply
// leaves the colour as it is.
QString colorCaption(const CpvColor &color)
{
    if (color.IsTrueColor())
        return QStringLiteral("%1,%2,%3").arg(color.Red()).arg(color.Green()).arg(color.Blue());
    if (color.IsByLayer())
        return QStringLiteral("ByLayer");
    if (color.IsByBlock())
        return QStringLiteral("ByBlock");
    return QString::number(color.GetColorIndex());
}

void setSwatch(QLabel *label, const QColor &color)
{
    label->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

} // namespace

// ---- The grid of indexes --------------------------------------------------------------------

PvAciGrid::PvAciGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aciGrid"));
    setFocusPolicy(Qt::StrongFocus);
}

QSize PvAciGrid::sizeHint() const
{
    // Rounded up: 255 cells in 24 columns take 11 rows, the last with 15 cells, so the hint is 385
    // by 177 pixels.
    const int rows = (255 + kColumns - 1) / kColumns;
    return QSize(kColumns * kCell + 1, rows * kCell + 1);
}

int PvAciGrid::indexAt(const QPoint &point) const
{
    // Integer division rounds towards zero, so without this test x = -5 would land in column 0.
    if (point.x() < 0 || point.y() < 0)
        return 0;
    const int column = point.x() / kCell;
    const int row = point.y() / kCell;
    // Without this test x = 384 would give column 24 and so the first cell of the next row. Rows
    // need no such test, because the limit of 255 below also catches points under the grid and the
    // unused end of the last row.
    if (column >= kColumns)
        return 0;
    // Point (40, 20) is in column 2, row 1: 24 + 2 + 1 = index 27.
    const int index = row * kColumns + column + 1;
    return index <= 255 ? index : 0;
}

QPoint PvAciGrid::cellCentre(int index) const
{
    // The reverse of indexAt: index 27 is cell 26, column 2, row 1, with its centre at (40, 24).
    const int at = index - 1;
    return QPoint((at % kColumns) * kCell + kCell / 2, (at / kColumns) * kCell + kCell / 2);
}

void PvAciGrid::setCurrent(int index)
{
    // Any other value, such as 0 or 256, leaves no cell marked. No signal is sent from here, so
    // showChosen can call this without starting another choice.
    m_current = index >= 1 && index <= 255 ? index : 0;
    update();
}

void PvAciGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int index = 1; index <= 255; ++index) {
        const QPoint centre = cellCentre(index);
        const QRect cell(centre.x() - kCell / 2, centre.y() - kCell / 2, kCell, kCell);
        // The swatch fills 14 by 14 pixels of its 16-pixel cell, which leaves a gap between
        // neighbours.
        painter.fillRect(cell.adjusted(1, 1, -1, -1), aciColor(index));
        if (index == m_current) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
}

void PvAciGrid::mousePressEvent(QMouseEvent *event)
{
    // 0 covers both another button and a click outside the cells; the base class then handles the
    // event.
    const int index = event->button() == Qt::LeftButton ? indexAt(event->pos()) : 0;
    if (index == 0)
        return QWidget::mousePressEvent(event);
    setCurrent(index);
    emit chosen(index);
}

void PvAciGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = event->button() == Qt::LeftButton ? indexAt(event->pos()) : 0;
    if (index == 0)
        return QWidget::mouseDoubleClickEvent(event);
    setCurrent(index);
    // The order matters: chosen puts the index into the dialog's colour before accepted closes the
    // dialog.
    emit chosen(index);
    emit accepted(index);
}

// ---- The dialog ---------------------------------------------------------------------------

PvColorDialogWidget::PvColorDialogWidget(const CpvColor &initial, const CpvColor &layer,
                                         int options, int tabs, QWidget *parent)
    : QDialog(parent), m_color(initial), m_layer(layer)
{
    setObjectName(QStringLiteral("colorDialog"));
    setWindowTitle(QStringLiteral("Select Color"));
    m_metaColors = (options & kPvColorDlgNoMetaColors) == 0;
    // A colour that the options refuse is not offered as the start either.
    if (!m_metaColors && (m_color.IsByLayer() || m_color.IsByBlock()))
        (void)m_color.SetColor(CpvColor::kByIndex, 7, 0, nullptr);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("colorTabs"));

    // This page is built even when it gets no tab, because showChosen writes to its grid and text
    // field in any case.
    auto *indexPage = new QWidget(m_tabs);
    auto *indexLayout = new QVBoxLayout(indexPage);
    m_grid = new PvAciGrid(indexPage);
    indexLayout->addWidget(m_grid);
    auto *metaRow = new QHBoxLayout;
    m_byLayer = new QPushButton(QStringLiteral("ByLayer"), indexPage);
    m_byLayer->setObjectName(QStringLiteral("byLayer"));
    m_byBlock = new QPushButton(QStringLiteral("ByBlock"), indexPage);
    m_byBlock->setObjectName(QStringLiteral("byBlock"));
    // Hidden rather than left out, since the connections and the icon set below use both buttons
    // whatever the options are.
    m_byLayer->setVisible(m_metaColors);
    m_byBlock->setVisible(m_metaColors);
    metaRow->addWidget(m_byLayer);
    metaRow->addWidget(m_byBlock);
    metaRow->addStretch();
    indexLayout->addLayout(metaRow);
    auto *typedRow = new QHBoxLayout;
    typedRow->addWidget(new QLabel(QStringLiteral("Color:"), indexPage));
    m_typed = new QLineEdit(indexPage);
    m_typed->setObjectName(QStringLiteral("colorText"));
    typedRow->addWidget(m_typed);
    indexLayout->addLayout(typedRow);
    // The index tab is dropped only when the true colours alone are asked for: tabs 0 and 1 show
    // the index colours, 2 the true colours, 3 both.
    const bool indexTab = (tabs & kIndexTab) != 0 || (tabs & kTrueColorTab) == 0;
    if (indexTab)
        m_tabs->addTab(indexPage, QStringLiteral("Index Color"));
    else
        indexPage->hide();

    // Without this bit the three spin boxes stay null, which showChosen checks through m_red.
    if (tabs & kTrueColorTab) {
        auto *truePage = new QWidget(m_tabs);
        truePage->setObjectName(QStringLiteral("trueColorPage"));
        auto *trueLayout = new QGridLayout(truePage);
        const char *names[3] = {"red", "green", "blue"};
        const char *captions[3] = {"Red:", "Green:", "Blue:"};
        // Addresses of the members, so that the loop stores each new spin box in its own field.
        QSpinBox **spins[3] = {&m_red, &m_green, &m_blue};
        for (int i = 0; i < 3; ++i) {
            *spins[i] = new QSpinBox(truePage);
            (*spins[i])->setObjectName(QString::fromLatin1(names[i]));
            (*spins[i])->setRange(0, 255);
            trueLayout->addWidget(new QLabel(QString::fromLatin1(captions[i]), truePage), i, 0);
            trueLayout->addWidget(*spins[i], i, 1);
            // valueChanged is also sent when code sets the value; the flag lets only the user's
            // changes through to chooseTrueColor.
            connect(*spins[i], QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
                if (!m_settingSpins)
                    chooseTrueColor();
            });
        }
        m_tabs->addTab(truePage, QStringLiteral("True Color"));
        if (m_color.IsTrueColor() || !indexTab)
            m_tabs->setCurrentWidget(truePage);
    }

    auto *chosenRow = new QHBoxLayout;
    m_swatch = new QLabel(this);
    m_swatch->setObjectName(QStringLiteral("colorSwatch"));
    m_swatch->setFixedSize(48, 24);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("colorCaption"));
    chosenRow->addWidget(m_swatch);
    chosenRow->addWidget(m_caption);
    chosenRow->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(chosenRow);
    layout->addWidget(buttons);

    connect(m_grid, &PvAciGrid::chosen, this, &PvColorDialogWidget::chooseIndex);
    connect(m_grid, &PvAciGrid::accepted, this, &QDialog::accept);
    connect(m_byLayer, &QPushButton::clicked, this, [this] { chooseIndex(256); });
    connect(m_byBlock, &QPushButton::clicked, this, [this] { chooseIndex(0); });
    // editingFinished comes on Return and also when the field loses focus, so typed text is taken
    // without Return as well.
    connect(m_typed, &QLineEdit::editingFinished, this, &PvColorDialogWidget::takeTypedText);
    // Return in the text takes the text, then accepts as the default button does.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    // By layer stands for the layer's colour: its button shows it.
    QPixmap layerSwatch(12, 12);
    layerSwatch.fill(colorOf(m_layer));
    m_byLayer->setIcon(QIcon(layerSwatch));
    // Must come after all widgets exist, as it writes to the swatch, the caption, the grid and the
    // text field.
    showChosen();
}

// The grid, the two buttons and the typed text all end here, with 0 for by block, 256 for by layer
// or a plain index, which is the range SetColor takes.
void PvColorDialogWidget::chooseIndex(int index)
{
    (void)m_color.SetColor(CpvColor::kByIndex, index, 0, nullptr);
    showChosen();
}

void PvColorDialogWidget::chooseTrueColor()
{
    // All three boxes are read although one has changed, and packed with red lowest as SetColor
    // expects.
    const unsigned long rgb = unsigned(m_red->value()) | unsigned(m_green->value()) << 8
                              | unsigned(m_blue->value()) << 16;
    (void)m_color.SetColor(CpvColor::kTrueColor, 0, rgb, nullptr);
    showChosen();
}

// A number from 1 to 255, or ByLayer or ByBlock where they are offered; anything else keeps
// the colour and the text shows it again.
void PvColorDialogWidget::takeTypedText()
{
    const QString text = m_typed->text().trimmed();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // 0 and 256 are refused as numbers, so typing them cannot choose by block or by layer where
    // the options rule these out.
    if (isNumber && number >= 1 && number <= 255)
        chooseIndex(number);
    else if (m_metaColors && text.compare(QStringLiteral("bylayer"), Qt::CaseInsensitive) == 0)
        chooseIndex(256);
    else if (m_metaColors && text.compare(QStringLiteral("byblock"), Qt::CaseInsensitive) == 0)
        chooseIndex(0);
    else
        showChosen();
}

// Brings every widget into line with m_color; whatever changes the colour must call this
// afterwards.
void PvColorDialogWidget::showChosen()
{
    const bool byLayer = m_color.IsByLayer();
    // By layer would otherwise show as the palette's foreground instead of the layer's colour.
    setSwatch(m_swatch, byLayer ? colorOf(m_layer) : colorOf(m_color));
    m_caption->setText(colorCaption(m_color));
    // By layer is 256 and by block 0, so for these, as for a true colour, the grid marks no cell.
    m_grid->setCurrent(m_color.IsTrueColor() ? 0 : m_color.GetColorIndex());
    m_typed->setText(colorCaption(m_color));
    if (m_red) {
        // Without the flag the first setValue would run chooseTrueColor with the new red and the
        // old green and blue, and overwrite m_color with that mixture, even turning an index into
        // a true colour.
        m_settingSpins = true;
        m_red->setValue(m_color.Red());
        m_green->setValue(m_color.Green());
        m_blue->setValue(m_color.Blue());
        m_settingSpins = false;
    }
}

// ---- The dialog function ------------------------------------------------------------------

bool DoSelectColorDlg(const CpvColor &initial, const CpvColor &second, const CpvColor &layer,
                      int options, CpvColor *result, int tabs)
{
    (void)second;
    // A process without a widget application (a tool, a test of the database) has nothing to
    // show the dialog on.
    if (!result || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    // The dialog works on its own copies of initial and layer, so result may point to either of
    // them. It ends with this function, hence the chosen colour is copied out before returning.
    PvColorDialogWidget dialog(initial, layer, options, tabs, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *result = dialog.color();
    return true;
}
