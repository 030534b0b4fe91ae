// The progress meter the host services hand out: it drives one modal progress dialog that every
// running meter shares.
#pragma once

#include "KtDbHostApplicationServices.h"

#include <cstdint>

/// Moves the shared dialog by one step every step + 2 calls of meterProgress. UI thread only.
class PvProgressMeter : public KtDbHostApplicationProgressMeter
{
public:
    PvProgressMeter() = default;
    ~PvProgressMeter() override;

    /// Position 0, a step of limit / 32 (1 below 32, at most 8192), the shared dialog made and
    /// labelled with caption elided in the middle.
    void start(const wchar_t *caption = nullptr) override;
    /// Closes and deletes the shared dialog.
    void stop() override;
    void meterProgress() override;
    /// Ignored unless max is above 1.
    void setLimit(int max) override;
    /// Shows percent after processing pending events: 0, or -1 while there is no dialog.
    int setStatusBarProgressMeterPos(int percent) override;
    /// Advances the dialog by one step at once.
    void displayProgress();

    std::int32_t limit() const { return m_limit; }

    std::int32_t position() const { return m_position; }

    std::int32_t step() const { return m_step; }

private:
    void advance();

    std::int32_t m_limit = 100;
    std::int32_t m_position = 0;
    std::int32_t m_step = 1;
    std::int32_t m_calls = 0;
};

/// Makes the shared dialog: 0, also when it exists; -1 while the program has no main frame.
int newProgressDialog();

class QProgressDialog;
/// The shared dialog, or null while no meter runs.
QProgressDialog *pvProgressDialog();
