#include "KtDbDatabaseReactor.h"

KTRX_DEFINE_CLASS(KtDbDatabaseReactor, KtRxObject, L"AcDbDatabaseReactor", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtDbDatabaseReactor::~KtDbDatabaseReactor() = default;

void KtDbDatabaseReactor::objectAppended(const KtDbDatabase *, const KtDbObject *) {}

void KtDbDatabaseReactor::objectUnAppended(const KtDbDatabase *, const KtDbObject *) {}

void KtDbDatabaseReactor::objectReAppended(const KtDbDatabase *, const KtDbObject *) {}

void KtDbDatabaseReactor::objectOpenedForModify(const KtDbDatabase *, const KtDbObject *) {}

void KtDbDatabaseReactor::objectModified(const KtDbDatabase *, const KtDbObject *) {}

void KtDbDatabaseReactor::objectErased(const KtDbDatabase *, const KtDbObject *, bool) {}

void KtDbDatabaseReactor::headerSysVarWillChange(const KtDbDatabase *, const wchar_t *) {}

void KtDbDatabaseReactor::headerSysVarChanged(const KtDbDatabase *, const wchar_t *, bool) {}

void KtDbDatabaseReactor::proxyResurrectionCompleted(const KtDbDatabase *, const wchar_t *,
                                                     const KtArray<KtDbObjectId> &)
{}

void KtDbDatabaseReactor::goodbye(const KtDbDatabase *) {}
