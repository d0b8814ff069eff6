#ifndef VORN_TESTS_SUPPORT_FORMATION_COPY_H
#define VORN_TESTS_SUPPORT_FORMATION_COPY_H

#include "support/temp_file.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace vorn_test {

/// The team's formation files (VORN_FORMATION_DIR) copied into a folder of their own, so that
/// a test can take one away or put something beside them; removed with the object.
class FormationCopy {
public:
    FormationCopy()
    {
        for (const auto& entry : std::filesystem::directory_iterator(VORN_FORMATION_DIR)) {
            const std::string name = entry.path().filename().string();
            std::ofstream(M_dir.file(name), std::ios::binary)
                << file_text(entry.path().string());
        }
    }

    /// The path of a file of the folder, removed with it (an empty folder too).
    std::string path(const std::string& name) { return M_dir.file(name); }
    const std::string& dir() const { return M_dir.path(); }

private:
    TempDir M_dir;
};

}  // namespace vorn_test

#endif
