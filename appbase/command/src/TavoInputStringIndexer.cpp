// The command line's completion index.
#include "TavoInputStringIndexer.h"

#include "PvSysvarAccess.h"
#include "TavoNameToRegVarLink.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

/// The C library's toupper, which is defined only for the values of unsigned char; every other
/// code stays as it is.
int indexerUpper(int ch)
{
    return ch >= 0 && ch <= 0xFF ? std::toupper(ch) : ch;
}

InputStringTreeNode *indexerNode(std::uint64_t pos)
{
    return reinterpret_cast<InputStringTreeNode *>(static_cast<std::uintptr_t>(pos));
}

std::uint64_t indexerPos(const InputStringTreeNode *node)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
}

/// The characters from the root (excluded) down to node.
void indexerPathOf(const InputStringTreeNode *node, std::vector<wchar_t> &out)
{
    std::vector<wchar_t> reversed;
    for (; node && node->parent(); node = node->parent())
        reversed.push_back(static_cast<wchar_t>(node->character()));
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

/// Appends every complete name of node's subtree: path holds node's own name, each name goes
/// out as path plus the characters below node, followed by a null character.
void indexerCollect(const InputStringTreeNode *node, std::vector<wchar_t> &path, bool withSelf,
                    std::vector<wchar_t> &out)
{
    if (withSelf && node->isEnd()) {
        out.insert(out.end(), path.begin(), path.end());
        out.push_back(L'\0');
    }
    for (const InputStringTreeNode *child : node->children()) {
        path.push_back(static_cast<wchar_t>(child->character()));
        indexerCollect(child, path, true, out);
        path.pop_back();
    }
}

/// Whether a system, header or registry variable bears the name.
bool sysvarTablesBear(const wchar_t *name)
{
    if (!name || name[0] == L'\0')
        return false;
    if (TavoNameToSysvarLink *sysvars = TavoNameToSysvarLink::GetInstance()) {
        if (sysvars->lookupSysvarLink(name))
            return true;
    }
    // The header and registry maps match exactly; their names are in upper case.
    std::wstring upperText(name);
    for (wchar_t &c : upperText)
        c = static_cast<wchar_t>(indexerUpper(c));
    const CStdStr<wchar_t> upper(upperText.c_str());
    if (TavoNameToHdrVarFunc *header = TavoNameToHdrVarFunc::GetInstance()) {
        if (header->lookupHdrVarLink(upper))
            return true;
    }
    if (TavoNameToRegVarLink *registry = TavoNameToRegVarLink::GetInstance()) {
        if (registry->lookupRegVarLink(upper))
            return true;
    }
    return false;
}

} // namespace

// Nodes

InputStringTreeNode::InputStringTreeNode(int ch, bool isEnd)
    : m_char(indexerUpper(ch)), m_isEnd(isEnd)
{}

InputStringTreeNode::~InputStringTreeNode()
{
    for (InputStringTreeNode *child : m_children)
        delete child;
}

InputStringTreeNode *InputStringTreeNode::child(int ch) const
{
    const int upper = indexerUpper(ch);
    for (InputStringTreeNode *node : m_children) {
        if (node->m_char == upper)
            return node;
    }
    return nullptr;
}

void InputStringTreeNode::appendChild(InputStringTreeNode *child)
{
    m_children.push_back(child);
    child->m_pParent = this;
}

bool InputStringTreeNode::detachChild(InputStringTreeNode *child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return false;
    m_children.erase(it);
    child->m_pParent = nullptr;
    return true;
}

// The index

TavoInputStringIndexer::TavoInputStringIndexer() : m_pRoot(createNode(0, false)) {}

TavoInputStringIndexer::~TavoInputStringIndexer()
{
    delete m_pRoot;
}

void TavoInputStringIndexer::addEntry(const wchar_t *name)
{
    if (!name || name[0] == L'\0')
        return;
    if (InputStringTreeNode *known = getEntry(name)) {
        known->setEnd(true);
        return;
    }
    InputStringTreeNode *node = m_pRoot;
    for (const wchar_t *p = name; *p; ++p) {
        InputStringTreeNode *next = node->child(*p);
        if (!next) {
            next = createNode(*p, false);
            node->appendChild(next);
        }
        node = next;
    }
    node->setEnd(true);
}

InputStringTreeNode *TavoInputStringIndexer::getEntry(const wchar_t *name) const
{
    if (!name || name[0] == L'\0')
        return nullptr;
    InputStringTreeNode *node = m_pRoot;
    for (const wchar_t *p = name; *p && node; ++p)
        node = node->child(*p);
    return node;
}

void TavoInputStringIndexer::removeEntry(const wchar_t *name)
{
    InputStringTreeNode *node = getEntry(name);
    if (node && node->isEnd())
        removeEntry(indexerPos(node));
}

void TavoInputStringIndexer::removeEntry(std::uint64_t pos)
{
    InputStringTreeNode *node = indexerNode(pos);
    if (!node)
        return;
    if (!node->children().empty() || !node->parent()) {
        node->setEnd(false);
        return;
    }
    node->parent()->detachChild(node);
    delete node;
}

std::uint64_t TavoInputStringIndexer::getRootPos() const
{
    return indexerPos(m_pRoot);
}

bool TavoInputStringIndexer::getSubEntry(std::uint64_t &pos, int ch) const
{
    const InputStringTreeNode *node = indexerNode(pos);
    if (!node)
        return false;
    InputStringTreeNode *child = node->child(ch);
    if (!child)
        return false;
    pos = indexerPos(child);
    return true;
}

bool TavoInputStringIndexer::getParentEntry(std::uint64_t &pos) const
{
    const InputStringTreeNode *node = indexerNode(pos);
    if (!node || !node->parent())
        return false;
    pos = indexerPos(node->parent());
    return true;
}

bool TavoInputStringIndexer::nodePosHasChild(std::uint64_t pos) const
{
    const InputStringTreeNode *node = indexerNode(pos);
    return node && !node->children().empty();
}

bool TavoInputStringIndexer::addNodeToParentPos(std::uint64_t parentPos, std::uint64_t nodePos)
{
    InputStringTreeNode *parent = indexerNode(parentPos);
    InputStringTreeNode *node = indexerNode(nodePos);
    // A node that still hangs elsewhere would be owned twice.
    if (!node || !parent || node->parent())
        return false;
    // Nor may the node own the parent (the root, or a detached subtree holding it): the tree
    // would become a cycle.
    for (const InputStringTreeNode *above = parent; above; above = above->parent()) {
        if (above == node)
            return false;
    }
    parent->appendChild(node);
    return true;
}

bool TavoInputStringIndexer::removeNodeFromParent(std::uint64_t parentPos, std::uint64_t nodePos)
{
    InputStringTreeNode *parent = indexerNode(parentPos);
    InputStringTreeNode *node = indexerNode(nodePos);
    if (!node || !parent)
        return false;
    return parent->detachChild(node);
}

void TavoInputStringIndexer::getParentEntrySet(std::uint64_t pos, std::vector<wchar_t> &out) const
{
    indexerPathOf(indexerNode(pos), out);
}

bool TavoInputStringIndexer::getAllEntry(std::uint64_t pos, std::vector<wchar_t> &out) const
{
    const InputStringTreeNode *node = indexerNode(pos);
    if (!node)
        return false;
    std::vector<wchar_t> path;
    indexerPathOf(node, path);
    indexerCollect(node, path, true, out);
    return true;
}

bool TavoInputStringIndexer::getPosEntry(std::uint64_t pos, const wchar_t *prefix,
                                         std::vector<wchar_t> &out) const
{
    const InputStringTreeNode *node = indexerNode(pos);
    if (!node)
        return false;
    std::vector<wchar_t> path;
    if (prefix)
        path.assign(prefix, prefix + std::wcslen(prefix));
    indexerCollect(node, path, false, out);
    return true;
}

InputStringTreeNode *TavoInputStringIndexer::createNode(int ch, bool isEnd)
{
    return new InputStringTreeNode(ch, isEnd);
}

bool TavoInputStringIndexer::contains(const wchar_t *name) const
{
    const InputStringTreeNode *node = getEntry(name);
    return node && node->isEnd();
}

void TavoInputStringIndexer::clear()
{
    delete m_pRoot;
    m_pRoot = createNode(0, false);
}

int TavoInputStringIndexer::addNameHolder(NameHolder holder)
{
    const int id = m_nextHolderId++;
    m_holders.emplace_back(id, std::move(holder));
    return id;
}

void TavoInputStringIndexer::removeNameHolder(int id)
{
    m_holders.erase(std::remove_if(m_holders.begin(), m_holders.end(),
                                   [id](const auto &entry) { return entry.first == id; }),
                    m_holders.end());
}

bool TavoInputStringIndexer::releaseEntry(const wchar_t *name)
{
    if (!contains(name))
        return false;
    for (const auto &entry : m_holders) {
        if (entry.second && entry.second(name))
            return false;
    }
    removeEntry(name);
    return true;
}

TavoInputStringIndexer *tavoGetInputStringIndexer()
{
    static TavoInputStringIndexer s_indexer;
    static const int s_sysvarHolder = s_indexer.addNameHolder(&sysvarTablesBear);
    (void)s_sysvarHolder;
    return &s_indexer;
}
