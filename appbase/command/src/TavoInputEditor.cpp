#include "TavoInputEditor.h"

// The handlers are filled in with the input editor itself; until then every entry is empty.
const TavoInputEditorHandler TavoInputEditor::_sHandlerMapper[TavoInputEditor::kHandlerCount] = {};
