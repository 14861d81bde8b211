/*
 * Makes uniquely named temporary folders and, in ScopedTempXdg, swaps two environment variables
 * for the object's lifetime. The old values are saved before the overwrite and restored before the
 * folders go. The environment belongs to the whole process, so objects whose lifetimes overlap
 * must be destroyed in reverse order.
 */
#include "temp_environment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

std::string makeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

void restore(const char* name, bool had, const std::string& value)
{
    // A variable that was unset is removed again, not left set to an empty value.
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

ScopedTempXdg::ScopedTempXdg() : m_root(makeTempDir()), m_config(m_root + "/config"), m_data(m_root + "/data")
{
    std::filesystem::create_directories(m_config);
    std::filesystem::create_directories(m_data);
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) {
        m_hadConfig = true;
        m_oldConfig = v;
    }
    if (const char* v = std::getenv("XDG_DATA_HOME")) {
        m_hadData = true;
        m_oldData = v;
    }
    setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    setenv("XDG_DATA_HOME", m_data.c_str(), 1);
}

ScopedTempXdg::~ScopedTempXdg()
{
    restore("XDG_CONFIG_HOME", m_hadConfig, m_oldConfig);
    restore("XDG_DATA_HOME", m_hadData, m_oldData);
    std::error_code ec;
    // The error_code form does not throw on a failed removal, which would end the program from a
    // destructor.
    std::filesystem::remove_all(m_root, ec);
}

ScopedTempDir::ScopedTempDir() : m_path(makeTempDir()) {}

ScopedTempDir::~ScopedTempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}
