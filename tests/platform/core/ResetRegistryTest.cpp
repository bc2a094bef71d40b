/*
 * Checks that a registry of reset functions ignores null and duplicates and runs the functions in
 * registration order, using two that append a letter to a shared string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/ResetRegistry.h"

namespace {

std::string ran;
void ResetA() { ran += "A"; }
void ResetB() { ran += "B"; }

// Registered the way a service registers, from a namespace-scope constant.
const bool aRegistered = engine::ResetRegistry::Add(&ResetA);

TEST(ResetRegistry, RunsEachResetOnceInRegistrationOrder) {
    EXPECT_TRUE(aRegistered);
    EXPECT_TRUE(engine::ResetRegistry::Add(&ResetB));
    EXPECT_TRUE(engine::ResetRegistry::Add(&ResetA));  // again: still once
    EXPECT_TRUE(engine::ResetRegistry::Add(nullptr));  // ignored
    const auto& all = engine::ResetRegistry::Registered();
    EXPECT_EQ(std::count(all.begin(), all.end(), &ResetA), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), nullptr), 0);
    // ResetA was registered during static initialisation, before the test body added ResetB, hence
    // "AB".
    ran.clear();
    engine::ResetRegistry::ResetAll();
    EXPECT_EQ(ran, "AB");
}

} // namespace
