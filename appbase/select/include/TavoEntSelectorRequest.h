// One request of the interactive object selection.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"

class TavoSelectorParamsEx;

/// One request of the object selection: prompts, keywords, parameters and the words that steer
/// the selection loop. A presence flag is true when its text was given and is not empty.
struct PVAPPBASE_EXPORT TavoEntSelectorRequest
{
    /// Bits of modeFlags.
    enum ModeFlag : int {
        kModeCleared = 0x2,       ///< always cleared by the selector
        kModeKeepHighlight = 0x4, ///< the result stays highlighted when the loop ends
        kModeKeywords = 0x8,      ///< keywords were given
        kModeSingle = 0x10,       ///< the loop ends after the first step that selects something
        kModeQuery4000 = 0x20,    ///< sets query flag 0x4000
        kModeGroupAdd = 0x40,     ///< group edit: the result is the number of members added
        kModeGroupRemove = 0x80,  ///< group edit: starts removing; the number of members removed
        kModeQuery8000 = 0x100    ///< sets query flag 0x8000
    };

    /// Bits of queryFlags.
    enum QueryFlag : int {
        kQueryDefault = 0x800,
        kQuerySubEntity = 0x1000,    ///< instead of 0x800 when exclusion option 0x40 is set
        kQuerySingleObject = 0x2000, ///< pickfirst is not taken; no group widening
        kQuery4000 = 0x4000,
        kQueryNested = 0x8000
    };

    TavoEntSelectorRequest() = default;
    /// A single-step request with its own prompt.
    TavoEntSelectorRequest(const wchar_t *promptText, const wchar_t *keywordText, int modes,
                           int disabled, TavoSelectorParamsEx *parameters);
    /// A request with add and remove prompts and no prompt of its own.
    TavoEntSelectorRequest(int modes, int disabled, int excludeOptions,
                           const wchar_t *addPromptText = nullptr,
                           const wchar_t *removePromptText = nullptr,
                           const wchar_t *keywordText = nullptr,
                           TavoSelectorParamsEx *parameters = nullptr);

    /// Replaces the query flags and the exclusion options.
    void updateQueryExcludeOption(int query, int excludeOptions);

    KtString prompt;
    bool hasPrompt = false;
    KtString keywords;
    bool hasKeywords = false;
    KtString addPrompt;
    bool hasAddPrompt = false;
    KtString removePrompt;
    bool hasRemovePrompt = false;
    /// Not owned.
    TavoSelectorParamsEx *params = nullptr;
    int queryFlags = 0x800;
    int exclusionOptions = 0x701;
    int modeFlags = 1;
    /// A keyword whose flag bit is set here is not offered.
    int disabledMask = 1;
};
