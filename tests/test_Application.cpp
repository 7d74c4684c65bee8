#include <gtest/gtest.h>

#include "Application.h"
#include "Arbre.h"

TEST(ApplicationTest, Placeholder) { SUCCEED(); }
