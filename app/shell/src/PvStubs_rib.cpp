// Stand-in bodies of the ribbon host: an empty panel and its tool bar.
#include "RibbonWidget.h"

namespace PVUI {

RibbonWidget::RibbonWidget(EnvironmentInterface *environment, QWidget *parent)
    : QWidget(parent), m_environment(environment)
{}

RibbonWidget::~RibbonWidget() = default;

void RibbonWidget::setCurrentIndex(int) {}

RibbonToolBar::RibbonToolBar(RibbonWidget *ribbon, QWidget *parent)
    : QToolBar(parent), m_ribbon(ribbon)
{}

RibbonToolBar::~RibbonToolBar() = default;

} // namespace PVUI
