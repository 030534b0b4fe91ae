// The factory a command module makes each of its built-in commands with.
#pragma once

#include "TavoCommandStore.h"

/// What the factories of a command module share: a new Command for each run, deleted again by
/// release, and the flag word, the only state a factory has. Names, module and description are
/// the concrete factory's. Header-only: each module instantiates it for its own commands.
template <class Command> class TavoBuildInCommandFactory : public ITavoCommandFactory
{
public:
    ITavoBuildInCommand *create() override { return new Command(); }

    /// Deletes through the command's virtual destructor; null is ignored.
    void release(ITavoBuildInCommand *command) override { delete command; }

    unsigned int flags() const override { return m_flags; }

    /// Sets bits when set is true, clears them otherwise; the other bits stay.
    void addFlags(unsigned int bits, bool set) override
    {
        m_flags = set ? (m_flags | bits) : (m_flags & ~bits);
    }

    /// Replaces the whole flag word.
    void setFlags(unsigned int flags) { m_flags = flags; }

protected:
    explicit TavoBuildInCommandFactory(unsigned int flags = 0) : m_flags(flags) {}

    ~TavoBuildInCommandFactory() = default;

private:
    unsigned int m_flags;
};
