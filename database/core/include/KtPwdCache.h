// The passwords that opened protected drawings, kept by the host services for the process.
#pragma once

#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtString;
class KtPwdIterator;

/// A list of passwords in the order they were added; duplicates are kept.
class PVDATABASE_EXPORT KtPwdCache : public KtRxObject
{
public:
    /// Appends a copy of password.
    virtual void add(const KtString &password) = 0;
    /// A new iterator at the first password; the caller deletes it.
    virtual KtPwdIterator *newIterator() = 0;
};

/// Walks a password cache from the first entry.
class PVDATABASE_EXPORT KtPwdIterator : public KtRxObject
{
public:
    /// True at or past the last entry.
    virtual bool done() = 0;
    virtual void next() = 0;
    /// Copies the current password into password; nothing when done.
    virtual void get(KtString &password) = 0;
};
