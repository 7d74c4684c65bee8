#include <gtest/gtest.h>

TEST(HostileTest, Placeholder) { SUCCEED(); }
