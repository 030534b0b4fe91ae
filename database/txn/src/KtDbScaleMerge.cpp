// Merging cloned annotation scales into the scale list of the destination drawing.

#include "KtDbScaleMerge.h"

#include "KtDbDictionary.h"
#include "KtDbScale.h"

void updateScales(KtDbObjectId &, PvVector<KtDbIdPair> &, KtDbIdMapping &, PvVector<KtDbObject *> *)
{}

bool parseScaleName(const KtString &name, const KtString &, bool, KtString &base, KtString &number)
{
    base = name;
    number = KtString();
    return false;
}

KtString consScaleName(const KtString &base, bool, int)
{
    return base;
}

void replaceScale(KtDbScale *&, KtDbScale *&, KtDbDictionary *&, KtDbIdPair &, KtDbIdMapping &,
                  PvVector<KtDbObject *> *)
{}

void appendScaleToOwner(KtDbDictionary *&, const KtString &, KtDbIdPair &, KtDbIdMapping &) {}

bool ktdbScalesEqual(const KtDbScale *, const KtDbScale *)
{
    return false;
}

void SortedScales::sort() {}

bool SortedScales::find(const KtString &, int &position) const
{
    position = 0;
    return false;
}

void SortedScales::initFinder(const KtString &) {}

bool SortedScales::findFrom(const KtString &, int &position) const
{
    position = 0;
    return false;
}

void SortedIndexedScales::insert(const KtString &name, const KtDbIdPair &pair)
{
    m_entries.emplace_back(name, pair);
}

void SortedIndexedScales::initFinder(const KtString &) {}

bool SortedIndexedScales::findFrom(const KtString &, int &position) const
{
    position = 0;
    return false;
}

int SortedIndexedScales::lowerBound(const KtString &, int from) const
{
    return from;
}

ScaleCollector::ScaleCollector(SortedScales &destination, KtDbDictionary *dictionary,
                               KtDbIdMapping &idMap, PvVector<KtDbObject *> *discarded)
    : m_destination(destination), m_pDictionary(dictionary), m_idMap(idMap), m_pDiscarded(discarded)
{}

void ScaleCollector::checkAndCollect(KtDbScale *&, KtDbIdPair &) {}
