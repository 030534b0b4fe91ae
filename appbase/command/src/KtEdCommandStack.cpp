// The plug-in command stack, its groups, commands and iterator.
#include "KtEdCommandStack.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxDictionary.h"
#include "KtRxLinkedList.h"
#include "KtRxModuleGlobal.h"
#include "KtRxService.h"
#include "TavoInputStringIndexer.h"
#include "TavoInternalServices.h"
#include "TavoRtCodes.h"

#include <cwchar>
#include <memory>

#include "TgStringFunctions.h"

// The fourth argument repeats the third argument of the base class's own definition:
// KtEdImpCommandStack names L"AcEdCommandStack", the string KtEdCommandStack is defined with. The
// two strings have to change together.
KTRX_DEFINE_CLASS(KtEdImpCommand, KtEdCommand, L"KtEdImpCommand", L"AcEdCommand", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEdImpCommandGroup, KtRxObject, L"KtEdImpCommandGroup", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEdCommandIterator, KtRxObject, L"AcEdCommandIterator", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEdImpCommandIterator, KtEdCommandIterator, L"KtEdImpCommandIterator",
                  L"AcEdCommandIterator", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEdCommandStack, KtRxObject, L"AcEdCommandStack", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEdImpCommandStack, KtEdCommandStack, L"KtEdImpCommandStack",
                  L"AcEdCommandStack", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

/// Names longer than this are refused.
constexpr std::size_t kEdCmdMaxNameLength = 63;

using EdIteratorPtr = std::unique_ptr<KtRxIterator>;

// A null on either side never matches, not even another null, so callers may pass names they have
// not checked.
bool edNameEquals(const wchar_t *a, const wchar_t *b)
{
    return a && b && Tg_stricmp(a, b) == 0;
}

/// The text after its leading underscores.
const wchar_t *edStripUnderscores(const wchar_t *name)
{
    // The result points into the caller's buffer and lives no longer than it. "__LINE" gives
    // "LINE"; a name of underscores alone gives the empty string, which addCommand has to test for
    // after this call. The name must not be null.
    while (*name == L'_')
        ++name;
    return name;
}

/// Whether name begins with "c:" in either case.
bool edHasLispCommandPrefix(const wchar_t *name)
{
    // The second character is read only once the first is known to be a letter, so an empty name
    // is never read past its terminator.
    return name && (name[0] == L'c' || name[0] == L'C') && name[1] == L':';
}

/// The module the host reports as being loaded at the moment; null without a host.
KtRxDynLoadModuleProxy *edCurrentLoadingModule()
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    return internal ? internal->getCurrentLoadingModule() : nullptr;
}

/// Sets the help of command unless it is a LISP function whose name lacks the "c:" prefix.
int edSetHelp(KtEdImpCommand *command, const wchar_t *functionName, const wchar_t *helpFile,
              const wchar_t *helpTopic, int helpNumber)
{
    if (!command || !functionName || functionName[0] == L'\0')
        return RTERROR;
    // A command that carries the LISP flag under the name "foo" is refused here, while "c:foo" or
    // "C:foo" gets its help. Commands without the flag are not checked for the prefix.
    if ((command->commandFlags() & kEdCmdFlagLispDefined) != 0
        && !edHasLispCommandPrefix(functionName))
        return RTERROR;
    command->setHelpContext(helpFile, helpTopic, helpNumber);
    return RTNORM;
}

/// Makes group the first of groups.
void edMoveToTop(KtRxGenericCollection *groups, KtRxObject *group)
{
    // The group must already be in the collection. It is taken out before it is put back, so it
    // never appears twice; a group already in front is left alone, which spares the list a change.
    if (groups->front() != group) {
        groups->removeAt(group);
        groups->addFront(group);
    }
}

void edReleaseName(const wchar_t *name)
{
    // Without an indexer there is nothing to release. The name has to stay readable during the
    // call, so callers hand over their own copy once the command that held it is deleted.
    if (TavoInputStringIndexer *indexer = tavoGetInputStringIndexer())
        (void)indexer->releaseEntry(name);
}

} // namespace

// Help contexts

KtEdCommandHelpContext::KtEdCommandHelpContext(const KtEdCommandHelpContext &other)
{
    set(other.m_pHelpFile, other.m_pHelpTopic, other.m_helpNumber);
}

KtEdCommandHelpContext &KtEdCommandHelpContext::operator=(const KtEdCommandHelpContext &other)
{
    if (this != &other) {
        // Copied first: other may share nothing with this, but set frees before it copies.
        KtEdCommandHelpContext copy;
        copy.set(other.m_pHelpFile, other.m_pHelpTopic, other.m_helpNumber);
        set(copy.m_pHelpFile, copy.m_pHelpTopic, copy.m_helpNumber);
    }
    return *this;
}

KtEdCommandHelpContext::~KtEdCommandHelpContext()
{
    release();
}

void KtEdCommandHelpContext::release()
{
    // Both pointers are reset after the delete, so a second release, or the destructor after it,
    // deletes null and does nothing. The help number is left as it is.
    delete[] m_pHelpFile;
    delete[] m_pHelpTopic;
    m_pHelpFile = nullptr;
    m_pHelpTopic = nullptr;
}

namespace {

wchar_t *edCopyOrNull(const wchar_t *text)
{
    // Null and empty text are both stored as null, so a context never holds an empty string. The
    // caller owns the returned array and frees it with delete[].
    if (!text || text[0] == L'\0')
        return nullptr;
    const std::size_t length = std::wcslen(text);
    // One element more than the length makes room for the terminator: "abc" has length 3 and takes
    // 4 elements, all copied in one go.
    wchar_t *copy = new wchar_t[length + 1];
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

} // namespace

void KtEdCommandHelpContext::set(const wchar_t *helpFile, const wchar_t *helpTopic, int helpNumber)
{
    // The arguments may be this context's own texts.
    wchar_t *file = edCopyOrNull(helpFile);
    wchar_t *topic = edCopyOrNull(helpTopic);
    // The old texts may go only now, after both copies are made; released earlier, a call with
    // this context's own file or topic would read freed memory.
    release();
    m_pHelpFile = file;
    m_pHelpTopic = topic;
    m_helpNumber = helpNumber;
}

// Commands

KtEdImpCommand::KtEdImpCommand(const wchar_t *globalName, const wchar_t *localName, int flags,
                               KtRxFunctionPtr function, int functionCode,
                               KtRxDynLoadModuleProxy *commandApp, KtEdUIContext *uiContext,
                               void *resourceHandle)
    : m_globalName(globalName ? globalName : L""),
      m_localName(localName ? localName : L""),
      m_flags(flags),
      m_function(function),
      m_functionCode(functionCode),
      m_pCommandApp(commandApp),
      m_pUIContext(uiContext),
      m_pResourceHandle(resourceHandle)
{}

KtEdImpCommand::~KtEdImpCommand()
{
    // The command owns its help context. The pointer is null when no help was ever set, and
    // deleting null does nothing.
    delete m_pHelpContext;
}

// Sets or clears the one flag bit, leaves the others untouched and returns the resulting flags.
// The command stays in its group; lookups pass over it only when their skip mask contains this
// bit.
int KtEdImpCommand::commandUndef(bool undefined)
{
    if (undefined)
        m_flags |= kEdCmdFlagUndefined;
    else
        m_flags &= ~kEdCmdFlagUndefined;
    return m_flags;
}

int KtEdImpCommand::commandFlags() const
{
    return m_flags;
}

KtRxFunctionPtr KtEdImpCommand::functionAddr() const
{
    return m_function;
}

void KtEdImpCommand::functionAddr(KtRxFunctionPtr function)
{
    m_function = function;
}

KtRxDynLoadModuleProxy *KtEdImpCommand::commandApp() const
{
    return m_pCommandApp;
}

KtEdUIContext *KtEdImpCommand::UIContext() const
{
    return m_pUIContext;
}

int KtEdImpCommand::functionCode() const
{
    return m_functionCode;
}

void KtEdImpCommand::functionCode(int code)
{
    m_functionCode = code;
}

const wchar_t *KtEdImpCommand::globalName() const
{
    return m_globalName.c_str();
}

const wchar_t *KtEdImpCommand::localName() const
{
    return m_localName.c_str();
}

void *KtEdImpCommand::resourceHandle() const
{
    return m_pResourceHandle;
}

void KtEdImpCommand::setHelpContext(const wchar_t *helpFile, const wchar_t *helpTopic,
                                    int helpNumber)
{
    // The context is created on the first call and reused by later ones, so a pointer obtained
    // from helpContext stays valid while its texts are replaced. Until then helpContext returns
    // null.
    if (!m_pHelpContext)
        m_pHelpContext = new KtEdCommandHelpContext;
    m_pHelpContext->set(helpFile, helpTopic, helpNumber);
}

KtEdCommandHelpContext *KtEdImpCommand::helpContext() const
{
    return m_pHelpContext;
}

// Groups

KtEdImpCommandGroup::KtEdImpCommandGroup(const wchar_t *name)
    : m_name(name ? name : L""), m_pCommands(ktrxNewGenericCollection())
{}

// The commands are deleted before the collection that lists them, as removeAllCommands still walks
// that collection.
KtEdImpCommandGroup::~KtEdImpCommandGroup()
{
    removeAllCommands();
    delete m_pCommands;
}

// Takes ownership: the command is deleted by removeCommand or removeAllCommands. New commands go
// to the front, so a search meets the latest one first. Duplicate names are not checked here;
// addCommand does that beforehand.
void KtEdImpCommandGroup::insertCommand(KtEdCommand *command)
{
    if (!command)
        return;
    m_pCommands->addFront(command);
    ++m_count;
}

// Compares global or local names from the front and takes the first match that has none of the
// bits in skipMask; a mask of 0 accepts every match. The command reference is written only on a
// hit, so callers set it to null first.
bool KtEdImpCommandGroup::lookupCmd(const wchar_t *name, bool global, int skipMask,
                                    KtEdCommand *&command) const
{
    EdIteratorPtr it(m_pCommands->newIterator());
    for (; !it->done(); it->next()) {
        auto *candidate = static_cast<KtEdCommand *>(it->object());
        const wchar_t *candidateName = global ? candidate->globalName() : candidate->localName();
        if (edNameEquals(candidateName, name) && (candidate->commandFlags() & skipMask) == 0) {
            command = candidate;
            return true;
        }
    }
    return false;
}

bool KtEdImpCommandGroup::removeCommand(const wchar_t *globalName)
{
    KtEdCommand *command = nullptr;
    // The mask of 0 lets undefined commands be removed too.
    if (!lookupCmd(globalName, true, 0, command))
        return false;
    // Taken out of the collection before it is deleted, so that no dangling pointer stays in the
    // list. The name is not released here; removeCmd does that afterwards.
    m_pCommands->removeAt(command);
    delete command;
    --m_count;
    return true;
}

void KtEdImpCommandGroup::removeAllCommands()
{
    // The commands leave the group before their names are released, so that the index's
    // question whether some command still bears a name is not answered by them.
    std::vector<std::wstring> names;
    while (!m_pCommands->isEmpty()) {
        auto *command = static_cast<KtEdCommand *>(m_pCommands->removeFront());
        names.emplace_back(command->globalName());
        delete command;
    }
    m_count = 0;
    for (const std::wstring &name : names)
        edReleaseName(name.c_str());
}

KtRxIterator *KtEdImpCommandGroup::newIterator() const
{
    return m_pCommands->newIterator();
}

// Iterators

KtEdCommandIterator::~KtEdCommandIterator() = default;

// Starts on the first command of the first group. With no group to start from, the command
// iterator stays null, which done and command both allow for.
KtEdImpCommandIterator::KtEdImpCommandIterator(const KtRxGenericCollection *groups)
    : m_pCommandIter(nullptr), m_pGroupIter(groups->newIterator())
{
    if (auto *group = static_cast<KtEdImpCommandGroup *>(m_pGroupIter->object()))
        m_pCommandIter = group->newIterator();
}

KtEdImpCommandIterator::~KtEdImpCommandIterator()
{
    delete m_pCommandIter;
    delete m_pGroupIter;
}

bool KtEdImpCommandIterator::done() const
{
    // Both levels must be finished: the last command of a group does not end the walk while the
    // group iterator still stands on a group.
    return (!m_pCommandIter || m_pCommandIter->done()) && m_pGroupIter->done();
}

bool KtEdImpCommandIterator::next()
{
    if (m_pCommandIter && !m_pCommandIter->done()) {
        m_pCommandIter->next();
        // Stepping past a group's last command calls next once more, which then finds the command
        // iterator finished and moves on to the next group. With groups A (x, y) and B (z), the
        // step from y lands on z. The recursion goes one level deep at most.
        if (m_pCommandIter->done())
            return next();
        return true;
    }
    m_pGroupIter->next();
    auto *group = static_cast<KtEdImpCommandGroup *>(m_pGroupIter->object());
    // After the last group the finished command iterator is kept, so done answers true from here
    // on. In the example above, the step from z ends here.
    if (!group)
        return false;
    // The old iterator is replaced only when there is a further group. The new one is not tested
    // for being empty: removeCmd drops a group with its last command, so a group in the stack has
    // at least one.
    delete m_pCommandIter;
    m_pCommandIter = group->newIterator();
    return true;
}

const KtEdCommand *KtEdImpCommandIterator::command() const
{
    return m_pCommandIter ? static_cast<const KtEdCommand *>(m_pCommandIter->object()) : nullptr;
}

const wchar_t *KtEdImpCommandIterator::commandGroup() const
{
    auto *group = static_cast<KtEdImpCommandGroup *>(m_pGroupIter->object());
    return group ? group->name() : nullptr;
}

// The stack

KtEdCommandStack::~KtEdCommandStack() = default;

KtEdImpCommandStack::KtEdImpCommandStack() : m_pGroups(ktrxNewGenericCollection())
{
    // The callback lets the indexer ask whether a command here still bears a name. It captures
    // this, so the destructor has to withdraw it before the groups go.
    if (TavoInputStringIndexer *indexer = tavoGetInputStringIndexer())
        m_holderId = indexer->addNameHolder(
                [this](const wchar_t *name) { return bearsGlobalName(name); });
}

KtEdImpCommandStack::~KtEdImpCommandStack()
{
    // The whole stack goes: its own names no longer hold an entry.
    if (TavoInputStringIndexer *indexer = tavoGetInputStringIndexer())
        indexer->removeNameHolder(m_holderId);
    // Each group is taken off the list before its destructor runs, and that destructor deletes the
    // commands and releases their names.
    while (!m_pGroups->isEmpty())
        delete m_pGroups->removeFront();
    delete m_pGroups;
}

int KtEdImpCommandStack::atPut(const wchar_t *, KtRxDictionary *&, KtRxDictionary *&)
{
    return 0;
}

KtEdImpCommandGroup *KtEdImpCommandStack::findGroup(const wchar_t *groupName) const
{
    if (!groupName)
        return nullptr;
    EdIteratorPtr it(m_pGroups->newIterator());
    for (; !it->done(); it->next()) {
        auto *group = static_cast<KtEdImpCommandGroup *>(it->object());
        if (edNameEquals(group->name(), groupName))
            return group;
    }
    return nullptr;
}

// Answers the indexer's question. Unlike lookupCmd2 it neither splits the name at a dot nor
// reorders the groups, and with a mask of 0 undefined commands count as bearers.
bool KtEdImpCommandStack::bearsGlobalName(const wchar_t *name) const
{
    if (!name)
        return false;
    EdIteratorPtr it(m_pGroups->newIterator());
    for (; !it->done(); it->next()) {
        KtEdCommand *command = nullptr;
        if (static_cast<KtEdImpCommandGroup *>(it->object())->lookupCmd(name, true, 0, command))
            return true;
    }
    return false;
}

Tavo::ErrorStatus KtEdImpCommandStack::addCommand(const wchar_t *groupName,
                                                  const wchar_t *globalName,
                                                  const wchar_t *localName, int flags,
                                                  KtRxFunctionPtr function,
                                                  KtEdUIContext *uiContext, int functionCode,
                                                  void *resourceHandle, KtEdCommand **command)
{
    // The length is measured with the leading underscores still in place: a name of 63 characters
    // passes and one of 64 is refused, even if underscores make up the difference.
    auto nameFits = [](const wchar_t *name) {
        if (!name)
            return false;
        const std::size_t length = std::wcslen(name);
        return length >= 1 && length <= kEdCmdMaxNameLength;
    };
    if (!groupName || groupName[0] == L'\0' || !nameFits(globalName) || !nameFits(localName)) {
        if (command)
            *command = nullptr;
        return Tavo::eInvalidInput;
    }
    KtEdImpCommandGroup *group = findGroup(groupName);
    const wchar_t *global = edStripUnderscores(globalName);
    const wchar_t *local = edStripUnderscores(localName);
    // A name such as "__" passes the length test with 2 characters but is empty once stripped.
    // This runs before a group is created, so a refused name leaves no empty group behind.
    if (global[0] == L'\0' || local[0] == L'\0') {
        // Refused like every other invalid name: the caller gets no stale command back.
        if (command)
            *command = nullptr;
        return Tavo::eInvalidInput;
    }
    if (group) {
        (void)popGroupToTop(groupName);
        KtEdCommand *existing = nullptr;
        // Either name clashing within this group is a duplicate, also with an undefined command.
        // Other groups are not searched, so two groups may hold the same name; a lookup then finds
        // the one nearer the front. The group has already moved to the top by now, even when the
        // command is refused.
        if (group->lookupCmd(global, true, 0, existing)
            || group->lookupCmd(local, false, 0, existing)) {
            if (command)
                *command = existing;
            return Tavo::eDuplicateKey;
        }
    } else {
        group = new KtEdImpCommandGroup(groupName);
        m_pGroups->addFront(group);
    }
    // Stores the stripped names and the module being loaded at this moment, which commandApp later
    // reports.
    auto *made = new KtEdImpCommand(global, local, flags, function, functionCode,
                                    edCurrentLoadingModule(), uiContext, resourceHandle);
    group->insertCommand(made);
    // Refused for a LISP function whose name lacks the "c:" prefix: its help stays unset.
    (void)edSetHelp(made, made->globalName(), nullptr, made->globalName(), 0);
    if (command)
        *command = made;
    // The index gets the stripped name held by the command, the same text that is released on
    // removal.
    if (TavoInputStringIndexer *indexer = tavoGetInputStringIndexer())
        indexer->addEntry(made->globalName());
    return Tavo::eOk;
}

// The caller owns the iterator and deletes it.
KtEdCommandIterator *KtEdImpCommandStack::iterator()
{
    return new KtEdImpCommandIterator(m_pGroups);
}

// Searches all groups, undefined commands included. As with every lookup that ends in lookupCmd2,
// a hit moves its group to the front.
KtEdCommand *KtEdImpCommandStack::lookupGlobalCmd(const wchar_t *name)
{
    return lookupCmd2(name, true, true, 0, false);
}

KtEdCommand *KtEdImpCommandStack::lookupLocalCmd(const wchar_t *name)
{
    return lookupCmd2(name, false, true, 0, false);
}

KtEdCommand *KtEdImpCommandStack::lookupCmd(const wchar_t *name, bool global)
{
    return lookupCmd(name, global, true);
}

KtEdCommand *KtEdImpCommandStack::lookupCmd(const wchar_t *name, bool global, bool allGroups)
{
    return lookupCmd(name, global, allGroups, false);
}

KtEdCommand *KtEdImpCommandStack::lookupCmd(const wchar_t *name, bool global, bool allGroups,
                                            bool skipUndefined)
{
    return lookupCmd2(name, global, allGroups, skipUndefined ? kEdCmdFlagUndefined : 0, false);
}

// A name may carry its group before the first dot: "TOOLS.LINE" has the dot at index 5, so group
// "TOOLS" moves to the front and "LINE" is searched for. An unknown group ends the lookup with
// null. Because the named group is now first, it is searched first, and with allGroups the others
// follow.
KtEdCommand *KtEdImpCommandStack::lookupCmd2(const wchar_t *name, bool global, bool allGroups,
                                             int skipMask, bool match)
{
    if (!name)
        return nullptr;
    std::wstring copy(name);
    std::wstring commandName = copy;
    const std::size_t stop = copy.find(L'.');
    if (stop != std::wstring::npos) {
        const std::wstring groupName = copy.substr(0, stop);
        if (popGroupToTop(groupName.c_str()) != Tavo::eOk)
            return nullptr;
        commandName = copy.substr(stop + 1);
    }
    EdIteratorPtr it(m_pGroups->newIterator());
    for (; !it->done(); it->next()) {
        auto *group = static_cast<KtEdImpCommandGroup *>(it->object());
        KtEdCommand *found = nullptr;
        if (!match && group->lookupCmd(commandName.c_str(), global, skipMask, found)) {
            // This changes the collection under the iterator, which is harmless only because the
            // function returns at once without stepping it again.
            edMoveToTop(m_pGroups, group);
            return found;
        }
        // Without allGroups the search ends after the front group, which is the named one if the
        // name had a dot.
        if (!allGroups)
            break;
    }
    return nullptr;
}

Tavo::ErrorStatus KtEdImpCommandStack::popGroupToTop(const wchar_t *groupName)
{
    KtEdImpCommandGroup *group = findGroup(groupName);
    if (!group)
        return Tavo::eKeyNotFound;
    edMoveToTop(m_pGroups, group);
    return Tavo::eOk;
}

// The status tells only whether the group exists: eOk is also returned when the group holds no
// command of that name.
Tavo::ErrorStatus KtEdImpCommandStack::removeCmd(const wchar_t *groupName,
                                                 const wchar_t *globalName)
{
    KtEdImpCommandGroup *group = findGroup(groupName);
    if (!group)
        return Tavo::eKeyNotFound;
    // Copied first: the caller may pass the removed command's own name.
    const std::wstring name(globalName ? globalName : L"");
    (void)group->removeCommand(name.c_str());
    // A group goes with its last command, which keeps empty groups out of the stack, as the
    // iterator expects.
    if (group->count() < 1) {
        m_pGroups->removeAt(group);
        delete group;
    }
    // After the command is gone: the index keeps the name while anything else bears it.
    if (globalName)
        edReleaseName(name.c_str());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpCommandStack::removeGroup(const wchar_t *groupName)
{
    KtEdImpCommandGroup *group = findGroup(groupName);
    if (!group)
        return Tavo::eKeyNotFound;
    m_pGroups->removeAt(group);
    delete group; // empties it, releasing its names once they are no longer borne here
    return Tavo::eOk;
}

// Functions of the editor interface

KtEdCommandStack *ktedRegisteredCommandStack()
{
    // Null when there is no system registry; callers have to test the result.
    KtRxDictionary *registry = ktrxSysRegistry();
    return registry ? KtEdCommandStack::cast(registry->at(L"TAVO_REGISTERED_COMMANDS")) : nullptr;
}

int ktedSetFunHelpEx(KtEdCommand *command, const wchar_t *functionName, const wchar_t *helpFile,
                     const wchar_t *helpTopic, int helpNumber)
{
    // A command that cast turns into null is answered with RTERROR by edSetHelp.
    return edSetHelp(KtEdImpCommand::cast(command), functionName, helpFile, helpTopic, helpNumber);
}

int ktedSetFunHelp(const wchar_t *functionName, const wchar_t *helpFile, const wchar_t *helpTopic,
                   int helpNumber)
{
    if (!functionName || functionName[0] == L'\0')
        return RTERROR;
    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    // Without a stack or a matching command this stays null, and the call below returns RTERROR.
    // The lookup accepts a "GROUP.NAME" form, while the prefix test in edSetHelp looks at the name
    // as the caller gave it.
    KtEdCommand *command = stack ? stack->lookupGlobalCmd(functionName) : nullptr;
    return ktedSetFunHelpEx(command, functionName, helpFile, helpTopic, helpNumber);
}
