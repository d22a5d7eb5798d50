// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/checked_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "commands/exit_status.h"

namespace {

struct output_sink {
    int fd;
    int error = 0;  // the first failure, for the one message
};

output_sink sink{1};

ssize_t write_sink(void* cookie, const char* data, size_t size) {
    auto* to = static_cast<output_sink*>(cookie);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(to->fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!to->error) to->error = n < 0 ? errno : EIO;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

}  // namespace

FILE* checked_output(int fd) {
    sink = output_sink{fd};
    return fopencookie(&sink, "w", cookie_io_functions_t{nullptr, write_sink, nullptr, nullptr});
}

int close_checked_output(FILE* out, int fd, const char* what, FILE* err, int status) {
    bool failed = ferror(out) != 0;
    failed = fclose(out) != 0 || failed;
    if (!sink.error && failed) sink.error = EIO;
    if (close(fd) != 0 && !sink.error) sink.error = errno;
    if (!sink.error) return status;
    // A pipe its reader closed needs no word: the reader has gone, and wanted no more.
    if (sink.error == EPIPE) return status_bad;
    fprintf(err, "packetplan-check: cannot write %s: %s\n", what, strerror(sink.error));
    return status_bad;
}
