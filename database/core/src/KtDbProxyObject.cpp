// The interface of proxy objects.

#include "KtDbProxyObject.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbProxyObject, KtDbObject, L"AcDbProxyObject", L"AcDbObject", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtDbProxyObject::KtDbProxyObject() = default;

KtDbProxyObject::~KtDbProxyObject() = default;
