// The front end of the object selection and the selection request.
#include "TavoEntSelectorEx.h"

#include "TavoDocContext.h"

namespace {

TavoEntSelectorEx::Executor &installedExecutor()
{
    static TavoEntSelectorEx::Executor executor = nullptr;
    return executor;
}

void setRequestText(KtString &text, bool &present, const wchar_t *given)
{
    text = given ? given : L"";
    present = !text.isEmpty();
}

} // namespace

TavoEntSelectorRequest::TavoEntSelectorRequest(const wchar_t *promptText,
                                               const wchar_t *keywordText, int modes, int disabled,
                                               TavoSelectorParamsEx *parameters)
    : params(parameters), modeFlags(modes), disabledMask(disabled)
{
    setRequestText(prompt, hasPrompt, promptText);
    setRequestText(keywords, hasKeywords, keywordText);
}

TavoEntSelectorRequest::TavoEntSelectorRequest(int modes, int disabled, int excludeOptions,
                                               const wchar_t *addPromptText,
                                               const wchar_t *removePromptText,
                                               const wchar_t *keywordText,
                                               TavoSelectorParamsEx *parameters)
    : params(parameters), exclusionOptions(excludeOptions), modeFlags(modes), disabledMask(disabled)
{
    setRequestText(addPrompt, hasAddPrompt, addPromptText);
    setRequestText(removePrompt, hasRemovePrompt, removePromptText);
    setRequestText(keywords, hasKeywords, keywordText);
}

void TavoEntSelectorRequest::updateQueryExcludeOption(int query, int excludeOptions)
{
    queryFlags = query;
    exclusionOptions = excludeOptions;
}

TavoEntSelectorEx::Executor TavoEntSelectorEx::setExecutor(Executor executor)
{
    const Executor former = installedExecutor();
    installedExecutor() = executor;
    return former;
}

long TavoEntSelectorEx::executeSelection(const TavoEntSelectorRequest &request)
{
    if (const Executor executor = installedExecutor())
        return executor(request, m_current);
    TavoSelectSet result;
    const long selected = doMakeEntSelectSet(result, request);
    if (selected > 0) {
        if (TavoSelectSet *active = GetActiveSelectionSetNoConst())
            *active = result;
    }
    return selected;
}

TavoSelectSet *TavoEntSelectorEx::executeEntSelection(const TavoEntSelectorRequest &request)
{
    return executeSelection(request) > 0 ? &m_current : nullptr;
}

void TavoEntSelectorEx::dehlSelected(bool dehighlight)
{
    if (dehighlight)
        deHighLightSelectedEnt(true);
}
