#pragma once

#include <string>

// Points XDG_CONFIG_HOME and XDG_DATA_HOME at fresh temporary folders for
// its lifetime, so no test writes into the real home. The previous values
// come back and the folders are removed on destruction.
class ScopedTempXdg {
public:
    ScopedTempXdg();
    ~ScopedTempXdg();
    ScopedTempXdg(const ScopedTempXdg&) = delete;
    ScopedTempXdg& operator=(const ScopedTempXdg&) = delete;

    const std::string& root() const { return m_root; }
    const std::string& configHome() const { return m_config; }
    const std::string& dataHome() const { return m_data; }

private:
    std::string m_root;
    std::string m_config;
    std::string m_data;
    std::string m_oldConfig;
    std::string m_oldData;
    bool m_hadConfig = false;
    bool m_hadData = false;
};

// A fresh temporary folder, removed with everything in it on destruction.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
