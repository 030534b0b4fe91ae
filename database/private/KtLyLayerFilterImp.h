/*
 * Keeps layer filters as a tree, each node owning its nested filters and pointing back to its
 * parent. A filter holds its expression both as text and as a parsed tree, while a group holds
 * layer ids. The manager keeps one root and one current filter for its database.
 */
#pragma once

// What a layer filter keeps, and the filter manager of a database.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtLyLayerFilter.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

class KtDbObject;
class KtLyBoolExprImp;

class PVDATABASE_EXPORT KtLyLayerFilterImp
{
public:
    // Virtual so that deleting a group through this base also frees its id array.
    virtual ~KtLyLayerFilterImp();

    static bool isValidName(const wchar_t *name);

    KtString m_name;
    KtLyLayerFilter *m_pParent = nullptr;
    /// Owned.
    KtArray<KtLyLayerFilter *> m_nested{0, 8};
    KtString m_expression;
    // Null until an expression has been parsed, so test it before evaluating.
    KtLyBoolExprImp *m_pTree = nullptr;
    KtDbDatabase *m_pDb = nullptr;
};

class PVDATABASE_EXPORT KtLyGroupFilterImp : public KtLyLayerFilterImp
{
public:
    KtArray<KtDbObjectId> m_layerIds{0, 8};
};

class PVDATABASE_EXPORT KtLyLayerFilterManagerImp : public KtLyLayerFilterManager
{
public:
    explicit KtLyLayerFilterManagerImp(KtDbDatabase *db) : m_pDb(db) {}

    /// Deletes the tree it was given.
    ~KtLyLayerFilterManagerImp() override;
    // A copy would share the root, and both destructors would then delete the same tree.
    KtLyLayerFilterManagerImp(const KtLyLayerFilterManagerImp &) = delete;
    KtLyLayerFilterManagerImp &operator=(const KtLyLayerFilterManagerImp &) = delete;

    Tavo::ErrorStatus getFilters(KtLyLayerFilter *&root, KtLyLayerFilter *&current) override;
    Tavo::ErrorStatus setFilters(KtLyLayerFilter *root, KtLyLayerFilter *current) override;

private:
    KtLyLayerFilter *m_pRoot = nullptr;
    KtLyLayerFilter *m_pCurrent = nullptr;
    KtDbDatabase *m_pDb;
};
