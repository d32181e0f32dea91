#pragma once
// Cases written in a header, which no test of the program lists as a source.
#include <gtest/gtest.h>

TEST(HeaderCases, Fails) { FAIL() << "a case written in a header ran"; }

TEST(HeaderCases, Passes) { SUCCEED(); }
