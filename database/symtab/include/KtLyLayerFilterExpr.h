#pragma once

// The expressions of layer property filters: an OR of ANDs of relations, each comparing one
// layer property with a wildcard pattern.

#include "KtArray.h"
#include "PvDatabaseExport.h"

/// One relation: a property name and the pattern in double quotes it is matched with.
class PVDATABASE_EXPORT KtLyRelExpr
{
public:
    virtual ~KtLyRelExpr() = default;
    virtual const wchar_t *getVariable() const = 0;
    virtual const wchar_t *getConstant() const = 0;
};

/// A conjunction of relations.
class PVDATABASE_EXPORT KtLyAndExpr
{
public:
    virtual ~KtLyAndExpr() = default;
    virtual const KtArray<KtLyRelExpr *> &getRelExprs() const = 0;
};

/// A whole expression: a disjunction of conjunctions.
class PVDATABASE_EXPORT KtLyBoolExpr
{
public:
    virtual ~KtLyBoolExpr() = default;
    virtual const KtArray<KtLyAndExpr *> &getAndExprs() const = 0;
};
