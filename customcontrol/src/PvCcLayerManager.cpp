/*
 * Builds the layer panel: a label and a search field above the layer table. Text typed in the
 * field travels as searchTextChanged to the table, which hides the rows that do not match. In
 * return the table sends the current layer's name to the label, and its change signal is passed on
 * as layerManagerChanged. The slots for adding, deleting and choosing a layer hand over to the
 * table, which holds the rows.
 */
#include "PvCcLayerManager.h"

#include "PvCcLayerTableWidget.h"
#include "PvCcPictures.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace PvCc {

namespace {

const QLatin1String kSearchPicture(":/IDB_LAYER_SEARCH.bmp");
const QLatin1String kClearPicture(":/PvLayer_SearchClose.bmp");

} // namespace

SearchLayerEdit::SearchLayerEdit(QWidget *parent)
    : QLineEdit(parent), searchButton(new QPushButton(this))
{
    setFixedHeight(20);

    const QPixmap magnifier = maskedPixmap(kSearchPicture);
    searchButton->setIcon(QIcon(magnifier));
    searchButton->setIconSize(magnifier.size());
    searchButton->setFixedSize(magnifier.size());
    searchButton->setFlat(true);
    searchButton->setObjectName(tr("searchBtn"));
    searchButton->setCursor(Qt::ArrowCursor);

    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 2, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(searchButton);
    setLayout(layout);

    setPlaceholderText(tr("Search for layer"));
    // Keeps long text from running under the button, which the stretch pushes to the right edge.
    setTextMargins(0, 0, searchButton->width(), 0);

    connect(searchButton, &QPushButton::clicked, this, &SearchLayerEdit::slotSearchButton);
    connect(this, &QLineEdit::textChanged, this, &SearchLayerEdit::slotTextChanged);
    connect(this, &QLineEdit::editingFinished, this, &SearchLayerEdit::slotLoseFocus);
}

SearchLayerEdit::~SearchLayerEdit()
{
    delete searchButton;
}

void SearchLayerEdit::slotSearchButton()
{
    searchButton->setIcon(QIcon(maskedPixmap(kSearchPicture)));
    setText(QString());
    // If the field held text, setText has already sent an empty pattern through slotTextChanged.
    // On an empty field textChanged stays silent, and this is the only signal.
    emit searchTextChanged(QString());
}

void SearchLayerEdit::slotLoseFocus()
{
    // editingFinished also comes with the Return key, while the field still has focus; the text
    // then stays.
    if (hasFocus())
        return;
    const QString current = text();
    // A lone "*" matches every layer, just as an empty field does, so it is cleared and the
    // placeholder returns. A pattern such as "Wall*" stays and keeps filtering.
    if (current != QLatin1String("*") && !current.isEmpty())
        return;
    setText(QString());
    searchButton->setIcon(QIcon(maskedPixmap(kSearchPicture)));
    emit searchTextChanged(QString());
}

void SearchLayerEdit::slotTextChanged(const QString &text)
{
    searchButton->setIcon(QIcon(maskedPixmap(text.isEmpty() ? kSearchPicture : kClearPicture)));
    emit searchTextChanged(text);
}

void SearchLayerEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
}

LayerManager::LayerManager(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Layer Manager"));
    setWindowTitle(tr("Layer Manager"));
    loadPixmap();

    currentLayerLabel = new QLabel;
    currentLayerLabel->setFixedHeight(20);
    currentLayerLabel->setText(QStringLiteral("Current layer: 0"));
    auto *search = new SearchLayerEdit;
    search->setFixedHeight(20);

    auto *top = new QWidget;
    auto *topLayout = new QHBoxLayout;
    topLayout->setSpacing(20);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(currentLayerLabel);
    topLayout->addWidget(search);
    top->setLayout(topLayout);

    layerTable = new LayerTableWidget;

    auto *layout = new QVBoxLayout;
    layout->setSpacing(1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(top);
    layout->addWidget(layerTable);
    setLayout(layout);
    setContentsMargins(0, 0, 0, 0);

    connect(layerTable, &LayerTableWidget::updateCurretnLayer, this,
            &LayerManager::slotUpdateLineEdit);
    connect(search, &SearchLayerEdit::searchTextChanged, layerTable,
            &LayerTableWidget::slotSearchLayer);
    connect(layerTable, &LayerTableWidget::updateLayerCombo, this, &LayerManager::slotLayerChanged);
}

LayerManager::~LayerManager()
{
    // A deleted child leaves its parent's list, so QWidget does not delete it again; the search
    // field goes with the panel.
    delete currentLayerLabel;
    currentLayerLabel = nullptr;
    delete layerTable;
    layerTable = nullptr;
}

QSize LayerManager::sizeHint() const
{
    return QSize(300, 500);
}

QPixmap LayerManager::drawIcon(LayerIcons icon, QSize size)
{
    QPixmap pixmap(size);
    if (pixmap.isNull())
        return pixmap;
    // A new QPixmap has undefined content, which would show through the masked parts of the icon.
    pixmap.fill(Qt::transparent);
    // The icons stand side by side, each after a one-pixel gap: at width 16, icon 2 starts at 2 *
    // 17 + 1 = 35.
    const int left = static_cast<int>(icon) * (size.width() + 1) + 1;
    QPainter painter(&pixmap);
    painter.drawPixmap(QPoint(0, 0), toolbarPixmap, QRect(left, 0, size.width(), size.height()));
    return pixmap;
}

void LayerManager::slotLayerChanged()
{
    emit layerManagerChanged();
}

void LayerManager::slotNewLayer()
{
    layerTable->addLayer();
}

void LayerManager::slotDeleteLayer()
{
    layerTable->remove();
}

void LayerManager::slotCurrentLayer()
{
    layerTable->setCurrentLayer();
}

void LayerManager::slotUpdateLineEdit(QString name)
{
    currentLayerLabel->setText(tr("Current layer: ") + name);
}

// Reloads all rows; the table then sends the current layer's name, which refreshes the label. If
// no layers are read, the label keeps its text.
void LayerManager::slotUpLayerModel()
{
    if (layerTable)
        layerTable->InitLayerModel();
}

void LayerManager::loadPixmap()
{
    toolbarPixmap = maskedPixmap(QStringLiteral(":/layertoolbar.bmp"));
}

} // namespace PvCc
