// Answers message boxes in place of the user for a scope, keeping what the last box asked.
#pragma once

#include <string>

#include "QPvMessageCenter.h"

/// Installs itself as the answer hook and puts the hook found before back at its end. One lives
/// at a time.
class PvMessageBoxAnswer
{
public:
    explicit PvMessageBoxAnswer(int answer) : answer(answer)
    {
        s_current = this;
        m_previous = PvSetMessageBoxAnswerHook(&PvMessageBoxAnswer::hook);
    }

    ~PvMessageBoxAnswer()
    {
        (void)PvSetMessageBoxAnswerHook(m_previous);
        s_current = nullptr;
    }

    PvMessageBoxAnswer(const PvMessageBoxAnswer &) = delete;
    PvMessageBoxAnswer &operator=(const PvMessageBoxAnswer &) = delete;

    /// What the boxes answer.
    int answer;
    /// The text and style of the last box, and how many boxes asked.
    std::wstring text;
    UINT style = 0;
    int asked = 0;

private:
    static int hook(LPCWSTR boxText, UINT boxStyle)
    {
        PvMessageBoxAnswer *self = s_current;
        if (!self)
            return IDCANCEL;
        self->text = boxText;
        self->style = boxStyle;
        ++self->asked;
        return self->answer;
    }

    static inline PvMessageBoxAnswer *s_current = nullptr;
    PvMessageBoxAnswerHook m_previous = nullptr;
};
