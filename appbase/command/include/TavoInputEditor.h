// The editor of a document's input buffer.
#pragma once

#include "PvAppBaseExport.h"

class TavoInputEditor;

/// A key handler of the input editor; its answer goes back to the core user-input object.
using TavoInputEditorHandler = int (*)(TavoInputEditor *editor, unsigned int character);

/// Edits the document's input buffer one character at a time through its key-handler table.
class PVAPPBASE_EXPORT TavoInputEditor
{
public:
    /// Entries by character code; codes above 256 use the last entry.
    static constexpr int kHandlerCount = 257;
    static const TavoInputEditorHandler _sHandlerMapper[kHandlerCount];
};
