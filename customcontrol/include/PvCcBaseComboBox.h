// The picture combo box: a field showing the chosen picture and text, and a drop-down panel of
// picture rows with a settings button under it.
#pragma once

#include "PvCustomControlExport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;

namespace PvCc {

/// The read-only field of a picture combo box. Its own text stays empty: the picture and the text
/// are two labels laid out inside it.
class PVCUSTOMCONTROL_EXPORT BaseEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit BaseEdit(QWidget *parent = nullptr);
    ~BaseEdit() override;

    void hideIcon();
    void setCurrentIcon(const QPixmap &pixmap);
    /// Shows the text with its white space simplified.
    void setCurrentText(const QString &text);

    /// What the field shows.
    QPixmap currentIcon() const;
    QString currentCaption() const;
    bool isIconShown() const;

private:
    QLabel *iconLabel;
    QLabel *captionLabel;
};

/// A list that reports a row only when a left-button press inside it is released.
class PVCUSTOMCONTROL_EXPORT ListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ListWidget(QWidget *parent = nullptr);

signals:
    void showItem(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool pressed = false;
};

/// The drop-down panel: the picture rows above the settings button.
class PVCUSTOMCONTROL_EXPORT ListView : public QWidget
{
    Q_OBJECT

public:
    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

    /// Appends a row and sizes it for the list's view mode.
    void addItem(const QPixmap &pixmap, const QString &text);
    /// Makes the row current and reports it as if it had been picked.
    void setCurrentRow(int row);

    /// 0 list mode, 1 icon mode.
    int viewMode() const;
    void setViewMode(int mode);
    void setItemIconSize(const QSize &size);
    void setItemHeight(int height);
    int itemHeight() const;
    void setButtonText(const QString &text);
    void hideSettingBtn();
    QListWidgetItem *currentItem() const;
    int currentRow() const;
    /// nullptr for a row out of range.
    QListWidgetItem *item(int row) const;

signals:
    void currentItemChanged(const QPixmap &pixmap, const QString &text);
    void triggerDialog();

public slots:
    /// Emits currentItemChanged with the row's picture and text; a row out of range emits nothing.
    void slotRowChanged(int row);
    void slotButtonPress();

private:
    ListWidget *rowList;
    QPushButton *settingButton;
    // A view made outside a combo box gets list rows of a usual list height.
    int m_itemHeight = 20;
};

/// A combo box whose choice is the current row of its drop-down panel: its own model holds the one
/// row that carries the panel, so QComboBox's current index never carries the choice.
class PVCUSTOMCONTROL_EXPORT BaseComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit BaseComboBox(QWidget *parent = nullptr);
    ~BaseComboBox() override;

    void showPopup() override;

    /// Makes the row of the panel's list current, shows it in the field and closes the drop-down.
    void setCurrentIndex(int row);
    void addItem(const QPixmap &pixmap, const QString &text);
    /// nullptr for a row out of range.
    QListWidgetItem *item(int row) const;
    int currentRow() const;
    void setButtonText(const QString &text);
    void setItemIconSize(const QSize &size);
    void setViewMode(int mode);
    void hideShowIcon();
    void hideSettingBtn();
    /// Sets the height of the drop-down panel.
    void setListWidgetHeight(int height);

    BaseEdit *baseEdit() const { return edit; }

    ListView *panel() const { return listView; }

signals:
    void addMoreItem();

public slots:
    /// Does nothing here; a combo box with a settings dialog opens it.
    virtual void openDialog();
    void showCurrentItem(const QPixmap &pixmap, const QString &text);

private:
    ListView *listView;
    BaseEdit *edit;
    QListWidget *popupView;
};

} // namespace PvCc
