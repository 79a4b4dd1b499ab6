#pragma once

// A fresh folder per GoogleTest test.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

// An empty folder of the running test's own in the temporary folder, named with prefix, the
// process and the test, so that tests run side by side never share one.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
