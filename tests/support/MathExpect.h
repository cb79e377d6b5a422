// Assertions on engine math values with readable failure messages.
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

namespace test {

// Within `tolerance` units (straight-line distance).
inline testing::AssertionResult Near(const engine::Vector3& got, const engine::Vector3& expected,
                                     float tolerance = 1e-5f) {
  if (engine::Vector3::Distance(got, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << expected.x
                                     << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace test
