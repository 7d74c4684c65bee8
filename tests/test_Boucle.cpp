#include <gtest/gtest.h>

TEST(BoucleTest, Placeholder) { SUCCEED(); }
