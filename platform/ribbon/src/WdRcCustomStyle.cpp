#include "WdRcCustomStyle.h"

#include <QPainter>
#include <QStyleOptionComboBox>

namespace WdRc {

CustomStyle::CustomStyle() = default;

CustomStyle::~CustomStyle() = default;

void CustomStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    if (static_cast<quint32>(element) != PE_RibbonComboBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!combo || !painter)
        return;
    const QRect r = combo->rect;
    const bool active = combo->state & (State_MouseOver | State_HasFocus);
    const QPen textPen = painter->pen();
    painter->save();
    painter->fillRect(r, combo->palette.brush(QPalette::Button));
    painter->setPen(combo->palette.color(active ? QPalette::Highlight : QPalette::Mid));
    painter->drawRect(r.adjusted(0, 0, -1, -1));

    QRect text = r.adjusted(4, 0, -4, 0);
    if (!combo->currentIcon.isNull()) {
        const QSize size = combo->iconSize.isValid() ? combo->iconSize : QSize(16, 16);
        const QRect iconRect(text.left(), r.top() + (r.height() - size.height()) / 2, size.width(),
                             size.height());
        combo->currentIcon.paint(painter, iconRect);
        text.setLeft(iconRect.right() + 5);
    }
    // The caller chose the text's colour through the painter's pen.
    painter->setPen(textPen);
    painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            combo->fontMetrics.elidedText(combo->currentText, Qt::ElideRight, text.width()));
    painter->restore();
}

} // namespace WdRc
