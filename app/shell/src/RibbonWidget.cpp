#include "RibbonWidget.h"

#include "PVUIEnvironmentInterface.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include "PageComboBox.h"
#include "ScrollablePage.h"
#include "WdRcCustomStyle.h"
#include "WdRcRibbonToolPage.h"

namespace PVUI {

namespace {

// Margins of the ribbon host around its combo box and stack: left, top, right, bottom.
constexpr int kRibbonMarginLeft = 0;
constexpr int kRibbonMarginTop = 2;
constexpr int kRibbonMarginRight = 0;
constexpr int kRibbonMarginBottom = 2;

} // namespace

RibbonWidget::RibbonWidget(EnvironmentInterface *environment, QWidget *parent)
    : QWidget(parent),
      m_environment(environment),
      m_pPageComboBox(new PageComboBox),
      m_pPageStack(new QStackedWidget)
{
    m_pPageStack->layout()->setContentsMargins(2, 2, 2, 2);

    // Item i of the combo box and widget i of the stack belong to the same page.
    const QList<WdRc::RibbonToolPage *> pages =
            m_environment ? m_environment->ribbonToolPages() : QList<WdRc::RibbonToolPage *>();
    for (WdRc::RibbonToolPage *page : pages) {
        if (!page)
            continue;
        m_pPageComboBox->addItem(page->title());
        m_pPageStack->addWidget(new ScrollablePage(page));
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pPageComboBox);
    layout->addWidget(m_pPageStack);
    layout->setSpacing(0);
    layout->setContentsMargins(kRibbonMarginLeft, kRibbonMarginTop, kRibbonMarginRight,
                               kRibbonMarginBottom);

    connect(m_pPageComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RibbonWidget::setCurrentIndex);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

RibbonWidget::~RibbonWidget() = default;

QSize RibbonWidget::sizeHint() const
{
    const QSize stack = m_pPageStack->sizeHint();
    return QSize(kRibbonMarginLeft + stack.width() + kRibbonMarginRight,
                 kRibbonMarginTop + m_pPageComboBox->sizeHint().height() + stack.height()
                         + kRibbonMarginBottom);
}

void RibbonWidget::setCurrentIndex(int index)
{
    // The stack ignores an index it has no page for.
    m_pPageStack->setCurrentIndex(index);
}

PageComboBox::PageComboBox(QWidget *parent) : QComboBox(parent)
{
    setFixedHeight(20);
    view()->setMinimumHeight(20);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
}

PageComboBox::~PageComboBox() = default;

void PageComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The application style draws the box and its text; there is no arrow to open the list.
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    style()->drawPrimitive(
            static_cast<QStyle::PrimitiveElement>(WdRc::CustomStyle::PE_RibbonComboBox), &option,
            &painter, this);
}

ScrollablePage::ScrollablePage(QWidget *page, QWidget *parent) : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(page);
    setFrameShape(QFrame::NoFrame);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setStyleSheet(QStringLiteral("QScrollBar:vertical{width:4px;}"));
}

ScrollablePage::~ScrollablePage() = default;

QSize ScrollablePage::sizeHint() const
{
    const QWidget *page = widget();
    if (!page)
        return QScrollArea::sizeHint();
    const QSize hint = page->sizeHint();
    int width = hint.width();
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->sizeHint().width();
    int height = hint.height();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        height = qMin(height, (available.bottom() - available.top() + 1) * 2 / 3);
    }
    return QSize(width, height);
}

void ScrollablePage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
}

bool ScrollablePage::event(QEvent *event)
{
    return QScrollArea::event(event);
}

RibbonToolBar::RibbonToolBar(RibbonWidget *ribbon, QWidget *parent)
    : QToolBar(parent), m_ribbon(ribbon)
{
    layout()->setContentsMargins(0, 2, 0, 2);
    connect(this, &QToolBar::orientationChanged, this, &RibbonToolBar::changeOrientation);
}

RibbonToolBar::~RibbonToolBar() = default;

void RibbonToolBar::changeOrientation(Qt::Orientation orientation)
{
    if (isFloating() && orientation != m_orientation)
        setOrientation(m_orientation);
}

bool RibbonToolBar::event(QEvent *event)
{
    return QToolBar::event(event);
}

} // namespace PVUI
