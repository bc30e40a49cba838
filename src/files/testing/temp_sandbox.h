// For tests of file code: a fresh temporary folder holding a game folder and a save area, made the sandbox's roots
// and the current folder for the life of the object; everything is removed and restored afterwards. No test
// touches the real save area.
#pragma once

#include <string>

class TempSandbox {
public:
    TempSandbox();
    TempSandbox(const TempSandbox&) = delete;
    TempSandbox& operator=(const TempSandbox&) = delete;
    ~TempSandbox();

    // Both with a trailing "/".
    const std::string& GameFolder() const { return m_game; }
    const std::string& SaveFolder() const { return m_save; }
    // The temporary folder that holds both (no trailing "/"): a place outside every root.
    const std::string& Root() const { return m_root; }

    // Writes a file at a path relative to the game folder or the save area (folders made as needed).
    void PutGameFile(const std::string& name, const std::string& bytes) const;
    void PutSaveFile(const std::string& name, const std::string& bytes) const;
    // The bytes of a file at a full path; "<missing>" when it does not open.
    static std::string Read(const std::string& path);

private:
    std::string m_root;
    std::string m_game;
    std::string m_save;
    std::string m_oldCwd;
    std::string m_oldGame;
    std::string m_oldSave;
    std::string m_oldWorking;
};
