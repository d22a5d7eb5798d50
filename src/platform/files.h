// SPDX-License-Identifier: GPL-3.0-or-later
// Data files as DOS found them: a name that does not exist as written is looked up
// regardless of letter case, "\" and "/" both separate directories, and texts read
// take CR LF as one line end and a Ctrl-Z byte as the end of the file.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

// The name the file system knows for a data file name: separators made "/", and each
// part that does not exist as written replaced by the entry of its directory that
// differs from it only in letter case, when there is one.
std::string resolve_data_name(const char* name);

// fopen of the resolved name; on failure the system's error number goes to error
// when one is given.
FILE* open_data_file(const char* name, const char* mode, int* error = nullptr);

bool data_file_exists(const char* name);
void remove_data_file(const char* name);

// The next character of a text: CR LF comes as "\n"; EOF at the end or at Ctrl-Z.
int read_text_char(FILE* file);

// Reads a line as fgets does: up to size - 1 characters, ending after its "\n".
// Returns false when the read met the end of the file, even part way through a
// line: that text is not to be used.
bool read_text_line(FILE* file, char* buffer, int size);

// A text held in memory, read line by line under the same rules as a file.
struct text_in_memory {
    const char* next;
    const char* end;
};

// read_text_line of a text in memory; length, when given, receives the line's length.
bool read_text_line(text_in_memory& text, char* buffer, int size, int* length = nullptr);

// Reads an open file's bytes from its start into content, whose memory is kept for
// the next read: one read, unless the file grew since its size was taken. False when
// it cannot be read.
bool read_open_file(FILE* file, std::string& content);

// Makes an open file hold exactly text: written from its start in one write, and cut
// behind it, so nothing of a longer earlier content stays. Returns 0 or the system's
// error number.
int rewrite_open_file(FILE* file, std::string_view text);

// Makes a scratch file anew with content, in one write: what is under its name is
// removed and the file created again with O_EXCL, so a symbolic link or another file
// put there is never written through, and ext4 forces the new file out to the disk as
// it is closed. Its name is resolved the first time only. Returns 0 or the system's
// error number.
int write_scratch_file(const char* name, std::string_view content);

// The scratch file made anew in the same way, open for reading and writing; null when
// it cannot be made.
FILE* open_scratch_file(const char* name);

// Reads a whole file's bytes; false when it cannot be read, with the system's error
// number in error when one is given.
bool read_whole_file(const char* name, std::string& content, int* error = nullptr);

// Replaces a file's content whole, or creates the file: writes the content to a
// temporary file of this writer's own beside it (".NAME.packetplan-tmp.XXXXXX"),
// flushes it to the disk, renames it over the file and flushes the directory, so that
// after any failure or interruption the file holds either its old content (or does
// not exist) or the new one, and of two writers at once each makes the whole file it
// says it made, the later rename staying. Temporary files of this file that killed
// runs left are removed first. A symbolic link stands
// for the file it names, whether that exists or not: the link stays, and the file at
// its end is replaced or made (the temporary file beside it). What is not a regular
// file (a device, a pipe) is written into directly, as a shell's redirection does. An
// existing file that may not be written is left alone. Returns 0, or the system's
// error number of the step that failed; nothing of the attempt is left behind then.
int replace_file_content(const char* name, const std::string& content);

// The same replacement with its content written a piece at a time, as it is made, so
// that a large content is never held whole: begun, written, then committed (the file
// holds all that was written) or abandoned (the file stays as it was and nothing of the
// attempt is left). After a failed step the later writes do nothing and the commit
// abandons it and returns that step's error.
struct file_replacement {
    int fd = -1;
    std::string path;       // the file replaced, at the end of its symbolic links
    std::string temporary;  // the file written, locked, and renamed over it; empty when written in place
    bool existed = false;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0666;     // a new file gets what the umask allows
    int error = 0;          // the system's error number of the first failed step
};

// Returns 0 or the system's error number; nothing is left to abandon after a failure.
int begin_file_replacement(const char* name, file_replacement& replacement);
// Returns 0 or the error number of this write or of an earlier failed step.
int write_file_replacement(file_replacement& replacement, std::string_view bytes);
int commit_file_replacement(file_replacement& replacement);
void abandon_file_replacement(file_replacement& replacement);

// Removes the temporary files that interrupted replacements of this file left
// (beside the file a symbolic link names): those of its names that are regular files
// of ours and that no running writer holds. They are never read as the file.
void remove_leftover_temporary(const char* name);

// The system's reason for an error number, such as "No space left on device".
const char* file_error_text(int error);

// The line end a text file already uses: "\r\n" when its first line end is CR LF,
// otherwise "\n" (also for a file without line ends).
const char* text_line_end(const std::string& content);
