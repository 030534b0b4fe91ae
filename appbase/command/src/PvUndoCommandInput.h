// The questions and messages that U, UNDO, REDO and MREDO share.
#pragma once

#include "KtString.h"

class TavoUndoController;

namespace PvUndoCommandInput {

/// What a question was answered with.
enum Answer {
    kAnswerNumber,  ///< a number (the value is set)
    kAnswerKeyword, ///< a keyword (its place in the list is set)
    kAnswerEnter,   ///< Enter: the offered default
    kAnswerCancel,  ///< cancelled, or no answer could be read
};

/// Prints the text of id as it stands.
void print(unsigned id);

/// Asks the question of promptId for a number of at least 1 or one of the keywords of
/// keywordsId. value gets the number, keyword the keyword's place among the local names.
Answer askNumberOrKeyword(unsigned promptId, unsigned keywordsId, int &value, int &keyword);

/// Asks the question of promptId for one of the keywords of keywordsId; keyword gets its place.
Answer askKeyword(unsigned promptId, unsigned keywordsId, int &keyword);

/// Asks the Yes/No question of promptId, Enter meaning defaultYes. An answer that is neither
/// is told so and asked again, a few times at most. 1 yes, 0 no, -1 cancelled or given up.
int askYesNo(unsigned promptId, bool defaultYes);

/// The current document's undo controller when undo is on, else null.
TavoUndoController *enabledController();

} // namespace PvUndoCommandInput
