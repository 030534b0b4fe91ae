// The application style of the ribbon library.
#pragma once

#include <QProxyStyle>

#include "RibbonControlsExport.h"

namespace WdRc {

/// The default style with the library's own elements added. An element of its own reaches
/// drawPrimitive as a QStyle::PrimitiveElement with one of the values below.
class RIBBONCONTROLS_EXPORT CustomStyle : public QProxyStyle
{
    Q_OBJECT

public:
    /// The panel and current text of a ribbon page combo box, from a QStyleOptionComboBox; the
    /// text is drawn with the painter's pen. Other options draw nothing.
    static constexpr quint32 PE_RibbonComboBox = 0xFF004002u;

    CustomStyle();
    ~CustomStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace WdRc
