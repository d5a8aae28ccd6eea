#pragma once
// One dump asked of a driver that reads its script from standard input.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "RunDriver.h"

namespace testing_driver {

// Sends "dump" and parses the line that answers it; a null value (and a failure) when none came.
inline nlohmann::json dumpOf(DriverProcess& driver) {
    driver.write("dump\n");
    const std::string line = driver.readLine();
    EXPECT_FALSE(line.empty()) << driver.errors();
    return line.empty() ? nlohmann::json() : nlohmann::json::parse(line);
}

}  // namespace testing_driver
