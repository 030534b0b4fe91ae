// The history window's page of fading lines.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace PVUI {

class CommandLineHistory;

/// The newest history lines, drawn for a few seconds while they fade out: every 100 ms tick
/// takes 5 off each line's opacity, and a line at 5 or less goes, with all older ones.
class FadedHistory : public QWidget
{
    Q_OBJECT
public:
    struct FadedData
    {
        QString text;
        int alpha = 255;
    };

    /// At most this many lines are drawn; painting drops the older ones for good.
    static constexpr int kDrawnLines = 6;

    FadedHistory(CommandLineHistory *history, QWidget *parent = nullptr);
    ~FadedHistory() override;

    /// Adds an opaque line at the end and shows the history window when it is hidden.
    void append(const QString &text);
    void clearData();

    /// The lines, oldest first.
    const QList<FadedData> &lines() const { return m_lines; }

    /// The text painting draws: the newest lines, oldest first, one a line.
    QString shownText() const;
    /// Where painting draws the text, in the page.
    QRect textRect() const;

    bool isFading() const { return m_timer.isActive(); }

public slots:
    void fade();
    void startFadingProcess();
    void endFadingProcess();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool pageShown() const;

    CommandLineHistory *m_history;
    QList<FadedData> m_lines;
    QTimer m_timer;
};

} // namespace PVUI
