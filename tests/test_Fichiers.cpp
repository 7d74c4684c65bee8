#include <gtest/gtest.h>

TEST(FichiersTest, Placeholder) { SUCCEED(); }
