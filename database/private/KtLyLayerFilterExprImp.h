#pragma once

// The parsed layer filter expression and its evaluation against one layer.

#include "KtDb.h"
#include "KtLyLayerFilterExpr.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbLayerTableRecord;

class PVDATABASE_EXPORT KtLyRelExprImp : public KtLyRelExpr
{
public:
    KtLyRelExprImp(const KtString &constant, const KtString &variable);

    const wchar_t *getVariable() const override { return m_variable.kwszPtr(); }

    const wchar_t *getConstant() const override { return m_constant.kwszPtr(); }

    /// The property's value text matched with the pattern, letter case ignored.
    bool filter(const KtDbLayerTableRecord *layer, KtDbDatabase *db) const;
    /// Some text of the lineweight matches the pattern.
    bool compareWithLineWeight(KtDb::LineWeight weight) const;

private:
    bool matches(const wchar_t *value) const;

    KtString m_constant;
    KtString m_variable;
};

class PVDATABASE_EXPORT KtLyAndExprImp : public KtLyAndExpr
{
public:
    KtLyAndExprImp() = default;
    ~KtLyAndExprImp() override;
    KtLyAndExprImp(const KtLyAndExprImp &) = delete;
    KtLyAndExprImp &operator=(const KtLyAndExprImp &) = delete;

    const KtArray<KtLyRelExpr *> &getRelExprs() const override { return m_relations; }

    /// Takes relation.
    void append(KtLyRelExprImp *relation) { m_relations.append(relation); }

    /// Copies of the relations of other, appended.
    void appendCopies(const KtLyAndExprImp &other);
    bool filter(const KtDbLayerTableRecord *layer, KtDbDatabase *db) const;
    bool isUsesUsed() const;

private:
    KtArray<KtLyRelExpr *> m_relations{0, 8};
};

class PVDATABASE_EXPORT KtLyBoolExprImp : public KtLyBoolExpr
{
public:
    /// Takes the conjunctions.
    explicit KtLyBoolExprImp(const KtArray<KtLyAndExpr *> &conjunctions);
    ~KtLyBoolExprImp() override;
    KtLyBoolExprImp(const KtLyBoolExprImp &) = delete;
    KtLyBoolExprImp &operator=(const KtLyBoolExprImp &) = delete;

    const KtArray<KtLyAndExpr *> &getAndExprs() const override { return m_conjunctions; }

    bool filter(const KtDbLayerTableRecord *layer, KtDbDatabase *db) const;
    bool isUsesUsed() const;

private:
    KtArray<KtLyAndExpr *> m_conjunctions{0, 8};
};

/// Parses a whole expression into conjunctions (in normal form) appended to out; the caller
/// owns them. eInvalidInput, out unchanged, for malformed text.
PVDATABASE_EXPORT Tavo::ErrorStatus parseFilterExpression(const KtString &text,
                                                          KtArray<KtLyAndExpr *> &out);
/// Parses the part at the front of text, which loses it; the conjunctions are appended to out.
PVDATABASE_EXPORT Tavo::ErrorStatus parseFilterExpressionPart(KtString &text,
                                                              KtArray<KtLyAndExpr *> &out);
