// The picture combo box of the seven visual styles.
#pragma once

#include "PvCcBaseComboBox.h"
#include "PvCustomControlExport.h"

namespace PvCc {

/// Offers the seven visual styles as 50 × 50 previews with their names in an icon view, and
/// shows "2D wireframe" from the start. A host reads the choice through `currentRow` or the
/// field's text; the popup has no settings button.
class PVCUSTOMCONTROL_EXPORT VisualStyleComboBox : public BaseComboBox
{
    Q_OBJECT

public:
    explicit VisualStyleComboBox(QWidget *parent = nullptr);
    ~VisualStyleComboBox() override;
};

} // namespace PvCc
