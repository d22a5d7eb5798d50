// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

namespace {

const int ctrl_z = 0x1A;

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The entry of directory dir whose name equals part regardless of case; part when none.
std::string find_case_insensitive(const std::string& dir, const std::string& part) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return part;
    std::string found = part;
    while (struct dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, part.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// Where the characters of a text come from: an open file or a text in memory. Both
// are read by the one set of rules below.
struct file_source {
    FILE* file;
    // The program is single-threaded, so the stream needs no locking per character.
    int get() { return getc_unlocked(file); }
    void unget(int c) { ungetc(c, file); }
};

struct memory_source {
    text_in_memory& text;
    int get() { return text.next < text.end ? static_cast<unsigned char>(*text.next++) : EOF; }
    void unget(int) { --text.next; }
};

// Whether any of the eight bytes of word is a line feed, a carriage return or Ctrl-Z:
// a byte equal to one of them leaves a zero byte in word exclusive-or that byte, and
// (v - 0x01..) & ~v has the top bit of a byte set only where v has a zero byte or
// above one, so the test is exact for the word as a whole.
bool has_line_stop(uint64_t word) {
    const uint64_t ones = 0x0101010101010101ull, tops = 0x8080808080808080ull;
    auto has_zero = [&](uint64_t v) { return ((v - ones) & ~v & tops) != 0; };
    return has_zero(word ^ (ones * '\n')) || has_zero(word ^ (ones * '\r')) || has_zero(word ^ (ones * ctrl_z));
}

template <class source>
int take_text_char(source& in) {
    int c = in.get();
    if (c == ctrl_z) {
        in.unget(c);  // every later read meets the end as well
        return EOF;
    }
    if (c == '\r') {
        int next = in.get();
        if (next == '\n') return '\n';
        if (next != EOF) in.unget(next);
    }
    return c;
}

template <class source>
bool take_text_line(source& in, char* buffer, int size, int& n) {
    n = 0;
    while (n < size - 1) {
        int c = take_text_char(in);
        if (c == EOF) {
            buffer[n] = '\0';
            return false;
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return true;
}

}  // namespace

std::string resolve_data_name(const char* name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || exists(path)) return path;
    std::string result;
    size_t start = 0;
    if (path[0] == '/') {
        result = "/";
        start = 1;
    }
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") {
            std::string dir = result;
            if (!exists(result + part)) part = find_case_insensitive(dir, part);
        }
        result += part;
        if (end < path.size()) result += '/';
        start = end + 1;
    }
    return result;
}

FILE* open_data_file(const char* name, const char* mode, int* error) {
    FILE* file = fopen(resolve_data_name(name).c_str(), mode);
    if (!file && error) *error = errno;
    return file;
}

bool data_file_exists(const char* name) { return exists(resolve_data_name(name)); }

void remove_data_file(const char* name) { remove(resolve_data_name(name).c_str()); }

int read_text_char(FILE* file) {
    file_source in{file};
    return take_text_char(in);
}

bool read_text_line(FILE* file, char* buffer, int size) {
    file_source in{file};
    int n;
    return take_text_line(in, buffer, size, n);
}

bool read_text_line(text_in_memory& text, char* buffer, int size, int* length) {
    // A plain line, ending in a line feed or at the limit with neither a carriage
    // return nor Ctrl-Z before, is copied at once; any other goes by the rules above.
    size_t room = size > 0 ? static_cast<size_t>(size - 1) : 0, left = static_cast<size_t>(text.end - text.next);
    size_t span = room < left ? room : left, n = 0;
    // eight characters at a time while none of them ends the plain run, then one by one
    for (uint64_t word; n + 8 <= span; n += 8) {
        memcpy(&word, text.next + n, 8);
        if (has_line_stop(word)) break;
    }
    while (n < span && text.next[n] != '\n' && text.next[n] != '\r' && text.next[n] != ctrl_z) ++n;
    bool plain = n == room || (n < span && text.next[n] == '\n');
    if (plain) {
        if (n < room) ++n;  // the line feed
        memcpy(buffer, text.next, n);
        buffer[n] = '\0';
        text.next += n;
        if (length) *length = static_cast<int>(n);
        return true;
    }
    memory_source in{text};
    int taken;
    bool whole = take_text_line(in, buffer, size, taken);
    if (length) *length = taken;
    return whole;
}

bool read_open_file(FILE* file, std::string& content) {
    fflush(file);  // what was written through the stream is read as well
    int fd = fileno(file);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return false;
    // One byte more than the file holds, so that a single read also finds its end.
    size_t have = 0, want = static_cast<size_t>(st.st_size) + 1;
    for (;;) {
        content.resize(have + want);
        ssize_t n = pread(fd, content.data() + have, want, static_cast<off_t>(have));
        if (n < 0) {
            content.clear();
            return false;
        }
        have += static_cast<size_t>(n);
        if (static_cast<size_t>(n) < want) break;
        want = 65536;
    }
    content.resize(have);
    return true;
}

int rewrite_open_file(FILE* file, std::string_view text) {
    fflush(file);
    int fd = fileno(file);
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return ftruncate(fd, static_cast<off_t>(text.size())) == 0 ? 0 : errno;
}

namespace {

// The name a scratch file is made under: a file of the name in another letter case is
// removed the first time, and the name resolved once that is done, as the file is
// made under it then. Later calls take the name found the first time.
const std::string& scratch_path(const char* name) {
    static std::vector<std::pair<std::string, std::string>> resolved;
    for (const auto& [given, found] : resolved)
        if (given == name) return found;
    unlink(resolve_data_name(name).c_str());
    resolved.emplace_back(name, resolve_data_name(name));
    return resolved.back().second;
}

// Creates a scratch file that did not exist a moment ago: what is under its name is
// removed, and O_EXCL never follows a symbolic link nor opens a file that was put
// there meanwhile. On failure -1, with the system's error number in error: why the
// old entry could not be removed when that is what stood in the way.
int create_scratch(const char* name, int access, int& error) {
    const std::string& path = scratch_path(name);
    int removal = unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    int fd = open(path.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) error = errno == EEXIST && removal ? removal : errno;
    return fd;
}

}  // namespace

int write_scratch_file(const char* name, std::string_view content) {
    int error = 0;
    int fd = create_scratch(name, O_WRONLY, error);
    if (fd < 0) return error;
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (close(fd) != 0 && !error) error = errno;
    return error;
}

FILE* open_scratch_file(const char* name) {
    int error = 0;
    int fd = create_scratch(name, O_RDWR, error);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "w+");
    if (!file) close(fd);
    return file;
}

bool read_whole_file(const char* name, std::string& content, int* error) {
    FILE* f = open_data_file(name, "rb");
    if (!f) {
        if (error) *error = errno;
        return false;
    }
    content.clear();
    char chunk[8192];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, n);
    bool ok = !ferror(f);
    if (!ok && error) *error = errno ? errno : EIO;
    fclose(f);
    return ok;
}

namespace {

// The directory part of a path, "." when it has none.
std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary files of our replacements stand beside the file replaced, hidden and
// named after it and after the program, so that they are recognisably ours and no
// user file has such a name: ".NAME.packetplan-tmp." and six letters of the writer's
// own, so that two writers of one file never meet in one temporary file.
const char temporary_mark[] = ".packetplan-tmp";
const char name_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const size_t unique_letters = 6;

// The path's directory with its "/" (empty for a bare name) and its base name.
std::pair<std::string, std::string> split_path(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string temporary_prefix(const std::string& base) { return "." + base + temporary_mark; }

// Whether a directory entry is a temporary file of ours for the file of that prefix:
// the prefix, a "." and six letters, or the prefix alone, as earlier versions named it.
bool names_our_temporary(const char* entry, const std::string& prefix) {
    size_t length = strlen(entry);
    if (length < prefix.size() || prefix.compare(0, prefix.size(), entry, prefix.size()) != 0) return false;
    const char* rest = entry + prefix.size();
    if (*rest == '\0') return true;
    if (*rest != '.' || strlen(rest + 1) != unique_letters) return false;
    for (const char* c = rest + 1; *c; ++c)
        if (!strchr(name_letters, *c)) return false;
    return true;
}

// Six letters nobody else is likely to choose: from the system's random source, or
// else from the process, the time and a count.
std::string unique_suffix() {
    unsigned char bytes[unique_letters];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned count = 0;
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        uint64_t mixed = (static_cast<uint64_t>(getpid()) << 40) ^ static_cast<uint64_t>(now.tv_nsec) ^
                         (static_cast<uint64_t>(now.tv_sec) << 20) ^ (static_cast<uint64_t>(++count) * 0x9E3779B97F4A7C15ull);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mixed);
            mixed = mixed >> 8 | mixed << 56;
        }
    }
    std::string letters;
    for (unsigned char b : bytes) letters += name_letters[b % (sizeof name_letters - 1)];
    return letters;
}

// Whether name still stands for the file open as fd.
bool still_named(int fd, const std::string& name) {
    struct stat open_file, named;
    return fstat(fd, &open_file) == 0 && lstat(name.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

// A writer holds a lock on its temporary file from just after making it until it has
// renamed it over the file or removed it, so a file of that name that can be locked
// belongs to no running writer: it is a killed run's leftover. It is removed when it
// is a regular file (never a link, whatever it names) made by us or by the owner of
// the file it would have replaced.
void remove_if_left_over(const std::string& name, uid_t file_owner) {
    // what is no regular file of ours is never even opened (a device might act on it)
    struct stat st;
    if (lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_uid != geteuid() && st.st_uid != file_owner))
        return;
    const int how = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(name.c_str(), O_RDONLY | how);
    if (fd < 0 && errno == EACCES) fd = open(name.c_str(), O_WRONLY | how);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(fd, name)) unlink(name.c_str());
    close(fd);
}

// Removes what killed runs left beside path: the temporary files of its replacements
// that no running writer holds.
void remove_leftovers_of(const std::string& path) {
    auto [directory, base] = split_path(path);
    std::string prefix = temporary_prefix(base);
    DIR* d = opendir(directory.empty() ? "." : directory.c_str());
    if (!d) return;
    std::vector<std::string> found;
    while (struct dirent* e = readdir(d))
        if (names_our_temporary(e->d_name, prefix)) found.push_back(directory + e->d_name);
    closedir(d);
    struct stat st;
    uid_t file_owner = stat(path.c_str(), &st) == 0 ? st.st_uid : geteuid();
    for (const std::string& name : found) remove_if_left_over(name, file_owner);
}

// Makes this writer's own temporary file beside r.path, with r.mode as far as the
// umask allows, and locks it. Should a cleaner have taken it for a leftover in the
// moment before the lock and removed it, another is made.
int create_temporary(file_replacement& r) {
    auto [directory, base] = split_path(r.path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = directory + temporary_prefix(base) + "." + unique_suffix();
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, r.mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        if (flock(fd, LOCK_EX) != 0) {
            int error = errno;
            unlink(name.c_str());
            close(fd);
            return error;
        }
        if (still_named(fd, name)) {
            r.fd = fd;
            r.temporary = name;
            return 0;
        }
        close(fd);
    }
    return EEXIST;
}

// Writes all of content, carrying on after short writes; 0 or the error number.
int write_all(int fd, std::string_view content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Follows symbolic links from path to the name of the file they stand for, whether
// that file exists or not; a relative link is read from the link's own directory, as
// the system reads it. Returns 0 or the system's error number (ELOOP for a cycle).
int follow_links(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        char target[PATH_MAX];
        ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n < 0) return errno;
        target[n] = '\0';
        size_t slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos ? std::string(target) : path.substr(0, slash + 1) + target;
    }
    return ELOOP;
}

}  // namespace

int begin_file_replacement(const char* name, file_replacement& r) {
    r = file_replacement();
    r.path = resolve_data_name(name);
    struct stat st;
    r.existed = stat(r.path.c_str(), &st) == 0;
    if (r.existed && !S_ISREG(st.st_mode)) {
        // A device or a pipe has no content to keep and must not be replaced by a file:
        // it is written into directly, opened by the name given, as the system's own
        // links (/dev/stdout) need.
        r.fd = open(r.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
        return r.fd < 0 ? errno : 0;
    }
    // A symbolic link keeps pointing to the file it names: that file is replaced, or
    // made when it does not exist yet.
    if (int error = follow_links(r.path)) return error;
    if (r.existed) {
        if (access(r.path.c_str(), W_OK) != 0) return errno;
        r.owner = st.st_uid;
        r.group = st.st_gid;
        r.mode = st.st_mode & 07777;
    }
    remove_leftovers_of(r.path);
    return create_temporary(r);
}

int write_file_replacement(file_replacement& r, std::string_view bytes) {
    if (!r.error) r.error = write_all(r.fd, bytes);
    return r.error;
}

void abandon_file_replacement(file_replacement& r) {
    // removed while still locked, so no cleaner meets it half gone
    if (!r.temporary.empty()) unlink(r.temporary.c_str());
    if (r.fd >= 0) close(r.fd);
    r.fd = -1;
}

int commit_file_replacement(file_replacement& r) {
    int error = r.error;
    if (r.temporary.empty()) {
        if (close(r.fd) != 0 && !error) error = errno;
        r.fd = -1;
        return error;
    }
    if (!error && fsync(r.fd) != 0) error = errno;
    if (!error && r.existed) {
        // the owner stays the file's where we may set it; elsewhere the new file is ours
        fchown(r.fd, r.owner, r.group);
        if (fchmod(r.fd, r.mode) != 0) error = errno;
    }
    // The lock is held through the rename, so that no other writer's cleaning takes
    // the temporary file for a leftover.
    if (!error && rename(r.temporary.c_str(), r.path.c_str()) != 0) error = errno;
    if (error) {
        abandon_file_replacement(r);
        return error;
    }
    // The file holds the new content, on the disk since the fsync; closing and
    // flushing the directory (which makes the rename last through a power failure)
    // change nothing of that, whatever they answer.
    close(r.fd);
    r.fd = -1;
    int directory = open(directory_of(r.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return 0;
}

int replace_file_content(const char* name, const std::string& content) {
    file_replacement replacement;
    if (int error = begin_file_replacement(name, replacement)) return error;
    write_file_replacement(replacement, content);
    return commit_file_replacement(replacement);
}

void remove_leftover_temporary(const char* name) {
    std::string path = resolve_data_name(name);
    if (follow_links(path) == 0) remove_leftovers_of(path);
}

const char* file_error_text(int error) { return strerror(error); }

const char* text_line_end(const std::string& content) {
    size_t end = content.find('\n');
    return end != std::string::npos && end > 0 && content[end - 1] == '\r' ? "\r\n" : "\n";
}
