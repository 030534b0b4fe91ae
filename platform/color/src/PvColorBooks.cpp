// The colour-book lookup that the database loads by name.
#include "PvColorBooks.h"

bool GetColorFromColorBookName(const wchar_t *, const wchar_t *, KtCmColor &, bool *)
{
    return false;
}
