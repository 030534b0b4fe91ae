// The ways out of a state: the transitions a state registers, and the table that holds them.
#pragma once

#include "KtArray.h"
#include "PvBiCmdsExApi.h"

#include "OrelString.h"

class StateInterface;

/// One way out of a state: the state it leads to, its kind and, for a keyword or a named route,
/// its text. Transitions are values; the state they lead to is not owned.
class PVBICMDSEX_API_CXX Transition
{
public:
    enum TransitionType {
        TypeDefault = 0, ///< the default next state
        TypeCustom = 1,  ///< a named route (Enter key, Esc key, a branch of a choice or switch)
        TypeKeyword = 2, ///< a keyword of a question state
        TypeNone = 3     ///< not set
    };

    enum TransitionDirection {
        DirectionTo = 0,  ///< leads from the owning state to the transition's state
        DirectionFrom = 1 ///< built by TransitionFrom
    };

    enum TransitionStatus { StatusEnabled = 0, StatusDisabled = 1 };

    /// No state, type TypeNone, empty texts, DirectionTo, StatusEnabled.
    Transition();
    Transition(const Transition &other);
    virtual ~Transition();

    Transition &operator=(const Transition &other);

    virtual const StateInterface *getState() const;
    virtual TransitionType getType() const;
    virtual const OrelString &getKeyword() const;
    virtual const OrelString &getDescription() const;
    virtual TransitionDirection getTransitionDirection() const;
    virtual TransitionStatus getTransitionStatus() const;

    void setType(TransitionType type);
    void setState(const StateInterface *state);
    void setKeyword(const OrelString &keyword);
    void setDescription(const OrelString &description);
    void setTransitionStatus(TransitionStatus status);
    void setTransitionDirection(TransitionDirection direction);

    /// The same state (by address), type, keyword and description, the texts compared character
    /// by character with case; direction and status do not count. The member serves a changeable
    /// left side and the free form a constant one, so that no comparison is ambiguous.
    bool operator==(const Transition &other);
    bool operator!=(const Transition &other);

private:
    const StateInterface *m_pState;
    TransitionType m_Type;
    OrelString m_Keyword;
    OrelString m_Description;
    TransitionDirection m_Direction;
    TransitionStatus m_Status;
};

/// The free form of Transition::operator==.
PVBICMDSEX_API_CXX bool operator==(const Transition &first, const Transition &second);
PVBICMDSEX_API_CXX bool operator!=(const Transition &first, const Transition &second);

/// The default next state: type TypeDefault, described as "default transition".
class PVBICMDSEX_API_CXX DefaultTransition : public Transition
{
public:
    explicit DefaultTransition(const StateInterface *state);
};

/// A named route: type TypeCustom with the given description.
class PVBICMDSEX_API_CXX CustomTransition : public Transition
{
public:
    CustomTransition(const StateInterface *state, const OrelString &description);
};

/// A keyword route: type TypeKeyword with the given keyword and no description.
class PVBICMDSEX_API_CXX KeywordTransition : public Transition
{
public:
    KeywordTransition(const StateInterface *state, const OrelString &keyword);
};

/// The reverse of two forward transitions: when both lead forward (DirectionTo), the state of
/// first with the type, texts and status of second, leading DirectionFrom; otherwise a
/// transition with the initial values.
class PVBICMDSEX_API_CXX TransitionFrom : public Transition
{
public:
    TransitionFrom(const Transition &first, const Transition &second);
};

/// The transitions of one state, in the order they were registered; grows by 8.
class PVBICMDSEX_API_CXX TransitionsArray
    : public KtArray<Transition, KtArrayObjectCopyReallocator<Transition>>
{
public:
    TransitionsArray();

    /// The first transition leading to state; its index goes to index.
    bool find(const StateInterface *state, unsigned int &index) const;
    /// As find, from start on (inclusive). A start at or past the end finds nothing.
    bool findNext(unsigned int start, const StateInterface *state, unsigned int &index) const;
    /// Whether some transition equals transition.
    bool findTransition(const Transition &transition) const;
    /// Replace the transition at index by a copy with status StatusDisabled or StatusEnabled;
    /// an index outside the table changes nothing.
    void disableTransition(unsigned int index);
    void enableTransition(unsigned int index);
};
