// The merge of xref symbol tables into their hosts.

#include <gtest/gtest.h>
