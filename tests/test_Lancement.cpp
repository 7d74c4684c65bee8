#include <gtest/gtest.h>

TEST(LancementTest, Placeholder) { SUCCEED(); }
