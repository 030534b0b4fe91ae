// A drawing document of the shell.
#pragma once

#include "CTavoDwgDoc.h"

namespace PVUI {

/// The shell's drawing document. This form holds nothing yet.
class DrawingDoc : public CTavoDwgDoc
{
public:
    DrawingDoc();
    ~DrawingDoc() override;
};

} // namespace PVUI
