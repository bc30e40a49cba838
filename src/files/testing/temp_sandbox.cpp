/*
 * Points the runner's folder globals and the process's current folder at a scratch tree, and puts
 * the old values back on destruction. This state is shared by the whole process, so objects that
 * overlap must be destroyed in reverse order of creation.
 */
#include "files/testing/temp_sandbox.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/runner_globals.h"
#include "platform/file_system.h"

namespace {

void Put(const std::string& path, const std::string& bytes) {
    File_CreateParentDirectory(path.c_str());
    // The stream is a temporary, so it is flushed and closed before Put returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TempSandbox::TempSandbox()
    : m_oldCwd(GetWorkingDirectoryUtf8()),
      m_oldGame(runner::GameDirectory),
      m_oldSave(runner::SaveDirectory),
      m_oldWorking(runner::WorkingDirectory) {
    // mkdtemp overwrites the six X's in place, which is why the pattern is a writable string.
    std::string pattern = TempDirectory_Get() + "/sandbox_XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    // The real path: the current folder is always reported without symbolic links.
    char* real = made != nullptr ? ::realpath(made, nullptr) : nullptr;
    m_root = real != nullptr ? real : std::string();
    // realpath allocated this buffer; m_root already holds a copy, and freeing null does nothing.
    std::free(real);
    m_game = m_root + "/game/";
    m_save = m_root + "/save/";
    Directory_CreateRecursive(m_game.c_str());
    Directory_CreateRecursive(m_save.c_str());
    runner::GameDirectory = m_game;
    runner::SaveDirectory = m_save;
    runner::WorkingDirectory = m_game;
    if (::chdir(m_game.c_str()) != 0) std::perror("chdir");
}

TempSandbox::~TempSandbox() {
    // The current folder moves out of the tree before the tree is deleted.
    if (::chdir(m_oldCwd.c_str()) != 0) std::perror("chdir");
    runner::GameDirectory = m_oldGame;
    runner::SaveDirectory = m_oldSave;
    runner::WorkingDirectory = m_oldWorking;
    Directory_DeleteRecursive(m_root.c_str());
}

void TempSandbox::PutGameFile(const std::string& name, const std::string& bytes) const { Put(m_game + name, bytes); }

void TempSandbox::PutSaveFile(const std::string& name, const std::string& bytes) const { Put(m_save + name, bytes); }

std::string TempSandbox::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An empty file gives "" instead, so tests can tell it from one that does not open.
    if (!in) return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
