// What a round trip writes for each drawing of the test data, byte for byte:
// the SHA-256 of every saved file against tests/data/round_trip_sha256.txt.
// Work on speed and memory must leave these files exactly as they were.
// TARVEX_WRITE_ROUND_TRIP_SUMS=<file> writes the table anew instead.

#include "opened_drawing.h"
#include "temp_environment.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;
const fs::path kTable = fs::path(TARVEX_TEST_DATA_DIR) / "round_trip_sha256.txt";

std::string sha256Of(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

// relative path -> sum; a drawing that does not open has the sum "-".
std::map<std::string, std::string> readTable(const fs::path& path)
{
    std::map<std::string, std::string> table;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos)
            table[line.substr(space + 2)] = line.substr(0, space);
    }
    return table;
}

TEST(DxfRoundTripSums, EverySavedDrawingIsTheSameByteForByte)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    SavedLineTypes lineTypes;

    std::map<std::string, std::string> found;
    for (const fs::path& path : roundTripDrawings(kTestData)) {
        const std::string name = fs::relative(path, kTestData).string();
        OpenedDrawing opened(path);
        if (!opened.opened) {
            found[name] = "-";
            continue;
        }
        const fs::path output = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(output)) << name;
        found[name] = sha256Of(output);
    }

    if (const char* rewrite = std::getenv("TARVEX_WRITE_ROUND_TRIP_SUMS")) {
        std::ofstream out(rewrite);
        for (const auto& [name, sum] : found)
            out << sum << "  " << name << "\n";
        GTEST_SKIP() << "table written to " << rewrite;
    }

    const std::map<std::string, std::string> expected = readTable(kTable);
    ASSERT_FALSE(expected.empty()) << kTable;
    for (const auto& [name, sum] : expected) {
        const auto it = found.find(name);
        if (it == found.end())
            continue; // a drawing this machine's test data lacks
        EXPECT_EQ(it->second, sum) << name;
    }
    for (const auto& [name, sum] : found)
        EXPECT_TRUE(expected.count(name)) << name << " is not in the table";
}

} // namespace
