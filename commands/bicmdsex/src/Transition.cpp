// The transitions of a state and their table.
#include "Transition.h"

#include <cwchar>

namespace {

// Character by character, case included; the lengths decide first, so that texts holding a
// zero character compare whole.
bool transitionTextsEqual(const OrelString &first, const OrelString &second)
{
    const int length = first.getLength();
    if (length != second.getLength())
        return false;
    // The explicit count makes wmemcmp read past zero characters, and two empty texts compare
    // equal without their buffers being read.
    return length == 0 || wmemcmp(first.WChar_str(), second.WChar_str(), size_t(length)) == 0;
}

} // namespace

// The derived constructors start from these values and set only what differs, so a field they
// leave out keeps its value from here.
Transition::Transition()
    : m_pState(nullptr), m_Type(TypeNone), m_Direction(DirectionTo), m_Status(StatusEnabled)
{}

// The state pointer is copied, not the state, so both transitions refer to the same state object.
Transition::Transition(const Transition &other)
    : m_pState(other.m_pState),
      m_Type(other.m_Type),
      m_Keyword(other.m_Keyword),
      m_Description(other.m_Description),
      m_Direction(other.m_Direction),
      m_Status(other.m_Status)
{}

Transition::~Transition() = default;

Transition &Transition::operator=(const Transition &other)
{
    // Self-assignment has to stop here because the string assignments below may not be given their
    // own buffer.
    if (this == &other)
        return *this;
    m_pState = other.m_pState;
    m_Type = other.m_Type;
    m_Keyword = other.m_Keyword;
    m_Description = other.m_Description;
    m_Direction = other.m_Direction;
    m_Status = other.m_Status;
    return *this;
}

const StateInterface *Transition::getState() const
{
    return m_pState;
}

Transition::TransitionType Transition::getType() const
{
    return m_Type;
}

const OrelString &Transition::getKeyword() const
{
    return m_Keyword;
}

const OrelString &Transition::getDescription() const
{
    return m_Description;
}

Transition::TransitionDirection Transition::getTransitionDirection() const
{
    return m_Direction;
}

Transition::TransitionStatus Transition::getTransitionStatus() const
{
    return m_Status;
}

void Transition::setType(TransitionType type)
{
    m_Type = type;
}

void Transition::setState(const StateInterface *state)
{
    m_pState = state;
}

void Transition::setKeyword(const OrelString &keyword)
{
    // OrelString's assignment may not take its own buffer.
    if (&keyword != &m_Keyword)
        m_Keyword = keyword;
}

void Transition::setDescription(const OrelString &description)
{
    // A caller may pass back the reference it got from getDescription(), which is this very
    // member.
    if (&description != &m_Description)
        m_Description = description;
}

void Transition::setTransitionStatus(TransitionStatus status)
{
    m_Status = status;
}

void Transition::setTransitionDirection(TransitionDirection direction)
{
    m_Direction = direction;
}

bool Transition::operator==(const Transition &other)
{
    if (this == &other)
        return true;
    // The cast to const and the leading :: pick the free operator. A plain comparison of *this
    // would choose this non-const member again and recurse without end.
    return ::operator==(static_cast<const Transition &>(*this), other);
}

bool Transition::operator!=(const Transition &other)
{
    return !(*this == other);
}

bool operator==(const Transition &first, const Transition &second)
{
    // Direction and status take no part in equality: a disabled transition equals its enabled twin
    // when state, type, keyword and description agree.
    return first.getState() == second.getState() && first.getType() == second.getType()
           && transitionTextsEqual(first.getKeyword(), second.getKeyword())
           && transitionTextsEqual(first.getDescription(), second.getDescription());
}

bool operator!=(const Transition &first, const Transition &second)
{
    return !(first == second);
}

DefaultTransition::DefaultTransition(const StateInterface *state)
{
    // The keyword stays empty and the description is fixed, so two default transitions of the same
    // state compare equal.
    setState(state);
    setType(TypeDefault);
    setDescription(L"default transition");
}

CustomTransition::CustomTransition(const StateInterface *state, const OrelString &description)
{
    // Only the description tells apart two custom transitions of one state, since the keyword
    // stays empty.
    setState(state);
    setType(TypeCustom);
    setDescription(description);
}

KeywordTransition::KeywordTransition(const StateInterface *state, const OrelString &keyword)
{
    // The counterpart of the custom transition: the keyword is set and the description stays
    // empty.
    setState(state);
    setType(TypeKeyword);
    setKeyword(keyword);
}

// Joins two transitions: the state comes from the first, while type, keyword, description and
// status come from the second.
TransitionFrom::TransitionFrom(const Transition &first, const Transition &second)
{
    // Both sources must point "to" a state. Otherwise the object keeps its default values, with a
    // null state and TypeNone, which is how a caller can recognise the refusal. A result built
    // here has DirectionFrom and so cannot serve as a source again.
    if (second.getTransitionDirection() != DirectionTo
        || first.getTransitionDirection() != DirectionTo)
        return;
    setState(first.getState());
    setType(second.getType());
    setKeyword(second.getKeyword());
    setDescription(second.getDescription());
    setTransitionStatus(second.getTransitionStatus());
    setTransitionDirection(DirectionFrom);
}

TransitionsArray::TransitionsArray()
    : KtArray<Transition, KtArrayObjectCopyReallocator<Transition>>(0, 8)
{}

bool TransitionsArray::find(const StateInterface *state, unsigned int &index) const
{
    // Gives the lowest matching index, as the search starts at 0.
    return findNext(0, state, index);
}

bool TransitionsArray::findNext(unsigned int start, const StateInterface *state,
                                unsigned int &index) const
{
    // The start position is included in the search, so a caller that walks all transitions of one
    // state passes the last index plus 1; passing the same index again would find the same entry.
    // A start at or beyond the length finds nothing, and index is written only on a match.
    const unsigned int count = unsigned(length());
    for (unsigned int i = start; i < count; ++i) {
        if ((*this)[int(i)].getState() == state) {
            index = i;
            return true;
        }
    }
    return false;
}

bool TransitionsArray::findTransition(const Transition &transition) const
{
    // Uses the free equality operator, so an entry matches whatever its direction or status.
    for (const Transition &each : *this) {
        if (each == transition)
            return true;
    }
    return false;
}

void TransitionsArray::disableTransition(unsigned int index)
{
    // An index beyond the end is ignored without any report to the caller.
    if (index >= unsigned(length()))
        return;
    // The entry is changed in a copy and then written back whole, so every other field keeps its
    // value.
    Transition copy((*this)[int(index)]);
    copy.setTransitionStatus(Transition::StatusDisabled);
    setAt(int(index), copy);
}

void TransitionsArray::enableTransition(unsigned int index)
{
    if (index >= unsigned(length()))
        return;
    // Same copy and write-back as in disableTransition, and calling it on an enabled entry changes
    // nothing.
    Transition copy((*this)[int(index)]);
    copy.setTransitionStatus(Transition::StatusEnabled);
    setAt(int(index), copy);
}
