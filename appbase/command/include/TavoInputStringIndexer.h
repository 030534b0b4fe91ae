// The names that command-line completion offers, kept as a character tree.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

/// One node of the tree: an upper-cased character, whether a name ends here, the parent and
/// the children in insertion order (owned).
class PVAPPBASE_EXPORT InputStringTreeNode
{
public:
    /// ch is stored upper-cased with the C library's toupper.
    InputStringTreeNode(int ch, bool isEnd);
    /// Destroys the subtree.
    ~InputStringTreeNode();
    InputStringTreeNode(const InputStringTreeNode &) = delete;
    InputStringTreeNode &operator=(const InputStringTreeNode &) = delete;

    int character() const { return m_char; }

    bool isEnd() const { return m_isEnd; }

    void setEnd(bool isEnd) { m_isEnd = isEnd; }

    /// Null for the root and for a detached node.
    InputStringTreeNode *parent() const { return m_pParent; }

    const std::vector<InputStringTreeNode *> &children() const { return m_children; }

    /// The child of that character (upper-cased first), or null.
    InputStringTreeNode *child(int ch) const;
    /// Appends child and becomes its parent.
    void appendChild(InputStringTreeNode *child);
    /// Takes child out of the children without destroying it; false when it is none of them.
    bool detachChild(InputStringTreeNode *child);

private:
    int m_char;
    bool m_isEnd;
    InputStringTreeNode *m_pParent = nullptr;
    std::vector<InputStringTreeNode *> m_children;
};

/// The completion index. A position is a node's address as an unsigned 64-bit value; names are
/// compared by their upper-cased characters.
///
/// Several owners may bear one name (a command, an alias and a system variable of the same
/// name). Each owner registers a query that tells whether it still bears a name; releaseEntry
/// takes a name out only when no query claims it.
class PVAPPBASE_EXPORT TavoInputStringIndexer
{
public:
    /// Answers whether its owner still bears the name.
    using NameHolder = std::function<bool(const wchar_t *name)>;

    TavoInputStringIndexer();
    ~TavoInputStringIndexer();
    TavoInputStringIndexer(const TavoInputStringIndexer &) = delete;
    TavoInputStringIndexer &operator=(const TavoInputStringIndexer &) = delete;

    /// Adds a name; a null or empty name adds nothing.
    void addEntry(const wchar_t *name);
    /// The node of the name's last character, end flag set or not; null for a null or empty
    /// name or one not in the tree.
    InputStringTreeNode *getEntry(const wchar_t *name) const;
    /// A childless node is unlinked and destroyed, a node with children only loses its end
    /// flag; the nodes above stay. A name not in the index changes nothing.
    void removeEntry(const wchar_t *name);
    /// The same for a position; the root only loses its end flag.
    void removeEntry(std::uint64_t pos);
    std::uint64_t getRootPos() const;
    /// Moves pos to its child of that character; false (pos unchanged) when pos is null or has
    /// no such child.
    bool getSubEntry(std::uint64_t &pos, int ch) const;
    /// Moves pos to its parent; false (pos unchanged) when pos is null or has no parent.
    bool getParentEntry(std::uint64_t &pos) const;
    bool nodePosHasChild(std::uint64_t pos) const;
    /// Appends the node to the parent's children; false for a null node or parent.
    bool addNodeToParentPos(std::uint64_t parentPos, std::uint64_t nodePos);
    /// Detaches the node from the parent without destroying it; false for a null node or parent.
    bool removeNodeFromParent(std::uint64_t parentPos, std::uint64_t nodePos);
    /// The characters from the root (excluded) down to pos.
    void getParentEntrySet(std::uint64_t pos, std::vector<wchar_t> &out) const;
    /// Every complete name of the subtree of pos, each from the root and followed by a null
    /// character: first the name of pos itself, then depth first. False for a null pos.
    bool getAllEntry(std::uint64_t pos, std::vector<wchar_t> &out) const;
    /// Every complete name below pos (pos's own excluded), each as prefix plus the path below
    /// pos, followed by a null character. False for a null pos.
    bool getPosEntry(std::uint64_t pos, const wchar_t *prefix, std::vector<wchar_t> &out) const;
    /// A new detached node with the upper-cased character; the caller owns it until it is
    /// attached.
    static InputStringTreeNode *createNode(int ch, bool isEnd);

    /// Whether a complete name of that text is in the index (any case).
    bool contains(const wchar_t *name) const;
    /// Destroys every node below the root.
    void clear();

    /// Registers a query of an owner of names; the answer identifies it for removeNameHolder.
    int addNameHolder(NameHolder holder);
    void removeNameHolder(int id);
    /// Removes the name unless some registered owner still bears it; true when it was removed.
    bool releaseEntry(const wchar_t *name);

private:
    InputStringTreeNode *m_pRoot;
    std::vector<std::pair<int, NameHolder>> m_holders;
    int m_nextHolderId = 1;
};

/// The index of the application, made on first use; it asks the system-variable, header-
/// variable and registry-variable tables before it releases a name.
PVAPPBASE_EXPORT TavoInputStringIndexer *tavoGetInputStringIndexer();
