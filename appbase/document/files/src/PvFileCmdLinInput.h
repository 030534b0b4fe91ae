// Not public: what the file requests and SAVE share for reading a typed file name.
#pragma once

#include "KtString.h"

class TavoAcquireInput;

/// The most characters a typed file name may have, and the buffer it is read into: one more
/// character shows a longer answer, which is refused rather than cut to another name.
constexpr int kPvFileTypedNameMax = 1024;
constexpr int kPvFileTypedNameBuffer = kPvFileTypedNameMax + 2;

/// True, with the refusal printed (the save text when saving), when answer is longer than a
/// typed file name may be.
bool pvFileTypedNameTooLong(const wchar_t *answer, bool saving);

/// Keeps TEXTEVAL for one typed file name and puts it back at the end of the scope. A name the
/// user types while a program feeds the command line is taken as text (TEXTEVAL 1); a name from
/// a script or a further prompt is asked with the input flags that mark such an answer.
class PvFileTextEvalScope
{
public:
    explicit PvFileTextEvalScope(TavoAcquireInput &input);
    ~PvFileTextEvalScope();
    PvFileTextEvalScope(const PvFileTextEvalScope &) = delete;
    PvFileTextEvalScope &operator=(const PvFileTextEvalScope &) = delete;

private:
    short m_former;
};
