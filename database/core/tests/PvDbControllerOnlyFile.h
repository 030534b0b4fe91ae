/*
 * Stands in for an open drawing by handing out one embedded filer controller and reporting itself
 * ready to read, while the prepare calls and the version query answer with error statuses and the
 * writer, names and database are null.
 */
#pragma once

// A drawing file that is being read, as far as the object-by-object conversion sees it: its
// controller and nothing else.

#include "KtDbFilerController.h"
#include "KtDwgFileHandle.h"

class PvDbControllerOnlyFile : public KtDwgFileHandle
{
public:
    Tavo::ErrorStatus prepareDwgReading(const wchar_t *, int, bool, const wchar_t *) override
    {
        return Tavo::eNotImplementedYet;
    }

    Tavo::ErrorStatus prepareDwgWriting(const wchar_t *, int, int) override
    {
        return Tavo::eNotImplementedYet;
    }

    bool isReadyToRead() const override { return true; }

    // Both overloads give the address of the member, so the result is never null, but it is valid
    // only while this object lives and must not be deleted.
    KtDbFilerController *controller() override { return &m_controller; }

    const KtDbFilerController *controller() const override { return &m_controller; }

    KtDbFilerController *fileWriter() override { return nullptr; }

    const KtDbFilerController *fileWriter() const override { return nullptr; }

    // The two output arguments are left untouched, so a caller has to test the status before using
    // them.
    Tavo::ErrorStatus getDwgVersion(int &, int &) const override { return Tavo::eNotOpenForRead; }

    const wchar_t *getFileName() const override { return nullptr; }

    const wchar_t *getComment() const override { return nullptr; }

    bool isWriteable() const override { return false; }

    KtDbDatabase *getDatabase() const override { return nullptr; }

private:
    // Held by value, so state set through controller() persists between calls and is separate for
    // each instance.
    KtDbFilerController m_controller;
};
