// The interactive object selection that file saving asks for when only selected objects go out.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"

class TavoSelectorParamsEx;

/// One request of the object selection: prompts, keywords, parameters and the words that steer
/// the selection loop. A presence flag is true when its text was given and is not empty.
struct PVAPPBASE_EXPORT TavoEntSelectorRequest
{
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

/// Runs an interactive object selection whose result becomes the document's selection set.
/// Until the selection loop of the documents is installed as the executor, nothing is selected.
class PVAPPBASE_EXPORT TavoEntSelectorEx
{
public:
    /// Carries out one selection; the number of entities selected.
    typedef long (*Executor)(const TavoEntSelectorRequest &request);

    /// Installs executor (null: none) and answers the one it replaces. The selection of the
    /// documents installs its own, a test its fake.
    static Executor setExecutor(Executor executor);

    /// The number of entities selected; above 0 they became the document's selection set.
    long executeSelection(const TavoEntSelectorRequest &request);
};
