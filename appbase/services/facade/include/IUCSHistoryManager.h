// The stack of a drawing's previous UCSs.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAppBaseExport.h"

/// Previous UCSs, newest on top.
class PVAPPBASE_EXPORT IUCSHistoryManager
{
public:
    /// One UCS: its origin and axes, and its UCS table record (null for an unnamed UCS).
    struct UdUCSHistoryStackItem
    {
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
        KtDbObjectId ucsId;
    };

    virtual ~IUCSHistoryManager();

    virtual void push(const UdUCSHistoryStackItem &item) = 0;
    /// Removes the top into item; false, item the default item (the world UCS), on an empty
    /// stack.
    virtual bool pop(UdUCSHistoryStackItem &item) = 0;
    virtual bool empty() const = 0;
    /// The top; the default item (the world UCS) on an empty stack.
    virtual const UdUCSHistoryStackItem &getTop() const = 0;
    virtual int count() const = 0;
    /// The item at index (0 the oldest); the default item outside the stack, and so always on an
    /// empty one.
    virtual const UdUCSHistoryStackItem &getAt(int index) const = 0;
};
