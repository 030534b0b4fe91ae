// The command line's edit line.
#pragma once

#include "TavoCmdLineDataSrc.h"

#include <QLineEdit>

class QAction;

namespace PVUI {

/// Shows the prompt and the typed text of the bound command-line data source. It never edits
/// the command text itself: every key goes into the active document's input object, and the
/// line changes when the data source redraws it.
class CommandLineEditor : public QLineEdit, public TavoCmdLinePresenterBase
{
    Q_OBJECT
public:
    explicit CommandLineEditor(QWidget *parent = nullptr);
    /// Takes itself off the bound data source.
    ~CommandLineEditor() override;

    /// Shows the prompt followed by the typed text; the idle prompt "Command: " is left out.
    /// Nothing changes without a source, when neither full is set nor the source's edit line
    /// changed, or in a display mode other than the history mode.
    void UpdateDisplay(bool full) override;
    /// Leaves the bound source and joins source (null: none), which redraws the line at once.
    void BindDataSource(TavoCmdLineDataSrc *source) override;
    void OnDataSourceDestroyed(TavoCmdLineDataSrc *source) override;

    /// Types text into the active document's input object, each UTF-16 unit as it stands, and
    /// lets the document take it; nothing without an input object.
    void processCommandStr(const QString &text);

    TavoCmdLineDataSrc *dataSource() const { return m_source; }

    /// Folded: the history shows fading lines; unfolded: the full history.
    bool isFolded() const { return m_folded; }

    QAction *foldAction() const { return m_foldAction; }

    QSize sizeHint() const override;

signals:
    void folded(bool folded);
    void geometryChanged();
    void focusState(bool focused);

public slots:
    void folderClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QAction *m_foldAction = nullptr;
    bool m_folded = true;
    TavoCmdLineDataSrc *m_source = nullptr;
};

} // namespace PVUI
