// The history window above the command line's edit line.
#pragma once

#include "TavoCmdLineDataSrc.h"

#include <QFont>
#include <QStackedWidget>

namespace PVUI {

class CommandLineEditor;
class FadedHistory;
class PersistentHistory;

/// Shows the lines the command machinery writes: fading lines while the edit line is folded
/// (page 0), the full history while it is unfolded (page 1). A frameless translucent window of
/// its own, a child of the edit line, sitting on top of it.
class CommandLineHistory : public QStackedWidget, public TavoCmdLinePresenterBase
{
    Q_OBJECT
public:
    CommandLineHistory(CommandLineEditor *editor, QWidget *parent = nullptr);
    /// Takes itself off the bound data source.
    ~CommandLineHistory() override;

    /// Shows the window only when visible is true and the edit line is visible.
    void setVisible(bool visible) override;

    /// Tells the command state first; then, when full is set or the source's history changed,
    /// appends the source's lines: all of them when full (after clearing both pages, so that a
    /// new binding shows each line once), else those added since the last redraw. The idle
    /// prompt is left out and line feeds are removed.
    void UpdateDisplay(bool full) override;
    void BindDataSource(TavoCmdLineDataSrc *source) override;
    void OnDataSourceDestroyed(TavoCmdLineDataSrc *source) override;

    TavoCmdLineDataSrc *dataSource() const { return m_source; }

    CommandLineEditor *editor() const { return m_editor; }

    FadedHistory *fadedPage() const { return m_faded; }

    PersistentHistory *persistentPage() const { return m_persistent; }

    /// Starts the fading while the fading page is shown, its timer is idle and it holds lines.
    void startFading();
    /// Stops the fading while the fading page is shown; every line is opaque again.
    void stopFading();

    int textHeight() const { return m_lineHeight; }

    int maxTextLine() const { return m_maxTextLine; }

    void setTextFont(const QFont &font);
    void recalcTextHeight();

    QSize sizeHint() const override;

    /// Whether a compositing manager blended the window when it was last shown. Without one the
    /// X server shows its translucent pixels opaque, so the fading page is cut down to its text.
    bool composited() const { return m_composited; }

    /// Fits the window's input and shape to the page shown: the fading page lets the mouse
    /// through to the drawing and, where nothing blends the window, shows only its text.
    void reshape();

    /// The mouse-move handling of the top-edge resizing; the full-history page passes its moves
    /// on to it.
    void handleMouseMove(QMouseEvent *event);

    using QStackedWidget::hide;

signals:
    void cmdStateChange(bool running);

public slots:
    /// True: the fading page, emptied; false: the full history at the edit line's width. Shows
    /// the window if it is hidden.
    void hide(bool bHide);
    void adjustGeometry();
    void appendText(const QString &text);
    void autoHide();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    CommandLineEditor *m_editor;
    QFont m_font;
    int m_lineHeight = 0;
    int m_maxTextLine = 0;
    TavoCmdLineDataSrc *m_source = nullptr;
    // The source's history lines shown so far.
    int m_shownLines = 0;
    bool m_resizing = false;
    bool m_composited = true;
    int m_edge = 8;
    FadedHistory *m_faded = nullptr;
    PersistentHistory *m_persistent = nullptr;

    static int s_previousEdge;
};

} // namespace PVUI
