// What the shell asks when a modified drawing closes: the save question and the save itself.
#pragma once

#include "PvAppBaseExport.h"

/// Answers of the save question (message-box results).
enum : int {
    kCloseSaveYes = 6,   ///< save, then close
    kCloseSaveNo = 7,    ///< close without saving
    kCloseSaveCancel = 2 ///< keep the drawing open
};

/// Text 1241 formatted with name ("Drawing.dwg" when null or empty) in a Yes/No/Cancel box; the
/// box's answer. The window that had the focus gets it back.
PVAPPBASE_EXPORT int messageBoxAskIfSaveModifiedDoc(const wchar_t *name);
/// The save question for the active MDI drawing, asked with its base name.
PVAPPBASE_EXPORT int askIfSaveModifiedDoc();
/// Saves the active drawing: QSAVE when it is named, SAVE (which asks for a name) otherwise.
/// result becomes 2 when the save fails or is cancelled, and is left alone otherwise.
PVAPPBASE_EXPORT void saveCurrentDoc(int &result);
/// One save of a closing drawing (named: QSAVE, else SAVE); whether it saved.
typedef bool (*PvCloseSaveRunner)(bool named);
/// Replaces the save that saveCurrentDoc runs (null: the save helpers again); the one before.
/// For tests and hosts that save drawings their own way.
PVAPPBASE_EXPORT PvCloseSaveRunner pvSetCloseSaveRunner(PvCloseSaveRunner runner);
/// The answer for a closing modified drawing: the save question's 6, 7 or 2. Any other outcome
/// of the box keeps the drawing open (2) rather than dropping its changes.
PVAPPBASE_EXPORT void getSaveDocFlag(int &answer);
