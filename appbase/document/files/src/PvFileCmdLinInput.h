// Not public: the pieces a typed file name shares between the file requests and SAVE.
#pragma once

#include "KtString.h"

class TavoAcquireInput;

/// Shows prompt followed by the default in angle brackets (nothing for an empty prompt). The
/// texts are joined, never used as a format, so that a "%" in a default stays a character.
void pvFilePromptWithDefault(TavoAcquireInput &input, const KtString &prompt,
                             const KtString &defaultText);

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
