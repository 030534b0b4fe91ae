// The progress meter and its shared dialog.
#include "PvProgressMeter.h"

#include "KtEdFlatFunctions.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QString>

#include <algorithm>

#include "CTavoDwgDoc.h"

namespace {

QProgressDialog *g_progressDialog = nullptr;

} // namespace

QProgressDialog *pvProgressDialog()
{
    return g_progressDialog;
}

int newProgressDialog()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (!app || !app->GetTavoMainFrame())
        return -1;
    if (g_progressDialog)
        return 0;
    auto *dialog = new QProgressDialog;
    dialog->setMinimumWidth(300);
    dialog->setMaximumWidth(400);
    dialog->setFixedHeight(60);
    dialog->setCancelButton(nullptr);
    dialog->setWindowTitle(QStringLiteral("Please Wait ..."));
    dialog->setModal(true);
    dialog->setRange(0, 100);
    dialog->setMinimumDuration(3000);
    dialog->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    g_progressDialog = dialog;
    return 0;
}

PvProgressMeter::~PvProgressMeter() = default;

void PvProgressMeter::start(const wchar_t *caption)
{
    m_position = 0;
    m_step = m_limit < 32 ? 1 : std::min<std::int32_t>(m_limit / 32, 8192);
    if (newProgressDialog() != 0 || !g_progressDialog)
        return;
    const QString text = caption ? QString::fromWCharArray(caption) : QString();
    const QFontMetrics metrics(g_progressDialog->font());
    g_progressDialog->setLabelText(
            metrics.elidedText(text, Qt::ElideMiddle, 380, Qt::TextShowMnemonic));
}

void PvProgressMeter::stop()
{
    if (!g_progressDialog)
        return;
    g_progressDialog->cancel();
    delete g_progressDialog;
    g_progressDialog = nullptr;
}

void PvProgressMeter::meterProgress()
{
    if (m_calls++ <= m_step)
        return;
    advance();
}

void PvProgressMeter::displayProgress()
{
    advance();
}

void PvProgressMeter::advance()
{
    if (m_position == 0 && g_progressDialog)
        g_progressDialog->setValue(0);
    m_calls = 0;
    // Summed in 64 bits: a position near the limit plus a step cannot wrap.
    m_position = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t(m_position) + m_step, INT32_MAX));
    const int shown =
            m_position >= m_limit ? 99 : static_cast<int>(std::int64_t(m_position) * 100 / m_limit);
    if (g_progressDialog)
        g_progressDialog->setValue(shown);
}

void PvProgressMeter::setLimit(int max)
{
    if (max > 1)
        m_limit = max;
}

int PvProgressMeter::setStatusBarProgressMeterPos(int percent)
{
    if (!g_progressDialog)
        return -1;
    QCoreApplication::processEvents();
    // The events processed may have stopped the meter.
    if (!g_progressDialog)
        return -1;
    g_progressDialog->setValue(percent);
    return 0;
}
