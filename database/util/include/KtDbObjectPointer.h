#pragma once

// A smart pointer over an open database object.

#include "KtDbFunctions.h"
#include "KtDbObject.h"

/// Holds one open object of class T (or derived). On destruction, or on close(), an object with
/// an id is closed and one without (never added to a database) is deleted; the pointer then holds
/// null with status eNullObjectPointer. Not copyable.
template <class T> class KtDbObjectPointer
{
public:
    KtDbObjectPointer() = default;

    /// Opens the object of id; openStatus() tells how that went.
    KtDbObjectPointer(KtDbObjectId id, KtDb::OpenMode mode, bool openErased = false)
    {
        (void)open(id, mode, openErased);
    }

    ~KtDbObjectPointer() { (void)close(); }

    KtDbObjectPointer(const KtDbObjectPointer &) = delete;
    KtDbObjectPointer &operator=(const KtDbObjectPointer &) = delete;

    /// Lets go of the held object as close() does, then opens the object of id, which must
    /// derive from T: eNotThatKindOfClass otherwise, else the open's status.
    Tavo::ErrorStatus open(KtDbObjectId id, KtDb::OpenMode mode, bool openErased = false)
    {
        (void)close();
        KtDbObject *object = nullptr;
        m_status = ktdbOpenKtDbObject(object, id, mode, T::desc(), openErased);
        if (m_status == Tavo::eOk)
            m_object = static_cast<T *>(object);
        return m_status;
    }

    /// eOk while an object is held, else why not.
    Tavo::ErrorStatus openStatus() const { return m_status; }

    T *object() const { return m_object; }

    T *operator->() const { return m_object; }

    /// Closes (or, without an id, deletes) the held object. The close's status; eOk when nothing
    /// is held.
    Tavo::ErrorStatus close()
    {
        Tavo::ErrorStatus es = Tavo::eOk;
        if (m_object) {
            if (m_object->objectId().isNull())
                delete m_object;
            else
                es = m_object->close();
        }
        m_object = nullptr;
        m_status = Tavo::eNullObjectPointer;
        return es;
    }

private:
    T *m_object = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eNullObjectPointer;
};
