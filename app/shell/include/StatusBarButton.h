// A button of the option tools that shows one drafting mode and toggles it.
#pragma once

#include <QString>
#include <QToolButton>

namespace PVUI {

/// A small checkable button: a click sends its internal command to the active document as
/// typed input; updateStatusBar shows the state of the mode of its index.
class StatusBarButton : public QToolButton
{
    Q_OBJECT
public:
    /// The modes an index shows; any other index shows unchecked.
    enum StateIndex {
        SnapMode = 0,
        Grid = 1,
        OrthoMode = 2,
        PolarTracking = 3,
        ObjectSnap = 4,
        ObjectSnapTracking = 5,
        LineweightDisplay = 6,
        SelectionCycling = 7,
    };

    explicit StatusBarButton(QWidget *parent = nullptr);
    ~StatusBarButton() override;

    void setCmdName(const QString &name) { m_cmdName = name; }

    QString cmdName() const { return m_cmdName; }

    /// The characters handed over with the name: its length plus one for the terminator.
    void setCmdlength(int length) { m_cmdLength = length; }

    int cmdLength() const { return m_cmdLength; }

    void setCurrentIndex(int index) { m_currentIndex = index; }

    int currentIndex() const { return m_currentIndex; }

    /// Whether the mode of index is on in the working drawing; false for an unknown index.
    static bool isStateOn(int index);

public slots:
    void slotClicked();
    /// Posts command with length characters (the terminator counted) to the active document's
    /// input object as one kind-0 record; nothing without one. A length beyond the command and
    /// its terminator is cut to them; a negative length posts nothing.
    void InvokeInternalCmd(QString command, int length);
    /// Checks the button when its mode is on.
    void updateStatusBar();

private:
    QString m_cmdName;
    int m_cmdLength = 0;
    int m_currentIndex = -1;
};

} // namespace PVUI
