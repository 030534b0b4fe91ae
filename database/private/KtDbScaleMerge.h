#pragma once

// Not public: merging the annotation scales a clone operation brings into a drawing with the
// scales of its scale list.

#include "KtDbIdMapping.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

#include <utility>
#include <vector>

class KtDbDictionary;
class KtDbObject;
class KtDbScale;

/// Merges the cloned scales of pairs (each cloned, not owner-translated yet) into the scale
/// list scaleListId of the destination: a clone equal to a scale of its name is merged with it,
/// one whose name is taken by another scale gets the first free name base_N, the rest are
/// added and registered with the destination's annotation-scale collections. Clones dropped for
/// an equal scale go into discarded when given.
PVDATABASE_EXPORT void updateScales(KtDbObjectId &scaleListId, PvVector<KtDbIdPair> &pairs,
                                    KtDbIdMapping &idMap, PvVector<KtDbObject *> *discarded);
/// Whether name is base, separator and decimal digits whose value is at most 999999999;
/// otherwise base is name and number empty. numbered is not used.
PVDATABASE_EXPORT bool parseScaleName(const KtString &name, const KtString &separator,
                                      bool numbered, KtString &base, KtString &number);
/// The name tried for counter: base below 2, else base_(counter - 1). numbered is not used.
PVDATABASE_EXPORT KtString consScaleName(const KtString &base, bool numbered, int counter);
/// Merges clone with the equal destination scale existing of dictionary: replaced in place
/// under the duplicate-record rule 2, else dropped; the pair then maps to existing.
PVDATABASE_EXPORT void replaceScale(KtDbScale *&clone, KtDbScale *&existing,
                                    KtDbDictionary *&dictionary, KtDbIdPair &pair,
                                    KtDbIdMapping &idMap, PvVector<KtDbObject *> *discarded);
/// Adds the pair's clone to dictionary under an anonymous key, named name.
PVDATABASE_EXPORT void appendScaleToOwner(KtDbDictionary *&dictionary, const KtString &name,
                                          KtDbIdPair &pair, KtDbIdMapping &idMap);

/// Two scales are equal when their paper and drawing units differ by at most 1e-10.
PVDATABASE_EXPORT bool ktdbScalesEqual(const KtDbScale *first, const KtDbScale *second);

/// The destination's scales as (name, id), sorted by name once and searched by bisection.
class PVDATABASE_EXPORT SortedScales
{
public:
    void add(const KtString &name, KtDbObjectId id) { m_pairs.emplace_back(name, id); }

    void sort();
    /// position is the first pair whose name is not less than name; true when it is name.
    bool find(const KtString &name, int &position) const;
    /// The search start becomes the first pair whose name is not less than name.
    void initFinder(const KtString &name);
    /// As find, from the search start on.
    bool findFrom(const KtString &name, int &position) const;

    int size() const { return static_cast<int>(m_pairs.size()); }

    const std::pair<KtString, KtDbObjectId> &at(int position) const { return m_pairs[position]; }

private:
    std::vector<std::pair<KtString, KtDbObjectId>> m_pairs;
    int m_start = 0;
};

/// Collected (name, pair) entries in insertion order with an index in name order.
class PVDATABASE_EXPORT SortedIndexedScales
{
public:
    void insert(const KtString &name, const KtDbIdPair &pair);
    void initFinder(const KtString &name);
    bool findFrom(const KtString &name, int &position) const;

    int size() const { return static_cast<int>(m_entries.size()); }

    /// The entry inserted at position (insertion order).
    const std::pair<KtString, KtDbIdPair> &at(int position) const { return m_entries[position]; }

private:
    int lowerBound(const KtString &name, int from) const;

    std::vector<std::pair<KtString, KtDbIdPair>> m_entries;
    std::vector<int> m_index;
    int m_start = 0;
};

/// Places cloned scales under free names while updateScales runs.
class PVDATABASE_EXPORT ScaleCollector
{
public:
    ScaleCollector(SortedScales &destination, KtDbDictionary *dictionary, KtDbIdMapping &idMap,
                   PvVector<KtDbObject *> *discarded);

    /// Places clone under the first usable candidate of its name, or merges it with an equal
    /// destination scale met on the way.
    void checkAndCollect(KtDbScale *&clone, KtDbIdPair &pair);

    SortedIndexedScales &unnumbered() { return m_unnumbered; }

    SortedIndexedScales &numbered() { return m_numbered; }

private:
    SortedIndexedScales m_unnumbered;
    SortedIndexedScales m_numbered;
    SortedScales &m_destination;
    KtDbDictionary *m_pDictionary;
    KtDbIdMapping &m_idMap;
    PvVector<KtDbObject *> *m_pDiscarded;
    KtString m_base;
    KtString m_number;
};
