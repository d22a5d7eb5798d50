// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/workdir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool directory_exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Copies source to a temporary file in the target's directory and links it in under
// the target's name: the link fails when that name exists, so nothing is
// overwritten, and the name never shows a half-written file.
bool copy_if_missing(const fs::path& source, const fs::path& target, std::string& error) {
    struct stat st;
    if (lstat(target.c_str(), &st) == 0) return true;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        error = "cannot read the sample file " + source.string();
        return false;
    }
    std::string temporary = target.string() + ".new-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = "cannot write in " + target.parent_path().string() + " (" + strerror(errno) + ")";
        return false;
    }
    char buffer[65536];
    bool ok = true;
    while (ok && in.read(buffer, sizeof buffer).gcount() > 0) {
        std::streamsize left = in.gcount();
        const char* p = buffer;
        while (ok && left > 0) {
            ssize_t n = write(fd, p, static_cast<size_t>(left));
            ok = n > 0;
            if (ok) p += n, left -= n;
        }
    }
    ok = ok && !in.bad();
    if (ok) {
        // A private temporary file is 0600; the copy gets the usual rights.
        mode_t mask = umask(0);
        umask(mask);
        ok = fchmod(fd, 0666 & ~mask) == 0 && fsync(fd) == 0;
    }
    ok = close(fd) == 0 && ok;
    if (ok && link(temporary.c_str(), target.c_str()) != 0 && errno != EEXIST) ok = false;
    int saved = errno;
    unlink(temporary.c_str());
    if (!ok) error = "cannot copy " + source.string() + " to " + target.string() + " (" + strerror(saved) + ")";
    return ok;
}

bool fill_from(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
        fs::path target = to / entry.path().filename();
        if (entry.is_directory(ec)) {
            fs::create_directory(target, ec);
            if (!directory_exists(target)) {
                error = "cannot make the directory " + target.string();
                return false;
            }
            if (!fill_from(entry.path(), target, error)) return false;
        } else if (entry.is_regular_file(ec)) {
            if (!copy_if_missing(entry.path(), target, error)) return false;
        }
    }
    if (ec) {
        error = "cannot read the sample data in " + from.string() + " (" + ec.message() + ")";
        return false;
    }
    return true;
}

}  // namespace

std::string default_working_directory() {
    const char* home = getenv("HOME");
    if (!home || !*home) {
        const struct passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "/";
    }
    return (fs::path(home) / "packetplan").string();
}

std::string sample_data_directory() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    fs::path dir = program.parent_path();
    for (const fs::path& candidate : {dir.parent_path() / "share" / "packetplan", dir / "sample-data"})
        if (directory_exists(candidate)) return fs::canonical(candidate, ec).string();
    return "";
}

bool enter_working_directory(const std::string& dir, std::string& notice, std::string& error) {
    notice.clear();
    if (dir.empty()) {
        error = "--workdir needs a directory";
        return false;
    }
    std::error_code ec;
    bool is_new = !fs::exists(fs::symlink_status(dir, ec));
    fs::create_directories(dir, ec);
    if (!directory_exists(dir)) {
        error = "the working directory " + dir + " cannot be made" + (ec ? " (" + ec.message() + ")" : "");
        return false;
    }
    // A plan.ini says the directory is in use: the user's own files are left alone.
    struct stat st;
    if (lstat((fs::path(dir) / "plan.ini").c_str(), &st) != 0) {
        std::string data = sample_data_directory();
        if (data.empty()) {
            error = "the sample data to fill " + dir + " is not found beside the program";
            return false;
        }
        if (!fill_from(data, dir, error)) return false;
        notice = is_new ? "made " + dir + " and copied the sample files into it"
                        : dir + " holds no plan.ini: the sample files it lacked were copied into it";
    }
    if (chdir(dir.c_str()) != 0) {
        error = "cannot enter the working directory " + dir + " (" + strerror(errno) + ")";
        return false;
    }
    return true;
}
