#include "temp_environment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

// Shared entry point of every test program: "C" numbers, an offscreen Qt
// platform when there is no display, and private settings and data folders
// for the whole run.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto xdg = std::make_unique<ScopedTempXdg>();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
