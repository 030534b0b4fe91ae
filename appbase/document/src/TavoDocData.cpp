/*
 * Holds the per-document state that commands and the editor share: last input, modification flags,
 * named result-buffer chains, work sets, an OLE object and the names of running commands. Several
 * setters work through one replace helper, which keeps C-heap copies and leaves the old text in
 * place when memory runs out. Last-input data exists twice, for model and paper space, and the
 * active graphics view decides on each call which one is used. The context passed in is kept as a
 * plain pointer and asked for its graphics later, so it has to outlive this object's use of it.
 */
#include "TavoDocData.h"

#include "KtRxObject.h"
#include "TavoAppMsgUtil.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoTickCount.h"

#include <cstdlib>
#include <cwchar>

namespace {

// A C-heap copy of text, or null for a null text; ok is false when the copy cannot be made.
wchar_t *tavoDocDataCopy(const wchar_t *text, bool &ok)
{
    // A null text counts as success, so a null result is a failure only when ok is false.
    ok = true;
    if (!text)
        return nullptr;
    const size_t count = std::wcslen(text) + 1;
    auto *copy = static_cast<wchar_t *>(std::malloc(count * sizeof(wchar_t)));
    if (!copy) {
        ok = false;
        return nullptr;
    }
    std::wmemcpy(copy, text, count);
    return copy;
}

bool tavoDocDataReplace(wchar_t *&held, const wchar_t *text)
{
    // The copy is made before the held text is freed. That order lets text point into held itself,
    // and a failed allocation leaves the old value untouched.
    bool ok = false;
    wchar_t *copy = tavoDocDataCopy(text, ok);
    if (!ok)
        return false;
    std::free(held);
    held = copy;
    return true;
}

TavoPluginExchangeQuery g_tavoPluginExchangeQuery = nullptr;

// The active exchange context has a plug-in command active on its fiber.
bool activeExchangeRunsPluginCommand(const TavoDocData *)
{
    // Stands in when no query has been installed. Without an active exchange context the answer is
    // false.
    const TavoFiberDataExchangeContext *exchange = GetActiveFiberDataExchangeInputContext();
    return exchange && exchange->hasFlag(TavoFiberDataExchangeContext::kRxCmdActive);
}

} // namespace

TavoPluginExchangeQuery tavoSetPluginExchangeQuery(TavoPluginExchangeQuery query)
{
    // The former query goes back to the caller, who can install it again later; null brings the
    // built-in test back.
    TavoPluginExchangeQuery former = g_tavoPluginExchangeQuery;
    g_tavoPluginExchangeQuery = query;
    return former;
}

TavoLastInput::~TavoLastInput()
{
    std::free(insName);
    delete attached;
}

TavoDocData::TavoDocData(TavoDocDataContext *context) : _dataContext(context)
{
    _appMsgUtil.reset(new TavoAppMsgUtil(context ? context->document() : nullptr, this));
    _arbitraryData.clear();
    _refeditWorkSets.setLogicalLength(0);
}

TavoDocData::~TavoDocData()
{
    // The map owns its chains, so each one is released before the entries go.
    for (auto &entry : _arbitraryData)
        (void)ktutRelRb(entry.second);
    _arbitraryData.clear();
    std::free(_shapeName);
    std::free(_storedCommandName);
    std::free(_repeatText);
}

TavoLastInput &TavoDocData::_currentLastX()
{
    // Casting const away is sound here because this overload runs on a non-const object, whose
    // members the const overload merely picks from.
    return const_cast<TavoLastInput &>(static_cast<const TavoDocData *>(this)->_currentLastX());
}

const TavoLastInput &TavoDocData::_currentLastX() const
{
    // Paper space needs an active view that the graphics calls a paper space view; a missing
    // context, graphics or view falls back to the model space data.
    TavoGraphics *graphics = _dataContext ? _dataContext->graphics() : nullptr;
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    if (view && graphics->isPaperSpaceView(view))
        return _lastXPaper;
    return _lastXModel;
}

void TavoDocData::ResetPrevAutSaveTime()
{
    _prevAutoSaveTime = tavoTickCount();
}

TavoUcsSaveList *TavoDocData::ucsSaveList(KtGsView *view)
{
    // A paper space view without a list of its own shares the document's list, so the result is
    // not null.
    TavoGraphics *graphics = _dataContext ? _dataContext->graphics() : nullptr;
    if (view && graphics && graphics->isPaperSpaceView(view)) {
        if (TavoUcsSaveList *own = graphics->ucsPaperSpaceSaveList(view))
            return own;
    }
    return &_ucsSaveList;
}

void TavoDocData::pushDbMod()
{
    _dbModStack.push_back(_dbmod);
}

Tavo::ErrorStatus TavoDocData::popDbMod()
{
    // Each pop needs an earlier pushDbMod; with nothing saved the flags stay as they are and an
    // error comes back.
    if (_dbModStack.empty())
        return Tavo::eIllegalReplacement;
    _dbmod = _dbModStack.back();
    _dbModStack.pop_back();
    return Tavo::eOk;
}

void TavoDocData::setCmdInProgFlags(std::uint16_t flags, bool force)
{
    // Clearing the flags is ignored while a plug-in command is running in the exchange, unless
    // force is set. Non-zero flags are stored without asking.
    if (flags == 0 && !force) {
        const TavoPluginExchangeQuery query = g_tavoPluginExchangeQuery
                                                      ? g_tavoPluginExchangeQuery
                                                      : &activeExchangeRunsPluginCommand;
        if (query(this))
            return;
    }
    _cmdInProgFlags = flags;
}

void TavoDocData::setArbitraryData(const KtString &key, resbuf *chain)
{
    // The entry takes over the chain, so the caller must not release it after this call. A
    // different chain already held under the key is released first.
    auto found = _arbitraryData.find(key);
    if (found == _arbitraryData.end()) {
        _arbitraryData.emplace(key, chain);
        return;
    }
    // Releasing the chain the entry already holds would leave it pointing at freed memory.
    if (found->second == chain)
        return;
    (void)ktutRelRb(found->second);
    found->second = chain;
}

resbuf *TavoDocData::arbitraryData(const KtString &key) const
{
    // The chain returned still belongs to the entry and is valid until the key is set to another
    // chain or removed.
    auto found = _arbitraryData.find(key);
    return found == _arbitraryData.end() ? nullptr : found->second;
}

void TavoDocData::removeArbitraryData(const KtString &key)
{
    auto found = _arbitraryData.find(key);
    if (found == _arbitraryData.end())
        return;
    (void)ktutRelRb(found->second);
    _arbitraryData.erase(found);
}

void TavoDocData::addRefeditWorkSet(const PvVector<KtDbObjectId> &ids)
{
    _refeditWorkSets.push_back(ids);
}

void TavoDocData::removeRefeditWorkSet(const KtDbObjectId &id)
{
    // Drops the whole first set that contains the id, not just the id. The return must follow
    // removeAt at once, because set and the loop over it refer to the removed element.
    for (int i = 0; i < _refeditWorkSets.length(); ++i) {
        const PvVector<KtDbObjectId> &set = _refeditWorkSets[i];
        for (const KtDbObjectId &held : set) {
            if (held == id) {
                _refeditWorkSets.removeAt(i);
                return;
            }
        }
    }
}

void TavoDocData::clearRefeditWorkSet()
{
    for (int i = 0; i < _refeditWorkSets.length(); ++i)
        _refeditWorkSets[i].setLogicalLength(0);
    _refeditWorkSets.setLogicalLength(0);
}

void *TavoDocData::GetOleObjectData(KtGePoint3d &point) const
{
    point = _olePoint;
    return _oleDataObject;
}

void TavoDocData::SetOleObjectData(void *dataObject, const KtGePoint3d &point)
{
    // The pointer is only stored; the destructor here does not release it.
    _oleDataObject = dataObject;
    _olePoint = point;
}

bool TavoDocData::setShapeName(const wchar_t *name)
{
    return tavoDocDataReplace(_shapeName, name);
}

bool TavoDocData::setStoredCommandName(const wchar_t *name)
{
    return tavoDocDataReplace(_storedCommandName, name);
}

bool TavoDocData::setInsName(const wchar_t *name)
{
    // The name lands in the last input of the space active now, so model and paper space keep
    // separate names.
    return tavoDocDataReplace(_currentLastX().insName, name);
}

void TavoDocData::pushActiveCommand(const wchar_t *name)
{
    // A full stack loses its oldest name, at index 0, and the others move down one place to make
    // room for the new one on top.
    if (_activeCommandCount == kMaxActiveCommands) {
        for (int i = 1; i < kMaxActiveCommands; ++i)
            _activeCommands[i - 1] = std::move(_activeCommands[i]);
        --_activeCommandCount;
    }
    // A null name still takes a slot as an empty string, which keeps pushes and pops in step.
    _activeCommands[_activeCommandCount++] = name ? name : L"";
}

void TavoDocData::popActiveCommand()
{
    if (_activeCommandCount > 0)
        _activeCommands[--_activeCommandCount].clear();
}

std::wstring TavoDocData::activeCommand(int index) const
{
    // Index 0 is the oldest name kept; an index outside the stack gives an empty string.
    if (index < 0 || index >= _activeCommandCount)
        return std::wstring();
    return _activeCommands[index];
}
