// The combo box of the ribbon host's page titles.
#pragma once

#include <QComboBox>

class QPaintEvent;

namespace PVUI {

/// A 20-pixel-high list of the page titles, drawn by the application style without an arrow.
class PageComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit PageComboBox(QWidget *parent = nullptr);
    ~PageComboBox() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace PVUI
