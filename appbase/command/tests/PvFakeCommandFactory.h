// A built-in command factory for the tests of the command store and its users.
#pragma once

#include "TavoCommandStore.h"

#include <string>

// A factory of empty commands that answer result; it counts what it made and released.
class PvFakeCommandFactory : public ITavoCommandFactory
{
public:
    PvFakeCommandFactory(const wchar_t *globalName, const wchar_t *localName,
                         unsigned int flags = 0, const wchar_t *description = nullptr)
        : m_global(globalName ? globalName : L""),
          m_local(localName ? localName : L""),
          m_description(description ? description : L""),
          m_flags(flags),
          m_nullGlobal(globalName == nullptr)
    {}

    virtual ~PvFakeCommandFactory() = default;

    ITavoBuildInCommand *create() override
    {
        ++created;
        return new Command(*this);
    }

    void release(ITavoBuildInCommand *command) override
    {
        if (command)
            ++released;
        delete command;
    }

    unsigned int flags() const override { return m_flags; }

    void addFlags(unsigned int bits, bool set) override
    {
        m_flags = set ? (m_flags | bits) : (m_flags & ~bits);
    }

    const wchar_t *module() const override { return L"MORVA.exe"; }

    const wchar_t *globalName() const override { return m_nullGlobal ? nullptr : m_global.c_str(); }

    const wchar_t *localName() const override { return m_local.c_str(); }

    const wchar_t *description() const override { return m_description.c_str(); }

    int result = 5100;
    int created = 0;
    int released = 0;
    int executed = 0;

private:
    class Command : public ITavoBuildInCommand
    {
    public:
        explicit Command(PvFakeCommandFactory &factory) : m_factory(factory) {}

        int execute(ITavoBuildInCommandContext *) override
        {
            ++m_factory.executed;
            return m_factory.result;
        }

    private:
        PvFakeCommandFactory &m_factory;
    };

    std::wstring m_global;
    std::wstring m_local;
    std::wstring m_description;
    unsigned int m_flags;
    bool m_nullGlobal;
};
