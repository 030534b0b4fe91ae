// Typed value containers: the values the extended commands ask for, keep between their states and
// hand from one state to the next.
#pragma once

#include "KtCmColor.h"
#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"

#include "OrelString.h"

class UdEdSelectionSet;

/// The value a container of T holds while it is empty: T's default (0, 0.0, false, the origin,
/// the empty text, a null pointer) unless specialised below.
template <class T> struct ContainerEmptyValue
{
    static T make() { return T(); }
};

/// A colour container is empty with colour index 0, not with the by-layer colour of a new
/// colour object.
template <> struct ContainerEmptyValue<KtCmColor>
{
    static KtCmColor make()
    {
        KtCmColor color;
        (void)color.setColorIndex(0); // index 0 is always in range
        return color;
    }
};

/// A selection container is empty with a null set; emptying it never deletes the set it held.
template <> struct ContainerEmptyValue<UdEdSelectionSet *>
{
    static UdEdSelectionSet *make() { return nullptr; }
};

/// One value of type T with an empty flag. A container may share another container of the same
/// type (not owned; it must outlive this one): from then on every operation works on that one,
/// so writes go through to it and emptying empties it. The link cannot be dropped again.
template <class T> class PVBICMDSEX_API_CXX ContainerBase
{
public:
    ContainerBase() : m_value(ContainerEmptyValue<T>::make()) {}

    /// Whether no value has been stored since the start or the last empty.
    virtual bool isEmpty() const
    {
        if (m_shared)
            return m_shared->isEmpty();
        return m_empty;
    }

    /// Writes the empty value back and marks the container empty.
    virtual void empty()
    {
        if (m_shared) {
            m_shared->empty();
            return;
        }
        m_value = ContainerEmptyValue<T>::make();
        m_empty = true;
    }

    /// Works on other from now on, in place of any container shared before.
    virtual void useSharedContainer(ContainerBase<T> &other) { m_shared = &other; }

    /// Stores value; a shared container stores it through its own (possibly overridden) set.
    virtual void set(const T &value)
    {
        if (m_shared) {
            m_shared->set(value);
            return;
        }
        m_value = value;
        m_empty = false;
    }

    /// The held value; the empty value while the container is empty.
    virtual const T &get() const
    {
        if (m_shared)
            return m_shared->get();
        return m_value;
    }

    /// A copy of what get answers.
    virtual T take() const { return get(); }

    virtual ~ContainerBase() = default;

private:
    T m_value;
    bool m_empty = true;
    ContainerBase<T> *m_shared = nullptr;
};
