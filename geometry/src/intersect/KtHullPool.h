// Array pools shared by the planar and spatial hull boxes (private to the library).
#pragma once

#include "KtArray.h"

#include <boost/pool/object_pool.hpp>
#include <new>

template <class T> using KtHullArrayPool = boost::object_pool<KtArray<T>>;

/// First block of each pool holds 32 arrays; later blocks grow as the pool library grows them.
constexpr unsigned kHullPoolFirstBlock = 32;

template <class Point> void ktHullDestroyPools(void *&pointPool, void *&weightPool)
{
    delete static_cast<KtHullArrayPool<Point> *>(pointPool);
    delete static_cast<KtHullArrayPool<double> *>(weightPool);
    pointPool = nullptr;
    weightPool = nullptr;
}

template <class Point> void ktHullBeginPools(int &useCount, void *&pointPool, void *&weightPool)
{
    if (useCount == 0) {
        ktHullDestroyPools<Point>(pointPool, weightPool);
        pointPool = new KtHullArrayPool<Point>(kHullPoolFirstBlock);
        weightPool = new KtHullArrayPool<double>(kHullPoolFirstBlock);
    }
    ++useCount;
}

template <class Point> void ktHullEndPools(int &useCount, void *&pointPool, void *&weightPool)
{
    if (useCount > 1) {
        --useCount;
        return;
    }
    useCount = 0;
    // Every array taken from the pools is destroyed with them.
    ktHullDestroyPools<Point>(pointPool, weightPool);
}

/// A fresh empty array (grow length 8) from the pool while it is open, else from the heap;
/// null when the pool cannot supply one.
template <class T> KtArray<T> *ktHullNewArray(int useCount, void *pool)
{
    if (useCount <= 0)
        return new KtArray<T>(0, 8);
    if (pool == nullptr)
        return nullptr;
    try {
        return static_cast<KtHullArrayPool<T> *>(pool)->construct(0, 8);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

/// Frees an array the hull owns; arrays of an open pool are left to the pool.
template <class T> void ktHullFreeArray(int useCount, KtArray<T> *&array)
{
    if (useCount <= 0)
        delete array;
    array = nullptr;
}
