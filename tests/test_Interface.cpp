#include <gtest/gtest.h>

TEST(InterfaceTest, Placeholder) { SUCCEED(); }
