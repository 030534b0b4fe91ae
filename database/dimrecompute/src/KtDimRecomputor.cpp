// The recomputor base: the common flow of measuring and building a dimension's entities.

#include "KtDimRecomputor.h"

KtDimRecomputor::KtDimRecomputor() = default;

KtDimRecomputor::KtDimRecomputor(KtDbDimensionImp *dimension) : mDimImp(dimension) {}

KtDimRecomputor::~KtDimRecomputor() = default;
