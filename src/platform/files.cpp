#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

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

FILE* open_data_file(const char* name, const char* mode) {
    return fopen(resolve_data_name(name).c_str(), mode);
}

bool data_file_exists(const char* name) { return exists(resolve_data_name(name)); }

void remove_data_file(const char* name) { remove(resolve_data_name(name).c_str()); }

// The program is single-threaded, so the stream needs no locking per character.
int read_text_char(FILE* file) {
    int c = getc_unlocked(file);
    if (c == ctrl_z) {
        ungetc(c, file);  // every later read meets the end as well
        return EOF;
    }
    if (c == '\r') {
        int next = getc_unlocked(file);
        if (next == '\n') return '\n';
        if (next != EOF) ungetc(next, file);
    }
    return c;
}

bool read_text_line(FILE* file, char* buffer, int size) {
    int n = 0;
    while (n < size - 1) {
        int c = read_text_char(file);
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

bool read_whole_file(const char* name, std::string& content) {
    FILE* f = open_data_file(name, "rb");
    if (!f) return false;
    content.clear();
    char chunk[8192];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool replace_file_content(const char* name, const std::string& content) {
    std::string path = resolve_data_name(name);
    std::string temporary = path + ".new";
    FILE* f = fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (ok) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0) chmod(temporary.c_str(), st.st_mode & 07777);
        ok = rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!ok) remove(temporary.c_str());
    return ok;
}
